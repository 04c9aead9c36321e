// The world atlas: one picture a tile code in a grid of AtlasColumns by
// AtlasRows, in code order from the top left, a row at a time. The game
// cuts its tiles from it, the data generator paints it and vornamap reads
// it. Header only, so the tools need no GL.
#pragma once
#include "world/file/TileCodes.h"

const int AtlasColumns = 16, AtlasRows = 8;
static_assert(TileCodeCount <= AtlasColumns * AtlasRows, "every tile code has a picture in the atlas");

// Where code's picture sits: its column from the left, its row from the top.
struct TAtlasSlot {
  int Column, Row;
};
constexpr TAtlasSlot AtlasSlot(int code) { return {code % AtlasColumns, code / AtlasColumns}; }
