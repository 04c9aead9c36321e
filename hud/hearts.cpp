// The row of heart icons: full hearts, at most one half heart, then the empty
// ones up to the hero's capacity.
#include "hud/hearts.h"

#include <algorithm>

#include "actors/brekdef.h"
#include "hud/corners.h"
#include "toolkit/kebsdlgl.h"

namespace {

// The first icon's centre, and half an icon's side.
const GLfloat RowX = -0.6f, RowY = 0.5f, RowZ = -2.0f;
const GLfloat Half = 0.025f;

// One icon, then a step right so the next one touches it.
void DrawHeartIcon() {
  DrawTexturedSquare(Half);
  glTranslatef(2 * Half, 0, 0);
}

// More hearts than capacity leaves a negative difference: no empty icons.
int EmptyIcons() { return std::max((static_cast<int>(Hero->MaxHearts) - Hero->Hearts) / 2, 0); }

void DrawHeartIcons(const char* material, int count) {
  Materials->SetMaterial(material);
  for (int i = 0; i < count; ++i) DrawHeartIcon();
}

}  // namespace

void DrawHearts() {
  BeginHudCorner(THudSide::Left);
  glLoadIdentity();
  glTranslatef(RowX, RowY, RowZ);
  CountedDisable(GL_LIGHTING);
  CountedDisable(GL_DEPTH_TEST);
  glDepthMask(GL_FALSE);
  CountedDisable(GL_FOG);
  CountedEnable(GL_TEXTURE_2D);
  CountedEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);

  const int hearts = Hero->Hearts;
  DrawHeartIcons("heart1", hearts / 2);
  if (hearts % 2 == 1) DrawHeartIcons("heart2", 1);
  if (EmptyIcons() > 0) DrawHeartIcons("heart3", EmptyIcons());

  glDepthMask(GL_TRUE);
  EndHudCorner();
}

TWindowPixel HeartsLowerRight() {
  if (!Hero) return {0, 0, false};
  const int icons = Hero->Hearts / 2 + Hero->Hearts % 2 + EmptyIcons();
  BeginHudCorner(THudSide::Left);
  const TWindowPixel corner = WindowPixelOf(RowX - Half + 2 * Half * icons, RowY - Half, RowZ);
  EndHudCorner();
  return corner;
}
