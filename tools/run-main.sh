#!/usr/bin/env bash
# Builds what it plays from the release preset (the runner and the ORLA01
# module, nothing else) and plays the first campaign mission on its sample map
# data/orla01 in the stand-in host, as data/orla01/win.scn plays it to its win,
# printing everything the mission asks of the host and how the game ends.
# Extra arguments go to the runner, e.g. --save-load-at 125, or
# --scenario data/orla01/lose-bunker.scn to play one of its losses instead.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release --target qxrun ORLA01
exec build/release/bin/qxrun ORLA01 --map data/orla01 --scenario data/orla01/win.scn "$@"
