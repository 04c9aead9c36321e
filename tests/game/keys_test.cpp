// The keys on a running game: each switch, the view distance, the compass
// styles, the wire frame and the modes around the map view.
#include <gtest/gtest.h>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "game/game.h"
#include "hud/mapview/mapview.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/support/game_harness.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

const auto* const Game = ::testing::AddGlobalTestEnvironment(new TRunningGame);

class Keys : public ::testing::Test {
protected:
  void SetUp() override { BackToPlay(); }
};

TEST_F(Keys, EachSwitchKeyFlipsItsSwitchAndBackAgain) {
  struct Case {
    SDLKey key;
    bool* flag;
  } cases[] = {
      {SDLK_b, &MusicOn},         {SDLK_c, &ShowCompass},       {SDLK_d, &ShowDebug},
      {SDLK_f, &Fog.FogEnabled},  {SDLK_l, &ShowFlare},         {SDLK_p, &SDLSystem.Paused},
      {SDLK_r, &LimitFrameRate},
  };
  for (const Case& c : cases) {
    const bool before = *c.flag;
    ReleaseKey(c.key);
    EXPECT_NE(*c.flag, before) << SDL_GetKeyName(c.key);
    ReleaseKey(c.key);
    EXPECT_EQ(*c.flag, before) << SDL_GetKeyName(c.key);
  }
}

TEST_F(Keys, ViewDistanceStaysWithinItsRangeButIsAlwaysRecomputed) {
  struct Case {
    int32_t from;
    SDLKey key;
    int32_t to;
  } cases[] = {{15, SDLK_x, 15}, {4, SDLK_z, 4}, {10, SDLK_x, 11}, {10, SDLK_z, 9}};
  for (const Case& c : cases) {
    ViewDistance = c.from;
    VisibleCells[90].Count = 0;
    Fog.FogEnd = -1;
    ReleaseKey(c.key);
    EXPECT_EQ(ViewDistance, c.to);
    EXPECT_GT(VisibleCells[90].Count, 30) << "the visible cells were not recomputed";
    EXPECT_EQ(Fog.FogEnd, c.to - 2.0f) << "the fog range was not recomputed";
  }
  ViewDistance = 10;
  ReleaseKey(SDLK_x);
  ReleaseKey(SDLK_z);
  EXPECT_EQ(ViewDistance, 10);
}

TEST_F(Keys, CompassStyleCyclesAndWireFrameReturnsToFill) {
  CompassStyle = 0;
  int32_t seen[4];
  for (int32_t& s : seen) {
    s = CompassStyle;
    ReleaseKey(SDLK_t);
  }
  EXPECT_EQ(seen[0], 0);
  EXPECT_EQ(seen[1], 1);
  EXPECT_EQ(seen[2], 2);
  EXPECT_EQ(seen[3], 0);
  EXPECT_EQ(SDLSystem.PolygonMode, static_cast<GLenum>(GL_FILL));
  ReleaseKey(SDLK_w);
  EXPECT_EQ(SDLSystem.PolygonMode, static_cast<GLenum>(GL_LINE));
  ReleaseKey(SDLK_w);
  EXPECT_EQ(SDLSystem.PolygonMode, static_cast<GLenum>(GL_FILL));
}

TEST_F(Keys, TabTwiceDuringTheChangeToTheMapReturnsToPlay) {
  ReleaseKey(SDLK_TAB);
  EXPECT_TRUE(MapView);
  EXPECT_TRUE(SDLSystem.Paused);
  RunPasses(5);
  EXPECT_GT(Map.MapTransition, 0);
  ReleaseKey(SDLK_TAB);
  EXPECT_FALSE(MapView);
  EXPECT_FALSE(SDLSystem.Paused);
  EXPECT_EQ(Map.MapTransition, 0);
  EXPECT_EQ(ShownView(), TWorldView::Main);
}

TEST_F(Keys, MapOpenedFromPauseReturnsToPlay) {
  ReleaseKey(SDLK_p);
  ASSERT_TRUE(SDLSystem.Paused);
  ReleaseKey(SDLK_TAB);
  RunPasses(40);
  EXPECT_EQ(ShownView(), TWorldView::Map);
  ReleaseKey(SDLK_TAB);
  EXPECT_FALSE(SDLSystem.Paused);
  EXPECT_EQ(ShownView(), TWorldView::Main);
}

TEST_F(Keys, ChangeToTheMapTakesThirtyPlusThirtyFramesWithEveryoneStill) {
  const float heroX = Hero->X, heroZ = Hero->Z;
  double monsterX[MaxMonsters], monsterZ[MaxMonsters];
  for (int i = 0; i < MonsterCount; ++i) {
    monsterX[i] = Monsters[i]->X;
    monsterZ[i] = Monsters[i]->Z;
  }
  ReleaseKey(SDLK_TAB);  // this pass's main view is already drawn at 3
  HoldKey(SDLK_UP);      // walking must not happen while the map is on
  RunPasses(28);
  EXPECT_EQ(Map.MapTransition, 90);
  EXPECT_EQ(ShownView(), TWorldView::Main);
  RunPasses(1);  // the world lies flat one more frame
  EXPECT_EQ(ShownView(), TWorldView::Main);
  RunPasses(1);  // the map takes over, edge-on
  EXPECT_EQ(ShownView(), TWorldView::Map);
  EXPECT_EQ(Map.MapTransition, 90);
  RunPasses(28);
  EXPECT_EQ(Map.MapTransition, 174);
  RunPasses(1);
  EXPECT_EQ(Map.MapTransition, 177);
  RunPasses(1);
  EXPECT_EQ(Map.MapTransition, 180);
  RunPasses(3);
  EXPECT_EQ(Map.MapTransition, 180);
  LiftKey(SDLK_UP);
  EXPECT_EQ(Hero->X, heroX);
  EXPECT_EQ(Hero->Z, heroZ);
  for (int i = 0; i < MonsterCount; ++i) {
    EXPECT_EQ(Monsters[i]->X, monsterX[i]);
    EXPECT_EQ(Monsters[i]->Z, monsterZ[i]);
  }
}

TEST_F(Keys, ArrowsScrollAndPageKeysZoomTheMap) {
  ReleaseKey(SDLK_TAB);
  // The pace by the clock is the movement tests' business; here the keys
  // reach the map and Tab resets it.
  HoldKey(SDLK_RIGHT);
  RunPasses(2);
  LiftKey(SDLK_RIGHT);
  EXPECT_GE(Map.MapOffsetX, 1);
  EXPECT_EQ(Map.MapOffsetZ, 0);
  HoldKey(SDLK_PAGEUP);
  LiftKey(SDLK_PAGEUP);
  EXPECT_GE(Map.MapZoom, 1);
  ReleaseKey(SDLK_TAB);
  EXPECT_EQ(Map.MapOffsetX, 0);
  EXPECT_EQ(Map.MapZoom, 0);
}

}  // namespace

namespace {

// One press of F1 toggles full screen once however many frames it lasts;
// the next press toggles back.
TEST_F(Keys, EachPressOfF1TogglesFullScreenOnceWhateverItsLength) {
  const Uint32 windowed = SDLSystem.Screen->flags & SDL_FULLSCREEN;
  const int lengths[] = {1, 2, 3, 10, 40};
  int presses = 0;
  for (int frames : lengths) {
    HoldKey(SDLK_F1);
    RunPasses(frames);
    LiftKey(SDLK_F1);
    SettleEvents();  // the switch queues window events before the key's
    ++presses;
    const Uint32 expected = presses % 2 == 1 ? (windowed ^ SDL_FULLSCREEN) : windowed;
    EXPECT_EQ(SDLSystem.Screen->flags & SDL_FULLSCREEN, expected) << "press of " << frames << " frames";
  }
  if ((SDLSystem.Screen->flags & SDL_FULLSCREEN) != windowed) SDLSystem.ToggleFullScreen();
  SettleEvents();
}

}  // namespace
