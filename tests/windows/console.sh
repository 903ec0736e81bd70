#!/bin/sh
# The Windows console API under wine, driven through tmux: vgledit.exe
# started outside a Vigilorn directory draws its not-found screen in colour
# (WriteConsoleW with the console's virtual-terminal sequences), and the
# Enter key, read with ReadConsoleInputW, ends it with exit code 1. Needs a
# running wineserver (tests/windows/run-tests.sh).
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
printf '%s' "$text" | grep -q "^VGLEdit Was Unable To" ||
  { echo "console: no title" >&2; exit 1; }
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
