# Links with mold when it is installed: the test executables each link most of the tree's static libraries,
# which GNU ld takes seconds per executable to resolve and mold a fraction of one. The choice changes no
# code generation, so every build type uses it.
option(BRIXO_USE_MOLD "Link with mold when it is installed" ON)

if(BRIXO_USE_MOLD)
  include(CheckLinkerFlag)
  check_linker_flag(CXX "-fuse-ld=mold" BRIXO_HAVE_MOLD)
  if(BRIXO_HAVE_MOLD)
    add_link_options(-fuse-ld=mold)
  endif()
endif()
