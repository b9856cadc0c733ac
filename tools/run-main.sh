#!/usr/bin/env bash
# Builds the release preset and plays a plug-in in the stand-in host, printing
# what it asks of the host and how the game ends.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release
exec build/release/bin/qxrun build/release/test-plugins/ProbeMission.so --map data/probe --frames 20
