# Checks that the ctest groups GroupTests.cmake wrote for test executables run
# each of their cases exactly once: a case no group's filter reaches would
# never run, and one reached twice would run twice.
#
#   cmake -DEXES="<exe>|<exe>..." -DGROUP_FILES="<groups file>|..." -P TestGroupsRunEveryCase.cmake

cmake_policy(VERSION 3.25)
string(REPLACE "|" ";" EXES "${EXES}")
string(REPLACE "|" ";" GROUP_FILES "${GROUP_FILES}")
include(${CMAKE_CURRENT_LIST_DIR}/../../cmake/GtestCases.cmake)

set(failures "")
foreach(exe groups_file IN ZIP_LISTS EXES GROUP_FILES)
  get_filename_component(workdir "${groups_file}" DIRECTORY)
  qx_gtest_cases("${exe}" "${workdir}" cases)

  file(STRINGS "${groups_file}" filters REGEX "--gtest_filter=")
  set(patterns "")
  foreach(line IN LISTS filters)
    string(REGEX REPLACE ".*--gtest_filter=([^]]*)]==].*" "\\1" filter "${line}")
    string(REPLACE ":" ";" filter "${filter}")
    list(APPEND patterns ${filter})
  endforeach()

  foreach(case IN LISTS cases)
    set(matches 0)
    foreach(pattern IN LISTS patterns)
      if(pattern MATCHES "^(.*)\\*$")
        string(FIND "${case}" "${CMAKE_MATCH_1}" at)
        if(at EQUAL 0)
          math(EXPR matches "${matches} + 1")
        endif()
      elseif(pattern STREQUAL case)
        math(EXPR matches "${matches} + 1")
      endif()
    endforeach()
    if(NOT matches EQUAL 1)
      string(APPEND failures "${exe}: ${case} is run by ${matches} groups\n")
    endif()
  endforeach()
  list(LENGTH cases count)
  message("${exe}: ${count} cases, each run by one group")
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
