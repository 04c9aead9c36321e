// The hero's movement step: walking and turning by the arrow keys, checked
// against the grid's edges, the tiles and the monsters; in the map view the
// same keys scroll and zoom the map.
#include <cmath>

#include "actors/monsterdef.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

const double StepLength = 0.1;
const int32_t TurnStep = 2;
const int32_t BobStep = 10;
// At a zoom of -10 or less the map camera reaches the map plane.
const int32_t LowestMapZoom = -9;

bool KeyDown(int key) { return SDLSystem.Keys[key] != 0; }

// Nearest cell with halves going to the even neighbour.
int32_t LookAheadCell(double v) { return static_cast<int32_t>(std::lrint(v)); }

void ScrollMapView() {
  if (KeyDown(SDLK_UP)) Map.MapOffsetZ += 1;
  if (KeyDown(SDLK_DOWN)) Map.MapOffsetZ -= 1;
  if (KeyDown(SDLK_LEFT)) Map.MapOffsetX -= 1;
  if (KeyDown(SDLK_RIGHT)) Map.MapOffsetX += 1;
  if (KeyDown(SDLK_PAGEUP)) Map.MapZoom += 1;
  if (KeyDown(SDLK_PAGEDOWN) && Map.MapZoom > LowestMapZoom) Map.MapZoom -= 1;
}

// One step along the heading the frame began with; sign +1 forward, -1 back.
void Step(tbrek& hero, double sign) {
  const double c = SDLSystem.CosTable[hero.Dir];
  const double s = SDLSystem.SinTable[hero.Dir];
  hero.X = static_cast<float>(hero.X - sign * StepLength * c);
  hero.Z = static_cast<float>(hero.Z + sign * StepLength * s);
  hero.BobPhase += BobStep;
  if (hero.BobPhase > 360) hero.BobPhase -= 360;
  hero.NextX = LookAheadCell(hero.X - sign * c);
  hero.NextZ = LookAheadCell(hero.Z + sign * s);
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

// A look-ahead cell beyond the grid's array has no tile: it counts as a wall.
bool BlockedByTile(const tbrek& hero) {
  if (hero.NextX < 0 || hero.NextX >= MapSize || hero.NextZ < 0 || hero.NextZ >= MapSize) return true;
  return !IsPassableCode(Map.Tiles[hero.NextX][hero.NextZ]);
}

void UpdateCell(tbrek& hero) {
  hero.CellX = static_cast<int32_t>(hero.X);
  hero.CellZ = static_cast<int32_t>(hero.Z);
}

}  // namespace

bool IsPassableCode(int code) {
  switch (code) {
    case 5: case 6: case 7: case 36: case 41: case 48: case 67: case 68: case 87:
      return true;
    default:
      return false;
  }
}

void MoveHero() {
  if (!Hero || !SDLSystem.Keys) return;
  tbrek& hero = *Hero;
  hero.OldX = hero.X;
  hero.OldZ = hero.Z;
  hero.OldDir = hero.Dir;
  if (KeyDown(SDLK_m)) MaxFrameTime = 0;
  if (hero.State < 3) return;
  if (MapView) {
    ScrollMapView();
    return;
  }
  if (SDLSystem.Paused) return;
  // Both steps use the heading the frame began with; turns count next frame.
  if (KeyDown(SDLK_UP)) Step(hero, +1);
  if (KeyDown(SDLK_DOWN)) Step(hero, -1);
  if (KeyDown(SDLK_LEFT)) Turn(hero, -TurnStep);
  if (KeyDown(SDLK_RIGHT)) Turn(hero, +TurnStep);
}

void CheckMove() {
  if (!Hero) return;
  tbrek& hero = *Hero;
  if (hero.X < 0 || hero.X > Map.ColumnCount) hero.X = hero.OldX;
  if (hero.Z < 0 || hero.Z > Map.LineCount) hero.Z = hero.OldZ;
  UpdateCell(hero);
  if (BlockedByMonster(hero) || BlockedByTile(hero)) {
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
