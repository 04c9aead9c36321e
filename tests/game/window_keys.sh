#!/usr/bin/env bash
# The real game's window as a player handles it: F1 presses of any length
# each switch full screen once, and a window resized larger, smaller and
# back is drawn to its edges with the hearts in its upper left.
# Usage: window_keys.sh <vornaSDL.bin> <screens folder>
set -uo pipefail
exe=$1 shots=$2
source "$(dirname "$0")/../support/game_driver.sh"
mkdir -p "$shots"

start_game
answer_question || fail "no full-screen question"
find_window || fail "no game window"
xdotool mousemove --window "$id" 512 384
sleep 1

# Full screen shows as a viewable window as large as the screen.
screen=$(xdotool getdisplaygeometry | tr ' ' x)
full_screen() {
  local w
  for w in $(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) .* ${screen}+0+0.*/\1/p"); do
    xwininfo -id "$w" | grep -q IsViewable && { echo yes; return; }
  done
  echo no
}
[ "$(full_screen)" = no ] || fail "full screen before any F1"
expected=no
for length in 0 0.1 0.4 1.5; do
  if [ "$length" = 0 ]; then xdotool key F1; else xdotool keydown F1; sleep "$length"; xdotool keyup F1; fi
  sleep 1
  [ $expected = no ] && expected=yes || expected=no
  [ "$(full_screen)" = $expected ] || fail "after an F1 press of $length s full screen is $(full_screen), not $expected"
done
[ $expected = no ] || fail "the presses should end windowed"

# share <picture> <fx condition>: the share of the picture's pixels meeting it.
share() { convert "$1" -fx "$2" -format "%[fx:mean]" info:; }
for size in 1280x1000 800x600 1024x768; do
  w=${size%x*} h=${size#*x}
  xdotool windowsize "$id" "$w" "$h"
  sleep 1.5
  pos=$(xdotool getwindowgeometry "$id" | sed -n 's/ *Position: \([0-9]*\),\([0-9]*\).*/+\1+\2/p')
  shot="$shots/resized-$size.png"
  timeout 20 import -window root -crop "$size$pos" +repage "$shot" 2>/dev/null || fail "no screenshot at $size"
  # Nothing drawn leaves X's black; the view has no pure black of its own.
  whole=$(convert "$shot" -fill white +opaque "#000000" -format "%[fx:mean]" info:)
  [ "$whole" = 1 ] || fail "part of the $size window is not drawn (see $shot)"
  corner=$(convert "$shot" -crop "$((w / 4))x$((h / 8))+0+0" +repage miff:- | share - "r>0.7&&g<0.35&&b<0.35")
  rest=$(convert "$shot" -crop "$((w / 4))x$((h / 8))+$((w * 3 / 8))+0" +repage miff:- | share - "r>0.7&&g<0.35&&b<0.35")
  awk -v c="$corner" -v r="$rest" 'BEGIN { exit !(c > 0.01 && r == 0) }' \
    || fail "hearts not in the upper left at $size (red share $corner there, $rest at the top centre)"
done

quit_game 10
[ "$code" -eq 0 ] || fail "exit code $code"
check_log_clean
echo "window keys: ok"
