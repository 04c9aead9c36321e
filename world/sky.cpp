// The drifting sky above the eye and the sun at the scene light.
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

// The corners' texture coordinates move at twice the centre's speed, so the
// picture drifts and stretches; the corners fade to transparent.
void SkyFan(float s, float t) {
  static const float Corners[5][2] = {{-5, -5}, {5, -5}, {5, 5}, {-5, 5}, {-5, -5}};
  static const float Offsets[5][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}};
  glBegin(GL_TRIANGLE_FAN);
  glColor4f(1, 1, 1, 1);
  glTexCoord2f(s / 2, t / 2);
  glVertex3f(0, 0, 0.5f);
  for (int i = 0; i < 5; ++i) {
    glColor4f(1, 1, 1, 0);
    glTexCoord2f(s + Offsets[i][0], t + Offsets[i][1]);
    glVertex3f(Corners[i][0], Corners[i][1], 0.5f);
  }
  glEnd();
}

}  // namespace

void DriftSky() {
  SkyScrollS += 0.001f;
  SkyScrollT += 0.001f;
  if (SkyScrollS > 1.0f) SkyScrollS -= 1.0f;
  if (SkyScrollT > 1.0f) SkyScrollT -= 1.0f;
}

void DrawSky() {
  Materials->SetMaterial("sky1");
  CountedDisable(GL_LIGHTING);
  CountedDisable(GL_DEPTH_TEST);
  CountedDisable(GL_CULL_FACE);
  glDepthMask(GL_FALSE);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  CountedEnable(GL_BLEND);
  CountedEnable(GL_TEXTURE_2D);
  glLoadIdentity();
  glRotatef(-90, 1, 0, 0);
  SkyFan(SkyScrollS, SkyScrollT);
  glDepthMask(GL_TRUE);
  CountedDisable(GL_BLEND);
  CountedEnable(GL_CULL_FACE);
}

void DrawSun() {
  glPushMatrix();
  glTranslatef(SceneLight.Position[0], SceneLight.Position[1], SceneLight.Position[2]);
  if (SunList != 0 && glIsList(SunList)) {
    CountedCallList(SunList);
  } else {
    // Without a list name the sun is drawn directly and compiled next time.
    SunList = glGenLists(1);
    if (SunList != 0) CountedNewList(SunList, GL_COMPILE_AND_EXECUTE);
    CountedDisable(GL_TEXTURE_2D);
    glColor4f(0.85f, 0.75f, 1.0f, 0.5f);
    gluSphere(Quadric, 0.15, 6, 6);
    CountedEnable(GL_TEXTURE_2D);
    if (SunList != 0) CountedEndList();
  }
  glPopMatrix();
}
