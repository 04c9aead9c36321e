// The hero's movement step: walking and turning by the arrow keys, checked
// against the grid's edges, the tiles and the monsters; in the map view the
// same keys scroll and zoom the map.
#include <algorithm>
#include <cmath>

#include "actors/herostep.h"
#include "actors/monsterdef.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

const int32_t BobStep = 10;
// At a zoom of -10 or less the map camera reaches the map plane.
const int32_t LowestMapZoom = -9;
// The map view scrolls about 20 cells and zooms about 10 steps a second.
const float ScrollPeriod = 50.0f;
const float ZoomPeriod = 100.0f;
// Nothing beyond the map camera's far plane is drawn.
const double MapCameraFarthest = 999.0;
// From the last cell's centre to the grid's edge, and a cell of border.
const double MapEdgeMargin = 1.5;

bool KeyDown(int key) { return SDLSystem.Keys[key] != 0; }

// A map-view key held over several frames: it steps once when pressed and
// then once a period, counted from the press, so the time not yet used for a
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
  if (!KeyDown(k.Key)) {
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
  const int32_t cap = MapZoomCap();
  if (steps > 0 && zoom < cap) return static_cast<int32_t>(std::min<int64_t>(int64_t{zoom} + steps, cap));
  if (steps < 0 && zoom > LowestMapZoom) return static_cast<int32_t>(std::max<int64_t>(int64_t{zoom} + steps, LowestMapZoom));
  return zoom;
}

void ScrollMapView(float now) {
  int32_t* fields[] = {&Map.MapOffsetZ, &Map.MapOffsetZ, &Map.MapOffsetX, &Map.MapOffsetX};
  for (int i = 0; i < 4; ++i) *fields[i] += MapKeys[i].Sign * DueSteps(MapKeys[i], now);
  for (int i = 4; i < 6; ++i) Map.MapZoom = Zoomed(Map.MapZoom, MapKeys[i].Sign * DueSteps(MapKeys[i], now));
}

// One step along the heading the frame began with; sign +1 forward, -1 back.
void Step(tbrek& hero, double sign) {
  const double c = SDLSystem.CosTable[hero.Dir];
  const double s = SDLSystem.SinTable[hero.Dir];
  hero.X = static_cast<float>(hero.X - sign * HeroStepLength * c);
  hero.Z = static_cast<float>(hero.Z + sign * HeroStepLength * s);
  hero.BobPhase += BobStep;
  if (hero.BobPhase > 360) hero.BobPhase -= 360;
  const TLookAhead ahead = LookAheadCell(hero.X, hero.Z, -sign * c, sign * s);
  hero.NextX = ahead.X;
  hero.NextZ = ahead.Z;
  CheckMove();
}

void Turn(tbrek& hero, int32_t by) {
  hero.Dir += by;
  if (hero.Dir < 0) hero.Dir += 360;
  if (hero.Dir > 360) hero.Dir -= 360;
  Camera.Center[0] = LookX[hero.Dir];
  Camera.Center[2] = LookZ[hero.Dir];
}

bool BlockedByMonster(const tbrek& hero) {
  for (int32_t i = 0; i < MonsterCount && i < MaxMonsters; ++i) {
    const tmonster* m = Monsters[i];
    if (std::fabs(hero.NextX - m->X) < 0.5 && std::fabs(hero.NextZ - m->Z) < 0.5) return true;
  }
  return false;
}

bool BlockedByTile(const tbrek& hero) { return !HeroMayLookInto(Map, {hero.NextX, hero.NextZ}); }

void UpdateCell(tbrek& hero) {
  hero.CellX = static_cast<int32_t>(hero.X);
  hero.CellZ = static_cast<int32_t>(hero.Z);
}

}  // namespace

int32_t MapZoomCap() {
  const double aspect = static_cast<double>(SDLSystem.Width) / std::max<Uint32>(SDLSystem.Height, 1);
  // Half the picture's narrower side, in cells per cell of camera distance.
  const double halfView = std::tan(SDLSystem.FieldOfView * M_PI / 360.0) * std::min(1.0, aspect);
  const double reach = std::max(Map.ColumnCount, Map.LineCount) + MapEdgeMargin;
  const double distance = std::min(reach / halfView, MapCameraFarthest);
  const double zoom = std::ceil((distance - MapCameraDistance) / 2.0);
  return static_cast<int32_t>(std::max(0.0, std::min(zoom, std::floor((MapCameraFarthest - MapCameraDistance) / 2.0))));
}

void MoveHero() { MoveHeroAt(SDLSystem.GetElapsedTime()); }

void MoveHeroAt(float now) {
  if (!Hero || !SDLSystem.Keys) return;
  tbrek& hero = *Hero;
  hero.OldX = hero.X;
  hero.OldZ = hero.Z;
  hero.OldDir = hero.Dir;
  if (KeyDown(SDLK_m)) MaxFrameTime = 0;
  if (hero.State < HeroControlled || !MapView) ForgetMapKeys();
  if (hero.State < HeroControlled) return;
  if (MapView) {
    ScrollMapView(now);
    return;
  }
  if (SDLSystem.Paused) return;
  // Both steps use the heading the frame began with; turns count next frame.
  if (KeyDown(SDLK_UP)) Step(hero, +1);
  if (KeyDown(SDLK_DOWN)) Step(hero, -1);
  if (KeyDown(SDLK_LEFT)) Turn(hero, -HeroTurnStep);
  if (KeyDown(SDLK_RIGHT)) Turn(hero, +HeroTurnStep);
}

void CheckMove() {
  if (!Hero) return;
  tbrek& hero = *Hero;
  if (hero.X < 0 || hero.X > Map.ColumnCount) hero.X = hero.OldX;
  if (hero.Z < 0 || hero.Z > Map.LineCount) hero.Z = hero.OldZ;
  UpdateCell(hero);
  const bool free = HeroPassesThrough && HeroPassesThrough();
  if (!free && (BlockedByMonster(hero) || BlockedByTile(hero))) {
    hero.X = hero.OldX;
    hero.Z = hero.OldZ;
    UpdateCell(hero);
  }
}

void AimCamera() {
  for (int i = 0; i < 3; ++i) Camera.Eye[i] = Camera.Unused[i] = Camera.Center[i] = 0;
  if (!Hero) return;
  Camera.Center[0] = LookX[Hero->Dir];
  Camera.Center[2] = LookZ[Hero->Dir];
}
