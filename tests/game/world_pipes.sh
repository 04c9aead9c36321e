#!/usr/bin/env bash
# A world folder from anyone, on the real game: each file the game reads in
# it is a named pipe with no writer (reading one waits for ever). Each case
# ends in its clear log line, the game keeps the player's work, and the game
# ends on Escape or on the first SIGTERM with exit code 0, every step within
# its time limit.
#   autosave  map.autosave.txt: passed over at start; the next autosave
#             takes its place
#   note      map.autosave.txt.world beside an autosave: the autosave is
#             kept aside, byte for byte, as one naming no world
#   lock      map.txt.lock: no lock, no edit mode (no autosave after a paint);
#             as root, and as a player who may only read it (nobody)
#   backup    map.txt.bak: the first Ctrl+S puts the backup in its place
#   followed  map.txt replaced by a pipe while the game runs: the world on
#             screen stays; Ctrl+S makes no backup of the pipe and saves
#   own       the player's own world in the data folder (the game folder
#             read-only, as nobody): the shipped world is played
# The world itself as a pipe at start is a row of the fault matrix.
# Usage: world_pipes.sh <vornaSDL.bin> [case-name filter]
set -uo pipefail
exe=$(realpath "$1") filter=${2:-}
here=$(cd "$(dirname "$0")" && pwd)
root=false
[ "$(id -u)" -eq 0 ] && root=true

# name | pipe | user (self or nobody) | end (Escape or TERM) | the log line (grep -F, $work stands for the folder)
cases=$(cat <<'TABLE'
autosave|map.autosave.txt|self|Escape|MSG : $work/map.autosave.txt is a named pipe, not a file of unsaved edits: not read IN : [LoadMap]
note|map.autosave.txt.world|self|TERM|MSG : Unsaved edits that name no world they were made on (their note is a named pipe) are kept as $work/map.autosave-kept-
lock|map.txt.lock|self|Escape|(the lock file $work/map.txt.lock cannot be opened: it is a named pipe, not a regular file): this game plays it without edit mode
lock-player|map.txt.lock|nobody|TERM|(the lock file $work/map.txt.lock cannot be opened: it is a named pipe, not a regular file): this game plays it without edit mode
backup|map.txt.bak|self|Escape|MSG : $work/map.txt.bak is a named pipe: the backup takes its place IN : [SaveMap]
followed|map.txt|self|TERM|MSG : The world on disk cannot be read (map file : $work/map.txt not found: it is a named pipe, not a regular file): the game keeps the world it shows IN : [Editor]
own|map.txt|nobody|Escape|/.local/share/vorna/map.txt is a named pipe, not a world file: the shipped world is read IN : [LoadMap]
TABLE
)

regular() { [ -f "$1" ] && [ ! -p "$1" ] && [ ! -L "$1" ]; }
logged() { grep -aqF -- "$1" "$log"; }

# as_player: the game runs as nobody (root only; otherwise as this user,
# for whom a pipe of mode 0444 is as unwritable as root's is to nobody).
as_player() {
  chmod 755 "$work"
  ! $root || chown -R 65534:65534 "$work"
  ! $root || launcher="setpriv --reuid=65534 --regid=65534 --clear-groups"
}

# run_case <name> <pipe> <user> <end> <line>: in a subshell of its own.
run_case() {
  local name=$1 pipe=$2 user=$3 end=$4 line=$5
  exe=$exe answer_timeout=60  # a loaded machine starts the game slowly
  source "$here/../support/game_driver.sh"
  export SDL_AUDIODRIVER=dummy XDG_STATE_HOME="$work/state" XDG_DATA_HOME="" HOME="$work/home"
  mkdir -p "$HOME" "$XDG_STATE_HOME"
  cp "$work/map.txt" "$work/shipped.txt"
  [ "$user" = nobody ] && as_player
  case $name in
    note)
      cp "$work/map.txt" "$work/map.autosave.txt"
      mkfifo "$work/$pipe" ;;
    followed) ;;  # the pipe comes while the game runs
    own)
      mkdir -p "$HOME/.local/share/vorna"
      mkfifo -m 644 "$HOME/.local/share/vorna/map.txt"
      ! $root || chown -R 65534:65534 "$HOME"
      chmod 555 "$work"  # the world is the player's own copy
      log="$XDG_STATE_HOME/vorna/vornaSDL.log" ;;
    *) mkfifo -m 444 "$work/$pipe" ;;  # owned by root when the game is nobody
  esac
  line=${line//\$work/$work}
  start_game
  answer_question || fail "no full-screen question"
  find_window || fail "no game window: the game ended or waits"
  wait_until 60 main_loop_running || fail "the main loop does not run"
  xdotool mousemove --window "$id" 512 384
  sleep 1
  case $name in
    autosave)
      tap F2
      tap shift+bracketright  # a tile the cell ahead does not hold
      tap space
      wait_until 30 regular "$work/map.autosave.txt" || fail "no autosave in the pipe's place" ;;
    note)
      kept=$(ls "$work"/map.autosave-kept-*.txt 2>/dev/null | head -1)
      [ -n "$kept" ] && cmp -s "$kept" "$work/shipped.txt" || fail "the autosave is not kept byte for byte"
      [ ! -e "$work/map.autosave.txt.world" ] || fail "the pipe stays beside the kept autosave" ;;
    lock | lock-player)
      tap F2
      tap shift+bracketright
      tap space
      sleep 2  # an edit reaches the autosave within a second
      [ ! -e "$work/map.autosave.txt" ] || fail "the edit mode ran without the lock" ;;
    backup)
      tap F2
      tap shift+bracketright
      tap space
      tap ctrl+s
      wait_until 30 regular "$work/map.txt.bak" || fail "no backup in the pipe's place"
      cmp -s "$work/map.txt.bak" "$work/shipped.txt" || fail "the backup is not the world as loaded"
      ! cmp -s "$work/map.txt" "$work/shipped.txt" || fail "Ctrl+S saved nothing" ;;
    followed)
      mkfifo "$work/pipe.new" && mv "$work/pipe.new" "$work/map.txt"
      wait_until 30 logged "$line" || fail "no line about the pipe that replaced the world"
      tap F2
      tap shift+bracketright
      tap space
      tap ctrl+s
      wait_until 30 regular "$work/map.txt" || fail "Ctrl+S did not save the world in the pipe's place"
      ! cmp -s "$work/map.txt" "$work/shipped.txt" || fail "the saved world lacks the edit"
      [ ! -e "$work/map.txt.bak" ] || fail "a backup was made of a pipe"
      logged "MSG : $work/map.txt is not kept as a backup: it is a named pipe, not a regular file IN : [SaveMap]" ||
        fail "the log does not say why no backup was made" ;;
    own)
      logged "Reading the world from $work/map.txt IN" || fail "the shipped world is not the one read" ;;
  esac
  kill -0 "$pid" 2>/dev/null || fail "the game ended during play"
  if [ "$end" = TERM ]; then
    kill -TERM "$pid"
    wait_exit 30
  else
    quit_game 30
  fi
  [ "$code" -eq 0 ] || fail "exit code $code"
  head -1 "$log" | grep -aq 'MSG : Starting Application IN : Initialization' || fail "no starting line"
  tail -1 "$log" | grep -aq 'MSG : Terminating Application IN : Finalization' || fail "no terminating line"
  logged "$line" || fail "no line '$line'"
  chmod 755 "$work"
}

failed=0 count=0
while IFS='|' read -r name pipe user end line; do
  [ -z "$filter" ] || [[ $name == *$filter* ]] || continue
  count=$((count + 1))
  began=$SECONDS
  out=$(run_case "$name" "$pipe" "$user" "$end" "$line" 2>&1 </dev/null)
  if [ $? -eq 0 ]; then
    printf '%-12s %-22s %-6s %-6s ok (%d s)\n' "$name" "$pipe" "$user" "$end" $((SECONDS - began))
  else
    printf '%-12s %-22s %-6s %-6s FAILED\n%s\n' "$name" "$pipe" "$user" "$end" "$out"
    failed=$((failed + 1))
  fi
done <<<"$cases"
echo "world pipes: $((count - failed)) of $count cases pass"
[ "$count" -gt 0 ] && [ "$failed" -eq 0 ]
