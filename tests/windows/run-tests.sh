#!/bin/sh
# The Windows build's tests under wine: one wine prefix of their own, one
# wineserver for the whole run (started on the real clock, stopped once at
# the end), the unit tests and the fault tests through CTest, the console,
# the command line, the zip, then the cross-check of the nightly run against
# the Linux build.
#   tests/windows/run-tests.sh <windows build dir> <linux build dir> [jobs]
set -eu
win_build=$(cd "$1" && pwd)
linux_build=$(cd "$2" && pwd)
jobs=${3:-4}
here=$(cd "$(dirname "$0")" && pwd)

WINEPREFIX=$(mktemp -d /tmp/vgl-wine.XXXXXX)
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# A job may come without a home; wine wants one.
export HOME="${HOME:-$WINEPREFIX}"
keeper_dir=$(mktemp -d /tmp/vgl-wine-keeper.XXXXXX)
cleanup() {
  exec 9>&- 2>/dev/null || true
  wineserver -k 2>/dev/null || true
  rm -rf "$WINEPREFIX" "$keeper_dir"
}
trap cleanup EXIT INT TERM

# The prefix is made once, on the real clock; wine must never update it
# later (under faketime an update never ends).
wineboot -i >/dev/null 2>&1 || true
wineserver -w
echo disable >"$WINEPREFIX/.update-timestamp"
wineserver -p
# Wine's own services must run on the real clock: started under faketime
# they never settle. A program waiting for keys keeps them running until
# the end; its keys come from a pipe this script holds open, and end with
# it.
mkfifo "$keeper_dir/keys"
(cd "$keeper_dir" && wine "$win_build/bin/vglsetup.exe" <keys >/dev/null 2>&1) &
exec 9>"$keeper_dir/keys"
# Each program's first start in a new prefix is slow; started once here,
# none of them keeps CTest's listing of its tests waiting.
for exe in "$win_build"/bin/*.exe; do
  timeout 60 wine "$exe" --help </dev/null >/dev/null 2>&1 || true
done

# Wine itself now and then fails to start a process when many start at
# once, or leaves one hanging; a test that failed or outlived its two
# minutes (the slowest takes about 25 seconds) is run once more, so only a
# repeated failure counts.
# The fault tests (label "fault") run after the others, on their own.
(cd "$win_build" &&
  ctest --output-on-failure -j"$jobs" --timeout 120 --repeat until-pass:2 \
    --label-exclude fault &&
  ctest --output-on-failure -j"$jobs" --timeout 120 --repeat until-pass:2 \
    --label-regex fault)

"$here/console.sh" "$win_build/bin"
"$here/help.sh" "$win_build/bin" "$linux_build/bin"
"$here/zip.sh" "$win_build" "$linux_build"
"$here/crosscheck.sh" "$linux_build/bin" "$win_build/bin"
