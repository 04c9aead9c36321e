// A flat world of brown ground around a fresh hero, with the key-state
// array under the test's control. Monsters draw nothing here (a negative
// view distance), so these tests need no GL context.
#pragma once
#include <gtest/gtest.h>

#include <SDL/SDL.h>
#include <initializer_list>

#include "actors/monsterdef.h"

class ActorsWorld : public testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  // Holds exactly these keys for the following frames.
  void Hold(std::initializer_list<int> keys);
  void Fill(int x0, int z0, int x1, int z1, uint8_t code);
  tmonster* AddMonster(tmonster* m);
  tmonster* AddSpindor(double x, double z, int32_t dir = 0);
  // The monsters' part of a frame of the main view: each takes its step.
  void MoveMonsters();

  Uint8 keys[SDLK_LAST] = {};
  tbrek hero;
};
