#!/usr/bin/env bash
# The built program as a user meets it: the full-screen question, the window
# and its caption, closing it, and a start-up that cannot open video.
# Usage: program_window.sh <vornaSDL.bin> <xclose>
set -uo pipefail
exe=$1 xclose=$2
answer_timeout=60  # a loaded machine starts the game slowly
source "$(dirname "$0")/../support/game_driver.sh"
shots=${SCREENSHOT_DIR:-$(dirname "$exe")/../screens}
mkdir -p "$shots"

# 1. Dialog answered No: a 1024 x 768 window whose caption gains the FPS count.
start_game
answer_question n || fail "no full-screen question"
find_window || fail "no game window"
wait_until "$answer_timeout" main_loop_running || fail "no FPS count in the caption: $(xdotool getwindowname "$id")"
[[ $(xdotool getwindowname "$id") =~ ^KEB\ SDL\ OpenGL\ \ \ FPS\ \[[0-9]+\]$ ]] ||
  fail "caption $(xdotool getwindowname "$id")"
geometry=$(xdotool getwindowgeometry "$id" | grep Geometry)
[[ $geometry == *"1024x768"* ]] || fail "window geometry $geometry"
import -window root "$shots/window.png" 2>/dev/null || true
"$xclose" "$id"
wait_exit 30
[ "$code" -eq 0 ] || fail "exit code $code"
tail -c 200 "$log" | grep -q $'MSG : Terminating Application IN : Finalization\r$' || fail "no terminating line"
head -1 "$log" | grep -q $'^STATUS INFO : @ [0-9:]\{8\} MSG : Starting Application IN : Initialization\r$' \
  || fail "no starting line"

# 2. Video cannot start: four lines, the one error at WinMain, then what to
# do, exit code 1.
(cd "$work" && SDL_VIDEODRIVER=no-such-driver ./vornaSDL.bin) >"$work/stderr.txt" 2>&1 && code=0 || code=$?
[ "$code" -eq 1 ] || fail "exit code $code without video, expected 1"
[ "$(wc -l < "$log")" -eq 4 ] || fail "expected four log lines"
sed -n 2p "$log" | grep -q '^\*\*\* ERROR \*\*\* : @ .* MSG : Unable to open SDL: .* IN : WinMain' \
  || fail "no SDL error line"
sed -n 3p "$log" | grep -q '^STATUS INFO : @ .* MSG : The game needs an X display that gives an OpenGL window: .* IN : WinMain' \
  || fail "no line saying what to do"

# 3. Dialog answered Yes: the game window covers the screen.
screen=$(xdotool getdisplaygeometry | tr ' ' x)
# Full screen may be a window of its own, without a name; the root window
# covers the screen too and does not count.
root=$(($(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')))
covering() {
  local w
  for w in $(xdotool search --onlyvisible --name "" 2>/dev/null); do
    [ "$w" -eq "$root" ] && continue
    xdotool getwindowgeometry "$w" 2>/dev/null | grep -q "Geometry: $screen" && { id=$w; return 0; }
  done
  return 1
}
rm -f "$log"
start_game
answer_question y || fail "no full-screen question"
if full_screen_possible; then
  wait_until "$answer_timeout" covering || fail "no window covers the $screen screen"
else
  echo "note: this SDL 1.2 leaves full screen to a window manager and there is none: only the game's start is checked"
  find_window || fail "no game window after Yes"
  wait_until "$answer_timeout" main_loop_running || fail "the main loop does not run after Yes"
fi
import -window root "$shots/fullscreen.png" 2>/dev/null || true
point_into "$id"
quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code after full screen"
check_log_clean
echo "program window: ok"
