#include <gtest/gtest.h>

#include <cmath>

#include "shell/KebSdlMain.h"
#include "shell/TrigTables.h"

// The tables use pi rounded to nine decimals. At multiples of 30 degrees the
// values differ from the exact ones in the last bits, which the view lists
// depend on.
TEST(TrigTables, UseTheNineDecimalDegreeFactor) {
  const long double f = 3.141592654L / 180.0L;
  for (int i : {0, 1, 30, 45, 60, 90, 180, 270, 359, 360}) {
    EXPECT_EQ(SDLSystem.CosTable[i], static_cast<double>(cosl(i * f))) << i;
    EXPECT_EQ(SDLSystem.SinTable[i], static_cast<double>(sinl(i * f))) << i;
  }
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
