# The CI build type: the optimizer runs (the tests run fast and the warnings that need data flow, such as
# -Wmaybe-uninitialized, still fire) at a fraction of -O2's compile time, and without debug information,
# which costs compile and link time and cache space. Assertions stay on. Benchmarks measure a Release build.
set(CMAKE_CXX_FLAGS_CI "-O1 -g0" CACHE STRING "Flags used by the C++ compiler during CI builds.")
foreach(kind EXE SHARED MODULE STATIC)
  set(CMAKE_${kind}_LINKER_FLAGS_CI "" CACHE STRING "Flags used by the linker during CI builds.")
endforeach()
mark_as_advanced(CMAKE_CXX_FLAGS_CI CMAKE_EXE_LINKER_FLAGS_CI CMAKE_SHARED_LINKER_FLAGS_CI
                 CMAKE_MODULE_LINKER_FLAGS_CI CMAKE_STATIC_LINKER_FLAGS_CI)
# Packages have no CI configuration: link their release build.
set(CMAKE_MAP_IMPORTED_CONFIG_CI Release RelWithDebInfo MinSizeRel None "")
