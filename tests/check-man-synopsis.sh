#!/bin/sh
# A manual page's SYNOPSIS says what the program's own usage line says.
#   tests/check-man-synopsis.sh <page.1> <program>
set -eu
page=$1
program=$2
# A cross build's program runs under its emulator (VGL_EMULATOR).
usage=$(${VGL_EMULATOR:-} "$program" --no-such-option 2>&1 >/dev/null || true)
usage=${usage#usage: }
# The SYNOPSIS in plain words: .B lines as they are, .RB lines with their
# arguments run together as roff sets them ("quoted" ones keep their
# blanks), one blank between lines.
synopsis=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' "$page" | sed '1d;$d' |
  sed -e 's/\\-/-/g' \
      -e '/^\.RB /{s/^\.RB //;s/" | "/@/g;s/ //g;s/@/ | /g;}' \
      -e 's/^\.B //' | tr '\n' ' ' | sed 's/ *$//')
if [ "$synopsis" != "$usage" ]; then
  echo "$page: SYNOPSIS \"$synopsis\" but the program says \"$usage\"" >&2
  exit 1
fi
echo "$page: $synopsis"
