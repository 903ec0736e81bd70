#!/bin/sh
# The Windows zip as `make windows-zip` makes it (packaging/windows-zip.sh):
# the five programs, stripped, that run under wine; README.TXT in CR LF
# lines with each program's Windows help and its Windows page as text (with
# the earlier warning list's form), searchable (no hyphenated word, every
# "Runtime error" whole), with Windows recipes and no Linux one;
# LICENSE.TXT; the same bytes when made again.
# Needs a running wineserver (tests/windows/run-tests.sh).
#   tests/windows/zip.sh <windows build dir> <linux build dir>
set -eu
win_build=$(cd "$1" && pwd)
linux_build=$(cd "$2" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d /tmp/vgl-zip.XXXXXX)
trap 'rm -rf "$work"' EXIT
status=0
fail() { echo "zip: $*" >&2; status=1; }

"$src/packaging/windows-zip.sh" "$win_build" "$linux_build" "$work/one.zip" >/dev/null
"$src/packaging/windows-zip.sh" "$win_build" "$linux_build" "$work/two.zip" >/dev/null
cmp -s "$work/one.zip" "$work/two.zip" || fail "two zips of one build differ"

names=$(unzip -Z1 "$work/one.zip" | tr '\n' ' ')
[ "$names" = "vigilorn.exe vglsetup.exe vgledit.exe vglinst.exe vglconv.exe README.TXT LICENSE.TXT " ] ||
  fail "the zip holds: $names"
mkdir "$work/x"
(cd "$work/x" && unzip -q "$work/one.zip")
for p in vigilorn vglsetup vgledit vglinst vglconv; do
  x86_64-w64-mingw32-objdump -h "$work/x/$p.exe" | grep -q '\.debug_' &&
    fail "$p.exe has debugging sections"
  [ -z "$(x86_64-w64-mingw32-nm "$work/x/$p.exe" 2>/dev/null)" ] ||
    fail "$p.exe has symbols"
  version=$(wine "$work/x/$p.exe" -V | tr -d '\r')
  [ "$version" = "Vigilorn 3.0" ] || fail "$p.exe -V: \"$version\""
done

readme=$work/x/README.TXT
# Every line ends in CR LF, and the text is plain ASCII.
[ "$(tr -cd '\n' <"$readme" | wc -c)" = "$(grep -c "$(printf '\r')\$" "$readme")" ] ||
  fail "README.TXT has lines without CR LF"
LC_ALL=C grep -q -P '[^\x00-\x7f]' "$readme" && fail "README.TXT is not ASCII"
tr -d '\r' <"$readme" >"$work/readme.lf"
for p in vigilorn vglsetup vgledit vglinst vglconv; do
  "$linux_build/bin/vgl_help_text" windows $p >"$work/$p.help"
  # The help appears whole, line for line, in the README.
  first=$(sed -n 1p "$work/$p.help")
  start=$(grep -n -x -F "$first" "$work/readme.lf" | head -1 | cut -d: -f1)
  lines=$(wc -l <"$work/$p.help")
  if [ -z "$start" ] ||
     ! sed -n "${start},$((start + lines - 1))p" "$work/readme.lf" |
       cmp -s - "$work/$p.help"; then
    fail "README.TXT lacks $p's Windows help"
  fi
  page=$(echo $p | tr a-z A-Z)
  grep -q "^$page(1) " "$work/readme.lf" || fail "README.TXT lacks the Windows page of $p"
  # The page's SYNOPSIS is the program's usage line.
  synopsis=$(sed -n "/^$page(1) /,/^DESCRIPTION/p" "$work/readme.lf" |
    sed -n '/^SYNOPSIS$/{n;p;}' | sed 's/^ *//')
  [ "Usage: $synopsis" = "$first" ] ||
    fail "$p's Windows page: SYNOPSIS \"$synopsis\", but its help: \"$first\""
done
grep -q '^EARLIER WARNING LIST$' "$work/readme.lf" ||
  fail "README.TXT lacks the earlier warning list's form"
# Searches find what they look for: no word is hyphenated across lines,
# and "Runtime error" is never broken or stretched.
grep -n '[A-Za-z]-$' "$work/readme.lf" >"$work/hyphens" &&
  fail "README.TXT hyphenates across lines: $(cat "$work/hyphens")"
grep -n -o 'Runtime.\{0,6\}' "$work/readme.lf" | grep -v ':Runtime error$' >"$work/broken" &&
  fail "README.TXT breaks \"Runtime error\": $(cat "$work/broken")"
# The Windows pages have Windows recipes, and none of Linux.
for linux in crontab systemd systemctl '| less' iconv awk 'mkdir -p' /srv/ \
             /usr/ /etc/ SIGINT '130 ' TERM 'as root' '~/' '(1),'; do
  grep -n -F -e "$linux" "$work/readme.lf" >"$work/linux" &&
    fail "README.TXT speaks Linux ($linux): $(cat "$work/linux")"
done
for windows in 'schtasks /create /tn Vigilorn /sc daily /st 00:30 ^' \
               '/tr "\"C:\BBS Doors\VGL\VIGILORN.EXE\" -C \"C:\BBS Doors\VGL\""' \
               'In PowerShell ^ does not continue a line' \
               'if %ERRORLEVEL% neq 0' 'type C:\DOORS\VGL\VIGILORN.LOG' 'findstr' \
               'MOVING THE VIGILORN DIRECTORY' "Try 'vglsetup /?' for more information."; do
  grep -q -F -e "$windows" "$work/readme.lf" ||
    fail "README.TXT lacks: $windows"
done
tr -d '\r' <"$work/x/LICENSE.TXT" | cmp -s - "$src/LICENSE" ||
  fail "LICENSE.TXT is not the licence"

[ "$status" = 0 ] && echo "zip: stripped programs that run, README.TXT and LICENSE.TXT in CR LF, the same bytes twice"
exit "$status"
