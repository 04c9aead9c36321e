#include "actors/brekdef.h"

void PutHeroAt(float x, float z, int32_t dir) {
  if (!Hero) return;
  tbrek& hero = *Hero;
  hero.X = hero.OldX = x;
  hero.Z = hero.OldZ = z;
  hero.CellX = hero.NextX = static_cast<int32_t>(x);
  hero.CellZ = hero.NextZ = static_cast<int32_t>(z);
  hero.Dir = hero.OldDir = dir;
  AimCamera();
}
