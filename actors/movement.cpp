// The hero's movement step: walking and turning by the arrow keys (held on the
// keyboard or by the pad), checked against the grid's edges, the tiles and
// the monsters. In the map view the hero stands still (the keys move the map
// camera).
#include <algorithm>
#include <cmath>

#include "actors/herostep.h"
#include "actors/monsterdef.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "shell/TrigTables.h"
#include "shell/input.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

const int32_t BobStep = 10;

// One step along the heading the frame began with; sign +1 forward, -1 back.
void Step(tbrek& hero, double sign) {
  const THeading forward = HeroForward(hero.Dir);
  hero.X = static_cast<float>(hero.X + sign * HeroStepLength * forward.X);
  hero.Z = static_cast<float>(hero.Z + sign * HeroStepLength * forward.Z);
  hero.BobPhase += BobStep;
  hero.BobPhase = WrapDegrees(hero.BobPhase);
  const TLookAhead ahead = LookAheadCell(hero.X, hero.Z, sign * forward.X, sign * forward.Z);
  hero.NextX = ahead.X;
  hero.NextZ = ahead.Z;
  CheckMove();
}

void Turn(tbrek& hero, int32_t by) {
  hero.Dir += by;
  hero.Dir = WrapDegrees(hero.Dir);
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

void MoveHero() {
  if (!Hero || !SDLSystem.Keys) return;
  tbrek& hero = *Hero;
  hero.OldX = hero.X;
  hero.OldZ = hero.Z;
  hero.OldDir = hero.Dir;
  if (KeyHeld(SDLK_m)) MaxFrameTime = 0;
  if (hero.State < HeroControlled || MapView || SDLSystem.Paused) return;
  // Both steps use the heading the frame began with; turns count next frame.
  if (KeyHeld(SDLK_UP)) Step(hero, +1);
  if (KeyHeld(SDLK_DOWN)) Step(hero, -1);
  if (KeyHeld(SDLK_LEFT)) Turn(hero, -HeroTurnStep);
  if (KeyHeld(SDLK_RIGHT)) Turn(hero, +HeroTurnStep);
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
