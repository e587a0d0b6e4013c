# Unity batches: a batch file includes several sources, which are then parsed together, so the heavy headers
# they share (the standard library, Qt, nlohmann/json, QCoro, GoogleTest) are parsed and their templates
# instantiated once per batch instead of once per file.
#
# The batches are our own files rather than CMake's UNITY_BUILD, whose batch files include the sources by
# absolute path: ccache hashes a batch's text, so a clone in another folder missed every batch. Ours include
# the sources relative to themselves, which reads the same in every clone.
#
# Sources in one batch share one translation unit, so they must not define file-local helpers of the same
# name: a file whose helpers share a name with a neighbour's stays out of its batch (brixo_unity_exclude).
# GCC takes a source included by its batch for a header, and warns under -Wsubobject-linkage of each class
# or coroutine frame in it that holds a file-local type (a lambda held by a coroutine's frame is one); the
# warning guards against a header's type differing between the units that include it, which a source
# included once by one batch cannot do, so the batches compile without it (builds without batches keep it).
include(BrixoTargets)

option(BRIXO_UNITY_BUILD "Compile the hand-written sources of each target in unity batches" OFF)
set(BRIXO_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per unity batch of hand-written sources")

# brixo_unity_batches(<target> <batch size> <sources...>): compiles the .cpp files among <sources> in unity
# batches of <batch size> files each; the target's other sources stay units of their own. A source marked
# with brixo_unity_exclude keeps its place in the count but stays a unit of its own, so that excluding one
# never brings together files that did not share a batch before. The generated files after COMPANIONS (the
# target's moc output and QML type registration) join the last batch: on their own, each unit of them loads
# the precompiled header and parses the target's headers again for a few lines of code.
function(brixo_unity_batches target size)
  set(sources "")
  set(companions "")
  set(list sources)
  foreach(source IN LISTS ARGN)
    if(source STREQUAL "COMPANIONS")
      set(list companions)
    elseif(list STREQUAL "companions" OR source MATCHES "\\.cpp$")
      list(APPEND ${list} "${source}")
    endif()
  endforeach()
  list(LENGTH sources count)
  # The batch that holds the last source that is not excluded also holds the companions.
  set(index 0)
  set(last_kept 0)
  foreach(source IN LISTS sources)
    math(EXPR index "${index} + 1")
    get_source_file_property(skip "${source}" TARGET_DIRECTORY ${target} BRIXO_UNITY_SKIP)
    if(NOT skip)
      set(last_kept ${index})
    endif()
  endforeach()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(batch_dir "${binary_dir}/${target}_unity")
  get_property(batch GLOBAL PROPERTY "_BRIXO_UNITY_BATCHES_${target}")
  if(NOT batch)
    set(batch 0)
  endif()
  set(index 0)
  set(content "")
  set(batched "")
  foreach(source IN LISTS sources)
    get_source_file_property(skip "${source}" TARGET_DIRECTORY ${target} BRIXO_UNITY_SKIP)
    if(NOT skip)
      cmake_path(RELATIVE_PATH source BASE_DIRECTORY "${batch_dir}" OUTPUT_VARIABLE relative)
      string(APPEND content "#include \"${relative}\"\n")
      list(APPEND batched "${source}")
    endif()
    math(EXPR index "${index} + 1")
    math(EXPR in_batch "${index} % ${size}")
    if(content AND (in_batch EQUAL 0 OR index EQUAL count))
      if(companions AND index GREATER_EQUAL last_kept)
        foreach(companion IN LISTS companions)
          cmake_path(RELATIVE_PATH companion BASE_DIRECTORY "${batch_dir}" OUTPUT_VARIABLE relative)
          string(APPEND content "#include \"${relative}\"\n")
        endforeach()
        list(APPEND batched ${companions})
        set(companions "")
      endif()
      set(batch_file "${batch_dir}/unity_${batch}.cpp")
      file(CONFIGURE OUTPUT "${batch_file}" CONTENT "${content}" @ONLY)
      target_sources(${target} PRIVATE "${batch_file}")
      set_source_files_properties("${batch_file}" TARGET_DIRECTORY ${target} PROPERTIES
                                  COMPILE_OPTIONS -Wno-subobject-linkage)
      math(EXPR batch "${batch} + 1")
    endif()
    if(in_batch EQUAL 0)
      set(content "")
    endif()
  endforeach()
  set_property(GLOBAL PROPERTY "_BRIXO_UNITY_BATCHES_${target}" ${batch})
  # Still sources of the target (their generating rule runs for it, moc scans them), but compiled in batches.
  # The properties hold for the whole folder: a source that another target of the folder lists too (a test
  # folder's shared main) is marked batched, so that target batches it as well rather than dropping it.
  if(batched)
    set_source_files_properties(${batched} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON
                                BRIXO_UNITY_BATCHED ON)
  endif()
endfunction()

# brixo_unity_exclude(<target> <sources...>): these sources of <target> stay units of their own (in every
# target of <target>'s folder that lists them). A target whose sources all stay units of their own says so
# with the target property BRIXO_UNITY set to OFF.
function(brixo_unity_exclude target)
  set(sources "")
  foreach(source IN LISTS ARGN)
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${CMAKE_CURRENT_SOURCE_DIR}")
    list(APPEND sources "${source}")
  endforeach()
  set_source_files_properties(${sources} TARGET_DIRECTORY ${target} PROPERTIES BRIXO_UNITY_SKIP ON)
endfunction()

# The hand-written .cpp files of <target> that a batch can hold: not generated, not batched yet and without
# flags of their own (a batch has one set of flags). One that includes its own moc output is excluded.
function(_brixo_unity_sources target out)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  set(result "")
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<" OR NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
    cmake_path(IS_PREFIX PROJECT_BINARY_DIR "${source}" in_build)
    cmake_path(IS_PREFIX PROJECT_SOURCE_DIR "${source}" in_tree)
    if(in_build OR NOT in_tree)
      continue()
    endif()
    set(own_flags FALSE)
    get_source_file_property(batched_elsewhere "${source}" TARGET_DIRECTORY ${target} BRIXO_UNITY_BATCHED)
    foreach(property GENERATED HEADER_FILE_ONLY SKIP_PRECOMPILE_HEADERS COMPILE_DEFINITIONS
                     COMPILE_OPTIONS COMPILE_FLAGS INCLUDE_DIRECTORIES)
      get_source_file_property(value "${source}" TARGET_DIRECTORY ${target} ${property})
      if(value AND NOT (property STREQUAL "HEADER_FILE_ONLY" AND batched_elsewhere))
        set(own_flags TRUE)
      endif()
    endforeach()
    # A source that includes its own moc output stays a source for AUTOMOC to scan.
    file(STRINGS "${source}" own_moc REGEX "^#include \"[^\"]*\\.moc\"")
    if(own_moc)
      set_source_files_properties("${source}" TARGET_DIRECTORY ${target} PROPERTIES BRIXO_UNITY_SKIP ON)
    endif()
    if(NOT own_flags)
      list(APPEND result "${source}")
    endif()
  endforeach()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# The generated sources of <target> that compile as well inside a batch: AUTOMOC's mocs_compilation.cpp and
# a QML module's type registration (which includes the module's headers; Qt adds their folder to the target).
function(_brixo_unity_companions target out)
  set(result "")
  get_target_property(binary_dir ${target} BINARY_DIR)
  get_target_property(automoc ${target} AUTOMOC)
  if(automoc)
    get_target_property(autogen_dir ${target} AUTOGEN_BUILD_DIR)
    if(NOT autogen_dir)
      set(autogen_dir "${binary_dir}/${target}_autogen")
    endif()
    list(APPEND result "${autogen_dir}/mocs_compilation.cpp")
  endif()
  string(TOLOWER "${target}_qmltyperegistrations.cpp" registration)
  set(registration "${binary_dir}/${registration}")
  get_target_property(sources ${target} SOURCES)
  if(registration IN_LIST sources)
    list(APPEND result "${registration}")
  endif()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()

# Once the whole tree is configured (tests add sources to targets of other folders), every target of the
# project compiles its hand-written sources in batches.
function(_brixo_unity_tree)
  if(NOT BRIXO_UNITY_BUILD)
    return()
  endif()
  brixo_project_targets(targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    get_target_property(unity ${target} BRIXO_UNITY)
    if(type MATCHES "^(STATIC_LIBRARY|OBJECT_LIBRARY|EXECUTABLE)$" AND NOT target MATCHES "^brixo_pch_"
       AND NOT unity STREQUAL "OFF")
      _brixo_unity_sources(${target} sources)
      _brixo_unity_companions(${target} companions)
      if(sources)
        brixo_unity_batches(${target} ${BRIXO_UNITY_BATCH_SIZE} ${sources} COMPANIONS ${companions})
      endif()
    endif()
  endforeach()
endfunction()
cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _brixo_unity_tree)
