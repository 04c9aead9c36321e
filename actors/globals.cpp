// The actors' process-wide state.
#include "actors/monsterdef.h"

// Each count tells how many leading entries of its array are filled.
tbrek* Hero = nullptr;
bool (*HeroPassesThrough)() = nullptr;
tmonster* Monsters[MaxMonsters] = {};
int32_t MonsterCount = 0;
GLuint MonsterLists[MaxMonsters] = {};
int32_t MonsterListCount = 0;
