# AUTOMOC where moc has work only. Every AUTOMOC target gets an autogen step that no cache keeps: it runs the
# compiler for moc's predefined macros and scans the target's files, a second or more per target in each
# fresh clone, and it compiles a mocs_compilation.cpp. Most test executables, and every object library that
# Qt makes for a QML module's resources or plugin import, declare no QObject, gadget or namespace at all.
# A file that cannot be read yet counts as moc input (except Qt's generated resource and plugin-import
# sources), and so does every QML module (its type registration reads moc's output).
include(BrixoTargets)

# _brixo_moc_input(<target> <headers out> <sources out>): whether the headers AUTOMOC scans (the listed ones
# and the one named after each source) and the .cpp files hold moc input.
function(_brixo_moc_input target headers_out sources_out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(in_headers FALSE)
  set(in_sources FALSE)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      set(in_headers TRUE)
      set(in_sources TRUE)
      break()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
    set(files "")
    if(source MATCHES "\\.h$")
      set(files "${source}")
    elseif(source MATCHES "\\.cpp$")
      string(REGEX REPLACE "\\.cpp$" ".h" header "${source}")
      set(files "${source}" "${header}")
    endif()
    foreach(file IN LISTS files)
      set(moc_lines "")
      if(EXISTS "${file}")
        file(STRINGS "${file}" moc_lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
      elseif(file STREQUAL source AND NOT file MATCHES "/qrc_[^/]*\\.cpp$|plugin_init\\.cpp$")
        set(moc_lines unknown)
      endif()
      if(moc_lines AND file MATCHES "\\.h$")
        set(in_headers TRUE)
      elseif(moc_lines)
        set(in_sources TRUE)
      endif()
    endforeach()
  endforeach()
  set(${headers_out} ${in_headers} PARENT_SCOPE)
  set(${sources_out} ${in_sources} PARENT_SCOPE)
endfunction()

# moc follows every #include it can find, so each header it reads brings Qt's headers and, through them, the
# whole standard library: most of a moc run. Nothing moc needs (Qt's macros such as QML_ELEMENT) lives in the
# compiler's own include folders, and moc skips an #include it cannot find, so AUTOMOC runs moc through a
# small launcher that leaves those folders out of its include path; its output is the same, in a third of
# the time.
function(_brixo_write_moc_launcher out)
  get_target_property(moc Qt6::moc LOCATION)
  set(patterns "")
  foreach(directory IN LISTS CMAKE_CXX_IMPLICIT_INCLUDE_DIRECTORIES)
    list(APPEND patterns "-I${directory}")
  endforeach()
  list(JOIN patterns "|" patterns)
  set(launcher "${PROJECT_BINARY_DIR}/moc_without_compiler_includes.sh")
  file(CONFIGURE OUTPUT "${launcher}" @ONLY CONTENT [=[#!/bin/sh
for argument do
  shift
  case "$argument" in
    @patterns@) ;;
    *) set -- "$@" "$argument" ;;
  esac
done
exec "@moc@" "$@"
]=])
  file(CHMOD "${launcher}" PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                                       WORLD_READ WORLD_EXECUTE)
  set(${out} "${launcher}" PARENT_SCOPE)
endfunction()

function(_brixo_automoc_where_needed)
  _brixo_write_moc_launcher(moc_launcher)
  brixo_project_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(automoc ${target} AUTOMOC)
    if(NOT type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" OR NOT automoc)
      continue()
    endif()
    set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE "${moc_launcher}")
    get_target_property(qml_uri ${target} QT_QML_MODULE_URI)
    if(qml_uri)
      continue()
    endif()
    _brixo_moc_input(${target} in_headers in_sources)
    if(NOT in_headers AND NOT in_sources)
      set_target_properties(${target} PROPERTIES AUTOMOC OFF)
    elseif(NOT in_headers)
      # mocs_compilation.cpp is empty then: loading the precompiled header (well over 100 MB) into it costs
      # seconds of CPU for nothing.
      get_target_property(binary_dir ${target} BINARY_DIR)
      set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
                                  PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _brixo_automoc_where_needed)
