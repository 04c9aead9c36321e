// A walk over a small world by held keys: the hero stops at water and at a
// wall of blocks, and two Spindors chase it and halt beside it.
#include <algorithm>
#include <cmath>

#include "actorsfixture.h"
#include "shell/KebSdlMain.h"
#include "world/VornaTiles.h"

namespace {

const uint8_t Water = 9;
const uint8_t Block = 16;

class Walk : public ActorsWorld {
protected:
  void SetUp() override {
    ActorsWorld::SetUp();
    Map.ColumnCount = 160;
    Map.LineCount = 120;
    Fill(100, 20, 140, 20, Water);  // a river across the hero's way north
    Fill(125, 0, 125, 19, Block);   // a wall east of the start
  }

  // One frame as the game runs it: movement, then the monsters.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      MoveHero();
      AnimateMonsters();
      ASSERT_TRUE(IsPassableCode(Map.Tiles[hero.CellX][hero.CellZ]))
          << "the hero stands in cell " << hero.CellX << "," << hero.CellZ;
    }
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
  for (tmonster* m : {red, blue}) {
    EXPECT_EQ(m->Motion, 2) << m->X << "," << m->Z;
    const double dx = std::fabs(hero.X - m->X), dz = std::fabs(hero.Z - m->Z);
    EXPECT_LT(std::max(dx, dz), 2.0);
    EXPECT_GT(std::max(dx, dz), 1.9) << "halted at the edge of its reach";
  }
  const double redX = red->X, redZ = red->Z;
  Frames(100);
  EXPECT_EQ(red->X, redX);
  EXPECT_EQ(red->Z, redZ);
}

}  // namespace
