// The edit mode on the running game, driven through the shell's event path:
// the keys, painting ahead and while walking, undo and redo, the mouse in
// the map view, saving and the autosave. One game for the cases of Editing,
// which set up what they need and run in any order; EditingEnd ends the game
// and runs in a process of its own (tests/game/CMakeLists.txt).
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "editor/editorparts.h"
#include "game/game.h"
#include "game/parts.h"
#include "hud/mapview/mapview.h"
#include "hud/mapview/mapcamera.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/support/game_harness.h"
#include "toolkit/DataFiles.h"
#include "toolkit/glcount.h"
#include "world/file/MapText.h"
#include "world/file/SafeWrite.h"
#include "world/file/WorldSharing.h"
#include "world/VornaTiles.h"
#include "world/file/PlayerWorld.h"

// The game's map and its backup, beside each other in the game's folder.
static const std::string MapName = DataFileName(TDataMaker::WorldMap);
static const std::string BackupName = MapName + BackupSuffix;

// The GL calls the game makes, tallied as they reach GL: these definitions
// stand in for GL's own in this test program and pass each call on.
static TGLCounts GLCallsMade;

template <class TFunction>
static TFunction RealGL(TFunction, const char* name) {
  return reinterpret_cast<TFunction>(dlsym(RTLD_NEXT, name));
}

extern "C" void glEnable(GLenum cap) {
  static auto real = RealGL(&glEnable, "glEnable");
  ++GLCallsMade.Switches;
  real(cap);
}

extern "C" void glDisable(GLenum cap) {
  static auto real = RealGL(&glDisable, "glDisable");
  ++GLCallsMade.Switches;
  real(cap);
}

extern "C" void glBindTexture(GLenum target, GLuint texture) {
  static auto real = RealGL(&glBindTexture, "glBindTexture");
  ++GLCallsMade.TextureBinds;
  real(target, texture);
}

extern "C" void glCallLists(GLsizei n, GLenum type, const GLvoid* lists) {
  static auto real = RealGL(&glCallLists, "glCallLists");
  GLCallsMade.ListCalls += static_cast<uint32_t>(n);
  real(n, type, lists);
}

namespace {

class RunningGame : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_FALSE(PrepareGameFolder(Dir).empty());
    Shipped = ReadFile(Dir.File(MapName));
    // The player's folders, where unsaved edits go when the world's cannot
    // take them.
    setenv("XDG_DATA_HOME", Dir.File("data").c_str(), 1);
    setenv("XDG_STATE_HOME", Dir.File("state").c_str(), 1);
    ASSERT_TRUE(StartGame()) << "needs an X display";
  }
  void TearDown() override { FinishGameTests(); }
  TempDir Dir;
  std::string Shipped;
};

RunningGame* const Game = static_cast<RunningGame*>(::testing::AddGlobalTestEnvironment(new RunningGame));

void Press(SDLKey key, SDLMod mods = KMOD_NONE) {
  SDL_SetModState(mods);
  HoldKey(key);
  LiftKey(key);
  SDL_SetModState(KMOD_NONE);
}

void PushMouse(Uint8 type, Uint8 button, int x, int y) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.type = type;
    e.motion.x = static_cast<Uint16>(x);
    e.motion.y = static_cast<Uint16>(y);
  } else {
    e.button.type = type;
    e.button.button = button;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.x = static_cast<Uint16>(x);
    e.button.y = static_cast<Uint16>(y);
  }
  SDL_PushEvent(&e);
  SDLSystem.MainLoopPass();
}

int Cell(int x, int z) { return Map.Tiles[x][z]; }


class Editing : public ::testing::Test {
protected:
  void SetUp() override {
    BackToPlay();
    // No autosave that another case left: where one lies decides where the
    // next goes.
    for (const std::string& file : AutosaveFiles()) RemoveAutosave(file);
    // The cells earlier cases saved: a case's own landings set back none.
    GameSaves.Forget();
    PutHeroAt(HeroStartX, HeroStartZ, HeroStartDir);
    // The chasers wait far off, out of the hero's way.
    for (int32_t i = 0; i < MonsterCount; ++i)
      if (Monsters[i]->Behaviour == BehaviourChase) Monsters[i]->X = HeroStartX + 60;
    if (!EditMode) Press(SDLK_F2);
    ASSERT_TRUE(EditMode);
  }
  void TearDown() override {
    while (MapEdits.Undo()) {
    }
    if (EditMode) Press(SDLK_F2);
    PutHeroAt(HeroStartX, HeroStartZ, HeroStartDir);
  }
};

// Without edits, a save gives the shipped world back.
TEST_F(Editing, ASaveWithoutEditsGivesTheShippedFileBackByteForByte) {
  Press(SDLK_s, KMOD_LCTRL);
  EXPECT_EQ(ReadFile(Game->Dir.File(MapName)), Game->Shipped);
  EXPECT_EQ(ReadFile(Game->Dir.File(BackupName)), Game->Shipped);
}

TEST_F(Editing, EnteringTakesTheStandingCodeAndF2Leaves) {
  EXPECT_EQ(CurrentTile, Cell(HeroStartX, HeroStartZ));
  Press(SDLK_F2);
  EXPECT_FALSE(EditMode);
  Press(SDLK_F2);
  EXPECT_TRUE(EditMode);
}

TEST_F(Editing, BracketsStepTheTileAndWrapShiftStepsARow) {
  struct Case {
    uint8_t From;
    SDLKey Key;
    SDLMod Mods;
    int To;
  } cases[] = {
      {5, SDLK_RIGHTBRACKET, KMOD_NONE, 6},    {0, SDLK_LEFTBRACKET, KMOD_NONE, 111},
      {111, SDLK_RIGHTBRACKET, KMOD_NONE, 0},  {5, SDLK_RIGHTBRACKET, KMOD_LSHIFT, 21},
      {100, SDLK_RIGHTBRACKET, KMOD_RSHIFT, 4}, {3, SDLK_LEFTBRACKET, KMOD_LSHIFT, 99},
  };
  for (const Case& c : cases) {
    CurrentTile = c.From;
    Press(c.Key, c.Mods);
    EXPECT_EQ(CurrentTile, c.To) << int(c.From);
  }
}

TEST_F(Editing, SpacePaintsTheCellAStepForwardWouldTest) {
  CurrentTile = codes::GreyWall;
  const int before = Cell(116, 6), standing = Cell(116, 5);
  HoldKey(SDLK_SPACE);
  LiftKey(SDLK_SPACE);
  EXPECT_EQ(Cell(116, 6), codes::GreyWall);
  EXPECT_EQ(Cell(116, 5), standing);
  Press(SDLK_z, KMOD_LCTRL);
  EXPECT_EQ(Cell(116, 6), before);
  Press(SDLK_y, KMOD_LCTRL);
  EXPECT_EQ(Cell(116, 6), codes::GreyWall);
  Press(SDLK_z, KMOD_LCTRL);
  Press(SDLK_z, SDLMod(KMOD_LCTRL | KMOD_LSHIFT));
  EXPECT_EQ(Cell(116, 6), codes::GreyWall) << "Ctrl+Shift+Z redoes";
}

TEST_F(Editing, ACtrlCombinationFlipsNoSwitch) {
  const int32_t distance = ViewDistance;
  const bool debug = ShowDebug;
  Press(SDLK_z, KMOD_LCTRL);
  Press(SDLK_d, KMOD_RCTRL);
  EXPECT_EQ(ViewDistance, distance);
  EXPECT_EQ(ShowDebug, debug);
  Press(SDLK_d);
  EXPECT_NE(ShowDebug, debug) << "the switch keys keep their meaning in the mode";
  Press(SDLK_d);
}

TEST_F(Editing, HoldingSpaceWhileWalkingPaintsEveryCellOnceAsOneStep) {
  CurrentTile = codes::Hedge;
  int before[8];
  for (int k = 0; k < 8; ++k) before[k] = Cell(116, 6 + k);
  HoldKey(SDLK_UP);
  HoldKey(SDLK_SPACE);
  RunPasses(40);  // four cells through the hedge just painted
  LiftKey(SDLK_SPACE);
  LiftKey(SDLK_UP);
  EXPECT_GT(Hero->Z, 8.9f) << "the hero walks through blocks in the mode";
  const int reached = StandingCell(Hero->Z + 1);
  for (int z = 6; z <= reached; ++z) EXPECT_EQ(Cell(116, z), codes::Hedge) << "cell (116, " << z << ")";
  EXPECT_EQ(Cell(116, reached + 1), before[reached + 1 - 6]);
  Press(SDLK_z, KMOD_LCTRL);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(Cell(116, 6 + k), before[k]) << "one undo takes the whole stroke";
}

TEST_F(Editing, GTakesTheOutlinedCellsCode) {
  CurrentTile = 0;
  Press(SDLK_g);
  EXPECT_EQ(CurrentTile, Cell(116, 6));
}

// It stands there as at start: still, on that cell, its look-ahead that
// cell and no longer where a step before the move looked.
TEST_F(Editing, LeavingOnABlockPutsTheHeroOnTheNearestWalkableCell) {
  MapEdits.Paint(116, 5, codes::Tower);
  Hero->NextX = Hero->NextZ = 0;
  Press(SDLK_F2);
  ASSERT_FALSE(EditMode);
  const int32_t x = StandingCell(Hero->X), z = StandingCell(Hero->Z);
  EXPECT_TRUE(IsPassableCode(Cell(x, z))) << x << "," << z;
  EXPECT_LE(std::abs(x - 116) + std::abs(z - 5), 2) << x << "," << z;
  EXPECT_EQ(Hero->X, static_cast<float>(x));
  EXPECT_EQ(Hero->Z, static_cast<float>(z));
  EXPECT_EQ(Hero->CellX, x);
  EXPECT_EQ(Hero->CellZ, z);
  EXPECT_EQ(Hero->NextX, x);
  EXPECT_EQ(Hero->NextZ, z);
}

TEST_F(Editing, OutOfTheModeTheHeroStopsAtAWallJustPainted) {
  MapEdits.Paint(116, 9, codes::BrickWall);
  Press(SDLK_F2);
  HoldKey(SDLK_UP);
  RunPasses(80);
  LiftKey(SDLK_UP);
  EXPECT_LT(Hero->Z, 8.5f);
  EXPECT_GT(Hero->Z, 7.0f) << "the way up to the wall was open";
}

TEST_F(Editing, InTheModeTheHeroWalksThroughAWallJustPainted) {
  MapEdits.Paint(116, 9, codes::BrickWall);
  HoldKey(SDLK_UP);
  RunPasses(80);
  LiftKey(SDLK_UP);
  EXPECT_GT(Hero->Z, 9.5f);
}

// What the editor draws itself (the outline or the map's cursor, the panel,
// the unsaved mark) reaches the frame's count call for call, in either view.
TEST_F(Editing, EveryGLCallTheEditorDrawsWithIsCounted) {
  struct Case {
    const char* Name;
    bool MapScreen, InMode;
    TWorldView View;
  } cases[] = {{"main view, edit mode", false, true, TWorldView::Main},
               {"main view, unsaved mark and a message", false, false, TWorldView::Main},
               {"map view, edit mode", true, true, TWorldView::Map}};
  ASSERT_TRUE(MapEdits.Paint(121, 9, codes::Urn));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    if (c.MapScreen != MapView) {
      ReleaseKey(SDLK_TAB);
      RunPasses(70);
    }
    if (c.InMode != EditMode) Press(SDLK_F2);
    ShowEditMessage("a message", 5);
    PushMouse(SDL_MOUSEMOTION, 0, 512, 384);
    GLCallsMade = {};
    const TGLCounts before = FrameCounts;
    DrawEditorInWorld(c.View);
    DrawEditorFlat();
    const TGLCounts made = GLCallsMade;
    EXPECT_GT(made.Switches, 0u);
    EXPECT_GT(made.ListCalls, 0u) << "the panel's text";
    EXPECT_EQ(FrameCounts.Switches - before.Switches, made.Switches);
    EXPECT_EQ(FrameCounts.TextureBinds - before.TextureBinds, made.TextureBinds);
    EXPECT_EQ(FrameCounts.ListCalls - before.ListCalls, made.ListCalls);
  }
  if (MapView) ReleaseKey(SDLK_TAB);
  RunPasses(1);
}

// The outline's own colours, yellow on a paintable cell and red on the rim,
// within a step of eight-bit rounding.
std::vector<size_t> OutlinePixels(const std::vector<unsigned char>& rgb) {
  auto near = [](const unsigned char* p, int r, int g, int b) {
    return std::abs(p[0] - r) <= 1 && std::abs(p[1] - g) <= 1 && std::abs(p[2] - b) <= 1;
  };
  std::vector<size_t> found;
  for (size_t k = 0; k + 2 < rgb.size(); k += 3)
    if (near(&rgb[k], 255, 217, 26) || near(&rgb[k], 242, 38, 26)) found.push_back(k / 3);
  return found;
}

// The outline sets its own matrix: drawn alone over whatever matrix it
// finds, its lines land where they do drawn after the main view's world.
TEST_F(Editing, TheOutlineLandsWhereTheMainViewShowsItWhateverMatrixItFinds) {
  struct Case {
    float x, z;
    int32_t dir;
  } cases[] = {{HeroStartX, HeroStartZ, HeroStartDir}, {HeroStartX + 0.3f, HeroStartZ + 2.6f, 135}};
  for (const Case& c : cases) {
    PutHeroAt(c.x, c.z, c.dir);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    DrawMainView(TWorldView::Main);
    DrawEditorInWorld(TWorldView::Main);
    const std::vector<size_t> inView = OutlinePixels(BackBufferRgb());
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    glLoadIdentity();
    glRotatef(37, 0, 1, 0);
    glTranslatef(3, -2, 5);
    DrawEditorInWorld(TWorldView::Main);
    const std::vector<size_t> alone = OutlinePixels(BackBufferRgb());
    EXPECT_GT(alone.size(), 50u) << c.dir;
    EXPECT_TRUE(std::includes(inView.begin(), inView.end(), alone.begin(), alone.end()))
        << c.dir << ": " << alone.size() << " outline pixels alone, " << inView.size() << " after the main view";
  }
}

TEST_F(Editing, TheMouseInTheMapViewPaintsTakesAndStepsTheTile) {
  ReleaseKey(SDLK_TAB);
  RunPasses(70);
  ASSERT_EQ(ShownView(), TWorldView::Map);
  PushMouse(SDL_MOUSEMOTION, 0, 512, 384);
  int32_t x = -1, z = -1;
  ASSERT_TRUE(MapCellUnderPointer(x, z));
  EXPECT_EQ(std::pair(x, z), std::pair(Hero->CellX, Hero->CellZ)) << "the centre of the map is the hero's cell";
  // One drag across a row: every cell it crosses, none skipped.
  CurrentTile = codes::Crate;
  int32_t endX = -1, endZ = -1;
  PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 512, 384);
  for (int px = 500; px >= 200; px -= 60) PushMouse(SDL_MOUSEMOTION, 0, px, 384);
  ASSERT_TRUE(MapCellUnderPointer(endX, endZ));
  RunPasses(1);
  PushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 200, 384);
  EXPECT_EQ(endZ, z);
  EXPECT_GE(std::abs(endX - x), 3);
  for (int cx = std::min(x, endX); cx <= std::max(x, endX); ++cx)
    EXPECT_EQ(Cell(cx, z), codes::Crate) << "cell (" << cx << ", " << z << ")";
  CurrentTile = 0;
  PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT, 200, 384);
  EXPECT_EQ(CurrentTile, codes::Crate);
  PushMouse(SDL_MOUSEBUTTONDOWN, 4, 200, 384);
  EXPECT_EQ(CurrentTile, codes::Crate + 1);
  PushMouse(SDL_MOUSEBUTTONDOWN, 5, 200, 384);
  PushMouse(SDL_MOUSEBUTTONDOWN, 5, 200, 384);
  EXPECT_EQ(CurrentTile, codes::Crate - 1);
  Press(SDLK_z, KMOD_LCTRL);
  for (int cx = std::min(x, endX); cx <= std::max(x, endX); ++cx)
    EXPECT_NE(Cell(cx, z), codes::Crate) << "the drag was one step; cell (" << cx << ", " << z << ")";
}

TEST_F(Editing, CtrlSSavesWhatTheReaderAndTheMapShowAndDropsTheAutosave) {
  MapEdits.Paint(120, 10, codes::Well);
  MapEdits.Paint(3, 100, codes::Fountain);
  WriteFile(Game->Dir.File(AutosaveFile), "stale");
  Press(SDLK_s, KMOD_LCTRL);
  EXPECT_EQ(MapEdits.Unsaved(), 0);
  EXPECT_NE(access(Game->Dir.File(AutosaveFile).c_str(), F_OK), 0) << "a save removes the autosave";
  EXPECT_EQ(ReadFile(Game->Dir.File(BackupName)), Game->Shipped) << "the file as loaded";
  auto back = std::make_unique<TTileMap>();
  ASSERT_EQ(ReadMapFile(Game->Dir.File(MapName), *back), "");
  EXPECT_EQ(back->ColumnCount, Map.ColumnCount);
  EXPECT_EQ(back->LineCount, Map.LineCount);
  EXPECT_EQ(back->Tiles[120][10], codes::Well);
  EXPECT_EQ(back->Tiles[3][100], codes::Fountain);
  for (int x = 0; x <= Map.ColumnCount; ++x)
    for (int z = 0; z <= Map.LineCount; ++z) ASSERT_EQ(back->Tiles[x][z], Map.Tiles[x][z]) << x << "," << z;
  // Undone and saved again: the shipped world once more.
  while (MapEdits.Undo()) {
  }
  Press(SDLK_s, KMOD_LCTRL);
  EXPECT_EQ(ReadFile(Game->Dir.File(MapName)), Game->Shipped);
  EXPECT_EQ(ReadFile(Game->Dir.File(BackupName)), Game->Shipped) << "the backup is made once a run";
}

int ReadCell(const std::string& text, int x, int z);

TEST_F(Editing, EditsReachTheAutosaveWithinTwoSeconds) {
  const std::string autosave = Game->Dir.File(AutosaveFile);
  unlink(autosave.c_str());  // none left over from another case
  MapEdits.Paint(118, 7, codes::Barrel);
  const Uint32 start = SDL_GetTicks();
  while (access(autosave.c_str(), F_OK) != 0 && SDL_GetTicks() - start < 2000) {
    RunPasses(1);
    SDL_Delay(10);
  }
  ASSERT_EQ(access(autosave.c_str(), F_OK), 0) << "no autosave after two seconds";
  auto back = std::make_unique<TTileMap>();
  ASSERT_EQ(ReadMapFile(autosave, *back), "");
  EXPECT_EQ(back->Tiles[118][7], codes::Barrel);
  // Its note lists the edit with the code it replaced, so that a restore can
  // put it on top of whatever the world holds by then.
  std::vector<TReplacedCode> listed;
  ASSERT_TRUE(AutosaveEdits(autosave, listed));
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].X, 118);
  EXPECT_EQ(listed[0].Z, 7);
  EXPECT_EQ(int(listed[0].Before), ReadCell(Game->Shipped, 118, 7));
  EXPECT_EQ(ReadFile(Game->Dir.File(MapName)), Game->Shipped) << "the autosave leaves map.txt alone";
  // Undone back to the saved world, the autosave goes.
  MapEdits.Undo();
  const Uint32 again = SDL_GetTicks();
  while (access(autosave.c_str(), F_OK) == 0 && SDL_GetTicks() - again < 2000) {
    RunPasses(1);
    SDL_Delay(10);
  }
  EXPECT_NE(access(autosave.c_str(), F_OK), 0);
}

TEST_F(Editing, AFailedSaveSaysWhyAndKeepsTheEdits) {
  const std::string map = Game->Dir.File(MapName);
  ASSERT_EQ(unlink(map.c_str()), 0);
  ASSERT_EQ(mkdir(map.c_str(), 0755), 0);  // nothing can be renamed over a full folder
  WriteFile(map + "/keep", "x");
  MapEdits.Paint(119, 8, codes::Chest);
  Press(SDLK_s, KMOD_LCTRL);
  EXPECT_EQ(MapEdits.Unsaved(), 1);
  EXPECT_EQ(Cell(119, 8), codes::Chest);
  unlink((map + "/keep").c_str());
  rmdir(map.c_str());
  WriteFile(map, Game->Shipped);
}

void SetTime(const std::string& file, int secondsAgo) {
  const timespec times[2] = {{time(nullptr) - secondsAgo, 0}, {time(nullptr) - secondsAgo, 0}};
  ASSERT_EQ(utimensat(AT_FDCWD, file.c_str(), times, 0), 0) << file;
}

// The files of the folder whose names start so, each removed after reading.
std::vector<std::string> TakeFiles(const std::string& folder, const std::string& start) {
  std::vector<std::string> texts;
  DIR* dir = opendir(folder.c_str());
  while (dirent* e = dir ? readdir(dir) : nullptr) {
    const std::string name = e->d_name;
    if (name.compare(0, start.size(), start) != 0) continue;
    // An autosave's note of its world goes with it.
    if (name.size() < 6 || name.compare(name.size() - 6, 6, ".world") != 0)
      texts.push_back(ReadFile(folder + "/" + name));
    unlink((folder + "/" + name).c_str());
  }
  if (dir) closedir(dir);
  return texts;
}

uint64_t ShippedIdentity() {
  TIdentityHash identity;
  identity.Add(reinterpret_cast<const unsigned char*>(Game->Shipped.data()), Game->Shipped.size());
  return identity.Value;
}

std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const std::string& line : lines) all += line + "\n";
  return all;
}

// The code of a cell in a world's text.
int ReadCell(const std::string& text, int x, int z) {
  TempDir dir;
  WriteFile(dir.File("w.txt"), text);
  auto map = std::make_unique<TTileMap>();
  return ReadMapFile(dir.File("w.txt"), *map).empty() ? map->Tiles[x][z] : -1;
}

// The shipped world with some cells changed, as an autosave holds it.
std::string WorldWith(std::initializer_list<std::pair<std::pair<int, int>, int>> cells) {
  auto map = std::make_unique<TTileMap>();
  memcpy(map.get(), &Map, sizeof Map);
  for (const auto& c : cells) map->Tiles[c.first.first][c.first.second] = uint8_t(c.second);
  return MapTextOf(*map);
}

// What a start finds beside the map and in the data folder: the newest
// autosave made on the world read comes back as one step of undo, whatever
// the times of the files; every other one is kept under a new name, never
// removed, and never painted onto another world of the same size.
TEST_F(Editing, AStartRestoresTheNewestAutosaveOfThisWorldAndKeepsTheOthers) {
  const std::string beside = Game->Dir.File(AutosaveFile), data = AutosaveFiles().at(1);
  ASSERT_EQ(data.compare(0, Game->Dir.File("data/vorna/").size(), Game->Dir.File("data/vorna/")), 0) << data;
  mkdir(Game->Dir.File("data").c_str(), 0700);
  mkdir(Game->Dir.File("data/vorna").c_str(), 0700);
  const std::string two = WorldWith({{{120, 12}, codes::Well}, {{7, 90}, codes::Crate}});
  const std::string one = WorldWith({{{121, 12}, codes::Urn}});
  enum TWorld { NoWorld, ThisWorld, OtherWorld };
  auto note = [](const std::string& autosave, TWorld world) {
    std::string error;
    if (world != NoWorld) {
      ASSERT_TRUE(NoteAutosaveWorld(autosave, MapIdentity + (world == OtherWorld), error)) << error;
    }
  };
  struct Case {
    const char* Name;
    std::string Beside, Data;  // "" for none
    TWorld BesideWorld, DataWorld;
    int BesideAgo, DataAgo;    // seconds; the map is 100 s old
    int Restored;              // cells
    size_t KeptBeside, KeptData;
  } cases[] = {
      {"a newer autosave of this world", two, "", ThisWorld, NoWorld, 10, 0, 2, 0, 0},
      {"one of this world older than the map (cp -p)", two, "", ThisWorld, NoWorld, 200, 0, 2, 0, 0},
      {"one of another world of the same size", two, "", OtherWorld, NoWorld, 10, 0, 0, 1, 0},
      {"one that names no world", two, "", NoWorld, NoWorld, 10, 0, 0, 1, 0},
      {"an autosave of another size", "5,5,\n5,5,\n", "", ThisWorld, NoWorld, 10, 0, 0, 1, 0},
      {"an unreadable autosave", "5,x,\n", "", ThisWorld, NoWorld, 10, 0, 0, 1, 0},
      {"a newer one in the data folder", two, one, ThisWorld, ThisWorld, 20, 10, 1, 1, 0},
      {"an older one in the data folder", two, one, ThisWorld, ThisWorld, 10, 20, 2, 0, 1},
      {"a newer one of another world in the data folder", two, one, ThisWorld, OtherWorld, 20, 10, 2, 0, 1},
  };
  for (const Case& c : cases) {
    SetTime(Game->Dir.File(MapName), 100);
    if (!c.Beside.empty()) WriteFile(beside, c.Beside), note(beside, c.BesideWorld), SetTime(beside, c.BesideAgo);
    if (!c.Data.empty()) WriteFile(data, c.Data), note(data, c.DataWorld), SetTime(data, c.DataAgo);
    StartEditing();
    EXPECT_EQ(MapEdits.Unsaved(), c.Restored) << c.Name;
    if (c.Restored == 2) {
      EXPECT_EQ(Cell(120, 12), codes::Well) << c.Name;
    } else if (c.Restored == 1) {
      EXPECT_EQ(Cell(121, 12), codes::Urn) << c.Name;
    } else {
      EXPECT_EQ(Cell(120, 12), ReadCell(Game->Shipped, 120, 12)) << c.Name << ": nothing painted";
    }
    const std::vector<std::string> keptBeside = TakeFiles(Game->Dir.Path, "map.autosave-kept-");
    const std::vector<std::string> keptData = TakeFiles(Game->Dir.File("data/vorna"), "map.autosave-");
    ASSERT_EQ(keptBeside.size(), c.KeptBeside) << c.Name;
    ASSERT_EQ(keptData.size() - (c.Restored == 1), c.KeptData) << c.Name;
    if (c.KeptBeside) {
      EXPECT_EQ(keptBeside[0], c.Beside) << c.Name << ": the kept file is the autosave";
    }
    EXPECT_TRUE(MapEdits.Undo() || c.Restored == 0) << c.Name;
    EXPECT_EQ(MapEdits.Unsaved(), 0) << c.Name << ": one undo drops the restored edits";
    EXPECT_FALSE(MapEdits.Undo()) << c.Name;
    RemoveAutosave(beside);
    RemoveAutosave(data);
  }
  EXPECT_EQ(ReadFile(Game->Dir.File(MapName)), Game->Shipped);
}

// An autosave made on a world that changed since (a crash, then another
// program's save): its note lists the codes its edits replaced, so each edit
// goes on top of the world as it is now, as the running game would have
// put it: a cell only the edits changed takes the edit, a cell the world
// changed and the edits did not keeps the world's code, and a cell both
// changed takes the edit while the world is kept beside the map first.
TEST_F(Editing, AnAutosaveOfAWorldChangedSinceGoesOnTopOfIt) {
  const std::string beside = Game->Dir.File(AutosaveFile);
  const int shippedA = ReadCell(Game->Shipped, 120, 12), shippedB = ReadCell(Game->Shipped, 7, 90);
  const int shippedC = ReadCell(Game->Shipped, 50, 50);
  const int olderB = shippedB == codes::Urn ? codes::Well : codes::Urn;  // (7, 90) before the other save
  const int olderC = shippedC == codes::Urn ? codes::Well : codes::Urn;  // (50, 50) before the other save
  struct Case {
    const char* Name;
    std::vector<TReplacedCode> Listed;
    int A, B;          // (120, 12) and (7, 90) afterwards
    bool WorldKept;    // as map-outside-*
  } cases[] = {
      {"edits of cells the world left as they were", {{120, 12, uint8_t(shippedA)}}, codes::Well, shippedB, false},
      {"an edit of a cell the world changed too",
       {{120, 12, uint8_t(shippedA)}, {7, 90, uint8_t(olderB)}}, codes::Well, codes::Crate, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The autosave holds the older world: (50, 50) as it was then, and the
    // edits on top of it.
    WriteFile(beside, WorldWith({{{120, 12}, codes::Well}, {{7, 90}, codes::Crate}, {{50, 50}, olderC}}));
    std::string error;
    ASSERT_TRUE(NoteAutosaveWorld(beside, MapIdentity + 1, error, c.Listed)) << error;
    StartEditing();
    EXPECT_EQ(Cell(120, 12), c.A);
    EXPECT_EQ(Cell(7, 90), c.B);
    EXPECT_EQ(Cell(50, 50), shippedC) << "a cell only the world changed lost the world's code";
    EXPECT_EQ(MapEdits.Unsaved(), int(c.Listed.size()));
    const std::vector<std::string> kept = TakeFiles(Game->Dir.Path, "map-outside-");
    ASSERT_EQ(kept.size(), c.WorldKept ? 1u : 0u);
    if (c.WorldKept) {
      EXPECT_EQ(ReadCell(kept[0], 7, 90), shippedB) << "the kept file is not the world as it was";
    }
    EXPECT_TRUE(TakeFiles(Game->Dir.Path, "map.autosave-kept-").empty()) << "the autosave was set aside";
    EXPECT_TRUE(MapEdits.Undo());
    EXPECT_EQ(MapEdits.Unsaved(), 0) << "one undo drops the restored edits";
    RemoveAutosave(beside);
  }
  EXPECT_EQ(ReadFile(Game->Dir.File(MapName)), Game->Shipped);
}

// Runs passes until done() holds or the time is up; true when it held.
// A world another program saved is shown within a second (world_follow
// measures it on the real program, from the picture); the cases here wait
// up to ShownWithinMs, as a loaded machine runs fewer passes a second.
const Uint32 ShownWithinMs = 3000;
template <class TDone>
bool PassesUntil(Uint32 ms, TDone done) {
  const Uint32 start = SDL_GetTicks();
  while (!done() && SDL_GetTicks() - start < ms) {
    RunPasses(1);
    SDL_Delay(10);
  }
  return done();
}

// Another program's world: written whole and renamed over map.txt (as
// vornamap from-tiled, Tiled and most editors save), or rewritten in place.
void LandWorld(const std::string& text, bool inPlace) {
  std::string error;
  if (inPlace)
    WriteFile(Game->Dir.File(MapName), text);
  else
    ASSERT_TRUE(WriteTextFile(Game->Dir.File(MapName), text, error)) << error;
}

// The shipped world back in the file and the game, nothing unsaved, between
// the cases.
void BackToShippedWorld() {
  LandWorld(Game->Shipped, false);
  auto shipped = std::make_unique<TTileMap>();
  ASSERT_EQ(ReadMapFile(Game->Dir.File(MapName), *shipped), "");
  memcpy(Map.Tiles, shipped->Tiles, sizeof Map.Tiles);
  MapIdentity = ShippedIdentity();
  MapEdits.Reset();
  GameSaves.Forget();
  RunPasses(1);
  SDL_Delay(200);
  RunPasses(1);  // the game has seen its own world land
  TakeFiles(Game->Dir.Path, "map-outside-");
}

// While the game runs another program saves its world: the game shows it
// (within ShownWithinMs here), the unsaved edits on top, the game's code where both
// sides changed a cell and the other code in the file the log names; Ctrl+S
// then writes both sides' cells.
TEST_F(Editing, AWorldAnotherProgramSavesIsShownWithTheUnsavedEditsOnTop) {
  struct Case {
    const char* Name;
    bool InPlace, Unsaved;
  } cases[] = {{"renamed over, nothing unsaved", false, false},
               {"rewritten in place, nothing unsaved", true, false},
               {"renamed over, with unsaved edits", false, true},
               {"rewritten in place, with unsaved edits", true, true}};
  for (const Case& c : cases) {
    LogCapture log;
    const std::string outsideWorld = WorldWith({{{122, 10}, codes::Crate}, {{121, 10}, codes::Barrel}});
    if (c.Unsaved) {
      ASSERT_TRUE(MapEdits.Paint(120, 10, codes::Well));
      ASSERT_TRUE(MapEdits.Paint(121, 10, codes::Urn));
    }
    LandWorld(outsideWorld, c.InPlace);
    ASSERT_TRUE(PassesUntil(ShownWithinMs, [] { return Cell(122, 10) == codes::Crate; })) << c.Name << ": not shown";
    EXPECT_EQ(Cell(120, 10), c.Unsaved ? codes::Well : ReadCell(Game->Shipped, 120, 10)) << c.Name;
    EXPECT_EQ(Cell(121, 10), c.Unsaved ? codes::Urn : codes::Barrel) << c.Name;
    EXPECT_EQ(MapEdits.Unsaved(), c.Unsaved ? 2 : 0) << c.Name;
    const std::vector<std::string> outside = TakeFiles(Game->Dir.Path, "map-outside-");
    ASSERT_EQ(outside.size(), c.Unsaved ? 1u : 0u) << c.Name;
    if (c.Unsaved) {
      EXPECT_EQ(ReadCell(outside[0], 121, 10), codes::Barrel) << c.Name << ": the other side's code is kept";
      const std::string lines = Joined(log.Lines());
      EXPECT_NE(lines.find("The game's code stands on 1 cell changed on both sides: (121, 10) " +
                           std::to_string(codes::Urn) + " here, " + std::to_string(codes::Barrel) + " there"),
                std::string::npos)
          << c.Name << lines;
      EXPECT_NE(lines.find("the other program's world is kept as " + Game->Dir.Path + "/map-outside-"),
                std::string::npos)
          << c.Name << lines;
      Press(SDLK_s, KMOD_LCTRL);
      const std::string saved = ReadFile(Game->Dir.File(MapName));
      EXPECT_EQ(ReadCell(saved, 120, 10), codes::Well) << c.Name;
      EXPECT_EQ(ReadCell(saved, 121, 10), codes::Urn) << c.Name << ": the game's code wins";
      EXPECT_EQ(ReadCell(saved, 122, 10), codes::Crate) << c.Name << ": the other side's cell is saved too";
      // The edits stay undoable after the merge: back onto the other world.
      ASSERT_TRUE(MapEdits.Undo());
      EXPECT_EQ(Cell(121, 10), codes::Barrel) << c.Name;
      ASSERT_TRUE(MapEdits.Undo());
      EXPECT_EQ(Cell(120, 10), ReadCell(Game->Shipped, 120, 10)) << c.Name;
    }
    EXPECT_NE(Joined(log.Lines()).find("The world changed on disk: showing " + Game->Dir.Path + "/map.txt"),
              std::string::npos)
        << c.Name;
    EXPECT_TRUE(log.Errors().empty()) << c.Name;
    BackToShippedWorld();
  }
}

// Ctrl+S pressed before the game has looked at a world another program has
// just saved: the save takes it in first and loses neither side.
TEST_F(Editing, ASaveMergesAWorldThatChangedUnderIt) {
  const std::string outsideWorld = WorldWith({{{123, 11}, codes::Crate}});
  ASSERT_TRUE(MapEdits.Paint(120, 11, codes::Well));
  LandWorld(outsideWorld, false);
  Press(SDLK_s, KMOD_LCTRL);
  const std::string saved = ReadFile(Game->Dir.File(MapName));
  EXPECT_EQ(ReadCell(saved, 120, 11), codes::Well);
  EXPECT_EQ(ReadCell(saved, 123, 11), codes::Crate);
  EXPECT_EQ(Cell(123, 11), codes::Crate);
  EXPECT_EQ(MapEdits.Unsaved(), 0);
  BackToShippedWorld();
}

// A writer that stops halfway holds the file: the half is never shown; the
// whole is, once it is written. A file the reader refuses leaves the world
// on screen, and the log says why.
TEST_F(Editing, AHalfWrittenOrBrokenWorldIsNeverShown) {
  LogCapture log;
  const std::string world = WorldWith({{{120, 3}, codes::Crate}});
  const size_t half = world.size() / 2;
  FILE* writer = fopen(Game->Dir.File(MapName).c_str(), "wb");
  ASSERT_NE(writer, nullptr);
  ASSERT_EQ(fwrite(world.data(), 1, half, writer), half);
  fflush(writer);
  const int32_t lines = Map.LineCount;
  EXPECT_FALSE(PassesUntil(1000, [&] { return Map.LineCount != lines || Cell(120, 3) == codes::Crate; }))
      << "the half was shown";
  ASSERT_EQ(fwrite(world.data() + half, 1, world.size() - half, writer), world.size() - half);
  fclose(writer);
  EXPECT_TRUE(PassesUntil(ShownWithinMs, [] { return Cell(120, 3) == codes::Crate; })) << "the whole was not shown";
  EXPECT_EQ(Map.LineCount, lines);

  LandWorld("5,x,\n", true);
  RunPasses(1);
  EXPECT_TRUE(PassesUntil(ShownWithinMs, [&] { return !log.Errors().empty(); }));
  EXPECT_EQ(Cell(120, 3), codes::Crate) << "the world stays on screen";
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_NE(log.Errors()[0].find("The world on disk cannot be read ('x' is not a valid integer value): the game "
                                 "keeps the world it shows"),
            std::string::npos)
      << log.Errors()[0];
  LandWorld(Game->Shipped, false);
  EXPECT_TRUE(PassesUntil(ShownWithinMs, [] { return Cell(120, 3) == ReadCell(Game->Shipped, 120, 3); }))
      << "the next change is shown";
  BackToShippedWorld();
}

// The shipped world with some cells changed, as another program saves it.
std::string ShippedWith(std::initializer_list<std::pair<std::pair<int, int>, int>> cells) {
  TempDir dir;
  WriteFile(dir.File("w.txt"), Game->Shipped);
  auto map = std::make_unique<TTileMap>();
  const TMapReading reading = ReadMap(dir.File("w.txt"), *map, 1);
  for (const auto& c : cells) map->Tiles[c.first.first][c.first.second] = uint8_t(c.second);
  return MapTextOf(*map, reading.LineValues);
}

// Ctrl+S while another program still writes map.txt in place (a shell's >
// stopped halfway): the game waits a moment, saves nothing and says why;
// the writer's file is neither cut off nor copied half into the backup, and
// once it is done both sides' cells are saved.
TEST_F(Editing, CtrlSWhileAnotherProgramStillWritesTheWorldSavesNothingAndCutsNothingOff) {
  LogCapture log;
  const std::string map = Game->Dir.File(MapName);
  const std::string world = ShippedWith({{{124, 12}, codes::Crate}});
  ASSERT_TRUE(MapEdits.Paint(120, 13, codes::Well));
  const size_t half = world.size() / 2;
  FILE* writer = fopen(map.c_str(), "wb");
  ASSERT_NE(writer, nullptr);
  ASSERT_EQ(fwrite(world.data(), 1, half, writer), half);
  fflush(writer);
  const Uint32 start = SDL_GetTicks();
  Press(SDLK_s, KMOD_LCTRL);
  EXPECT_GE(SDL_GetTicks() - start, 500u) << "no moment waited for the writer";
  EXPECT_EQ(MapEdits.Unsaved(), 1) << "the edit stays unsaved";
  EXPECT_EQ(Cell(120, 13), codes::Well);
  EXPECT_EQ(ReadFile(map), world.substr(0, half)) << "the writer's file was replaced";
  if (access(Game->Dir.File(BackupName).c_str(), F_OK) == 0) {
    EXPECT_NE(ReadFile(Game->Dir.File(BackupName)), world.substr(0, half)) << "the half went into the backup";
  }
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_NE(log.Errors()[0].find("is still open for writing in another program: saved nowhere"), std::string::npos)
      << log.Errors()[0];
  ASSERT_EQ(fwrite(world.data() + half, 1, world.size() - half, writer), world.size() - half);
  fclose(writer);
  EXPECT_EQ(ReadFile(map), world) << "the writer's world was cut off";
  EXPECT_TRUE(PassesUntil(ShownWithinMs, [] { return Cell(124, 12) == codes::Crate; })) << "not shown";
  Press(SDLK_s, KMOD_LCTRL);
  const std::string saved = ReadFile(map);
  EXPECT_EQ(ReadCell(saved, 120, 13), codes::Well);
  EXPECT_EQ(ReadCell(saved, 124, 12), codes::Crate);
  EXPECT_EQ(MapEdits.Unsaved(), 0);
  BackToShippedWorld();
}

// The game saves a cell; another program then saves a world: one made from
// the world before the game's save sets the cell back, and the game keeps
// its saved world beside and says so; one made after it keeps nothing.
TEST_F(Editing, AnOutsideSaveThatSetsBackTheGamesSavedCellsKeepsTheGamesSave) {
  struct Case {
    const char* Name;
    bool MadeBefore;
  } cases[] = {{"made before the game's save", true}, {"made after it", false}};
  const int shipped = ReadCell(Game->Shipped, 120, 14);
  TakeFiles(Game->Dir.Path, "map-saved-");
  for (const Case& c : cases) {
    LogCapture log;
    ASSERT_TRUE(MapEdits.Paint(120, 14, codes::Well));
    Press(SDLK_s, KMOD_LCTRL);
    ASSERT_EQ(ReadCell(ReadFile(Game->Dir.File(MapName)), 120, 14), codes::Well) << c.Name;
    LandWorld(c.MadeBefore ? ShippedWith({{{125, 14}, codes::Crate}})
                           : ShippedWith({{{125, 14}, codes::Crate}, {{120, 14}, codes::Well}}),
              false);
    ASSERT_TRUE(PassesUntil(ShownWithinMs, [] { return Cell(125, 14) == codes::Crate; })) << c.Name << ": not shown";
    EXPECT_EQ(Cell(120, 14), c.MadeBefore ? shipped : codes::Well) << c.Name << ": the outside world is shown";
    EXPECT_EQ(MapEdits.Unsaved(), 0) << c.Name;
    const std::vector<std::string> kept = TakeFiles(Game->Dir.Path, "map-saved-");
    const std::string lines = Joined(log.Lines());
    ASSERT_EQ(kept.size(), c.MadeBefore ? 1u : 0u) << c.Name << lines;
    if (c.MadeBefore) {
      EXPECT_EQ(ReadCell(kept[0], 120, 14), codes::Well) << c.Name << ": the kept file holds the game's save";
      EXPECT_EQ(ReadCell(kept[0], 125, 14), ReadCell(Game->Shipped, 125, 14)) << c.Name;
      EXPECT_NE(lines.find("The new world sets back 1 cell this game saved: (120, 14); the world as this game saved "
                           "it is kept as " + Game->Dir.Path + "/map-saved-"),
                std::string::npos)
          << c.Name << lines;
    }
    EXPECT_TRUE(log.Errors().empty()) << c.Name;
    BackToShippedWorld();
  }
}

// A world saved while the game starts, after it read the world and before
// its watch began, is shown once the watch begins.
TEST_F(Editing, ASaveLandingBeforeTheWatchBeginsIsShown) {
  const std::string elsewhere = Game->Dir.File("elsewhere.txt");
  WriteFile(elsewhere, Game->Shipped);
  FollowWorldFile(ResolvedWorldFile(elsewhere));  // map.txt not watched yet
  LandWorld(ShippedWith({{{126, 15}, codes::Crate}}), false);
  FollowWorldFile(ResolvedWorldFile(Game->Dir.File(MapName)));
  EXPECT_TRUE(PassesUntil(ShownWithinMs, [] { return Cell(126, 15) == codes::Crate; }))
      << "a save made before the watch began was not shown";
  unlink(elsewhere.c_str());
  BackToShippedWorld();
}

// The world's folder renamed away: the log says so, and a world that then
// appears at the file's path is shown.
TEST_F(Editing, AWorldWhoseFolderIsRenamedIsStillFollowedByItsPath) {
  LogCapture log;
  const std::string folder = Game->Dir.File("moving"), file = folder + "/map.txt";
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteFile(file, Game->Shipped);
  const std::string resolved = ResolvedWorldFile(file);
  FollowWorldFile(resolved);
  ASSERT_EQ(rename(folder.c_str(), Game->Dir.File("moved").c_str()), 0);
  const std::string told = "The world's folder is gone: the folder " + FolderOf(resolved) +
                           " was moved or renamed; the world file " + resolved + " is looked at every half second";
  EXPECT_TRUE(PassesUntil(ShownWithinMs, [&] { return Joined(log.Lines()).find(told) != std::string::npos; }))
      << Joined(log.Lines());
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  WriteFile(file, ShippedWith({{{127, 16}, codes::Crate}}));
  EXPECT_TRUE(PassesUntil(ShownWithinMs, [] { return Cell(127, 16) == codes::Crate; }))
      << "the world at the path was not shown";
  FollowWorldFile(ResolvedWorldFile(Game->Dir.File(MapName)));
  for (const std::string& f : {file, Game->Dir.File("moved/map.txt")}) unlink(f.c_str());
  rmdir(folder.c_str());
  rmdir(Game->Dir.File("moved").c_str());
  EXPECT_TRUE(log.Errors().empty());
  BackToShippedWorld();
}

// map.txt resolved at start is checked again at each save: a map.txt that
// leads elsewhere since then is not saved to, and says so.
TEST_F(Editing, ASaveRefusesAMapTxtThatLeadsElsewhereSinceTheStart) {
  LogCapture log;
  const std::string map = Game->Dir.File(MapName), world = Game->Dir.File("world-aside.txt");
  const std::string other = Game->Dir.File("other.txt");
  WriteFile(other, "5,5,\n");
  ASSERT_EQ(rename(map.c_str(), world.c_str()), 0);
  ASSERT_EQ(symlink(other.c_str(), map.c_str()), 0);
  ASSERT_TRUE(MapEdits.Paint(120, 12, codes::Well));
  Press(SDLK_s, KMOD_LCTRL);
  EXPECT_EQ(MapEdits.Unsaved(), 1) << "the edit stays unsaved";
  EXPECT_EQ(ReadFile(other), "5,5,\n");
  EXPECT_EQ(ReadFile(world), Game->Shipped);
  ASSERT_FALSE(log.Errors().empty());
  EXPECT_NE(log.Errors()[0].find(map + " now leads to " + other + ", not to " + map + " the game started on"),
            std::string::npos)
      << log.Errors()[0];
  ASSERT_EQ(unlink(map.c_str()), 0);
  ASSERT_EQ(rename(world.c_str(), map.c_str()), 0);
  unlink(other.c_str());
  BackToShippedWorld();
}

// Out of the edit mode, a wall another program puts on the hero's cell puts
// the hero on the nearest walkable cell, as at start.
TEST_F(Editing, AWallOnTheHerosCellPutsItOnTheNearestWalkableOne) {
  Press(SDLK_F2);
  ASSERT_FALSE(EditMode);
  const int32_t x = HeroStartX, z = HeroStartZ;
  LandWorld(WorldWith({{{x, z}, codes::BrickWall}}), false);
  ASSERT_TRUE(PassesUntil(ShownWithinMs, [&] { return Cell(x, z) == codes::BrickWall; }));
  EXPECT_TRUE(IsPassableCode(Cell(Hero->CellX, Hero->CellZ)));
  EXPECT_EQ(std::abs(Hero->CellX - x) + std::abs(Hero->CellZ - z), 1) << "a neighbour";
  EXPECT_EQ(Hero->NextX, Hero->CellX);
  EXPECT_EQ(Hero->NextZ, Hero->CellZ);
  BackToShippedWorld();
  Press(SDLK_F2);
}

// Unsaved edits go beside the map, else to the data folder, else to the
// state folder; when every place fails they stay in the game.
TEST_F(Editing, TheAutosaveFallsBackToTheDataThenTheStateFolder) {
  const std::vector<std::string> files = AutosaveFiles();
  ASSERT_EQ(files.size(), 3u);
  EXPECT_EQ(files[0], AutosaveFile);
  EXPECT_EQ(files[1].compare(0, Game->Dir.File("data/vorna/").size(), Game->Dir.File("data/vorna/")), 0) << files[1];
  EXPECT_EQ(files[2].compare(0, Game->Dir.File("state/vorna/").size(), Game->Dir.File("state/vorna/")), 0) << files[2];
  // A full folder stands where a file would be renamed: it cannot be
  // written; a file where the data folder would be made blocks that one.
  auto blockBeside = [&](bool on) {
    if (on) mkdir(AutosaveFile, 0755), WriteFile(std::string(AutosaveFile) + "/keep", "x");
    else unlink((std::string(AutosaveFile) + "/keep").c_str()), rmdir(AutosaveFile);
  };
  auto blockData = [&](bool on) { setenv("XDG_DATA_HOME", Game->Dir.File(on ? MapName : "data").c_str(), 1); };
  auto blockState = [&](bool on) { setenv("XDG_STATE_HOME", Game->Dir.File(on ? MapName : "state").c_str(), 1); };
  struct Case {
    bool Beside, Data, State;
    int Holder;  // the index of the file that holds the edits
    bool Fresh;  // with the last edit; else the one before, kept as it was
  } cases[] = {{true, false, false, 1, true},
               {true, true, false, 2, true},
               {true, true, true, 2, false},
               {false, false, false, 0, true}};
  int code = codes::IceStatue;
  for (const Case& c : cases) {
    blockBeside(c.Beside);
    blockData(c.Data);
    blockState(c.State);
    ASSERT_TRUE(MapEdits.Paint(117, 11, uint8_t(code++)));
    FinishEditing();
    blockBeside(false);
    blockData(false);
    blockState(false);
    for (int k = 0; k < 3; ++k) {
      auto back = std::make_unique<TTileMap>();
      const bool there = ReadMapFile(files[k], *back).empty();
      EXPECT_EQ(there, k == c.Holder) << "file " << files[k] << ", holder " << c.Holder;
      if (there) {
        EXPECT_EQ(back->Tiles[117][11], c.Fresh ? code - 1 : code - 2) << files[k];
      }
    }
    EXPECT_EQ(MapEdits.Unsaved(), 1) << "the edit stays in the game";
  }
  EXPECT_EQ(ReadFile(Game->Dir.File(MapName)), Game->Shipped);
}

TEST_F(Editing, TheGameHoldsTheWorldsLock) {
  const int fd = open(Game->Dir.File("map.txt.lock").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_NE(flock(fd, LOCK_EX | LOCK_NB), 0) << "another editor could take the world";
  EXPECT_EQ(std::stol(ReadFile(Game->Dir.File("map.txt.lock"))), long(getpid()));
  close(fd);
  EXPECT_TRUE(EditingAllowed());
}

// The reader's rim (the column x = ColumnCount, the row z = 0) and the
// panel: a click changes no cell, and the panel's line says why.
// The panel's text of each colour, counted on the back buffer: a message
// the editor gives when it could not do something (red) and one of a thing
// done (green).
struct TPanelColours {
  size_t Red = 0, Green = 0;
};
TPanelColours PanelColours() {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  DrawEditorFlat();
  const std::vector<unsigned char> rgb = BackBufferRgb();
  auto near = [](const unsigned char* p, int r, int g, int b) {
    return std::abs(p[0] - r) <= 2 && std::abs(p[1] - g) <= 2 && std::abs(p[2] - b) <= 2;
  };
  TPanelColours found;
  for (size_t k = 0; k + 2 < rgb.size(); k += 3) {
    found.Red += near(&rgb[k], 255, 115, 102);
    found.Green += near(&rgb[k], 128, 255, 153);
  }
  return found;
}

// A refusal never reads as done: a click on the rim, which paints nothing,
// says so in red, where a save's message is green.
TEST_F(Editing, WhatTheEditorCouldNotDoIsRedOnItsPanel) {
  ReleaseKey(SDLK_TAB);
  RunPasses(70);
  ASSERT_EQ(ShownView(), TWorldView::Map);
  Map.MapOffsetX = Map.ColumnCount - HeroStartX;  // the rim column under the centre
  PushMouse(SDL_MOUSEMOTION, 0, 512, 384);
  PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 512, 384);
  PushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 512, 384);
  Map.MapOffsetX = 0;
  const TPanelColours refused = PanelColours();
  ShowEditMessage("Saved map.txt", 5);
  const TPanelColours saved = PanelColours();
  EXPECT_GT(refused.Red, saved.Red + 50) << "the refusal is not red";
  EXPECT_GT(saved.Green, refused.Green + 50) << "the save is not green";
  for (const bool inMode : {true, false}) {
    SCOPED_TRACE(inMode ? "in the edit mode" : "out of it");
    if (inMode != EditMode) Press(SDLK_F2);
    ShowEditMessage("Cannot save: map.txt.bak is a symbolic link: not written through it", 5, true);
    EXPECT_GT(PanelColours().Red, saved.Red + 50);
  }
}

TEST_F(Editing, ClicksOnTheRimAndOnThePanelPaintNothingAndSayWhy) {
  ReleaseKey(SDLK_TAB);
  RunPasses(70);
  ASSERT_EQ(ShownView(), TWorldView::Map);
  CurrentTile = codes::Crate;
  auto before = std::make_unique<TTileMap>(Map);
  auto unchanged = [&] { return memcmp(before->Tiles, Map.Tiles, sizeof Map.Tiles) == 0 && MapEdits.Unsaved() == 0; };
  const struct {
    const char* Name;
    int32_t OffsetX, OffsetZ;
    int32_t X, Z;
  } rims[] = {{"the rim column", Map.ColumnCount - HeroStartX, 0, Map.ColumnCount, HeroStartZ},
              {"the rim row", 0, -HeroStartZ, HeroStartX, 0},
              {"the last cell the file holds", Map.ColumnCount - 1 - HeroStartX, 0, Map.ColumnCount - 1, HeroStartZ}};
  for (const auto& r : rims) {
    SCOPED_TRACE(r.Name);
    Map.MapOffsetX = r.OffsetX;
    Map.MapOffsetZ = r.OffsetZ;
    PushMouse(SDL_MOUSEMOTION, 0, 512, 384);
    int32_t x = -1, z = -1;
    ASSERT_TRUE(MapCellUnderPointer(x, z));
    EXPECT_EQ(std::pair(x, z), std::pair(r.X, r.Z));
    PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 512, 384);
    PushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 512, 384);
    const bool rim = r.X == Map.ColumnCount || r.Z == 0;
    EXPECT_EQ(unchanged(), rim);
    EXPECT_EQ(OutlinedCellLine().find("outside the map file") != std::string::npos, rim) << OutlinedCellLine();
    Press(SDLK_z, KMOD_LCTRL);
  }
  Map.MapOffsetX = Map.MapOffsetZ = 0;
  // The panel lies over the top of the map: a click there is the panel's.
  PushMouse(SDL_MOUSEMOTION, 0, 512, 40);
  EXPECT_TRUE(PointerOnEditPanel());
  int32_t x, z;
  EXPECT_FALSE(MapCellUnderPointer(x, z));
  EXPECT_EQ(OutlinedCellLine(), "Pointer: on this panel");
  PushMouse(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT, 512, 40);
  PushMouse(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT, 512, 40);
  EXPECT_TRUE(unchanged());
  // Below it the map takes the click again.
  PushMouse(SDL_MOUSEMOTION, 0, 512, 300);
  EXPECT_FALSE(PointerOnEditPanel());
  EXPECT_TRUE(MapCellUnderPointer(x, z));
}

// Out of the mode Ctrl+S saves when there are edits, and only then; while
// they wait a mark in the lower left says so, and nothing else changes.
TEST_F(Editing, OutOfTheModeCtrlSSavesUnsavedEditsAndAMarkShowsThem) {
  const std::string map = Game->Dir.File(MapName);
  Press(SDLK_F2);
  ASSERT_FALSE(EditMode);
  SDLSystem.Paused = true;  // the monsters keep still between frames
  const int w = static_cast<int>(SDLSystem.Width), h = static_cast<int>(SDLSystem.Height);
  auto frame = [&] {
    SkyScrollS = SkyScrollT = 0;
    RenderMainView();
    return BackBufferRgb();
  };
  // Pixels that differ, in the lower left corner and elsewhere.
  auto differ = [&](const std::vector<unsigned char>& a, const std::vector<unsigned char>& b, int& corner, int& rest) {
    corner = rest = 0;
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const size_t k = (static_cast<size_t>(y) * w + x) * 3;
        if (memcmp(&a[k], &b[k], 3) != 0) ++(x < w / 3 && y < h / 8 ? corner : rest);  // rows from the bottom up
      }
  };
  const auto clean = frame();
  ASSERT_TRUE(MapEdits.Paint(3, 100, codes::Well));  // far out of sight
  int corner, rest;
  differ(clean, frame(), corner, rest);
  EXPECT_GT(corner, 500) << "no mark for the unsaved edit";
  EXPECT_EQ(rest, 0) << "the mark keeps to the lower left corner";
  Press(SDLK_s, KMOD_LCTRL);
  EXPECT_EQ(MapEdits.Unsaved(), 0);
  auto back = std::make_unique<TTileMap>();
  ASSERT_EQ(ReadMapFile(map, *back), "");
  EXPECT_EQ(back->Tiles[3][100], codes::Well);
  differ(clean, frame(), corner, rest);
  EXPECT_EQ(corner, 0) << "saved, the mark goes";
  struct stat before, after;
  ASSERT_EQ(stat(map.c_str(), &before), 0);
  SDL_Delay(20);
  Press(SDLK_s, KMOD_LCTRL);
  ASSERT_EQ(stat(map.c_str(), &after), 0);
  EXPECT_TRUE(before.st_ino == after.st_ino && before.st_mtim.tv_nsec == after.st_mtim.tv_nsec &&
              before.st_mtim.tv_sec == after.st_mtim.tv_sec)
      << "nothing to save, nothing written";
  // The shipped world back on disk: undone and saved the same way.
  MapEdits.Undo();
  Press(SDLK_s, KMOD_LCTRL);
  EXPECT_EQ(ReadFile(map), Game->Shipped);
  SDLSystem.Paused = false;
}

}  // namespace

namespace {

// An edit made just before the end, too soon for the timer, still reaches
// the autosave. It ends the game: its process runs it alone.
TEST(EditingEnd, TheEndOfTheGameWritesTheEditsNotYetAutosaved) {
  const std::string autosave = Game->Dir.File(AutosaveFile);
  unlink(autosave.c_str());
  ASSERT_TRUE(MapEdits.Paint(121, 9, codes::Urn));
  SDLSystem.EndApplication();  // as Escape or a closed window end it
  auto back = std::make_unique<TTileMap>();
  ASSERT_EQ(ReadMapFile(autosave, *back), "") << "no autosave at the end";
  EXPECT_EQ(back->Tiles[121][9], codes::Urn);
}

}  // namespace
