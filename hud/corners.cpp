#include "hud/corners.h"

#include <GL/gl.h>

// The shift, in normalised device coordinates, that takes the view's middle
// to the middle of a 4:3 strip as high as the viewport lying against the
// given side: the rest of the width, W - 4H/3, split by the two sides.
static GLfloat CornerShift(THudSide side) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const GLfloat w = static_cast<GLfloat>(viewport[2]), h = static_cast<GLfloat>(viewport[3]);
  if (w <= 0) return 0;
  const GLfloat spare = 1.0f - 4.0f * h / (3.0f * w);
  return side == THudSide::Left ? -spare : spare;
}

void BeginHudCorner(THudSide side) {
  const GLfloat shift = CornerShift(side);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  if (shift != 0) {
    // The shift comes after the projection: GL only multiplies on the right,
    // so the projection is read back and multiplied onto the translation.
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glLoadIdentity();
    glTranslatef(shift, 0, 0);
    glMultMatrixf(projection);
  }
  glMatrixMode(GL_MODELVIEW);
}

void EndHudCorner() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}
