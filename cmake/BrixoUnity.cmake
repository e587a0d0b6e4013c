# brixo_unity_batches(<target> <batch size> <sources...>): compiles the .cpp files among <sources> in unity
# batches of <batch size> files each; the target's other sources stay units of their own. For generated
# sources, which share their headers and most of their templates: a batch parses and instantiates them once.
#
# The batches are our own files rather than CMake's UNITY_BUILD, whose batch files include the sources by
# absolute path: ccache hashes a batch's text, so a clone in another folder missed every batch. Ours include
# the sources relative to themselves, which reads the same in every clone.
#
# Only generated sources are batched: GCC 12 takes a type in an included file for one in a header, so in a
# batch of hand-written sources -Wsubobject-linkage fires for every class with a member of a file-local type
# and for every coroutine frame that holds a lambda or a local type.
function(brixo_unity_batches target size)
  set(sources "")
  foreach(source IN LISTS ARGN)
    if(source MATCHES "\\.cpp$")
      list(APPEND sources "${source}")
    endif()
  endforeach()
  list(LENGTH sources count)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(batch_dir "${binary_dir}/${target}_unity")
  set(index 0)
  set(batch 0)
  set(content "")
  foreach(source IN LISTS sources)
    cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${batch_dir}" OUTPUT_VARIABLE relative)
    string(APPEND content "#include \"${relative}\"\n")
    math(EXPR index "${index} + 1")
    math(EXPR in_batch "${index} % ${size}")
    if(in_batch EQUAL 0 OR index EQUAL count)
      set(batch_file "${batch_dir}/unity_${batch}.cpp")
      file(CONFIGURE OUTPUT "${batch_file}" CONTENT "${content}" @ONLY)
      target_sources(${target} PRIVATE "${batch_file}")
      math(EXPR batch "${batch} + 1")
      set(content "")
    endif()
  endforeach()
  # Still sources of the target (their generating rule runs for it, moc scans them), but compiled in batches.
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
endfunction()
