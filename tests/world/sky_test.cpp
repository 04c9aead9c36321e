/*
 * Draws the sky and the sun into the fixture's view and checks the pixels as well as the GL state
 * they leave for whatever is drawn next. The scroll offsets, the sun's display list and the scene
 * light are globals that outlive a test, so each test sets the ones it relies on first.
 */
#include <gtest/gtest.h>

#include "tests/world/worldfixture.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

using SkyAndSun = WorldGL;

// Lighting, depth test and culling start out opposite to what is expected, so the checks show that
// DrawSky sets them itself. Whoever draws after it must switch lighting and the depth test on
// again.
TEST_F(SkyAndSun, SkyLeavesBlendingOffCullingOnAndDepthWritesOn) {
  glEnable(GL_LIGHTING);
  glEnable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  DrawSky();
  EXPECT_FALSE(glIsEnabled(GL_BLEND));
  EXPECT_TRUE(glIsEnabled(GL_CULL_FACE));
  GLboolean depthWrites = GL_FALSE;
  glGetBooleanv(GL_DEPTH_WRITEMASK, &depthWrites);
  EXPECT_TRUE(depthWrites);
  EXPECT_FALSE(glIsEnabled(GL_LIGHTING));
  EXPECT_FALSE(glIsEnabled(GL_DEPTH_TEST));
}

// The sky is opaque above the eye and fades out towards its corners: the top
// of the view shows its blue, the bottom half stays clear.
TEST_F(SkyAndSun, SkyCoversTheTopOfTheView) {
  DrawSky();
  // Rows count from the bottom of the view, so ViewHeight - 2 lies just below the upper edge.
  Rgba top = ReadPixel(ViewWidth / 2, ViewHeight - 2);
  Rgba bottom = ReadPixel(ViewWidth / 2, ViewHeight / 4);
  EXPECT_GT(top.b, 60);
  EXPECT_GT(top.b, top.r);
  EXPECT_EQ(bottom.r + bottom.g + bottom.b, 0);
  SaveScreenshot(ScreenshotPath("world-sky"), ViewWidth, ViewHeight);
}

TEST_F(SkyAndSun, SkyDriftWrapsInTheThousandAndFirstFrame) {
  // The step is about 0.001: a thousand of them come close to 1 without passing it, and the next
  // one wraps to a small value above 0.
  SkyScrollS = SkyScrollT = 0;
  for (int frame = 1; frame <= 1000; ++frame) DriftSky();
  EXPECT_GT(SkyScrollS, 0.99f);
  EXPECT_LE(SkyScrollS, 1.0f);
  DriftSky();
  EXPECT_LT(SkyScrollS, 0.001f);
  EXPECT_GT(SkyScrollS, 0.0f);
  EXPECT_EQ(SkyScrollS, SkyScrollT);
}

// The first call compiles the sun and draws it at once; later calls replay
// the same list.
TEST_F(SkyAndSun, SunListIsMadeOnceAndDrawnEachTime) {
  const GLfloat saved[4] = {SceneLight.Position[0], SceneLight.Position[1], SceneLight.Position[2],
                            SceneLight.Position[3]};
  // Puts the light straight ahead, 3 in front of the eye, so the sun covers the middle pixel.
  SceneLight.Position[0] = 0;
  SceneLight.Position[1] = 0;
  SceneLight.Position[2] = -3;
  glDisable(GL_LIGHTING);
  glDisable(GL_DEPTH_TEST);
  // A list left by an earlier test would hide the first compiling.
  if (SunList) glDeleteLists(SunList, 1);
  SunList = 0;
  const Rgba sunColour{217, 191, 255, 255};
  GLuint first = 0;
  for (int call = 1; call <= 2; ++call) {
    SCOPED_TRACE(call);
    // Without clearing, the second call could pass on the first one's pixels.
    glClear(GL_COLOR_BUFFER_BIT);
    DrawSun();
    if (call == 1) first = SunList;
    EXPECT_NE(SunList, 0u);
    EXPECT_EQ(SunList, first);
    EXPECT_TRUE(glIsList(SunList));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    Rgba centre = ReadPixel(ViewWidth / 2, ViewHeight / 2);
    EXPECT_TRUE(SameColour(centre, sunColour, 3))
        << int(centre.r) << "," << int(centre.g) << "," << int(centre.b);
  }
  // Depth 1 is the bottom of the stack: each push was matched by a pop.
  GLint depth = 0;
  glGetIntegerv(GL_MODELVIEW_STACK_DEPTH, &depth);
  EXPECT_EQ(depth, 1);
  for (int i = 0; i < 4; ++i) SceneLight.Position[i] = saved[i];
}
