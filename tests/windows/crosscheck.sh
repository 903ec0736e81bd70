#!/bin/sh
# The same nights run by the Linux build and by vigilorn.exe under wine, on
# copies of one sample LORD under one fixed clock, must leave byte-identical
# files: warnings, penalties of every digit, the grace period, the news, the
# log. Needs faketime and a running wineserver (tests/windows/run-tests.sh).
#   tests/windows/crosscheck.sh <linux bin dir> <windows bin dir>
set -eu
linux_bin=$(cd "$1" && pwd)
win_bin=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/vgl-crosscheck.XXXXXX)
trap 'rm -rf "$work"' EXIT
# A faketime started under the process number of one that was stopped
# (killed by a test) fails on what that one left in /dev/shm with
# "sem_open: File exists": what is left for processes that are gone goes.
clear_faketime_leftovers() {
  for f in /dev/shm/faketime_shm_* /dev/shm/sem.faketime_sem_*; do
    [ -e "$f" ] || continue
    kill -0 "${f##*_}" 2>/dev/null || rm -f "$f"
  done
}
clear_faketime_leftovers

# One night of one side: the players play, then vigilorn runs at 04:00.
night() {
  dir=$1 side=$2 n=$3
  [ "$n" = 1 ] || "$linux_bin/vgl_demo_lord" "$dir" "$n" >/dev/null
  when="2026-03-$(printf %02d "$n") 04:00:00 x0"
  if [ "$side" = linux ]; then
    (cd "$dir/vigilorn" && faketime -f "$when" "$linux_bin/vigilorn" >"$dir/out.$n")
  else
    (cd "$dir/vigilorn" && faketime -f "$when" wine "$win_bin/vigilorn.exe" >"$dir/out.$n")
  fi
}

# Each set of penalties over nine nights, the two sides side by side.
scenario() {
  digits=$1
  for side in linux windows; do
    dir="$work/$digits/$side"
    "$linux_bin/vgl_demo_lord" "$dir" 1 >/dev/null
    # LORD's directory as both hosts read it, and the penalties to try.
    sed -i -e '1s/.*/..\\LORD\r/' -e "2s/.*/$digits\r/" "$dir/vigilorn/CONFIG.DAT"
    for n in 1 2 3 4 5 6 7 8 9; do night "$dir" "$side" "$n"; done
  done
  # The screens too, but for the line end each host gives plain text.
  for n in 1 2 3 4 5 6 7 8 9; do
    tr -d '\r' <"$work/$digits/windows/out.$n" >"$work/$digits/windows/out.$n.lf"
    mv "$work/$digits/windows/out.$n.lf" "$work/$digits/windows/out.$n"
  done
  if diff -r "$work/$digits/linux" "$work/$digits/windows" >"$work/$digits.diff"; then
    echo "crosscheck $digits: the same files"
  else
    echo "crosscheck $digits: the files differ" >&2
    cat "$work/$digits.diff" >&2
    return 1
  fi
}

status=0
pids=""
for digits in 1 2 358 467 9; do
  scenario "$digits" >"$work/log.$digits" 2>&1 &
  pids="$pids $!"
done
for pid in $pids; do wait "$pid" || status=1; done
cat "$work"/log.*
[ "$status" = 0 ] && echo "crosscheck: passed" || echo "crosscheck: FAILED" >&2
exit "$status"
