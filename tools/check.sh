#!/usr/bin/env bash
# The project's style, checked mechanically:
#   1. every C++ source is laid out as .clang-format says (fails otherwise);
#   2. clang-tidy's bug-prone checks pass on the changed sources of frame/
#      (the shared base in frame/base/ included), the kit in utilities/ and
#      missions/ (fails otherwise; magic numbers and missing [[nodiscard]]
#      are reported, not fatal: the missions' values are data);
#   3. `duplicates --change` reports what the change repeats, when it is
#      installed.
# "Changed" is what differs from HEAD (staged or not), or, with nothing
# changed, what the last commit changed, as in CI. Clang-tidy reads the
# compile commands of build/test (built by tools/run-tests.sh), else those of
# build/release (tools/run-main.sh), and says which; without either it is
# skipped with a note. As a pre-commit hook:
#   ln -s ../../tools/check.sh .git/hooks/pre-commit
set -uo pipefail
cd "$(dirname "$0")/.."
status=0

sources=$(git ls-files '*.cpp' '*.h')
if command -v clang-format >/dev/null; then
  unformatted=$(clang-format --dry-run $sources 2>&1 | grep -oE '^[^:]+:[0-9]+:[0-9]+: (warning|error)' | cut -d: -f1 | sort -u)
  if [ -n "$unformatted" ]; then
    echo "not laid out as .clang-format says (run clang-format -i on them):"
    printf '  %s\n' $unformatted
    status=1
  fi
else
  echo "clang-format is not installed: layout not checked"
fi

changed=$( (git diff --name-only HEAD; git diff --name-only --cached) | sort -u)
[ -z "$changed" ] && changed=$(git diff --name-only HEAD~1 HEAD 2>/dev/null)
tidy_files=$(printf '%s\n' $changed | grep -E '^(frame|utilities|missions)/.*\.cpp$' | while read -r f; do [ -f "$f" ] && echo "$f"; done)
if [ -n "$tidy_files" ]; then
  if ! command -v clang-tidy >/dev/null; then
    echo "clang-tidy is not installed: changed mission code not checked"
  elif ! build=$(for b in build/test build/release; do [ -f $b/compile_commands.json ] && echo $b && break; done); then
    echo "no compile commands in build/test or build/release (run tools/run-tests.sh first): changed mission code not checked"
  else
    [ "$build" != build/test ] && echo "clang-tidy: no build/test; reading the compile commands of $build"
    out=$(clang-tidy -p $build --quiet --warnings-as-errors='bugprone-*' $tidy_files 2>&1)
    rc=$?
    findings=$(printf '%s\n' "$out" | grep -E '(warning|error):' || true)
    [ -n "$findings" ] && printf '%s\n' "$findings"
    [ $rc -ne 0 ] && status=1
  fi
fi

if command -v duplicates >/dev/null; then
  duplicates --change 2>/dev/null | head -n 40
fi
exit $status
