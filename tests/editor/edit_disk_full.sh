#!/usr/bin/env bash
# A world on a full disk: a small tmpfs holds the world's folder, filled up.
# Ctrl+S fails and says so, Escape leaves the unsaved edits in the player's
# data folder and the log's end names the file; with room again the next
# start restores them. Then a kept file on a full disk: the game saves a
# cell, another program's world made before that save lands on the full
# disk, and the game's saved world cannot be kept beside: the cell stays in
# the game as an unsaved edit and in the autosave, nothing of either side is
# dropped, and with room again Ctrl+S writes both; and a cell both sides
# changed while the disk is full: Ctrl+S refuses to write over the other
# program's world until its copy can be kept. Mounting needs root:
# without it the test is skipped.
# Usage: edit_disk_full.sh <vornaSDL.bin> <mapcell>
set -uo pipefail
exe=$1 mapcell=$2
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/game_driver.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

world="$work/world"
home=$(mktemp -d /tmp/vorna-home-XXXXXX)
mkdir "$world"
if ! mount -t tmpfs -o size=1m tmpfs "$world" 2>/dev/null; then
  echo "SKIP: cannot mount a tmpfs (needs root)"
  rm -rf "$home"
  exit 77
fi
finish() {  # the game leaves the mount before it is taken away
  [ -n "$pid" ] && kill "$pid" 2>/dev/null && wait "$pid" 2>/dev/null
  pid=""
  umount "$world" 2>/dev/null || umount -l "$world"
  cleanup_game
  rm -rf "$home"
}
trap finish EXIT
# The world's folder holds map.txt; the rest are links to the game's files,
# and the log goes beside the real executable. A lock file a game played
# from the run folder left is not linked: the game refuses a linked lock.
for f in "$work"/*; do
  case $f in "$world" | "$work/map.txt" | "$work/map.txt.lock") ;; *) ln -s "$f" "$world/" ;; esac
done
cp "$work/map.txt" "$world/map.txt"
start_game() {
  (cd "$world" && exec env HOME="$home" XDG_DATA_HOME= XDG_STATE_HOME= ./vornaSDL.bin) >"$work/stderr.txt" 2>&1 &
  pid=$!
}

rm -f "$log"
launch
dd if=/dev/zero of="$world/filler" bs=64k 2>/dev/null  # until the disk is full
start=$("$mapcell" "$world/map.txt" 116 5)
tap F2
tap bracketright
tap space                        # (116, 6) takes the start's code + 1
data="$home/.local/share/vorna"
moved() { compgen -G "$data/map.autosave-*.txt" >/dev/null; }
wait_until 30 moved || fail "the autosave did not move to the data folder"
grep -aq "Cannot autosave beside the map (.*No space left on device): the unsaved edits are in $data/" "$log" ||
  fail "the log does not say the autosave moved"
tap ctrl+s
wait_until 30 grep -aq "Cannot save : .*No space left on device" "$log" || fail "a save on a full disk said nothing"
quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
saved=$(ls "$data"/map.autosave-*.txt 2>/dev/null | head -1)
[ -n "$saved" ] || fail "no autosave in the data folder $data"
[ "$("$mapcell" "$saved" 116 6)" = $(((start + 1) % 112)) ] || fail "the data folder's autosave lacks the edit"
tail -2 "$log" | head -1 | grep -aq "The unsaved edits are in $saved" || fail "the log's end does not name $saved"
tail -1 "$log" | grep -aq "Terminating Application" || fail "no terminating line"
[ "$("$mapcell" "$world/map.txt" 116 6)" != $(((start + 1) % 112)) ] || fail "map.txt changed on a full disk"
echo "full disk: the edits are in $saved"

rm -f "$world/filler"
rm -f "$log"
launch
wait_until 60 grep -aq "Restored 1 unsaved edit from" "$log" || fail "the next start did not restore them"
grep -aq "The restored edits are in $saved" "$log" || fail "the log does not name $saved as restored"
tap F2
tap ctrl+s
wait_until 30 [ "$("$mapcell" "$world/map.txt" 116 6)" = $(((start + 1) % 112)) ] || fail "Ctrl+S did not save them"
quit_game 30
check_log_clean
[ ! -e "$saved" ] || fail "the save left the data folder's autosave"
echo "edit on a full disk: ok"

first() { head -1 "$1" | cut -d, -f1; }
rm -f "$log"
launch
cp "$world/map.txt" "$work/before.txt"
# Another program's world, made before the game's save: its first value changed.
awk -F, -v OFS=, 'NR == 1 { $1 = ($1 + 1) % 112 } { print }' "$work/before.txt" >"$world/incoming.txt"
outside_first=$(first "$world/incoming.txt")
tap F2
tap bracketright
tap bracketright
tap space                        # (116, 6) takes the start's code + 2
tap ctrl+s
game_code=$(((start + 2) % 112))
wait_until 30 [ "$("$mapcell" "$world/map.txt" 116 6)" = $game_code ] || fail "Ctrl+S did not save (116, 6)"
dd if=/dev/zero of="$world/filler" bs=64k 2>/dev/null
exec 4<"$world/map.txt"          # the world replaced keeps its room while held
mv "$world/incoming.txt" "$world/map.txt"
wait_until 30 grep -aq "The new world sets back 1 cell this game saved: (116, 6), and the world as this game saved it cannot be kept (.*No space left on device); they stay in the game as unsaved edits" "$log" ||
  fail "the log does not say the game's save could not be kept"
! compgen -G "$world/map-saved-*" >/dev/null || fail "an empty or partial kept file was left"
wait_until 30 moved || fail "the game's cell did not reach an autosave"
kept=$(ls "$data"/map.autosave-*.txt | head -1)
[ "$("$mapcell" "$kept" 116 6)" = $game_code ] || fail "the autosave lacks the game's saved cell"
[ "$(first "$kept")" = "$outside_first" ] || fail "the autosave lacks the other program's change"
[ "$(first "$world/map.txt")" = "$outside_first" ] || fail "the other program's world was cut off"
rm -f "$world/filler"
exec 4<&-
tap ctrl+s
wait_until 30 [ "$("$mapcell" "$world/map.txt" 116 6)" = $game_code ] || fail "with room again Ctrl+S did not save the cell"
[ "$(first "$world/map.txt")" = "$outside_first" ] || fail "the save dropped the other program's change"

# Both sides change (116, 6) while the disk is full: the other program's
# world cannot be kept beside, so no save writes over it until it can be.
lines=$(wc -l <"$world/map.txt")
theirs=$(((start + 50) % 112))
awk -F, -v OFS=, -v r=$((lines - 6 + 1)) -v v=$theirs 'NR == r { $117 = v } { print }' "$world/map.txt" >"$world/incoming.txt"
tap bracketright
tap space                        # (116, 6) takes the start's code + 3, unsaved
ours=$(((start + 3) % 112))
dd if=/dev/zero of="$world/filler" bs=64k 2>/dev/null
exec 4<"$world/map.txt"
mv "$world/incoming.txt" "$world/map.txt"
wait_until 30 grep -aq "changed on both sides: (116, 6) $ours here, $theirs there; the other program's world cannot be kept beside it (.*No space left on device): the game saves nothing until it can be" "$log" ||
  fail "the log does not say the other program's world could not be kept"
tap ctrl+s
wait_until 30 grep -aq "Cannot save : The other program's world .* cannot be kept beside the world" "$log" ||
  fail "Ctrl+S did not refuse to write over the other program's world"
[ "$("$mapcell" "$world/map.txt" 116 6)" = $theirs ] || fail "the other program's cell was written over"
rm -f "$world/filler"
exec 4<&-
tap ctrl+s
wait_until 30 [ "$("$mapcell" "$world/map.txt" 116 6)" = $ours ] || fail "with room again Ctrl+S did not save the game's cell"
outside=$(ls "$world"/map-outside-*.txt 2>/dev/null | head -1)
[ -n "$outside" ] && [ "$("$mapcell" "$outside" 116 6)" = $theirs ] || fail "no map-outside file holds the other code"
quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
echo "a kept file on a full disk: ok"
