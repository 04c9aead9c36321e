// The Madusa replays one compiled sphere instead of building 91 spheres each
// frame: the picture must be the one the spheres drawn directly give.
#include <cmath>
#include <vector>

#include "actors/monsterdef.h"
#include "glscene.h"

namespace {

// The model as drawn sphere by sphere, the way it was before the list.
void DirectTentacle(float a, float b) {
  glPushMatrix();
  for (int depth = 0; depth < 18; ++depth) {
    glTranslatef(2.25f, 0, 0);
    glRotatef(a, 0, 1, 0);
    glRotatef(b, 1, 0, 0);
    gluSphere(Quadric, 1.2, 10, 10);
    glScalef(0.9f, 0.9f, 0.9f);
  }
  glPopMatrix();
}

void DirectMadusa(float t) {
  glScalef(0.05f, 0.05f, 0.05f);
  gluSphere(Quadric, 1.2, 10, 10);
  DirectTentacle(25 * std::sin(t / 600), 25 * std::sin(t / 800));
  glRotatef(90, 0, 1, 0);
  glRotatef(90, 0, 1, 0);
  DirectTentacle(25 * std::sin(t / 500), 25 * std::cos(t / 600));
  glRotatef(90, 0, 1, 0);
  DirectTentacle(25 * std::sin(t / 600), -25 * std::sin(t / 400));
  glRotatef(90, 0, 0, 1);
  DirectTentacle(25 * std::sin(t / 600), 25 * std::cos(t / 400));
  glRotatef(180, 0, 0, 1);
  DirectTentacle(-25 * std::sin(t / 400), -25 * std::cos(t / 800));
}

// A lit, sphere-mapped, textured look at the model from above and aslant,
// as the main view draws it.
std::vector<unsigned char> Picture(void (*draw)(float), float t, float x = 0, float y = 0, float z = 0) {
  static const unsigned char Checks[4 * 4 * 3] = {255, 0,   0,   0,   255, 0,   0,   0,   255, 255, 255, 0,
                                                  0,   255, 255, 255, 0,   255, 90,  90,  90,  200, 120, 40,
                                                  10,  200, 90,  255, 255, 255, 0,   0,   0,   128, 64,  200};
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 4, 4, 0, GL_RGB, GL_UNSIGNED_BYTE, Checks);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  glEnable(GL_TEXTURE_2D);
  glEnable(GL_LIGHTING);
  glEnable(GL_LIGHT0);
  glEnable(GL_COLOR_MATERIAL);
  glEnable(GL_NORMALIZE);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glEnable(GL_TEXTURE_GEN_S);
  glEnable(GL_TEXTURE_GEN_T);
  glColor4f(0.3f, 0.6f, 0.9f, 1);
  glPushMatrix();
  glTranslatef(x, y, z);
  glRotatef(-60, 1, 0, 0);
  glRotatef(30, 0, 0, 1);
  draw(t);
  glPopMatrix();
  glDisable(GL_TEXTURE_GEN_S);
  glDisable(GL_TEXTURE_GEN_T);
  glDisable(GL_LIGHTING);
  glDisable(GL_COLOR_MATERIAL);
  glDisable(GL_NORMALIZE);
  glDisable(GL_TEXTURE_2D);
  std::vector<unsigned char> pixels(SceneSize * SceneSize * 4);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, SceneSize, SceneSize, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

int Lit(const std::vector<unsigned char>& pixels) {
  int lit = 0;
  for (size_t i = 0; i < pixels.size(); i += 4) lit += pixels[i] + pixels[i + 1] + pixels[i + 2] > 0;
  return lit;
}

// A lit pixel on the window's rim: the model straddles an edge of the view.
bool TouchesRim(const std::vector<unsigned char>& pixels) {
  for (int y = 0; y < SceneSize; ++y)
    for (int x = 0; x < SceneSize; ++x) {
      if (x != 0 && y != 0 && x != SceneSize - 1 && y != SceneSize - 1) continue;
      const size_t i = (static_cast<size_t>(y) * SceneSize + x) * 4;
      if (pixels[i] + pixels[i + 1] + pixels[i + 2] > 0) return true;
    }
  return false;
}

class MadusaList : public GlScene {};

TEST_F(MadusaList, DrawsTheSamePixelsAsSpheresDrawnDirectly) {
  Ortho(1.1f);
  // The first call compiles the sphere while drawing it, later ones replay it.
  for (float t : {0.0f, 0.0f, 1234.5f, 600 * 3.14159265f / 2, 98765.0f}) {
    const std::vector<unsigned char> direct = Picture(DirectMadusa, t);
    const std::vector<unsigned char> model = Picture(DrawMadusaModel, t);
    ASSERT_GT(Lit(direct), 500) << "the model is not in view at t " << t;
    int differing = 0;
    for (size_t i = 0; i < direct.size(); ++i) differing += direct[i] != model[i];
    EXPECT_EQ(differing, 0) << "t " << t;
  }
}

}  // namespace

// The model is left out only when none of it is in view: swept across each
// edge of the view and past the near and far planes, every picture is the
// picture of the spheres drawn directly, and far enough out nothing is sent.
TEST_F(MadusaList, IsSkippedOnlyWhenWhollyOutOfView) {
  Ortho(1.1f);
  int skipped = 0, edges = 0;
  for (int axis = 0; axis < 3; ++axis)
    for (float d = -2.6f; d <= 2.61f; d += 0.1f) {
      const float x = axis == 0 ? d : 0, y = axis == 1 ? d : 0, z = axis == 2 ? d : 0;
      const std::vector<unsigned char> direct = Picture(DirectMadusa, 2000, x, y, z);
      EXPECT_EQ(Picture(DrawMadusaModel, 2000, x, y, z), direct) << "offset " << d << " on axis " << axis;
      const Feedback sent = Capture(1.1f, [&] {
        glPushMatrix();
        glTranslatef(x, y, z);
        glRotatef(-60, 1, 0, 0);
        glRotatef(30, 0, 0, 1);
        DrawMadusaModel(2000);
        glPopMatrix();
      });
      skipped += sent.Polygons == 0;
      edges += sent.Polygons > 0 && TouchesRim(direct);
    }
  EXPECT_GT(skipped, 20) << "the model out of view was still sent";
  EXPECT_GT(edges, 3) << "the sweep never had the model half in view";
}
