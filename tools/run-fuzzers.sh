#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time.
#
#   tools/run-fuzzers.sh [SECONDS] [TARGET...]
#   tools/run-fuzzers.sh --total SECONDS [TARGET...]
#
# SECONDS is the time per target (default 60); with --total, SECONDS is the
# time of all the targets together, shared among them by weight (the mission
# stream target, which plays every mission module, counts twice). TARGET names
# some of odf_reader, engine_stream, deathmatch_stream and mission_stream
# (default: all). Each target keeps its growing corpus in
# build/fuzz/corpus/<target>, starting from fuzz/seeds/<target>, the seeds
# the build writes (build/fuzz/fuzz-seeds/<target>) and
# fuzz/regressions/<target>. An input that fails is written to
# build/fuzz/artifacts/ and the script fails: copy it into
# fuzz/regressions/<target>/ (the replay tests then run it) and mend the fault.
# A failure whose first report line matches tools/known-findings.txt (faults
# known in the mission scripts) is reported as known and does not fail.
set -euo pipefail
cd "$(dirname "$0")/.."
total=""
if [ "${1:-}" = --total ]; then
  total="${2:?--total needs the seconds}"
  shift 2
  seconds=""
else
  seconds="${1:-60}"
  shift || true
fi
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(odf_reader engine_stream deathmatch_stream mission_stream)

tools/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# The longest input each target takes: a text file, or edits to a saved game.
declare -A max_len=([odf_reader]=4096 [engine_stream]=8192 [deathmatch_stream]=16384 [mission_stream]=8192)
declare -A weight=([mission_stream]=2)
if [ -n "$total" ]; then
  shares=0
  for target in "${targets[@]}"; do shares=$((shares + ${weight[$target]:-1})); done
fi

known_patterns="$(mktemp)"
trap 'rm -f "$known_patterns"' EXIT
sed -e 's/#.*//' -e 's/[[:space:]]*$//' -e '/^$/d' tools/known-findings.txt > "$known_patterns"

mkdir -p build/fuzz/artifacts
failed=()
for target in "${targets[@]}"; do
  time_for_target="${seconds:-$((total * ${weight[$target]:-1} / shares))}"
  corpus="build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  inputs=()
  for folder in fuzz/seeds/$target build/fuzz/fuzz-seeds/$target fuzz/regressions/$target; do
    [ -d "$folder" ] && inputs+=("$folder")
  done
  echo "== $target: ${time_for_target}s"
  log="build/fuzz/$target.log"
  if ! build/fuzz/bin/fuzz_$target -max_total_time="$time_for_target" -max_len="${max_len[$target]:-4096}" -timeout=60 \
      -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$target-" "$corpus" "${inputs[@]}" \
      > "$log" 2>&1; then
    report="$(grep -m1 -E 'runtime error|ERROR: ' "$log" || true)"
    if [ -n "$report" ] && [ -s "$known_patterns" ] && grep -q -E -f "$known_patterns" <<< "$report"; then
      echo "known finding (tools/known-findings.txt): $report"
    else
      failed+=("$target")
      tail -n 60 "$log"
    fi
  else
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|Done)" "$log" || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]} (inputs in build/fuzz/artifacts/)"
  exit 1
fi
echo "fuzzing found nothing new"
