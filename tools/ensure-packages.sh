#!/bin/sh
# Makes sure the Debian packages the tests need are installed: installs them
# with apt-get when run as root, otherwise stops and names what is missing.
# A name with an architecture (libc6:armhf) is another architecture's
# package, installed beside the system's own (multiarch): its architecture
# is added to dpkg's first, and it is installed in the version of the
# system's own package of that name (multiarch wants them equal), so the
# system's libc is never upgraded on the way.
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
  arches=$(for pkg in $missing; do
    case $pkg in *:*) echo "${pkg#*:}" ;; esac
  done | sort -u)
  for arch in $arches; do
    echo "First add their architecture: sudo dpkg --add-architecture $arch" >&2
  done
  [ -n "$arches" ] && echo "and then: sudo apt-get update" >&2
  echo "Install them with: sudo apt-get install$missing" >&2
  exit 1
fi
echo "Installing$missing ..."
export DEBIAN_FRONTEND=noninteractive
added=""
for pkg in $missing; do
  case $pkg in
    *:*)
      arch=${pkg#*:}
      if ! dpkg --print-foreign-architectures | grep -qx "$arch"; then
        dpkg --add-architecture "$arch" && added=yes
      fi
      ;;
  esac
done
if [ -n "$added" ]; then
  apt-get update >/dev/null 2>&1 || { echo "apt-get update failed" >&2; exit 1; }
fi
wanted=""
for pkg in $missing; do
  case $pkg in
    *:*)
      own=$(dpkg-query -W -f='${Version}' \
        "${pkg%%:*}:$(dpkg --print-architecture)" 2>/dev/null)
      [ -n "$own" ] && pkg="$pkg=$own"
      ;;
  esac
  wanted="$wanted $pkg"
done
apt-get install -y -o DPkg::Lock::Timeout=900 $wanted >/dev/null 2>&1 ||
  { apt-get update >/dev/null 2>&1 &&
    apt-get install -y -o DPkg::Lock::Timeout=900 $wanted >/dev/null; } ||
  { echo "Could not install:$missing" >&2; exit 1; }
