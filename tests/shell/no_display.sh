#!/usr/bin/env bash
# The game started where no display can show it: DISPLAY unset, naming a
# local display no X server answers on, or one whose socket listens and
# never answers (a hung server, its queue full or not). It waits no more
# than five seconds for a local server, says so in one line and ends with a
# failure, without drawing in the terminal it was started from (the classic
# SDL 1.2 would otherwise take that terminal for a screen). Then a display
# whose server starts just after the game: the game comes up on it.
# Usage: no_display.sh <vornaSDL.bin> <deafsocket>
set -uo pipefail
exe=$1 deafsocket=$2
source "$(dirname "$0")/../support/game_driver.sh"
unset SDL_VIDEODRIVER  # the choice is SDL's own, as on a player's machine

# free_display <variable>: sets it to a display number no X server answers
# on, held by this test until it ends (a lock on a claim file), so a test
# beside it never takes the same one.
free_display() {
  local n fd
  for n in $(seq 150 199); do
    [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
    exec {fd}>>"/tmp/vorna-test-display-$n.claim"
    if flock -n "$fd"; then
      printf -v "$1" ':%s' "$n"
      return 0
    fi
    exec {fd}>&-
  done
  return 1
}
free_display refusing || fail "no free display number"
if [ -n "${VORNA_SDL_LIBS:-}" ]; then
  [[ $(LD_TRACE_LOADED_OBJECTS=1 "$exe") == *"$VORNA_SDL_LIBS/libSDL-1.2.so"* ]] ||
    fail "the game would not load SDL from $VORNA_SDL_LIBS"
fi

# run_in_terminal <DISPLAY or empty>: the game in a terminal of its own,
# what it drew there in $work/terminal.txt; sets `code`.
run_in_terminal() {
  rm -f "$log" "$work/terminal.txt"
  (cd "$work" && if [ -n "$1" ]; then export DISPLAY=$1; else unset DISPLAY; fi &&
    timeout -k 5 30 script -qefc ./vornaSDL.bin "$work/terminal.txt" </dev/null >/dev/null 2>&1)
  code=$?
}

# ends_without_display <DISPLAY or empty> <what>: the game, started there,
# ends with exit code 1 and the one line saying what is wrong, within
# seconds: a local display is waited for five seconds and no longer.
ends_without_display() {
  local display=$1 what=$2 started elapsed
  started=$(date +%s%N)
  run_in_terminal "$display"
  elapsed=$((($(date +%s%N) - started) / 1000000))
  [ "$code" -ne 124 ] && [ "$code" -ne 137 ] || fail "$what: the game still runs after 30 s"
  if grep -aq $'\033' "$work/terminal.txt"; then
    fail "$what: the game drew in the terminal: $(tr -cd '[:print:]' <"$work/terminal.txt" | head -c 300)"
  fi
  [ "$code" -eq 1 ] || fail "$what: exit code $code"
  grep -aq '^\*\*\* ERROR \*\*\* : @ .* MSG : No display that can show the game: SDL chose its [a-z0-9]* video driver, which gives no OpenGL window; set DISPLAY or start the game from the desktop IN : WinMain' "$log" ||
    fail "$what: no line saying what is wrong"
  [ "$(grep -ac '^\*\*\* ERROR' "$log")" -eq 1 ] || fail "$what: expected one error line"
  tail -1 "$log" | grep -aq 'MSG : Terminating Application IN : Finalization' || fail "$what: no terminating line"
  if [ -n "$display" ]; then
    grep -aq "MSG : The X server of display $display did not answer within five seconds IN : WinMain" "$log" ||
      fail "$what: no line saying the X server did not answer"
    ((elapsed >= 4500 && elapsed < 7000)) || fail "$what: ended after $elapsed ms, not after its five seconds"
  fi
  echo "$what: exit code $code after $elapsed ms; $(grep -a '^\*\*\* ERROR' "$log" | sed 's/.*MSG : //')"
}

deaf_pid="" deaf_socket="" xvfb=""
cleanup() {
  [ -n "$deaf_pid" ] && kill "$deaf_pid" 2>/dev/null
  [ -n "$deaf_socket" ] && rm -f "$deaf_socket"
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
  cleanup_game
}
trap cleanup EXIT

ends_without_display "" "DISPLAY unset"
ends_without_display "$refusing" "no X server on $refusing"
# listen_deaf <display> [full]: a socket at the display's path that takes
# connections into its queue and never accepts one (with full, the queue is
# full already), as a hung X server's.
listen_deaf() {
  deaf_socket=/tmp/.X11-unix/X${1#:}
  "$deafsocket" "$deaf_socket" ${2:-} >"$work/deaf.txt" 2>&1 &
  deaf_pid=$!
  wait_until 10 grep -q listening "$work/deaf.txt" || fail "deafsocket: $(cat "$work/deaf.txt")"
}
stop_deaf() {
  kill "$deaf_pid" 2>/dev/null
  wait "$deaf_pid" 2>/dev/null
  rm -f "$deaf_socket"
  deaf_pid="" deaf_socket=""
}
for queue in "" full; do
  free_display deaf || fail "no free display number"
  listen_deaf "$deaf" $queue
  ends_without_display "$deaf" "a socket on $deaf that never accepts${queue:+, its queue full}"
  stop_deaf
done

# A display whose X server starts a moment after the game: the game asks
# again until it answers and comes up there, its question first.
free_display late || fail "no free display number"
start_game_on() { (cd "$work" && export DISPLAY=$1 SDL_VIDEODRIVER=x11 && exec ./vornaSDL.bin) >"$work/stderr.txt" 2>&1 & pid=$!; }
rm -f "$log"
start_game_on "$late"
sleep 0.3
Xvfb "$late" -screen 0 1280x1024x24 -nolisten tcp -noreset >/dev/null 2>&1 &
xvfb=$!
export DISPLAY=$late
await_question || fail "a display that answers late: no question on it"
point_into "$dialog"
xdotool key n
find_window || fail "a display that answers late: no game window on it"
point_into "$id"
quit_game 20
[ "$code" -eq 0 ] || fail "a display that answers late: exit code $code"
echo "a display that answers late: the game came up on it"
echo "PASS"
