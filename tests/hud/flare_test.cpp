// The flare's visibility read from depth buffers the tests prepare, and the
// whole flare drawn in a view like the game's.
#include <gtest/gtest.h>

#include <GL/glu.h>
#include <cmath>
#include <random>
#include <vector>

#include "hud/flaredef.h"
#include "shell/KebSdlMain.h"
#include "tests/hud/hudfixture.h"
#include "toolkit/kebsdlgl.h"

namespace {

const double SunDepth = 0.99;

// Writes depth d into the w x h block at (x, y) and leaves the rest alone.
void SetDepth(int x, int y, int w, int h, double d) {
  glEnable(GL_SCISSOR_TEST);
  glScissor(x, y, w, h);
  glClearDepth(d);
  glClear(GL_DEPTH_BUFFER_BIT);
  glClearDepth(1.0);
  glDisable(GL_SCISSOR_TEST);
}

float DepthAt(int x, int y) {
  float d = 0;
  glReadPixels(x, y, 1, 1, GL_DEPTH_COMPONENT, GL_FLOAT, &d);
  return d;
}

// The pixel of sample k (-4..4) along one axis.
int SamplePixel(double centre, int size, int k) { return static_cast<int>(centre + k * size / 300.0); }

// The rule read pixel by pixel: 81 samples, then the centre.
std::optional<float> SinglePixelVisibility(double wx, double wy, double wz, int w, int h) {
  float v = 0;
  for (int i = -4; i <= 4; ++i)
    for (int j = -4; j <= 4; ++j) {
      const double sx = wx + i * w / 300.0, sy = wy + j * h / 300.0;
      if (sx >= 0 && sx < w && sy >= 0 && sy < h && DepthAt(static_cast<int>(sx), static_cast<int>(sy)) >= wz)
        v += 1.0f / 81.0f;
    }
  if (!(wx >= 0 && wx < w && wy >= 0 && wy < h)) return std::nullopt;
  if (DepthAt(static_cast<int>(wx), static_cast<int>(wy)) < wz) v = 0;
  const double nx = wx / w * 2 - 1, ny = wy / h * 2 - 1;
  return static_cast<float>((1.2 - std::sqrt(nx * nx + ny * ny)) * v * 0.75);
}

class FlareTest : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(PrepareHudView());
    ClearView();
  }
  std::optional<float> Visibility(double wx, double wy, double wz = SunDepth) {
    return FlareVisibility(wx, wy, wz, ViewWidth, ViewHeight);
  }
};

const double CX = ViewWidth / 2.0, CY = ViewHeight / 2.0;

TEST_F(FlareTest, CentredSunWhollyVisibleGivesNineTenths) {
  ASSERT_TRUE(Visibility(CX, CY).has_value());
  EXPECT_NEAR(*Visibility(CX, CY), 0.9f, 1e-5);
}

TEST_F(FlareTest, CoveredCentrePixelHidesTheWholeFlare) {
  SetDepth(static_cast<int>(CX), static_cast<int>(CY), 1, 1, 0.5);
  ASSERT_TRUE(Visibility(CX, CY).has_value());
  EXPECT_EQ(*Visibility(CX, CY), 0.0f);
  // Every sample but the centre covered: the centre alone is 1/81.
  SetDepth(0, 0, ViewWidth, ViewHeight, 0.5);
  SetDepth(static_cast<int>(CX), static_cast<int>(CY), 1, 1, 1.0);
  EXPECT_NEAR(*Visibility(CX, CY), 0.9f / 81, 1e-6);
}

TEST_F(FlareTest, DepthEqualToTheSunsCountsAsVisible) {
  SetDepth(0, 0, ViewWidth, ViewHeight, 0.7);
  const double d = DepthAt(static_cast<int>(CX), static_cast<int>(CY));
  EXPECT_NEAR(*Visibility(CX, CY, d), 0.9f, 1e-5);
  EXPECT_EQ(*Visibility(CX, CY, std::nextafter(d, 2.0)), 0.0f);
}

TEST_F(FlareTest, HalfCoveredSunGivesItsShareOfSamples) {
  // Cover the first 40 samples in reading order; the centre is the 41st.
  int covered = 0;
  for (int i = -4; i <= 4 && covered < 40; ++i)
    for (int j = -4; j <= 4 && covered < 40; ++j, ++covered)
      SetDepth(SamplePixel(CX, ViewWidth, i), SamplePixel(CY, ViewHeight, j), 1, 1, 0.5);
  EXPECT_NEAR(*Visibility(CX, CY), 41.0f / 81 * 0.9f, 1e-5);
  EXPECT_NEAR(*Visibility(CX, CY), 0.456f, 1e-3);
}

TEST_F(FlareTest, SamplesPastTheEdgeDimTheFlare) {
  struct Case {
    double wx, wy;
    int inside;  // samples within the viewport
  };
  // 1024 / 300 = 3.41 and 768 / 300 = 2.56 pixels between samples.
  const Case cases[] = {
      {ViewWidth - 5.0, CY, 6 * 9},  // columns +2..+4 fall past the right edge
      {2.0, CY, 5 * 9},              // columns -4..-1 before the left
      {CX, 1.0, 9 * 5},              // rows -4..-1 below the bottom
      {CX, ViewHeight - 0.5, 9 * 5},
      {0.0, 0.0, 5 * 5},
  };
  for (const Case& c : cases) {
    const double nx = c.wx / ViewWidth * 2 - 1, ny = c.wy / ViewHeight * 2 - 1;
    const double falloff = (1.2 - std::sqrt(nx * nx + ny * ny)) * 0.75;
    const std::optional<float> v = Visibility(c.wx, c.wy);
    ASSERT_TRUE(v.has_value()) << c.wx << "," << c.wy;
    EXPECT_NEAR(*v, c.inside / 81.0 * falloff, 1e-5) << c.wx << "," << c.wy;
  }
}

TEST_F(FlareTest, FarFromTheCentreNothingShows) {
  // At distance 1.2 (nx 0.96, ny 0.72) and beyond, v is not above 0.
  const double points[][2] = {{0.98 * ViewWidth, 0.86 * ViewHeight}, {ViewWidth - 1.0, ViewHeight - 1.0}, {0.5, 0.5}};
  for (const auto& p : points) {
    ASSERT_TRUE(Visibility(p[0], p[1]).has_value());
    EXPECT_LE(*Visibility(p[0], p[1]), 1e-6f) << p[0] << "," << p[1];
  }
}

TEST_F(FlareTest, SunOffTheViewportDrawsNothing) {
  const double points[][2] = {{-0.5, CY}, {ViewWidth, CY}, {CX, -1}, {CX, ViewHeight}, {NAN, CY}, {CX, INFINITY}};
  for (const auto& p : points) EXPECT_FALSE(Visibility(p[0], p[1]).has_value()) << p[0] << "," << p[1];
}

// The block read must see exactly what 82 single-pixel reads see.
TEST_F(FlareTest, BlockReadMatchesSinglePixelReads) {
  std::mt19937 random(7);
  const double suns[][2] = {{CX, CY},       {100.7, 200.3}, {2.2, 400},    {1021.9, 12.5},
                            {600, 766.6},   {0.0, 0.0},     {1023.99, 767.99}, {333.3, 3.9}};
  for (const auto& s : suns) {
    ClearView();
    const int x0 = static_cast<int>(s[0]) - 16, y0 = static_cast<int>(s[1]) - 12;
    for (int y = y0; y < y0 + 25; ++y)
      for (int x = x0; x < x0 + 33; ++x) {
        const unsigned r = random() % 10;
        if (x < 0 || y < 0 || x >= ViewWidth || y >= ViewHeight || r > 4) continue;
        SetDepth(x, y, 1, 1, r < 3 ? 0.5 : 0.999);  // in front of the sun or behind it
      }
    const std::optional<float> block = Visibility(s[0], s[1]);
    const std::optional<float> single = SinglePixelVisibility(s[0], s[1], SunDepth, ViewWidth, ViewHeight);
    ASSERT_EQ(block.has_value(), single.has_value()) << s[0] << "," << s[1];
    if (block) {
      EXPECT_EQ(*block, *single) << s[0] << "," << s[1];
    }
  }
  // With the centre left visible, the patterns above are not all zero.
  ClearView();
  EXPECT_GT(*Visibility(100.7, 200.3), 0.0f);
}

// Another module's pixel packing must not shift the block's rows.
TEST_F(FlareTest, BlockReadIgnoresThePackingOthersLeave) {
  SetDepth(0, 0, ViewWidth, static_cast<int>(CY) + 2, 0.5);  // cover the lower rows of samples
  const float packed = *Visibility(CX + 0.5, CY + 2.6);
  glPixelStorei(GL_PACK_ALIGNMENT, 8);
  glPixelStorei(GL_PACK_ROW_LENGTH, 3);
  const float odd = *Visibility(CX + 0.5, CY + 2.6);
  GLint rowLength = 0;
  glGetIntegerv(GL_PACK_ROW_LENGTH, &rowLength);
  glPixelStorei(GL_PACK_ALIGNMENT, 4);
  glPixelStorei(GL_PACK_ROW_LENGTH, 0);
  EXPECT_EQ(odd, packed);
  EXPECT_GT(packed, 0.0f);
  EXPECT_LT(packed, 0.9f);
  EXPECT_EQ(rowLength, 3) << "the caller's packing is given back";
}

// ---- The whole flare in a view like the game's -----------------------------

std::vector<unsigned char> Frame() {
  std::vector<unsigned char> rgb(ViewWidth * ViewHeight * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, ViewWidth, ViewHeight, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  return rgb;
}

int ChangedPixels(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  int changed = 0;
  for (size_t i = 0; i < a.size(); i += 3)
    if (a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2]) ++changed;
  return changed;
}

class FlareViewTest : public FlareTest {
protected:
  void SetUp() override {
    FlareTest::SetUp();
    SceneLight.Position[0] = 10;
    SceneLight.Position[1] = 2.5f;
    SceneLight.Position[2] = 0;
    SceneLight.Position[3] = 1;
  }
  // The game's camera at a heading: eye at the origin, looking 16 ahead.
  void Face(int heading) {
    Camera = TCameraRec{};
    Camera.Eye[2] = 0;
    Camera.Center[0] = static_cast<GLfloat>(-SDLSystem.CosTable[heading] * 16);
    Camera.Center[2] = static_cast<GLfloat>(-SDLSystem.SinTable[heading] * 16);
  }
  // A dark sky and the sun's sphere, written without depth as in the game.
  void DrawBackdrop() {
    glClearColor(0.1f, 0.15f, 0.3f, 1);
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    ApplyCamera(Camera);
    glDisable(GL_LIGHTING);
    glDisable(GL_TEXTURE_2D);
    glDisable(GL_DEPTH_TEST);
    glPushMatrix();
    glTranslatef(SceneLight.Position[0], SceneLight.Position[1], SceneLight.Position[2]);
    glColor4f(0.85f, 0.75f, 1.0f, 0.5f);
    gluSphere(Quadric, 0.15, 6, 6);
    glPopMatrix();
  }
  // What the hearts leave behind for the flare.
  void HeartsState() {
    glEnable(GL_BLEND);
    glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_LIGHTING);
    glDisable(GL_FOG);
    glMatrixMode(GL_MODELVIEW);
  }
  // A black wall 1 unit ahead that writes depth over the whole view.
  void DrawWall() {
    glLoadIdentity();
    glEnable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
    glColor4f(0, 0, 0, 1);
    glBegin(GL_QUADS);
    glVertex3f(-5, -5, -1);
    glVertex3f(5, -5, -1);
    glVertex3f(5, 5, -1);
    glVertex3f(-5, 5, -1);
    glEnd();
  }
  int FlareChanges() {
    HeartsState();
    const std::vector<unsigned char> before = Frame();
    DrawFlare();
    return ChangedPixels(before, Frame());
  }
};

TEST_F(FlareViewTest, FacingTheSunDrawsTheFlareAndRestoresTheMatrices) {
  for (int heading : {180, 175, 186}) {
    Face(heading);
    DrawBackdrop();
    GLdouble before[16], after[16];
    glGetDoublev(GL_PROJECTION_MATRIX, before);
    EXPECT_GT(FlareChanges(), 2000) << heading;
    SaveHudShot("flare-" + std::to_string(heading));
    glGetDoublev(GL_PROJECTION_MATRIX, after);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(before[i], after[i]);
    GLint mode = 0;
    glGetIntegerv(GL_MATRIX_MODE, &mode);
    EXPECT_EQ(mode, GL_MODELVIEW);
    EXPECT_FALSE(glIsEnabled(GL_TEXTURE_2D));
  }
}

TEST_F(FlareViewTest, LowerSunShowsGlowAndStarburstAboveIt) {
  SceneLight.Position[1] = -1.0f;  // low enough that the raised glow stays on screen
  Face(180);
  DrawBackdrop();
  EXPECT_GT(FlareChanges(), 2000);
  SaveHudShot("flare-low-sun");
  // The glow's centre is the sun's point raised by a quarter of the view.
  GLdouble model[16], projection[16], wx, wy, wz;
  GLint viewport[4];
  glLoadIdentity();
  ApplyCamera(Camera);
  glGetDoublev(GL_MODELVIEW_MATRIX, model);
  glGetDoublev(GL_PROJECTION_MATRIX, projection);
  glGetIntegerv(GL_VIEWPORT, viewport);
  gluProject(10, -1, 0, model, projection, viewport, &wx, &wy, &wz);
  const Rgba glow = ReadPixel(static_cast<int>(wx), static_cast<int>(wy + ViewHeight / 4.0));
  EXPECT_GT(glow.r + glow.g + glow.b, 3 * 120);
}

TEST_F(FlareViewTest, HiddenOrUnseenSunDrawsNothing) {
  Face(180);
  DrawBackdrop();
  DrawWall();
  EXPECT_EQ(FlareChanges(), 0) << "sun behind a wall";
  ClearView();
  Face(90);  // the sun lies off to the right of the view
  DrawBackdrop();
  EXPECT_EQ(FlareChanges(), 0) << "sun out of view";
  ClearView();
  Face(165);  // in view, but 1.2 or more from the centre
  DrawBackdrop();
  EXPECT_EQ(FlareChanges(), 0) << "sun near the corner";
}

}  // namespace
