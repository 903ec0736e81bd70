#!/bin/sh
# Checks one manual page: groff formats it without a single warning, man
# shows it without one, and it has every section a program's page has
# here. Exits 77 (skipped) where groff or man is not installed.
# usage: check-man-page.sh PAGE
page=$1
for tool in groff man; do
  if ! command -v $tool >/dev/null 2>&1; then
    echo "$tool is not installed: $page is not checked"
    exit 77
  fi
done
[ -f "$page" ] || { echo "$page: not there"; exit 1; }
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
status=0

groff -man -ww -z -Tutf8 "$page" 2>"$work/groff.err"
if [ $? != 0 ] || [ -s "$work/groff.err" ]; then
  echo "$page: groff -man -ww -z -Tutf8 is not clean:"; cat "$work/groff.err"
  status=1
fi

MANPAGER=cat MANWIDTH=80 LC_ALL=C.UTF-8 man --warnings=w -l "$page" \
  >"$work/page.txt" 2>"$work/man.err"
if [ $? != 0 ] || [ -s "$work/man.err" ]; then
  echo "$page: man -l is not clean:"; cat "$work/man.err"
  status=1
fi

for section in NAME SYNOPSIS DESCRIPTION OPTIONS "EXIT STATUS" FILES \
               EXAMPLES "SEE ALSO"; do
  if ! grep -q -x "$section" "$work/page.txt"; then
    echo "$page: no $section section"; status=1
  fi
done
[ $status = 0 ] && echo "$page: clean"
exit $status
