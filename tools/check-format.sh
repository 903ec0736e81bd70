#!/bin/sh
# Fails when a tracked C++ source is not as clang-format (the root
# .clang-format) would write it. Exits 77, which CTest counts as skipped,
# where clang-format is missing or outside a git checkout.
cd "$(dirname "$0")/.." || exit 1
command -v "${CLANG_FORMAT:-clang-format}" >/dev/null 2>&1 || {
  echo "clang-format not found: the format is not checked"
  exit 77
}
files=$(git ls-files '*.cpp' '*.h' 2>/dev/null) && [ -n "$files" ] || {
  echo "not a git checkout: the format is not checked"
  exit 77
}
# shellcheck disable=SC2086
"${CLANG_FORMAT:-clang-format}" --dry-run -Werror $files
