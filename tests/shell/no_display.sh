#!/usr/bin/env bash
# The game started where no display can show it: DISPLAY unset, or naming an
# X server that refuses the connection (waited for five seconds). It
# says so in one line and ends with a failure, without drawing in the
# terminal it was started from (the classic SDL 1.2 would otherwise take
# that terminal for a screen). Then a display whose server starts just after
# the game: the game comes up on it.
# Usage: no_display.sh <vornaSDL.bin>
set -uo pipefail
exe=$1
source "$(dirname "$0")/../support/game_driver.sh"
unset SDL_VIDEODRIVER  # the choice is SDL's own, as on a player's machine

# A display number no X server answers on.
free_display() {
  local n
  for n in $(seq 150 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { echo ":$n"; return 0; }
  done
  return 1
}
refusing=$(free_display) || fail "no free display number"
if [ -n "${VORNA_SDL_LIBS:-}" ]; then
  [[ $(LD_TRACE_LOADED_OBJECTS=1 "$exe") == *"$VORNA_SDL_LIBS/libSDL-1.2.so"* ]] ||
    fail "the game would not load SDL from $VORNA_SDL_LIBS"
fi

# run_in_terminal <DISPLAY or empty>: the game in a terminal of its own,
# what it drew there in $work/terminal.txt; sets `code`.
run_in_terminal() {
  rm -f "$log" "$work/terminal.txt"
  (cd "$work" && if [ -n "$1" ]; then export DISPLAY=$1; else unset DISPLAY; fi &&
    timeout 30 script -qefc ./vornaSDL.bin "$work/terminal.txt" </dev/null >/dev/null 2>&1)
  code=$?
}

for display in "" "$refusing"; do
  what=${display:-"DISPLAY unset"}
  run_in_terminal "$display"
  [ "$code" -ne 124 ] || fail "$what: the game still runs after 30 s, waiting in the terminal"
  if grep -aq $'\033' "$work/terminal.txt"; then
    fail "$what: the game drew in the terminal: $(tr -cd '[:print:]' <"$work/terminal.txt" | head -c 300)"
  fi
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  grep -aq '^\*\*\* ERROR \*\*\* : @ .* MSG : No display that can show the game: SDL chose its [a-z0-9]* video driver, which gives no OpenGL window; set DISPLAY or start the game from the desktop IN : WinMain' "$log" ||
    fail "$what: no line saying what is wrong"
  [ "$(grep -ac '^\*\*\* ERROR' "$log")" -eq 1 ] || fail "$what: expected one error line"
  tail -1 "$log" | grep -aq 'MSG : Terminating Application IN : Finalization' || fail "$what: no terminating line"
  echo "$what: exit code $code; $(grep -a '^\*\*\* ERROR' "$log" | sed 's/.*MSG : //')"
done
# A display whose X server starts a moment after the game: the game asks
# again until it answers and comes up there, its question first.
late=$(free_display) || fail "no free display number"
start_game_on() { (cd "$work" && export DISPLAY=$1 SDL_VIDEODRIVER=x11 && exec ./vornaSDL.bin) >"$work/stderr.txt" 2>&1 & pid=$!; }
rm -f "$log"
start_game_on "$late"
sleep 0.3
Xvfb "$late" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null; cleanup_game' EXIT
export DISPLAY=$late
# Not the driver's answer_question: that starts a refused game again.
question_shown() {
  kill -0 "$pid" 2>/dev/null && dialog=$(xdotool search --onlyvisible --name "Confirm" 2>/dev/null | head -1) &&
    [ -n "$dialog" ]
}
wait_until 20 question_shown || fail "a display that answers late: no question on it"
point_into "$dialog"
xdotool key n
find_window || fail "a display that answers late: no game window on it"
point_into "$id"
quit_game 20
[ "$code" -eq 0 ] || fail "a display that answers late: exit code $code"
echo "a display that answers late: the game came up on it"
echo "PASS"
