# The build number that follows the version ("0.1.0+815"): the commit count of the checkout, read on every
# build into a header that changes only when the count does, so only the start-up's file recompiles. A tree
# without its git history gives 0 unless BRIXO_BUILD_NUMBER names the number.
set(BRIXO_BUILD_NUMBER "" CACHE STRING "Build number after the version; empty takes the commit count")

function(brixo_add_build_number target)
  set(header "${CMAKE_CURRENT_BINARY_DIR}/generated/build_number.h")
  find_package(Git QUIET)
  add_custom_target(${target}_build_number
    BYPRODUCTS "${header}"
    COMMAND "${CMAKE_COMMAND}" "-DSOURCE_DIR=${PROJECT_SOURCE_DIR}" "-DGIT=${GIT_EXECUTABLE}"
            "-DNUMBER=${BRIXO_BUILD_NUMBER}" "-DOUTPUT=${header}"
            -P "${PROJECT_SOURCE_DIR}/cmake/WriteBuildNumber.cmake"
    COMMENT "Reading the build number"
    VERBATIM)
  add_dependencies(${target} ${target}_build_number)
  target_include_directories(${target} PRIVATE "${CMAKE_CURRENT_BINARY_DIR}/generated")
endfunction()
