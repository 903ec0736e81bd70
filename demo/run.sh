#!/bin/sh
# make demo: ten nights of the nightly program over a sample LORD that
# vgl_demo_lord writes into demo/out/. Between nights the sample players
# "play" (their PlayDayStamp moves on, as LORD does), so the warnings count
# down, a grace period is given and penalties strike.
#
#   ./demo/run.sh <build dir>
set -e
build=${1:-build}
bin=$(cd "$build/bin" && pwd)
out=demo/out
rm -rf "$out"
mkdir -p "$out"
out=$(cd "$out" && pwd)

# The clock stands at 04:00 of each night when faketime is there. Its
# library is preloaded straight into the program where it is found: the
# faketime wrapper keeps a semaphore named for its process id, which one
# that was killed leaves behind, and a later wrapper with that id fails.
faketime_lib=
for lib in "/usr/lib/$(uname -m)-linux-gnu/faketime/libfaketime.so.1" \
  /usr/lib/faketime/libfaketime.so.1; do
  if [ -f "$lib" ]; then faketime_lib=$lib; break; fi
done
clock() {
  when="2026-03-$(printf %02d "$1") 04:00:00 x0"
  if [ -n "$faketime_lib" ]; then
    LD_PRELOAD=$faketime_lib FAKETIME=$when "$bin/vigilorn"
  elif command -v faketime >/dev/null 2>&1; then
    faketime -f "$when" "$bin/vigilorn"
  else
    "$bin/vigilorn"
  fi
}

# Off a terminal vigilorn writes plain text; the title block is shown once.
untitled() {
  tr -d '\r' | grep -v -e '^ *_  _ _ ____' -e '^ *|  | | |' -e '^ *\\/  |' \
    -e 'Vigilorn Version 3.0' -e '^$' || true
}

# CP437 (the log's separator) as the terminal shows it.
cp437() {
  if command -v iconv >/dev/null 2>&1; then
    tr -d '\r' | iconv -f CP437 -t UTF-8
  else
    tr -d '\r'
  fi
}

# The night's run-log entries other than warnings (penalties, grace periods,
# quiet nights), one line each; the console line of a grace period is the
# same as a penalty's, the log tells them apart.
news_of_night() {
  tail -c +"$1" "$out/vigilorn/VIGILORN.LOG" | cp437 |
    awk '/^ *$/ { if (e != "" && e !~ / was warned on /) print "  log: " e; e = ""; next }
         /¥-¥/ { next }
         { sub(/^ +/, ""); e = (e == "" ? $0 : e " " $0) }
         END { if (e != "" && e !~ / was warned on /) print "  log: " e }'
}

for night in 1 2 3 4 5 6 7 8 9 10; do
  echo
  echo "=== Night $night ==="
  "$bin/vgl_demo_lord" "$out" "$night"
  log_size=1
  if [ -f "$out/vigilorn/VIGILORN.LOG" ]; then
    log_size=$(($(wc -c <"$out/vigilorn/VIGILORN.LOG") + 1))
  fi
  if [ "$night" = 1 ]; then
    (cd "$out/vigilorn" && clock "$night") | tr -d '\r'
  else
    (cd "$out/vigilorn" && clock "$night") | untitled
  fi
  news_of_night "$log_size"
done

cat <<END

=== What the nights left behind ===
The sysop's directory, where vigilorn runs: $out/vigilorn
  CONFIG.DAT    the settings (VGLSETUP writes them)
  VIGILORN.DAT  the warning list, one 518-byte entry a player
  VIGILORN.LOG  the run log
LORD's directory: $out/lord
END
ls -l "$out/lord" | sed 's/^/  /'

echo
echo "--- Mail2.DAT (Torvald, who attacked the dragon): his first warning counts"
echo "    the grace period in (LORD shows the \` codes as colours):"
grep -m 1 'You now have' "$out/lord/Mail2.DAT" | tr -d '\r'
echo
echo "--- Mail0.DAT (Barak): the penalty notice of night 8:"
sed -n '/heed the warnings/,/Vigilorn `@3.0/p' "$out/lord/Mail0.DAT" | tr -d '\r'
echo
echo "--- LOGNOW.TXT (LORD's daily news): a story for each penalty but the weapon's:"
tr -d '\r' <"$out/lord/LOGNOW.TXT"
echo
echo "--- VIGILORN.LOG, the last entries:"
tail -n 12 "$out/vigilorn/VIGILORN.LOG" | cp437
