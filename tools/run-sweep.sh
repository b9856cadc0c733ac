#!/usr/bin/env bash
# Builds the test preset (AddressSanitizer and UndefinedBehaviorSanitizer) and
# runs the corruption sweep: saved games of every module (and every game mode
# of the deathmatch's sample maps) damaged one way at a time, each loaded and
# played on in a process of its own.
#
#   tools/run-sweep.sh [qxsweep options...]
#
# e.g. tools/run-sweep.sh --mission KOR01 --seed 7, or the fixed sample CI
# runs: tools/run-sweep.sh --ci. With no option it runs every variant of every
# game (hours). The reports, one per game listing every variant run, land in
# build/test/sweep-reports/.
set -euo pipefail
cd "$(dirname "$0")/.."
args=("$@")
if [ "${1:-}" = --ci ]; then
  # The CI's share: a fixed sample of two variants of each game, one save
  # each, within 150 s (a sample that cannot finish in time fails the sweep).
  args=(--sample 2 --points 1 --seconds 150 --hang-seconds 30 "${@:2}")
fi
tools/install-deps.sh
cmake --preset test >/dev/null
cmake --build --preset test --target qxsweep
exec build/test/bin/qxsweep --reports build/test/sweep-reports "${args[@]}"
