// The pad on the running game: SDL joystick events put on SDL's queue reach
// the game's loop as a pad's would, on either SDL 1.2. PadPlay walks, opens
// the map, edits and saves, and plays on with the keyboard; PadQuit ends the
// game; PadDevice (sdl12-compat only) plugs in a virtual pad of SDL 2's
// own, so the events come from the library's device layer.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "editor/editorparts.h"
#include "game/game.h"
#include "hud/mapview/mapview.h"
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "shell/Switches.h"
#include "shell/pad.h"
#include "tests/support/game_harness.h"
#include "toolkit/DataFiles.h"
#include "world/file/MapText.h"
#include "world/file/SafeWrite.h"
#include "world/VornaTiles.h"

namespace {

class RunningGame : public ::testing::Environment {
public:
  void SetUp() override {
    Logged = std::make_unique<LogCapture>();
    ASSERT_FALSE(PrepareGameFolder(Dir).empty());
    setenv("XDG_DATA_HOME", Dir.File("data").c_str(), 1);
    setenv("XDG_STATE_HOME", Dir.File("state").c_str(), 1);
    ASSERT_TRUE(StartGame()) << "needs an X display";
  }
  void TearDown() override { FinishGameTests(); }
  TempDir Dir;
  std::unique_ptr<LogCapture> Logged;
};

RunningGame* const Game = static_cast<RunningGame*>(::testing::AddGlobalTestEnvironment(new RunningGame));

// One event on SDL's queue, taken by the game's loop as the next pass's
// event: whatever waited before it is taken first.
void PushPad(SDL_Event e) {
  SettleEvents();
  SDL_PushEvent(&e);
  SDLSystem.MainLoopPass();
}
void PadButton(int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.jbutton.button = static_cast<Uint8>(button);
  e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  PushPad(e);
}
void PadPress(int button) {
  PadButton(button, true);
  PadButton(button, false);
}
void PadAxis(int axis, int value) {
  SDL_Event e{};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.axis = static_cast<Uint8>(axis);
  e.jaxis.value = static_cast<Sint16>(value);
  PushPad(e);
}
void PadHat(Uint8 value) {
  SDL_Event e{};
  e.type = SDL_JOYHATMOTION;
  e.jhat.value = value;
  PushPad(e);
}
// The harness's keys, each taken in its own pass: nothing waits before it.
void Hold(SDLKey key) {
  SettleEvents();
  HoldKey(key);
}
void Lift(SDLKey key) {
  SettleEvents();
  LiftKey(key);
}
void Release(SDLKey key) {
  SettleEvents();
  ReleaseKey(key);
}

void PadAtRest() {
  for (int axis : {PadLX, PadLY, PadRX, PadRY}) PadAxis(axis, 0);
  PadAxis(PadLTAxis, -32768);
  PadAxis(PadRTAxis, -32768);
  PadHat(SDL_HAT_CENTERED);
  for (int b = 0; b < PadLT; ++b) PadButton(b, false);
}

// One frame of the main view from a fixed sky.
std::vector<unsigned char> Frame() {
  SkyScrollS = SkyScrollT = 0;
  RenderMainView();
  return BackBufferRgb();
}
double DifferingShare(const std::vector<unsigned char>& a, const std::vector<unsigned char>& b) {
  if (a.size() != b.size() || a.empty()) return 1;
  size_t differ = 0;
  for (size_t i = 0; i < a.size(); i += 3)
    if (std::abs(a[i] - b[i]) + std::abs(a[i + 1] - b[i + 1]) + std::abs(a[i + 2] - b[i + 2]) > 30) ++differ;
  return static_cast<double>(differ) / static_cast<double>(a.size() / 3);
}

struct THeroPlace {
  float X, Z;
  int32_t Dir;
};
THeroPlace HeroPlace() { return {Hero->X, Hero->Z, Hero->Dir}; }

void StartPlace() {
  PutHeroAt(HeroStartX, HeroStartZ, HeroStartDir);
  Hero->BobPhase = 0;  // the walk's bob lifts the camera
  // The chasers wait far off, out of the hero's way and out of the picture.
  for (int32_t i = 0; i < MonsterCount; ++i)
    if (Monsters[i]->Behaviour == BehaviourChase) Monsters[i]->X = HeroStartX + 60;
}

class PadPlay : public ::testing::Test {
protected:
  void SetUp() override {
    PadAtRest();
    if (EditMode) PadPress(PadL3);
    BackToPlay();
    StartPlace();
  }
  void TearDown() override {
    PadAtRest();
    while (MapEdits.Undo()) {
    }
    if (EditMode) PadPress(PadL3);
    BackToPlay();
  }
};

// The stick held for ten passes walks as far as the arrow key held for ten,
// and the picture changes as it does with the key; the cross walks and the
// stick turns as the arrows do.
TEST_F(PadPlay, TheStickAndTheCrossWalkAndTurnAsTheArrowsDo) {
  const std::vector<unsigned char> before = Frame();
  Hold(SDLK_UP);
  RunPasses(9);
  Lift(SDLK_UP);
  const THeroPlace byKey = HeroPlace();
  const std::vector<unsigned char> keyView = Frame();
  ASSERT_NE(byKey.Z, static_cast<float>(HeroStartZ)) << "the arrow key walked nowhere";

  struct Case {
    const char* what;
    void (*hold)();
    void (*letGo)();
  } cases[] = {
      {"left stick", [] { PadAxis(PadLY, -32768); }, [] { PadAxis(PadLY, 0); }},
      {"cross", [] { PadHat(SDL_HAT_UP); }, [] { PadHat(SDL_HAT_CENTERED); }},
  };
  for (const Case& c : cases) {
    StartPlace();
    c.hold();
    RunPasses(9);
    c.letGo();
    RunPasses(3);
    const THeroPlace byPad = HeroPlace();
    EXPECT_FLOAT_EQ(byPad.X, byKey.X) << c.what;
    EXPECT_FLOAT_EQ(byPad.Z, byKey.Z) << c.what;
    EXPECT_EQ(byPad.Dir, byKey.Dir) << c.what;
    const std::vector<unsigned char> padView = Frame();
    EXPECT_GT(DifferingShare(before, padView), 0.05) << c.what << ": the picture did not change";
    EXPECT_LT(DifferingShare(keyView, padView), 0.01) << c.what << ": not the arrow key's picture";
  }

  StartPlace();
  Hold(SDLK_RIGHT);
  RunPasses(4);
  Lift(SDLK_RIGHT);
  const int32_t turnedByKey = Hero->Dir;
  ASSERT_NE(turnedByKey, HeroStartDir);
  for (int axis : {PadLX, PadRX}) {
    StartPlace();
    PadAxis(axis, 30000);
    RunPasses(4);
    PadAxis(axis, 5000);  // back inside the dead zone
    RunPasses(3);
    EXPECT_EQ(Hero->Dir, turnedByKey) << "axis " << axis;
  }
}

// Back opens the map and closes it; in it the stick scrolls and the
// triggers and shoulders zoom, while the hero stands still.
TEST_F(PadPlay, BackOpensTheMapWhereTheStickScrollsAndTheTriggersZoom) {
  PadPress(PadBack);
  EXPECT_TRUE(MapView);
  RunPasses(70);
  ASSERT_EQ(ShownView(), TWorldView::Map);
  const THeroPlace standing = HeroPlace();
  PadAxis(PadLY, -32768);
  RunPasses(5);
  PadAxis(PadLY, 0);
  EXPECT_GT(Map.MapOffsetZ, 0) << "the stick did not scroll the map up";
  PadAxis(PadRX, 32767);
  RunPasses(5);
  PadAxis(PadRX, 0);
  EXPECT_GT(Map.MapOffsetX, 0) << "the right stick did not scroll the map right";
  EXPECT_FLOAT_EQ(Hero->X, standing.X);
  EXPECT_FLOAT_EQ(Hero->Z, standing.Z);
  EXPECT_EQ(Hero->Dir, standing.Dir);

  const int32_t zoom = Map.MapZoom;
  PadAxis(PadLTAxis, 32767);
  RunPasses(3);
  PadAxis(PadLTAxis, -32768);
  EXPECT_GT(Map.MapZoom, zoom) << "the left trigger did not zoom out";
  const int32_t out = Map.MapZoom;
  PadButton(PadRB, true);
  RunPasses(3);
  PadButton(PadRB, false);
  EXPECT_LT(Map.MapZoom, out) << "the right shoulder did not zoom in";

  PadPress(PadBack);
  EXPECT_FALSE(MapView);
  EXPECT_EQ(ShownView(), TWorldView::Main);
}

TEST_F(PadPlay, TheSwitchButtonsFlipOnRelease) {
  struct Case {
    int button;
    bool* flag;
  } cases[] = {{PadB, &MusicOn}, {PadX, &ShowCompass}, {PadStart, &SDLSystem.Paused}};
  for (const Case& c : cases) {
    const bool before = *c.flag;
    PadButton(c.button, true);
    EXPECT_EQ(*c.flag, before) << c.button << " acted on its press";
    PadButton(c.button, false);
    EXPECT_NE(*c.flag, before) << c.button;
    PadPress(c.button);
    EXPECT_EQ(*c.flag, before) << c.button;
  }
  const int32_t style = CompassStyle;
  PadPress(PadY);
  EXPECT_EQ(CompassStyle, (style + 1) % CompassStyleCount);
  CompassStyle = style;
}

// L3 starts the edit mode; the shoulders step the tile, A paints the cell
// ahead, Y saves it into the world file, B undoes, R3 redoes, X takes the
// code ahead, and L3 ends the mode.
TEST_F(PadPlay, TheEditButtonsPaintAndSaveACell) {
  const std::string file = Game->Dir.File(DataFileName(TDataMaker::WorldMap));
  PadPress(PadL3);
  ASSERT_TRUE(EditMode);
  const int before = Map.Tiles[116][6];
  CurrentTile = codes::GreyWall;
  PadPress(PadRB);
  PadPress(PadRB);
  PadPress(PadLB);
  ASSERT_EQ(CurrentTile, codes::GreyWall + 1);
  ASSERT_NE(before, CurrentTile) << "pick another tile for this world";
  PadPress(PadA);
  EXPECT_EQ(Map.Tiles[116][6], codes::GreyWall + 1) << "A did not paint the cell ahead";
  PadPress(PadY);
  auto saved = std::make_unique<TTileMap>();
  ASSERT_EQ(ReadMapFile(file, *saved), "");
  EXPECT_EQ(saved->Tiles[116][6], codes::GreyWall + 1) << "Y did not save the painted cell";
  EXPECT_EQ(MapEdits.Unsaved(), 0);

  PadPress(PadB);
  EXPECT_EQ(Map.Tiles[116][6], before) << "B did not undo";
  PadPress(PadR3);
  EXPECT_EQ(Map.Tiles[116][6], codes::GreyWall + 1) << "R3 did not redo";
  PadPress(PadB);
  CurrentTile = codes::GreyWall;
  PadPress(PadX);
  EXPECT_EQ(CurrentTile, before) << "X did not take the code ahead";
  EXPECT_TRUE(PadInUse()) << "the panel would not show the pad's buttons";
  PadPress(PadY);
  ASSERT_EQ(ReadMapFile(file, *saved), "");
  EXPECT_EQ(saved->Tiles[116][6], before);
  PadPress(PadL3);
  EXPECT_FALSE(EditMode);
}

// With a pad open and in use, the keyboard acts as it did; a key takes the
// panel's line back to the keys.
TEST_F(PadPlay, TheKeyboardPlaysOnBesideThePad) {
  PadAxis(PadLY, -32768);
  RunPasses(3);
  EXPECT_TRUE(PadInUse());
  Hold(SDLK_LEFT);
  EXPECT_FALSE(PadInUse());
  RunPasses(3);
  Lift(SDLK_LEFT);
  PadAxis(PadLY, 0);
  EXPECT_NE(Hero->Dir, HeroStartDir) << "the key did not turn while the stick walked";
  EXPECT_NE(Hero->Z, static_cast<float>(HeroStartZ));

  StartPlace();
  Hold(SDLK_UP);
  RunPasses(4);
  Lift(SDLK_UP);
  EXPECT_GT(Hero->Z, static_cast<float>(HeroStartZ)) << "the arrow key does not walk";
  const bool compass = ShowCompass;
  Release(SDLK_c);
  EXPECT_NE(ShowCompass, compass);
  Release(SDLK_c);
  Release(SDLK_TAB);
  EXPECT_TRUE(MapView);
  Release(SDLK_TAB);
  EXPECT_FALSE(MapView);
}

// Back alone and Start alone never end the game; both held end it as
// Escape does, with exit code 0.
TEST(PadQuit, BackWithStartQuitsAndNeitherAlone) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  PadButton(PadBack, true);
  RunPasses(20);
  PadButton(PadBack, false);
  EXPECT_TRUE(MapView) << "Back's own switch";
  PadPress(PadBack);
  PadButton(PadStart, true);
  RunPasses(20);
  PadButton(PadStart, false);
  EXPECT_TRUE(SDLSystem.Paused) << "Start's own switch";
  EXPECT_EXIT(
      {
        FinishGameTests();
        atexit([] { fputs(Hero ? "the game did not shut down\n" : "the game shut down\n", stderr); });
        PadButton(PadBack, true);
        PadButton(PadStart, true);
        RunPasses(5);
        _exit(3);
      },
      ::testing::ExitedWithCode(0), "the game shut down");
}

// A key pressed and released between two passes: both events wait in the
// queue, and SDL's key-state array already says the key is up, as X leaves
// it after both.
void PressAndReleaseWithinOneFrame(SDLKey key) {
  SettleEvents();
  SDL_Event e{};
  e.type = SDL_KEYDOWN;
  e.key.state = SDL_PRESSED;
  e.key.keysym.sym = key;
  SDL_PushEvent(&e);
  e.type = SDL_KEYUP;
  e.key.state = SDL_RELEASED;
  SDL_PushEvent(&e);
  SDL_GetKeyState(nullptr)[key] = 0;
  RunPasses(3);
}

TEST(LostKey, AnArrowPressedAndReleasedWithinOneFrameStepsOnce) {
  StartPlace();
  Hold(SDLK_UP);
  Lift(SDLK_UP);
  const float oneStep = Hero->Z;
  ASSERT_GT(oneStep, static_cast<float>(HeroStartZ));
  StartPlace();
  PressAndReleaseWithinOneFrame(SDLK_UP);
  EXPECT_FLOAT_EQ(Hero->Z, oneStep);
  StartPlace();
}

TEST(LostKey, EscapePressedAndReleasedWithinOneFrameQuits) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        FinishGameTests();
        atexit([] { fputs(Hero ? "the game did not shut down\n" : "the game shut down\n", stderr); });
        PressAndReleaseWithinOneFrame(SDLK_ESCAPE);
        _exit(3);
      },
      ::testing::ExitedWithCode(0), "the game shut down");
}

// SDL 2's virtual pad under sdl12-compat. The test keeps SDL 2's joystick
// subsystem started, so the pad lives through the game's restarts of it.
struct TSdl2Pad {
  int (*InitSubSystem)(Uint32);
  int (*Attach)(int type, int axes, int buttons, int hats);
  int (*Detach)(int device);
  void* (*Open)(int device);
  int (*SetAxis)(void* pad, int axis, Sint16 value);
  int (*SetButton)(void* pad, int button, Uint8 value);
  bool Load(void* sdl2) {
    auto load = [sdl2](auto& f, const char* name) { return (f = reinterpret_cast<std::remove_reference_t<decltype(f)>>(dlsym(sdl2, name))) != nullptr; };
    return load(InitSubSystem, "SDL_InitSubSystem") && load(Attach, "SDL_JoystickAttachVirtual") &&
           load(Detach, "SDL_JoystickDetachVirtual") && load(Open, "SDL_JoystickOpen") &&
           load(SetAxis, "SDL_JoystickSetVirtualAxis") && load(SetButton, "SDL_JoystickSetVirtualButton");
  }
};

// Passes until the condition holds or the seconds are up.
template <class TCondition>
bool PassUntil(float seconds, TCondition condition) {
  const Uint32 end = SDL_GetTicks() + static_cast<Uint32>(seconds * 1000);
  while (!condition() && SDL_GetTicks() < end) SDLSystem.MainLoopPass();
  return condition();
}

bool LogHas(const std::string& text) {
  for (const std::string& line : Game->Logged->Lines())
    if (line.find(text) != std::string::npos) return true;
  return false;
}

TEST(PadDevice, APadPluggedInLaterIsTakenWalksAndLeavesNothingHeldWhenPulledOut) {
  void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  if (!sdl2) GTEST_SKIP() << "SDL 1.2 is not running over SDL 2 here";
  TSdl2Pad sdl;
  ASSERT_TRUE(sdl.Load(sdl2));
  const Uint32 joystick2 = 0x200;  // SDL 2's SDL_INIT_JOYSTICK
  ASSERT_EQ(sdl.InitSubSystem(joystick2), 0);
  StartPlace();
  EXPECT_EQ(PadName(), "") << "a pad before one was plugged in";
  const int device = sdl.Attach(1, PadAxisCount, PadLT, 1);  // a game controller
  ASSERT_GE(device, 0);
  ASSERT_TRUE(PassUntil(8, [] { return !PadName().empty(); })) << "the plugged pad was not found";
  EXPECT_EQ(PadName(), "Virtual Controller");
  EXPECT_TRUE(LogHas("Gamepad taken: Virtual Controller"));
  void* pad = sdl.Open(device);
  ASSERT_NE(pad, nullptr);

  const float start = Hero->Z;
  sdl.SetAxis(pad, PadLY, -32768);
  ASSERT_TRUE(PassUntil(3, [start] { return Hero->Z > start + 0.5f; })) << "the stick did not walk";
  sdl.SetButton(pad, PadBack, 1);
  RunPasses(2);
  sdl.SetButton(pad, PadBack, 0);
  ASSERT_TRUE(PassUntil(3, [] { return MapView; })) << "Back did not open the map";
  sdl.SetButton(pad, PadBack, 1);
  RunPasses(2);
  sdl.SetButton(pad, PadBack, 0);
  ASSERT_TRUE(PassUntil(3, [] { return !MapView; }));

  // Pulled out with the stick held: the hero stops, and the pad is logged lost.
  ASSERT_TRUE(PassUntil(3, [] { return KeyHeld(SDLK_UP); }));
  ASSERT_EQ(sdl.Detach(device), 0);
  RunPasses(5);
  EXPECT_FALSE(KeyHeld(SDLK_UP)) << "a direction stayed held";
  const float z = Hero->Z;
  RunPasses(10);
  EXPECT_EQ(Hero->Z, z) << "the hero walked on";
  EXPECT_TRUE(PassUntil(8, [] { return PadName().empty(); })) << "the pad was not noticed lost";
  EXPECT_TRUE(LogHas("Gamepad lost: Virtual Controller"));
  StartPlace();
}

}  // namespace
