// What the editor draws in the world: the outline of the cell ahead in the
// main view, the cursor on the map's cell under the pointer. Both are seen
// through whatever stands in front of them: yellow on a cell that takes
// paint, red on the reader's rim, which the map file does not hold.
#include <GL/gl.h>

#include "actors/brekdef.h"
#include "editor/editorparts.h"
#include "hud/mainframe.h"
#include "hud/mapview/mapcamera.h"
#include "shell/Switches.h"
#include "toolkit/glcount.h"
#include "world/VornaTiles.h"
#include "world/file/WorldCells.h"

namespace {

// Everything that would hide or tint the lines is off until EndLines.
void BeginLines(bool paintable) {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  CountedDisable(GL_DEPTH_TEST);
  CountedDisable(GL_LIGHTING);
  CountedDisable(GL_FOG);
  CountedDisable(GL_TEXTURE_2D);
  CountedDisable(GL_TEXTURE_GEN_S);
  CountedDisable(GL_TEXTURE_GEN_T);
  CountedDisable(GL_BLEND);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  glLineWidth(2.0f);
  if (paintable)
    glColor3f(1.0f, 0.85f, 0.1f);
  else
    glColor3f(0.95f, 0.15f, 0.1f);
  glPushMatrix();
}

void EndLines() {
  glPopMatrix();
  glPopAttrib();
}

// A box around the cell, from the ground to a block's top, in the main
// view's tile frame.
void DrawOutlineAhead() {
  int32_t x, z;
  CellAheadOfHero(x, z);
  const float dx = static_cast<float>(x - Hero->CellX), dz = static_cast<float>(z - Hero->CellZ);
  const float h = 0.52f, low = -0.5f, high = 0.52f;
  BeginLines(IsFileCell(Map, x, z));
  PlaceMainEye();
  EnterTileFrame();
  glTranslatef(dx, dz, 0);
  for (float level : {low, high}) {
    glBegin(GL_LINE_LOOP);
    glVertex3f(-h, -h, level);
    glVertex3f(h, -h, level);
    glVertex3f(h, h, level);
    glVertex3f(-h, h, level);
    glEnd();
  }
  glBegin(GL_LINES);
  for (float sx : {-h, h})
    for (float sy : {-h, h}) {
      glVertex3f(sx, sy, low);
      glVertex3f(sx, sy, high);
    }
  glEnd();
  EndLines();
}

// The cell's square on the map, crossed where it takes no paint.
void DrawMapCursor() {
  int32_t x, z;
  if (!MapCellUnderPointer(x, z)) return;
  const bool paintable = IsFileCell(Map, x, z);
  BeginLines(paintable);
  PlaceMapCamera();
  TranslateToTile(x, z, 0.02f);
  glBegin(GL_LINE_LOOP);
  glVertex3f(-0.5f, -0.5f, 0);
  glVertex3f(0.5f, -0.5f, 0);
  glVertex3f(0.5f, 0.5f, 0);
  glVertex3f(-0.5f, 0.5f, 0);
  glEnd();
  if (!paintable) {
    glBegin(GL_LINES);
    glVertex3f(-0.5f, -0.5f, 0);
    glVertex3f(0.5f, 0.5f, 0);
    glVertex3f(0.5f, -0.5f, 0);
    glVertex3f(-0.5f, 0.5f, 0);
    glEnd();
  }
  EndLines();
}

}  // namespace

void DrawEditorInWorld(TWorldView view) {
  if (!EditMode || !Hero) return;
  if (view == TWorldView::Main)
    DrawOutlineAhead();
  else
    DrawMapCursor();
}
