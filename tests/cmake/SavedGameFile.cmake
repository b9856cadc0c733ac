# A saved game file as a person uses it: the runner writes ORLA01's game at
# a frame of its win, plays it again from the file to the same win, and
# refuses the file once it is damaged (the mission's own message, exit code
# 3), once its run no longer plays as it did (exit code 3), or when it does
# not read as a saved game file (exit code 1, naming the line).
#
#   cmake -DQXRUN=<qxrun> -DMAP=<orla01 folder> -DWORK=<scratch folder> -P SavedGameFile.cmake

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

file(MAKE_DIRECTORY ${WORK})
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
