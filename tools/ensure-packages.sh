#!/bin/sh
# Makes sure the Debian packages the tests need are installed: installs them
# with apt-get when run as root, otherwise stops and names what is missing.
missing=""
for pkg in "$@"; do
  # A package removed but not purged is still known to dpkg: only the
  # "installed" state counts.
  state=$(dpkg-query -W -f='${db:Status-Status}' "$pkg" 2>/dev/null)
  [ "$state" = installed ] || missing="$missing $pkg"
done
[ -z "$missing" ] && exit 0
if [ "$(id -u)" != 0 ]; then
  echo "The tests need these Debian packages:$missing" >&2
  echo "Install them with: sudo apt-get install$missing" >&2
  exit 1
fi
echo "Installing$missing ..."
export DEBIAN_FRONTEND=noninteractive
apt-get install -y $missing >/dev/null 2>&1 ||
  { apt-get update >/dev/null 2>&1 && apt-get install -y $missing >/dev/null; } ||
  { echo "Could not install:$missing" >&2; exit 1; }
