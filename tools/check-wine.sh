#!/bin/sh
# Checks that wine runs a Windows program (its own cmd) in a prefix of its
# own, made and removed here; tells in one line where it does not (a
# loader of another architecture in wine's place, for one).
command -v wine >/dev/null 2>&1 || { echo "wine is not installed"; exit 0; }
WINEPREFIX=$(mktemp -d /tmp/vgl-wine-check.XXXXXX) || exit 1
export WINEPREFIX WINEARCH=win64 WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export HOME="${HOME:-$WINEPREFIX}"
out=$(timeout 300 wine cmd /c exit 0 </dev/null 2>&1)
status=$?
wineserver -k >/dev/null 2>&1
rm -rf "$WINEPREFIX"
if [ $status != 0 ]; then
  echo "wine does not run (wine cmd /c exit 0: exit $status, $(echo "$out" |
    grep -v '^ *$' | tail -n 1)): the Windows tests will fail"
fi
exit 0
