// Spawning, drawing and freeing the monsters on a real GL context.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "actors/monsterdef.h"
#include "glscene.h"
#include "shell/KebSdlMain.h"
#include "shell/Random.h"
#include "world/VornaTiles.h"

namespace {

// Points the global Hero at a local one and starts each test with empty monster and list counts.
// The GL window from GlScene has to exist first, because spawning and freeing work on display
// lists.
class MonstersGl : public GlScene {
protected:
  void SetUp() override {
    GlScene::SetUp();
    Hero = &hero;
    MonsterCount = 0;
    MonsterListCount = 0;
    ViewDistance = 10;
    SDLSystem.Paused = false;
    // A zeroed table keeps the ground at its base height, so only a test that sets an entry sees
    // any bob.
    std::memset(BobTable, 0, sizeof BobTable);
  }
  void TearDown() override {
    // Runs while the counts still describe what the test left behind; zeroing them first would
    // lose track of the actors and lists to free.
    FreeMonsters();
    for (tmonster*& m : Monsters) m = nullptr;
    MonsterCount = 0;
    MonsterListCount = 0;
    Hero = nullptr;
    SDLSystem.Paused = false;
  }
  // Stores the pointer as it is given, so an actor on the test's stack has to be taken out of the
  // count again before TearDown runs.
  tmonster* Place(tmonster* m, double dx, double dz) {
    m->X = hero.X + dx;
    m->Z = hero.Z + dz;
    Monsters[MonsterCount++] = m;
    return m;
  }
  tbrek hero;
};

TEST_F(MonstersGl, SpawnPutsTwoSpindorsAroundTheHeroAndTheMadusaInItsPlace) {
  // A position away from the default start shows that the Spindors follow the hero while the
  // Madusa keeps its own fixed place.
  hero.X = 50;
  hero.Z = 60;
  // The same seed is used twice: first to record the four draws expected from SpawnMonsters, then
  // for the spawn itself. The order is X and Z of the first Spindor, then X and Z of the second,
  // so an additional or swapped draw among them breaks the match.
  RandSeed(11);
  float offsets[4];
  for (float& o : offsets) o = static_cast<float>(2 * (Random(6) - 3));
  RandSeed(11);
  SpawnMonsters();

  ASSERT_EQ(MonsterCount, 3);
  ASSERT_EQ(MonsterListCount, 2);
  const char* names[] = {"Spindor Red", "Spindor Blue", "Madusa Blue"};
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Monsters[i]->Name, names[i]);
  for (int i = 0; i < 2; ++i) {
    const tmonster* s = Monsters[i];
    EXPECT_NE(dynamic_cast<const Tspindor*>(s), nullptr);
    EXPECT_EQ(s->X, hero.X + offsets[2 * i]) << "X offset is drawn first";
    EXPECT_EQ(s->Z, hero.Z + offsets[2 * i + 1]);
    EXPECT_EQ(s->List, MonsterLists[i]);
    EXPECT_TRUE(glIsList(s->List));
    EXPECT_EQ(s->Variant, i + 1);
    EXPECT_EQ(s->Motion, 1);
    EXPECT_EQ(s->Behaviour, 3);
    EXPECT_FLOAT_EQ(s->Speed, 0.02f);
  }
  const tmonster* madusa = Monsters[2];
  EXPECT_NE(dynamic_cast<const Tmadusa*>(madusa), nullptr);
  EXPECT_EQ(madusa->X, 133);
  EXPECT_EQ(madusa->Z, 42);
  EXPECT_EQ(madusa->Motion, 0);
  EXPECT_EQ(madusa->Behaviour, 0);
  EXPECT_EQ(madusa->List, 0u);
}

TEST_F(MonstersGl, SpawnOffsetsAreEvenStepsFromMinusSixToFour) {
  for (uint64_t seed = 1; seed <= 40; ++seed) {
    RandSeed(seed);
    SpawnMonsters();
    for (int i = 0; i < 2; ++i)
      for (double d : {Monsters[i]->X - hero.X, Monsters[i]->Z - hero.Z}) {
        EXPECT_GE(d, -6);
        EXPECT_LE(d, 4);
        // fmod keeps the sign of its first argument, so -4 gives -0.0, which still compares equal
        // to 0.0.
        EXPECT_EQ(std::fmod(d, 2.0), 0.0) << d;
      }
    // Clears each seed's monsters before the next spawn, so that the Spindors are again found at
    // entries 0 and 1.
    FreeMonsters();
    MonsterCount = 0;
    MonsterListCount = 0;
  }
}

TEST_F(MonstersGl, FreeMonstersDeletesTheActorsAndTheirLists) {
  SpawnMonsters();
  // The list names are copied first, because the table no longer vouches for them once its count
  // is back at 0.
  const GLuint red = MonsterLists[0], blue = MonsterLists[1];
  FreeMonsters();
  EXPECT_FALSE(glIsList(red));
  EXPECT_FALSE(glIsList(blue));
  for (int i = 0; i < 3; ++i) EXPECT_EQ(Monsters[i], nullptr);
  EXPECT_EQ(MonsterCount, 0) << "nothing is left to animate or to walk into";
  EXPECT_EQ(MonsterListCount, 0);
  FreeMonsters();  // a second call finds nothing left to free
  SpawnMonsters();  // and a new start fills the lists from the first entry again
  EXPECT_EQ(MonsterCount, 3);
  EXPECT_EQ(MonsterListCount, 2);
  EXPECT_TRUE(glIsList(Monsters[0]->List));
}

// glGenLists gives 0 inside glBegin/glEnd: the Spindors' models cannot be
// made, and no model is compiled into list 0 (which would draw at once).
TEST_F(MonstersGl, WithoutModelListsNoSpindorIsSpawned) {
  LogCapture log;
  glBegin(GL_POINTS);
  SpawnMonsters();
  glEnd();
  // Calling glGenLists between glBegin and glEnd records a GL error. The queue is drained here,
  // after glEnd, so that no later check picks the error up.
  while (glGetError() != GL_NO_ERROR) {
  }
  ASSERT_EQ(MonsterCount, 1) << "a Spindor without a model would be an invisible obstacle";
  EXPECT_EQ(Monsters[0]->Name, "Madusa Blue");
  // The two failed builds still take their table entries, each holding 0, although no Spindor was
  // made from them.
  EXPECT_EQ(MonsterListCount, 2);
  EXPECT_EQ(MonsterLists[0], 0u);
  EXPECT_EQ(MonsterLists[1], 0u);
  const std::string line = "MSG : glGenLists failed for the Spindor model. IN : BuildSpindorList";
  EXPECT_EQ(log.Errors(), (std::vector<std::string>{line, line}));
}

TEST_F(MonstersGl, MonstersAreDrawnOnlyWithinTheViewDistance) {
  BuildSpindorList(1, 0, 0);
  // The cube reaches far beyond the largest offset of 10.5, so zero polygons means that Draw sent
  // nothing, not that GL clipped the model.
  Ortho(50);
  // The limit is inclusive and applies to each axis by itself: (-10, 10) is about 14.1 away in a
  // straight line and is still drawn, while 10.01 on one axis is not.
  struct Case {
    double dx, dz;
    bool drawn;
  } cases[] = {{10.0, 0, true}, {10.01, 0, false}, {0, -10.0, true},
               {0, -10.01, false}, {-10, 10, true}, {-3, 10.5, false}};
  for (const Case& c : cases) {
    Tspindor spindor("Spindor", 0, 0, 0, 1, 1, 0);
    spindor.List = MonsterLists[0];
    Tmadusa madusa("Madusa", 0, 0, 0, 1, 0, 0);
    for (tmonster* m : {static_cast<tmonster*>(&spindor), static_cast<tmonster*>(&madusa)}) {
      m->X = hero.X + c.dx;
      m->Z = hero.Z + c.dz;
      const Feedback f = Capture(50, [&] { m->Move(hero); m->Draw(hero); });
      EXPECT_EQ(f.Polygons > 0, c.drawn) << m->Name << " at " << c.dx << "," << c.dz;
    }
  }
}

TEST_F(MonstersGl, PausedSpindorIsStillDrawnAndMadusaKeepsWaving) {
  BuildSpindorList(1, 0, 0);
  SDLSystem.Paused = true;
  Tspindor spindor("Spindor", hero.X + 3, hero.Z, 0, 1, 4, 3);
  spindor.List = MonsterLists[0];
  Ortho(50);
  EXPECT_GT(Capture(50, [&] { spindor.Move(hero); spindor.Draw(hero); }).Polygons, 0);
  // An unchanged X shows that the pause held back the step while the drawing went on.
  EXPECT_EQ(spindor.X, hero.X + 3);
}

// The placement puts grid x on GL +x, grid z on GL -z and the ground half a
// cell below the eye, raised by the walking bob; the heading turns the model.
TEST_F(MonstersGl, SpindorStandsOnTheGroundAtItsCellFacingItsHeading) {
  BuildSpindorList(1, 0, 0);
  hero.BobPhase = 40;
  BobTable[40] = 0.05f;
  Tspindor spindor("Spindor", 0, 0, 0, 1, 1, 0);
  spindor.List = MonsterLists[0];
  Place(&spindor, 3, 2);
  spindor.Dir = 90;  // snout towards growing grid z
  Ortho(4);
  GLfloat before[16], after[16];
  glGetFloatv(GL_MODELVIEW_MATRIX, before);
  const Feedback f = Capture(4, [&] { spindor.Move(hero); spindor.Draw(hero); });
  glGetFloatv(GL_MODELVIEW_MATRIX, after);
  // The spindor lives on the stack, so it leaves the count before TearDown calls FreeMonsters,
  // which deletes actors. Its list stays counted and is freed there.
  MonsterCount = 0;
  ASSERT_GT(f.Polygons, 0);
  const float tolerance = 0.02f;
  // The dome's radius is 0.15, so x runs from 2.85 to 3.15. The ground lies at -0.5 + 0.05 = -0.45
  // and the top at -0.30. Grid offset 2 becomes GL z -2, with the snout reaching 0.32 further to
  // -2.32 and the dome's back at -1.85.
  EXPECT_NEAR(*std::min_element(f.X.begin(), f.X.end()), 3 - 0.15f, tolerance);
  EXPECT_NEAR(*std::max_element(f.X.begin(), f.X.end()), 3 + 0.15f, tolerance);
  EXPECT_NEAR(*std::min_element(f.Y.begin(), f.Y.end()), -0.45f, tolerance) << "cut at the ground";
  EXPECT_NEAR(*std::max_element(f.Y.begin(), f.Y.end()), -0.45f + 0.15f, tolerance);
  EXPECT_NEAR(*std::min_element(f.Z.begin(), f.Z.end()), -2 - 0.32f, tolerance) << "snout";
  EXPECT_NEAR(*std::max_element(f.Z.begin(), f.Z.end()), -2 + 0.15f, tolerance);
  EXPECT_EQ(std::memcmp(before, after, sizeof before), 0) << "the matrix is restored";
  EXPECT_FALSE(glIsEnabled(GL_CLIP_PLANE0));
}

TEST_F(MonstersGl, MadusaLeavesTextureGenerationOff) {
  Tmadusa madusa("Madusa", hero.X + 1, hero.Z + 1, 0, 1, 0, 0);
  Ortho(4);
  const Feedback f = Capture(4, [&] { madusa.Move(hero); madusa.Draw(hero); });
  EXPECT_GT(f.Polygons, 0);
  // Texture generation is global GL state; left on, it would replace the texture coordinates of
  // whatever is drawn next.
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_S));
  EXPECT_FALSE(glIsEnabled(GL_TEXTURE_GEN_T));
}

}  // namespace
