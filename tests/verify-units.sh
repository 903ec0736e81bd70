#!/bin/sh
# Verifies contrib/vigilorn.service and vigilorn.timer, and the template
# vigilorn@.service and vigilorn@.timer for an instance, with systemd-analyze,
# on copies whose ExecStart is the built program, started with -C in a
# directory of their own. A warning about a unit fails as an error does,
# and so does a service that "systemd-analyze security" rates above 4.0.
# Exits 77 (skipped) where systemd-analyze is not installed.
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
sed -e "s|^ExecStart=/usr/bin/vigilorn -C %f\$|ExecStart=$program -C %f|" \
    "$src/contrib/vigilorn@.service" >"$work/vigilorn@.service" || exit 1
cp "$src/contrib/vigilorn.timer" "$src/contrib/vigilorn@.timer" "$work/" ||
  exit 1
if [ "$(grep -c -x -F "ExecStart=$program -C %f" "$work/vigilorn@.service")" != 1 ]; then
  echo "vigilorn@.service: not one line to make ExecStart=$program -C %f"; exit 1
fi
for line in "ExecStart=$program -C $work/vigilorn"; do
  if [ "$(grep -c -x -F "$line" "$work/vigilorn.service")" != 1 ]; then
    echo "vigilorn.service: not one line to make $line"; exit 1
  fi
done
# The instance for the Vigilorn directory $work/vigilorn.
instance=$(systemd-escape --path "$work/vigilorn") || exit 1

# In a container there is no systemd running and no manual pages to look
# up; only the units' own problems are of interest.
cd "$work" || exit 1
SYSTEMD_LOG_LEVEL=notice SYSTEMD_LOG_COLOR=0 SYSTEMD_PAGER=cat \
  systemd-analyze --man=no verify ./vigilorn.service ./vigilorn.timer \
  "./vigilorn@$instance.service" "./vigilorn@$instance.timer" \
  >out.txt 2>&1
status=$?
cat out.txt
if [ $status != 0 ]; then
  echo "systemd-analyze verify failed ($status)"; exit 1
fi
if grep -q 'vigilorn@\{0,1\}[^ ]*\.\(service\|timer\)' out.txt; then
  echo "systemd-analyze verify warned about the units"; exit 1
fi

# The exposure, 0.0 (safe) to 10.0, of each service: at most 4.0.
for unit in vigilorn.service "vigilorn@$instance.service"; do
  SYSTEMD_LOG_COLOR=0 SYSTEMD_PAGER=cat \
    systemd-analyze security --offline=true "./$unit" >security.txt 2>&1
  level=$(sed -n 's/.*Overall exposure level for [^:]*: \([0-9.]*\).*/\1/p' \
    security.txt)
  if [ -z "$level" ]; then
    cat security.txt; echo "$unit: no exposure level"; exit 1
  fi
  if ! awk -v l="$level" 'BEGIN { exit !(l <= 4.0) }'; then
    cat security.txt; echo "$unit: exposure $level is above 4.0"; exit 1
  fi
  echo "$unit: exposure $level"
done
echo "the systemd units verified"
