# A saved game file as a person uses it: the runner writes ORLA01's game at
# a frame of its win, plays it again from the file to the same win, and
# refuses the file once it is damaged (the mission's own message, exit code
# 3), once its run no longer plays as it did (exit code 3), or when it does
# not read as a saved game file (exit code 1, naming the line). A save its
# reader could not give back is refused before anything is written, and a
# save that fails part way keeps the file it was to replace (exit code 3).
# Every run has a temp folder of its own, which it must leave empty.
#
#   cmake -DQXRUN=<qxrun> -DMAP=<orla01 folder> -DCOMMON=<shared data folder> -DWORK=<scratch folder>
#         -P SavedGameFile.cmake

function(run_qxrun expected_code expected_text)
  execute_process(COMMAND ${QXRUN} ${ARGN} RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT code STREQUAL "${expected_code}")
    message(FATAL_ERROR "qxrun ${ARGN}: exit code ${code}, expected ${expected_code}\n${err}")
  endif()
  if(NOT "${out}${err}" MATCHES "${expected_text}")
    string(LENGTH "${out}" length)
    math(EXPR from "${length} - 600")
    if(from LESS 0)
      set(from 0)
    endif()
    string(SUBSTRING "${out}" ${from} -1 tail)
    message(FATAL_ERROR "qxrun ${ARGN}: nothing matches ${expected_text}\n...${tail}\n${err}")
  endif()
endfunction()

file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/temp)
set(ENV{TMPDIR} ${WORK}/temp)
set(saved ${WORK}/orla01-125.sav)
set(won "outcome: won at 17.10 \\(called in frame 171, in effect in frame 171\\), debriefing ORLA01wn.des")

run_qxrun(0 "${won}" ORLA01 --map ${MAP} --scenario ${MAP}/win.scn --save-at 125 --save-to ${saved})
run_qxrun(0 "~Loaded.*${won}" --load-from ${saved})

# Writes ${WORK}/<name>.sav, the saved game with what <regex> matches
# replaced; the saved game must hold it (<what> names it).
function(edited_copy name regex replacement what)
  string(REGEX REPLACE "${regex}" "${replacement}" edited "${text}")
  if(edited STREQUAL text)
    message(FATAL_ERROR "the saved game has no ${what}")
  endif()
  file(WRITE ${WORK}/${name}.sav "${edited}")
endfunction()
file(READ ${saved} text)

# The mission's ints, its last block, taken away: the plug-in cannot read them.
edited_copy(orla01-cut "record i [0-9]+\n[-0-9 \n]*end\n$" "end\n" "ints record at its end")
run_qxrun(3 "was not loaded.*console: ERROR: saved game: the mission's blocks cannot be read at its ints"
          --load-from ${WORK}/orla01-cut.sav)

# A run that no longer plays as it did: the world cannot be rebuilt.
edited_copy(orla01-other "/win\\.scn\n" "/lose-player.scn\n" "win.scn")
run_qxrun(3 "cannot be rebuilt" --load-from ${WORK}/orla01-other.sav)

# A fingerprint that no run gives is the file's fault, not the run's: refused naming its line.
edited_copy(orla01-short-fingerprint "\nfingerprint [0-9a-f]+\n" "\nfingerprint 3c5e0d21\n" "fingerprint line")
run_qxrun(1 "orla01-short-fingerprint.sav line [0-9]+: the fingerprint is 16 hex digits"
          --load-from ${WORK}/orla01-short-fingerprint.sav)

# A clock before the calendar's start would read as the real clock: refused naming its line.
edited_copy(orla01-negative-clock "\nclock [0-9]+\n" "\nclock -5\n" "clock line")
run_qxrun(1 "orla01-negative-clock.sav line [0-9]+: the clock is a whole number of seconds from 0 to 2147483647, not '-5'"
          --load-from ${WORK}/orla01-negative-clock.sav)

# A session integer that is no NAME=VALUE with a whole number: refused naming its line.
edited_copy(orla01-two-signs "\nclock " "\nivar network.session.ivar3=+-1\nclock " "clock line")
run_qxrun(1 "orla01-two-signs.sav line [0-9]+: ivar 'network.session.ivar3=\\+-1' is not NAME=VALUE"
          --load-from ${WORK}/orla01-two-signs.sav)

# Not a saved game at all: the runner's own refusal, naming the line.
file(WRITE ${WORK}/not-a-save.sav "hello\n")
run_qxrun(1 "not-a-save.sav line 1: not a saved game" --load-from ${WORK}/not-a-save.sav)
file(WRITE ${WORK}/empty.sav "")
run_qxrun(1 "empty.sav line 1: the file is empty, not a saved game" --load-from ${WORK}/empty.sav)

# A line after the end that is not text is refused as any line before it.
string(ASCII 13 cr)
file(WRITE ${WORK}/orla01-cr-after-end.sav "${text}x${cr}y\n")
run_qxrun(1 "orla01-cr-after-end.sav line [0-9]+: a carriage return inside the line"
          --load-from ${WORK}/orla01-cr-after-end.sav)

# The scenario is read again for the load: a step it refuses names the scenario's file.
file(WRITE ${WORK}/bad-step.scn "at 5 scrap 1 +-1\n")
edited_copy(orla01-bad-scenario "\nscenario [^\n]*\n" "\nscenario ${WORK}/bad-step.scn\n" "scenario line")
run_qxrun(1 "qxrun: /[^ ]*/bad-step.scn line 1: scrap: " --load-from ${WORK}/orla01-bad-scenario.sav)

# A folder, a file or a session integer whose line the reader would read as
# another value: refused before the run, and no file is written.
file(COPY ${MAP}/ DESTINATION "${WORK}/C#maps/orla01")
file(COPY ${COMMON}/ DESTINATION "${WORK}/C#maps/common")
run_qxrun(3 "cannot save to [^\n]*/hash.sav: map '[^']*/C#maps/orla01' holds a '#', which starts a comment"
          ORLA01 --map "${WORK}/C#maps/orla01" --scenario ${MAP}/win.scn --save-at 125 --save-to ${WORK}/hash.sav)
file(COPY_FILE ${MAP}/win.scn "${WORK}/win.scn ")
run_qxrun(3 "scenario '[^']*/win.scn ' ends with a space, which a saved game file drops"
          ORLA01 --map ${MAP} --scenario "${WORK}/win.scn " --save-at 125 --save-to ${WORK}/blank.sav)
run_qxrun(3 "ivar 'a#b=1' holds a '#'"
          ORLA01 --map ${MAP} --scenario ${MAP}/win.scn --ivar "a#b=1" --save-at 125 --save-to ${WORK}/ivar.sav)
foreach(refused hash blank ivar)
  if(EXISTS ${WORK}/${refused}.sav)
    message(FATAL_ERROR "a refused save wrote ${WORK}/${refused}.sav")
  endif()
endforeach()

# A save that fails part way (here past a file size limit) keeps the earlier
# save byte for byte and leaves nothing beside it.
file(SHA256 ${saved} before)
file(GLOB listed_before LIST_DIRECTORIES true ${WORK}/*)
execute_process(COMMAND bash -c "trap '' XFSZ; ulimit -f 64; exec \"$0\" \"$@\"" ${QXRUN}
                        ORLA01 --map ${MAP} --scenario ${MAP}/win.scn --save-at 60 --save-to ${saved}
                RESULT_VARIABLE code OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT code STREQUAL "3" OR NOT err MATCHES "cannot write [^\n]*/orla01-125.sav: File too large")
  message(FATAL_ERROR "a save past the file size limit: exit code ${code}, expected 3 and 'cannot write'\n${err}")
endif()
file(SHA256 ${saved} after)
file(GLOB listed_after LIST_DIRECTORIES true ${WORK}/*)
if(NOT after STREQUAL before OR NOT listed_after STREQUAL listed_before)
  message(FATAL_ERROR "a failed save changed what was there: ${listed_after}")
endif()
run_qxrun(0 "~Loaded.*${won}" --load-from ${saved})

file(GLOB_RECURSE left LIST_DIRECTORIES true ${WORK}/temp/*)
if(left)
  message(FATAL_ERROR "the runs left files in their temp folder: ${left}")
endif()
