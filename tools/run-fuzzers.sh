#!/usr/bin/env bash
# Builds the libFuzzer targets (the `fuzz` preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time.
#
#   tools/run-fuzzers.sh [SECONDS] [TARGET...]
#
# SECONDS is the time per target (default 60). TARGET names some of
# odf_reader, engine_stream, deathmatch_stream and orla01_stream (default: all). Each target
# keeps its growing corpus in build/fuzz/corpus/<target>, starting from
# fuzz/seeds/<target> and fuzz/regressions/<target>. An input that fails is
# written to build/fuzz/artifacts/ and the script fails: copy it into
# fuzz/regressions/<target>/ (the replay tests then run it) and mend the fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=(odf_reader engine_stream deathmatch_stream orla01_stream)

tools/install-deps.sh fuzz
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz

# The longest input each target takes: a text file, or edits to a saved game.
declare -A max_len=([odf_reader]=4096 [engine_stream]=8192 [deathmatch_stream]=16384 [orla01_stream]=8192)

mkdir -p build/fuzz/artifacts
failed=()
for target in "${targets[@]}"; do
  corpus="build/fuzz/corpus/$target"
  mkdir -p "$corpus"
  inputs=()
  for folder in fuzz/seeds/$target fuzz/regressions/$target; do
    [ -d "$folder" ] && inputs+=("$folder")
  done
  echo "== $target: ${seconds}s"
  if ! build/fuzz/bin/fuzz_$target -max_total_time="$seconds" -max_len="${max_len[$target]:-4096}" -timeout=60 \
      -print_final_stats=1 -artifact_prefix="build/fuzz/artifacts/$target-" "$corpus" "${inputs[@]}" \
      > "build/fuzz/$target.log" 2>&1; then
    failed+=("$target")
    tail -n 60 "build/fuzz/$target.log"
  else
    grep -E "^(stat::number_of_executed_units|stat::peak_rss_mb|Done)" "build/fuzz/$target.log" || true
  fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzzing failed: ${failed[*]} (inputs in build/fuzz/artifacts/)"
  exit 1
fi
echo "fuzzing found nothing in ${seconds}s per target"
