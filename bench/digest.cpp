// Checksums of frames, read back before the swap: a change that keeps every
// pixel writes the same file.
#include <GL/gl.h>

#include <cstdio>

#include "actors/brekdef.h"
#include "bench/report.h"
#include "game/game.h"
#include "hud/mapview/mapview.h"
#include "shell/KebSdlMain.h"
#include "world/VornaTiles.h"
#include "world/file/Identity.h"

namespace {

// The digests' own seed, not the world's: files written by earlier builds
// hold digests begun from it, and stay comparable.
const uint64_t DigestSeed = 1469598103934665603ull;

uint64_t FrameDigest(void (*render)()) {
  render();
  std::vector<unsigned char> pixels(SDLSystem.Width * SDLSystem.Height * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, SDLSystem.Width, SDLSystem.Height, GL_RGB, GL_UNSIGNED_BYTE, pixels.data());
  SDL_GL_SwapBuffers();
  TIdentityHash digest{DigestSeed};
  digest.Add(pixels.data(), pixels.size());
  return digest.Value;
}

}  // namespace

void WriteDigests(const std::string& file, float holdClockMs) {
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (!out) return;
  HoldGameClock(holdClockMs);
  for (const TPlace& place : BenchPlaces()) {
    StandAt(place);
    GameKeyUp(SDLK_TAB);
    for (int zoom = -5; zoom <= 24; ++zoom) {
      Map.MapZoom = zoom;
      Map.MapTransition = WorldFlatTilt;  // the tilt included
      for (int k = 0; k < 31; ++k) {
        const uint64_t h = FrameDigest(MapViewFrame);
        if (k % 5 == 0 || k == 30) fprintf(out, "map %s zoom %d frame %d %016llx\n", place.Name.c_str(), zoom, k, (unsigned long long)h);
      }
    }
    GameKeyUp(SDLK_TAB);
  }
  SetViewDistance(15);
  for (int x = 0; x <= Map.ColumnCount; x += 8)
    for (int z = 0; z <= Map.LineCount; z += 8) {
      if (!IsPassableCode(Map.Tiles[x][z])) continue;
      StandAt({"", x, z});
      for (int dir = 0; dir < 360; dir += 45) {
        Hero->Dir = Hero->OldDir = dir;
        AimCamera();
        SkyScrollS = SkyScrollT = 0;
        fprintf(out, "main (%d,%d) %d %016llx\n", x, z, dir, (unsigned long long)FrameDigest(MainViewFrame));
      }
    }
  HoldGameClock(-1);
  std::fclose(out);
}
