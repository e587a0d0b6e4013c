# brixo_add_qml_module(<target> <qt_add_qml_module arguments...>): qt_add_qml_module, its compiled QML in
# one unit and the shared precompiled header for its plugin. Every build type compiles the QML ahead of
# time, CI's too: Qt 6.4's compiled bindings differ from the interpreted ones in places, and the tests are
# to run the QML that users run.
function(brixo_add_qml_module target)
  qt_add_qml_module(${target} ${ARGN})
  # At the end of the folder, once qt_target_qml_sources has added the module's later files.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL _brixo_compile_qml_together ${target})")
  # The plugin and its import are a few generated lines over Qt Core's headers: the shared precompiled
  # header is loaded in a second less than those headers are parsed.
  foreach(plugin_target IN ITEMS ${target}plugin ${target}plugin_init)
    if(TARGET ${plugin_target})
      brixo_precompile_library(${plugin_target})
    endif()
  endforeach()
endfunction()

# qmlcachegen writes a C++ file for each QML file and one that registers them (the loader), each a few
# hundred lines over Qt QML's headers, which take most of its compile: the module's files compile as one
# unit, which parses those headers once (the reports' 43 files took 306 s of CPU one by one, 21 s as one
# unit; each loader took 6 s). Each file's code lives in a namespace of its own. The unit includes them
# relative to itself, so that it reads the same in every clone.
function(_brixo_compile_qml_together target)
  get_target_property(sources ${target} SOURCES)
  list(FILTER sources INCLUDE REGEX "/\\.rcc/qmlcache/${target}_.*_(qml|js|mjs)\\.cpp$")
  if(NOT sources)
    return()
  endif()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(folder "${binary_dir}/.rcc/qmlcache")
  set(loader "${folder}/${target}_qmlcache_loader.cpp")
  # A static library's loader is an object library of its own, linked into every program, so that its
  # registration is never dropped: the unit compiles there.
  set(owner ${target})
  if(TARGET ${target}_qmlcache)
    set(owner ${target}_qmlcache)
    get_target_property(sources_of_target ${target} SOURCES)
    list(REMOVE_ITEM sources_of_target ${sources})
    set_property(TARGET ${target} PROPERTY SOURCES ${sources_of_target})
    # Nothing there for moc.
    set_property(TARGET ${owner} PROPERTY AUTOMOC OFF)
  endif()
  set(content "")
  foreach(source IN LISTS sources loader)
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${folder}" OUTPUT_VARIABLE relative)
    string(APPEND content "#include \"${relative}\"\n")
  endforeach()
  set(unit "${folder}/${target}_qml_unit.cpp")
  file(CONFIGURE OUTPUT "${unit}" CONTENT "${content}" @ONLY)
  # Still sources of the unit's target, so that qmlcachegen writes them before the unit compiles.
  set_source_files_properties(${sources} ${loader} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  target_sources(${owner} PRIVATE ${sources} "${unit}")
endfunction()
