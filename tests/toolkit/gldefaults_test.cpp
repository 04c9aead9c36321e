// GL defaults, fog, camera, the renderer test and the multitexture probe.
#include <cmath>

#include "shell/KebSdlMain.h"
#include "tests/toolkit/gltest.h"
#include "toolkit/kebsdlgl.h"

namespace {

// Calls the GL setup routines and reads the result back from the driver through Integer and
// Floats, next to the records (Fog, Camera, SceneLight, SDLSystem) that go with it. The tests
// share one window whose state carries over, so they first set what they check to a wrong or known
// value and afterwards undo what could disturb others. The renderer name test and the multitexture
// probe work on supplied strings and lookup functions, so their results do not depend on the
// graphics card.
GLint Integer(GLenum name) {
  GLint v[4] = {};
  glGetIntegerv(name, v);
  return v[0];
}

std::vector<GLfloat> Floats(GLenum name, int count = 4) {
  // glGetFloatv writes as many values as the state has, up to 16 for a matrix, whatever the caller
  // wants. The buffer is therefore full size first and cut to count afterwards.
  std::vector<GLfloat> v(16);
  glGetFloatv(name, v.data());
  v.resize(count);
  return v;
}

TEST(InitGL, SetsTheStateAllDrawingAssumes) {
  OPEN_GL_WINDOW();
  LogCapture log;
  SDLSystem.Bpp = 32;
  // GL stores a light position after transforming it by the current modelview matrix, so a
  // leftover matrix could change the position read back below.
  glLoadIdentity();
  glEnable(GL_CULL_FACE);
  glEnable(GL_FOG);
  // A mode and an eye position that differ from the defaults, so the checks below show that InitGL
  // resets both records.
  Fog.FogMode = 0;
  Camera.Eye[0] = 7;
  ASSERT_TRUE(InitGL());

  const std::vector<std::pair<GLenum, bool>> caps = {
      {GL_DEPTH_TEST, true}, {GL_TEXTURE_2D, true}, {GL_AUTO_NORMAL, true}, {GL_NORMALIZE, true},
      {GL_LIGHTING, true},   {GL_LIGHT0, true},     {GL_CULL_FACE, false}, {GL_FOG, true},  // fog is left alone
  };
  for (const auto& [cap, on] : caps) EXPECT_EQ(glIsEnabled(cap), on ? GL_TRUE : GL_FALSE) << std::hex << cap;
  EXPECT_EQ(Integer(GL_DEPTH_FUNC), GL_LEQUAL);
  EXPECT_EQ(Integer(GL_SHADE_MODEL), GL_SMOOTH);
  EXPECT_EQ(Integer(GL_PERSPECTIVE_CORRECTION_HINT), GL_FASTEST);
  EXPECT_EQ(Integer(GL_POLYGON_SMOOTH_HINT), GL_FASTEST);
  EXPECT_EQ(Integer(GL_POLYGON_MODE), GL_FILL);
  EXPECT_EQ(Integer(GL_LIGHT_MODEL_TWO_SIDE), 0);
  EXPECT_EQ(Floats(GL_COLOR_CLEAR_VALUE), (std::vector<GLfloat>{0, 0, 0, 0}));
  EXPECT_EQ(Floats(GL_DEPTH_CLEAR_VALUE, 1)[0], 1.0f);

  GLfloat position[4], ambient[4];
  glGetLightfv(GL_LIGHT0, GL_POSITION, position);
  glGetLightfv(GL_LIGHT0, GL_AMBIENT, ambient);
  // The last component is 0, which makes this a directional light: 50, 50, 50 is a direction, not
  // a place.
  EXPECT_EQ(std::vector<GLfloat>(position, position + 4), (std::vector<GLfloat>{50, 50, 50, 0}));
  EXPECT_EQ(std::vector<GLfloat>(ambient, ambient + 4), (std::vector<GLfloat>{0.5f, 0.5f, 0.5f, 1}));

  // Mode 2 is GL_LINEAR, as the table in the ApplyFog test shows. The record says fog is off
  // although GL's own switch, set above, stays on.
  EXPECT_EQ(Fog.FogMode, 2);
  EXPECT_FALSE(Fog.FogEnabled);
  EXPECT_EQ(Camera.Eye[0], 0);
  EXPECT_EQ(Camera.Eye[2], -10);
  EXPECT_EQ(SceneLight.LightId, static_cast<GLenum>(GL_LIGHT0));
  ASSERT_NE(Materials, nullptr);
  EXPECT_EQ(Materials->Count, 0);
  EXPECT_NE(Quadric, nullptr);
  EXPECT_TRUE(SDLSystem.MultiTexture);  // Mesa has the ARB entry points
  EXPECT_NE(glActiveTextureARBProc, nullptr);
  EXPECT_TRUE(log.Errors().empty());
}

TEST(InitGL, DithersOnlyAtSixteenBits) {
  OPEN_GL_WINDOW();
  for (auto [bpp, dither] : {std::make_pair(32, GL_FALSE), std::make_pair(24, GL_FALSE), std::make_pair(16, GL_TRUE)}) {
    // GL starts with dithering on, so it is cleared before each depth; only the 16-bit pass may
    // turn it on.
    glDisable(GL_DITHER);
    SDLSystem.Bpp = bpp;
    InitGL();
    EXPECT_EQ(glIsEnabled(GL_DITHER), dither) << bpp;
  }
  SDLSystem.Bpp = 32;
}

TEST(ApplyFog, SwitchesFogOnAndTakesTheClearColour) {
  OPEN_GL_WINDOW();
  // The position in this table is the FogMode value: 0 for GL_EXP, 1 for GL_EXP2, 2 for GL_LINEAR.
  const GLenum modes[3] = {GL_EXP, GL_EXP2, GL_LINEAR};
  for (int mode = 0; mode < 3; ++mode) {
    glDisable(GL_FOG);
    glClearColor(0, 0, 0, 0);
    Fog = TFogRec();
    // ApplyFog turns GL fog on even when the record's flag is false.
    Fog.FogEnabled = false;
    Fog.FogMode = mode;
    Fog.FogDensity = 0.25f;
    Fog.FogStart = 3;
    Fog.FogEnd = 9;
    // Only red and blue are set; the 0.5 green and alpha 1 expected below are the defaults of
    // TFogRec.
    Fog.FogColor[0] = 0.25f;
    Fog.FogColor[2] = 0.75f;
    EXPECT_TRUE(ApplyFog());
    EXPECT_EQ(glIsEnabled(GL_FOG), GL_TRUE);
    EXPECT_EQ(Integer(GL_FOG_MODE), static_cast<GLint>(modes[mode]));
    EXPECT_EQ(Floats(GL_FOG_DENSITY, 1)[0], 0.25f);
    EXPECT_EQ(Floats(GL_FOG_START, 1)[0], 3);
    EXPECT_EQ(Floats(GL_FOG_END, 1)[0], 9);
    EXPECT_EQ(Floats(GL_FOG_COLOR), (std::vector<GLfloat>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(Floats(GL_COLOR_CLEAR_VALUE), (std::vector<GLfloat>{0.25f, 0.5f, 0.75f, 1}));
    EXPECT_EQ(Integer(GL_FOG_HINT), GL_NICEST);
  }
  glDisable(GL_FOG);
}

// Where the current modelview matrix takes a point.
std::vector<double> Transform(double x, double y, double z) {
  // GL keeps matrices by column, so m[12] to m[14] are the translation and x is multiplied by
  // m[0], m[1] and m[2].
  std::vector<GLfloat> m = Floats(GL_MODELVIEW_MATRIX, 16);
  return {m[0] * x + m[4] * y + m[8] * z + m[12], m[1] * x + m[5] * y + m[9] * z + m[13],
          m[2] * x + m[6] * y + m[10] * z + m[14]};
}

TEST(ApplyCamera, LooksFromTheEyeWithXAndZNegated) {
  OPEN_GL_WINDOW();
  TCameraRec camera;
  camera.Eye[0] = 1;
  camera.Eye[1] = 2;
  camera.Eye[2] = 3;
  camera.Center[0] = 4;
  camera.Center[1] = 2;
  camera.Center[2] = 5;
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  ApplyCamera(camera);
  // The eye (1, 2, 3) acts as (-1, 2, -3), and the view matrix must take that point to the origin.
  std::vector<double> eye = Transform(-1, 2, -3);
  for (double v : eye) EXPECT_NEAR(v, 0, 1e-5);
  std::vector<double> centre = Transform(4, 2, 5);  // straight ahead: on the -z axis
  EXPECT_NEAR(centre[0], 0, 1e-5);
  EXPECT_NEAR(centre[1], 0, 1e-5);
  // The centre is not negated: from (-1, 2, -3) to (4, 2, 5) is 5 along x and 8 along z, so the
  // distance is the root of 25 + 64, about 9.43.
  EXPECT_NEAR(centre[2], -std::sqrt(25.0 + 64.0), 1e-4);
  std::vector<double> above = Transform(-1, 3, -3);  // up stays up
  EXPECT_NEAR(above[1], 1, 1e-5);
  glLoadIdentity();
}

// The name may stand anywhere in the string but must be unbroken; an empty or null string gives
// false.
TEST(RendererIsGeForce, FindsTheNameInAnyCase) {
  const std::vector<std::pair<const char*, bool>> cases = {
      {"GeForce GTX 980/PCIe/SSE2", true},
      {"NVIDIA GEFORCE4 MX", true},
      {"my geforce", true},
      {"gEfOrCe", true},
      {"llvmpipe (LLVM 15.0.6, 256 bits)", false},
      {"GeForc e", false},
      {"", false},
      {nullptr, false},
  };
  for (const auto& [renderer, expected] : cases) EXPECT_EQ(RendererIsGeForce(renderer), expected) << (renderer ? renderer : "null");
}

void* Nothing(const char*) { return nullptr; }
// Gives the lookups below a non-null address to return for an entry point that is found.
void Stub() {}
void* OnlyActive(const char* name) {
  return std::string(name) == "glActiveTextureARB" ? reinterpret_cast<void*>(Stub) : nullptr;
}
void* Both(const char*) { return reinterpret_cast<void*>(Stub); }

TEST(IntMultiTexture, ReportsTheFirstMissingEntryPointOnly) {
  const std::string active = "Error: can not load multi-texture extension glActiveTextureARB";
  const std::string coord = "Error: can not load multi-texture extension glMultiTexCoord2fARB";
  struct Case {
    void* (*lookUp)(const char*);
    bool multiTexture;
    std::vector<std::string> errors;
  };
  const std::vector<Case> cases = {
      {Nothing, false, {Err(active, "IntMultiTexture")}},
      {OnlyActive, false, {Err(coord, "IntMultiTexture")}},
      {Both, true, {}},
  };
  for (const Case& c : cases) {
    LogCapture log;
    // Starts at the opposite of the expected value, so the probe has to write the flag in each
    // case.
    SDLSystem.MultiTexture = !c.multiTexture;
    IntMultiTexture(c.lookUp);
    EXPECT_EQ(SDLSystem.MultiTexture, c.multiTexture);
    EXPECT_EQ(log.Errors(), c.errors);
  }
  // Probes again with the default lookup, so the flag no longer rests on the last case's Stub
  // addresses.
  IntMultiTexture();
}

}  // namespace
