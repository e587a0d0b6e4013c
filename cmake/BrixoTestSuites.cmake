# brixo_add_test_suites(<target> [COST <seconds>] [ENVIRONMENT <NAME=value>...]): registers each GoogleTest
# suite of <target> as one CTest test, named after the suite and run with --gtest_filter=<suite>.*. A process
# per test case spent most of the test run's CPU starting Qt, loading plugins and opening databases again for
# each case (about 300 s against 75 s for the whole tree); a failing case is still named in the suite's
# output, and a suite's cases can be picked with `ctest -R <suite>` and `--gtest_filter` on the executable.
#
# The suites are listed just before CTest runs (like gtest_discover_tests' PRE_TEST mode): CTest includes a
# small file per target that asks the built executable for its tests when it is newer than the last listing.
#
# COST is a suite's usual run time in seconds. A fresh tree has no timings of an earlier run, so CTest starts
# the tests in the order they are declared, and the long walks, declared last, would start last and run on
# alone at the end; with a cost CTest starts them first (later runs order by the timings they measured).
set(_BRIXO_TEST_SUITES_SCRIPT "${CMAKE_CURRENT_LIST_DIR}/BrixoTestSuitesListing.cmake")

function(brixo_add_test_suites target)
  cmake_parse_arguments(ARG "" "COST" "ENVIRONMENT" ${ARGN})
  set(base "${CMAKE_CURRENT_BINARY_DIR}/${target}")
  set(environment "QT_QPA_PLATFORM=offscreen" ${ARG_ENVIRONMENT})
  string(CONCAT content
    "set(BRIXO_TEST_EXECUTABLE [==[$<TARGET_FILE:${target}>]==])\n"
    "set(BRIXO_TEST_TARGET [==[${target}]==])\n"
    "set(BRIXO_TEST_WORKING_DIRECTORY [==[${CMAKE_CURRENT_BINARY_DIR}]==])\n"
    "set(BRIXO_TEST_ENVIRONMENT [==[${environment}]==])\n"
    "set(BRIXO_TEST_COST [==[${ARG_COST}]==])\n"
    "set(BRIXO_TEST_SUITES_FILE [==[${base}_suites.cmake]==])\n"
    "set(BRIXO_CMAKE_COMMAND [==[${CMAKE_COMMAND}]==])\n"
    "include([==[${_BRIXO_TEST_SUITES_SCRIPT}]==])\n")
  file(GENERATE OUTPUT "${base}_include.cmake" CONTENT "${content}")
  set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES "${base}_include.cmake")
endfunction()
