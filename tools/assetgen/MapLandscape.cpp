// The land before anyone built on it: grounds, snow, rivers and lakes with
// beaches, forests, hills and rocks, and a rim of hills round the world.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/MapCanvas.h"
#include "world/file/TileCodes.h"

namespace {

using namespace codes;

template <class L>
uint8_t Pick(const L& list, int x, int z, uint32_t seed) {
  // The list must not be empty, as its size is the divisor.
  return list[Hash(x, z, seed) % list.size()];
}

bool IsOpenGround(uint8_t c) { return c == BrownGround || c == WhiteGround; }

void PaintGroundsAndWater(WorldMap& map) {
  for (int z = 1; z <= WorldMap::Lines; ++z)
    for (int x = 0; x < WorldMap::Width; ++x) {
      uint8_t c = IsSnowArea(x, z) ? WhiteGround : BrownGround;
      bool river = DistanceToLine(x, z, NorthRiver()) < 1.6f || DistanceToLine(x, z, EastRiver()) < 1.6f ||
                   DistanceToLine(x, z, WestRiver()) < 1.5f;
      // Any water code will do here, since FinishWater chooses the final one from the neighbouring
      // land.
      if (river || InCentralLake(x, z) || InSouthPond(x, z)) c = WaterByBanks[0];
      map.Set(x, z, c);
    }
}

// Beaches round the lakes, patches of sand along the rivers.
void PaintBeaches(WorldMap& map) {
  WorldMap before = map;
  for (int z = 1; z <= WorldMap::Lines; ++z)
    for (int x = 0; x < WorldMap::Width; ++x) {
      // Snowy shores stay white, as sand replaces brown ground only.
      if (before.Get(x, z) != BrownGround) continue;
      // Lakes get sand up to two cells away, diagonals included; rivers get it only on touching
      // cells, where the noise allows.
      bool nearLake = false, nearWater = false;
      for (int dz = -2; dz <= 2; ++dz)
        for (int dx = -2; dx <= 2; ++dx) {
          if (!IsWaterCode(before.Get(x + dx, z + dz)) || !before.Inside(x + dx, z + dz)) continue;
          if (InCentralLake(x + dx, z + dz) || InSouthPond(x + dx, z + dz)) nearLake = true;
          if (std::abs(dx) <= 1 && std::abs(dz) <= 1) nearWater = true;
        }
      if (nearLake || (nearWater && MapNoise(x, z, 3, 21) > 0.5f)) map.Set(x, z, Sand);
    }
}

struct Area {
  int X0, Z0, X1, Z1;
  bool Contains(int x, int z) const { return x >= X0 && x <= X1 && z >= Z0 && z <= Z1; }
};

void PaintForestsAndHills(WorldMap& map) {
  const Area greenWood{6, 28, 62, 84}, autumnWood{124, 72, 172, 100};
  // greenHills overlaps greenWood at x 58 to 62, z 28 to 46; the wood wins there because it is
  // tested first.
  const Area greenHills{58, 10, 88, 46}, brownHills{146, 4, 174, 58};
  for (int z = 1; z <= WorldMap::Lines; ++z)
    for (int x = 0; x < WorldMap::Width; ++x) {
      uint8_t c = map.Get(x, z);
      // Water and sand stay as they are, so the passes that lay them must come first.
      if (!IsOpenGround(c)) continue;
      // dense varies smoothly and forms thickets; dot differs from cell to cell and scatters
      // single things.
      float dense = MapNoise(x, z, 6, 31), dot = Hash01(x, z, 32);
      if (c == WhiteGround) {
        if (dense > 0.56f) map.Set(x, z, WhiteTree);
        else if (MapNoise(x, z, 5, 33) > 0.66f) map.Set(x, z, Pick(SnowMounds, x, z, 34));
        else if (dot < 0.01f) map.Set(x, z, WhiteTree);
      } else if (greenWood.Contains(x, z)) {
        if (dense > 0.47f) map.Set(x, z, dot < 0.12f ? OrangeTree : GreenTree);
        else if (dot < 0.02f) map.Set(x, z, GreenRocks);
      } else if (autumnWood.Contains(x, z)) {
        if (dense > 0.47f) map.Set(x, z, dot < 0.2f ? GreenTree : OrangeTree);
        else if (dot < 0.02f) map.Set(x, z, BrownRocks);
      } else if (greenHills.Contains(x, z)) {
        // Mounds where the noise is high, with scattered rocks in the narrow band just below, at
        // the foot of the hills.
        float hill = MapNoise(x, z, 5, 35);
        if (hill > 0.56f) map.Set(x, z, Pick(GreenMounds, x, z, 36));
        else if (hill > 0.53f && dot < 0.3f) map.Set(x, z, GreenRocks);
      } else if (brownHills.Contains(x, z)) {
        float hill = MapNoise(x, z, 5, 37);
        if (hill > 0.55f) map.Set(x, z, Pick(BrownMounds, x, z, 38));
        else if (hill > 0.5f && dot < 0.35f) map.Set(x, z, BrownRocks);
      } else if (dot < 0.025f) {
        map.Set(x, z, dot < 0.012f ? GreenTree : OrangeTree);  // lone trees in the fields
      } else if (dot > 0.993f) {
        map.Set(x, z, BrownRocks);
      }
    }
}

void PaintMeadows(WorldMap& map) {
  for (int z = 1; z <= WorldMap::Lines; ++z)
    for (int x = 0; x < WorldMap::Width; ++x) {
      // Flowers take what the forests left. Painted earlier, they would keep trees away, because
      // IsOpenGround rejects flower cells.
      if (map.Get(x, z) != BrownGround) continue;
      float bloom = MapNoise(x, z, 4, 41);
      if (bloom > 0.7f) map.Set(x, z, Hash01(x, z, 42) < 0.5f ? RedFlowers : BlueFlowers);
    }
}

// Hills all round the edge, thicker in places, so the world ends in a
// landscape rather than a line.
void PaintRim(WorldMap& map) {
  for (int z = 1; z <= WorldMap::Lines; ++z)
    for (int x = 0; x < WorldMap::Width; ++x) {
      // 0 on the outermost cells; z counts from 1, hence z - 1.
      int edge = std::min({x, WorldMap::Width - 1 - x, z - 1, WorldMap::Lines - z});
      // Between 2 and 5, so the two outermost rings are filled wherever there is no water, and
      // rivers still run out through the rim.
      float depth = 2 + 3 * MapNoise(x, z, 4, 51);
      if (edge >= depth || IsWaterCode(map.Get(x, z))) continue;
      // Asks IsSnowArea rather than the cell, which may hold a tree by now and no longer show its
      // ground.
      if (IsSnowArea(x, z)) map.Set(x, z, Pick(SnowMounds, x, z, 52));
      else if (x > 100 && z < 60) map.Set(x, z, Pick(BrownMounds, x, z, 53));
      else map.Set(x, z, Hash01(x, z, 54) < 0.5f ? Pick(GreenMounds, x, z, 55) : Pick(BrownMounds, x, z, 56));
    }
}

}  // namespace

void PaintLandscape(WorldMap& map) {
  // Later passes read the codes earlier ones left: beaches look for water, forests and meadows for
  // bare ground, and the rim covers anything but water.
  PaintGroundsAndWater(map);
  PaintBeaches(map);
  PaintForestsAndHills(map);
  PaintMeadows(map);
  PaintRim(map);
}
