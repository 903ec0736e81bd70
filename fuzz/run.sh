#!/bin/sh
# Runs every fuzz target of a build side by side for a bounded time:
#   fuzz/run.sh BUILD_DIR SECONDS
# Each starts from its seeds in fuzz/corpus/<target>/ and keeps what it
# learns in BUILD_DIR/fuzz-corpus/<target>/; a failing input is saved as
# BUILD_DIR/fuzz-findings/<target>-crash-... Prints each target's final
# line and fails when any target found something.
cd "$(dirname "$0")/.." || exit 1
build=${1:?usage: fuzz/run.sh BUILD_DIR SECONDS}
seconds=${2:?usage: fuzz/run.sh BUILD_DIR SECONDS}
targets=$(cd fuzz/corpus && ls)
# The targets work in a directory of their own: every path they are given
# is absolute.
build=$(cd "$build" && pwd) || exit 1
seeds=$(pwd)/fuzz/corpus
mkdir -p "$build/fuzz-logs" "$build/fuzz-findings"
for t in $targets; do
  mkdir -p "$build/fuzz-corpus/$t"
  "$build/bin/$t" -max_total_time="$seconds" -timeout=10 \
    -print_final_stats=1 -artifact_prefix="$build/fuzz-findings/$t-" \
    "$build/fuzz-corpus/$t" "$seeds/$t" \
    >"$build/fuzz-logs/$t.log" 2>&1 &
done
wait
status=0
for t in $targets; do
  done_line=$(grep '^Done [0-9]* runs' "$build/fuzz-logs/$t.log")
  if [ -n "$done_line" ] && ! grep -q '^SUMMARY\|^==.*ERROR' \
    "$build/fuzz-logs/$t.log"; then
    echo "$t: $done_line"
  else
    echo "$t: FAILED, see $build/fuzz-logs/$t.log"
    grep -m 3 'ERROR\|check failed\|SUMMARY' "$build/fuzz-logs/$t.log"
    status=1
  fi
done
exit $status
