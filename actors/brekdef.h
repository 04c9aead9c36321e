// The hero: its record, and its movement with collision.
#pragma once
#include <cstdint>

#include "world/file/TileCodes.h"

// The hero's control state: the movement step does nothing below Controlled.
enum THeroState : uint8_t { HeroControlled = 3 };

class tbrek {
public:
  float X = HeroStartX;
  float Z = HeroStartZ;
  int32_t NextX = HeroStartX;
  int32_t NextZ = HeroStartZ;
  int32_t CellX = HeroStartX;
  int32_t CellZ = HeroStartZ;
  float OldX = HeroStartX;
  float OldZ = HeroStartZ;
  int32_t OldDir = HeroStartDir;
  int32_t Dir = HeroStartDir;
  int32_t BobPhase = 0;
  uint8_t Hearts = 5;     // half hearts
  uint8_t MaxHearts = 6;  // half hearts
  uint8_t Reserved[19] = {0, 0, 0, 3};
  uint8_t State = HeroControlled;
  uint32_t Spare = 0;
};

extern tbrek* Hero;

// Stands the hero still at (x, z) facing dir: on the cell the point lies in,
// which is also the cell its next step looks into until it steps, with the
// camera along the heading. Start-up, the editor and following the world
// file all put the hero down through it.
void PutHeroAt(float x, float z, int32_t dir);
// A hero whose cell it may not enter (the edit mode walks through walls, a
// world changes under it) is put on the walkable cell nearest to its own,
// facing as it did. x and z are the cell it stands on afterwards.
enum class THeroPlacing { Stays, Moved, NoWalkableCell };
THeroPlacing PutHeroOnWalkableCell(int32_t& x, int32_t& z);

void MoveHero();
void CheckMove();
// Asked at every step: may the hero pass through blocks and monsters now?
// Nil answers no. Whoever lets the hero walk free (the editor) answers it.
extern bool (*HeroPassesThrough)();
// The cell whose tile covers the coordinate v: nearest whole number, halves
// to the even neighbour, as the look-ahead rounds.
int32_t StandingCell(double v);
void AimCamera();
