#!/usr/bin/env bash
# The game started twenty times in a row on the test's X server, each start
# ended by SIGTERM as soon as the full-screen question shows: every start
# opens the display and ends cleanly. Nothing is started again; a start the
# display refuses fails the test.
# Usage: starts_in_a_row.sh <vornaSDL.bin>
set -uo pipefail
exe=$1
answer_timeout=60  # a loaded machine starts the game slowly
source "$(dirname "$0")/../support/game_driver.sh"

for start in $(seq 20); do
  rm -f "$log"
  start_game
  await_question || fail "start $start: no full-screen question"
  kill -TERM "$pid"
  wait_exit 30
  [ "$code" -eq 0 ] || fail "start $start: exit code $code"
  if grep -aq '^\*\*\* ERROR' "$log"; then fail "start $start: error lines in the log"; fi
  head -1 "$log" | grep -aq 'MSG : Starting Application IN : Initialization' || fail "start $start: no starting line"
  tail -1 "$log" | grep -aq 'MSG : Terminating Application IN : Finalization' || fail "start $start: no terminating line"
done
echo "20 starts in a row: each showed its question and ended with exit code 0"
