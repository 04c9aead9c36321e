#!/usr/bin/env bash
# The shipped world comes back: with map.txt removed from the run folder,
# the build step scripts/play runs brings it back byte for byte; a world the
# player changed is never replaced, also on the next build; and the build's
# stamp lies nowhere near the world.
# Usage: play_reset.sh <build folder> <assetgen> <source folder>
set -uo pipefail
build=$(realpath "$1") assetgen=$2 source=$3
run=$build/run map=$build/run/map.txt
scratch=$(mktemp -d /tmp/vorna-reset-XXXXXX)
die() { echo "FAIL: $*"; exit 1; }
# The run folder is the build's own: its world goes back as it was.
[ -f "$map" ] && cp -p "$map" "$scratch/kept.txt"
restore() {
  if [ -f "$scratch/kept.txt" ]; then cp -p "$scratch/kept.txt" "$map"; fi
  rm -rf "$scratch"
}
trap restore EXIT

# The target scripts/play builds, read from the script itself.
target=$(grep -o -- '--target [A-Za-z_]*' "$source/scripts/play" | head -1 | cut -d' ' -f2)
[ -n "$target" ] || die "no --target in scripts/play"
play_build() {
  cmake --build "$build" --target "$target" >"$scratch/build.txt" 2>&1 || die "the build failed: $(tail -5 "$scratch/build.txt")"
}

ASAN_OPTIONS=detect_leaks=0 "$assetgen" "$scratch/shipped" >/dev/null || die "the generator failed"
cmp -s "$scratch/shipped/map.txt" /dev/null && die "the generator wrote an empty world"

rm -f "$map"
play_build
[ -f "$map" ] || die "map.txt is not back after building $target"
cmp -s "$map" "$scratch/shipped/map.txt" || die "map.txt came back, but not as the shipped world"
for stray in "$run"/*.stamp; do
  [ -e "$stray" ] && die "a build file in the run folder: $stray"
done

# A world of the player's: kept when the data step runs again (a data file
# gone makes it run) and on a build with nothing to do.
mine=$'5,5,\n48,48,\n'
printf '%s' "$mine" >"$map"
rm -f "$run/font.tga"
play_build
[ -f "$run/font.tga" ] || die "the data step did not run: font.tga is not back"
grep -q "holds a world of your own" "$scratch/build.txt" ||
  die "the data step did not say it left the world alone: $(tail -5 "$scratch/build.txt")"
play_build
[ "$(cat "$map"; echo x)" = "${mine}x" ] || die "the build replaced the player's world"
echo "play reset: ok"
