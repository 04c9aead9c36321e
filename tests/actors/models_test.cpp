// The monsters' models on a real GL context, seen in orthographic views with
// flat colours.
#include <cmath>

#include "actors/monsterdef.h"
#include "glscene.h"

namespace {

const float Pi = 3.14159265f;

class Models : public GlScene {
protected:
  void SetUp() override {
    GlScene::SetUp();
    MonsterListCount = 0;
  }
  void TearDown() override {
    for (int i = 0; i < MonsterListCount; ++i) glDeleteLists(MonsterLists[i], 1);
    MonsterListCount = 0;
  }
  // Side view: the model's x to the right, z up, seen from its right side.
  void SideView() { glRotatef(-90, 1, 0, 0); }
  // Front view: looking back along the model's x, its left (y) to the right.
  void FrontView() {
    glRotatef(-90, 1, 0, 0);
    glRotatef(-90, 0, 0, 1);
  }
  void DrawSpindor(bool front) {
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    Ortho(0.4f);
    glPushMatrix();
    front ? FrontView() : SideView();
    glCallList(MonsterLists[0]);
    glPopMatrix();
  }
};

TEST_F(Models, SpindorFromTheSideIsADomeWithSnoutAndEyesAndNothingBelowGround) {
  BuildSpindorList(1, 0, 0);
  ASSERT_EQ(MonsterListCount, 1);
  ASSERT_TRUE(glIsList(MonsterLists[0]));
  DrawSpindor(false);
  Shoot("spindor_side");
  EXPECT_TRUE(IsRed(At(-0.08f, 0.05f))) << "dome";
  EXPECT_TRUE(IsRed(At(0.25f, 0.03f))) << "snout";
  EXPECT_TRUE(IsWhite(At(0.05f, 0.12f))) << "eye";
  EXPECT_TRUE(IsBlack(At(-0.2f, 0.05f))) << "behind the dome";
  EXPECT_TRUE(IsBlack(At(0.36f, 0.03f))) << "past the snout";
  // Everything below the ground row is cut away.
  int below = 0;
  for (int y = 0; y < SceneSize / 2 - 1; ++y)
    for (int x = 0; x < SceneSize; ++x) below += !IsBlack(ReadPixel(x, y));
  EXPECT_EQ(below, 0);
  EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
  EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
}

TEST_F(Models, SpindorFromTheFrontShowsItsMouthAndPupils) {
  BuildSpindorList(1, 0, 0);
  DrawSpindor(true);
  Shoot("spindor_front");
  EXPECT_TRUE(IsBlack(At(0, 0.03f))) << "the mouth fills the snout's open end";
  EXPECT_TRUE(IsRed(At(0.1f, 0.03f))) << "dome beside the snout";
  for (float side : {-0.05f, 0.05f}) {
    EXPECT_TRUE(IsBlack(At(side, 0.1f))) << "pupil " << side;
    EXPECT_TRUE(IsWhite(At(side, 0.135f))) << "eye " << side;
  }
}

TEST_F(Models, SpindorListsAreColouredAndCounted) {
  BuildSpindorList(1, 0, 0);
  BuildSpindorList(0, 0, 1);
  ASSERT_EQ(MonsterListCount, 2);
  EXPECT_NE(MonsterLists[0], MonsterLists[1]);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Ortho(0.4f);
  SideView();
  glCallList(MonsterLists[1]);
  const Rgba dome = At(-0.08f, 0.05f);
  EXPECT_TRUE(dome.b > 200 && dome.r < 50 && dome.g < 50);
}

TEST_F(Models, SpindorListsStopAtTheTableSize) {
  for (int i = 0; i < MaxMonsters + 3; ++i) BuildSpindorList(0, 1, 0);
  EXPECT_EQ(MonsterListCount, MaxMonsters);
}

TEST_F(Models, MadusaIsNinetyOneSpheres) {
  Ortho(100);  // nothing clipped, so every facet arrives whole
  const Feedback one = Capture(100, [] { gluSphere(Quadric, 1.2, 10, 10); });
  ASSERT_GT(one.Polygons, 0);
  const Feedback madusa = Capture(100, [] { DrawMadusaModel(0); });
  EXPECT_EQ(madusa.Polygons, 91 * one.Polygons);
}

TEST_F(Models, MadusaTentaclesAreStraightAtTimeZeroAndWaveLater) {
  glColor3f(0, 1, 0);
  auto green = [](Rgba p) { return p.g > 200 && p.r < 50; };
  Ortho(1.2f);
  glPushMatrix();
  DrawMadusaModel(0);  // seen from above: x right, y up
  glPopMatrix();
  Shoot("madusa_top");
  for (auto [u, v] : {std::pair{0.5f, 0.f}, {-0.5f, 0.f}, {0.f, 0.5f}, {0.f, -0.5f}, {0.9f, 0.f}, {0.f, -0.9f}})
    EXPECT_TRUE(green(At(u, v))) << u << "," << v;
  EXPECT_TRUE(IsBlack(At(0.4f, 0.4f)));
  EXPECT_TRUE(IsBlack(At(1.05f, 0)));

  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Ortho(1.2f);
  glRotatef(-90, 1, 0, 0);  // from the side: x right, z up
  DrawMadusaModel(0);
  Shoot("madusa_side");
  EXPECT_TRUE(green(At(0, 0.5f))) << "the third tentacle points up";
  EXPECT_TRUE(IsBlack(At(0, -0.5f)));

  // A quarter period later the first tentacle has curled away from +x.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  Ortho(1.2f);
  DrawMadusaModel(600 * Pi / 2);
  Shoot("madusa_waving");
  EXPECT_TRUE(IsBlack(At(0.9f, 0)));
}

}  // namespace
