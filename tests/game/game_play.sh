#!/usr/bin/env bash
# The game as a player meets it: answer the question, walk, turn, open and
# close the map, switch the debug labels, fog, wire frame and compass style
# on and off again, each seen in the window's pixels, then Escape.
# Screenshots of each view go to the screens folder.
# Usage: game_play.sh <vornaSDL.bin> <xclose> <screens folder>
set -uo pipefail
exe=$1 shots=$3
answer_timeout=60  # a loaded machine starts the game slowly
source "$(dirname "$0")/../support/game_driver.sh"
mkdir -p "$shots"

# Regions of the 1024 x 768 window: the ground below the horizon, the band
# about the horizon, the compass corners.
ground=1024x300+0+468
horizon=1024x160+0+300
lower_right=280x250+744+518
upper_right=300x230+724+0
blue="b>0.6&&r<0.3&&g<0.3"  # the rim of the tilted dial

now=$work/now.png
# changed_from <picture> <crop> <share>: a shot of the window differs from
# the picture in more than that share of the region.
changed_from() { window_shot "$now" 1024x768 && above "$(differing_share "$1" "$now" "$2")" "$3"; }
# back_to <picture> <crop> <share>: it differs in less than that share.
back_to() { window_shot "$now" 1024x768 && ! above "$(differing_share "$1" "$now" "$2")" "$3"; }
# keep <name>: the last shot, kept in the screens folder.
keep() { cp "$now" "$shots/$1.png"; }

# toggled <key> <what> <crop> <share> <name>: the key shows its effect in the
# region and a second press takes it away again.
toggled() {
  tap "$1"
  wait_until 15 changed_from "$base" "$3" "$4" || fail "$2: no change after pressing $1"
  keep "$5"
  tap "$1"
  wait_until 15 back_to "$base" "$3" "$(awk -v s="$4" 'BEGIN { print s / 4 }')" ||
    fail "$2: still there after pressing $1 again"
}

start_game
answer_question || fail "no full-screen question"
find_window || fail "no game window"
wait_until "$answer_timeout" main_loop_running || fail "the main loop does not run"
point_into "$id"
window_shot "$work/start.png" 1024x768 || fail "no screenshot"
cp "$work/start.png" "$shots/main-start.png"

hold Up 2
hold Left 0.6
wait_until 15 changed_from "$work/start.png" "$ground" 0.05 || fail "walking and turning changed nothing"
keep main-walked
cp "$now" "$work/walked.png"

tap Tab
wait_until 30 changed_from "$work/walked.png" 1024x768+0+0 0.6 || fail "no map view"
sleep 0.5  # the map settles flat
window_shot "$now" 1024x768 && keep map
cp "$now" "$work/map.png"
tap Tab
wait_until 30 changed_from "$work/map.png" 1024x768+0+0 0.6 || fail "no main view after the map"
window_shot "$work/base.png" 1024x768 || fail "no screenshot"
base=$work/base.png

toggled d "debug labels" "$ground" 0.02 debug
toggled f "fog" "$horizon" 0.05 nofog
toggled w "wire frame" "$ground" 0.1 wireframe

# Compass styles: the tilted dial in the upper right, then the drum in the
# lower right, then the first style again.
tap t
has_blue() { window_shot "$now" 1024x768 && above "$(share "$now" "$blue" "$upper_right")" 0.002; }
wait_until 15 has_blue || fail "compass style 1: no blue dial rim in the upper right"
keep compass-style1
tap t
wait_until 15 eval '! has_blue' || fail "compass style 2: the dial of style 1 still there"
wait_until 15 changed_from "$base" "$lower_right" 0.05 || fail "compass style 2: the lower right as with style 0"
keep compass-style2
tap t
wait_until 15 back_to "$base" "$lower_right" 0.02 || fail "compass style 0 not back"

quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
check_log_clean
echo "game play: ok"
