// Drawing in window pixels: a pixel is a pixel whatever projection the
// caller left, the state comes back, the switches are counted, text lands
// where the scene's projection put it, and a shift moves by whole pixels.
#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <vector>

#include "tests/toolkit/gltest.h"
#include "toolkit/glcount.h"
#include "toolkit/pixels.h"

namespace {

const GLubyte Dot = 0x80;  // a 1 x 1 bitmap, its one pixel set

std::vector<double> Matrix(GLenum which) {
  GLdouble m[16];
  glGetDoublev(which, m);
  return std::vector<double>(m, m + 16);
}

bool Lit(int x, int y) { return ReadPixel(x, y).r > 128; }

// The lit pixels of the frame, left to right and bottom to top.
struct TBox {
  int Left = 1 << 30, Right = -1, Bottom = 1 << 30, Top = -1;
};

TBox LitBox() {
  std::vector<Rgba> frame(static_cast<size_t>(WindowWidth) * WindowHeight);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, frame.data());
  TBox box;
  for (int y = 0; y < WindowHeight; ++y)
    for (int x = 0; x < WindowWidth; ++x)
      if (frame[static_cast<size_t>(y) * WindowWidth + x].r > 128) {
        box.Left = std::min(box.Left, x), box.Right = std::max(box.Right, x);
        box.Bottom = std::min(box.Bottom, y), box.Top = std::max(box.Top, y);
      }
  return box;
}

class WindowPixels : public ::testing::Test {
protected:
  void SetUp() override {
    OPEN_GL_WINDOW();
    glViewport(0, 0, WindowWidth, WindowHeight);
    glClearColor(0, 0, 0, 1);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    // The scene's projection and a turned modelview, as the game leaves them.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    gluPerspective(45, double(WindowWidth) / WindowHeight, 0.1, 100);
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glTranslatef(1, -2, -6);
    glRotatef(30, 1, 1, 0);
    glColor3f(1, 1, 1);
  }
  void TearDown() override {
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_TEXTURE_2D);
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
  }
};

TEST_F(WindowPixels, APixelIsAPixelAndTheSceneComesBackCounted) {
  glEnable(GL_LIGHTING);
  glEnable(GL_FOG);
  glEnable(GL_DEPTH_TEST);
  glEnable(GL_TEXTURE_2D);
  const std::vector<double> projection = Matrix(GL_PROJECTION_MATRIX), modelview = Matrix(GL_MODELVIEW_MATRIX);
  FrameCounts = TGLCounts();
  BeginWindowPixels();
  glRecti(100, 50, 101, 51);
  glRecti(WindowWidth - 1, WindowHeight - 1, WindowWidth, WindowHeight);
  EndWindowPixels();
  EXPECT_EQ(FrameCounts.Switches, 6u) << "depth, light, fog, both texture generations and texturing";
  EXPECT_TRUE(Lit(100, 50));
  EXPECT_FALSE(Lit(101, 50));
  EXPECT_FALSE(Lit(100, 51));
  EXPECT_FALSE(Lit(99, 49));
  EXPECT_TRUE(Lit(WindowWidth - 1, WindowHeight - 1)) << "the top right pixel is inside";
  EXPECT_EQ(Matrix(GL_PROJECTION_MATRIX), projection);
  EXPECT_EQ(Matrix(GL_MODELVIEW_MATRIX), modelview);
  GLint mode = 0;
  glGetIntegerv(GL_MATRIX_MODE, &mode);
  EXPECT_EQ(mode, GL_MODELVIEW);
  for (GLenum cap : {GL_LIGHTING, GL_FOG, GL_DEPTH_TEST, GL_TEXTURE_2D}) EXPECT_TRUE(glIsEnabled(cap)) << cap;
}

// Text drawn from WindowPixelOf lands on the very pixel a raster position
// set in the scene's projection gives, off-centre points and sub-pixel
// positions included; a point behind the eye draws nothing.
TEST_F(WindowPixels, TextLandsWhereTheSceneProjectionPutsIt) {
  const struct {
    GLfloat X, Y, Z;
    bool Shown;
  } points[] = {
      {-0.35f, 0.2f, -1.0f, true}, {0, 0, -1, true},         {0.1234f, -0.2345f, -1.7f, true},
      {0.5f, 0.3f, -2.5f, true},   {-0.01f, 0.0f, -0.5f, true}, {0, 0, 1, false},
  };
  for (const auto& p : points) {
    SCOPED_TRACE(testing::Message() << p.X << ", " << p.Y << ", " << p.Z);
    glClear(GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    glLoadIdentity();
    glRasterPos3f(p.X, p.Y, p.Z);
    glPopMatrix();
    glBitmap(1, 1, 0, 0, 0, 0, &Dot);
    const TBox scene = LitBox();

    glClear(GL_COLOR_BUFFER_BIT);
    const TWindowPixel at = WindowPixelOf(p.X, p.Y, p.Z);
    EXPECT_EQ(at.Valid, p.Shown);
    BeginWindowPixels();
    if (at.Valid) RasterAtPixel(at);
    glBitmap(1, 1, 0, 0, 0, 0, &Dot);
    EndWindowPixels();
    const TBox flat = LitBox();
    if (!p.Shown) {
      EXPECT_EQ(flat.Right, -1) << "nothing drawn";
      continue;
    }
    ASSERT_EQ(scene.Left, scene.Right);
    EXPECT_EQ(flat.Left, scene.Left);
    EXPECT_EQ(flat.Right, scene.Right);
    EXPECT_EQ(flat.Bottom, scene.Bottom);
    EXPECT_EQ(flat.Top, scene.Top);
  }
}

// A shift moves what the scene's projection draws by whole window pixels
// either way, and ends with the projection it found.
TEST_F(WindowPixels, AShiftMovesTheSceneByWholePixels) {
  auto square = [] {
    glClear(GL_COLOR_BUFFER_BIT);
    glPushMatrix();
    glLoadIdentity();
    glBegin(GL_QUADS);
    glVertex3f(-0.2f, -0.2f, -3), glVertex3f(0.2f, -0.2f, -3), glVertex3f(0.2f, 0.2f, -3), glVertex3f(-0.2f, 0.2f, -3);
    glEnd();
    glPopMatrix();
    return LitBox();
  };
  const TBox still = square();
  const std::vector<double> projection = Matrix(GL_PROJECTION_MATRIX);
  for (int pixels : {64, -128, 0}) {
    BeginPixelShift(static_cast<GLfloat>(pixels));
    const TBox moved = square();
    EndPixelShift();
    EXPECT_EQ(moved.Left, still.Left + pixels) << pixels;
    EXPECT_EQ(moved.Right, still.Right + pixels) << pixels;
    EXPECT_EQ(moved.Bottom, still.Bottom) << pixels;
    EXPECT_EQ(Matrix(GL_PROJECTION_MATRIX), projection) << pixels;
  }
}

}  // namespace
