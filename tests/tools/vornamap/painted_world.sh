#!/usr/bin/env bash
# A map maker's round: the shipped world to a picture, a patch of sand
# painted into it with ImageMagick, back to a map file, checked, and played
# in the real game, which must come up on it and end cleanly.
# Usage: painted_world.sh VORNAMAP GAME
set -uo pipefail
vornamap=$1
exe=$2
answer_timeout=60  # a loaded machine, or a sanitized build, starts the game slowly
source "$(dirname "$0")/../../support/game_driver.sh"
export SDL_AUDIODRIVER=dummy  # no sound card here; the music still plays

paint=$(mktemp -d /tmp/vorna-paint-XXXXXX)
trap 'cleanup_game; rm -rf "$paint"' EXIT

"$vornamap" to-image "$run/map.txt" -o "$paint/world.png" || fail "to-image"
# Sand is code 48; cells x 100 to 102 of the file's lines 111 to 113.
convert "$paint/world.png" +antialias -fill "rgb(230,210,140)" -draw "rectangle 100,110 102,112" \
  "$paint/painted.png" || fail "convert"
"$vornamap" from-image "$paint/painted.png" -o "$paint/map.txt" || fail "from-image"
"$vornamap" check "$paint/map.txt" >"$paint/check.txt" 2>&1 || fail "check: $(cat "$paint/check.txt")"
grep -q " 0 warnings" "$paint/check.txt" || fail "check warned: $(cat "$paint/check.txt")"

[ "$(wc -l <"$paint/map.txt")" = "$(wc -l <"$run/map.txt")" ] || fail "the painted map has another line count"
for line in 111 112 113; do
  [ "$(awk -F, -v n=$line 'NR == n { print $101 $102 $103 }' "$paint/map.txt")" = "484848" ] ||
    fail "line $line lacks the painted sand"
done
changed=$(diff <(tr ',' '\n' <"$run/map.txt") <(tr ',' '\n' <"$paint/map.txt") | grep -c '^>')
[ "$changed" -le 9 ] && [ "$changed" -ge 1 ] || fail "$changed values changed, expected 1 to 9"

cp "$paint/map.txt" "$work/map.txt"
start_game
answer_question || fail "the full-screen question never came"
find_window || fail "no game window on the painted world"
xdotool mousemove --window "$id" 512 384
hold Up 1
tap Tab 1  # the map view draws every cell of the painted grid
tap Tab 1
kill -0 "$pid" 2>/dev/null || fail "the game ended during play"
quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
! grep -aqi "sanitizer\|runtime error" "$work/stderr.txt" || fail "sanitizer report"
check_log_clean
echo "PASS: the painted world loads and plays"
