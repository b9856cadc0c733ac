# Run as a script after a test executable is linked:
#   cmake -D EXE=<executable> -D NAME=<test name prefix> -D WORKDIR=<dir>
#         -D OUT=<ctest include file> -P GroupTests.cmake
# Lists the executable's GoogleTest cases and writes the ctest tests that run
# them, one process per group:
# - the cases of a plain suite form one group, named after the suite
#   (NAME.TeleportersTest);
# - the cases of parameterised suites are grouped by the name their parameter
#   starts with, a mission's or a module's (NAME.ORLA01 runs every
#   parameterised case about ORLA01, whatever its suite).
# A sanitizer process spends a good part of a second starting and ending, so
# a process per case would spend more on that than on the tests.

cmake_policy(VERSION 3.25)

include(${CMAKE_CURRENT_LIST_DIR}/GtestCases.cmake)
qx_gtest_cases("${EXE}" "${WORKDIR}" cases)

set(groups)
foreach(name IN LISTS cases)
  # Suite names hold no dot: "Prefix/Suite." ends at the first.
  string(FIND "${name}" "." dot)
  math(EXPR after "${dot} + 1")
  string(SUBSTRING "${name}" 0 ${after} suite)
  string(SUBSTRING "${name}" ${after} -1 case)
  set(param "")
  if(case MATCHES "/([^/]+)$")
    set(param "${CMAKE_MATCH_1}")
  elseif(suite MATCHES "/([^/]+)\\.$")
    set(param "${CMAKE_MATCH_1}")
  endif()
  if(param STREQUAL "")
    string(REGEX REPLACE "\\.$" "" group "${suite}")
    set(pattern "${suite}*")
  else()
    # "ORLA02TowerThenSolarArray", "ORLA02_win" and "ORLA02" all go with ORLA02.
    string(REGEX MATCH "^[A-Za-z]+[0-9]*" group "${param}")
    if(group STREQUAL "")
      string(MAKE_C_IDENTIFIER "${param}" group)
    endif()
    set(pattern "${name}")
  endif()
  if(NOT DEFINED filter_${group})
    list(APPEND groups "${group}")
    set(filter_${group} "${pattern}")
  elseif(NOT pattern IN_LIST filter_${group})
    list(APPEND filter_${group} "${pattern}")
  endif()
endforeach()

set(script "# Written by GroupTests.cmake from ${EXE} --gtest_list_tests\n")
foreach(group IN LISTS groups)
  list(JOIN filter_${group} ":" filter)
  set(test "${NAME}.${group}")
  string(APPEND script "add_test([==[${test}]==] [==[${EXE}]==] [==[--gtest_filter=${filter}]==])\n")
  # The sample scenario families play whole missions, and a parameterised
  # group plays one mission several ways: start those first.
  set(cost 0)
  if(group MATCHES "Scenarios$")
    set(cost 20)
  elseif(filter MATCHES "/")
    set(cost 10)
  endif()
  string(APPEND script "set_tests_properties([==[${test}]==] PROPERTIES WORKING_DIRECTORY [==[${WORKDIR}]==] COST ${cost})\n")
endforeach()
file(WRITE "${OUT}" "${script}")
