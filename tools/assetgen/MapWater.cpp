// Water cells take the code whose picture shows banks on the sides where
// land lies; some open water gets lilies, reeds, fish or a boat.
#include "tools/assetgen/MapCanvas.h"
#include "world/file/TileCodes.h"

void FinishWater(WorldMap& map) {
  using namespace codes;
  auto land = [&](int x, int z) {
    if (!map.Inside(x, z)) return false;  // rivers run on past the edge
    uint8_t c = map.Get(x, z);
    return !IsWaterCode(c) && c != BridgeAcross && c != BridgeUpDown;
  };
  WorldMap before = map;
  for (int z = 1; z <= WorldMap::Lines; ++z)
    for (int x = 0; x < WorldMap::Width; ++x) {
      if (!IsWaterCode(before.Get(x, z))) continue;
      int banks = (land(x, z + 1) ? 1 : 0) | (land(x + 1, z) ? 2 : 0) | (land(x, z - 1) ? 4 : 0) |
                  (land(x - 1, z) ? 8 : 0);
      uint8_t code = WaterByBanks[banks];
      if (banks == 0 && Hash01(x, z, 61) < 0.08f) code = WaterDecor[Hash(x, z, 62) % WaterDecor.size()];
      map.Set(x, z, code);
    }
}
