// The world atlas "world.tga": 16 x 8 pictures of 32 x 32 pixels, one per
// tile code, row 0 at the top. Each picture is the code's map symbol.
#pragma once
#include "tools/assetgen/Image.h"

constexpr int kAtlasCell = 32;

Image MakeAtlas();

// The picture of one code; cells of codes 112 and above are left empty.
Image NatureCell(int code, bool* drawn);  // grounds, paths, plants, water, markers
Image BlockCell(int code, bool* drawn);   // walls, houses, crates, statues
