# Sourced by the reliability scripts: starts the real game in a copy of its
# run folder, answers the full-screen question and finds the game window.
# The caller sets `exe` (the game) before sourcing and may set `launcher`
# (e.g. "valgrind ...") and `answer_timeout` (seconds to wait for the question).

run=$(dirname "$exe")
work=$(mktemp -d /tmp/vorna-rel-XXXXXX)
pid=""
id=""
cleanup_game() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null
  chmod -R u+w "$work" 2>/dev/null
  rm -rf "$work"
}
trap cleanup_game EXIT
cp -r "$run/." "$work/"
rm -f "$work/vornaSDL.log" "$work"/*.bin.log
log="$work/vornaSDL.log"
# Only X: when the X server refuses a connection SDL would otherwise fall
# back to drawing in the terminal with libcaca, and no window would come.
export SDL_VIDEODRIVER=x11

fail() {
  echo "FAIL: $*"
  [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && echo "(the game is still running)"
  echo "--- log:"; tr -d '\0' <"$log" 2>/dev/null
  echo "--- standard error, last lines:"; tail -5 "$work/stderr.txt" 2>/dev/null
  exit 1
}

# start_game: launches the game in the work folder, in the background.
start_game() {
  (cd "$work" && exec ${launcher:-} ./vornaSDL.bin) >"$work/stderr.txt" 2>&1 &
  pid=$!
}

# x_refused: the game ended because the X server refused its connection,
# which a busy X server now and then does; such a run tells nothing about
# the game and is started again.
x_refused() {
  ! kill -0 "$pid" 2>/dev/null && grep -aq "MSG : Unable to open SDL: .* IN : WinMain" "$log"
}

# answer_question: says no to full screen; false when the game ended first
# or the question never came.
answer_question() {
  local dialog="" restarts=0
  for _ in $(seq $((${answer_timeout:-20} * 10))); do
    if x_refused && ((restarts++ < 3)); then
      echo "the X server refused the game; starting it again"
      wait "$pid" 2>/dev/null
      start_game
    fi
    kill -0 "$pid" 2>/dev/null || return 1
    dialog=$(xdotool search --onlyvisible --name "Confirm" 2>/dev/null | head -1) && [ -n "$dialog" ] && break
    sleep 0.1
  done
  [ -n "$dialog" ] || return 1
  xdotool mousemove --window "$dialog" 20 20
  sleep 0.3
  xdotool key n
}

# find_window: waits for the game window; false when the game ended first.
find_window() {
  for _ in $(seq $((${answer_timeout:-20} * 10))); do
    kill -0 "$pid" 2>/dev/null || return 1
    id=$(xdotool search --onlyvisible --name "^KEB SDL OpenGL($|   FPS)" 2>/dev/null | head -1) && [ -n "$id" ] && return 0
    sleep 0.1
  done
  return 1
}

# wait_exit <seconds>: waits for the game to end; sets `code`, or kills it
# and fails after the given time.
wait_exit() {
  for _ in $(seq $(($1 * 10))); do
    if ! kill -0 "$pid" 2>/dev/null; then
      wait "$pid" && code=0 || code=$?
      pid=""
      return 0
    fi
    sleep 0.1
  done
  fail "the game did not end within $1 s (hang)"
}

# quit_game <seconds>: Escape, then wait for the end.
quit_game() {
  xdotool keydown Escape
  wait_exit "$1"
  xdotool keyup Escape
}

hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.2; }
tap() { xdotool key "$1"; sleep "${2:-0.3}"; }

# rss_kb: the game's resident memory now.
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0; }

# check_log_clean: the starting and terminating lines and no error lines.
check_log_clean() {
  head -1 "$log" | grep -aq 'MSG : Starting Application IN : Initialization' || fail "no starting line"
  tail -1 "$log" | grep -aq 'MSG : Terminating Application IN : Finalization' || fail "no terminating line"
  if grep -aq '^\*\*\* ERROR' "$log"; then fail "error lines in the log"; fi
}
