# Compiles through ccache when it is installed. Paths are hashed relative to the source tree, so a clone in
# another folder reuses the cache; the precompiled headers need the sloppiness (their users are hashed by the
# header's content, and a header built moments before its use is not "too new"). The inode cache keeps each
# file's hash by inode and time stamps: without it every hit hashed the precompiled header (over 150 MB)
# and each of the unit's headers again, seconds of CPU for a hit that takes a tenth of a second with it.
option(BRIXO_USE_CCACHE "Compile through ccache when it is installed" ON)

find_program(BRIXO_CCACHE_PROGRAM ccache)
mark_as_advanced(BRIXO_CCACHE_PROGRAM)
# A bare "ccache" given on the command line gets the same settings.
if(BRIXO_USE_CCACHE AND BRIXO_CCACHE_PROGRAM
   AND (NOT CMAKE_CXX_COMPILER_LAUNCHER OR CMAKE_CXX_COMPILER_LAUNCHER MATCHES "^(.*/)?ccache$"))
  set(CMAKE_CXX_COMPILER_LAUNCHER
      "${CMAKE_COMMAND}" -E env
      "CCACHE_BASEDIR=${PROJECT_SOURCE_DIR}"
      "CCACHE_NOHASHDIR=1"
      "CCACHE_INODECACHE=1"
      "CCACHE_SLOPPINESS=pch_defines,time_macros,include_file_mtime,include_file_ctime"
      "${BRIXO_CCACHE_PROGRAM}")
endif()

# brixo_relocatable_qt_test(): Qt's test library defines the absolute source and build folders of every
# target that links it (QT_TESTCASE_SOURCEDIR, QT_TESTCASE_BUILDDIR, read only by QFINDTESTDATA and
# QTEST_MAIN, which no test uses). The definitions are part of each unit's hash, so a clone in another folder
# missed every test unit; without them the test units are cached like the rest. Call after find_package.
function(brixo_relocatable_qt_test)
  if(TARGET Qt6::Test)
    set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB)
  endif()
endfunction()
