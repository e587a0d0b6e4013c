# brixo_project_targets(<out>): every target defined in the project's folders, for the passes that run once
# the whole tree is configured.
function(brixo_project_targets out)
  set(result "")
  set(directories "${PROJECT_SOURCE_DIR}")
  while(directories)
    list(POP_FRONT directories directory)
    get_property(targets DIRECTORY "${directory}" PROPERTY BUILDSYSTEM_TARGETS)
    list(APPEND result ${targets})
    get_property(subdirectories DIRECTORY "${directory}" PROPERTY SUBDIRECTORIES)
    list(APPEND directories ${subdirectories})
  endwhile()
  set(${out} "${result}" PARENT_SCOPE)
endfunction()
