#!/usr/bin/env bash
# The real game played with a pad, on sdl12-compat: SDL 2's virtual pad,
# preloaded into the game (tests/support/virtualpad.cpp), is plugged in
# while the game runs. The game takes it and logs its name; the stick walks
# (the picture changes), Back opens the map and closes it, L3 starts the edit
# mode, RB steps the tile, A paints and Y saves (the world file changes and
# reads back), and Back with Start ends the game with exit code 0.
# Usage: pad_play.sh <vornaSDL.bin> <virtualpad.so> <mapcell> <screens folder>
set -uo pipefail
exe=$1 shim=$2 mapcell=$3 shots=$4
answer_timeout=60  # a loaded machine starts the game slowly
source "$(dirname "$0")/../support/game_driver.sh"
mkdir -p "$shots" "$work/pad"
launcher="env LD_PRELOAD=$shim VORNA_PAD_DIR=$work/pad"

# pad <command>...: the commands, carried out before the game's next swap.
pad() {
  printf '%s\n' "$@" >"$work/pad/step.new" && mv "$work/pad/step.new" "$work/pad/step"
  wait_until 10 test ! -e "$work/pad/step" || fail "the virtual pad did not take: $*"
  sleep 0.3
}
press() { pad "button $1 1"; pad "button $1 0"; }
ground=1024x300+0+468
now=$work/now.png
changed_from() { window_shot "$now" 1024x768 && above "$(differing_share "$1" "$now" "$2")" "$3"; }

launch
window_shot "$work/start.png" 1024x768 || fail "no screenshot"
pad attach
wait_until 10 grep -aq "Gamepad taken: Virtual Controller" "$log" || fail "the plugged pad was not taken"

pad "axis 1 -32768"
sleep 1.5
pad "axis 1 0"
wait_until 15 changed_from "$work/start.png" "$ground" 0.05 || fail "the stick walked nowhere"
cp "$now" "$shots/pad-walked.png"
cp "$now" "$work/walked.png"

press 6
wait_until 30 changed_from "$work/walked.png" 1024x768+0+0 0.6 || fail "Back opened no map view"
cp "$now" "$shots/pad-map.png"
cp "$now" "$work/map.png"
press 6
wait_until 30 changed_from "$work/map.png" 1024x768+0+0 0.6 || fail "Back did not close the map view"

cp "$work/map.txt" "$work/map.before"
press 9
press 5
window_shot "$shots/pad-edit.png" 1024x768
press 0
press 3
wait_until 10 eval '! cmp -s "$work/map.txt" "$work/map.before"' || fail "A and Y painted and saved nothing"
"$mapcell" "$work/map.txt" 0 0 >/dev/null || fail "the saved world does not read back"
# The file's cells are numbers between commas, a line of them a row.
changed=$(awk -F, 'NR == FNR { row[FNR] = $0; next }
  { n = split(row[FNR], was, ","); for (i = 1; i <= NF || i <= n; ++i) if ($i != was[i]) ++count }
  END { print count + 0 }' "$work/map.before" "$work/map.txt")
[ "$changed" = 1 ] || fail "the save changed $changed cells, not the one painted"

pad "button 6 1" "button 7 1"
wait_exit 30
[ "$code" = 0 ] || fail "Back with Start ended the game with exit code $code"
check_log_clean
echo "pad play: ok"
