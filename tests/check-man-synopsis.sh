#!/bin/sh
# A manual page's SYNOPSIS says what the program's own usage line (the
# first line of its help) says.
#   tests/check-man-synopsis.sh <page.1> <program>
set -eu
page=$1
program=$2
# A cross build's program runs under its emulator (VGL_EMULATOR).
usage=$(${VGL_EMULATOR:-} "$program" --help | sed -n 1p)
usage=${usage#Usage: }
# The SYNOPSIS in plain words: .B and .I lines as they are, the arguments of
# .RB, .IR and the like run together as roff sets them ("quoted" ones keep
# their blanks), one blank between lines.
synopsis=$(sed -n '/^\.SH SYNOPSIS/,/^\.SH /p' "$page" | sed '1d;$d' |
  sed -e 's/\\-/-/g' | awk '
    /^\.[BI] / { sub(/^\.[BI] /, ""); print; next }
    /^\.[BIR][BIR] / {
      line = $0; sub(/^\.[BIR][BIR] /, "", line); out = ""
      while (length(line) > 0) {
        if (substr(line, 1, 1) == " ") { line = substr(line, 2); continue }
        if (substr(line, 1, 1) == "\"") {
          end = index(substr(line, 2), "\"")
          out = out substr(line, 2, end - 1); line = substr(line, end + 2)
        } else {
          end = index(line, " "); if (end == 0) end = length(line) + 1
          out = out substr(line, 1, end - 1); line = substr(line, end)
        }
      }
      print out; next
    }
    { print }' | tr '\n' ' ' | sed 's/ *$//')
if [ "$synopsis" != "$usage" ]; then
  echo "$page: SYNOPSIS \"$synopsis\" but the program says \"$usage\"" >&2
  exit 1
fi
echo "$page: $synopsis"
