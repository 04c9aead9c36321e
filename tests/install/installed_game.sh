#!/usr/bin/env bash
# `cmake --install` into a temporary prefix: the layout, the desktop entry
# and the icons, then the game started from its entry by a user who cannot
# write the installed folders.
# Usage: installed_game.sh <build folder>
set -uo pipefail
build=$(realpath "$1")
source "$(dirname "$0")/installed_run.sh"

make_scratch top prefix
prefix="$top/games-prefix"
cmake --install "$build" --prefix "$prefix" >"$top/install.txt" 2>&1 || die "cmake --install failed: $(tail -5 "$top/install.txt")"
check_tree "$prefix" "$prefix"
play_from_entry "" "$prefix/share/applications/vorna.desktop"
echo "installed game: ok"
