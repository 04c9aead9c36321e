// The debug line both views write at the top of the frame.
#include <cstdio>

#include "actors/brekdef.h"
#include "hud/corners.h"
#include "hud/debugline.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"

// Its two lines: the hero and the frame, and beneath, what the last whole
// frame asked of GL.
static const int DebugLineCount = 2;

static void PrintFrameCounts() {
  char counts[96];
  snprintf(counts, sizeof counts, "lists=%u, binds=%u, switches=%u", LastFrameCounts.ListCalls,
           LastFrameCounts.TextureBinds, LastFrameCounts.Switches);
  PrintBitmapText(counts, 1);
}

void PrintDebugLine(const char* cellCount) {
  char line[256];
  snprintf(line, sizeof line, "lx(%.2f,%.2f) nx(%d,%d) dir[%d] %sTT=%.2f, FPS=%d, gf=%d", Hero->X, Hero->Z,
           Hero->NextX, Hero->NextZ, Hero->Dir, cellCount, MaxFrameTime, static_cast<int>(SDLSystem.FPS),
           IsGeForce ? 1 : 0);
  BeginHudCorner(THudSide::Left);  // the line keeps to the upper left
  PrintBitmapText(line);
  PrintFrameCounts();
  EndHudCorner();
}

float DebugLinesBottom() {
  BeginHudCorner(THudSide::Left);
  const float bottom = BitmapTextBottom(DebugLineCount);
  EndHudCorner();
  return bottom;
}
