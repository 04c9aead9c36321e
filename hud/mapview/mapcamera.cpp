#include "hud/mapview/mapcamera.h"

#include <GL/gl.h>
#include <GL/glu.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "actors/brekdef.h"
#include "hud/mapview/mapview.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "shell/input.h"
#include "world/VornaTiles.h"
#include "world/file/WorldCells.h"

namespace {

// At a zoom of -10 or less the camera reaches the map plane.
const int32_t CameraOnTheMapZoom = -10;
// The map view scrolls about 20 cells and zooms about 10 steps a second.
const float ScrollPeriod = 50.0f;
const float ZoomPeriod = 100.0f;
// Nothing beyond the camera's far plane is drawn.
const double MapCameraFarthest = 999.0;
// From the last cell's centre to the grid's edge, and a cell of border.
const double MapEdgeMargin = 1.5;

TFlatRect ClickPanel = {0, 0, 0, 0};

// A map key held over several frames: it steps once when pressed and then
// once a period, counted from the press, so the time not yet used for a
// whole step is carried into the next frame.
struct THeldMapKey {
  int Key;
  int32_t Sign;
  float Period;
  bool Held;
  float PressedAt;
  int64_t StepsTaken;
};

THeldMapKey MapKeys[] = {
    {SDLK_UP, +1, ScrollPeriod, false, 0, 0},      {SDLK_DOWN, -1, ScrollPeriod, false, 0, 0},
    {SDLK_LEFT, -1, ScrollPeriod, false, 0, 0},    {SDLK_RIGHT, +1, ScrollPeriod, false, 0, 0},
    {SDLK_PAGEUP, +1, ZoomPeriod, false, 0, 0},    {SDLK_PAGEDOWN, -1, ZoomPeriod, false, 0, 0},
};

void ForgetMapKeys() {
  for (THeldMapKey& k : MapKeys) k.Held = false;
}

// Whole steps due this frame for one key.
int32_t DueSteps(THeldMapKey& k, float now) {
  if (!KeyHeld(k.Key)) {
    k.Held = false;
    return 0;
  }
  if (!k.Held) {
    k.Held = true;
    k.PressedAt = now;
    k.StepsTaken = 0;
  }
  const double held = std::max(0.0, static_cast<double>(now) - k.PressedAt);
  const int64_t due = 1 + static_cast<int64_t>(std::floor(held / k.Period));
  const int64_t steps = due - k.StepsTaken;
  k.StepsTaken = due;
  return static_cast<int32_t>(std::min<int64_t>(steps, 1000000));
}

int32_t Zoomed(int32_t zoom, int32_t steps) {
  const int32_t cap = MapZoomCap(), floor = MapZoomFloor();
  if (steps > 0 && zoom < cap) return static_cast<int32_t>(std::min<int64_t>(int64_t{zoom} + steps, cap));
  if (steps < 0 && zoom > floor) return static_cast<int32_t>(std::max<int64_t>(int64_t{zoom} + steps, floor));
  return zoom;
}

void ScrollMapView(float now) {
  int32_t* fields[] = {&Map.MapOffsetZ, &Map.MapOffsetZ, &Map.MapOffsetX, &Map.MapOffsetX};
  for (int i = 0; i < 4; ++i) *fields[i] += MapKeys[i].Sign * DueSteps(MapKeys[i], now);
  for (int i = 4; i < 6; ++i) Map.MapZoom = Zoomed(Map.MapZoom, MapKeys[i].Sign * DueSteps(MapKeys[i], now));
}

// Half the picture's height, in cells per cell of camera distance.
double HalfViewHeight() { return std::tan(SDLSystem.FieldOfView * M_PI / 360.0); }

// The picture's width over its height.
double WindowAspect() { return static_cast<double>(SDLSystem.Width) / std::max<Uint32>(SDLSystem.Height, 1); }

// How far the camera stands from the map at a zoom.
double CameraDistance(int64_t zoom) { return MapCameraDistance + 2.0 * static_cast<double>(zoom); }

// How far the map is moved up the screen at a tilt (see ApplyMapCamera).
float MapLift(int32_t tilt) { return (tilt - WorldFlatTilt) * 0.01f - 1.0f; }

// 7 + zoom across and 5 + zoom up and down in a 4:3 window, and across as
// many more as a wider window shows beside that picture at the map's
// distance. The field of view is vertical, so a taller window needs no more
// rows.
TMapReach MapReachAt(int64_t zoom) {
  const double w = SDLSystem.Width, h = std::max<Uint32>(SDLSystem.Height, 1);
  const double distance = CameraDistance(zoom);
  double beside = 0;
  if (w * 3 > h * 4 && distance > 0)
    beside = distance * HalfViewHeight() * (w / h - 4.0 / 3.0);
  return {7 + zoom + static_cast<int64_t>(std::ceil(std::min(beside, 1e9))), 5 + zoom};
}

// Whether the cells drawn at a zoom reach past every edge of the window
// once the map lies flat.
bool CellsFillTheWindow(int32_t zoom) {
  const TMapReach reach = MapReachAt(zoom);
  const double up = CameraDistance(zoom) * HalfViewHeight(), across = up * WindowAspect();
  const double lift = MapLift(MapFlatTilt);
  return reach.Up + 0.5 + lift >= up && reach.Up + 0.5 - lift >= up && reach.Across + 0.5 >= across;
}

// A point on the map's plane in the flat map's frame, where ApplyMapCamera
// at MapFlatTilt puts the cell (centre + i, centre + j) at (-i, j).
struct TMapPoint {
  bool OnMap;
  double X, Y;
};

// The pointer's ray through its pixel's centre, from the camera as the
// window's projection (SDLSystem's field of view and shape) and the flat
// map's camera place it. The eye looks along the map's normal from
// in front of it, so the map's x runs to the eye's left.
TMapPoint FlatMapUnderPointer() {
  const double w = std::max<Uint32>(SDLSystem.Width, 1), h = std::max<Uint32>(SDLSystem.Height, 1);
  const double distance = CameraDistance(Map.MapZoom);
  if (!(distance > 0)) return {false, 0, 0};
  const double across = (2 * (SDLSystem.MouseX + 0.5) / w - 1) * HalfViewHeight() * (w / h) * distance;
  const double up = (1 - 2 * (SDLSystem.MouseY + 0.5) / h) * HalfViewHeight() * distance;
  const float lift = MapLift(MapFlatTilt);
  const TMapPoint p = {true, -across, up - lift};
  return std::isfinite(p.X) && std::isfinite(p.Y) ? p : TMapPoint{false, 0, 0};
}

// Looks at the map tilted by tilt (edge-on at WorldFlatTilt, flat at
// MapFlatTilt), lifted by lift, on the model-view matrix.
void ApplyMapCamera(int32_t tilt, int32_t lift) {
  gluLookAt(0, 0, -CameraDistance(Map.MapZoom), 0, 0, 0, 0, 1, 0);
  glRotatef(static_cast<GLfloat>(MapFlatTilt - tilt), 1, 0, 0);
  glTranslatef(0, MapLift(lift), 0);
}

}  // namespace

int32_t MapZoomCap() {
  const double aspect = WindowAspect();
  // Half the picture's narrower side, in cells per cell of camera distance.
  const double halfView = HalfViewHeight() * std::min(1.0, aspect);
  const double reach = std::max(Map.ColumnCount, Map.LineCount) + MapEdgeMargin;
  const double distance = std::min(reach / halfView, MapCameraFarthest);
  const double zoom = std::ceil((distance - MapCameraDistance) / 2.0);
  return static_cast<int32_t>(std::max(0.0, std::min(zoom, std::floor((MapCameraFarthest - MapCameraDistance) / 2.0))));
}

// The closest the camera comes: below it fewer cells are drawn than the
// window shows, and from -6 on none at all. Never above the first view's 0.
int32_t MapZoomFloor() {
  for (int32_t zoom = CameraOnTheMapZoom + 1; zoom < 0; ++zoom)
    if (CellsFillTheWindow(zoom)) return zoom;
  return 0;
}

int64_t MapCentreX() { return int64_t{Hero->CellX} + Map.MapOffsetX; }
int64_t MapCentreZ() { return int64_t{Hero->CellZ} + Map.MapOffsetZ; }

TMapReach MapReach() { return MapReachAt(Map.MapZoom); }

// Map cells sit at (-i, j) for the tile (centre + i, centre + j): the
// view's centre cell at the origin, x mirrored.
void TranslateToTile(int32_t x, int32_t z, float lift) {
  glTranslatef(static_cast<GLfloat>(MapCentreX() - x), static_cast<GLfloat>(z - MapCentreZ()), lift);
}

// The map at its tilt, lifted as far as its next step takes it.
void PlaceMapCamera() {
  glLoadIdentity();
  ApplyMapCamera(Map.MapTransition, NextMapTilt(Map.MapTransition));
}

// The pointer's ray meets the map's plane at (-i, j): the cell's place as
// TranslateToTile puts it, on the map as it lies once flat. So a click the
// game takes late, or during the tilt, lands where the settled map shows it.
// Where no cell is drawn, and on a panel that takes clicks, the pointer is
// on no cell.
bool MapCellUnderPointer(int32_t& x, int32_t& z) {
  if (!Hero || !MapView || PointerOnClickPanel()) return false;
  const TMapPoint p = FlatMapUnderPointer();
  if (!p.OnMap || std::fabs(p.X) > 1e6 || std::fabs(p.Y) > 1e6) return false;
  const int64_t i = std::lround(-p.X), j = std::lround(p.Y);
  const TMapReach reach = MapReach();
  if (std::llabs(i) > reach.Across || std::llabs(j) > reach.Up) return false;
  x = static_cast<int32_t>(MapCentreX() + i);
  z = static_cast<int32_t>(MapCentreZ() + j);
  return IsGridCell(Map, x, z);
}

void SetClickPanel(const TFlatRect& panel) { ClickPanel = panel; }

bool PointerOnClickPanel() {
  const int x = SDLSystem.MouseX, y = static_cast<int>(SDLSystem.Height) - 1 - SDLSystem.MouseY;
  const TFlatRect& r = ClickPanel;
  return x >= r.Left && x < r.Left + r.Width && y >= r.Bottom && y < r.Bottom + r.Height;
}

void SteerMapView(float now) {
  if (!Hero || !SDLSystem.Keys) return;
  if (Hero->State < HeroControlled || !MapView) {
    ForgetMapKeys();
    return;
  }
  ScrollMapView(now);
}
