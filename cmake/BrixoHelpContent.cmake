# brixo_check_help_content(<target> manual|legal <content dir> <language>...): the built-in documents of every
# language listed must have the structure of the Spanish ones; the check runs before <target> builds, and
# again whenever a content file changes, and a fault fails the build.
function(brixo_check_help_content target kind directory)
  set(checker "${PROJECT_SOURCE_DIR}/tools/checks/check_help_content.py")
  set(stamp "${CMAKE_CURRENT_BINARY_DIR}/${target}_${kind}_content.checked")
  file(GLOB content_files CONFIGURE_DEPENDS "${directory}/*.json")
  add_custom_command(
    OUTPUT "${stamp}"
    COMMAND Python3::Interpreter "${checker}" ${kind} "${directory}" ${ARGN} --stamp "${stamp}"
    DEPENDS "${checker}" ${content_files}
    COMMENT "Checking the ${kind} content of ${ARGN}"
    VERBATIM)
  add_custom_target(${target}_${kind}_content_check DEPENDS "${stamp}")
  add_dependencies(${target} ${target}_${kind}_content_check)
endfunction()
