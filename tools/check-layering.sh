#!/bin/sh
# Fails when an include crosses the layers: programs sit on lib/, lib/ on
# platform/, and only platform/ knows the host.
#   - lib/ includes no program's header (nightly/ setup/ editor/ upgrade/);
#   - a program's folder includes no other program's headers;
#   - outside platform/, no source includes a host header (<unistd.h>,
#     <fcntl.h>, <sys/...>, <termios.h>, ...), and neither does a unit test
#     beside the code: those reach the host through the helpers in tests/.
# tests/, fuzz/ and bench/ are harnesses around the programs and may do
# both. Every source below the checkout is read; git is not needed.
cd "$(dirname "$0")/.." || exit 1
programs="nightly setup editor upgrade"
host='^[[:space:]]*#[[:space:]]*include[[:space:]]*<(unistd|fcntl|termios|dirent|poll|signal|windows|pwd|grp|dlfcn|pthread|spawn|syslog|netdb|io|direct)\.h>|^[[:space:]]*#[[:space:]]*include[[:space:]]*<(sys|arpa|netinet|linux)/'
status=0

# Prints file:line:text of the include lines of the sources in folder that
# match the extended pattern.
includes() {
  folder=$1
  pattern=$2
  find "$folder" -name '*.cpp' -o -name '*.h' | sort |
    xargs grep -n -E "$pattern" /dev/null
}

for p in $programs; do
  found=$(includes lib "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$p/")
  if [ -n "$found" ]; then
    echo "$found" | sed 's/$/  <- lib includes a program header/'
    status=1
  fi
  for other in $programs; do
    [ "$other" = "$p" ] && continue
    found=$(includes "$p" "^[[:space:]]*#[[:space:]]*include[[:space:]]*\"$other/")
    if [ -n "$found" ]; then
      echo "$found" | sed "s/\$/  <- $p includes $other's header/"
      status=1
    fi
  done
done

for dir in lib $programs demo; do
  found=$(includes "$dir" "$host")
  if [ -n "$found" ]; then
    echo "$found" | sed 's/$/  <- a host header outside platform\/ (tests go through tests\/)/'
    status=1
  fi
done

exit $status
