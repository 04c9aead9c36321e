// The monsters: two Spindors that chase the hero and halt next to it, and a
// Madusa that waves its tentacles in one place.
#include <cmath>

#include "actors/monsterdef.h"
#include "shell/KebSdlMain.h"
#include "shell/Random.h"
#include "shell/TrigTables.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

const double DegreesPerRadian = 57.29577950560105;
const float HaltDistance = 2.0f;
const int32_t WanderChance = 100;  // one frame in this many picks a new heading

void WalkIfWalking(tmonster& m) {
  if (m.Motion != MotionWalking) return;
  m.X += SDLSystem.CosTable[m.Dir] * m.Speed;
  m.Z += SDLSystem.SinTable[m.Dir] * m.Speed;
}

void HaltNearHero(tmonster& m, const tbrek& hero) {
  const bool near = std::fabs(hero.X - m.X) < HaltDistance && std::fabs(hero.Z - m.Z) < HaltDistance;
  m.Motion = near ? MotionHalted : MotionWalking;
}

// The heading from the monster to the hero, in 1..360.
int32_t HeadingToHero(const tmonster& m, const tbrek& hero) {
  float dx = static_cast<float>(m.X - hero.X);
  const float dz = static_cast<float>(m.Z - hero.Z);
  if (dx == 0) dx = 0.0001f;
  return static_cast<int32_t>(Atan2(dz, dx) * DegreesPerRadian) + 180;
}

// The turn goes by plain comparison, not the shorter way round.
void Steer(tmonster& m, const tbrek& hero) {
  if (m.Behaviour == BehaviourWander) {
    if (Random(WanderChance) == 0) m.TargetDir = Random(360);
    HaltNearHero(m, hero);
  } else if (m.Behaviour == BehaviourChase) {
    m.TargetDir = HeadingToHero(m, hero);
    HaltNearHero(m, hero);
  }
  if (m.Behaviour == BehaviourWander || m.Behaviour == BehaviourChase) m.Dir += m.Dir < m.TargetDir ? 1 : -1;
  m.Dir = WrapDegrees(m.Dir);
  WalkIfWalking(m);
}

bool WithinViewDistance(const tmonster& m, const tbrek& hero) {
  return std::fabs(hero.X - m.X) <= ViewDistance && std::fabs(hero.Z - m.Z) <= ViewDistance;
}

// Model frame: x along the heading, z up, z = 0 on the ground.
void PlaceModel(const tmonster& m, const tbrek& hero) {
  glRotatef(-90, 1, 0, 0);
  const double bob = BobTable[hero.BobPhase >= 0 && hero.BobPhase <= 360 ? hero.BobPhase : 0];
  glTranslatef(static_cast<GLfloat>(m.X - hero.X), static_cast<GLfloat>(m.Z - hero.Z),
               static_cast<GLfloat>(m.Height - 0.5 + bob));
  glRotatef(static_cast<GLfloat>(m.Dir), 0, 0, 1);
}

void AddMonster(tmonster* m) {
  if (MonsterCount >= MaxMonsters) {
    delete m;
    return;
  }
  Monsters[MonsterCount++] = m;
}

float SpawnOffset() {
  return static_cast<float>(ChaserStartFrom + 2 * Random((ChaserStartTo - ChaserStartFrom) / 2 + 1));
}

// A Spindor whose model list could not be made is left out: it would be an
// invisible obstacle. Its offsets are drawn all the same, X first, then Z.
void AddSpindor(const char* name, int32_t variant, int32_t model) {
  const float x = Hero->X + SpawnOffset();
  const float z = Hero->Z + SpawnOffset();
  if (model >= MonsterListCount || MonsterLists[model] == 0) return;
  tmonster* spindor = new Tspindor(name, x, z, 0, variant, MotionUndecided, BehaviourChase);
  spindor->List = MonsterLists[model];
  AddMonster(spindor);
}

}  // namespace

tmonster::tmonster(const std::string& name, float x, float z, float height, int32_t variant,
                   int32_t motion, int32_t behaviour)
    : Name(name), X(x), Z(z), Height(height), Variant(variant), Behaviour(behaviour), Motion(motion) {}

void tmonster::Move(tbrek&) {}
void tmonster::Draw(const tbrek&) {}

// A paused game holds the Spindors where they stand.
void Tspindor::Move(tbrek& hero) {
  if (!SDLSystem.Paused) Steer(*this, hero);
}

void Tspindor::Draw(const tbrek& hero) {
  if (!WithinViewDistance(*this, hero)) return;
  glPushMatrix();
  if (Fog.FogEnabled) CountedEnable(GL_FOG);
  PlaceModel(*this, hero);
  CountedCallList(List);
  glPopMatrix();
}

void Tmadusa::Move(tbrek&) {
  Dir = WrapDegrees(Dir);
  WalkIfWalking(*this);
}

void Tmadusa::Draw(const tbrek& hero) {
  if (!WithinViewDistance(*this, hero)) return;
  const float t = SDLSystem.GetElapsedTime();
  if (Fog.FogEnabled) CountedEnable(GL_FOG);
  CountedEnable(GL_TEXTURE_GEN_S);
  CountedEnable(GL_TEXTURE_GEN_T);
  glTexGeni(GL_S, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glTexGeni(GL_T, GL_TEXTURE_GEN_MODE, GL_SPHERE_MAP);
  glPushMatrix();
  PlaceModel(*this, hero);
  DrawMadusaModel(t);
  CountedDisable(GL_TEXTURE_GEN_S);
  CountedDisable(GL_TEXTURE_GEN_T);
  glPopMatrix();
}

void SpawnMonsters() {
  if (!Hero) return;
  BuildSpindorList(1, 0, 0);
  BuildSpindorList(0, 0, 1);
  AddSpindor("Spindor Red", 1, 0);
  AddSpindor("Spindor Blue", 2, 1);
  AddMonster(new Tmadusa("Madusa Blue", StillMonsterX, StillMonsterZ, 0, 1, MotionIdle, BehaviourNone));
}

void FreeMonsters() {
  for (int32_t i = 0; i < MonsterCount && i < MaxMonsters; ++i) {
    delete Monsters[i];
    Monsters[i] = nullptr;
  }
  MonsterCount = 0;
  for (int32_t i = 0; i < MonsterListCount && i < MaxMonsters; ++i)
    if (glIsList(MonsterLists[i])) glDeleteLists(MonsterLists[i], 1);
  MonsterListCount = 0;
}
