#!/usr/bin/env bash
# The command-line loop with Tiled while the game runs on the same world, on
# the real program and window: vornamap to-tiled; in the game, F2, a paint
# on the hero's cell, Ctrl+S; Tiled's copy paints a row of brick walls
# elsewhere (written into the TMX as a Tiled save writes it); vornamap
# from-tiled over map.txt. map.txt then holds both sides' cells, and the
# game shows it. Again with Tiled's copy painting the game's cell too:
# Tiled's code stands, and the world the game saved is kept beside it.
# Usage: tiled_merge.sh <vornaSDL.bin> <vornamap> <mapcell> <screens folder>
set -uo pipefail
exe=$1 vornamap=$2 mapcell=$3 shots=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/game_driver.sh"
pictures="$shots/tiled-merge"
source "$here/../support/world_walls.sh"
tmx="$work/tiled/world.tmx"
mkdir -p "$work/tiled"

# saved_cell: "x z code" of the one cell where map.txt differs from the
# shipped world; false while there is none.
saved_cell() {
  awk -F, -v lines="$lines" 'NR == FNR { was[FNR] = $0; next }
    $0 != was[FNR] { split(was[FNR], f, ","); for (i = 1; i <= NF; i++) if ($i != f[i]) print i - 1, lines - FNR + 1, $i }' \
    "$work/shipped.txt" "$map" | grep .
}

launch
tap Tab 2                          # the map view, the map lying flat, the hero in the middle

for same in no yes; do
  case_name="other cells"
  [ $same = yes ] && case_name="the same cell"
  "$vornamap" to-tiled "$map" "$tmx" >/dev/null 2>&1 || fail "$case_name: vornamap to-tiled refused the world"
  # The game's save.
  tap F2
  tap shift+bracketright
  xdotool mousemove --window "$id" 512 384
  sleep 0.3
  xdotool click 1                  # the hero's cell, (116, 5) at the start
  sleep 0.5
  tap ctrl+s
  wait_until 10 saved_cell >/dev/null || fail "$case_name: Ctrl+S did not save the paint"
  read -r px pz painted <<<"$(saved_cell)"
  outside=$((wall + 1))            # Tiled's code for the hero's cell, when it paints it
  [ "$painted" -ne "$outside" ] || outside=$((wall + 2))
  tap F2
  cp "$map" "$work/game-saved.txt"
  # Tiled's save, made on the world as it was before the game's.
  if [ $same = yes ]; then paint_walls "$tmx" "$outside" "$px" "$pz"; else paint_walls "$tmx"; fi
  sleep 1
  shot "$same-before"
  seen=$(follows)
  "$vornamap" from-tiled "$tmx" "$map" 2>"$work/said.txt" || fail "$case_name: from-tiled failed: $(cat "$work/said.txt")"
  for x in 100 116 133; do
    cell_is "$map" $x $row $wall || fail "$case_name: map.txt lacks Tiled's wall at ($x, $row)"
  done
  kept=$(ls "$work"/map-replaced-*.txt 2>/dev/null)
  if [ $same = no ]; then
    cell_is "$map" "$px" "$pz" "$painted" || fail "$case_name: the game's saved paint was lost"
    [ -z "$kept" ] || fail "$case_name: a world was kept with no cell changed on both sides: $kept"
  else
    cell_is "$map" "$px" "$pz" "$outside" || fail "$case_name: Tiled's code does not stand on the cell both painted"
    [ "$(echo "$kept" | wc -w)" -eq 1 ] || fail "$case_name: not one kept world: $kept"
    cmp -s "$kept" "$work/game-saved.txt" || fail "$case_name: the kept world is not the game's save"
    cell_is "$kept" "$px" "$pz" "$painted" || fail "$case_name: the kept world lacks the game's code"
    grep -q "warning: cell ($px, $pz): Tiled's $outside " "$work/said.txt" ||
      fail "$case_name: the cell is not named: $(cat "$work/said.txt")"
    grep -q "kept as $kept" "$work/said.txt" || fail "$case_name: the kept file is not named: $(cat "$work/said.txt")"
  fi
  wait_until 3 follows_more_than "$seen" || fail "$case_name: the game did not follow the merged world"
  sleep 1
  shot "$same-after"
  changed "$same-before" "$same-after" || fail "$case_name: the map view does not show Tiled's walls"
  # Back to the shipped world, which the game follows too.
  rm -f "$work"/map-replaced-*.txt
  seen=$(follows)
  cp "$work/shipped.txt" "$work/back.txt"
  mv "$work/back.txt" "$map"
  wait_until 3 follows_more_than "$seen" || fail "$case_name: the game did not follow the shipped world"
  sleep 1
  echo "$case_name: ok"
done
quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
check_log_clean
echo "tiled merge: ok"
