// A small GL window with the shared quadric, an orthographic view and flat
// colours, for looking at the monsters' models.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/testsupport.h"
#include "toolkit/kebsdlgl.h"

const int SceneSize = 256;

class GlScene : public testing::Test {
protected:
  void SetUp() override;
  // An orthographic view of the cube from -half to half on every axis.
  void Ortho(float half);
  // The pixel at view coordinates (u, v) of the current orthographic view.
  Rgba At(float u, float v) const;
  void Shoot(const std::string& name) const;

  float Half = 1;
};

bool IsRed(Rgba p);
bool IsWhite(Rgba p);
bool IsBlack(Rgba p);

// Eye-space positions of every polygon vertex that reaches the screen while
// `draw` runs, caught in feedback mode; and the number of polygons.
struct Feedback {
  std::vector<float> X, Y, Z;
  int Polygons = 0;
};
template <class Draw>
Feedback Capture(float half, Draw draw);
Feedback Parse(const std::vector<GLfloat>& buffer, GLint size, float half);

template <class Draw>
Feedback Capture(float half, Draw draw) {
  std::vector<GLfloat> buffer(1 << 22);
  glFeedbackBuffer(static_cast<GLsizei>(buffer.size()), GL_3D, buffer.data());
  glRenderMode(GL_FEEDBACK);
  draw();
  const GLint size = glRenderMode(GL_RENDER);
  return Parse(buffer, size, half);
}
