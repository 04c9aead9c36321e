#include "toolkit/pixels.h"

#include "toolkit/glcount.h"

namespace {

struct TViewportSize {
  GLfloat Width, Height;
};

TViewportSize ViewportSize() {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  return {static_cast<GLfloat>(viewport[2]), static_cast<GLfloat>(viewport[3])};
}

}  // namespace

void BeginWindowPixels() {
  const TViewportSize size = ViewportSize();
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glOrtho(0, size.Width, 0, size.Height, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  CountedDisable(GL_DEPTH_TEST);
  CountedDisable(GL_LIGHTING);
  CountedDisable(GL_FOG);
  CountedDisable(GL_TEXTURE_GEN_S);
  CountedDisable(GL_TEXTURE_GEN_T);
  // With texturing on, the last bound material would tint what is drawn.
  CountedDisable(GL_TEXTURE_2D);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
}

void EndWindowPixels() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopMatrix();
  glPopAttrib();
}

// GL places the raster position itself and is asked where it went; the
// caller's raster position and matrix mode are put back.
TWindowPixel WindowPixelOf(GLfloat x, GLfloat y, GLfloat z) {
  glPushAttrib(GL_CURRENT_BIT | GL_TRANSFORM_BIT);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glRasterPos3f(x, y, z);
  glPopMatrix();
  GLfloat position[4];
  glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
  GLboolean valid = GL_FALSE;
  glGetBooleanv(GL_CURRENT_RASTER_POSITION_VALID, &valid);
  glPopAttrib();
  return {position[0], position[1], valid == GL_TRUE};
}

// From the origin, which the pixel projection maps exactly, the raster
// position moves by glBitmap's offsets: no projection rounds it on the way.
void RasterAtPixel(TWindowPixel at) {
  glRasterPos2i(0, 0);
  glBitmap(0, 0, 0, 0, at.X, at.Y, nullptr);
}

void BeginPixelShift(GLfloat pixels) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  const TViewportSize size = ViewportSize();
  if (pixels != 0 && size.Width > 0) {
    // The shift comes after the projection: GL only multiplies on the right,
    // so the projection is read back and multiplied onto the translation.
    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);
    glLoadIdentity();
    glTranslatef(2 * pixels / size.Width, 0, 0);
    glMultMatrixf(projection);
  }
  glMatrixMode(GL_MODELVIEW);
}

void EndPixelShift() {
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}
