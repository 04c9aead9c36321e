#!/usr/bin/env bash
# The edit mode as a world maker meets it, on the real program and window:
#  1. enter the mode, step the tile, paint ahead, paint with the mouse in the
#     map view, paint while walking, undo and redo, save; the saved map and
#     its backup read back with the game's reader and `vornamap check`;
#  2. killed (SIGKILL) after an edit: the autosave holds it, map.txt is
#     untouched, and the next start restores it; an edit elsewhere joins it,
#     Escape keeps both, the start after restores both and Ctrl+Z drops
#     them; a second game on the same world plays but may not edit; killed
#     at random moments of painting while walking: every file is whole;
#  3. SIGHUP (the terminal closed) while editing: the autosave holds the
#     edit; a temporary file of a killed save is removed at the next start;
#  4. map.txt a link (mode 0600) to a world kept elsewhere: Ctrl+S writes
#     the world, the link stays and so does the mode, which the backup takes;
#     the lock lies beside the world, not beside the link
#  5. a working folder it cannot write (run as another user when root): the
#     save goes to the data folder, which the next start reads.
# Usage: edit_play.sh <vornaSDL.bin> <vornamap> <mapcell> <screens folder>
set -uo pipefail
exe=$1 vornamap=$2 mapcell=$3 shots=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/../support/game_driver.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}
mkdir -p "$shots"
cp "$work/map.txt" "$work/shipped.txt"

cell() { "$mapcell" "$1" "$2" "$3"; }
# row5_edited: the autosave and map.txt differ in row 5 beside (116, 5).
row5_edited() {
  local cells=()
  for x in $(seq 100 115) $(seq 117 132); do cells+=("$x" 5); done
  [ "$("$mapcell" "$auto" "${cells[@]}" 2>/dev/null)" != "$("$mapcell" "$work/map.txt" "${cells[@]}")" ]
}
cell_is() { [ "$("$mapcell" "$1" "$2" "$3" 2>/dev/null)" = "$4" ]; }
shot() {
  local pos
  pos=$(xdotool getwindowgeometry "$id" | sed -n 's/ *Position: \([0-9]*\),\([0-9]*\).*/+\1+\2/p')
  timeout 20 import -window root -crop "1024x768$pos" +repage "$shots/$1.png" 2>/dev/null || true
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

# ---- 2. killed while editing, restored, a second game ------------------------
# From the shipped world: the one saved above has a block on the start, and
# the hero would start beside it.
cp "$work/shipped.txt" "$work/map.txt"
cp "$work/map.txt" "$work/saved.txt"
rm -f "$log"
launch
tap F2
tap bracketright
tap space                        # (116, 6) becomes the start's code + 1
tile1=$(((start + 1) % 112))
wait_until 60 cell_is "$auto" 116 6 $tile1 || fail "no autosave after an edit"
kill -9 "$pid"
wait "$pid" 2>/dev/null
pid=""
cmp -s "$work/map.txt" "$work/saved.txt" || fail "the kill changed map.txt"
"$vornamap" check "$auto" >/dev/null 2>&1 || fail "vornamap check refuses the autosave"
rm -f "$log"
launch
wait_until 60 grep -aq "MSG : Restored 1 unsaved edit from [-0-9]* [0-9:]* IN" "$log" ||
  fail "the start did not restore the autosave"
grep -aq "The restored edits are in $work/map.autosave.txt" "$log" || fail "the log does not name the autosave restored"
shot autosave-restored
tap F2
tap bracketright
tap Tab 2                        # a click in the map view, east of the hero
xdotool mousemove --window "$id" 620 384
sleep 0.3
xdotool click 1
wait_until 60 row5_edited || fail "the second session's edit is not autosaved"
cell_is "$auto" 116 6 $tile1 || fail "the second session's autosave lost the first one's edit"
# A second game on the same world plays, but its edit mode is refused.
first=$id
(cd "$work" && exec ./vornaSDL.bin) >"$work/second.txt" 2>&1 &
second=$!
for _ in $(seq 300); do
  dialog=$(xdotool search --onlyvisible --name "Confirm" | head -1)
  [ -n "$dialog" ] && break
  sleep 0.1
done
[ -n "$dialog" ] || { kill $second; fail "no question from the second game"; }
point_into "$dialog"
xdotool key n
wait_until 60 grep -aq "is being edited by another game (process $pid)" "$work/second.txt" ||
  { kill $second; fail "a second game did not see the world is being edited"; }
other=""
for _ in $(seq 300); do
  other=$(xdotool search --onlyvisible --name "^KEB SDL OpenGL" | grep -vx "$first" | head -1)
  [ -n "$other" ] && break
  sleep 0.1
done
[ -n "$other" ] || { kill $second; fail "no window of the second game"; }
before=$(md5sum <"$auto")
xdotool mousemove --window "$other" 512 384
sleep 1
tap F2
tap space
sleep 1.5
id=$other shot edit-second-game
kill -TERM $second
wait $second
[ "$(md5sum <"$auto")" = "$before" ] || fail "the second game changed the autosave"
id=$first
xdotool mousemove --window "$id" 512 384
sleep 0.5
quit_game 30
[ "$(md5sum <"$auto")" = "$before" ] || fail "Escape changed an autosave already written"
rm -f "$log"
launch
wait_until 60 grep -aq "Restored 2 unsaved edits from" "$log" || fail "the third start did not restore both edits"
tap F2
tap ctrl+z                       # the restored edits are one step
wait_until 60 test ! -e "$auto" || fail "Ctrl+Z did not drop the restored edits"
quit_game 30
check_log_clean
cmp -s "$work/map.txt" "$work/saved.txt" || fail "map.txt changed without Ctrl+S"
echo "restored over two sessions, second game refused: ok"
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

# ---- 3. SIGHUP while editing; a killed save's temporary file -----------------
cp "$work/saved.txt" "$work/map.txt"
rm -f "$auto" "$work"/map.autosave-kept-* "$log"
# A stopped writer's temporary files (pid 999999999 runs nowhere): a copy of
# the world goes; one holding anything else is kept; one whose name says no
# writer is no one's to remove.
cp "$work/map.txt" "$work/map.txt.tmp-999999999-1-Xq3v9Z"
echo "torn" >"$work/map.txt.tmp-999999999-1-Ab3De4"
echo "theirs" >"$work/map.txt.tmp-Xq3v9Z"
launch
grep -aq "Removed $work/map.txt.tmp-999999999-1-Xq3v9Z" "$log" ||
  fail "the start did not say it removed the temporary file"
[ ! -e "$work/map.txt.tmp-999999999-1-Xq3v9Z" ] || fail "a killed save's temporary file stayed"
left_kept=$(ls "$work"/map-left-*.txt 2>/dev/null)
[ "$(echo "$left_kept" | wc -w)" -eq 1 ] && [ "$(cat "$left_kept")" = torn ] ||
  fail "a stopped writer's file holding another world is not kept: $left_kept"
grep -aq "holds a world of its own: kept as $left_kept" "$log" || fail "the kept leftover is not named in the log"
[ "$(cat "$work/map.txt.tmp-Xq3v9Z")" = theirs ] || fail "a temporary file no writer names was touched"
rm -f "$left_kept" "$work/map.txt.tmp-Xq3v9Z"
tap F2
tap bracketright
tap space 0.6                    # taken by a busy game too, yet within the second before the autosave
kill -HUP "$pid"
wait_exit 30
[ "$code" -eq 0 ] || fail "SIGHUP: exit code $code"
check_log_clean
cell_is "$auto" 116 6 $tile1 || fail "SIGHUP left no autosave of the edit"
tail -2 "$log" | head -1 | grep -aq "The unsaved edits are in $work/map.autosave.txt" ||
  fail "the log's end does not say where the unsaved edits are"
echo "SIGHUP, temporary file: ok"

# ---- 4. a linked world -------------------------------------------------------
worlds=$(mktemp -d /tmp/vorna-worlds-XXXXXX)
cp "$work/saved.txt" "$worlds/mine.txt"
chmod 600 "$worlds/mine.txt"
ln -sf "$worlds/mine.txt" "$work/map.txt"
rm -f "$auto" "$log" "$work/map.txt.lock"
launch
tap F2
tap bracketright
tap space
tap ctrl+s
wait_until 60 cell_is "$worlds/mine.txt" 116 6 $tile1 ||
  fail "Ctrl+S did not write the linked world"
quit_game 30
check_log_clean
[ -L "$work/map.txt" ] && [ "$(readlink "$work/map.txt")" = "$worlds/mine.txt" ] || fail "the link was replaced"
[ "$(stat -c %a "$worlds/mine.txt")" = 600 ] || fail "the world's mode became $(stat -c %a "$worlds/mine.txt")"
[ "$(stat -c %a "$work/map.txt.bak")" = 600 ] ||
  fail "the backup of a private world has mode $(stat -c %a "$work/map.txt.bak")"
[ -z "$(ls "$worlds" | grep -v '^mine.txt$' | grep -v '^mine.txt.lock$')" ] ||
  fail "files left beside the world: $(ls "$worlds")"
[ ! -e "$work/map.txt.lock" ] || fail "a lock beside the link: two links to one world would have two locks"
rm -rf "$worlds"
rm -f "$work/map.txt"
echo "linked world: ok"

# ---- 5. a working folder the game cannot write -------------------------------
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
rm -f "$work"/map.autosave* "$work"/map.txt.bak "$log"
chmod 555 "$work"
launcher="env HOME=$home XDG_STATE_HOME= XDG_DATA_HOME= $as_user"
data="$home/.local/share/vorna"
log="$home/.local/state/vorna/vornaSDL.log"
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
wait_until 60 test -e "$data/map.txt" || fail "no map.txt in the data folder $data"
quit_game 30
check_log_clean
cmp -s "$work/map.txt" "$work/shipped.txt" || fail "the read-only map.txt changed"
[ "$(cell "$data/map.txt" 116 6)" = "$tile" ] || fail "the data folder's map.txt lacks the edit"
cmp -s "$data/map.txt.bak" "$work/shipped.txt" || fail "no backup of the loaded map in the data folder"
grep -aq "Reading the world from $work/map.txt" "$log" || fail "the log does not name the shipped map"
chmod 755 "$work"
echo "read-only folder: ok"
echo "edit play: ok"
