// The tile world's process-wide state.
#include "world/VornaTiles.h"

GLuint MapTileLists = 0;
GLuint TileLists = 0;
GLuint BlockLists = 0;

bool HasTileList(uint8_t code) { return code < TileCodeCount && TileLists != 0 && MapTileLists != 0; }

int32_t ViewDistance = StartViewDistance;
// Indexed by whole degrees 0 to 360 inclusive; ComputeViewTables must run again after ViewDistance
// changes, or these lists keep the old reach.
TVisibleList VisibleCells[361];
float LookX[361];
float LookZ[361];
float BobTable[361];
float SkyScrollS = 0, SkyScrollT = 0;
GLuint SunList = 0;
