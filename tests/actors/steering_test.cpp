// How the monsters steer and walk, frame by frame, without drawing.
#include <set>

#include "actorsfixture.h"
#include "shell/KebSdlMain.h"
#include "shell/Random.h"

namespace {

using Steering = ActorsWorld;

// The expected targets fit an angle of atan2(dz, dx) in degrees, cut towards zero before 180 is
// added. For (0, -1) that is -89 + 180 = 91, and for (0, 1) it is 89 + 180 = 269.
TEST_F(Steering, ChaseAimsFromTheMonsterToTheHero) {
  struct Case {
    double dx, dz;  // monster minus hero
    int32_t target;
  } cases[] = {{1, 0, 180},  {0, 0, 180},  {0, -1, 91},  {0, 1, 269},
               // The degree factor is a hair under 180 / pi, so the exact
               // angles 180, 45, -135 and 135 truncate one degree short.
               {-1, 0, 359}, {1, 1, 224},  {-1, -1, 46}, {-1, 1, 314}};
  for (const Case& c : cases) {
    tmonster* m = AddSpindor(hero.X + c.dx, hero.Z + c.dz);
    m->Move(hero);
    EXPECT_EQ(m->TargetDir, c.target) << c.dx << "," << c.dz;
  }
}

TEST_F(Steering, ChaserOnTheHeroesLineWalksTowardsIt) {
  tmonster* m = AddSpindor(hero.X + 5, hero.Z, 180);
  m->Move(hero);
  EXPECT_EQ(m->Motion, 4);
  EXPECT_EQ(m->Dir, 179) << "at its target the heading still steps down";
  // The tolerance covers a step along either 180 or 179 degrees, which differ by about 3e-6 here.
  EXPECT_NEAR(m->X, hero.X + 5 - 0.02, 1e-5);
  m->Move(hero);
  EXPECT_EQ(m->Dir, 180);
}

// The offset (-1, -0.17) lies at about -170.35 degrees, cut to -170, so the target is 10. From 350
// the plain comparison counts down through 350 - 10 = 340 frames.
TEST_F(Steering, TurnsOneDegreeAFrameByPlainComparison) {
  // A monster halted just beside the hero keeps its target of 10 degrees.
  tmonster* m = AddSpindor(hero.X - 1, hero.Z - 0.17, 350);
  m->Move(hero);
  ASSERT_EQ(m->TargetDir, 10);
  EXPECT_EQ(m->Dir, 349) << "turns down through 349, not up through 0";
  int frames = 1;
  // The frame limit ends the loop should the heading never reach 10.
  while (m->Dir != 10 && frames < 1000) {
    m->Move(hero);
    ++frames;
  }
  EXPECT_EQ(frames, 340);
  m->Move(hero);
  EXPECT_EQ(m->Dir, 9);
  m->Move(hero);
  EXPECT_EQ(m->Dir, 10);
  EXPECT_EQ(m->Motion, 2);
}

TEST_F(Steering, HeadingWrapsIntoZeroToThreeSixty) {
  RandSeed(3);
  tmonster* wanderer = AddMonster(new Tspindor("Wanderer", hero.X + 50, hero.Z, 0, 1, 1, 2));
  wanderer->Move(hero);
  ASSERT_EQ(wanderer->TargetDir, 0) << "this seed keeps the first target";
  EXPECT_EQ(wanderer->Dir, 359) << "0 steps down to -1, which wraps";
  // From 359 the heading steps down for any target from 0 to 359, so this check does not hang on
  // the seed.
  wanderer->Move(hero);
  EXPECT_EQ(wanderer->Dir, 358) << "and keeps going the long way round";
}

// Both offsets must be strictly under 2: exactly 2.0 on one axis is enough to keep the monster
// walking, whatever the other axis says.
TEST_F(Steering, HaltsWithinTwoCellsOnBothAxes) {
  struct Case {
    double dx, dz;
    int32_t motion;
  } cases[] = {{1.9, 1.9, 2}, {-1.9, -1.9, 2}, {2.0, 0, 4},
               {0, 2.0, 4},   {-2.0, 1.0, 4},  {1.0, -2.0, 4}};
  for (const Case& c : cases) {
    tmonster* m = AddSpindor(hero.X + c.dx, hero.Z + c.dz, 90);
    m->Move(hero);
    EXPECT_EQ(m->Motion, c.motion) << c.dx << "," << c.dz;
    const bool moved = m->X != hero.X + c.dx || m->Z != hero.Z + c.dz;
    EXPECT_EQ(moved, c.motion == 4) << c.dx << "," << c.dz;
  }
}

TEST_F(Steering, PausedSpindorsNeitherTurnNorMove) {
  SDLSystem.Paused = true;
  tmonster* m = AddSpindor(hero.X + 5, hero.Z + 5, 30);
  // Set to walking by hand, so that standing still is due to the pause. Unpaused, the offset (5,
  // 5) would also give a target of 224 instead of 0.
  m->Motion = 4;
  for (int i = 0; i < 10; ++i) m->Move(hero);
  EXPECT_EQ(m->X, hero.X + 5);
  EXPECT_EQ(m->Z, hero.Z + 5);
  EXPECT_EQ(m->Dir, 30);
  EXPECT_EQ(m->TargetDir, 0);
}

TEST_F(Steering, WanderersPickNewHeadingsNowAndThen) {
  RandSeed(7);
  tmonster* m = AddMonster(new Tspindor("Wanderer", hero.X + 50, hero.Z, 0, 1, 1, 2));
  std::set<int32_t> targets;
  for (int i = 0; i < 3000; ++i) {
    m->Move(hero);
    targets.insert(m->TargetDir);
    ASSERT_GE(m->Dir, 0);
    ASSERT_LE(m->Dir, 360);
  }
  // At one frame in a hundred, 3000 frames give about 30 picks. The set merges repeated headings,
  // and the bounds leave room for chance.
  EXPECT_GE(targets.size(), 10u);
  EXPECT_LE(targets.size(), 60u) << "about one frame in a hundred";
  for (int32_t t : targets) EXPECT_LT(t, 360);
}

TEST_F(Steering, MonstersWithoutBehaviourNeverTurn) {
  tmonster* m = AddMonster(new Tspindor("Still", hero.X + 5, hero.Z, 0, 1, 4, 0));
  m->Dir = 90;
  m->Move(hero);
  EXPECT_EQ(m->Dir, 90);
  EXPECT_NEAR(m->Z, hero.Z + 0.02, 1e-6) << "a walking monster walks along its heading";
}

TEST_F(Steering, MadusaWalksOnlyWhenWalkingAndIgnoresThePause) {
  SDLSystem.Paused = true;
  tmonster* still = AddMonster(new Tmadusa("Madusa", 133, 42, 0, 1, 0, 0));
  tmonster* walker = AddMonster(new Tmadusa("Walker", 133, 42, 0, 1, 4, 0));
  // 361 must wrap to 1 before the walk is measured: five steps along heading 0 would end about
  // 1.5e-5 further on, which the 1e-6 tolerance tells apart.
  walker->Dir = 361;
  for (int i = 0; i < 5; ++i) MoveMonsters();
  EXPECT_EQ(still->X, 133);
  EXPECT_EQ(still->Z, 42);
  EXPECT_EQ(walker->Dir, 1);
  EXPECT_NEAR(walker->X, 133 + 5 * 0.02 * SDLSystem.CosTable[1], 1e-6);
}

}  // namespace
