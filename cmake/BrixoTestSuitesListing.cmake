# Run by CTest for each test executable (see BrixoTestSuites.cmake): lists the executable's GoogleTest suites
# into BRIXO_TEST_SUITES_FILE when the executable is newer than that file, then registers them.
if(NOT EXISTS "${BRIXO_TEST_EXECUTABLE}")
  # Not built: one test that fails and says so, rather than a tree that seems to have fewer tests.
  add_test("${BRIXO_TEST_TARGET}_NOT_BUILT" "${BRIXO_TEST_EXECUTABLE}")
  return()
endif()

# The listing also goes stale when this script or the target's settings (the including file: environment,
# folder) change.
if(NOT EXISTS "${BRIXO_TEST_SUITES_FILE}" OR NOT "${BRIXO_TEST_SUITES_FILE}" IS_NEWER_THAN "${BRIXO_TEST_EXECUTABLE}"
   OR NOT "${BRIXO_TEST_SUITES_FILE}" IS_NEWER_THAN "${CMAKE_CURRENT_LIST_FILE}"
   OR NOT "${BRIXO_TEST_SUITES_FILE}" IS_NEWER_THAN "${CMAKE_PARENT_LIST_FILE}")
  # In the tests' environment: some executables start Qt's GUI before main().
  execute_process(COMMAND "${BRIXO_CMAKE_COMMAND}" -E env ${BRIXO_TEST_ENVIRONMENT}
                          "${BRIXO_TEST_EXECUTABLE}" --gtest_list_tests
                  WORKING_DIRECTORY "${BRIXO_TEST_WORKING_DIRECTORY}"
                  OUTPUT_VARIABLE listing ERROR_VARIABLE errors RESULT_VARIABLE result TIMEOUT 60)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${BRIXO_TEST_EXECUTABLE} --gtest_list_tests failed (${result}):\n${listing}${errors}")
  endif()
  # A suite is a line that starts in the first column and ends its name with a dot, such as "Suite." or,
  # for parameterized suites, "Prefix/Suite.  # TypeParam = ...".
  string(REGEX MATCHALL "(^|\n)[^ \n#][^ \n]*\\." suites "${listing}")
  set(cost "")
  if(BRIXO_TEST_COST)
    set(cost " COST ${BRIXO_TEST_COST}")
  endif()
  set(registrations "")
  foreach(suite IN LISTS suites)
    string(REGEX REPLACE "^\n|\\.$" "" suite "${suite}")
    string(APPEND registrations
      "add_test([==[${suite}]==] [==[${BRIXO_TEST_EXECUTABLE}]==] [==[--gtest_filter=${suite}.*]==])\n"
      "set_tests_properties([==[${suite}]==] PROPERTIES WORKING_DIRECTORY [==[${BRIXO_TEST_WORKING_DIRECTORY}]==]"
      " ENVIRONMENT [==[${BRIXO_TEST_ENVIRONMENT}]==]${cost})\n")
  endforeach()
  file(WRITE "${BRIXO_TEST_SUITES_FILE}" "${registrations}")
endif()
include("${BRIXO_TEST_SUITES_FILE}")
