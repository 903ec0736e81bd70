#!/bin/sh
# The Windows programs' command line under wine: each one's help (--help,
# -h and /?) is the Windows text, in CR LF lines, as vgl_help_text gives it;
# a wrong option (--bogus, /h) is GNU's two lines, the second naming /?, and
# exit code 2; -C enters a Windows path. Needs a running wineserver (tests/windows/run-tests.sh).
#   tests/windows/help.sh <windows bin dir> <linux bin dir>
set -eu
win_bin=$(cd "$1" && pwd)
linux_bin=$(cd "$2" && pwd)
work=$(mktemp -d /tmp/vgl-help.XXXXXX)
trap 'rm -rf "$work"' EXIT
cd "$work"
status=0
fail() { echo "help: $*" >&2; status=1; }

for p in vigilorn vglsetup vgledit vglinst vglconv; do
  "$linux_bin/vgl_help_text" windows $p | sed 's/$/\r/' >"$p.want"
  grep -q 'Task Scheduler\|/?' "$p.want" || fail "$p: the Windows text has no /?"
  for option in --help -h '/?'; do
    wine "$win_bin/$p.exe" "$option" >"$p.got" 2>"$p.err" ||
      fail "$p $option: exit code $?"
    cmp -s "$p.want" "$p.got" || {
      fail "$p $option: not the Windows help"
      diff "$p.want" "$p.got" >&2 || true
    }
    [ -s "$p.err" ] && fail "$p $option: $(cat "$p.err")"
  done
  for option in --bogus /h; do
    code=0
    wine "$win_bin/$p.exe" $option >"$p.out" 2>"$p.err" || code=$?
    [ "$code" = 2 ] || fail "$p $option: exit code $code, not 2"
    [ -s "$p.out" ] && fail "$p $option: wrote on standard output"
    printf "%s: unrecognized option '%s'\r\nTry '%s /?' for more information.\r\n" \
      $p $option $p >"$p.want-err"
    cmp -s "$p.want-err" "$p.err" || fail "$p $option: \"$(cat "$p.err")\""
  done
done

# vgledit -C C:\...\VGL --list, started elsewhere: the list of that
# directory, in CR LF lines; a directory that is not there: exit code 2.
mkdir -p vgl elsewhere
printf 'C:\\LORD\r\n' >vgl/CONFIG.DAT
dos_dir=$(winepath -w "$work/vgl")
(cd elsewhere && wine "$win_bin/vgledit.exe" -C "$dos_dir" --list) >list.got ||
  fail "vgledit -C $dos_dir --list: exit code $?"
printf 'Index\tName\tRealName\tDaysLeft\tTriedDragon\tGraceGiven\tLastDayStamp\tShown\r\n' >list.want
cmp -s list.want list.got || fail "vgledit -C --list: \"$(cat list.got)\""
code=0
wine "$win_bin/vgledit.exe" -C 'C:\NO\SUCH\DIR' --list >/dev/null 2>&1 || code=$?
[ "$code" = 2 ] || fail "vgledit -C C:\\NO\\SUCH\\DIR: exit code $code, not 2"

[ "$status" = 0 ] && echo "help: the Windows help of every program, GNU usage errors, -C"
exit "$status"
