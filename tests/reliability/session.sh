#!/usr/bin/env bash
# One scripted session of the real game: start, walk, every switch key, the
# map view, view distance up and down, Escape. Under valgrind with
# --valgrind <suppressions>: memcheck must find no invalid read or write and
# no use of uninitialised memory in the game's own code.
# Usage: session.sh <vornaSDL.bin> [--valgrind <suppressions file>]
set -uo pipefail
exe=$1
here=$(cd "$(dirname "$0")" && pwd)
slow=1
if [ "${2:-}" = "--valgrind" ]; then
  supp=$(realpath "$3")
  report=$(mktemp /tmp/vorna-memcheck-XXXXXX.txt)
  launcher="valgrind --tool=memcheck --error-exitcode=99 --track-origins=yes --num-callers=30 --suppressions=$supp --gen-suppressions=all --log-file=$report"
  # Software GL without the LLVM just-in-time compiler: slower, but nothing
  # memcheck cannot follow.
  export LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=softpipe
  answer_timeout=240
  slow=4
fi
source "$here/../support/game_driver.sh"
export SDL_AUDIODRIVER=${SDL_AUDIODRIVER:-dummy}

start_game
answer_question || fail "no full-screen question"
find_window || fail "no game window"
xdotool mousemove --window "$id" 512 384
sleep $((2 * slow))
hold Up $((2 * slow))
hold Left 1
hold Down 1
hold Right 1
for key in b c t d f l r w x z; do tap "$key" "$slow"; tap "$key" "$slow"; done
tap p "$slow"; tap p "$slow"
xdotool keydown m; sleep 0.5; xdotool keyup m
tap Tab $((2 * slow))
hold Up 1
hold Next 0.5
hold Prior 0.5
tap Tab $((2 * slow))
quit_game $((60 * slow))
if [ -n "${report:-}" ]; then
  echo "--- memcheck summary:"
  grep -E "ERROR SUMMARY|definitely lost|Invalid|uninitialised" "$report" | head -20
  [ "$code" -ne 99 ] || { echo "memcheck found errors, full report: $report"; sed -n '1,200p' "$report"; exit 1; }
  cp "$report" "${MEMCHECK_REPORT:-/tmp/vorna-memcheck-last.txt}" 2>/dev/null; rm -f "$report"
fi
[ "$code" -eq 0 ] || fail "exit code $code"
check_log_clean
echo "session: ok"
