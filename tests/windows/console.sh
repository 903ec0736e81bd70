#!/bin/sh
# The Windows console API under wine, driven through tmux: vgledit.exe
# started outside a Vigilorn directory draws its not-found screen in colour
# and its lines whole (wine's console breaks lines written with escape
# sequences in mid-word, so there the colours are console attributes), and the
# Enter key, read with ReadConsoleInputW, ends it with exit code 1. In a
# Vigilorn directory ESC (which wine's console gives as character 0 with
# its virtual key) leaves the editor with exit code 0, and Ctrl-C ends it
# with STATUS_CONTROL_C_EXIT, and the arrow keys step through the list as
# > and < do. A console window too small for the screens is
# told by its name. Needs a running wineserver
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

# The arrow keys step through the list as > and < do.
mkdir "$dir/two"
cp "$dir/vgl/CONFIG.DAT" "$dir/two/"
# "One" and "Two", DaysLeft 5, the rest zero.
for name in One Two; do
  printf '\003%s' $name >>"$dir/two/VIGILORN.DAT"
  head -c 252 /dev/zero >>"$dir/two/VIGILORN.DAT"
  printf '\005' >>"$dir/two/VIGILORN.DAT"
  head -c 261 /dev/zero >>"$dir/two/VIGILORN.DAT"
done
tmux -L "$socket" kill-server 2>/dev/null || true
socket="vgl-console-$$-arrows"
tmux -L "$socket" -f /dev/null new-session -d -x 80 -y 25 -c "$dir/two" \
  "wine '$win_bin/vgledit.exe'; sleep 30"
wait_for() {
  for _ in $(seq 1 100); do
    case "$(tmux -L "$socket" capture-pane -p)" in *"$1"*) return 0 ;; esac
    sleep 0.2
  done
  echo "console: $2" >&2
  exit 1
}
wait_for "Player's Name: One" "the editor's screen never came"
tmux -L "$socket" send-keys Right
wait_for "Player's Name: Two" "Right did not step to the next entry"
tmux -L "$socket" send-keys Up
wait_for "Player's Name: One" "Up did not step back"
tmux -L "$socket" send-keys Escape
echo "console: the arrow keys step through the list"

# A console window smaller than the screens' 80x24 is told by that name.
tmux -L "$socket" kill-server 2>/dev/null || true
socket="vgl-console-$$-small"
tmux -L "$socket" -f /dev/null new-session -d -x 60 -y 20 -c "$dir" \
  "wine '$win_bin/vgledit.exe'; sleep 30"
want="Console window 60x20; the screens need 80x24. Press a key."
shown=""
for _ in $(seq 1 100); do
  text=$(tmux -L "$socket" capture-pane -p)
  case "$text" in *"Press a key."*) shown=yes; break ;; esac
  sleep 0.2
done
[ -n "$shown" ] && [ "$(printf '%s\n' "$text" | head -1)" = "$want" ] ||
  { echo "console: not told of the small window:" >&2; printf '%s\n' "$text" >&2; exit 1; }
echo "console: a console window of 60x20 is told"
