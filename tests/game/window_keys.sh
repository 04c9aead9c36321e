#!/usr/bin/env bash
# The real game's window as a player handles it: F1 presses of any length
# each switch full screen once, and a window resized to wide and tall shapes
# and back is drawn to its edges with the hearts in its upper left corner
# and the compass in its lower right one, in both views.
# Usage: window_keys.sh <vornaSDL.bin> <screens folder>
set -uo pipefail
exe=$1 shots=$2
answer_timeout=60  # a loaded machine starts the game slowly
source "$(dirname "$0")/../support/game_driver.sh"
mkdir -p "$shots"

start_game
answer_question || fail "no full-screen question"
find_window || fail "no game window"
wait_until "$answer_timeout" main_loop_running || fail "the main loop does not run"
point_into "$id"

# Full screen shows as a viewable window as large as the screen.
screen=$(xdotool getdisplaygeometry | tr ' ' x)
full_screen() {
  local w
  for w in $(xwininfo -root -tree | sed -n "s/^ *\(0x[0-9a-f]*\) .* ${screen}+0+0.*/\1/p"); do
    xwininfo -id "$w" | grep -q IsViewable && { echo yes; return; }
  done
  echo no
}
full_screen_is() { [ "$(full_screen)" = "$1" ]; }
[ "$(full_screen)" = no ] || fail "full screen before any F1"
if full_screen_possible; then
  expected=no
  for length in 0 0.1 0.4 1.5; do
    if [ "$length" = 0 ]; then xdotool key F1; else xdotool keydown F1; sleep "$length"; xdotool keyup F1; fi
    [ $expected = no ] && expected=yes || expected=no
    wait_until 10 full_screen_is $expected ||
      fail "after an F1 press of $length s full screen is $(full_screen), not $expected"
  done
  [ $expected = no ] || fail "the presses should end windowed"
else
  # SDL 2 would take itself for full screen at the screen's size while X
  # keeps the window as it is: nothing a player meets, nothing to check here.
  echo "note: this SDL 1.2 leaves full screen to a window manager and there is none: F1 not pressed"
fi

red="r>0.7&&g<0.35&&b<0.35"  # the hearts and the compass rose's north point
# drawn_whole <shot>: nothing drawn leaves X's black; the view has no pure
# black of its own.
drawn_whole() { [ "$(convert "$1" -fill white +opaque "#000000" -format "%[fx:mean]" info:)" = 1 ]; }
# resized_shot <w> <h> <shot>: the window at that size, drawn to its edges.
resized_shot() {
  [[ $(xdotool getwindowgeometry "$id" 2>/dev/null) == *"Geometry: $1x$2"* ]] &&
    window_shot "$3" "$1x$2" && drawn_whole "$3"
}
resize_to() {  # resize_to <w> <h> <shot>
  xdotool windowsize "$id" "$1" "$2"
  wait_until 20 resized_shot "$1" "$2" "$3" || fail "the $1x$2 window is not drawn to its edges (see $3)"
}

# The pieces keep their 4:3 distances from their corners in window heights:
# the hearts lie within 0.35 heights of the left edge and 1/8 of the top, the
# compass within 0.35 heights of the lower right corner.
# hud_in_corners <w> <h> <shot>: the last shot shows them there.
hud_in_corners() {
  local w=$1 h=$2 side=$(($2 * 35 / 100)) strip=$(($2 / 8))
  corner=$(share "$3" "$red" "${side}x$strip+0+0")
  rest=$(share "$3" "$red" "$((w - side))x$strip+$side+0")
  rose=$(share "$3" "$red" "${side}x$side+$((w - side))+$((h - side))")
  above "$corner" 0.01 && ! above "$rest" 0 && above "$rose" 0
}
shown_at() { resized_shot "$1" "$2" "$3" && hud_in_corners "$1" "$2" "$3"; }
for size in 1260x540 500x1000 1280x1000 800x600 1024x768; do
  w=${size%x*} h=${size#*x} shot="$shots/resized-$size.png"
  resize_to "$w" "$h" "$shot"
  wait_until 20 shown_at "$w" "$h" "$shot" || fail "at $size the hearts are not in the upper left" \
    "(red share $corner there, $rest along the rest of the top) or no compass in the lower right (red $rose)"
done

# The map view fills wide and tall windows too.
tap Tab
for size in 1260x540 500x1000 1024x768; do
  resize_to "${size%x*}" "${size#*x}" "$shots/map-resized-$size.png"
done
tap Tab

quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
check_log_clean
echo "window keys: ok"
