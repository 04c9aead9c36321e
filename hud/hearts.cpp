// The row of heart icons: full hearts, at most one half heart, then the empty
// ones up to the hero's capacity.
#include "hud/hearts.h"

#include "actors/brekdef.h"
#include "hud/corners.h"
#include "toolkit/kebsdlgl.h"

namespace {

// One icon of side 0.05, then a step right so the next one touches it.
void DrawHeartIcon() {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex3f(-0.025f, -0.025f, 0);
  glTexCoord2f(1, 0);
  glVertex3f(0.025f, -0.025f, 0);
  glTexCoord2f(1, 1);
  glVertex3f(0.025f, 0.025f, 0);
  glTexCoord2f(0, 1);
  glVertex3f(-0.025f, 0.025f, 0);
  glEnd();
  glTranslatef(0.05f, 0, 0);
}

void DrawHeartIcons(const char* material, int count) {
  Materials->SetMaterial(material);
  for (int i = 0; i < count; ++i) DrawHeartIcon();
}

}  // namespace

void DrawHearts() {
  BeginHudCorner(THudSide::Left);
  glLoadIdentity();
  glTranslatef(-0.6f, 0.5f, -2.0f);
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
  // More hearts than capacity leaves a negative difference: no empty icons.
  const int empty = (static_cast<int>(Hero->MaxHearts) - hearts) / 2;
  if (empty > 0) DrawHeartIcons("heart3", empty);

  glDepthMask(GL_TRUE);
  EndHudCorner();
}
