// The monsters: Spindors that chase the hero and the still Madusa, and their
// models.
#pragma once
#include <GL/gl.h>
#include <cstdint>
#include <string>

#include "actors/brekdef.h"

// What a monster does, and whether it moves; the fields keep 32 bits.
enum TBehaviour : int32_t { BehaviourNone = 0, BehaviourWander = 2, BehaviourChase = 3 };
enum TMotion : int32_t { MotionIdle = 0, MotionUndecided = 1, MotionHalted = 2, MotionWalking = 4 };

class tmonster {
public:
  std::string Name;
  double X = 0, Z = 0, Height = 0;
  int32_t Dir = 0;
  int32_t TargetDir = 0;
  int32_t Variant = 0;
  float Speed = 0.02f;
  int32_t Behaviour = BehaviourNone;  // a TBehaviour
  int32_t Motion = MotionIdle;        // a TMotion; only walking moves
  GLuint List = 0;

  tmonster(const std::string& name, float x, float z, float height, int32_t variant, int32_t motion,
           int32_t behaviour);
  virtual ~tmonster() = default;
  // A frame's step: where the monster goes towards the hero.
  virtual void Move(tbrek& hero);
  // Its model in the main view, when within the view distance.
  virtual void Draw(const tbrek& hero);
};

class Tspindor : public tmonster {
public:
  using tmonster::tmonster;
  void Move(tbrek& hero) override;
  void Draw(const tbrek& hero) override;
};

class Tmadusa : public tmonster {
public:
  using tmonster::tmonster;
  void Move(tbrek& hero) override;
  void Draw(const tbrek& hero) override;
};

const int MaxMonsters = 10;
extern tmonster* Monsters[MaxMonsters];
extern int32_t MonsterCount;
extern GLuint MonsterLists[MaxMonsters];
extern int32_t MonsterListCount;

void SpawnMonsters();
void FreeMonsters();

// Models
void BuildSpindorList(float r, float g, float b);
void DrawMadusaModel(float t);
void DrawTentacle(int32_t depth, float a, float b);
