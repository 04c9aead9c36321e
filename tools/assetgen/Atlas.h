// The world atlas (world/file/AtlasLayout.h) in pictures of 32 x 32 pixels.
// Each picture is the code's map symbol.
#pragma once
#include "tools/assetgen/Image.h"
#include "world/file/AtlasLayout.h"

constexpr int kAtlasCell = 32;

Image MakeAtlas();

// The picture of one code; cells of codes 112 and above are left empty.
Image NatureCell(int code, bool* drawn);  // grounds, paths, plants, water, markers
Image BlockCell(int code, bool* drawn);   // walls, houses, crates, statues
