// The hero: its record, and its movement with collision.
#pragma once
#include <cstdint>

class tbrek {
public:
  float X = 116.0f;
  float Z = 5.0f;
  int32_t NextX = 116;
  int32_t NextZ = 5;
  int32_t CellX = 116;
  int32_t CellZ = 5;
  float OldX = 116.0f;
  float OldZ = 5.0f;
  int32_t OldDir = 90;
  int32_t Dir = 90;
  int32_t BobPhase = 0;
  uint8_t Hearts = 5;     // half hearts
  uint8_t MaxHearts = 6;  // half hearts
  uint8_t Reserved[19] = {0, 0, 0, 3};
  uint8_t State = 3;
  uint32_t Spare = 0;
};

extern tbrek* Hero;

// Tile codes the hero may enter.
bool IsPassableCode(int code);

void MoveHero();
// The movement step at a given reading of the frame clock (milliseconds);
// MoveHero reads the shell's clock.
void MoveHeroAt(float now);
void CheckMove();
// The cell whose tile covers the coordinate v: nearest whole number, halves
// to the even neighbour, as the look-ahead rounds.
int32_t StandingCell(double v);
// The largest map zoom: the whole grid in view from any of its cells.
int32_t MapZoomCap();
void AimCamera();
