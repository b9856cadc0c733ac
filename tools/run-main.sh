#!/usr/bin/env bash
# Builds the release preset and plays the blank editor mission (BlankEditor) on
# the sample map data/blank in the stand-in host, printing what it asks of the
# host (its survey of the map is the console lines) and how the game ends.
# Extra arguments go to the runner, e.g. --ivar network.session.ivar127=1.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/bin/qxrun BlankEditor --map data/blank --frames 5 "$@"
