// The GL warm-up. A software renderer builds the code that shades pixels for
// each combination of GL state the first time a draw meets it, and that frame
// stalls. Here what a walk and the map meet is drawn once, right after the
// first frame is shown, into a small corner of the back buffer cleared
// afterwards: the player sees the world at once, and the renderer's building
// is done before the first step rather than mid-walk. Pieces
// that only a key brings in (the debug text, the edit outline and panel, the
// other compasses, the wire frame) are left to their first use: compiling
// them too would more than double the warm-up (docs/performance.md).
#include <GL/gl.h>

#include <string>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "game/game.h"
#include "game/parts.h"
#include "hud/mapview/mapview.h"
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

const GLsizei Corner = 8;  // pixels a side

// What the warm-up poses for its pictures, put back afterwards. It draws
// through the parts' draws alone, so nothing that a frame moves on is moved.
struct TPose {
  bool ShowsMap = MapView;
  int32_t Distance = ViewDistance, Transition = Map.MapTransition;
  tbrek Hero = *::Hero;
  TCameraRec Camera = ::Camera;

  void PutBack() const {
    MapView = ShowsMap;
    ViewDistance = Distance;
    Map.MapTransition = Transition;
    *::Hero = Hero;
    ::Camera = Camera;
  }
};

void FaceTheSun() {
  Hero->Dir = Hero->OldDir = 180;
  AimCamera();
}

// Each monster from two cells before it: the Madusa is drawn only where the
// eye sees it, and its first sight mid-walk would otherwise build its code.
void FaceEachMonster() {
  for (int32_t i = 0; i < MonsterCount; ++i) {
    Hero->X = static_cast<float>(Monsters[i]->X);
    Hero->Z = static_cast<float>(Monsters[i]->Z) - 2;
    Hero->Dir = Hero->OldDir = 90;
    AimCamera();
    DrawParts(TWorldView::Main);
  }
}

// The main view as play draws it, twice (a frame meets what the one before
// left set), then facing the sun with its flare, then facing each monster.
void MainViews() {
  DrawParts(TWorldView::Main);
  DrawParts(TWorldView::Main);
  FaceTheSun();
  DrawParts(TWorldView::Main);
  FaceEachMonster();
}

// Every tile's list with the cells' state, in both orders: a list meets what
// the one before it left set. The cells follow the sky, which leaves blending
// off and texturing on; the flare and the hearts before it leave the opposite,
// and a list drawn that way builds code that play never uses.
void EveryTile() {
  if (!HasTileList(0)) return;
  DrawSky();
  glLoadIdentity();
  ApplyCamera(Camera);
  CountedEnable(GL_LIGHTING);
  CountedEnable(GL_DEPTH_TEST);
  glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
  glTranslatef(0, 2, 0);
  if (Fog.FogEnabled) CountedEnable(GL_FOG);
  for (int c = 0; c < TileCodeCount; ++c) CountedCallList(TileLists + c);
  for (int c = TileCodeCount - 1; c >= 0; --c) CountedCallList(TileLists + c);
}

// The map as its change of view first shows it, edge-on, and as it holds,
// flat.
void MapViews() {
  MapView = true;
  Map.MapTransition = WorldFlatTilt;
  DrawParts(TWorldView::Map);
  Map.MapTransition = MapFlatTilt;
  DrawParts(TWorldView::Map);
}

}  // namespace

void WarmUpGL() {
  if (!Hero) return;
  const TPose pose;
  ViewDistance = 1 << 20;  // every monster is drawn
  glViewport(0, 0, Corner, Corner);
  MainViews();
  EveryTile();
  MapViews();
  // A frame of play in the whole window leaves the state as play does.
  pose.PutBack();
  glViewport(0, 0, static_cast<GLsizei>(SDLSystem.Width), static_cast<GLsizei>(SDLSystem.Height));
  DrawParts(TWorldView::Main);
  pose.PutBack();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glFinish();
}

bool GLWarmUpDue = true;

void WarmUpAfterFirstFrame() {
  static int passes = 0;
  if (!GLWarmUpDue || ++passes < 2) return;
  GLWarmUpDue = false;
  const float start = SDLSystem.GetElapsedTime();
  WarmUpGL();
  const long ms = static_cast<long>(SDLSystem.GetElapsedTime() - start);
  Log.LogStatus("GL warm-up after the first frame took " + std::to_string(ms) + " ms", "[WarmUpGL]");
}
