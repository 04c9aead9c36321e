// The map camera's keys and zoom on the actors' flat test world: scrolling
// and zooming by the clock, the zoom's limits, and the cell under the
// pointer kept off a panel that takes clicks.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "hud/mapview/mapcamera.h"
#include "hud/mapview/mapview.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/actors/actorsfixture.h"
#include "world/VornaTiles.h"

namespace {

class MapCamera : public ActorsWorld {
protected:
  void SetUp() override {
    ActorsWorld::SetUp();
    SteerMapView(0);  // a frame with no key down: no held map key carries over
  }
};

TEST_F(MapCamera, MapViewKeysScrollAndZoomEvenWhilePaused) {
  MapView = true;
  SDLSystem.Paused = true;
  struct Case {
    int key;
    int32_t dx, dz, dzoom;
  } cases[] = {{SDLK_UP, 0, 1, 0},     {SDLK_DOWN, 0, -1, 0},   {SDLK_LEFT, -1, 0, 0},
               {SDLK_RIGHT, 1, 0, 0},  {SDLK_PAGEUP, 0, 0, 1},  {SDLK_PAGEDOWN, 0, 0, -1}};
  for (const Case& c : cases) {
    Map.MapOffsetX = Map.MapOffsetZ = 0;
    Map.MapZoom = 1;  // a step above the floor and below the cap
    Hold({c.key});
    SteerMapView(SDLSystem.GetElapsedTime());
    EXPECT_EQ(Map.MapOffsetX, c.dx) << c.key;
    EXPECT_EQ(Map.MapOffsetZ, c.dz) << c.key;
    EXPECT_EQ(Map.MapZoom, 1 + c.dzoom) << c.key;
  }
  EXPECT_EQ(hero.Z, 5.0f);
  EXPECT_EQ(hero.Dir, 90);
}

// Holds the keys over frames `rate` a second, the frame clock driven here:
// the first frame at `from` ms, the last `heldMs` later.
void HoldMapKeysFor(std::initializer_list<int> held, Uint8* keys, int rate, int heldMs, double from = 5000) {
  std::memset(keys, 0, SDLK_LAST);
  SteerMapView(static_cast<float>(from - 1000.0 / rate));  // a frame with the keys up
  for (int k : held) keys[k] = 1;
  const int frames = heldMs * rate / 1000;
  for (int f = 0; f <= frames; ++f) SteerMapView(static_cast<float>(from + f * 1000.0 / rate));
  std::memset(keys, 0, SDLK_LAST);
}

TEST_F(MapCamera, MapScrollsAndZoomsByTheClockWhateverTheFrameRate) {
  MapView = true;
  SDLSystem.Paused = true;
  struct Case {
    int key;
    int32_t* field;
    int32_t sign;
    int perSecond;
  } keysCases[] = {{SDLK_UP, &Map.MapOffsetZ, +1, 20},   {SDLK_DOWN, &Map.MapOffsetZ, -1, 20},
                   {SDLK_LEFT, &Map.MapOffsetX, -1, 20}, {SDLK_RIGHT, &Map.MapOffsetX, +1, 20},
                   {SDLK_PAGEUP, &Map.MapZoom, +1, 10},  {SDLK_PAGEDOWN, &Map.MapZoom, -1, 10}};
  // Held times every rate below can end a frame on.
  const int heldTimes[] = {0, 100, 700, 1000, 2500};
  const int rates[] = {30, 60, 1000};
  for (const Case& c : keysCases)
    for (int held : heldTimes) {
      int32_t seen[3];
      // Page Down from far out, where the floor is not reached.
      const int32_t start = c.key == SDLK_PAGEDOWN ? 1000 : 0;
      for (int r = 0; r < 3; ++r) {
        Map.MapOffsetX = Map.MapOffsetZ = Map.MapZoom = 0;
        *c.field = start;
        HoldMapKeysFor({c.key}, keys, rates[r], held);
        seen[r] = c.sign * (*c.field - start);
        EXPECT_EQ(seen[r], seen[0]) << "key " << c.key << " held " << held << " ms at " << rates[r] << "/s";
      }
      // A press steps at once, then at the key's pace.
      EXPECT_GE(seen[0], 1 + held * c.perSecond / 1000 - 1) << "key " << c.key << " held " << held;
      EXPECT_LE(seen[0], 1 + held * c.perSecond / 1000) << "key " << c.key << " held " << held;
    }
}

TEST_F(MapCamera, EachPressOfAMapKeyStepsOnceEvenWithinOneMillisecond) {
  MapView = true;
  for (int press = 1; press <= 3; ++press) {
    Hold({SDLK_RIGHT});
    SteerMapView(7000);
    Hold({});
    SteerMapView(7000);
    EXPECT_EQ(Map.MapOffsetX, press);
  }
  Hold({SDLK_RIGHT});
  SteerMapView(7000);
  MapView = false;  // leaving the map with the key still down
  SteerMapView(7010);
  MapView = true;
  SteerMapView(9000);
  EXPECT_EQ(Map.MapOffsetX, 5) << "a press held across the map's reopening starts anew";
}

TEST_F(MapCamera, MapZoomStopsAtItsFloorAndAtItsCapAndOffsetsRunFree) {
  MapView = true;
  HoldMapKeysFor({SDLK_PAGEDOWN, SDLK_LEFT}, keys, 60, 4000);
  EXPECT_EQ(Map.MapZoom, MapZoomFloor());
  EXPECT_EQ(Map.MapOffsetX, -81);
  Map.MapZoom = MapZoomFloor() - 3;  // set from elsewhere
  HoldMapKeysFor({SDLK_PAGEDOWN}, keys, 30, 1000);
  EXPECT_EQ(Map.MapZoom, MapZoomFloor() - 3) << "Page Down never zooms out";
  HoldMapKeysFor({SDLK_PAGEUP}, keys, 1000, 100000);
  EXPECT_EQ(Map.MapZoom, MapZoomCap());
  Map.MapZoom = MapZoomCap() + 5;  // a wider window lowered the cap
  HoldMapKeysFor({SDLK_PAGEUP}, keys, 30, 1000);
  EXPECT_EQ(Map.MapZoom, MapZoomCap() + 5) << "Page Up never zooms in";
}

// At the cap the picture's narrower side reaches a cell beyond the grid's
// far edge from any cell (unless the far plane comes first); one step closer
// it does not. Camera 20 + 2 x zoom from the map,
// 30 degrees of view from top to bottom.
TEST_F(MapCamera, MapZoomCapIsWhereTheWholeGridComesIntoView) {
  struct Case {
    Uint32 width, height;
    int32_t columns, lines;
  } cases[] = {{1024, 768, 256, 256}, {768, 1024, 256, 256}, {1280, 1000, 40, 200},
               {800, 600, 20, 10},    {1024, 768, 2, 2}};
  const Uint32 width = SDLSystem.Width, height = SDLSystem.Height;
  for (const Case& c : cases) {
    SDLSystem.Width = c.width;
    SDLSystem.Height = c.height;
    Map.ColumnCount = c.columns;
    Map.LineCount = c.lines;
    const double narrow = std::min(1.0, double(c.width) / c.height) * std::tan(15 * M_PI / 180);
    const double farEdge = std::max(c.columns, c.lines) + 1.5;
    const int32_t cap = MapZoomCap();
    const bool atFarPlane = 20 + 2 * (cap + 1) >= 1000;
    EXPECT_LT(20 + 2 * cap, 1000) << "beyond the far plane";
    EXPECT_TRUE(atFarPlane || (20 + 2 * cap) * narrow >= farEdge) << c.width << "x" << c.height << " " << c.columns;
    if (cap > 0) {
      EXPECT_LT((20 + 2 * (cap - 1)) * narrow, farEdge) << c.width << "x" << c.height << " " << c.columns;
    }
  }
  SDLSystem.Width = width;
  SDLSystem.Height = height;
}

// At the floor a cell lies under every corner pixel of the window (the
// pointer's ray, from the camera's own numbers, meets a drawn cell); one
// step closer a corner shows no cell. So Page Down never brings the fog
// into the picture, nor the empty window that zoom -6 gave.
TEST_F(MapCamera, MapZoomFloorIsTheClosestViewWhoseCellsCoverTheWindow) {
  const Uint32 width = SDLSystem.Width, height = SDLSystem.Height;
  MapView = true;
  hero.CellX = hero.CellZ = 128;
  struct Shape {
    Uint32 width, height;
  } shapes[] = {{1024, 768}, {640, 480}, {1920, 800}, {2400, 600}, {768, 1024}, {500, 1000}, {320, 240}};
  auto cornersOnCells = [](const Shape& s) {
    const Uint16 right = static_cast<Uint16>(s.width - 1), bottom = static_cast<Uint16>(s.height - 1);
    const Uint16 corners[4][2] = {{0, 0}, {right, 0}, {0, bottom}, {right, bottom}};
    for (const auto& c : corners) {
      int32_t x, z;
      SDLSystem.MouseX = c[0];
      SDLSystem.MouseY = c[1];
      if (!MapCellUnderPointer(x, z)) return false;
    }
    return true;
  };
  for (const Shape& s : shapes) {
    SDLSystem.Width = s.width;
    SDLSystem.Height = s.height;
    const int32_t floor = MapZoomFloor();
    EXPECT_GT(floor, -6) << s.width << "x" << s.height << ": no cell is drawn at -6";
    EXPECT_LE(floor, 0) << s.width << "x" << s.height << ": the first view is always reached";
    Map.MapZoom = floor;
    EXPECT_TRUE(cornersOnCells(s)) << s.width << "x" << s.height << " at zoom " << floor;
    Map.MapZoom = floor - 1;
    EXPECT_FALSE(cornersOnCells(s)) << s.width << "x" << s.height << " at zoom " << floor - 1;
  }
  SDLSystem.MouseX = SDLSystem.MouseY = 0;
  SDLSystem.Width = width;
  SDLSystem.Height = height;
}

TEST_F(MapCamera, BelowControlAndOutsideTheMapViewTheKeysMoveNothing) {
  struct Case {
    bool mapView;
    uint8_t state;
  } cases[] = {{false, HeroControlled}, {true, 2}, {false, 2}};
  for (const Case& c : cases) {
    MapView = c.mapView;
    hero.State = c.state;
    Hold({SDLK_UP, SDLK_RIGHT, SDLK_PAGEUP});
    SteerMapView(SDLSystem.GetElapsedTime());
    EXPECT_EQ(Map.MapOffsetX, 0) << c.mapView << int(c.state);
    EXPECT_EQ(Map.MapOffsetZ, 0) << c.mapView << int(c.state);
    EXPECT_EQ(Map.MapZoom, 0) << c.mapView << int(c.state);
  }
}

// The panel's rectangle is in window pixels from the bottom left; the
// pointer's y counts from the top.
TEST_F(MapCamera, ThePointerIsOnAClickPanelInsideItsRectangleOnly) {
  const Uint32 height = SDLSystem.Height;
  SDLSystem.Height = 768;
  SetClickPanel({100, 700, 50, 20});  // x 100 to 149, y 700 to 719: rows 67 to 48 from the top
  struct Case {
    Uint16 x, y;
    bool on;
  } cases[] = {{100, 67, true}, {149, 48, true}, {99, 60, false}, {150, 60, false},
               {120, 68, false}, {120, 47, false}};
  for (const Case& c : cases) {
    SDLSystem.MouseX = c.x;
    SDLSystem.MouseY = c.y;
    EXPECT_EQ(PointerOnClickPanel(), c.on) << c.x << ", " << c.y;
  }
  SetClickPanel({0, 0, 0, 0});
  SDLSystem.MouseX = 0;
  SDLSystem.MouseY = 767;
  EXPECT_FALSE(PointerOnClickPanel()) << "an empty panel takes no click";
  SDLSystem.Height = height;
}

}  // namespace
