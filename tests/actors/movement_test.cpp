// The hero's movement step on a flat test world: steps, turns, collisions
// and the frame's regimes.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "actors/herostep.h"
#include "actorsfixture.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

// Neither code is in the walkable list checked further down, so a look-ahead cell holding either
// one stops a plain step.
const uint8_t Water = 9;
const uint8_t Block = 16;

using Movement = ActorsWorld;

TEST_F(Movement, NewHeroStandsAtItsStartFacingGrowingZ) {
  tbrek fresh;
  EXPECT_EQ(fresh.X, 116.0f);
  EXPECT_EQ(fresh.Z, 5.0f);
  EXPECT_EQ(fresh.CellX, 116);
  EXPECT_EQ(fresh.CellZ, 5);
  EXPECT_EQ(fresh.Dir, 90);
  EXPECT_EQ(fresh.Hearts, 5);
  EXPECT_EQ(fresh.MaxHearts, 6);
  EXPECT_EQ(fresh.State, 3);
  EXPECT_EQ(fresh.Reserved[3], 3);
  EXPECT_EQ(fresh.Reserved[0] + fresh.Reserved[18], 0);

  // The step takes Z from 5 to 5.1. The look-ahead point lies one unit further, at 6.1, and rounds
  // to cell 6. Each step adds 10 to the walking phase.
  Hold({SDLK_UP});
  MoveHero();
  EXPECT_EQ(hero.X, 116.0f);
  EXPECT_FLOAT_EQ(hero.Z, 5.1f);
  EXPECT_EQ(hero.NextX, 116);
  EXPECT_EQ(hero.NextZ, 6);
  EXPECT_EQ(hero.BobPhase, 10);
}

TEST_F(Movement, TurnsTwoDegreesWrappingAtZeroAndThreeSixty) {
  // 0 and 360 are both valid stored headings for one direction. A right turn from 358 stops at 360
  // and the next one gives 2, while a left turn from 0 gives 358. The look tables therefore need
  // an entry at index 360 too.
  struct Case {
    int32_t from;
    int key;
    int32_t to;
  } cases[] = {{0, SDLK_LEFT, 358}, {358, SDLK_RIGHT, 360}, {360, SDLK_RIGHT, 2},
               {360, SDLK_LEFT, 358}, {90, SDLK_LEFT, 88}, {90, SDLK_RIGHT, 92}};
  for (const Case& c : cases) {
    hero.Dir = c.from;
    Camera.Eye[1] = 7;
    Hold({c.key});
    MoveHero();
    EXPECT_EQ(hero.Dir, c.to) << c.from;
    EXPECT_EQ(hero.OldDir, c.from);
    EXPECT_EQ(Camera.Center[0], LookX[c.to]) << c.from;
    EXPECT_EQ(Camera.Center[2], LookZ[c.to]) << c.from;
    EXPECT_EQ(Camera.Eye[1], 7) << "a turn moves only the camera's centre";
    EXPECT_EQ(hero.X, 116.0f);
    EXPECT_EQ(hero.Z, 5.0f);
  }
}

// Forward from each heading goes its own way on the ground, one step of 0.1
// long: 0 towards -X, 90 towards +Z (the start's heading), 180 towards +X,
// 270 towards -Z.
TEST_F(Movement, EachHeadingStepsItsOwnWayOneStepLong) {
  // The step length 0.1 times the cosine of 45 and of 30 degrees. At heading 30 the step is
  // (-0.0866, 0.05).
  const float h = 0.0707107f, r3 = 0.0866025f;
  const struct {
    int32_t Dir;
    float Dx, Dz;
  } cases[] = {{0, -0.1f, 0},  {90, 0, 0.1f}, {180, 0.1f, 0},  {270, 0, -0.1f}, {360, -0.1f, 0}, {45, -h, h},
               {135, h, h},    {225, h, -h},  {315, -h, -h},   {30, -r3, 0.05f}, {300, -0.05f, -r3}};
  for (const auto& c : cases) {
    // A new hero for each heading, so the differences below are measured from the start at (116,
    // 5).
    hero = tbrek();
    hero.Dir = c.Dir;
    Hold({SDLK_UP});
    MoveHero();
    // Near 116 neighbouring floats are about 7.6e-6 apart, so the tolerance has to leave room for
    // rounding in the sum.
    EXPECT_NEAR(hero.X - 116.0f, c.Dx, 2e-5) << c.Dir;
    EXPECT_NEAR(hero.Z - 5.0f, c.Dz, 2e-5) << c.Dir;
  }
}

TEST_F(Movement, StepsOfAFrameUseTheHeadingItBeganWith) {
  hero.Dir = 0;  // forward is (-cos 0, sin 0): towards -X
  Hold({SDLK_UP, SDLK_RIGHT});
  MoveHero();
  EXPECT_FLOAT_EQ(hero.X, 115.9f);
  // Had the turn to 2 degrees come before the step, Z would have grown by about 0.0035.
  EXPECT_EQ(hero.Z, 5.0f);
  EXPECT_EQ(hero.Dir, 2);
}

TEST_F(Movement, BlockedStepIsUndoneButAdvancesTheWalkingPhase) {
  Fill(110, 6, 120, 6, Water);
  hero.Z = 5.4f;  // look-ahead round(6.5) = 6: the water row
  hero.BobPhase = 350;
  Hold({SDLK_UP});
  MoveHero();
  EXPECT_EQ(hero.Z, 5.4f);
  EXPECT_EQ(hero.X, 116.0f);
  EXPECT_EQ(hero.CellZ, 5);
  EXPECT_EQ(hero.NextZ, 6);
  // 360 itself is kept; only the next step's 370 wraps, to 10.
  EXPECT_EQ(hero.BobPhase, 360);
  MoveHero();
  EXPECT_EQ(hero.BobPhase, 10) << "the phase wraps past 360";
}

// A blocked step falls back to where the frame began, not to where that step began. In the first
// case the forward step reaches 5.6 and the backward one is refused, yet the hero ends at 5.5. In
// the second the forward step is undone first, so the backward one starts from 5.5, looks at 4.4,
// still cell 4, and ends at 5.4.
TEST_F(Movement, UpAndDownTogetherUndoTheWholeFrameWhenTheBackStepIsBlocked) {
  struct Case {
    uint8_t ahead, behind;
    float endZ;
  } cases[] = {
      {5, Water, 5.5f},      // back step blocked: back to the frame's start
      {Water, 5, 5.4f},      // forward blocked, back step taken from the start
      {5, 5, 5.5f},          // both taken: they cancel
  };
  for (const Case& c : cases) {
    hero.Z = 5.5f;
    hero.BobPhase = 0;
    Fill(116, 7, 116, 7, c.ahead);   // forward look-ahead round(5.6 + 1)
    Fill(116, 4, 116, 4, c.behind);  // backward look-ahead round(4.5) = 4
    Hold({SDLK_UP, SDLK_DOWN});
    MoveHero();
    EXPECT_FLOAT_EQ(hero.Z, c.endZ) << int(c.ahead) << "/" << int(c.behind);
    // Each of the two keys adds 10, whether its step was taken or refused.
    EXPECT_EQ(hero.BobPhase, 20);
  }
}

TEST_F(Movement, GridBoundsResetOnlyTheOffendingAxis) {
  Map.ColumnCount = 200;
  Map.LineCount = 150;
  // Most headings lie two degrees off an axis so that both coordinates change. At 88 degrees x
  // falls by about 0.0035 from 0.001, below zero, and is put back, while z still gains almost 0.1.
  // Undoing the whole step would fail the second check. In the last row x does not change at all,
  // and 200 is not above the count.
  struct Case {
    const char* what;
    float x, z;
    int32_t dir;
    bool keepX, keepZ;
  } cases[] = {
      {"x below 0", 0.001f, 5, 88, true, false},
      {"z below 0", 50, 0.001f, 182, false, true},
      {"x above the column count", 199.95f, 20, 178, true, false},
      {"z above the line count", 20, 149.95f, 92, false, true},
      {"x equal to the count stays", 200, 20, 90, true, false},
  };
  for (const Case& c : cases) {
    hero.X = c.x;
    hero.Z = c.z;
    hero.Dir = c.dir;
    Hold({SDLK_UP});
    MoveHero();
    if (c.keepX)
      EXPECT_EQ(hero.X, c.x) << c.what;
    else
      EXPECT_NE(hero.X, c.x) << c.what;
    if (c.keepZ)
      EXPECT_EQ(hero.Z, c.z) << c.what;
    else
      EXPECT_NE(hero.Z, c.z) << c.what;
    // The hero's own cell is truncated, unlike the look-ahead cell, which is rounded: 199.95
    // belongs to cell 199.
    EXPECT_EQ(hero.CellX, static_cast<int32_t>(hero.X)) << c.what;
    EXPECT_EQ(hero.CellZ, static_cast<int32_t>(hero.Z)) << c.what;
  }
}

TEST_F(Movement, MonsterBlocksTheLookAheadCellWithinHalfACell) {
  // From look-ahead cell (120, 7) the monster is 0.4 away on both axes and blocks. From (121, 7)
  // it is 0.6 away in x, more than half a cell, and does not.
  AddSpindor(120.4, 6.6);
  struct Case {
    float x;
    bool blocked;
  } cases[] = {{120, true}, {121, false}};
  for (const Case& c : cases) {
    hero.X = c.x;
    hero.Z = 5.9f;  // the step reaches 6.0 and looks at (x, 7)
    Hold({SDLK_UP});
    MoveHero();
    EXPECT_EQ(hero.NextX, static_cast<int32_t>(c.x));
    EXPECT_EQ(hero.NextZ, 7);
    // The exact comparison works because a blocked step puts back the very value it started from.
    EXPECT_EQ(hero.Z == 5.9f, c.blocked) << c.x;
  }
}

bool Yes() { return true; }
bool No() { return false; }

// The step asks one question, and the edit switch alone lets nothing pass.
TEST_F(Movement, BlocksAndMonstersStopTheHeroUnlessItsQuestionLetsItPass) {
  AddSpindor(120.4, 6.6);
  Fill(116, 7, 116, 7, Block);
  struct Case {
    const char* Name;
    bool (*Question)();
    bool EditSwitch, Passes;
  } cases[] = {{"no one asked", nullptr, true, false}, {"no", No, true, false}, {"yes", Yes, false, true}};
  // The edit switch is on in both refused rows and off in the passing one, so the answer alone
  // explains each result. A null question counts as a refusal.
  for (const Case& c : cases)
    for (float x : {116.0f, 120.0f}) {  // the block's column, the monster's
      HeroPassesThrough = c.Question;
      EditMode = c.EditSwitch;
      hero.X = x;
      hero.Z = 5.9f;  // the step reaches 6.0 and looks at (x, 7)
      Hold({SDLK_UP});
      MoveHero();
      EXPECT_EQ(hero.Z != 5.9f, c.Passes) << c.Name << ", x " << x;
    }
}

TEST_F(Movement, MonstersPastTheCountAreNotObstacles) {
  AddSpindor(116, 7);
  // Lowering the count is enough to hide the Spindor from the obstacle check, although it stands
  // exactly on the look-ahead cell (116, 7).
  MonsterCount = 0;
  hero.Z = 5.9f;
  Hold({SDLK_UP});
  MoveHero();
  EXPECT_FLOAT_EQ(hero.Z, 6.0f);
}

TEST_F(Movement, PassableCodesAreExactlyTheWalkableTiles) {
  const int walkable[] = {5, 6, 7, 36, 41, 48, 67, 68, 87};
  // -1 and 256 lie just outside the range of a byte and have to be refused like any other unlisted
  // code.
  for (int code = -1; code <= 256; ++code) {
    bool expected = false;
    for (int w : walkable) expected = expected || w == code;
    EXPECT_EQ(IsPassableCode(code), expected) << code;
  }
}

TEST_F(Movement, TileCodeOfTheLookAheadCellDecidesTheStep) {
  // 5 and 87 are the ends of the walkable list, and 4 and 88 are their outer neighbours.
  struct Case {
    uint8_t code;
    bool walks;
  } cases[] = {{87, true}, {5, true}, {88, false}, {4, false}, {Block, false}};
  for (const Case& c : cases) {
    // Back to 5.0 for each case, so that the look-ahead is 6.1 and falls on the cell filled next.
    hero.Z = 5.0f;
    Fill(116, 6, 116, 6, c.code);
    Hold({SDLK_UP});
    MoveHero();
    EXPECT_EQ(hero.Z != 5.0f, c.walks) << int(c.code);
  }
}

TEST_F(Movement, LookAheadRoundsHalvesToEven) {
  // At heading 0 a step goes to -X and looks one cell further.
  struct Case {
    float startX;
    int32_t next;
  } cases[] = {{7.6f, 6}, {8.6f, 8}, {7.7f, 7}, {9.0f, 8}};
  // 7.6 - 0.1 - 1 is 6.5 and goes down to 6, while 8.6 gives 7.5 and goes up to 8. Rounding halves
  // up would give 7 for the first, and rounding them down 7 for the second. The other two rows are
  // ordinary: 6.6 gives 7 and 7.9 gives 8.
  for (const Case& c : cases) {
    hero.X = c.startX;
    hero.Dir = 0;
    Hold({SDLK_UP});
    MoveHero();
    EXPECT_EQ(hero.NextX, c.next) << c.startX;
  }
  // Check the two halves really were halves.
  hero.X = 7.6f;
  // The up key is still held from the loop and the heading is still 0, so this repeats the first
  // case's step.
  MoveHero();
  EXPECT_EQ(hero.X, 7.5f);
}

TEST_F(Movement, LookAheadOutsideTheGridBlocks) {
  // The look-ahead points are 0.2 - 1 = -0.8, rounded to -1; 255.7 + 1 = 256.7, rounded to 257;
  // and 255.1 + 1 = 256.1, rounded to 256, the highest cell that is still accepted.
  struct Case {
    const char* what;
    float x;
    int32_t dir;
    int32_t next;
    bool walks;
  } cases[] = {
      {"below 0", 0.3f, 0, -1, false},
      {"above 256", 255.6f, 180, 257, false},
      {"256 is still in the grid", 255.0f, 180, 256, true},
  };
  for (const Case& c : cases) {
    hero.X = c.x;
    hero.Dir = c.dir;
    Hold({SDLK_UP});
    MoveHero();
    EXPECT_EQ(hero.NextX, c.next) << c.what;
    EXPECT_EQ(hero.X != c.x, c.walks) << c.what;
  }
}

TEST_F(Movement, PausedHeroNeitherStepsNorTurnsButMResets) {
  SDLSystem.Paused = true;
  MaxFrameTime = 33;
  Hold({SDLK_UP, SDLK_LEFT, SDLK_m});
  MoveHero();
  EXPECT_EQ(hero.Z, 5.0f);
  EXPECT_EQ(hero.Dir, 90);
  // A paused frame leaves the phase alone, whereas a blocked step would still have added 10.
  EXPECT_EQ(hero.BobPhase, 0);
  EXPECT_EQ(MaxFrameTime, 0);
}

TEST_F(Movement, InTheMapViewTheArrowKeysLeaveTheHeroWhereItIs) {
  MapView = true;
  for (int key : {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT}) {
    Hold({key});
    MoveHero();
    EXPECT_EQ(hero.X, 116.0f) << key;
    EXPECT_EQ(hero.Z, 5.0f) << key;
    EXPECT_EQ(hero.Dir, 90) << key;
  }
}

TEST_F(Movement, StateBelowThreeLeavesOnlyTheMReset) {
  for (bool mapView : {false, true}) {
    MapView = mapView;
    // A new hero has State 3, so 2 is the highest value at which steps and turns are shut off.
    hero.State = 2;
    MaxFrameTime = 33;
    Hold({SDLK_UP, SDLK_RIGHT, SDLK_PAGEUP, SDLK_m});
    MoveHero();
    EXPECT_EQ(MaxFrameTime, 0);
    EXPECT_EQ(hero.Z, 5.0f);
    EXPECT_EQ(hero.Dir, 90);
  }
}

TEST_F(Movement, FrameStartIsRememberedInEveryRegime) {
  hero.X = 100;
  hero.Z = 50;
  hero.Dir = 30;
  // Even a frame with no keys and State 0 has to save the position and heading it began with.
  hero.State = 0;
  Hold({});
  MoveHero();
  EXPECT_EQ(hero.OldX, 100.0f);
  EXPECT_EQ(hero.OldZ, 50.0f);
  EXPECT_EQ(hero.OldDir, 30);
}

// Put down anywhere, the hero stands still on the cell its point lies in,
// looking along its heading, and whatever it did before, its next step
// starts from there.
TEST_F(Movement, PutDownTheHeroStandsOnItsCellAndStepsFromThere) {
  const struct {
    float X, Z;
    int32_t Dir, CellX, CellZ;
  } cases[] = {{40, 30, 90, 40, 30}, {60.5f, 20.5f, 180, 60, 20}, {0.2f, 255.9f, 270, 0, 255}, {116, 5, 0, 116, 5}};
  for (const auto& c : cases) {
    // Stale values go into each field checked below, so one that PutHeroAt failed to write would
    // show up as a leftover.
    hero.X = hero.OldX = 200.5f;
    hero.Z = hero.OldZ = 150.5f;
    hero.CellX = hero.NextX = 200;
    hero.CellZ = 150;
    hero.NextZ = 151;
    hero.Dir = hero.OldDir = 44;
    PutHeroAt(c.X, c.Z, c.Dir);
    EXPECT_EQ(hero.X, c.X);
    EXPECT_EQ(hero.Z, c.Z);
    EXPECT_EQ(hero.OldX, c.X);
    EXPECT_EQ(hero.OldZ, c.Z);
    EXPECT_EQ(hero.CellX, c.CellX) << c.X;
    EXPECT_EQ(hero.CellZ, c.CellZ) << c.Z;
    // At rest the look-ahead cell is the hero's own cell; it moves ahead only with the next step.
    EXPECT_EQ(hero.NextX, c.CellX) << c.X;
    EXPECT_EQ(hero.NextZ, c.CellZ) << c.Z;
    EXPECT_EQ(hero.Dir, c.Dir);
    EXPECT_EQ(hero.OldDir, c.Dir);
    EXPECT_EQ(Camera.Center[0], LookX[c.Dir]);
    EXPECT_EQ(Camera.Center[2], LookZ[c.Dir]);
    Hold({SDLK_UP});
    MoveHero();
    // Forward is (-cos, sin) times the step length. From X 60.5 at heading 180, -cos is 1 and X
    // becomes 60.6.
    EXPECT_NEAR(hero.X, c.X - HeroStepLength * SDLSystem.CosTable[c.Dir], 1e-4) << c.X;
    EXPECT_NEAR(hero.Z, c.Z + HeroStepLength * SDLSystem.SinTable[c.Dir], 1e-4) << c.Z;
  }
}

TEST_F(Movement, AimCameraLooksAlongTheHeroesHeading) {
  // Nonzero fillers make it visible that AimCamera itself clears the eye, the unused vector and
  // the centre's height.
  for (float& v : Camera.Eye) v = 3;
  for (float& v : Camera.Unused) v = 3;
  Camera.Center[1] = 3;
  hero.Dir = 90;
  AimCamera();
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Camera.Eye[i], 0);
    EXPECT_EQ(Camera.Unused[i], 0);
  }
  EXPECT_EQ(Camera.Center[0], LookX[90]);
  EXPECT_EQ(Camera.Center[1], 0);
  // Heading 90 faces growing grid Z, which is GL's -z, so the point looked at lies 16 units along
  // -z.
  EXPECT_FLOAT_EQ(Camera.Center[2], -16);
}

}  // namespace

namespace {

using Placing = ActorsWorld;

// The hero's own cell is the rounded one; a blocked one sends it to the
// nearest walkable cell, facing as it did; a world without one leaves it.
TEST_F(Placing, AHeroOnABlockedCellGoesToTheNearestWalkableOne) {
  // The search measures from the rounded cell, not from the exact position: 10.4 belongs to cell
  // 10, and once that is blocked the hero goes to 9, although 11 is closer to 10.4. A move lands
  // on whole coordinates, while a hero that stays keeps its fraction, as 10.6 does in cell 11.
  const struct {
    float X, Z;
    int BlockX0, BlockZ0, BlockX1, BlockZ1;
    THeroPlacing Result;
    int32_t CellX, CellZ;
    float EndX, EndZ;
  } cases[] = {
      {10.0f, 10.0f, 20, 20, 20, 20, THeroPlacing::Stays, 10, 10, 10.0f, 10.0f},
      {10.4f, 10.0f, 10, 10, 10, 10, THeroPlacing::Moved, 9, 10, 9.0f, 10.0f},
      {10.6f, 10.0f, 11, 10, 11, 10, THeroPlacing::Moved, 10, 10, 10.0f, 10.0f},
      {10.6f, 10.0f, 10, 10, 10, 10, THeroPlacing::Stays, 11, 10, 10.6f, 10.0f},
      {10.0f, 10.0f, 0, 0, MapSize - 1, MapSize - 1, THeroPlacing::NoWalkableCell, 10, 10, 10.0f, 10.0f},
  };
  for (const auto& c : cases) {
    // Called again by hand for each case, because the previous one leaves its blocked cells and a
    // moved hero behind.
    SetUp();
    Fill(c.BlockX0, c.BlockZ0, c.BlockX1, c.BlockZ1, Block);
    hero.X = c.X;
    hero.Z = c.Z;
    hero.Dir = 46;
    // Values no cell can have, to show that both outputs are written for every result, even when
    // the hero stays or no walkable cell exists.
    int32_t x = -1, z = -1;
    EXPECT_EQ(PutHeroOnWalkableCell(x, z), c.Result) << c.X;
    EXPECT_EQ(x, c.CellX) << c.X;
    EXPECT_EQ(z, c.CellZ) << c.X;
    EXPECT_EQ(hero.X, c.EndX) << c.X;
    EXPECT_EQ(hero.Z, c.EndZ) << c.X;
    EXPECT_EQ(hero.Dir, 46);
  }
}

}  // namespace
