// The flat map seen from above, with the hero's and the monsters' markers.
#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <cstdio>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

// Keeps the sign of v: 2.75 gives 0.75, and -2.75 gives -0.75.
static float Frac(float v) { return v - std::trunc(v); }

// The map tilts from edge-on to flat over 30 frames, then holds.
static void PlaceMapCamera() {
  glLoadIdentity();
  gluLookAt(0, 0, -20 - 2 * Map.MapZoom, 0, 0, 0, 0, 1, 0);
  glRotatef(180.0f - Map.MapTransition, 1, 0, 0);
  // The step falls between the tilt and the shift, so the shift is one step ahead: at 90 the map
  // is turned by 90 degrees but already shifted for 93. Each drawn frame takes one step, and from
  // 177 the last one lands on 180, a turn of zero.
  if (Map.MapTransition < 179) Map.MapTransition += 3;
  glTranslatef(0, (Map.MapTransition - 90) * 0.01f - 1.0f, 0);
  glTranslatef(Frac(2 * Hero->X), -Frac(2 * Hero->Z), 0);
}

// Lays a translucent veil over the tile just drawn. Texturing and blending go back to what
// RenderMapView set, because the next cell's tile is drawn with them.
static void ShadeCell(bool nearHero) {
  if (nearHero)
    glColor4f(1, 1, 1, 0.35f);
  else
    glColor4f(0.5f, 0.5f, 0.5f, 0.35f);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glBegin(GL_QUADS);
  glVertex3f(-0.5f, -0.5f, 0.001f);
  glVertex3f(0.5f, -0.5f, 0.001f);
  glVertex3f(0.5f, 0.5f, 0.001f);
  glVertex3f(-0.5f, 0.5f, 0.001f);
  glEnd();
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
}

static void DrawMapCells() {
  const int32_t reach = Map.MapZoom;
  // Zoom 0 covers 15 by 11 cells, and each zoom step adds one cell on every side.
  for (int32_t j = 5 + reach; j >= -5 - reach; --j) {
    for (int32_t i = -7 - reach; i <= 7 + reach; ++i) {
      const int32_t x = Hero->CellX + i + Map.MapOffsetX;
      const int32_t z = Hero->CellZ + j + Map.MapOffsetZ;
      if (x < 0 || z < 0 || x > Map.ColumnCount || z > Map.LineCount) continue;
      // Measured from the hero's cell rather than the scrolled centre, so the bright area stays
      // around the hero when the map is scrolled.
      const float d = std::sqrt(static_cast<float>((x - Hero->CellX) * (x - Hero->CellX) +
                                                   (z - Hero->CellZ) * (z - Hero->CellZ)));
      if (d > 3)
        glColor4f(0.5f, 0.5f, 0.5f, 1.0f);
      else
        glColor4f(1, 1, 1, 1);
      glPushMatrix();
      // The eye looks along +z, which puts +x on the left of the screen; the minus makes columns
      // grow to the right.
      glTranslatef(static_cast<GLfloat>(-i), static_cast<GLfloat>(j), 0);
      const uint8_t code = Map.Tiles[x][z];
      if (HasTileList(code)) glCallList(MapTileLists + code);
      ShadeCell(d <= Map.MapRadius);
      glPopMatrix();
    }
  }
}

// Both ends of a range belong to it: 135 gives 105, 136 gives 109. Headings from 316 round through
// 0 to 44 fall through to 107.
static int32_t HeroMarker(int32_t dir) {
  if (dir >= 45 && dir <= 135) return 105;
  if (dir >= 136 && dir <= 224) return 109;
  if (dir >= 225 && dir <= 315) return 103;
  return 107;
}

static void DrawMarkers() {
  if (!HasTileList(111)) return;  // the world lists could not be made
  // Takes back the camera's fractional slide and follows the scroll: with MapOffsetX at 2 the
  // hero's cell is drawn at i = -2, thus at x = +2, where this puts the marker.
  glTranslatef(Map.MapOffsetX - Frac(2 * Hero->X), Frac(2 * Hero->Z) - Map.MapOffsetZ, 0.01f);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glCallList(MapTileLists + HeroMarker(Hero->Dir));
  for (int32_t k = 0; k < MonsterCount; ++k) {
    const tmonster* m = Monsters[k];
    if (m->Motion < 2) continue;
    const double ddx = m->X - Hero->CellX, ddz = m->Z - Hero->CellZ;
    if (std::sqrt(ddx * ddx + ddz * ddz) > Map.MapRadius) continue;
    // Placed on the cell the monster stands in, like the tiles around it.
    const int32_t cellX = static_cast<int32_t>(m->X), cellZ = static_cast<int32_t>(m->Z);
    glPushMatrix();
    glTranslatef(static_cast<GLfloat>(Hero->CellX - cellX), static_cast<GLfloat>(cellZ - Hero->CellZ), 0);
    glCallList(MapTileLists + 111);
    glPopMatrix();
  }
}

static void DrawMapDebugLine() {
  char line[256];
  snprintf(line, sizeof line, "lx(%.2f,%.2f) nx(%d,%d) dir[%d] TT=%.2f, FPS=%d, gf=%d", Hero->X, Hero->Z,
           Hero->NextX, Hero->NextZ, Hero->Dir, MaxFrameTime, static_cast<int>(SDLSystem.FPS), IsGeForce ? 1 : 0);
  PrintBitmapText(line);
}

void RenderMapView() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  // Without the depth test the drawing order decides what lies on top: tile, veil, then markers.
  glDisable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_COLOR_MATERIAL);
  glDisable(GL_FOG);
  glDisable(GL_BLEND);
  // Seen from the -z side the veil's quads wind clockwise, which GL by default takes for back
  // faces, so culling would drop them.
  glDisable(GL_CULL_FACE);
  PlaceMapCamera();
  DrawMapCells();
  DrawMarkers();
  if (ShowDebug) DrawMapDebugLine();
}
