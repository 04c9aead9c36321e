/*
 * Gives each test a cleared fixed-size window with flat colours and an orthographic cube, and lets
 * it check a drawing by single pixels or by feedback vertices. Ortho stores the half-width that At
 * needs to turn view coordinates into pixels, so At is right only for the latest Ortho call. Parse
 * undoes the same projection from the half-width its caller passes in.
 */
#include "glscene.h"

#include <cstdlib>

void GlScene::SetUp() {
  ASSERT_TRUE(OpenTestWindow(SceneSize, SceneSize));
  if (!Quadric) {
    Quadric = gluNewQuadric();
    gluQuadricNormals(Quadric, GLU_SMOOTH);
    gluQuadricTexture(Quadric, GL_TRUE);
  }
  glViewport(0, 0, SceneSize, SceneSize);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_CULL_FACE);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_DEPTH_TEST);
  glClearColor(0, 0, 0, 1);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Ortho(1);
}

void GlScene::Ortho(float half) {
  Half = half;
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  glOrtho(-half, half, -half, half, -half, half);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

Rgba GlScene::At(float u, float v) const {
  // With Half 1, u 0.5 gives 1.5 / 2 * 256 = column 192. u equal to Half would give 256, one past
  // the last column.
  const int x = static_cast<int>((u + Half) / (2 * Half) * SceneSize);
  const int y = static_cast<int>((v + Half) / (2 * Half) * SceneSize);
  return ReadPixel(x, y);
}

void GlScene::Shoot(const std::string& name) const {
  const char* dir = std::getenv("VORNA_SHOTS");
  if (dir) SaveScreenshot(std::string(dir) + "/" + name + ".ppm", SceneSize, SceneSize);
}

bool IsRed(Rgba p) { return p.r > 200 && p.g < 50 && p.b < 50; }
bool IsWhite(Rgba p) { return p.r > 200 && p.g > 200 && p.b > 200; }
bool IsBlack(Rgba p) { return p.r < 30 && p.g < 30 && p.b < 30; }

Feedback Parse(const std::vector<GLfloat>& buffer, GLint size, float half) {
  Feedback f;
  // Window coordinates back to eye space of the orthographic cube.
  auto vertex = [&](GLint i) {
    f.X.push_back(buffer[i] / SceneSize * 2 * half - half);
    f.Y.push_back(buffer[i + 1] / SceneSize * 2 * half - half);
    // Window depth 0 is the near plane and maps back to z = half; depth 1 maps to -half.
    f.Z.push_back(half * (1 - 2 * buffer[i + 2]));
  };
  // A negative size, glRenderMode's sign of a full buffer, skips the loop and gives zero polygons.
  for (GLint i = 0; i < size;) {
    const GLint token = static_cast<GLint>(buffer[i++]);
    if (token == GL_POLYGON_TOKEN) {
      const GLint n = static_cast<GLint>(buffer[i++]);
      for (GLint k = 0; k < n; ++k, i += 3) vertex(i);
      ++f.Polygons;
    } else if (token == GL_PASS_THROUGH_TOKEN) {
      i += 1;
    } else if (token == GL_LINE_TOKEN || token == GL_LINE_RESET_TOKEN) {
      // Two vertices of three floats each.
      i += 6;
    } else {
      i += 3;  // point, bitmap and pixel tokens carry one vertex
    }
  }
  return f;
}
