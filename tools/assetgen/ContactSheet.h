// One picture of all the generated data for people: every texture, the
// atlas with its codes, the font pictures and the whole map from above.
#pragma once
#include <vector>

#include "tools/assetgen/Image.h"
#include "tools/assetgen/Textures.h"
#include "tools/assetgen/WorldMap.h"

Image MakeContactSheet(const std::vector<TextureFile>& textures, const Image& atlas,
                       const Image& fontGrid, const Image& glyphStrip, const WorldMap& map);
