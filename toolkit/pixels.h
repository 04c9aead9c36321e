// Drawing flat in window pixels, the one way the bitmap text, the HUD's
// corners and the edit panel place what they draw by the window's pixels.
// Between BeginWindowPixels and EndWindowPixels one unit is one pixel, the
// origin the viewport's lower-left corner, and nothing is lit, fogged,
// depth-tested or textured; GL state is restored afterwards. The state
// switches go through toolkit/glcount.h, so the frame's count holds them.
#pragma once
#include <GL/gl.h>

struct TWindowPixel {
  GLfloat X, Y;
  bool Valid;  // false when the point lies outside the view: nothing is drawn there
};

void BeginWindowPixels();
void EndWindowPixels();

// The window pixel an eye-space point lands on with the current projection,
// to the last bit GL itself places a raster position there.
TWindowPixel WindowPixelOf(GLfloat x, GLfloat y, GLfloat z);

// Puts the raster position at a window pixel, between BeginWindowPixels and
// EndWindowPixels: glBitmap text is drawn from there.
void RasterAtPixel(TWindowPixel at);

// Moves what is drawn next by a number of window pixels sideways, after the
// current projection, until EndPixelShift.
void BeginPixelShift(GLfloat pixels);
void EndPixelShift();
