#!/usr/bin/env bash
# Redraws docs/assets.png, the picture of all the game's generated data:
# builds the generator, runs it into a scratch folder and converts its
# contact sheet with ImageMagick.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake -S . -B "$build" >/dev/null
cmake --build "$build" --target assetgen -j 2 >/dev/null
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$build/tools/assetgen/assetgen" "$scratch/data" --sheet "$scratch/assets.ppm"
mkdir -p docs
convert "$scratch/assets.ppm" docs/assets.png
echo "wrote docs/assets.png"
