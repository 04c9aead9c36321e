#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the layout, the desktop entry
# and the icons, then the game started from its entry by a user who cannot
# write the installed folders; that user's edited world is saved in their
# data folder, and the next start reads it and saves it there again.
# Usage: installed_game.sh <build folder>
set -uo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/installed_run.sh"

make_scratch top prefix
prefix="$top/games-prefix"
cmake --install "$build" --prefix "$prefix" >"$top/install.txt" 2>&1 || die "cmake --install failed: $(tail -5 "$top/install.txt")"
check_tree "$prefix" "$prefix"
play_from_entry "" "$prefix/share/applications/vorna.desktop"

# replay: the game again from the entry, as the same user, into its main loop.
replay() {
  rm -f "$log"
  start_game
  answer_question || fail "no full-screen question"
  find_window || fail "no game window"
  wait_until "$answer_timeout" main_loop_running || fail "the main loop does not run"
  xdotool mousemove --window "$id" 512 384
  sleep 1
}
own="$home/.local/share/vorna/map.txt"
cp "$data/map.txt" "$top/shipped.txt"
replay
grep -aq "Reading the world from $data/map.txt" "$log" || fail "the log does not name the shipped map"
tap F2
tap bracketright
tap space
tap ctrl+s
wait_until 60 test -e "$own" || fail "Ctrl+S wrote no $own"
quit_game 30
check_log_clean
cmp -s "$own" "$top/shipped.txt" && fail "the saved world is the shipped one"
cmp -s "$data/map.txt" "$top/shipped.txt" || fail "the installed map changed"
cp "$own" "$top/own.txt"
replay
grep -aq "Reading the world from $own" "$log" || fail "the next start did not read the player's world"
tap F2
tap ctrl+s
# The first save of a run keeps the map it read as the backup.
wait_until 60 cmp -s "$own.bak" "$top/own.txt" || fail "the save's backup is not the player's world"
quit_game 30
check_log_clean
cmp -s "$own" "$top/own.txt" || fail "Ctrl+S after the restart did not keep the player's world"
echo "installed game: ok"
