#!/usr/bin/env bash
# A termination signal ends the game at any moment as Escape does: SIGTERM
# and SIGINT, each during the full-screen question, in play and in the map
# view, and SIGHUP in play, give exit code 0 and a log of just its starting
# and terminating lines (and the map file read). A second signal while the
# game ends ends it at once. Closing the question's window is still its No.
# Usage: signals.sh <vornaSDL.bin> <xclose>
set -uo pipefail
exe=$1 xclose=$2
answer_timeout=60  # a loaded machine starts the game slowly
source "$(dirname "$0")/../support/game_driver.sh"
export SDL_AUDIODRIVER=dummy

# map_view_up <main view picture>: nearly every pixel differs from the main
# view once the map lies flat (while it flattens the sky is still there).
map_view_up() {
  window_shot "$work/now.png" && above "$(differing_share "$1" "$work/now.png")" 0.6
}

# ends_cleanly <what>: the game ends within the time with code 0, its log
# framed by its two lines and nothing between them but the map file read and,
# once a frame was shown, the warm-up's time.
ends_cleanly() {
  wait_exit 30
  [ "$code" -eq 0 ] || fail "$1: exit code $code"
  check_log_clean
  [ "$(grep -avc -e "MSG : Reading the world from $work/map.txt IN : \[LoadMap\]" \
    -e "MSG : GL warm-up after the first frame took [0-9]* ms IN : \[WarmUpGL\]" "$log")" -eq 2 ] ||
    fail "$1: the log has other lines than its two"
}

# fresh_start: a new game in the same work folder, its log gone.
fresh_start() {
  rm -f "$log"
  start_game
}

for signal in TERM INT; do
  fresh_start
  await_question || fail "no full-screen question"
  kill -s "$signal" "$pid"
  ends_cleanly "SIG$signal during the question"
  xdotool search --onlyvisible --name "^KEB SDL OpenGL($|   FPS)" >/dev/null 2>&1 && fail "SIG$signal during the question opened the game"

  fresh_start
  answer_question || fail "no full-screen question"
  find_window || fail "no game window"
  wait_until "$answer_timeout" main_loop_running || fail "the main loop does not run"
  kill -s "$signal" "$pid"
  ends_cleanly "SIG$signal in play"

  fresh_start
  answer_question || fail "no full-screen question"
  find_window || fail "no game window"
  wait_until "$answer_timeout" main_loop_running || fail "the main loop does not run"
  point_into "$id"
  window_shot "$work/main.png" || fail "no screenshot of the main view"
  tap Tab
  wait_until 30 map_view_up "$work/main.png" || fail "the map view did not come"
  kill -s "$signal" "$pid"
  ends_cleanly "SIG$signal in the map view"
  echo "SIG$signal: ok"
done

fresh_start
answer_question || fail "no full-screen question"
find_window || fail "no game window"
wait_until "$answer_timeout" main_loop_running || fail "the main loop does not run"
kill -s HUP "$pid"
ends_cleanly "SIGHUP in play"

# Two signals at once (held back while the game is stopped): the first
# starts the ending, the second ends the game there and then.
fresh_start
answer_question || fail "no full-screen question"
find_window || fail "no game window"
wait_until "$answer_timeout" main_loop_running || fail "the main loop does not run"
kill -s STOP "$pid"
kill -s TERM "$pid"
kill -s INT "$pid"
kill -s CONT "$pid"
wait_exit 30
[ "$code" -eq 130 ] || [ "$code" -eq 143 ] || fail "a second signal: exit code $code, not the signal's"
echo "SIGHUP, a second signal: ok"

# Closing the question's window answers No: the game window opens.
fresh_start
await_question || fail "no full-screen question"
"$xclose" "$dialog"
find_window || fail "closing the question ended the game instead of answering No"
wait_until "$answer_timeout" main_loop_running || fail "the main loop does not run"
point_into "$id"
quit_game 30
[ "$code" -eq 0 ] || fail "exit code $code"
check_log_clean
echo "signals: ok"
