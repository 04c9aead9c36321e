#include "hud/corners.h"

#include <GL/gl.h>

#include "toolkit/pixels.h"

// The shift, in window pixels, that takes the view's middle to the middle
// of a 4:3 strip as high as the viewport lying against the given side: the
// rest of the width, W - 4H/3, split by the two sides.
static GLfloat CornerShift(THudSide side) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const GLfloat w = static_cast<GLfloat>(viewport[2]), h = static_cast<GLfloat>(viewport[3]);
  if (w <= 0) return 0;
  const GLfloat spare = (w - 4.0f * h / 3.0f) / 2;
  return side == THudSide::Left ? -spare : spare;
}

void BeginHudCorner(THudSide side) { BeginPixelShift(CornerShift(side)); }

void EndHudCorner() { EndPixelShift(); }
