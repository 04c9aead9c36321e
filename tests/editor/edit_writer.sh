#!/usr/bin/env bash
# Ctrl+S, the first save of the run, while another program still writes
# map.txt in place (a shell's > stopped halfway): the game waits a moment,
# saves nothing and says why, and copies no half into map.txt.bak; the
# writer's world comes out whole, is shown, and the next Ctrl+S writes it
# with the game's paint.
# Usage: edit_writer.sh <vornaSDL.bin> <mapcell>
set -uo pipefail
exe=$1 mapcell=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/game_driver.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
map="$work/map.txt"
first() { head -1 "$1" | cut -d, -f1; }

launch
# The writer's world: the shipped one with its first value changed.
awk -F, -v OFS=, 'NR == 1 { $1 = ($1 + 1) % 112 } { print }' "$map" >"$work/writer.txt"
size=$(stat -c %s "$work/writer.txt")
painted=$((($("$mapcell" "$map" 116 5) + 16) % 112))
tap F2
tap shift+bracketright             # the standing code + 16
tap space                          # on (116, 6), unsaved
exec 3>"$map"
head -c $((size / 2)) "$work/writer.txt" >&3
tap ctrl+s
wait_until 10 grep -aq "Cannot save : .*map.txt is still open for writing in another program: saved nowhere" "$log" ||
  fail "Ctrl+S while the world was being written did not say why it saved nothing"
[ "$(stat -c %s "$map")" = $((size / 2)) ] || fail "the half-written world was replaced or cut"
[ ! -e "$map.bak" ] || fail "the half-written world was copied into map.txt.bak"
tail -c +$((size / 2 + 1)) "$work/writer.txt" >&3
exec 3>&-
cmp -s "$map" "$work/writer.txt" || fail "the writer's world did not come out whole"
wait_until 5 grep -aq "The world changed on disk: showing $map (.*), 1 unsaved edit on top" "$log" ||
  fail "the writer's world was not shown with the edit on top"
tap ctrl+s
wait_until 10 [ "$("$mapcell" "$map" 116 6)" = $painted ] || fail "the next Ctrl+S did not save the paint"
[ "$(first "$map")" = "$(first "$work/writer.txt")" ] || fail "the save dropped the writer's change"
cmp -s "$map.bak" "$work/writer.txt" || fail "map.txt.bak is not the whole world the save replaced"
quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
echo "Ctrl+S while another program writes the world: ok"
