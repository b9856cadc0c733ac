# Runs a command and checks both its exit code and its output, which ctest's
# own pass expressions cannot do together (they ignore the exit code).
#
#   cmake -DEXPECT_EXIT=<code> -DEXPECT_TEXT=<regex> -P ExpectExit.cmake <command> [<arg>...]
set(command)
set(collecting OFF)
math(EXPR last "${CMAKE_ARGC} - 1")
foreach(k RANGE 1 ${last})
  if(collecting)
    list(APPEND command "${CMAKE_ARGV${k}}")
  elseif(CMAKE_ARGV${k} MATCHES "ExpectExit\\.cmake$")
    set(collecting ON)
  endif()
endforeach()
execute_process(COMMAND ${command} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
message("${out}${err}")
if(NOT code STREQUAL "${EXPECT_EXIT}")
  message(FATAL_ERROR "exit code ${code}, expected ${EXPECT_EXIT}")
endif()
if(NOT "${out}${err}" MATCHES "${EXPECT_TEXT}")
  message(FATAL_ERROR "no output matches: ${EXPECT_TEXT}")
endif()
