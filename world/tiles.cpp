// The tile shapes. They run only while a tile's display list is compiled, in
// the tile frame: x along grid x, y along grid z, z up, the tile filling
// -0.5 to +0.5. Each ground lowers the matrix to the tile's floor, and what
// the same list draws afterwards stands on that floor.
#include "shell/KebSdlMain.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

const GLdouble GroundPlane[4] = {0, 0, 1, 0};  // keeps what lies on or above the floor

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
  if (code == codes::BrownGround) Materials->SetMaterial("groundbrown");
  if (code == codes::WhiteGround) Materials->SetMaterial("groundwhite");
  if (code == codes::Sand) Materials->SetMaterial("sand");
  glTranslatef(0, 0, -0.5f);
  DrawTexturedSquare(h);
}

void DrawShadowedGround(uint8_t ground, double h) {
  // Without both multitexture entry points the second unit is never touched.
  if (!SDLSystem.MultiTexture || !glActiveTextureARBProc || !glMultiTexCoord2fARBProc) {
    DrawGround(ground, h);
    return;
  }
  const char* material = ground == codes::WhiteGround ? "groundwhite" : "groundbrown";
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
  const bool white = code == codes::WhiteTree;
  DrawShadowedGround(white ? codes::WhiteGround : codes::BrownGround, h);
  CountedEnable(GL_LIGHTING);
  Materials->SetMaterial("treebarkwhite");
  if (!white) glColor3f(1.0f, 0.5f, 0.1f);
  gluCylinder(Quadric, 0.1, 0.01, 0.35, 6, 1);
  Materials->SetMaterial("treewhite");
  if (code == codes::GreenTree) glColor3f(0.0f, 1.0f, 0.0f);
  if (code == codes::OrangeTree) glColor3f(1.0f, 0.5f, 0.1f);
  glTranslatef(0, 0, 0.5f);
  if (IsGeForce)
    gluSphere(Quadric, 0.35, 8, 16);
  else
    gluSphere(Quadric, 0.35, 6, 6);
}

void DrawRocks(uint8_t code, float h) {
  DrawGround(codes::BrownGround, h);
  CountedEnable(GL_LIGHTING);
  if (code == codes::BrownRocks) Materials->SetMaterial("brownrock1");
  if (code == codes::GreenRocks) Materials->SetMaterial("greenrock1");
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
  if (code == codes::BridgeUpDown) glRotatef(-90, 0, 0, 1);
  glTranslatef(0, 0, -0.5f);
  DrawTexturedSquare(h);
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
  const TTileShape shape = TileCode(code).Shape;
  const bool snow = shape == TTileShape::SnowMound;
  const bool green = shape == TTileShape::GreenMound;
  DrawGround(snow ? codes::WhiteGround : codes::BrownGround, h);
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
