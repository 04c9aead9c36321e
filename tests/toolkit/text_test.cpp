// The textured font, the rotation helpers and the bitmap font.
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <algorithm>
#include <map>

#include "shell/KebSdlMain.h"
#include "tests/support/fixtures.h"
#include "tests/toolkit/gltest.h"
#include "toolkit/kebsdlgl.h"

namespace {

// Compares the text and rotation code with what GL itself reports or draws. Rotation matrices are
// held against the modelview that glRotatef leaves, textured glyphs are recognised by their colour
// in the back buffer, and bitmap glyphs by the box of their lit pixels. The textured font is
// rebuilt for each of its drawing tests, whereas the bitmap font is built once and shared through
// a global. GL state also outlives a test, so tests that change matrices, switches or the list
// base put them back.
std::vector<GLfloat> Modelview() {
  std::vector<GLfloat> m(16);
  glGetFloatv(GL_MODELVIEW_MATRIX, m.data());
  return m;
}

// Both sides are in GL's column-major order, and b must point to sixteen values. The tolerance
// covers float rounding between GL's result and the helper's.
void ExpectMatrixNear(const std::vector<GLfloat>& a, const GLfloat* b) {
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(a[i], b[i], 1e-5) << "element " << i;
}

TEST(MakeRotationMatrix, QuarterTurnAboutZTakesXOntoY) {
  GLfloat m[16], scaled[16];
  MakeRotationMatrix(90, 0, 0, 1, m);
  // Column 0 is the image of the x axis.
  EXPECT_NEAR(m[0], 0, 1e-6);
  EXPECT_NEAR(m[1], 1, 1e-6);
  EXPECT_NEAR(m[2], 0, 1e-6);
  EXPECT_EQ(m[15], 1);
  // An axis twice as long must give the very same matrix, so the axis is normalised first.
  MakeRotationMatrix(90, 0, 0, 2, scaled);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(m[i], scaled[i]) << i;
}

TEST(MakeRotationMatrix, MatchesGlRotate) {
  ASSERT_TRUE(OpenTestWindow(WindowWidth, WindowHeight));
  // The cases cover axes that are not of unit length, a negative angle, one beyond 180 degrees and
  // no turn at all.
  const std::vector<std::vector<GLfloat>> cases = {{30, 1, 2, 3}, {-45, 0, 1, 0}, {200, -1, 0.5f, 0}, {0, 1, 0, 0}};
  for (const auto& c : cases) {
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glRotatef(c[0], c[1], c[2], c[3]);
    GLfloat m[16];
    MakeRotationMatrix(c[0], c[1], c[2], c[3], m);
    ExpectMatrixNear(Modelview(), m);
  }
  glLoadIdentity();
}

TEST(RotateByViewYaw, TurnsByTheHeadingOfTheView) {
  ASSERT_TRUE(OpenTestWindow(WindowWidth, WindowHeight));
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The view is unturned here, so its heading is 0 and the call must change nothing, whatever axis
  // it is given.
  RotateByViewYaw(1, 0, 0);
  GLfloat identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  ExpectMatrixNear(Modelview(), identity);

  glRotatef(30, 0, 1, 0);
  // The view's heading is now 30 degrees, so turning by it about the same axis makes 60 in all,
  // which is compared with a plain 60-degree turn below.
  RotateByViewYaw(0, 1, 0);
  std::vector<GLfloat> turned = Modelview();
  glLoadIdentity();
  glRotatef(60, 0, 1, 0);
  ExpectMatrixNear(Modelview(), turned.data());
  glLoadIdentity();
}

TEST(TextureFontCell, EachSetHasItsCells) {
  struct Case {
    unsigned set;
    unsigned char code;
    int cell;
  };
  // Set 0 maps a code to code - 32, so 'A' (65) is cell 33 and 255 is cell 223. Set 1 adds 96
  // instead, giving 161 for 'A', and ends at code 127, which is cell 223 as well. Set 7 answers
  // like set 1. Codes below 32, and those above 127 in set 1, have no cell and give -1.
  const std::vector<Case> cases = {
      {0, 'A', 33}, {1, 'A', 161}, {7, 'A', 161}, {0, ' ', 0},  {1, 127, 223},
      {0, 255, 223}, {1, 128, -1}, {0, 31, -1},   {1, '\n', -1}, {0, 0, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(TextureFontCell(c.set, c.code), c.cell) << c.set << " " << int(c.code);
}

class TextureFontDrawing : public ::testing::Test {
protected:
  void SetUp() override {
    OPEN_GL_WINDOW();
    WriteFile(Dir.File("font.tga"), TgaBytes(CellFontPicture(), 32));
    // A fatal failure in SetUp keeps the test body from running, so no test draws with a font that
    // was not built.
    ASSERT_TRUE(BuildTextureFont(Dir.File("font.tga")));
  }
  TempDir Dir;
};

// Draws a text large with a top-down orthographic view and answers the most
// frequent colour of the lit pixels.
Rgba DrawnColour(unsigned set, const std::string& text) {
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  // The view is 0.16 units wide and a glyph advances 0.0625, so a single character covers many
  // pixels and its main colour outweighs any edge pixels.
  glOrtho(-0.08, 0.08, -0.06, 0.06, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glRotatef(90, 1, 0, 0);  // look down on the ground plane
  glClearColor(0, 0, 0, 0);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_DEPTH_TEST);
  PrintTextureText(set, text, 0, 0, 0);
  std::vector<Rgba> pixels(static_cast<size_t>(WindowWidth) * WindowHeight);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  std::map<int, int> counts;
  Rgba best{0, 0, 0, 0};
  int bestCount = 0;
  for (const Rgba& p : pixels) {
    // Black is the background. If nothing was drawn, no pixel is counted and the answer stays all
    // zero, which the caller uses to prove that a text drew nothing.
    if (p.r == 0 && p.g == 0 && p.b == 0) continue;
    // Packs the colour into one number as the map key; alpha is left out.
    int key = p.r | (p.g << 8) | (p.b << 16);
    if (++counts[key] > bestCount) {
      bestCount = counts[key];
      best = p;
    }
  }
  // The orthographic view replaced the projection, so the usual one is set again for whatever
  // draws next.
  SDLSystem.SetupProjection();
  glEnable(GL_DEPTH_TEST);
  return best;
}

TEST_F(TextureFontDrawing, DrawsTheCellOfTheCharacterInRed) {
  const std::vector<std::tuple<unsigned, std::string, int>> cases = {
      {0, "A", 33}, {1, "A", 161}, {7, "A", 161}, {0, "~", 94}, {0, "\xC8", 168}};
  for (const auto& [set, text, cell] : cases) {
    // The red value stands for the cell number: '~' is 126 - 32 = 94 and code 0xC8 is 200 - 32 =
    // 168. Green and blue must be 0 because the font is drawn in red.
    Rgba colour = DrawnColour(set, text);
    EXPECT_EQ(colour.r, cell) << set << " " << text;
    EXPECT_EQ(colour.g, 0);
    EXPECT_EQ(colour.b, 0);
  }
  Rgba none = DrawnColour(1, "\xC8\x01");  // codes set 1 does not serve draw nothing
  EXPECT_EQ(none.r + none.g + none.b, 0);
}

TEST_F(TextureFontDrawing, EachGlyphAdvancesOneSixteenth) {
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  std::vector<GLubyte> cells(16, 33);
  // The base is added to each byte, so sixteen bytes of 33 call the list of cell 33 sixteen times.
  // Each call moves the modelview by 1/16, which adds up to 1 in element 12, the x translation.
  glListBase(TextureFont.ListBase);
  glCallLists(16, GL_UNSIGNED_BYTE, cells.data());
  EXPECT_NEAR(Modelview()[12], 1.0f, 1e-6);
  glLoadIdentity();
  glListBase(0);
}

TEST_F(TextureFontDrawing, ABuiltFontIsRedWithItsPictureAndLists) {
  EXPECT_NE(TextureFont.ListBase, 0u);
  EXPECT_NE(TextureFont.Texture, 0u);
  ASSERT_NE(TextureFont.Image, nullptr);
  EXPECT_EQ(TextureFont.Image->w, 64);
  EXPECT_EQ(std::vector<GLfloat>(TextureFont.Diffuse, TextureFont.Diffuse + 4), (std::vector<GLfloat>{1, 0, 0, 1}));
  // The last of 256 lists exists, so every byte value has a list to call.
  EXPECT_EQ(glIsList(TextureFont.ListBase + 255), GL_TRUE);
  EXPECT_FALSE(BuildTextureFont(Dir.File("missing.tga")));
}

// ---- The bitmap font -------------------------------------------------------

TEST(BitmapFontFace, TheCharacterSetSuffixIsDropped) {
  // Only a bracketed part at the very end is taken off; brackets in the middle belong to the name.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"Times New Roman (Western)", "Times New Roman"},
      {"Times New Roman", "Times New Roman"},
      {"Arial (Baltic)", "Arial"},
      {"Odd (Name) Face", "Odd (Name) Face"},
  };
  for (const auto& [face, family] : cases) EXPECT_EQ(BitmapFontFamily(face), family);
  EXPECT_NE(FindBitmapFontFile("Times New Roman (Western)").find("LiberationSerif-Bold"), std::string::npos)
      << FindBitmapFontFile("Times New Roman (Western)");
}

// Long enough to meet the lower limits on lit pixels and line width in the tests below.
const char* DebugLine = "lx(116.00,5.00) nx(116,6) dir[90] Tc=143, TT=12.50, FPS=60, gf=0";

class BitmapText : public ::testing::Test {
protected:
  void SetUp() override {
    OPEN_GL_WINDOW();
    SDLSystem.SetupProjection();
    // The font outlives the fixture, so only the first test to get here builds it and checks the
    // alignment.
    if (BitmapFont.ListBase == 0) {
      // 2 is not GL's default of 4, so a build that merely set the default again would be noticed.
      glPixelStorei(GL_UNPACK_ALIGNMENT, 2);
      ASSERT_TRUE(BuildBitmapFont("Times New Roman (Western)", 0));
      EXPECT_EQ(Integer(GL_UNPACK_ALIGNMENT), 2) << "the unpack alignment is restored";
      glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    }
    glClearColor(0, 0, 0, 0);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  }
  static GLint Integer(GLenum name) {
    GLint v[4] = {};
    glGetIntegerv(name, v);
    return v[0];
  }
};

std::vector<Rgba> Frame() {
  std::vector<Rgba> pixels(static_cast<size_t>(WindowWidth) * WindowHeight);
  glReadBuffer(GL_BACK);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(0, 0, WindowWidth, WindowHeight, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
  return pixels;
}

// The limits start inside out, so the first lit pixel sets all four. With no lit pixel, count is 0
// and the limits mean nothing.
struct LitBox {
  int count = 0, left = 1 << 30, right = -1, bottom = 1 << 30, top = -1;
};

LitBox Lit(const std::vector<Rgba>& frame) {
  LitBox box;
  for (int y = 0; y < WindowHeight; ++y)
    for (int x = 0; x < WindowWidth; ++x) {
      const Rgba& p = frame[static_cast<size_t>(y) * WindowWidth + x];
      // The brightest channel decides, so coloured text counts as lit too.
      if (std::max({p.r, p.g, p.b}) < 128) continue;
      ++box.count;
      box.left = std::min(box.left, x);
      box.right = std::max(box.right, x);
      box.bottom = std::min(box.bottom, y);
      box.top = std::max(box.top, y);
    }
  return box;
}

// The GL state PrintBitmapText might disturb.
std::vector<double> StateSnapshot() {
  std::vector<double> state;
  for (GLenum cap : {GL_TEXTURE_GEN_S, GL_TEXTURE_GEN_T, GL_FOG, GL_LIGHTING, GL_BLEND, GL_DEPTH_TEST, GL_TEXTURE_2D})
    state.push_back(glIsEnabled(cap));
  for (GLenum name : {GL_MODELVIEW_MATRIX, GL_PROJECTION_MATRIX, GL_CURRENT_RASTER_POSITION, GL_CURRENT_COLOR}) {
    // The matrices fill all sixteen values, but the raster position and the colour only four. The
    // zeroed rest keeps two snapshots comparable.
    GLfloat v[16] = {};
    glGetFloatv(name, v);
    state.insert(state.end(), v, v + 16);
  }
  for (GLenum name : {GL_MATRIX_MODE, GL_LIST_BASE, GL_UNPACK_ALIGNMENT, GL_MODELVIEW_STACK_DEPTH}) {
    GLint v = 0;
    glGetIntegerv(name, &v);
    state.push_back(v);
  }
  return state;
}

TEST_F(BitmapText, TheLineLandsNearTheTopLeftWhateverTheModelview) {
  // A bound dark texture must not tint the glyphs.
  GLuint texture = 0;
  const GLubyte darkRed[3] = {90, 0, 0};
  glGenTextures(1, &texture);
  glBindTexture(GL_TEXTURE_2D, texture);
  // The default filter needs mipmaps. Without this line the one-level texture would be incomplete
  // and GL would not apply it, so the tint check would prove nothing.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGB, 1, 1, 0, GL_RGB, GL_UNSIGNED_BYTE, darkRed);
  glEnable(GL_TEXTURE_2D);
  glColor4f(1, 1, 1, 1);
  PrintBitmapText(DebugLine);
  std::vector<Rgba> plain = Frame();
  LitBox box = Lit(plain);
  ASSERT_GT(box.count, 500);
  EXPECT_LT(box.left, WindowWidth / 20);
  // Rows count from the bottom, so the top quarter of the window has the larger y values.
  EXPECT_GT(box.bottom, WindowHeight * 3 / 4);
  EXPECT_LT(box.top - box.bottom, 40);  // one line, about 24 pixels high
  EXPECT_GT(box.top - box.bottom, 14);
  EXPECT_GT(box.right - box.left, 400);
  for (const Rgba& p : plain) {
    if (p.r || p.g || p.b) {
      ASSERT_TRUE(p.r == 255 && p.g == 255 && p.b == 255) << "glyphs take the current colour";
    }
  }
  glDeleteTextures(1, &texture);

  // Saves a picture for viewing only when the variable names a folder; the test result does not
  // depend on it.
  if (const char* dir = getenv("VORNA_SCREENS")) SaveScreenshot(std::string(dir) + "/bitmaptext.ppm", WindowWidth, WindowHeight);

  // Without this the first line would still be in the buffer, and the comparison could pass even
  // if the second print drew nothing.
  glClear(GL_COLOR_BUFFER_BIT);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glTranslatef(3, -2, -7);
  glRotatef(40, 0, 1, 1);
  glEnable(GL_LIGHTING);
  glEnable(GL_FOG);
  PrintBitmapText(DebugLine);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glLoadIdentity();
  std::vector<Rgba> turned = Frame();
  EXPECT_EQ(memcmp(turned.data(), plain.data(), plain.size() * sizeof(Rgba)), 0) << "same pixels under another modelview, with lighting and fog on";
}

TEST_F(BitmapText, LeavesTheGlStateAsItFoundIt) {
  glMatrixMode(GL_PROJECTION);  // even a caller in the projection matrix mode
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_TEXTURE_2D);
  glEnable(GL_BLEND);
  glColor4f(0.5f, 0.25f, 1, 1);
  glRasterPos3f(0.1f, 0.1f, -2);
  // 7 is not the default base, so a print that reset it to 0 instead of restoring it would change
  // the snapshot.
  glListBase(7);
  std::vector<double> before = StateSnapshot();
  PrintBitmapText(DebugLine);
  EXPECT_EQ(StateSnapshot(), before);
  // Makes sure text was really drawn, as a print that did nothing would leave the state untouched
  // too. The full blue of the colour set above is what counts as lit.
  EXPECT_GT(Lit(Frame()).count, 500);
  glMatrixMode(GL_MODELVIEW);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  glListBase(0);
}

TEST_F(BitmapText, AnEmptyTextDrawsNothing) {
  glColor4f(1, 1, 1, 1);
  std::vector<double> before = StateSnapshot();
  PrintBitmapText("");
  EXPECT_EQ(StateSnapshot(), before);
  EXPECT_EQ(Lit(Frame()).count, 0);
  PrintBitmapText("\x01\x1f\x80\xff");  // only codes without glyphs
  EXPECT_EQ(Lit(Frame()).count, 0);
}

TEST_F(BitmapText, EachGlyphAdvancesByItsWidth) {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  // One unit is one pixel in this view, so raster positions can be read as pixel distances.
  glOrtho(0, WindowWidth, 0, WindowHeight, -1, 1);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  auto advance = [](char c) {
    glRasterPos2f(100, 100);
    // The lists begin at the space, code 32: 'i' (105) is list 73 from the base. Calling it moves
    // the raster position by the glyph's width.
    glCallList(BitmapFont.ListBase + c - 32);
    GLfloat position[4];
    glGetFloatv(GL_CURRENT_RASTER_POSITION, position);
    return position[0] - 100;
  };
  float i = advance('i'), w = advance('W'), space = advance(' ');
  EXPECT_GT(w, 15);
  EXPECT_LT(w, 30);
  EXPECT_GT(i, 3);
  EXPECT_LT(i, w);
  EXPECT_GT(space, 2);
  // The pop acts on the stack of the current matrix mode, so the projection has to be selected
  // before it.
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

}  // namespace
