#!/usr/bin/env bash
# with_xserver.sh <command...>: runs one test on an X server of its own, so
# tests run side by side and none meets what another left behind (the
# pointer's place, the keyboard focus, a window). Xvfb picks a free display
# number and writes it once it accepts connections; -noreset keeps it from
# resetting when its last client leaves, as SDL 1.2's first one does.
# Exits with the command's own exit code.
set -u

screen=${VORNA_TEST_SCREEN:-1280x1024x24}
number_file=$(mktemp /tmp/vorna-xserver-XXXXXX)
server=""
child=""
finish() {
  [ -n "$child" ] && kill "$child" 2>/dev/null
  [ -n "$server" ] && kill "$server" 2>/dev/null && wait "$server" 2>/dev/null
  rm -f "$number_file"
}
trap finish EXIT
trap 'exit 143' TERM
trap 'exit 130' INT

Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
server=$!
for _ in $(seq 200); do
  grep -q '^[0-9][0-9]*$' "$number_file" 2>/dev/null && break
  kill -0 "$server" 2>/dev/null || break
  sleep 0.05
done
number=$(head -1 "$number_file")
if ! [[ $number =~ ^[0-9]+$ ]]; then
  echo "with_xserver: Xvfb gave no display number within ten seconds" >&2
  exit 1
fi
export DISPLAY=":$number"

"$@" &
child=$!
wait "$child"
code=$?
child=""
exit "$code"
