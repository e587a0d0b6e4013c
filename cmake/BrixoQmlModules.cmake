# brixo_add_qml_module(<target> <qt_add_qml_module arguments...>): qt_add_qml_module, without the
# ahead-of-time compiled QML in the CI build type. Compiling a module's QML to C++ costs more build time than
# the tests save by not compiling it when they load it; the QML is then checked when the tests load it.
# Qt 6.4 has no project-wide switch for this, so every module goes through here.
function(brixo_add_qml_module target)
  if(CMAKE_BUILD_TYPE STREQUAL "CI")
    qt_add_qml_module(${target} ${ARGN} NO_CACHEGEN)
  else()
    qt_add_qml_module(${target} ${ARGN})
  endif()
  # The plugin and its import are a few generated lines over Qt Core's headers: the shared precompiled
  # header is loaded in a second less than those headers are parsed.
  foreach(plugin_target IN ITEMS ${target}plugin ${target}plugin_init)
    if(TARGET ${plugin_target})
      brixo_precompile_library(${plugin_target})
    endif()
  endforeach()
endfunction()
