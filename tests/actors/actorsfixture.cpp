/*
 * Puts the game's globals into a known state for a test, with a uniform map and no monsters, and
 * clears up afterwards. Between the two, tests set held keys, paint tiles, add monsters and move
 * them against the fixture's own hero.
 */
#include "actorsfixture.h"

#include <cmath>
#include <cstring>

#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

void ActorsWorld::SetUp() {
  SDLSystem.Keys = keys;
  SDLSystem.Paused = false;
  MapView = false;
  EditMode = false;
  HeroPassesThrough = nullptr;
  MaxFrameTime = 0;
  Hero = &hero;
  std::memset(Map.Tiles, 5, sizeof Map.Tiles);
  Map.ColumnCount = 256;
  Map.LineCount = 256;
  Map.MapOffsetX = Map.MapOffsetZ = Map.MapZoom = 0;
  // Each entry lies 16 units opposite its heading: at 0 degrees LookX is -16 and LookZ is 0.
  for (int d = 0; d <= 360; ++d) {
    LookX[d] = static_cast<float>(-16 * SDLSystem.CosTable[d]);
    LookZ[d] = static_cast<float>(-16 * SDLSystem.SinTable[d]);
    BobTable[d] = 0;
  }
  ViewDistance = -1;
  MonsterCount = 0;
}

void ActorsWorld::TearDown() {
  for (int i = 0; i < MaxMonsters; ++i) {
    delete Monsters[i];
    Monsters[i] = nullptr;
  }
  MonsterCount = 0;
  Hero = nullptr;
  SDLSystem.Keys = nullptr;
  SDLSystem.Paused = false;
  MapView = false;
  EditMode = false;
  HeroPassesThrough = nullptr;
  ViewDistance = 10;
}

// Replaces the earlier set rather than adding to it; an empty list releases every key.
void ActorsWorld::Hold(std::initializer_list<int> held) {
  std::memset(keys, 0, sizeof keys);
  for (int k : held) keys[k] = 1;
}

// Both corners are included: x 2 to 4 with z 3 to 3 sets three tiles.
void ActorsWorld::Fill(int x0, int z0, int x1, int z1, uint8_t code) {
  for (int x = x0; x <= x1; ++x)
    for (int z = z0; z <= z1; ++z) Map.Tiles[x][z] = code;
}

// TearDown deletes the monster, so it must come from new.
tmonster* ActorsWorld::AddMonster(tmonster* m) {
  Monsters[MonsterCount++] = m;
  return m;
}

tmonster* ActorsWorld::AddSpindor(double x, double z, int32_t dir) {
  tmonster* m = AddMonster(new Tspindor("Spindor", static_cast<float>(x), static_cast<float>(z), 0, 1, 1, 3));
  m->X = x;  // keep the exact double
  m->Z = z;
  m->Dir = dir;
  return m;
}

void ActorsWorld::MoveMonsters() {
  for (int i = 0; i < MonsterCount; ++i) Monsters[i]->Move(hero);
}
