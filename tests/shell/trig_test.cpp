#include <gtest/gtest.h>

#include <cmath>

#include "shell/KebSdlMain.h"
#include "shell/TrigTables.h"

// A heading of d degrees points to (CosTable[d], SinTable[d]) on the unit
// circle: the hero's and the monsters' steps and the flare's rays take their
// direction from it. Known points, the signs of each quarter of the turn and
// an even step of one degree all round.
TEST(TrigTables, GiveThePointOfTheUnitCircleOfEachWholeDegree) {
  const double h = 0.7071067812, r3 = 0.8660254038;
  const struct {
    int Degree;
    double Cos, Sin;
  } known[] = {{0, 1, 0},     {1, 0.9998476952, 0.0174524064}, {30, r3, 0.5}, {45, h, h},     {60, 0.5, r3},
               {90, 0, 1},    {135, -h, h},                    {180, -1, 0},  {225, -h, -h},  {270, 0, -1},
               {300, 0.5, -r3}, {359, 0.9998476952, -0.0174524064}, {360, 1, 0}};
  for (const auto& k : known) {
    EXPECT_NEAR(SDLSystem.CosTable[k.Degree], k.Cos, 1e-9) << k.Degree;
    EXPECT_NEAR(SDLSystem.SinTable[k.Degree], k.Sin, 1e-9) << k.Degree;
  }
  const double step = 2 * std::sin(M_PI / 360);  // the chord of one degree
  for (int d = 0; d <= 360; ++d) {
    const double c = SDLSystem.CosTable[d], s = SDLSystem.SinTable[d];
    EXPECT_NEAR(c * c + s * s, 1, 1e-12) << d;
    // Each quarter of the turn keeps its signs.
    const int sinSign = d % 180 == 0 ? 0 : d < 180 ? 1 : -1;
    const int cosSign = d % 180 == 90 ? 0 : d < 90 || d > 270 ? 1 : -1;
    if (sinSign != 0) {
      EXPECT_EQ(s > 0 ? 1 : -1, sinSign) << d;
    }
    if (cosSign != 0) {
      EXPECT_EQ(c > 0 ? 1 : -1, cosSign) << d;
    }
    if (d < 360) {
      EXPECT_NEAR(std::hypot(SDLSystem.CosTable[d + 1] - c, SDLSystem.SinTable[d + 1] - s), step, 1e-9) << d;
    }
  }
}

// The tables use pi rounded to nine decimals. At multiples of 30 degrees the
// values differ from the exact ones in the last bits, which the view lists
// depend on.
TEST(TrigTables, KeepPiToNineDecimals) {
  // sin 180 is not 0 with this factor: it is about -4.1e-10.
  EXPECT_NE(SDLSystem.SinTable[180], std::sin(M_PI));
  EXPECT_NEAR(SDLSystem.SinTable[180], -4.1e-10, 1e-11);
  EXPECT_NE(SDLSystem.CosTable[60], std::cos(M_PI / 3));
}

TEST(TrigTables, EntryThreeSixtyMatchesEntryZero) {
  EXPECT_EQ(SDLSystem.CosTable[0], 1.0);
  EXPECT_NEAR(SDLSystem.CosTable[360], SDLSystem.CosTable[0], 1e-15);
  EXPECT_NEAR(SDLSystem.SinTable[360], SDLSystem.SinTable[0], 1e-8);
}

TEST(Atan2, TakesTheQuadrantFromBothSigns) {
  EXPECT_NEAR(static_cast<double>(Atan2(1, 1)), M_PI / 4, 1e-15);
  EXPECT_NEAR(static_cast<double>(Atan2(1, -1)), 3 * M_PI / 4, 1e-15);
  EXPECT_NEAR(static_cast<double>(Atan2(-1, -1)), -3 * M_PI / 4, 1e-15);
  EXPECT_NEAR(static_cast<double>(Atan2(-1, 0.0001L)), -M_PI / 2 + 0.0001, 1e-9);
}

// One turn past either end comes back into 0..360; 0 and 360 both stay, as
// a heading of 360 stands until the next right turn.
TEST(WrapDegrees, BringsATurnPastEitherEndBackIntoTheTables) {
  const struct {
    int In, Out;
  } cases[] = {{-2, 358}, {-1, 359}, {0, 0}, {2, 2}, {358, 358}, {360, 360}, {361, 1}, {362, 2}, {370, 10}};
  for (const auto& c : cases) EXPECT_EQ(WrapDegrees(c.In), c.Out) << c.In;
}

// The game walks by the shell's tables and vornamap check by TrigTables():
// one pair of tables, so the two can never part.
TEST(TrigTables, TheShellAndTheToolsReadOneStore) {
  EXPECT_EQ(SDLSystem.CosTable, TrigTables().Cos);
  EXPECT_EQ(SDLSystem.SinTable, TrigTables().Sin);
  double cosTable[TrigDegrees], sinTable[TrigDegrees];
  BuildTrigTables(cosTable, sinTable);
  for (int i = 0; i < TrigDegrees; ++i) {
    ASSERT_EQ(TrigTables().Cos[i], cosTable[i]) << i;
    ASSERT_EQ(TrigTables().Sin[i], sinTable[i]) << i;
  }
}
