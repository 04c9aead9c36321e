// The tile shapes. They run only while a tile's display list is compiled, in
// the tile frame: x along grid x, y along grid z, z up, the tile filling
// -0.5 to +0.5. Each ground lowers the matrix to the tile's floor, and what
// the same list draws afterwards stands on that floor.
#include "shell/KebSdlMain.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

const GLdouble GroundPlane[4] = {0, 0, 1, 0};  // keeps what lies on or above the floor

void GroundSquare(double h) {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex3d(-h, -h, 0);
  glTexCoord2f(1, 0);
  glVertex3d(h, -h, 0);
  glTexCoord2f(1, 1);
  glVertex3d(h, h, 0);
  glTexCoord2f(0, 1);
  glVertex3d(-h, h, 0);
  glEnd();
}

// The ground square with the shadow picture multiplied over the ground's.
void ShadowedSquare(double h) {
  static const float Corners[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  glBegin(GL_QUADS);
  for (const auto& st : Corners) {
    glMultiTexCoord2fARBProc(GL_TEXTURE0_ARB, st[0], st[1]);
    glMultiTexCoord2fARBProc(GL_TEXTURE1_ARB, st[0], st[1]);
    glVertex3d((st[0] * 2 - 1) * h, (st[1] * 2 - 1) * h, 0);
  }
  glEnd();
}

}  // namespace

void DrawGround(uint8_t code, double h) {
  CountedDisable(GL_LIGHTING);
  if (code == 5) Materials->SetMaterial("groundbrown");
  if (code == 36) Materials->SetMaterial("groundwhite");
  if (code == 48) Materials->SetMaterial("sand");
  glTranslatef(0, 0, -0.5f);
  GroundSquare(h);
}

void DrawShadowedGround(uint8_t ground, double h) {
  // Without both multitexture entry points the second unit is never touched.
  if (!SDLSystem.MultiTexture || !glActiveTextureARBProc || !glMultiTexCoord2fARBProc) {
    DrawGround(ground, h);
    return;
  }
  const char* material = ground == 36 ? "groundwhite" : "groundbrown";
  CountedDisable(GL_LIGHTING);
  glTranslatef(0, 0, -0.5f);
  glActiveTextureARBProc(GL_TEXTURE0_ARB);
  CountedEnable(GL_TEXTURE_2D);
  Materials->SetMaterial(material);
  glActiveTextureARBProc(GL_TEXTURE1_ARB);
  CountedEnable(GL_TEXTURE_2D);
  Materials->SetMaterial("groundshadow1");
  ShadowedSquare(h);
  glActiveTextureARBProc(GL_TEXTURE1_ARB);
  CountedDisable(GL_TEXTURE_2D);
  glActiveTextureARBProc(GL_TEXTURE0_ARB);
}

void DrawTree(uint8_t code, float h) {
  const bool white = code == 95;
  DrawShadowedGround(white ? 36 : 5, h);
  CountedEnable(GL_LIGHTING);
  Materials->SetMaterial("treebarkwhite");
  if (!white) glColor3f(1.0f, 0.5f, 0.1f);
  gluCylinder(Quadric, 0.1, 0.01, 0.35, 6, 1);
  Materials->SetMaterial("treewhite");
  if (code == 49) glColor3f(0.0f, 1.0f, 0.0f);
  if (code == 50) glColor3f(1.0f, 0.5f, 0.1f);
  glTranslatef(0, 0, 0.5f);
  if (IsGeForce)
    gluSphere(Quadric, 0.35, 8, 16);
  else
    gluSphere(Quadric, 0.35, 6, 6);
}

void DrawRocks(uint8_t code, float h) {
  DrawGround(5, h);
  CountedEnable(GL_LIGHTING);
  if (code == 8) Materials->SetMaterial("brownrock1");
  if (code == 71) Materials->SetMaterial("greenrock1");
  glClipPlane(GL_CLIP_PLANE0, GroundPlane);
  CountedEnable(GL_CLIP_PLANE0);
  glTranslatef(0.07f, 0, -0.2f);
  gluSphere(Quadric, 0.58, 5, 4);
  glTranslatef(0.07f, -0.1f, 0.1f);
  gluSphere(Quadric, 0.58, 5, 4);
  CountedDisable(GL_CLIP_PLANE0);
}

void DrawBridge(uint8_t code, double h) {
  CountedDisable(GL_LIGHTING);
  Materials->SetMaterial("bridgewoodlr");
  if (code == 87) glRotatef(-90, 0, 0, 1);
  glTranslatef(0, 0, -0.5f);
  GroundSquare(h);
}

void DrawWater(double h) {
  CountedDisable(GL_LIGHTING);
  glTranslatef(0, 0, -0.5f);
  CountedEnable(GL_TEXTURE_2D);
  Materials->SetMaterial("waterc");
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  CountedEnable(GL_TEXTURE_GEN_S);
  CountedEnable(GL_TEXTURE_GEN_T);
  glBegin(GL_TRIANGLE_FAN);
  glVertex3d(0, 0, 0.02);
  glVertex3d(-h, -h, 0);
  glVertex3d(h, -h, 0);
  glVertex3d(h, h, 0);
  glVertex3d(-h, h, 0);
  glVertex3d(-h, -h, 0);
  glEnd();
  CountedDisable(GL_TEXTURE_GEN_S);
  CountedDisable(GL_TEXTURE_GEN_T);
}

void DrawMound(uint8_t code, float h) {
  const bool snow = code == 35 || (code >= 37 && code <= 39) || code == 69 || code == 94;
  const bool green = code >= 61 && code <= 66;
  DrawGround(snow ? 36 : 5, h);
  if (snow)
    glColor4f(0.9f, 0.9f, 0.9f, 1.0f);
  else if (green)
    glColor4f(0.0f, 1.0f, 0.0f, 1.0f);
  else
    glColor4f(0.99f, 0.5f, 0.1f, 1.0f);
  CountedEnable(GL_LIGHTING);
  glClipPlane(GL_CLIP_PLANE0, GroundPlane);
  glScalef(1, 1, 2);
  CountedEnable(GL_CLIP_PLANE0);
  if (IsGeForce)
    gluSphere(Quadric, 0.52, 4, 10);
  else
    gluSphere(Quadric, 0.52, 4, 5);
  CountedDisable(GL_CLIP_PLANE0);
}
