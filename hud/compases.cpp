// The three compass styles. Each is placed in eye space (identity model-view)
// so it stays put on the screen whatever the camera does.
#include "hud/compases.h"

#include "hud/corners.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"

namespace {

struct TVertex {
  GLfloat X, Y, Z;
};

// The rose: eight triangles fanned round a slightly raised apex.
const TVertex RoseVertices[9] = {
    {0, 0.05f, 0},  {-1, 0, 0},   {-0.1f, 0, 0.1f},  {0, 0, 1},        {0.1f, 0, 0.1f},
    {1, 0, 0},      {0.1f, 0, -0.1f}, {0, 0, -1},    {-0.1f, 0, -0.1f},
};

// Triangle colours; the point at +z (north) is red with a dark-red side.
const GLfloat RoseColours[8][4] = {
    {0.8f, 0.8f, 0.8f, 1},    {1, 0, 0, 1},          {0.5f, 0, 0, 1},       {0.8f, 0.8f, 0.8f, 1},
    {0.65f, 0.65f, 0.65f, 1}, {0.8f, 0.8f, 0.8f, 1}, {0.65f, 0.65f, 0.65f, 1}, {0.65f, 0.65f, 0.65f, 1},
};

void RoseVertex(int index) {
  const TVertex& v = RoseVertices[index];
  glVertex3f(v.X, v.Y, v.Z);
}

void CompileRose() {
  CountedNewList(CompassLists, GL_COMPILE);
  CountedDisable(GL_TEXTURE_2D);
  glRotatef(-90, 1, 0, 0);
  glScalef(0.1f, 0.1f, 0.1f);
  glBegin(GL_TRIANGLES);
  for (int k = 1; k <= 8; ++k) {
    glColor4fv(RoseColours[k - 1]);
    RoseVertex(0);
    RoseVertex(k);
    RoseVertex(k == 8 ? 1 : k + 1);
  }
  glEnd();
  CountedEndList();
}

// The dial's material is compiled into the list with it.
void CompileDial() {
  CountedNewList(CompassLists + 1, GL_COMPILE);
  glRotatef(90, 1, 0, 0);
  Materials->SetMaterial("compass4");
  CountedEnable(GL_TEXTURE_2D);
  CountedEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glBegin(GL_QUADS);
  glNormal3f(0, -0.12f, 0);
  glTexCoord2f(0, 0);
  glVertex3f(-0.12f, -0.12f, -0.12f);
  glTexCoord2f(1, 0);
  glVertex3f(0.12f, -0.12f, -0.12f);
  glTexCoord2f(1, 1);
  glVertex3f(0.12f, -0.12f, 0.12f);
  glTexCoord2f(0, 1);
  glVertex3f(-0.12f, -0.12f, 0.12f);
  glEnd();
  CountedEndList();
}

GLUquadric* TheQuadric() {
  if (!CompassQuadric) {
    CompassQuadric = gluNewQuadric();
    gluQuadricNormals(CompassQuadric, GLU_SMOOTH);
    gluQuadricTexture(CompassQuadric, GL_TRUE);
  }
  return CompassQuadric;
}

}  // namespace

void DrawCompass4(int32_t heading) {
  BeginHudCorner(THudSide::Right);
  CountedDisable(GL_LIGHTING);
  CountedDisable(GL_FOG);
  CountedDisable(GL_CULL_FACE);
  glPushMatrix();
  glLoadIdentity();
  CountedDisable(GL_DEPTH_TEST);
  if (CompassLists == 0) {
    CompassLists = glGenLists(2);
    // Without lists, calling CompassLists + 1 would replay someone else's list.
    if (CompassLists == 0) {
      glPopMatrix();
      EndHudCorner();
      return;
    }
    CompileRose();
    CompileDial();
  }
  glRotatef(-90, 1, 0, 0);
  glTranslatef(0.35f, 1.5f, -0.2f);
  glRotatef(-70, 1, 0, 0);
  CountedCallList(CompassLists + 1);
  glTranslatef(0.01f, -0.07f, 0);
  // The red point keeps to north: facing east (180) it lies on the left.
  glRotatef(static_cast<GLfloat>(heading - 90), 0, 0, 1);
  CountedCallList(CompassLists);
  glPopMatrix();
  EndHudCorner();
}

void DrawCompass3(int32_t heading) {
  BeginHudCorner(THudSide::Right);
  CountedDisable(GL_FOG);
  CountedDisable(GL_CULL_FACE);
  CountedEnable(GL_BLEND);
  CountedDisable(GL_DEPTH_TEST);
  CountedEnable(GL_LIGHTING);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glPushMatrix();
  glLoadIdentity();
  ApplyLight(SceneLight);  // the light's position, fixed in eye space
  glRotatef(-90, 1, 0, 0);
  Materials->SetMaterial("compass3");
  glTranslatef(0.54f, 2.0f, 0.4f);
  glRotatef(45, 1, 0, 0);

  glPushMatrix();  // the dial turns under the needle
  glRotatef(static_cast<GLfloat>(heading - 90), 0, 0, 1);
  gluDisk(TheQuadric(), 0, 0.15, 16, 1);
  glPopMatrix();

  glPushMatrix();  // the needle, fixed, towards the dial's far edge
  CountedDisable(GL_LIGHTING);
  CountedDisable(GL_TEXTURE_2D);
  glRotatef(-90, 1, 0, 0);
  glColor4f(1, 0, 0, 1);
  gluCylinder(TheQuadric(), 0.01, 0, 0.15, 3, 2);
  glPopMatrix();

  CountedEnable(GL_LIGHTING);  // the blue rim
  glTranslatef(0, 0, -0.005f);
  glColor4f(0, 0, 1, 1);
  CountedDisable(GL_TEXTURE_2D);
  gluCylinder(TheQuadric(), 0.152, 0.152, 0.05, 16, 2);

  CountedEnable(GL_TEXTURE_2D);
  CountedEnable(GL_DEPTH_TEST);
  CountedEnable(GL_LIGHTING);
  glPopMatrix();
  EndHudCorner();
}

void DrawCompass1(int32_t heading) {
  BeginHudCorner(THudSide::Right);
  CountedEnable(GL_BLEND);
  CountedDisable(GL_DEPTH_TEST);
  CountedDisable(GL_LIGHTING);
  glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  CountedEnable(GL_TEXTURE_2D);
  CountedDisable(GL_FOG);
  glPushMatrix();
  glLoadIdentity();
  glRotatef(-90, 1, 0, 0);
  Materials->SetMaterial("compass1");
  glTranslatef(0.45f, 2.0f, -0.5f);
  glRotatef(static_cast<GLfloat>(-heading - 120), 0, 0, 1);
  gluCylinder(TheQuadric(), 0.15, 0.15, 0.15, 16, 2);
  glPopMatrix();
  CountedEnable(GL_DEPTH_TEST);
  CountedEnable(GL_LIGHTING);
  EndHudCorner();
}

// In the order the style key steps through them.
static void (*const CompassStyles[])(int32_t heading) = {DrawCompass4, DrawCompass3, DrawCompass1};
static_assert(sizeof CompassStyles / sizeof CompassStyles[0] == CompassStyleCount, "one compass a style");

void DrawCompassOfStyle(int32_t style, int32_t heading) {
  if (style >= 0 && style < CompassStyleCount) CompassStyles[style](heading);
}
