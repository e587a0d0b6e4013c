# Warnings for all project targets; CI turns them into errors.
add_compile_options(-Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
# Money arithmetic must not depend on fused multiply-adds.
add_compile_options(-ffp-contract=off)
if(BRIXO_WARNINGS_AS_ERRORS)
  add_compile_options(-Werror)
endif()
