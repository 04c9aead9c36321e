#!/usr/bin/env bash
# A small world that does not hold the hero's fixed start: a walled square
# of 40 x 30 cells. The game puts the hero on the walkable cell nearest to
# the start, says so in its log and on screen, and the player sees the world
# around it, not the empty sky beyond its edge. `vornamap check` names the
# same cell.
# Usage: small_world.sh <vornaSDL.bin> <vornamap> <screens folder>
set -uo pipefail
exe=$1 vornamap=$2 shots=$3
answer_timeout=60  # a loaded machine starts the game slowly
source "$(dirname "$0")/../support/game_driver.sh"
mkdir -p "$shots"

awk 'BEGIN { for (z = 30; z >= 1; z--) { line = "";
  for (x = 0; x < 40; x++) line = line ((x == 0 || x == 39 || z == 1 || z == 30) ? 16 : 5) ",";
  print line } }' >"$work/map.txt"
"$vornamap" check "$work/map.txt" 2>/dev/null | grep -q ": the hero will stand on (38, 5), facing north," ||
  fail "vornamap check does not name the cell the game puts the hero on"

start_game
answer_question || fail "no full-screen question"
find_window || fail "no game window"
wait_until "$answer_timeout" main_loop_running || fail "the main loop does not run"
point_into "$id"
grep -aq "The hero's start (116, 5) lies outside the world (x 0 to 39, z 1 to 30): the hero starts at (38, 5), facing north" "$log" ||
  fail "no log line on the hero's start"
window_shot "$shots/small-world.png" || fail "no screenshot"
# The notice: a dark panel at the top centre over the light sky.
above "$(share "$shots/small-world.png" "r<0.3&&g<0.3&&b<0.4" 300x30+362+62)" 0.5 ||
  fail "no notice at the top of the screen (see $shots/small-world.png)"
# Beyond the world's edge the lower half of the view would be the grey of the
# fog; inside it the ground is near and brown.
above "$(share "$shots/small-world.png" "r>g+0.08&&g>b" 1024x192+0+576)" 0.5 ||
  fail "the hero does not stand on the world's ground (see $shots/small-world.png)"
quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
check_log_clean
echo "small world: ok"
