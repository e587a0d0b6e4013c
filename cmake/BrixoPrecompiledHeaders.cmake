# Precompiled headers: the heavy headers most units include, parsed once per build instead of once per unit.
# GCC accepts a precompiled header only in a unit compiled with the same flags, so there are two: one for the
# libraries (position-independent code) and one, adding GoogleTest and GoogleMock, for the test
# executables (the few benchmarks, built without GoogleTest's definitions, parse their headers themselves).
# Each is built by a small target of its own and shared through REUSE_FROM.
# -Winvalid-pch (added by CMake) with -Werror makes a unit that cannot use its header fail the CI build.
#
# The CI preset turns them off. GCC reads a precompiled header whole (161 MB for the libraries', 193 MB for
# the tests'), which takes a quiet machine about a second against nearly four to parse the headers; but
# with a job on every core the reads contend for memory: 47 units of this tree took 420 s of CPU with the
# headers and 296 s without (and 60 s against 42 s of wall time). With the sources compiled in unity
# batches there are few units left to share a parse anyway.
option(BRIXO_PRECOMPILE_HEADERS "Share precompiled headers between the targets" ON)

set(BRIXO_PCH_HEADERS
  <QByteArray> <QDateTime> <QDir> <QHash> <QList> <QMap> <QObject> <QSet> <QString> <QStringList>
  <QStringView> <QVariant>
  <QCoroTask>
  <nlohmann/json.hpp>
  <functional> <memory> <optional> <stdexcept> <string> <string_view> <utility> <variant> <vector>)

# A donor target compiles one precompiled header for the targets that reuse it. Qt makes both kinds
# position-independent: the library donor gets -fPIC, the executable donor -fPIE, as their users do.
function(_brixo_add_pch_donor name kind)
  set(source "${CMAKE_CURRENT_BINARY_DIR}/${name}.cpp")
  file(CONFIGURE OUTPUT "${source}" CONTENT "// Builds the precompiled header of ${name}.\n")
  if(kind STREQUAL "EXECUTABLE")
    add_executable(${name} "${source}")
  else()
    add_library(${name} OBJECT "${source}")
  endif()
  target_link_libraries(${name} PRIVATE Qt6::Core QCoro6::Core nlohmann_json::nlohmann_json ${ARGN})
  target_precompile_headers(${name} PRIVATE ${BRIXO_PCH_HEADERS})
endfunction()

if(BRIXO_PRECOMPILE_HEADERS)
  _brixo_add_pch_donor(brixo_pch_library LIBRARY)
  if(BRIXO_BUILD_TESTS)
    _brixo_add_pch_donor(brixo_pch_tests EXECUTABLE GTest::gmock GTest::gtest_main)
    target_precompile_headers(brixo_pch_tests PRIVATE <gmock/gmock.h> <gtest/gtest.h>)
  endif()
endif()

# brixo_precompile_library(<targets...>): the libraries' shared header.
function(brixo_precompile_library)
  if(TARGET brixo_pch_library)
    foreach(target IN LISTS ARGN)
      target_precompile_headers(${target} REUSE_FROM brixo_pch_library)
    endforeach()
  endif()
endfunction()

# brixo_precompile_executable(<target>): the tests' shared header.
function(brixo_precompile_executable target)
  if(TARGET brixo_pch_tests)
    target_precompile_headers(${target} REUSE_FROM brixo_pch_tests)
  endif()
endfunction()
