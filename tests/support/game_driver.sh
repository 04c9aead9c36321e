# Sourced by the tests of the real program: starts the game in a copy of its
# run folder, answers the full-screen question, finds the game window, waits
# for what the test expects, and checks the log.
# The caller sets `exe` (the game) before sourcing and may set `launcher`
# (e.g. "valgrind ...") and `answer_timeout` (seconds to wait for the question).
# VORNA_SDL_LIBS, when set, names the folder of the SDL 1.2 library the game
# is to run on (sdl12-compat's); find_window checks the game loaded it.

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
# The keyboard goes to the window under the pointer, as on a fresh server.
# sdl12-compat gives its window the focus with nothing to fall back to, so
# once it ends the focus is none, and a server that never resets (-noreset)
# keeps that into the next test.
root_window=$(xwininfo -root 2>/dev/null | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
[ -z "$root_window" ] || xdotool windowfocus "$root_window" 2>/dev/null
if [ -n "${VORNA_SDL_LIBS:-}" ]; then
  export LD_LIBRARY_PATH="$VORNA_SDL_LIBS${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
fi

fail() {
  echo "FAIL: $*${VORNA_SDL_LIBS:+ (SDL from $VORNA_SDL_LIBS)}"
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

# await_question: waits for the full-screen question; sets `dialog`, false
# when the game ended first or the question never came. A game that cannot
# open the display it was given fails here: the test servers run with
# -noreset, so nothing but the game explains it.
await_question() {
  dialog=""
  for _ in $(seq $((${answer_timeout:-20} * 10))); do
    kill -0 "$pid" 2>/dev/null || return 1
    dialog=$(xdotool search --onlyvisible --name "Confirm" 2>/dev/null | head -1) && [ -n "$dialog" ] && return 0
    sleep 0.1
  done
  return 1
}

# answer_question [key]: answers the question, No (n) unless another key is
# given; false when the game ended first or the question never came.
answer_question() {
  await_question || return 1
  point_into "$dialog"
  xdotool key "${1:-n}"
}

# point_into <window>: moves the pointer into the window, which gives it the
# keyboard (there is no window manager), and lets the program see it come.
point_into() {
  xdotool mousemove --window "$1" 20 20
  sleep 0.3
}

# wait_until <seconds> <command...>: runs the command every tenth of a second
# until it succeeds (true) or the time is up (false).
wait_until() {
  local seconds=$1
  shift
  for _ in $(seq $((seconds * 10))); do
    "$@" && return 0
    sleep 0.1
  done
  "$@"
}

# sdl_library_checked: the game runs on the SDL 1.2 of VORNA_SDL_LIBS when
# that is set (a library that is not there is a failure, not a skip).
sdl_library_checked() {
  [ -n "${VORNA_SDL_LIBS:-}" ] || return 0
  [ -e "$VORNA_SDL_LIBS/libSDL-1.2.so.0" ] || fail "no SDL 1.2 library in $VORNA_SDL_LIBS (scripts/setup-deps installs it)"
  grep -q "$VORNA_SDL_LIBS/libSDL-1.2.so" "/proc/$pid/maps" 2>/dev/null ||
    fail "the game did not load SDL from $VORNA_SDL_LIBS"
}

# find_window: waits for the game window and its main loop, so that keys and
# the pointer go to the window that stays (a loaded machine may show SDL's
# first window before it is replaced); false when the game ended first.
find_window() {
  for _ in $(seq $((${answer_timeout:-60} * 10))); do
    kill -0 "$pid" 2>/dev/null || return 1
    id=$(xdotool search --onlyvisible --name "^KEB SDL OpenGL($|   FPS)" 2>/dev/null | head -1) &&
      [ -n "$id" ] && sdl_library_checked && main_loop_running && return 0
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

# Key presses as a player makes them; the pauses pace the input, the tests
# wait for what they check with wait_until.
hold() { xdotool keydown "$1"; sleep "$2"; xdotool keyup "$1"; sleep 0.2; }
tap() { xdotool key "$1"; sleep "${2:-0.3}"; }

# full_screen_possible: classic SDL 1.2 covers the screen with a window of
# its own; sdl12-compat (SDL 2) asks the window manager for full screen, and
# a bare X server has none.
full_screen_possible() {
  [ -z "${VORNA_SDL_LIBS:-}" ] || xprop -root _NET_SUPPORTED 2>/dev/null | grep -q _NET_WM_STATE_FULLSCREEN
}

# main_loop_running: the caption shows a frame count, so the loop reads keys.
# A window that has gone since it was found (a loaded machine may see the
# game's first window before SDL replaces it) is looked up again.
main_loop_running() {
  xdotool getwindowname "$id" >/dev/null 2>&1 ||
    id=$(xdotool search --onlyvisible --name "^KEB SDL OpenGL($|   FPS)" 2>/dev/null | head -1)
  [[ $(xdotool getwindowname "$id" 2>/dev/null) == "KEB SDL OpenGL   FPS ["*"]" ]]
}

# window_shot <file> [<width>x<height>]: the game window's area of the screen
# (grabbing the GL window itself can stall the game); false when it failed.
window_shot() {
  local pos size=${2:-}
  [ -n "$size" ] || size=$(xdotool getwindowgeometry "$id" | sed -n 's/ *Geometry: //p')
  pos=$(xdotool getwindowgeometry "$id" | sed -n 's/ *Position: \([0-9]*\),\([0-9]*\).*/+\1+\2/p')
  timeout 20 import -window root -crop "$size$pos" +repage "$1" 2>/dev/null
}

# differing_share <picture> <picture> [<crop>]: the share of pixels (of the
# crop, e.g. 200x100+824+668) that differ by more than a tenth.
differing_share() {
  local crop=${3:-}
  convert "$1" "$2" ${crop:+-crop $crop +repage} \
    -compose difference -composite -colorspace gray -threshold 10% -format "%[fx:mean]" info:
}

# share <picture> <fx condition> [<crop>]: the share of pixels meeting it.
share() {
  local crop=${3:-}
  convert "$1" ${crop:+-crop $crop +repage} -fx "$2" -format "%[fx:mean]" info:
}
above() { awk -v a="$1" -v b="$2" 'BEGIN { exit !(a > b) }'; }

# rss_kb: the game's resident memory now.
rss_kb() { awk '/^VmRSS/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo 0; }

# check_log_clean: the starting and terminating lines and no error lines.
check_log_clean() {
  head -1 "$log" | grep -aq 'MSG : Starting Application IN : Initialization' || fail "no starting line"
  tail -1 "$log" | grep -aq 'MSG : Terminating Application IN : Finalization' || fail "no terminating line"
  if grep -aq '^\*\*\* ERROR' "$log"; then fail "error lines in the log"; fi
}

# launch: starts the game (the script's start_game), answers the question and
# waits for its main loop, the pointer in the window.
launch() {
  start_game
  answer_question || fail "no full-screen question"
  find_window || fail "no game window"
  wait_until 60 main_loop_running || fail "the main loop does not run"
  xdotool mousemove --window "$id" 512 384
  sleep 1
}
