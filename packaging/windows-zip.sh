#!/bin/sh
# The Windows zip: the five programs of a Windows build, stripped, with
# README.TXT (this system's words for Windows, each program's help as the
# Windows build prints it, and each program's page for Windows,
# man/windows/, as text) and LICENSE.TXT,
# both in CR LF lines. Every file is dated SOURCE_DATE_EPOCH (the last
# commit's time), so a commit gives the same zip.
#   packaging/windows-zip.sh WINDOWS_BUILD_DIR NATIVE_BUILD_DIR ZIP
# NATIVE_BUILD_DIR has vgl_help_text (packaging/help_text.cpp).
set -eu
win_bin=$(cd "$1/bin" && pwd)
native_bin=$(cd "$2/bin" && pwd)
zip=$3
src=$(cd "$(dirname "$0")/.." && pwd)
strip=${STRIP:-x86_64-w64-mingw32-strip}
for tool in "$strip" groff zip; do
  command -v "$tool" >/dev/null 2>&1 ||
    { echo "windows-zip.sh: $tool is not installed (mingw-w64, groff, zip)" >&2; exit 1; }
done
if [ -z "${SOURCE_DATE_EPOCH:-}" ]; then
  SOURCE_DATE_EPOCH=$(git -C "$src" log -1 --format=%ct 2>/dev/null ||
    stat -c %Y "$src/CMakeLists.txt")
fi
# strip stamps a PE image with the time it runs unless told this one.
export SOURCE_DATE_EPOCH
programs="vigilorn vglsetup vgledit vglinst vglconv"
stage=$(mktemp -d)
trap 'rm -rf "$stage"' EXIT

for p in $programs; do
  "$strip" -o "$stage/$p.exe" "$win_bin/$p.exe"
done
crlf() { sed 's/\r*$/\r/'; }
# Each page as one long page (cR), 78 columns, no hyphenation (a search
# finds every word whole), plain characters: no overstrikes, no escape
# sequences; a warning of groff's stops the zip.
for p in $programs; do
  groff -man -ww -Tascii -rcR=1 -rLL=78n -rHY=0 -P-cbou \
    "$src/man/windows/$p.1" 2>"$stage/groff.err" |
    sed -e 's/[[:space:]]*$//' | cat -s >"$stage/$p.page"
  if [ -s "$stage/groff.err" ]; then
    echo "windows-zip.sh: man/windows/$p.1:" >&2
    cat "$stage/groff.err" >&2
    exit 1
  fi
done
{
  cat "$src/packaging/windows-readme.txt"
  for p in $programs; do
    echo
    echo
    title=$(echo "$p" | tr a-z A-Z)
    echo "$title /?"
    echo "$title /?" | sed 's/./=/g'
    echo
    "$native_bin/vgl_help_text" windows "$p"
  done
  for p in $programs; do
    echo
    echo
    cat "$stage/$p.page"
  done
} | crlf >"$stage/README.TXT"
crlf <"$src/LICENSE" >"$stage/LICENSE.TXT"

find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
rm -f "$zip"
zip_dir=$(cd "$(dirname "$zip")" && pwd)
(cd "$stage" && zip -X -q "$zip_dir/${zip##*/}" \
  vigilorn.exe vglsetup.exe vgledit.exe vglinst.exe vglconv.exe \
  README.TXT LICENSE.TXT)
echo "$zip"
