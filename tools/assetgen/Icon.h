// The game's desktop icon, composed from its own pictures: sky, sun,
// ground, a tree of the map and a heart, in a rounded square.
#pragma once
#include <string>

#include "tools/assetgen/Image.h"

Image MakeIcon(int size);

// An 8-bit RGBA PNG file.
bool WritePng(const std::string& path, const Image& img);
