#!/bin/sh
# The Windows console API under wine, driven through tmux: vgledit.exe
# started outside a Vigilorn directory draws its not-found screen in colour
# and its lines whole (wine's console breaks lines written with escape
# sequences in mid-word, so there the colours are console attributes), and the
# Enter key, read with ReadConsoleInputW, ends it with exit code 1. In a
# Vigilorn directory ESC (which wine's console gives as character 0 with
# its virtual key) leaves the editor with exit code 0, and Ctrl-C ends it
# with STATUS_CONTROL_C_EXIT. Needs a running wineserver
# (tests/windows/run-tests.sh).
#   tests/windows/console.sh <windows bin dir>
set -eu
win_bin=$(cd "$1" && pwd)
dir=$(mktemp -d /tmp/vgl-console.XXXXXX)
socket="vgl-console-$$"
finish() {
  tmux -L "$socket" kill-server 2>/dev/null || true
  rm -rf "$dir"
}
trap finish EXIT

tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$dir" \
  "wine '$win_bin/vgledit.exe'; echo \$? >'$dir/status'; sleep 30"

# The screen, then its colours: light red capitals, red small letters.
shown=""
for _ in $(seq 1 100); do
  text=$(tmux -L "$socket" capture-pane -p)
  case "$text" in *"EnTeR"*) shown=yes; break ;; esac
  sleep 0.2
done
[ -n "$shown" ] || { echo "console: the screen never came" >&2; exit 1; }
printf '%s' "$text" |
  grep -q -x -F 'VGLEdit Was Unable To Find "VIGILORN.DAT."  This Means One Of The Following:' ||
  { echo "console: the title is not one line:" >&2; printf '%s\n' "$text" >&2; exit 1; }
colours=$(tmux -L "$socket" capture-pane -p -e)
printf '%s' "$colours" | grep -q "$(printf '\033')\[91m" ||
  { echo "console: no colours" >&2; exit 1; }

tmux -L "$socket" send-keys Enter
for _ in $(seq 1 100); do
  [ -s "$dir/status" ] && break
  sleep 0.2
done
status=$(cat "$dir/status" 2>/dev/null || echo none)
[ "$status" = 1 ] || { echo "console: exit status $status, not 1" >&2; exit 1; }
echo "console: screen in colour, Enter read, exit code 1"

# vgledit.exe on a list of one entry, left by a key: the exit status it
# ends with, and the list as it was.
mkdir "$dir/vgl"
printf 'C:\\LORD\r\n' >"$dir/vgl/CONFIG.DAT"
# Name "Lyra", DaysLeft 5, RealName "Lyra Real", the rest zero.
printf '\004Lyra' >"$dir/vgl/VIGILORN.DAT"
head -c 251 /dev/zero >>"$dir/vgl/VIGILORN.DAT"
printf '\005\000\000\000\000\000\011Lyra Real' >>"$dir/vgl/VIGILORN.DAT"
head -c 247 /dev/zero >>"$dir/vgl/VIGILORN.DAT"
cp "$dir/vgl/VIGILORN.DAT" "$dir/list.before"
leave_with() {
  key=$1 want=$2
  rm -f "$dir/status"
  tmux -L "$socket" kill-server 2>/dev/null || true
  socket="vgl-console-$$-$key"
  tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$dir/vgl" \
    "wine '$win_bin/vgledit.exe'; echo \$? >'$dir/status'; sleep 30"
  shown=""
  for _ in $(seq 1 100); do
    case "$(tmux -L "$socket" capture-pane -p)" in *"Which"*) shown=yes; break ;; esac
    sleep 0.2
  done
  [ -n "$shown" ] || { echo "console: the editor's screen never came" >&2; exit 1; }
  tmux -L "$socket" send-keys "$key"
  for _ in $(seq 1 100); do
    [ -s "$dir/status" ] && break
    sleep 0.2
  done
  status=$(cat "$dir/status" 2>/dev/null || echo none)
  [ "$status" = "$want" ] ||
    { echo "console: $key: exit status $status, not $want" >&2; exit 1; }
  cmp -s "$dir/list.before" "$dir/vgl/VIGILORN.DAT" ||
    { echo "console: $key changed VIGILORN.DAT" >&2; exit 1; }
}
leave_with Escape 0
# STATUS_CONTROL_C_EXIT is 0xC000013A; a POSIX parent sees its low byte.
leave_with C-c 58
echo "console: ESC leaves the editor with 0, Ctrl-C ends it with STATUS_CONTROL_C_EXIT"
