// The 3D view around the hero, one frame.
#include <GL/gl.h>
#include <cmath>
#include <cstdio>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "editor/editor.h"
#include "game/game.h"
#include "hud/compases.h"
#include "hud/debugline.h"
#include "hud/flaredef.h"
#include "hud/hearts.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"
#include "world/WorldCells.h"

int32_t TilesDrawn = 0;

static float Frac(float v) { return v - std::trunc(v); }

static bool FacesTheSun() { return Hero->Dir > 155 && Hero->Dir < 210; }

// During the change to the map the world flattens over 30 frames, then the
// map view takes over.
static void AdvanceMapTransition() {
  if (!MapView) return;
  if (Map.MapTransition < 90)
    Map.MapTransition += 3;
  else
    SDLSystem.OnRender = RenderMapView;
  glScalef(1.0f, 1.0f - 0.01f * Map.MapTransition, 1.0f);
}

// The label is drawn filled and without fog, whatever the cells are drawn with.
static void DrawCellLabel(int32_t dx, int32_t dz, int32_t x, int32_t z, uint8_t code, bool wire) {
  char label[64];
  snprintf(label, sizeof label, "tp(%d,%d,%d)", x, z, code);
  if (wire) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  if (Fog.FogEnabled) CountedDisable(GL_FOG);
  PrintTextureText(0, label, static_cast<GLfloat>(dx), static_cast<GLfloat>(dz), -0.4375f);
  if (Fog.FogEnabled) CountedEnable(GL_FOG);
  if (wire) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
}

// The cells within the near plane's reach of the eye, which stands inside
// the cell (0, 0) towards (1, 1) from its centre.
static bool NearEye(int32_t dx, int32_t dz) { return dx >= 0 && dx <= 1 && dz >= 0 && dz <= 1; }

// Draws the visible cells of the hero's heading, nearest first: the depth
// test then turns away most of what the far cells would paint over again.
// The wire frame keeps the far cells first: there neighbours' shared edges
// lie at equal depth and the later one wins. False when the window was
// closed meanwhile.
static bool DrawCells() {
  const TVisibleList& cells = VisibleCells[Hero->Dir];
  const bool wire = SDLSystem.PolygonMode == GL_LINE;
  TilesDrawn = 0;
  if (wire) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  if (Fog.FogEnabled) CountedEnable(GL_FOG);
  for (int32_t k = 0; k < cells.Count; ++k) {
    if (!SDLSystem.Running) return false;
    const int32_t i = wire ? k : cells.Count - 1 - k;
    const int32_t dx = cells.Cells[i].dx, dz = cells.Cells[i].dz;
    const int32_t x = Hero->CellX + dx, z = Hero->CellZ + dz;
    if (!IsGridCell(Map, x, z)) continue;
    TilesDrawn += 1;
    if (const GLuint list = CellList(Map, x, z, NearEye(dx, dz))) {
      glPushMatrix();
      glTranslatef(static_cast<GLfloat>(dx), static_cast<GLfloat>(dz), 0.0f);
      CountedCallList(list);
      glPopMatrix();
    }
    if (ShowDebug) DrawCellLabel(dx, dz, x, z, Map.Tiles[x][z], wire);
  }
  if (wire) glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  return true;
}

static void DrawCompass() {
  switch (CompassStyle) {
    case 0: DrawCompass4(Hero->Dir); break;
    case 1: DrawCompass3(Hero->Dir); break;
    case 2: DrawCompass1(Hero->Dir); break;
    default: break;
  }
}

static void DrawDebugLine() {
  char cells[32];
  snprintf(cells, sizeof cells, "Tc=%d, ", TilesDrawn);
  PrintDebugLine(cells);
}

static void LimitFrame(float dt) {
  if (!LimitFrameRate || MapView) return;
  const int wait = static_cast<int>((30 - ViewDistance) * 1.25f - dt);
  if (wait > 0) SDL_Delay(wait);
}

void RenderMainView() {
  StartFrameCount();
  const float t0 = SDLSystem.GetElapsedTime();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawSky();
  glLoadIdentity();
  ApplyCamera(Camera);
  ApplyLight(SceneLight);
  AdvanceMapTransition();
  if (FacesTheSun()) DrawSun();
  CountedEnable(GL_LIGHTING);
  CountedEnable(GL_DEPTH_TEST);
  for (int32_t i = 0; i < MonsterCount; ++i) Monsters[i]->Animate(*Hero);
  glTranslatef(-Frac(Hero->X), BobTable[Hero->BobPhase], Frac(Hero->Z));
  glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
  if (!DrawCells()) return;
  DrawEditorInWorld(TWorldView::Main);
  if (ShowCompass) DrawCompass();
  DrawHearts();
  if (ShowFlare && FacesTheSun()) DrawFlare();
  if (ShowDebug) DrawDebugLine();
  DrawEditorFlat();
  glFlush();
  const float dt = SDLSystem.GetElapsedTime() - t0;
  if (dt > MaxFrameTime) MaxFrameTime = dt;
  LimitFrame(dt);
}
