// The lens flare: a glow streak, a starburst and a row of ten discs running
// from the sun through the screen's middle, all as fans fading to their rims.
#include "hud/flaredef.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <cmath>
#include <vector>

#include "shell/KebSdlMain.h"
#include "toolkit/kebsdlgl.h"

namespace {

const int SampleReach = 4;  // samples from -4 to 4 steps on each axis
const float SampleShare = 1.0f / 81.0f;

struct TFlareDiscRec {
  float P, S, R, G, B;
};

const TFlareDiscRec FlareDiscs[10] = {
    {0.6f, 0.3f, 1.0f, 0.6f, 0.6f},   {0.4f, 0.4f, 1.0f, 1.0f, 1.0f},
    {0.3f, 0.6f, 0.8f, 0.8f, 0.6f},   {0.2f, 0.5f, 1.0f, 1.0f, 1.0f},
    {-0.1f, 0.4f, 0.6f, 1.0f, 0.6f},  {-0.2f, 0.3f, 1.0f, 1.0f, 1.0f},
    {-0.4f, 0.2f, 0.8f, 0.4f, 0.4f},  {-0.6f, 0.4f, 1.0f, 1.0f, 1.0f},
    {-0.7f, 0.5f, 0.4f, 0.9f, 0.4f},  {-1.0f, 0.6f, 1.0f, 1.0f, 1.0f},
};

// The sun in normalised device coordinates and the visibility of the flare
// being drawn, read by DrawFlareDisc.
float FlareNX = 0, FlareNY = 0, FlareV = 0;

// Pixel column (or row) of each sample along one axis, -1 when it falls
// outside 0 .. size - 1.
void SamplePixels(double centre, int size, int pixels[2 * SampleReach + 1]) {
  for (int i = -SampleReach; i <= SampleReach; ++i) {
    const double s = centre + i * size / 300.0;
    pixels[i + SampleReach] = (s >= 0 && s < size) ? static_cast<int>(s) : -1;
  }
}

// The first and last valid entries of a SamplePixels row; they ascend.
void PixelRange(const int pixels[2 * SampleReach + 1], int& first, int& last) {
  first = last = -1;
  for (int k = 0; k <= 2 * SampleReach; ++k) {
    if (pixels[k] < 0) continue;
    if (first < 0) first = pixels[k];
    last = pixels[k];
  }
}

}  // namespace

std::optional<float> FlareVisibility(double wx, double wy, double wz, int w, int h) {
  if (!(wx >= 0 && wx < w && wy >= 0 && wy < h)) return std::nullopt;

  // One read of the block that holds every sample inside the viewport; the
  // centre is the sample (0, 0). Samples outside the viewport count as hidden.
  int xs[2 * SampleReach + 1], ys[2 * SampleReach + 1];
  SamplePixels(wx, w, xs);
  SamplePixels(wy, h, ys);
  int x0, x1, y0, y1;  // the centre sample is inside, so both ranges hold one
  PixelRange(xs, x0, x1);
  PixelRange(ys, y0, y1);
  const int bw = x1 - x0 + 1, bh = y1 - y0 + 1;
  std::vector<float> depth(static_cast<size_t>(bw) * bh);
  // Tightly packed rows whatever packing others have set.
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  glPixelStorei(GL_PACK_SKIP_ROWS, 0);
  glPixelStorei(GL_PACK_SKIP_PIXELS, 0);
  glPixelStorei(GL_PACK_SWAP_BYTES, GL_FALSE);
  glReadPixels(x0, y0, bw, bh, GL_DEPTH_COMPONENT, GL_FLOAT, depth.data());
  glPopClientAttrib();
  auto depthAt = [&](int x, int y) { return depth[static_cast<size_t>(y - y0) * bw + (x - x0)]; };

  float v = 0;
  for (int i = 0; i <= 2 * SampleReach; ++i)
    for (int j = 0; j <= 2 * SampleReach; ++j)
      if (xs[i] >= 0 && ys[j] >= 0 && depthAt(xs[i], ys[j]) >= wz) v += SampleShare;

  // A covered centre hides the whole flare.
  if (depthAt(xs[SampleReach], ys[SampleReach]) < wz) v = 0;

  const double nx = wx / w * 2 - 1, ny = wy / h * 2 - 1;
  return static_cast<float>((1.2 - std::sqrt(nx * nx + ny * ny)) * v * 0.75);
}

void DrawFlare() {
  glLoadIdentity();
  ApplyCamera(Camera);
  CountedDisable(GL_TEXTURE_2D);

  GLdouble model[16], projection[16];
  GLint viewport[4];
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  GLdouble wx = 0, wy = 0, wz = 0;
  const GLfloat* sun = SceneLight.Position;
  if (gluProject(sun[0], sun[1], sun[2], model, projection, viewport, &wx, &wy, &wz) != GL_TRUE) return;

  const int w = viewport[2], h = viewport[3];
  const std::optional<float> v = FlareVisibility(wx, wy, wz, w, h);
  if (!v) return;
  FlareV = *v;
  FlareNX = static_cast<float>(wx / w * 2 - 1);
  FlareNY = static_cast<float>(wy / h * 2 - 1);
  const float nx = FlareNX, ny = FlareNY, f = FlareV;

  // From here vertices are normalised device coordinates, shifted up by 0.5.
  glLoadIdentity();
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glTranslatef(0, 0.5f, 0);

  glBegin(GL_TRIANGLE_FAN);  // the glow streak, a thin flat diamond
  glColor4f(0.9f, 1.0f, 0.9f, 0.5f * f);
  glVertex2f(nx, ny);
  glColor4f(1, 1, 1, 0);
  glVertex2f(nx + 2.5f * f, ny);
  glVertex2f(nx, ny + 0.1f * f);
  glVertex2f(nx - 2.5f * f, ny);
  glVertex2f(nx, ny - 0.1f * f);
  glVertex2f(nx + 2.5f * f, ny);
  glEnd();

  glBegin(GL_TRIANGLE_FAN);  // the starburst, 30 points
  glColor4f(1, 1, 1, 0.5f * f);
  glVertex2f(nx, ny);
  glColor4f(1, 1, 0.5f, 0);
  for (int k = 0; k <= 60; ++k) {
    const int a = 6 * k;
    const double rho = (k % 2 == 0) ? f : 0.5 * f;
    glVertex2f(static_cast<float>(nx + rho * SDLSystem.SinTable[a]),
              static_cast<float>(ny + rho * SDLSystem.CosTable[a]));
  }
  glEnd();

  glTranslatef(0, -0.1f, 0);
  for (const TFlareDiscRec& d : FlareDiscs) DrawFlareDisc(d.P, d.S, d.R, d.G, d.B);

  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

void DrawFlareDisc(float p, float s, float r, float g, float b) {
  const float cx = FlareNX * p, cy = 1.5f * FlareNY * p, radius = s * FlareV;
  glBegin(GL_TRIANGLE_FAN);
  glColor4f(1, 1, 1, 0.5f * FlareV);
  glVertex2f(cx, cy);
  glColor4f(r, g, b, 0);
  for (int a = 0; a <= 360; a += 60)
    glVertex2f(static_cast<float>(cx + radius * SDLSystem.SinTable[a]),
              static_cast<float>(cy + radius * SDLSystem.CosTable[a]));
  glEnd();
}
