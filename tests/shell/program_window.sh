#!/usr/bin/env bash
# The built program as a user meets it: the full-screen question, the window
# and its caption, closing it, and a start-up that cannot open video.
# Usage: program_window.sh <vornaSDL.bin> <xclose>
set -euo pipefail
exe=$1 xclose=$2
work=$(mktemp -d /tmp/vorna-window-XXXXXX)
trap 'kill $pid 2>/dev/null || true; rm -rf "$work"' EXIT
cp -r "$(dirname "$exe")/." "$work/"
rm -f "$work/vornaSDL.log"
shots=${SCREENSHOT_DIR:-$(dirname "$exe")/../screens}
mkdir -p "$shots"
fail() { echo "FAIL: $*"; echo "--- log:"; cat "$work/vornaSDL.log" 2>/dev/null || true; exit 1; }

# Answer a window's question by pointing at it and typing a key.
answer() {  # answer <window title pattern> <key>
  local id
  id=$(xdotool search --sync --onlyvisible --name "$1" | head -1)
  xdotool mousemove --window "$id" 20 20
  sleep 0.3
  import -window root "$shots/dialog.png" 2>/dev/null || true
  xdotool key "$2"
}

# 1. Dialog answered No: a 1024 x 768 window whose caption gains the FPS count.
(cd "$work" && exec ./vornaSDL.bin) & pid=$!
answer "Confirm" n
id=""
for _ in $(seq 100); do
  id=$(xdotool search --name "^KEB SDL OpenGL   FPS \[[0-9]+\]$" 2>/dev/null | head -1) && [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || fail "no window with the FPS caption"
geometry=$(xdotool getwindowgeometry "$id" | grep Geometry)
[[ $geometry == *"1024x768"* ]] || fail "window geometry $geometry"
import -window root "$shots/window.png" 2>/dev/null || true
"$xclose" "$id"
wait $pid; code=$?
[ "$code" -eq 0 ] || fail "exit code $code"
tail -c 200 "$work/vornaSDL.log" | grep -q $'MSG : Terminating Application IN : Finalization\r$' || fail "no terminating line"
head -1 "$work/vornaSDL.log" | grep -q $'^STATUS INFO : @ [0-9:]\{8\} MSG : Starting Application IN : Initialization\r$' \
  || fail "no starting line"

# 2. Video cannot start: three lines, the one error at WinMain, exit code 0.
(cd "$work" && SDL_VIDEODRIVER=no-such-driver ./vornaSDL.bin) && code=0 || code=$?
[ "$code" -eq 0 ] || fail "exit code $code without video"
[ "$(wc -l < "$work/vornaSDL.log")" -eq 3 ] || fail "expected three log lines"
sed -n 2p "$work/vornaSDL.log" | grep -q '^\*\*\* ERROR \*\*\* : @ .* MSG : Unable to open SDL: .* IN : WinMain' \
  || fail "no SDL error line"

# 3. Dialog answered Yes: the game window covers the screen.
(cd "$work" && exec ./vornaSDL.bin) & pid=$!
answer "Confirm" y
sleep 2
import -window root "$shots/fullscreen.png" 2>/dev/null || true
id=$(xdotool search --name "^KEB SDL OpenGL" | head -1)
[ -n "$id" ] || fail "no full-screen window"
screen=$(xdotool getdisplaygeometry | tr ' ' x)
covered=no
for w in $(xdotool search --onlyvisible --name ""); do
  xdotool getwindowgeometry "$w" | grep -q "Geometry: $screen" && covered=yes
done
[ $covered = yes ] || fail "no window covers the $screen screen"
kill "$pid"; wait "$pid" 2>/dev/null || true
echo "program window: ok"
