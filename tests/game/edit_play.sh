#!/usr/bin/env bash
# The edit mode as a world maker meets it, on the real program and window:
#  1. enter the mode, step the tile, paint ahead, paint with the mouse in the
#     map view, paint while walking, undo and redo, save; the saved map and
#     its backup read back with the game's reader and `vornamap check`;
#  2. killed (SIGKILL) after an edit: the autosave holds it, map.txt is
#     untouched, and the next start names the autosave; killed at random
#     moments of painting while walking: every file is whole;
#  3. a working folder it cannot write (run as another user when root): the
#     save goes to the state folder.
# Usage: edit_play.sh <vornaSDL.bin> <vornamap> <mapcell> <screens folder>
set -uo pipefail
exe=$1 vornamap=$2 mapcell=$3 shots=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/game_driver.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
mkdir -p "$shots"
cp "$work/map.txt" "$work/shipped.txt"

cell() { "$mapcell" "$1" "$2" "$3"; }
cell_is() { [ "$("$mapcell" "$1" "$2" "$3" 2>/dev/null)" = "$4" ]; }
shot() {
  local pos
  pos=$(xdotool getwindowgeometry "$id" | sed -n 's/ *Position: \([0-9]*\),\([0-9]*\).*/+\1+\2/p')
  timeout 20 import -window root -crop "1024x768$pos" +repage "$shots/$1.png" 2>/dev/null || true
}
launch() {
  start_game
  answer_question || fail "no full-screen question"
  find_window || fail "no game window"
  xdotool mousemove --window "$id" 512 384
  sleep 1
}
whole() {  # the file reads as a map, with the shipped world's size
  "$vornamap" check "$1" >/dev/null 2>&1 && [ "$(wc -l <"$1")" -eq "$(wc -l <"$work/shipped.txt")" ]
}

# ---- 1. paint, undo, redo, save ---------------------------------------------
# The autosave follows every edit within a second: each step waits for its
# effect there before the next.
auto="$work/map.autosave.txt"
start=$(cell "$work/map.txt" 116 5)
tile=$(((start + 16) % 112))
orig7=$(cell "$work/map.txt" 116 7) orig9=$(cell "$work/map.txt" 116 9)
launch
tap F2
tap shift+bracketright           # the current tile: the start's code + 16
shot edit-main                   # the outline ahead on the path, the panel
tap Tab 2                        # into the map view, the mode still on
xdotool mousemove --window "$id" 512 384
sleep 0.3
xdotool click 1                  # the hero's cell, (116, 5)
wait_until 60 cell_is "$auto" 116 5 $tile || fail "a click in the map view painted nothing"
xdotool mousedown 1
for y in 340 300 260 230; do xdotool mousemove --window "$id" 512 $y; sleep 0.1; done
xdotool mouseup 1                # a drag up the map: (116, 6) and (116, 7)
wait_until 60 cell_is "$auto" 116 7 $tile || fail "a drag in the map view painted nothing"
sleep 3                          # the picture once the map lies flat, on a slow machine too
shot edit-map
tap ctrl+z                       # undoes the drag
wait_until 60 cell_is "$auto" 116 7 $orig7 || fail "Ctrl+Z did not undo the drag"
tap ctrl+y
wait_until 60 cell_is "$auto" 116 7 $tile || fail "Ctrl+Y did not redo the drag"
tap Tab
xdotool keydown space keydown Up # a walk painting every cell ahead
wait_until 60 cell_is "$auto" 116 9 $tile
walked=$?
xdotool keyup Up keyup space
[ $walked -eq 0 ] || fail "walking with Space held did not paint (116, 9)"
tap ctrl+z                       # undoes the whole walk
wait_until 60 cell_is "$auto" 116 9 $orig9 || fail "Ctrl+Z did not undo the walk"
tap ctrl+s
wait_until 60 test -e "$work/map.txt.bak" || fail "no map.txt.bak after Ctrl+S"
quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
check_log_clean
for z in 5 6 7; do
  cell_is "$work/map.txt" 116 $z $tile || fail "cell (116, $z) is $(cell "$work/map.txt" 116 $z), not $tile"
done
cell_is "$work/map.txt" 116 9 $orig9 || fail "the undone walk left cell (116, 9) painted"
cmp -s "$work/map.txt.bak" "$work/shipped.txt" || fail "map.txt.bak is not the file as loaded"
"$vornamap" check "$work/map.txt" >/dev/null 2>&1 || fail "vornamap check refuses the saved map"
[ ! -e "$auto" ] || fail "the save left the autosave behind"
echo "edit, save: ok"

# ---- 2. killed while editing -------------------------------------------------
# From the shipped world: the one saved above has a block on the start, and
# the hero would start beside it.
cp "$work/shipped.txt" "$work/map.txt"
cp "$work/map.txt" "$work/saved.txt"
rm -f "$log"
launch
tap F2
tap bracketright
tap space                        # (116, 6) becomes the start's code + 1
wait_until 60 cell_is "$work/map.autosave.txt" 116 6 $(((start + 1) % 112)) || fail "no autosave after an edit"
kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=""
cmp -s "$work/map.txt" "$work/saved.txt" || fail "the kill changed map.txt"
"$vornamap" check "$work/map.autosave.txt" >/dev/null 2>&1 || fail "vornamap check refuses the autosave"
touch -d '-1 minute' "$work/map.txt"
rm -f "$log"
launch
wait_until 60 grep -aq "Unsaved edits from .* are in map.autosave.txt" "$log" || fail "the start named no autosave"
shot autosave-notice
quit_game 30
for round in 1 2 3; do
  rm -f "$log"
  launch
  tap F2
  xdotool keydown space keydown Up
  sleep "$(awk -v r="$RANDOM" 'BEGIN { printf "%.1f", 0.5 + r % 30 / 10 }')"
  kill -9 "$pid"
  wait "$pid" 2>/dev/null
  pid=""
  xdotool keyup Up keyup space
  for f in map.txt map.txt.bak map.autosave.txt; do
    [ ! -e "$work/$f" ] || whole "$work/$f" || fail "round $round: $f is damaged"
  done
done
echo "killed while editing: ok"

# ---- 3. a working folder the game cannot write -------------------------------
if [ "$(id -u)" -eq 0 ]; then
  as_user="setpriv --reuid=65534 --regid=65534 --clear-groups"
  home=$(mktemp -d /tmp/vorna-home-XXXXXX)
  chown 65534:65534 "$home"
  chmod 755 "$work"
else
  as_user=""
  home=$(mktemp -d /tmp/vorna-home-XXXXXX)
fi
trap 'cleanup_game; rm -rf "$home"' EXIT
cp "$work/shipped.txt" "$work/map.txt"
rm -f "$work"/map.autosave.txt "$work"/map.txt.bak "$log"
chmod 555 "$work"
launcher="env HOME=$home XDG_STATE_HOME= $as_user"
state="$home/.local/state/vorna"
start_game
answer_question || fail "no full-screen question (read-only folder)"
find_window || fail "no game window (read-only folder)"
xdotool mousemove --window "$id" 512 384
sleep 1
tap F2
tap shift+bracketright
tap space
shot edit-readonly
tap ctrl+s
wait_until 60 test -e "$state/map.txt" || fail "no map.txt in the state folder $state"
quit_game 30
chmod 755 "$work"
log="$state/vornaSDL.log"
check_log_clean
cmp -s "$work/map.txt" "$work/shipped.txt" || fail "the read-only map.txt changed"
[ "$(cell "$state/map.txt" 116 6)" = "$tile" ] || fail "the state folder's map.txt lacks the edit"
cmp -s "$state/map.txt.bak" "$work/shipped.txt" || fail "no backup of the loaded map in the state folder"
echo "read-only folder: ok"
echo "edit play: ok"
