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

# The mission's ints, its last block, taken away: the plug-in cannot read them.
file(READ ${saved} text)
string(REGEX REPLACE "record i [0-9]+\n[-0-9 \n]*end\n$" "end\n" cut "${text}")
if(cut STREQUAL text)
  message(FATAL_ERROR "the saved game ends in no ints record")
endif()
file(WRITE ${WORK}/orla01-cut.sav "${cut}")
run_qxrun(3 "was not loaded.*console: ERROR: saved game: the mission's blocks cannot be read at its ints"
          --load-from ${WORK}/orla01-cut.sav)

# A run that no longer plays as it did: the world cannot be rebuilt.
string(REPLACE "/win.scn\n" "/lose-player.scn\n" other "${text}")
if(other STREQUAL text)
  message(FATAL_ERROR "the saved game names no win.scn")
endif()
file(WRITE ${WORK}/orla01-other.sav "${other}")
run_qxrun(3 "cannot be rebuilt" --load-from ${WORK}/orla01-other.sav)

# A fingerprint that no run gives is the file's fault, not the run's: refused naming its line.
string(REGEX REPLACE "\nfingerprint [0-9a-f]+\n" "\nfingerprint 3c5e0d21\n" short "${text}")
if(short STREQUAL text)
  message(FATAL_ERROR "the saved game has no fingerprint line")
endif()
file(WRITE ${WORK}/orla01-short-fingerprint.sav "${short}")
run_qxrun(1 "orla01-short-fingerprint.sav line [0-9]+: the fingerprint is 16 hex digits"
          --load-from ${WORK}/orla01-short-fingerprint.sav)

# Not a saved game at all: the runner's own refusal, naming the line.
file(WRITE ${WORK}/not-a-save.sav "hello\n")
run_qxrun(1 "not-a-save.sav line 1: not a saved game" --load-from ${WORK}/not-a-save.sav)
