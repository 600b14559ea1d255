# Builds TARGETS (a list) of the build tree BUILD, configures the tree again, as each run of the
# main job does, and builds them once more: the second build must compile, generate and link
# nothing, since nothing changed.
foreach(step build configure "build again")
  if(step STREQUAL "configure")
    set(command ${CMAKE_COMMAND} ${BUILD})
  else()
    set(command ${CMAKE_COMMAND} --build ${BUILD} --target ${TARGETS})
  endif()
  execute_process(COMMAND ${command} RESULT_VARIABLE result OUTPUT_VARIABLE out ERROR_VARIABLE out)
  if(NOT result EQUAL 0)
    message(FATAL_ERROR "${step} failed:\n${out}")
  endif()
endforeach()
if(out MATCHES "(Building|Generating|Linking)[^\n]*")
  message(FATAL_ERROR "built again though nothing changed: ${CMAKE_MATCH_0}\n${out}")
endif()
message(STATUS "nothing built again")
