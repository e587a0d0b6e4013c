# Precompiled headers: the heavy headers most units include, parsed once per build instead of once per unit.
# GCC accepts a precompiled header only in a unit compiled with the same flags, so there are two: one for the
# libraries (position-independent code) and one, adding GoogleTest and GoogleMock, for the test
# executables (the few benchmarks, built without GoogleTest's definitions, parse their headers themselves). Each is built by a small target of its own and shared through REUSE_FROM.
# -Winvalid-pch (added by CMake) with -Werror makes a unit that cannot use its header fail the CI build.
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

# AUTOMOC's mocs_compilation.cpp holds the moc output of a target's headers. When none of them declares a
# QObject, gadget or namespace it is empty, and loading the precompiled header (well over 100 MB) into it
# costs seconds of CPU for nothing: nearly every test executable has such a unit. A header that cannot be
# read (generated, or named through a generator expression) counts as one that needs moc.
function(_brixo_skip_pch_in_empty_mocs target)
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  foreach(source IN LISTS sources)
    if(source MATCHES "\\$<")
      return()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY "${source_dir}")
    # AUTOMOC also scans the header named after each source.
    string(REGEX REPLACE "\\.cpp$" ".h" header "${source}")
    if(NOT header MATCHES "\\.h$")
      continue()
    endif()
    if(NOT EXISTS "${header}")
      if(header STREQUAL source)
        return()
      endif()
      continue()
    endif()
    file(STRINGS "${header}" moc_lines REGEX "Q_OBJECT|Q_GADGET|Q_NAMESPACE")
    if(moc_lines)
      return()
    endif()
  endforeach()
  get_target_property(binary_dir ${target} BINARY_DIR)
  set_source_files_properties("${binary_dir}/${target}_autogen/mocs_compilation.cpp" TARGET_DIRECTORY ${target}
                              PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

# brixo_precompile_library(<targets...>): the libraries' shared header.
function(brixo_precompile_library)
  if(TARGET brixo_pch_library)
    foreach(target IN LISTS ARGN)
      target_precompile_headers(${target} REUSE_FROM brixo_pch_library)
      _brixo_skip_pch_in_empty_mocs(${target})
    endforeach()
  endif()
endfunction()

# brixo_precompile_executable(<target>): the tests' shared header.
function(brixo_precompile_executable target)
  if(TARGET brixo_pch_tests)
    target_precompile_headers(${target} REUSE_FROM brixo_pch_tests)
    set_property(GLOBAL APPEND PROPERTY BRIXO_PCH_EXECUTABLES ${target})
  endif()
endfunction()

# The test executables get sources after brixo_add_test (a QML module's headers, for one), so their
# headers are read once the whole tree is configured.
function(_brixo_skip_pch_in_empty_executable_mocs)
  get_property(targets GLOBAL PROPERTY BRIXO_PCH_EXECUTABLES)
  foreach(target IN LISTS targets)
    _brixo_skip_pch_in_empty_mocs(${target})
  endforeach()
endfunction()
cmake_language(DEFER CALL _brixo_skip_pch_in_empty_executable_mocs)
