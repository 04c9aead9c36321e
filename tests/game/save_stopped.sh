#!/usr/bin/env bash
# Saves stopped at the moment that puts a saved world in place, on the real
# programs: a shim preloaded into one of them (tests/support/
# stopatexchange.cpp) stops it at its first exchange of two files, and the
# test acts on its marks, never on a delay.
#  1. The game's Ctrl+S stopped before its exchange; Tiled's save
#     (vornamap from-tiled) lands then; the game exchanges and is killed
#     before its second look. Started again, it keeps Tiled's world, left in
#     the killed game's temporary file, as map-left-* and names it in its
#     log; map.txt holds the game's paint.
#  2. from-tiled stopped before its exchange; the game starts and leaves
#     vornamap's temporary file alone; from-tiled goes on and saves. Stopped
#     so again, the game paints and saves: from-tiled goes on, finds the
#     game's save, puts it back and says to save again; saved again,
#     map.txt holds both sides' cells.
# Usage: save_stopped.sh <vornaSDL.bin> <vornamap> <mapcell> <stopatexchange.so> <screens folder>
set -uo pipefail
exe=$1 vornamap=$2 mapcell=$3 shim=$4 shots=$5
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/game_driver.sh"
pictures="$shots/save-stopped"
source "$here/../support/world_walls.sh"
# vornamap keeps Tiled's bases in the player's cache: this test's own.
export XDG_CACHE_HOME="$work/cache"
mkdir -p "$work/tiled" "$work/stops"
auto="$work/map.autosave.txt"
tmx="$work/tiled/world.tmx"
start=$("$mapcell" "$map" 116 5)
tile=$(((start + 16) % 112))     # the game's paint on the hero's cell (116, 5)
stopping="env LD_PRELOAD=$shim VORNA_STOP_MARKS=$work/stops VORNA_STOP_AT=before,after"

# stopped_at <mark>: the program wrote the mark and has stopped itself.
stopped_at() {
  [ -e "$work/stops/$1" ] || return 1
  [ "$(sed 's/.*) //' "/proc/$(cat "$work/stops/$1")/stat" 2>/dev/null | cut -d' ' -f1)" = T ]
}
# walls_in <file>: Tiled's row of walls is in the file.
walls_in() {
  for x in 100 116 133; do cell_is "$1" $x $row $wall || return 1; done
}
temporaries() { ls "$work"/map.txt.tmp-* 2>/dev/null; }
# game_paints: in the map view, the hero's cell painted with the tile, the
# autosave holding it, then Ctrl+S.
game_paints() {
  tap Tab 2
  tap F2
  tap shift+bracketright         # the current tile: the start's code + 16
  xdotool mousemove --window "$id" 512 384
  sleep 0.3
  xdotool click 1
  wait_until 60 cell_is "$auto" 116 5 $tile || fail "$1: the paint did not reach the autosave"
  tap ctrl+s
}

# ---- 1. the game killed between its exchange and its second look -----------
"$vornamap" to-tiled "$map" "$tmx" >/dev/null 2>&1 || fail "vornamap to-tiled refused the world"
paint_walls "$tmx"
launcher=$stopping launch
game_paints "killed"
wait_until 30 stopped_at before || fail "killed: the game did not stop at its exchange"
"$vornamap" from-tiled "$tmx" "$map" 2>"$work/said.txt" || fail "killed: from-tiled failed: $(cat "$work/said.txt")"
walls_in "$map" || fail "killed: Tiled's save did not land"
kill -CONT "$(cat "$work/stops/before")"
wait_until 30 stopped_at after || fail "killed: the game did not stop after its exchange"
kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=""
cell_is "$map" 116 5 $tile || fail "killed: the exchange did not put the game's world in place"
left=$(temporaries)
[ "$(echo "$left" | wc -w)" -eq 1 ] && walls_in "$left" || fail "killed: Tiled's world is not in the game's temporary file"
rm -f "$log" "$work"/stops/*
launch
wait_until 30 grep -aq "holds a world of its own: kept as " "$log" || fail "killed: the start did not keep the leftover"
kept=$(ls "$work"/map-left-*.txt 2>/dev/null)
[ "$(echo "$kept" | wc -w)" -eq 1 ] || fail "killed: not one kept world: $kept"
grep -aq "$left, left by a program stopped while saving $map, holds a world of its own: kept as $kept" "$log" ||
  fail "killed: the log does not name the kept world"
walls_in "$kept" || fail "killed: Tiled's walls are lost"
cell_is "$map" 116 5 $tile || fail "killed: the game's paint is lost"
[ -z "$(temporaries)" ] || fail "killed: a temporary file stayed: $(temporaries)"
quit_game 30
[ "$code" -eq 0 ] || fail "killed: exit code $code"
check_log_clean
echo "killed between the exchange and the second look: ok"

# ---- 2. the game started while from-tiled writes ----------------------------
# stopped_writer <case> <x> <z> <code>: from-tiled of the TMX in the
# background, stopped before its exchange, its temporary file (`ours`)
# holding Tiled's code at (x, z).
stopped_writer() {
  rm -f "$work"/stops/*
  $stopping VORNA_STOP_AT=before "$vornamap" from-tiled "$tmx" "$map" 2>"$work/said.txt" &
  writer=$!
  wait_until 30 stopped_at before || fail "$1: from-tiled did not stop at its exchange"
  ours=$(temporaries)
  [ "$(echo "$ours" | wc -w)" -eq 1 ] && cell_is "$ours" "$2" "$3" "$4" ||
    fail "$1: no temporary file of from-tiled's: $ours"
}
rm -f "$work"/map-left-*.txt "$work"/map.txt.bak "$log"
cp "$work/shipped.txt" "$map"
"$vornamap" to-tiled "$map" "$tmx" >/dev/null 2>&1 || fail "vornamap to-tiled refused the world"
paint_walls "$tmx"
stopped_writer "started" 116 $row $wall
launch
[ "$(temporaries)" = "$ours" ] && walls_in "$ours" || fail "started: the game touched from-tiled's temporary file"
if grep -aq "left by a program stopped while saving" "$log"; then fail "started: the game took a running writer's file"; fi
seen=$(follows)
kill -CONT "$writer"
wait "$writer" || fail "started: from-tiled failed: $(cat "$work/said.txt")"
walls_in "$map" || fail "started: Tiled's walls are not in map.txt"
[ -z "$(temporaries)" ] || fail "started: a temporary file stayed: $(temporaries)"
wait_until 5 follows_more_than "$seen" || fail "started: the game did not follow Tiled's world"
echo "the game started while from-tiled writes: ok"

# A game save landing while from-tiled writes: from-tiled puts it back and
# says to save again; saved again, nothing is lost.
"$vornamap" to-tiled "$map" "$tmx" >/dev/null 2>&1 || fail "vornamap to-tiled refused the world"
outside=$((wall + 1))              # Tiled's code for (110, 12)
[ "$("$mapcell" "$map" 110 12)" -ne $outside ] || outside=$((wall + 2))
paint_walls "$tmx" $outside 110 12
stopped_writer "landed" 110 12 $outside
game_paints "landed"
wait_until 30 cell_is "$map" 116 5 $tile || fail "landed: Ctrl+S did not save the paint"
seen=$(follows)
kill -CONT "$writer"
wait "$writer" && said=0 || said=$?
[ "$said" -eq 1 ] || fail "landed: from-tiled ended with $said, not 1: $(cat "$work/said.txt")"
grep -q "map.txt changed while Tiled's world was merged with it: nothing written, save again" "$work/said.txt" ||
  fail "landed: from-tiled does not say to save again: $(cat "$work/said.txt")"
cell_is "$map" 116 5 $tile || fail "landed: the game's save was not put back"
[ -z "$(temporaries)" ] || fail "landed: a temporary file stayed: $(temporaries)"
"$vornamap" from-tiled "$tmx" "$map" 2>"$work/said.txt" || fail "landed: saving again failed: $(cat "$work/said.txt")"
cell_is "$map" 116 5 $tile || fail "landed: saved again, the game's paint is lost"
cell_is "$map" 110 12 $outside || fail "landed: saved again, Tiled's cell is not there"
walls_in "$map" || fail "landed: saved again, the walls are gone"
[ -z "$(ls "$work"/map-replaced-* "$work"/map-left-* "$work"/map-outside-* 2>/dev/null)" ] ||
  fail "landed: a world was kept with no cell changed on both sides"
wait_until 5 follows_more_than "$seen" || fail "landed: the game did not follow the merged world"
quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
check_log_clean
echo "a game save landing while from-tiled writes: ok"
