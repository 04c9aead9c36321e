/*
 * Sets up the GL side of the HUD tests: a window, a one-time toolkit start and 64 x 64 pictures
 * registered as materials. PrepareHudView must succeed first, since the other functions work on
 * its GL context. A test then clears the view, draws, and finds the pixels to check by projecting
 * eye-space points through the current projection and viewport.
 */
#include "tests/hud/hudfixture.h"

#include <GL/glu.h>
#include <sys/stat.h>

#include "toolkit/kebsdlgl.h"

namespace {

// pixel(x, y) with y = 0 the picture's bottom row.
void AddPicture(const TempDir& dir, const std::string& name, const PixelFn& pixel) {
  const std::string file = dir.File(name + ".tga");
  // The callback counts rows from the bottom, so the writer's row 0 asks for y = 63.
  WriteTga(file, 64, 64, true, [&](int x, int y) { return pixel(x, 63 - y); });
  auto* m = new TMaterialRec;
  m->Name = name;
  m->FileName = file;
  for (GLfloat& c : m->Diffuse) c = 1;
  const int32_t slot = Materials->AddMaterial(m);
  if (slot >= 0) Materials->LoadGLTexture(slot, 0);
}

Rgba Solid(unsigned char r, unsigned char g, unsigned char b) { return Rgba{r, g, b, 255}; }

void LoadPictures() {
  // Declared before the AddPicture calls so that it outlives them, as each one loads its texture
  // from a file in this folder.
  TempDir dir;
  AddPicture(dir, "heart1", [](int, int) { return Solid(255, 0, 0); });
  AddPicture(dir, "heart2", [](int, int) { return Solid(0, 255, 0); });
  AddPicture(dir, "heart3", [](int, int) { return Solid(0, 0, 255); });
  AddPicture(dir, "compass4", [](int x, int y) {
    // Squared distances need no root: (60, 32) gives 784, between 676 and 900, so it lies on the
    // ring.
    const int d2 = (x - 32) * (x - 32) + (y - 32) * (y - 32);
    return (d2 > 26 * 26 && d2 < 30 * 30) ? Solid(255, 255, 255) : Solid(20, 40, 110);
  });
  AddPicture(dir, "compass3", [](int x, int y) {
    if (x < 32) return y < 32 ? Solid(0, 200, 0) : Solid(220, 220, 0);
    return y < 32 ? Solid(0, 200, 220) : Solid(200, 0, 200);
  });
  AddPicture(dir, "compass1", [](int x, int) { return x < 8 ? Solid(0, 220, 0) : Solid(150, 150, 150); });
}

}  // namespace

bool PrepareHudView() {
  if (!OpenTestWindow(ViewWidth, ViewHeight)) return false;
  static bool started = false;
  if (!started) {
    InitGL();
    LoadPictures();
    started = true;
  }
  return true;
}

void ClearView() {
  glClearColor(0, 0, 0, 0);
  glClearDepth(1.0);
  // glClear obeys the scissor box and the depth mask, so either one left over from earlier drawing
  // could keep old pixels or depths.
  glDisable(GL_SCISSOR_TEST);
  glDepthMask(GL_TRUE);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

void ProjectEyePoint(double x, double y, double z, double& wx, double& wy) {
  GLdouble model[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, projection[16];
  GLint viewport[4];
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  double wz;
  gluProject(x, y, z, model, projection, viewport, &wx, &wy, &wz);
}

void SaveHudShot(const std::string& name) {
  mkdir("hud-shots", 0755);
  SaveScreenshot("hud-shots/" + name + ".ppm", ViewWidth, ViewHeight);
}
