#!/usr/bin/env bash
# The game as a player meets it: answer the question, walk, turn, open and
# close the map, switch the debug line, fog, wire frame and compass style,
# then Escape. Screenshots of each view go to the screens folder.
# Usage: game_play.sh <vornaSDL.bin> <xclose> <screens folder>
set -euo pipefail
exe=$1 shots=$3
run=$(dirname "$exe")
work=$(mktemp -d /tmp/vorna-play-XXXXXX)
pid=""
trap '[ -n "$pid" ] && kill $pid 2>/dev/null; rm -rf "$work"' EXIT
cp -r "$run/." "$work/"
rm -f "$work/vornaSDL.log"
mkdir -p "$shots"
fail() { echo "FAIL: $*"; echo "--- log:"; cat "$work/vornaSDL.log" 2>/dev/null || true; exit 1; }
# Grabs the game window's area of the screen (grabbing the GL window itself
# can stall the game).
shot() {
  sleep 0.5
  local pos
  pos=$(xdotool getwindowgeometry "$id" | sed -n 's/ *Position: \([0-9]*\),\([0-9]*\).*/+\1+\2/p')
  timeout 20 import -window root -crop "1024x768$pos" +repage "$shots/$1.png" 2>/dev/null || true
}
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.2; }
tap() { xdotool key "$1"; sleep 0.3; }

(cd "$work" && exec ./vornaSDL.bin) & pid=$!
dialog=$(xdotool search --sync --onlyvisible --name "Confirm" | head -1)
xdotool mousemove --window "$dialog" 20 20
sleep 0.3
xdotool key n
id=""
for _ in $(seq 150); do
  id=$(xdotool search --onlyvisible --name "^KEB SDL OpenGL($|   FPS)" 2>/dev/null | head -1) && [ -n "$id" ] && break
  sleep 0.1
done
[ -n "$id" ] || fail "no game window"
xdotool mousemove --window "$id" 512 384
sleep 1
shot main-start

hold Up 2
hold Left 0.6
shot main-walked
tap Tab
sleep 2
shot map
tap Tab
tap d
shot debug
tap d
tap f
shot nofog
tap f
tap w
shot wireframe
tap w
tap t
shot compass-style1
tap t
shot compass-style2
tap t
xdotool keydown Escape
wait "$pid" && code=0 || code=$?
pid=""
xdotool keyup Escape
[ "$code" -eq 0 ] || fail "exit code $code"
log="$work/vornaSDL.log"
head -1 "$log" | grep -q 'MSG : Starting Application IN : Initialization' || fail "no starting line"
tail -1 "$log" | grep -q 'MSG : Terminating Application IN : Finalization' || fail "no terminating line"
if grep -q '^\*\*\* ERROR' "$log"; then fail "error lines in the log"; fi
echo "game play: ok"
