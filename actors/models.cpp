// The monsters' models, built from the shared quadric. In the model frame x
// points along the heading, y to the left, z up, and z = 0 is the ground.
#include <cmath>

#include "actors/monsterdef.h"
#include "shell/Logger.h"
#include "toolkit/kebsdlgl.h"

namespace {

const int32_t TentacleSegments = 18;

void Colour(float r, float g, float b) { glColor4f(r, g, b, 1); }

void DrawEyes() {
  glTranslatef(-0.1f, 0.05f, 0.05f);
  Colour(1, 1, 1);
  gluSphere(Quadric, 0.05, 8, 8);
  glTranslatef(0, -0.1f, 0);
  Colour(1, 1, 1);
  gluSphere(Quadric, 0.05, 8, 8);
  // Pupils
  glTranslatef(0, 0, 0.05f);
  Colour(0, 0, 0);
  gluSphere(Quadric, 0.01, 4, 4);
  glTranslatef(0, 0.1f, 0);
  Colour(0, 0, 0);
  gluSphere(Quadric, 0.01, 4, 4);
}

// The Madusa's one sphere shape, compiled on first use and replayed for all
// 91 of its spheres: the same vertices without rebuilding them every frame.
GLuint MadusaSphere = 0;

void MadusaSphereShape() {
  if (MadusaSphere != 0 && glIsList(MadusaSphere)) {
    CountedCallList(MadusaSphere);
    return;
  }
  MadusaSphere = glGenLists(1);
  if (MadusaSphere != 0) CountedNewList(MadusaSphere, GL_COMPILE_AND_EXECUTE);
  gluSphere(Quadric, 1.2, 10, 10);
  if (MadusaSphere != 0) CountedEndList();
}

// The Madusa's tentacles reach just over one cell from its centre, however
// they wave.
const double MadusaReach = 1.1;

// True when a ball of the radius around the model's origin lies wholly
// outside the view volume, so that nothing of it could reach the screen.
bool OutOfView(double radius) {
  GLdouble m[16], p[16], c[16];
  glGetDoublev(GL_MODELVIEW_MATRIX, m);
  glGetDoublev(GL_PROJECTION_MATRIX, p);
  for (int col = 0; col < 4; ++col)
    for (int row = 0; row < 4; ++row) {
      c[col * 4 + row] = 0;
      for (int k = 0; k < 4; ++k) c[col * 4 + row] += p[k * 4 + row] * m[col * 4 + k];
    }
  // Inside the view: w + x, w - x, w + y, ... all at least 0 in clip space.
  for (int axis = 0; axis < 3; ++axis)
    for (int sign = -1; sign <= 1; sign += 2) {
      double n[4];
      for (int col = 0; col < 4; ++col) n[col] = c[col * 4 + 3] + sign * c[col * 4 + axis];
      if (n[3] < -radius * std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2])) return true;
    }
  return false;
}

void DrawTentacleArm(float a, float b) {
  glPushMatrix();
  DrawTentacle(0, a, b);
  glPopMatrix();
}

}  // namespace

void BuildSpindorList(float r, float g, float b) {
  if (MonsterListCount >= MaxMonsters) return;
  const GLuint list = glGenLists(1);
  MonsterLists[MonsterListCount++] = list;
  // Compiling into list 0 would draw the model at once and keep nothing.
  if (list == 0) {
    Log.LogError("glGenLists failed for the Spindor model.", "BuildSpindorList");
    return;
  }
  CountedNewList(list, GL_COMPILE);
  // The plane is fixed in the frame the list is called in: it cuts the body
  // sphere down to a dome on the ground.
  const GLdouble ground[4] = {0, 0, 1, 0};
  glClipPlane(GL_CLIP_PLANE0, ground);
  CountedEnable(GL_CLIP_PLANE0);
  CountedDisable(GL_CULL_FACE);
  CountedEnable(GL_DEPTH_TEST);
  CountedDisable(GL_TEXTURE_2D);
  glRotatef(90, 0, 1, 0);  // local +z is now the model's forward x
  // Mouth: a black cone inside the snout's open end
  Colour(0, 0, 0);
  glTranslatef(0, 0, 0.12f);
  gluCylinder(Quadric, 0, 0.06, 0.2, 8, 1);
  glTranslatef(0, 0, -0.12f);
  // Snout and body
  Colour(r, g, b);
  gluCylinder(Quadric, 0.02, 0.06, 0.32, 8, 1);
  Colour(r, g, b);
  gluSphere(Quadric, 0.15, 8, 8);
  DrawEyes();
  CountedEnable(GL_TEXTURE_2D);
  CountedDisable(GL_CLIP_PLANE0);
  CountedEndList();
}

void DrawMadusaModel(float t) {
  if (OutOfView(MadusaReach)) return;  // behind the hero or off to a side
  glScalef(0.05f, 0.05f, 0.05f);
  MadusaSphereShape();
  // Each arm waves by its own clock; the turns between arms accumulate.
  DrawTentacleArm(25 * std::sin(t / 600), 25 * std::sin(t / 800));
  glRotatef(90, 0, 1, 0);
  glRotatef(90, 0, 1, 0);
  DrawTentacleArm(25 * std::sin(t / 500), 25 * std::cos(t / 600));
  glRotatef(90, 0, 1, 0);
  DrawTentacleArm(25 * std::sin(t / 600), -25 * std::sin(t / 400));
  glRotatef(90, 0, 0, 1);
  DrawTentacleArm(25 * std::sin(t / 600), 25 * std::cos(t / 400));
  glRotatef(180, 0, 0, 1);
  DrawTentacleArm(-25 * std::sin(t / 400), -25 * std::cos(t / 800));
}

// Each segment sits further on, bends by a about y and b about x, and is 0.9
// the size of the one before.
void DrawTentacle(int32_t depth, float a, float b) {
  for (; depth < TentacleSegments; ++depth) {
    glTranslatef(2.25f, 0, 0);
    glRotatef(a, 0, 1, 0);
    glRotatef(b, 1, 0, 0);
    MadusaSphereShape();
    glScalef(0.9f, 0.9f, 0.9f);
  }
}
