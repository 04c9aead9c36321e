// A walk over a small world by held keys: the hero stops at water and at a
// wall of blocks, and two Spindors chase it and halt beside it.
#include <algorithm>
#include <cmath>

#include <unistd.h>

#include <cstdlib>
#include <string>

#include "actorsfixture.h"
#include "tests/support/buildpaths.h"
#include "shell/Random.h"
#include "shell/KebSdlMain.h"
#include "world/VornaTiles.h"

namespace {

const uint8_t Water = 9;
const uint8_t Block = 16;

class Walking : public ActorsWorld {
protected:
  // Frames as the game runs them: movement, then the monsters. Walking along
  // the axes, the hero never stands on a blocking tile: the tile of cell
  // (x, z) covers x - 0.5 to x + 0.5, so the tile underfoot is the nearest
  // cell, not the truncated one.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      MoveHero();
      MoveMonsters();
      const long x = std::lrint(hero.X), z = std::lrint(hero.Z);
      ASSERT_TRUE(IsPassableCode(Map.Tiles[x][z])) << "the hero stands on the tile of cell " << x << "," << z;
    }
  }
  void ExpectHaltedBeside(const tmonster* m) {
    EXPECT_EQ(m->Motion, 2) << m->Name << " at " << m->X << "," << m->Z;
    const double dx = std::fabs(hero.X - m->X), dz = std::fabs(hero.Z - m->Z);
    EXPECT_LT(std::max(dx, dz), 2.0) << m->Name;
    EXPECT_GT(std::max(dx, dz), 1.9) << m->Name << " halted at the edge of its reach";
  }
};

class Walk : public Walking {
protected:
  void SetUp() override {
    Walking::SetUp();
    Map.ColumnCount = 160;
    Map.LineCount = 120;
    Fill(100, 20, 140, 20, Water);  // a river across the hero's way north
    Fill(125, 0, 125, 19, Block);   // a wall east of the start
  }
};

TEST_F(Walk, HeroStopsAtWaterAndBlocksWhileSpindorsChaseAndHalt) {
  tmonster* red = AddSpindor(hero.X - 6, hero.Z - 4);
  tmonster* blue = AddSpindor(hero.X + 4, hero.Z - 6);

  Hold({SDLK_UP});
  Frames(200);
  EXPECT_EQ(hero.X, 116.0f);
  EXPECT_GE(hero.Z, 18.4f);
  EXPECT_LT(hero.Z, 18.5f) << "one more step would look into the river";
  EXPECT_EQ(hero.NextZ, 20);

  Hold({SDLK_RIGHT});
  Frames(45);
  EXPECT_EQ(hero.Dir, 180);

  Hold({SDLK_UP});
  Frames(200);
  EXPECT_GE(hero.X, 123.4f);
  EXPECT_LT(hero.X, 123.5f) << "one more step would look into the wall";
  EXPECT_NEAR(hero.Z, 18.45, 0.06);

  Hold({});
  Frames(2000);
  for (tmonster* m : {red, blue}) ExpectHaltedBeside(m);
  const double redX = red->X, redZ = red->Z;
  Frames(100);
  EXPECT_EQ(red->X, redX);
  EXPECT_EQ(red->Z, redZ);
}

// The world the game ships with, once the data generator has written it.
class GeneratedWorld : public Walking {
protected:
  void SetUp() override {
    Walking::SetUp();
    const std::string map = RunFile(TDataMaker::WorldMap);
    ASSERT_EQ(access(map.c_str(), R_OK), 0) << "no generated map " << map;
    LoadMap(map);
    ComputeViewTables();
  }
};

TEST_F(GeneratedWorld, HeroWalksEachWayUntilStoppedAndSpindorsCatchUp) {
  ASSERT_TRUE(IsPassableCode(Map.Tiles[116][5])) << "the start is open ground";
  RandSeed(5);
  tmonster* red = AddSpindor(hero.X + 2 * (Random(6) - 3), hero.Z + 2 * (Random(6) - 3));
  tmonster* blue = AddSpindor(hero.X + 2 * (Random(6) - 3), hero.Z + 2 * (Random(6) - 3));

  float walked = 0;
  for (int32_t heading : {90, 180, 270, 360}) {
    Hold({SDLK_RIGHT});
    Frames(heading == 90 ? 0 : 45);
    ASSERT_EQ(hero.Dir, heading);
    const float startX = hero.X, startZ = hero.Z;
    Hold({SDLK_UP});
    Frames(3000);
    ASSERT_FALSE(HasFatalFailure());
    walked += std::fabs(hero.X - startX) + std::fabs(hero.Z - startZ);
    const float stopX = hero.X, stopZ = hero.Z;
    Frames(1);
    EXPECT_EQ(hero.X, stopX) << "stopped facing " << heading;
    EXPECT_EQ(hero.Z, stopZ) << "stopped facing " << heading;
  }
  EXPECT_GT(walked, 4.0f) << "there is somewhere to walk";

  Hold({});
  Frames(5000);
  ExpectHaltedBeside(red);
  ExpectHaltedBeside(blue);
}

}  // namespace
