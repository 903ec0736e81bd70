#!/bin/sh
# Fails when an include crosses the layers: programs sit on lib/, lib/ on
# platform/, and only platform/ knows the host.
#   - platform/ includes nothing of lib/ nor of a program (nightly/ setup/
#     editor/ upgrade/);
#   - lib/ includes no program's header;
#   - a program's folder includes no other program's headers;
#   - outside platform/, no source includes a host header (<unistd.h>,
#     <fcntl.h>, <sys/...>, <termios.h>, ...), and neither does a unit test
#     beside the code: those reach the host through the helpers in tests/;
#   - vglconv, which links platform/ alone, includes only platform/ headers,
#     lib/config_lines.h (constants, no code) and its own: the files of
#     upgrade/ that vglconv.cpp reaches through its includes.
# tests/, fuzz/ and bench/ are harnesses around the programs and may do
# both. Every source below the checkout is read; git is not needed.
cd "$(dirname "$0")/.." || exit 1
programs="nightly setup editor upgrade"
include='^[[:space:]]*#[[:space:]]*include[[:space:]]*'
host="$include<(unistd|fcntl|termios|dirent|poll|signal|windows|pwd|grp|dlfcn|pthread|spawn|syslog|netdb|io|direct)\\.h>|$include<(sys|arpa|netinet|linux)/"
status=0

# Prints file:line:text of the include lines of the sources in folder that
# match the extended pattern.
includes() {
  folder=$1
  pattern=$2
  find "$folder" -name '*.cpp' -o -name '*.h' | sort |
    xargs grep -n -E "$pattern" /dev/null
}

# Prints the found lines, each marked with why, and fails the check.
refuse() {
  [ -z "$1" ] && return
  echo "$1" | sed "s#\$#  <- $2#"
  status=1
}

for layer in lib $programs; do
  refuse "$(includes platform "$include\"$layer/")" \
    "platform includes $layer/"
done

for p in $programs; do
  refuse "$(includes lib "$include\"$p/")" "lib includes a program header"
  for other in $programs; do
    [ "$other" = "$p" ] && continue
    refuse "$(includes "$p" "$include\"$other/")" \
      "$p includes $other's header"
  done
done

for dir in lib $programs demo; do
  refuse "$(includes "$dir" "$host")" \
    'a host header outside platform/ (tests go through tests/)'
done

# vglconv's sources: vglconv.cpp and every file of upgrade/ it reaches, a
# header and the source beside it.
sources=upgrade/vglconv.cpp
seen=
while [ -n "$sources" ]; do
  # shellcheck disable=SC2086 # the names, split at blanks (none has one)
  set -- $sources
  file=$1
  shift
  sources=$*
  case " $seen " in *" $file "*) continue ;; esac
  seen="$seen $file"
  # shellcheck disable=SC2013 # an include names one file, without blanks
  for header in $(sed -n "s|$include\"\\(upgrade/[^\"]*\\)\".*|\\1|p" \
      "$file"); do
    sources="$sources $header"
    [ -f "${header%.h}.cpp" ] && sources="$sources ${header%.h}.cpp"
  done
done
for file in $seen; do
  refuse "$(grep -n -E "$include\"" "$file" /dev/null |
    grep -v -E "#[[:space:]]*include[[:space:]]*\"(platform/[^\"]*|lib/config_lines\\.h|upgrade/[^\"]*)\"" |
    sed '/^$/d')" "vglconv takes only platform/ and lib/config_lines.h"
done
refuse "$(grep -n -E "$include\"" lib/config_lines.h /dev/null |
  grep -v -E "#[[:space:]]*include[[:space:]]*\"platform/")" \
  "lib/config_lines.h, which vglconv takes, includes more than platform/"

exit $status
