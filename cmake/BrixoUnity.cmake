# brixo_unity_batches(<target> <batch size> <sources...>): compiles the .cpp files among <sources> in unity
# units of <batch size> files each; the target's other sources stay units of their own. For generated
# sources, which share their headers and most of their templates: a batch parses and instantiates them once.
function(brixo_unity_batches target size)
  set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_MODE GROUP)
  set(index 0)
  foreach(source IN LISTS ARGN)
    if(source MATCHES "\\.cpp$")
      math(EXPR batch "${index} / ${size}")
      set_source_files_properties("${source}" TARGET_DIRECTORY ${target}
                                  PROPERTIES UNITY_GROUP "${target}_batch_${batch}")
      math(EXPR index "${index} + 1")
    endif()
  endforeach()
endfunction()
