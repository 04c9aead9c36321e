// The main view, pixel for pixel: a set of views of the real game on the
// generated data, each compared with its picture in tests/game/views/.
//
// A changed pixel is a changed picture and wants its own reason. To take the
// pictures again (after such a change, or on a new renderer):
//   VORNA_RETAKE_VIEWS=1 ctest -R reference_views
// On a mismatch the test writes the frame it drew into the build folder's
// view-diffs/ and names it in the failure.
#include <gtest/gtest.h>

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <dirent.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/support/game_harness.h"
#include "tests/support/buildpaths.h"
#include "tests/support/pngfile.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

// The game's clock, held still while a view is drawn: the Madusa's tentacles
// follow it. This definition stands in for SDL's own in this test program.
static bool ClockHeld = false;
static const Uint32 HeldTicks = 4321;

extern "C" Uint32 SDL_GetTicks(void) {
  if (ClockHeld) return HeldTicks;
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<Uint32>(now.tv_sec * 1000 + now.tv_nsec / 1000000);
}

namespace {

const int Width = 320, Height = 240;

class RunningGame : public ::testing::Environment {
public:
  void SetUp() override {
    ASSERT_FALSE(PrepareGameFolder(Dir).empty());
    ASSERT_TRUE(StartGame(Width, Height)) << "needs an X display";
  }
  void TearDown() override { FinishGameTests(); }
  TempDir Dir;
};

const auto* const Game = ::testing::AddGlobalTestEnvironment(new RunningGame);

// What a view turns on besides the defaults (fog on, wire frame, debug text
// and the chasers off, the main view).
enum TViewFlags : unsigned { NoFog = 1, Wire = 2, Debug = 4, Spindors = 8, MapScreen = 16 };

struct TView {
  const char* Name;
  int X, Z, Dir;
  int Distance;
  unsigned Flags = 0;
  int Flattening = 0;  // the map transition's step, 0 for none
  int Zoom = 0, Offset = 0;  // the flat map's zoom and its scroll along x, in cells
  bool Has(TViewFlags flag) const { return (Flags & flag) != 0; }
};

// The start is the hero's cell at (116, 5); the forest is the open cell with
// the most trees around it, the Madusa stands at (133, 42); the long wall
// runs along z = 124 from x = 138 to 168, one block thick, two cells from
// the eye at (145, 122).
const TView Views[] = {
    {"start-000", 116, 5, 0, 10, 0},
    {"start-090", 116, 5, 90, 10, 0},
    {"start-180-sun", 116, 5, 180, 10, 0},
    {"start-270", 116, 5, 270, 10, 0},
    {"start-045-far", 116, 5, 45, 15, 0},
    {"start-045-nofog", 116, 5, 45, 15, NoFog},
    {"forest-000", 40, 69, 0, 15, 0},
    {"forest-135", 40, 69, 135, 15, 0},
    {"forest-250-nofog", 40, 69, 250, 15, NoFog},
    {"start-300-wire", 116, 5, 300, 10, Wire},
    {"start-090-debug", 116, 5, 90, 6, Debug},
    {"start-000-flattening", 116, 5, 0, 10, 0, 45},
    {"start-090-spindors", 116, 5, 90, 10, Spindors},
    {"madusa-090", 133, 38, 90, 10, 0},
    {"madusa-270-nofog", 133, 46, 270, 10, NoFog},
    {"map-start", 116, 5, 0, 10, MapScreen},
    {"map-start-spindors-debug", 116, 5, 90, 10, Debug | Spindors | MapScreen, 0, 3, 0},
    {"map-village-zoom20", 153, 109, 200, 10, MapScreen, 0, 20, -4},
    {"map-madusa-zoom-in", 133, 40, 300, 10, MapScreen, 0, -5, 0},
    {"longwall-150", 145, 122, 150, 15, 0},
};

const TView& ViewNamed(const std::string& name) {
  for (const TView& v : Views)
    if (name == v.Name) return v;
  return Views[0];
}

Tmadusa* TheMadusa() {
  for (int32_t i = 0; i < MonsterCount; ++i)
    if (auto* m = dynamic_cast<Tmadusa*>(Monsters[i])) return m;
  return nullptr;
}

// The Spindors three cells ahead of the hero, one either side, or far out of
// sight.
void PlaceSpindors(const TView& v) {
  const double ax = SDLSystem.CosTable[v.Dir], az = SDLSystem.SinTable[v.Dir];
  double side = -0.8;
  for (int32_t i = 0; i < MonsterCount; ++i) {
    if (!dynamic_cast<Tspindor*>(Monsters[i])) continue;
    Monsters[i]->X = v.Has(Spindors) ? Hero->X + 3 * ax - side * az : -500;
    Monsters[i]->Z = v.Has(Spindors) ? Hero->Z + 3 * az + side * ax : -500;
    Monsters[i]->Dir = 0;
    side = -side;
  }
}

// farFirst: the view's cells are drawn from the far end in.
void SetUpView(const TView& v, bool farFirst) {
  *Hero = tbrek();
  PutHeroAt(v.X + 0.5f, v.Z + 0.5f, v.Dir);
  ViewDistance = v.Distance;
  ComputeViewTables();
  if (farFirst) {
    TVisibleList& cells = VisibleCells[v.Dir];
    std::reverse(cells.Cells, cells.Cells + cells.Count);
  }
  SetFogRange();
  if (Fog.FogEnabled == v.Has(NoFog)) GameKeyUp(SDLK_f);
  SDLSystem.PolygonMode = v.Has(Wire) ? GL_LINE : GL_FILL;
  ShowDebug = v.Has(Debug);
  ShowCompass = ShowFlare = true;
  CompassStyle = 0;
  MapView = v.Flattening > 0 || v.Has(MapScreen);
  Map.MapTransition = v.Has(MapScreen) ? 180 : v.Flattening;
  Map.MapZoom = v.Zoom;
  Map.MapOffsetX = v.Offset;
  Map.MapOffsetZ = 0;
  PlaceSpindors(v);
  if (Tmadusa* m = TheMadusa()) {
    m->X = 133;
    m->Z = 42;
    m->Dir = 0;
  }
  SkyScrollS = SkyScrollT = 0;
  DriftSky();  // as far as a frame of play drifts it
  MaxFrameTime = 0;
  SDLSystem.FPS = 0;
}

// The view's second frame: a switch takes hold only in the frame after the
// key (fog stays on for the rest of the frame that turns it off).
TPng DrawView(const TView& v, bool farFirst = false) {
  void (*render)() = v.Has(MapScreen) ? RenderMapView : RenderMainView;
  SetUpView(v, farFirst);
  render();
  SetUpView(v, farFirst);
  render();
  TPng p;
  p.Width = Width;
  p.Height = Height;
  p.Bytes.resize(static_cast<size_t>(Width) * Height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, Width, Height, GL_RGB, GL_UNSIGNED_BYTE, p.Bytes.data());
  // GL reads bottom up; the pictures run top down.
  const size_t row = static_cast<size_t>(Width) * 3;
  for (int y = 0; y < Height / 2; ++y)
    std::swap_ranges(p.Bytes.begin() + y * row, p.Bytes.begin() + (y + 1) * row, p.Bytes.begin() + (Height - 1 - y) * row);
  return p;
}

int DifferentPixels(const TPng& a, const TPng& b) {
  if (a.Width != b.Width || a.Height != b.Height) return a.Width * a.Height;
  int n = 0;
  for (size_t i = 0; i < a.Bytes.size(); i += 3)
    if (a.Bytes[i] != b.Bytes[i] || a.Bytes[i + 1] != b.Bytes[i + 1] || a.Bytes[i + 2] != b.Bytes[i + 2]) ++n;
  return n;
}

std::string Env(const char* name, const char* fallback) {
  const char* v = getenv(name);
  return v ? v : fallback;
}

class ReferenceViews : public ::testing::Test {
protected:
  void SetUp() override {
    if (MapView) ReleaseKey(SDLK_TAB);
    SDLSystem.Paused = true;  // the monsters stay where the view puts them
    LimitFrameRate = false;
    // The game's clock from SDL's ticks, held: the same tentacles, no FPS update.
    SDLSystem.HighResTimer = false;
    SDLSystem.StartTime = 0;
    SDLSystem.NextFPSTime = 1e9f;
    ClockHeld = true;
  }
  void TearDown() override {
    ClockHeld = false;
    MapView = false;
    Map.MapTransition = 0;
    Map.MapZoom = Map.MapOffsetX = 0;
    SDLSystem.PolygonMode = GL_FILL;
    ShowDebug = false;
  }
};

TEST_F(ReferenceViews, EachViewIsPixelForPixelItsPicture) {
  const std::string source = SourceDir();
  const std::string out = Env("VORNA_VIEW_OUT", "/tmp");
  const bool retake = !Env("VORNA_RETAKE_VIEWS", "").empty();
  for (const TView& v : Views) {
    const TPng drawn = DrawView(v);
    const std::string reference = source + "/tests/game/views/" + v.Name + ".png";
    if (retake) {
      EXPECT_TRUE(WritePng(reference, drawn)) << reference;
      continue;
    }
    TPng expected;
    if (!ReadPng(reference, expected)) {
      ADD_FAILURE() << "no picture " << reference << "; take it with VORNA_RETAKE_VIEWS=1";
      continue;
    }
    const int diff = DifferentPixels(drawn, expected);
    if (diff == 0) continue;
    const std::string actual = out + "/" + v.Name + ".png";
    WritePng(actual, drawn);
    ADD_FAILURE() << v.Name << ": " << diff << " of " << Width * Height << " pixels differ; drawn: " << actual;
  }
}

// The pictures folder holds a picture for each view and nothing else: a view
// dropped from the table leaves no picture behind that no one compares.
TEST_F(ReferenceViews, ThePicturesAreTheViewsOfTheTable) {
  const std::string folder = SourceDir() + "/tests/game/views";
  std::set<std::string> pictures, named;
  DIR* dir = opendir(folder.c_str());
  ASSERT_NE(dir, nullptr) << folder;
  for (dirent* e; (e = readdir(dir)) != nullptr;) {
    const std::string name = e->d_name;
    if (name.size() > 4 && name.compare(name.size() - 4, 4, ".png") == 0) pictures.insert(name.substr(0, name.size() - 4));
  }
  closedir(dir);
  for (const TView& v : Views) named.insert(v.Name);
  EXPECT_EQ(pictures, named);
}

// The same view twice in a row is the same picture, whatever ran between:
// the comparison above means something only if nothing outside the view
// (clock, sky drift, state left by another view) reaches its pixels.
TEST_F(ReferenceViews, AViewDrawnAgainAfterOthersIsTheSame) {
  const TPng first = DrawView(Views[13]);
  for (const TView& v : Views) DrawView(v);
  EXPECT_EQ(DifferentPixels(DrawView(Views[13]), first), 0);
}

// Nothing in a view lies in the plane of something else it shows: drawn far
// to near instead of near to far, a view is the same picture. Faces that
// fight for their pixels (neighbouring blocks' shared sides) would give the
// pixels to whichever came last. The long wall close up, heading by heading.
TEST_F(ReferenceViews, AViewIsTheSameDrawnInEitherOrder) {
  const TView& wall = ViewNamed("longwall-150");
  TView v = wall;
  for (int dir = wall.Dir - 60; dir <= wall.Dir + 30; dir += 6) {
    v.Dir = dir;
    EXPECT_EQ(DifferentPixels(DrawView(v), DrawView(v, true)), 0) << "heading " << dir;
  }
  ComputeViewTables();
}

}  // namespace
