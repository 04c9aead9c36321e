// The 3D view around the hero, one frame.
#include <GL/gl.h>
#include <cstdio>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "editor/editor.h"
#include "game/game.h"
#include "game/parts.h"
#include "hud/compases.h"
#include "hud/debugline.h"
#include "hud/flaredef.h"
#include "hud/hearts.h"
#include "hud/mainframe.h"
#include "hud/mapview/mapview.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"
#include "world/file/WorldCells.h"

int32_t TilesDrawn = 0;

bool HeroFacesTheSun() { return Hero->Dir > 155 && Hero->Dir < 210; }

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
// lie at equal depth and the later one wins.
static void DrawCells() {
  const TVisibleList& cells = VisibleCells[Hero->Dir];
  const bool wire = SDLSystem.PolygonMode == GL_LINE;
  TilesDrawn = 0;
  if (wire) glPolygonMode(GL_FRONT_AND_BACK, GL_LINE);
  if (Fog.FogEnabled) CountedEnable(GL_FOG);
  for (int32_t k = 0; k < cells.Count; ++k) {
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
}

void SetFogRange() {
  SetFogFor(Fog, ViewDistance);
  if (Fog.FogEnabled) ApplyFog();
}

static void ChangeViewDistance(int32_t step) {
  if (step > 0 && ViewDistance < FarthestViewDistance) ViewDistance += 1;
  if (step < 0 && ViewDistance > NearestViewDistance) ViewDistance -= 1;
  ComputeViewTables();
  SetFogRange();
}

// Its switches act on release: the fog, the wire frame, the view distance.
bool MainViewInput(const TInputEvent& event) {
  if (event.Kind != TInputEvent::KeyUp) return false;
  switch (event.Key) {
    case SDLK_f:
      Fog.FogEnabled = !Fog.FogEnabled;
      ApplyFog();
      return true;
    case SDLK_w: SDLSystem.PolygonMode = SDLSystem.PolygonMode == GL_FILL ? GL_LINE : GL_FILL; return true;
    case SDLK_x: ChangeViewDistance(+1); return true;
    case SDLK_z: ChangeViewDistance(-1); return true;
    default: return false;
  }
}

// The sky drifts and the monsters move on in the frames the main view shows.
void TickMainView(float) {
  if (ShownView() != TWorldView::Main) return;
  DriftSky();
  for (int32_t i = 0; i < MonsterCount; ++i) Monsters[i]->Move(*Hero);
}

void DrawMainView(TWorldView) {
  DrawSky();
  PlaceMainEye();
  if (HeroFacesTheSun()) DrawSun();
  CountedEnable(GL_LIGHTING);
  CountedEnable(GL_DEPTH_TEST);
  for (int32_t i = 0; i < MonsterCount; ++i) Monsters[i]->Draw(*Hero);
  EnterTileFrame();
  DrawCells();
}

void SteerHero(float) { MoveHero(); }
