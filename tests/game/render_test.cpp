// The main view's passes on the running game: the cells drawn, the sun's
// sector and the compass styles.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "game/game.h"
#include "hud/mapview/mapview.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/support/game_harness.h"
#include "world/VornaTiles.h"
#include "world/file/WorldCells.h"

namespace {

class MainView : public ::testing::Test {
protected:
  void SetUp() override {
    if (MapView) ReleaseKey(SDLK_TAB);
    SDLSystem.Paused = true;  // keep the monsters where they are
    LimitFrameRate = false;
    ShowCompass = true;
    CompassStyle = 0;
  }
  void TearDown() override { SDLSystem.Paused = false; }

  // One frame from a fixed sky, so that frames can be compared.
  static std::vector<unsigned char> Frame() {
    SkyScrollS = SkyScrollT = 0;
    RenderMainView();
    return BackBufferRgb();
  }
};

// Every visible cell of the heading is drawn once where the world has it,
// and none beyond the world's edge. Amid the world that is the whole list;
// in the corner cell (0, 0) the square of 5 x 5 cells around the eye, which
// every list holds, keeps only its 3 x 3 cells inside the world, and a
// heading out of the world (towards -X and -Z) adds none to them.
TEST_F(MainView, DrawsTheVisibleCellsOfTheHeadingThatLieInTheWorld) {
  for (int32_t dir : {0, 45, 90, 135, 180, 270, 315, 360}) {
    PutHeroAt(60.2f, 40.7f, dir);
    RenderMainView();
    EXPECT_EQ(TilesDrawn, VisibleCells[dir].Count) << "amid the world, heading " << dir;
  }
  const struct {
    int32_t Dir, Drawn;
  } corner[] = {{315, 9}, {300, 9}, {330, 9}};
  for (const auto& c : corner) {
    PutHeroAt(0.5f, 0.5f, c.Dir);
    RenderMainView();
    EXPECT_EQ(TilesDrawn, c.Drawn) << "in the corner, heading " << c.Dir;
  }
  // Into the world from the corner: the cone lies in it, the square's cells
  // beyond the edges do not.
  PutHeroAt(0.5f, 0.5f, 135);
  RenderMainView();
  EXPECT_EQ(TilesDrawn, VisibleCells[135].Count - 16);
  EXPECT_LT(TilesDrawn, VisibleCells[135].Count + 1);
}

TEST_F(MainView, SunAppearsOnlyForHeadingsInItsSector) {
  struct Case {
    int32_t dir;
    bool sun;
  } cases[] = {{154, false}, {155, false}, {210, false}, {90, false}, {156, true}, {209, true}};
  for (const Case& c : cases) {
    if (SunList && glIsList(SunList)) glDeleteLists(SunList, 1);
    SunList = 0;
    Hero->Dir = c.dir;
    RenderMainView();
    EXPECT_EQ(SunList != 0, c.sun) << "heading " << c.dir;
  }
}

TEST_F(MainView, CompassStylesDrawThreeDifferentCompassesAndThreeDrawsNone) {
  *Hero = tbrek();  // at the start, far from the waving Madusa
  ShowCompass = false;
  const auto none = Frame();
  ShowCompass = true;
  std::vector<std::vector<unsigned char>> styles;
  for (int32_t style : {0, 1, 2}) {
    CompassStyle = style;
    styles.push_back(Frame());
    EXPECT_NE(styles.back(), none) << "style " << style << " drew nothing";
  }
  EXPECT_NE(styles[0], styles[1]);
  EXPECT_NE(styles[1], styles[2]);
  EXPECT_NE(styles[0], styles[2]);
  CompassStyle = 3;
  EXPECT_EQ(Frame(), none);
}

// The views draw and nothing else: in play, during the change to the map and
// on the map, drawing a view again and again moves no monster, no sky, no
// tilt and no frame figure on.
TEST_F(MainView, DrawingAViewMovesNothingOn) {
  struct Case {
    const char* name;
    void (*render)();
    bool map;
    int32_t tilt;
  } cases[] = {{"play", RenderMainView, false, 0}, {"flattening", RenderMainView, true, 42}, {"map", RenderMapView, true, 99}};
  SDLSystem.Paused = false;
  *Hero = tbrek();
  Hero->X = 60.2f;  // far from the chasers, who would walk
  Hero->Z = 40.7f;
  Hero->CellX = 60;
  Hero->CellZ = 40;
  AimCamera();
  for (const Case& c : cases) {
    MapView = c.map;
    Map.MapTransition = c.tilt;
    SkyScrollS = SkyScrollT = 0.25f;
    MaxFrameTime = 0;
    std::vector<double> monsters;
    for (int32_t i = 0; i < MonsterCount; ++i)
      monsters.insert(monsters.end(), {Monsters[i]->X, Monsters[i]->Z, double(Monsters[i]->Dir)});
    for (int k = 0; k < 3; ++k) c.render();
    std::vector<double> after;
    for (int32_t i = 0; i < MonsterCount; ++i)
      after.insert(after.end(), {Monsters[i]->X, Monsters[i]->Z, double(Monsters[i]->Dir)});
    EXPECT_EQ(after, monsters) << c.name;
    EXPECT_EQ(Map.MapTransition, c.tilt) << c.name;
    EXPECT_EQ(SkyScrollS, 0.25f) << c.name;
    EXPECT_EQ(MaxFrameTime, 0) << c.name;
    EXPECT_EQ(ShownView(), TWorldView::Main) << c.name;
  }
  MapView = false;
  Map.MapTransition = 0;
  *Hero = tbrek();
}

// What the views no longer do, the pass does, once: each pass of play steps
// every chaser's heading by one and drifts the sky by one step.
TEST_F(MainView, APassOfPlayMovesTheChasersAndTheSkyOneStep) {
  SDLSystem.Paused = false;
  *Hero = tbrek();
  Hero->X = 60.2f;
  Hero->Z = 40.7f;
  Hero->CellX = 60;
  Hero->CellZ = 40;
  AimCamera();
  for (int pass = 0; pass < 3; ++pass) {
    std::vector<int32_t> dirs;
    for (int32_t i = 0; i < MonsterCount; ++i) dirs.push_back(Monsters[i]->Dir);
    SkyScrollS = SkyScrollT = 0.25f;
    RunPasses(1);
    EXPECT_FLOAT_EQ(SkyScrollS, 0.251f);
    for (int32_t i = 0; i < MonsterCount; ++i) {
      if (Monsters[i]->Behaviour != BehaviourChase) continue;
      EXPECT_EQ(std::abs(Monsters[i]->Dir - dirs[i]), 1) << Monsters[i]->Name;
    }
  }
  *Hero = tbrek();
}

// The warm-up runs before the main loop runs, as a start-up would: it must
// draw there, and leave the play, the GL state and the next frame as it
// found them, whatever the hero faces, wherever the map's tilt stands, and
// in play as in a pause (the chasers would step otherwise).
TEST_F(MainView, WarmUpLeavesThePlayAndTheNextFrameAsItFoundThem) {
  struct Case {
    float x, z;
    int32_t dir;
    int32_t tilt;
    bool paused;
  } cases[] = {{116.5f, 5.5f, 90, 0, true}, {60.2f, 40.7f, 185, 42, false}, {116.5f, 5.5f, 270, 179, true}};
  for (const Case& c : cases) {
    SDLSystem.Paused = c.paused;
    *Hero = tbrek();
    PutHeroAt(c.x, c.z, c.dir);
    Map.MapTransition = c.tilt;
    const auto before = Frame();
    std::vector<double> monsters;
    for (int32_t i = 0; i < MonsterCount; ++i)
      monsters.insert(monsters.end(), {Monsters[i]->X, Monsters[i]->Z, double(Monsters[i]->Dir)});
    SDLSystem.Running = false;  // as during the start-up
    WarmUpGL();
    EXPECT_FALSE(SDLSystem.Running);
    SDLSystem.Running = true;
    EXPECT_EQ(SDLSystem.Paused, c.paused);
    EXPECT_FALSE(MapView);
    EXPECT_EQ(Map.MapTransition, c.tilt);
    EXPECT_EQ(Hero->Dir, c.dir);
    EXPECT_EQ(Hero->X, c.x);
    std::vector<double> after;
    for (int32_t i = 0; i < MonsterCount; ++i)
      after.insert(after.end(), {Monsters[i]->X, Monsters[i]->Z, double(Monsters[i]->Dir)});
    EXPECT_EQ(after, monsters);
    GLint viewport[4], polygon[2];
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], static_cast<GLint>(SDLSystem.Width));
    EXPECT_EQ(viewport[3], static_cast<GLint>(SDLSystem.Height));
    glGetIntegerv(GL_POLYGON_MODE, polygon);
    EXPECT_EQ(polygon[0], GL_FILL);
    EXPECT_TRUE(Frame() == before) << "the frame after the warm-up differs at " << c.x << "," << c.z << " dir " << c.dir;
  }
  Map.MapTransition = 0;
  *Hero = tbrek();
}

}  // namespace
