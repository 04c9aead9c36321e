// Tiled's TMX maps: the world written as one (to-tiled) and read back from
// what Tiled saved (from-tiled).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "world/file/AtlasLayout.h"

// The world's tileset: the atlas in code order, tile id = tile code.
const char* const TilesetName = "world tiles";
const char* const TilesetFile = "world-tiles.tsx";
const char* const TilesetImage = "world-tiles.png";
const int TilesetColumns = AtlasColumns;
// The map property holding the world to-tiled converted, from-tiled's base
// for merging: IDENTITY:SIZE:DATA, the file's identity in 16 hexadecimal
// digits, its size in bytes and its bytes zlib-compressed in base64.
const char* const BaseProperty = "vorna base";
// The map property naming the Tiled session and the world it was made from
// (tools/vornamap/TiledSession.h).
const char* const OriginProperty = "vorna origin";

// A refusal and where it stands: Line and Column from 1, or 0 for the file.
struct TTmxMessage {
  std::string File;
  int Line = 0, Column = 0;
  std::string Text;
};

// A world as Tiled shows it: Height rows of Width codes, the top row first.
struct TTmxWorld {
  int Width = 0, Height = 0;
  std::string LayerName;
  std::vector<uint8_t> Codes;
  bool HasBase = false;  // the map has the base property
  std::string Base;      // its value
  std::string Origin;    // the origin property's value, "" without one
};

// Reads the map Tiled saved, its external tilesets, and its one tile layer
// with tiles in it. On failure returns false with the reasons in errors (at
// most a few dozen, the last one counting the rest). Memory and time stay
// bounded whatever the files hold.
bool ReadTmx(const std::string& fileName, TTmxWorld& world, std::vector<TTmxMessage>& errors);
