#!/bin/sh
# Fails when a tracked source or build file has trailing blanks, a tab in
# C++ code, or no final newline. Outside a git checkout there is nothing to
# list: it says so and exits 77, which CTest counts as skipped.
cd "$(dirname "$0")/.." || exit 1
files=$(git ls-files '*.cpp' '*.h' '*.in' '*.txt' '*.cmake' '*.md' '*.sh' \
  'contrib/*' 'man/*' LICENSE Makefile .ci/run 2>/dev/null) ||
  { echo "not a git checkout"; exit 77; }
status=0
for f in $files; do
  if grep -q -E '[[:blank:]]+$' "$f"; then
    echo "$f: trailing blanks"; status=1
  fi
  case "$f" in
    *.cpp | *.h)
      if grep -q "$(printf '\t')" "$f"; then echo "$f: tab"; status=1; fi ;;
  esac
  if [ -s "$f" ] && [ "$(tail -c 1 "$f" | od -An -tx1 | tr -d ' ')" != 0a ]; then
    echo "$f: no final newline"; status=1
  fi
done
exit $status
