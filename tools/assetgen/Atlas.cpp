/*
 * Copies each drawn code's picture into its atlas slot.
 */
#include "tools/assetgen/Atlas.h"

Image MakeAtlas() {
  Image atlas(AtlasColumns * kAtlasCell, AtlasRows * kAtlasCell, Color{0.2f, 0.2f, 0.2f, 1});
  for (int code = 0; code < TileCodeCount; ++code) {
    bool drawn = false;
    Image cell = NatureCell(code, &drawn);
    // BlockCell is tried when NatureCell has no picture; a code neither draws keeps the grey
    // background.
    if (!drawn) cell = BlockCell(code, &drawn);
    if (!drawn) continue;
    int ox = AtlasSlot(code).Column * kAtlasCell, oy = AtlasSlot(code).Row * kAtlasCell;
    for (int y = 0; y < kAtlasCell; ++y)
      for (int x = 0; x < kAtlasCell; ++x) atlas.At(ox + x, oy + y) = cell.At(x, y);
  }
  return atlas;
}
