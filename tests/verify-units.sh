#!/bin/sh
# Verifies contrib/vigilorn.service and vigilorn.timer with systemd-analyze,
# on copies whose ExecStart is the built program, started with -C in a
# directory of their own. A warning about either unit fails as an
# error does. Exits 77 (skipped) where systemd-analyze is not installed.
# usage: verify-units.sh SOURCE_DIR PROGRAM
src=$1 program=$2
if ! command -v systemd-analyze >/dev/null 2>&1; then
  echo "systemd-analyze is not installed: the systemd units are not verified"
  exit 77
fi
work=$(mktemp -d) || exit 1
trap 'rm -rf "$work"' EXIT
mkdir "$work/vigilorn"
sed -e "s|^ExecStart=/usr/bin/vigilorn -C /srv/bbs/vigilorn\$|ExecStart=$program -C $work/vigilorn|" \
    "$src/contrib/vigilorn.service" >"$work/vigilorn.service" || exit 1
cp "$src/contrib/vigilorn.timer" "$work/vigilorn.timer" || exit 1
for line in "ExecStart=$program -C $work/vigilorn"; do
  if [ "$(grep -c -x -F "$line" "$work/vigilorn.service")" != 1 ]; then
    echo "vigilorn.service: not one line to make $line"; exit 1
  fi
done

# In a container there is no systemd running and no manual pages to look
# up; only the units' own problems are of interest.
cd "$work" || exit 1
SYSTEMD_LOG_LEVEL=notice SYSTEMD_LOG_COLOR=0 SYSTEMD_PAGER=cat \
  systemd-analyze --man=no verify ./vigilorn.service ./vigilorn.timer \
  >out.txt 2>&1
status=$?
cat out.txt
if [ $status != 0 ]; then
  echo "systemd-analyze verify failed ($status)"; exit 1
fi
if grep -q 'vigilorn\.\(service\|timer\)' out.txt; then
  echo "systemd-analyze verify warned about the units"; exit 1
fi
echo "vigilorn.service and vigilorn.timer verified"
