#!/usr/bin/env bash
# Builds the test preset (AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs the corruption sweep over every mission module with a sample win
# scenario: saved games damaged one value at a time, each loaded and played on
# in a process of its own.
#
#   tools/run-sweep.sh [SECONDS-PER-MISSION] [qxsweep options...]
#
# e.g. tools/run-sweep.sh 600 --mission KOR01 --seed 7. The reports, one per
# mission listing every variant run, land in build/test/sweep-reports/.
set -euo pipefail
cd "$(dirname "$0")/.."
per_mission="${1:-30}"
shift || true
tools/install-deps.sh
cmake --preset test >/dev/null
cmake --build --preset test --target qxsweep
exec build/test/bin/qxsweep --seconds-per-mission "$per_mission" --reports build/test/sweep-reports "$@"
