#!/usr/bin/env bash
# The game and another program on one world, on the real program and window:
#  1. a row of brick walls lands the way a Tiled save comes back (vornamap
#     to-tiled, the walls written into the TMX, vornamap from-tiled over
#     map.txt), and as a rewrite in place; each while the game has nothing
#     unsaved, and again while it has an unsaved paint on a cell the other
#     side changes too. The map view shows each within a second, read from
#     the picture; Ctrl+S then writes both sides' cells, the game's code on
#     the cell both changed, the other code in the file the log names.
#  2. a writer that stops halfway, then finishes: the picture never shows
#     the half, and shows the whole within a second.
# Usage: world_follow.sh <vornaSDL.bin> <vornamap> <mapcell> <screens folder>
set -uo pipefail
exe=$1 vornamap=$2 mapcell=$3 shots=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/game_driver.sh"
pictures="$shots/world-follow"
source "$here/../support/world_walls.sh"

cell() { "$mapcell" "$1" "$2" "$3"; }
now() { date +%s.%N; }
# sleep_until <time>: sleeps until then (no time when it has passed).
sleep_until() { sleep "$(awk -v t="$1" -v n="$(now)" 'BEGIN { d = t - n; printf "%.3f", (d > 0 ? d : 0) }')"; }

# tiled_walls <world> <out>: the world through Tiled's file: the walls from
# x 100 to 133 on the row, and <code> on (116, 5) when given, written into
# the TMX's tile layer as a Tiled save writes it, then back as a map file.
tiled_walls() {
  local tmx="$work/tiled/world.tmx"
  mkdir -p "$work/tiled"
  "$vornamap" to-tiled "$1" "$tmx" >/dev/null || fail "vornamap to-tiled refused the world"
  paint_walls "$tmx" ${3:+"$3" 116 5}
  "$vornamap" from-tiled "$tmx" "$2" >/dev/null || fail "vornamap from-tiled refused the painted TMX"
}

same() { ! above "$(differing_share "$pictures/$1.png" "$pictures/$2.png" "$view")" 0.15; }

launch

# ---- 0. before any key ------------------------------------------------------------
# The game follows its world from the first frame, before a key is pressed: a
# world with one cell changed lands, then the shipped one again.
awk -F, -v OFS=, 'NR == 1 { $1 = ($1 + 1) % 112 } { print }' "$work/shipped.txt" >"$work/first.txt"
for world in first shipped; do
  seen=$(follows)
  cat "$work/$world.txt" >"$map"
  wait_until 3 follows_more_than "$seen" || fail "before any key: the game did not show the $world world"
done

tap Tab 2                          # the map view, the map lying flat
sleep 3
shot before

# ---- 1. four landings -----------------------------------------------------------
round=0
for how in tiled in-place; do
  for unsaved in no yes; do
    round=$((round + 1))
    cp "$work/shipped.txt" "$work/next.txt"
    painted=""
    if [ $unsaved = yes ]; then
      tap F2
      tap shift+bracketright          # the current tile: the start's code + 16
      painted=$((($(cell "$work/shipped.txt" 116 5) + 16) % 112))
      xdotool mousemove --window "$id" 512 384
      sleep 0.3
      xdotool click 1                 # the hero's cell, (116, 5), unsaved
      sleep 0.5                       # the mode stays on: the hero stays on the cell
    fi
    outside=$((wall + 1))             # the other side's code for (116, 5)
    tiled_walls "$work/shipped.txt" "$work/next.txt" ${painted:+$outside}
    shot "round$round-before"
    seen=$(follows)                   # before the landing, which the game may log at once
    if [ $how = tiled ]; then
      "$vornamap" from-tiled "$work/tiled/world.tmx" "$map" >/dev/null || fail "from-tiled over map.txt"
    else
      cat "$work/next.txt" >"$map"    # the same file, rewritten in place
    fi
    landed=$(now)
    sleep_until "$(awk -v t="$landed" 'BEGIN { printf "%.3f", t + 0.9 }')"
    shot "round$round-after"
    changed "round$round-before" "round$round-after" ||
      fail "round $round ($how, unsaved $unsaved): the map view did not show the walls within a second"
    follows_more_than "$seen" || fail "round $round: no log line"
    if [ $unsaved = yes ]; then
      grep -aq "The game's code stands on 1 cell changed on both sides: (116, 5) $painted here, $outside there" "$log" ||
        fail "round $round: the log does not name the cell both sides changed"
      kept=$(grep -ao "the other program's world is kept as [^ ]*" "$log" | tail -1 | sed 's/.* kept as //')
      [ -f "$kept" ] || fail "round $round: no file $kept"
      tap ctrl+s
      wait_until 10 cell_is "$map" 116 5 "$painted" || fail "round $round: Ctrl+S did not write the game's code"
      for x in 100 116 133; do
        cell_is "$map" $x $row $wall || fail "round $round: Ctrl+S lost the other side's wall at ($x, $row)"
      done
      cell_is "$kept" 116 5 $outside || fail "round $round: the kept file lacks the other side's code"
      rm -f "$kept"
    else
      cmp -s "$map" "$work/next.txt" || fail "round $round: the game wrote map.txt"
    fi
    # Back to the shipped world for the next round, shown by the game too.
    seen=$(follows)
    cp "$work/shipped.txt" "$work/back.txt"
    mv "$work/back.txt" "$map"
    wait_until 3 follows_more_than "$seen" || fail "round $round: the game did not show the shipped world again"
    sleep 0.5
    [ $unsaved = yes ] && tap F2
  done
done
echo "four landings: ok"

# ---- 2. a writer that stops halfway --------------------------------------------
tiled_walls "$work/shipped.txt" "$work/next.txt"
shot half-before
size=$(stat -c %s "$work/next.txt")
exec 3>"$map"                      # in place, held open like an editor's save
head -c $((size / 2)) "$work/next.txt" >&3
for k in 1 2 3; do
  sleep 0.6
  shot "half-$k"
  same half-before "half-$k" || fail "the half-written world was shown (after ${k}x0.6 s)"
done
tail -c +$((size / 2 + 1)) "$work/next.txt" >&3
exec 3>&-
finished=$(now)
sleep_until "$(awk -v t="$finished" 'BEGIN { printf "%.3f", t + 0.9 }')"
shot half-after
changed half-before half-after || fail "the finished world was not shown within a second"
quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
check_log_clean
echo "half-written world: ok"
echo "world follow: ok"
