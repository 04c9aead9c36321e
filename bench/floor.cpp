// The floor program: an SDL OpenGL window of the game's size that draws
// nothing, run as a process of its own. What it keeps resident and how soon
// it presents its first frame is the least any game on this machine pays.
#include <SDL/SDL.h>
#include <GL/gl.h>

#include <cstdio>
#include <string>

#include "bench/framebench.h"
#include "bench/procfs.h"

namespace {

// The child's line: its resident and peak memory in kB, then the first
// frame's ms.
bool ReadFloorLine(const std::string& line, TFloorRun& run) {
  long peak = -1;
  return sscanf(line.c_str(), "%ld %ld %lf", &run.Kb, &peak, &run.FirstFrameMs) == 3;
}

}  // namespace

int RunFloorWindow(int width, int height, double mainEntry, double processToMain) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  if (!SDL_SetVideoMode(width, height, 32, SDL_OPENGL)) return 1;
  double firstFrame = 0;
  for (int k = 0; k < 100; ++k) {
    SDL_PumpEvents();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
    if (k == 0) {
      glFinish();
      firstFrame = processToMain + NowMs() - mainEntry;
    }
  }
  glFinish();
  printf("%ld %ld %.1f\n", ResidentKb(), PeakResidentKb(), firstFrame);
  SDL_Quit();
  return 0;
}

TFloorRun RunFloorProgram(int width, int height) {
  const std::string out = RunSelf("--floor " + std::to_string(width) + "x" + std::to_string(height),
                                  [](const std::string& text) {
                                    TFloorRun run;
                                    return ReadFloorLine(text, run);
                                  });
  TFloorRun run;
  return ReadFloorLine(out, run) ? run : TFloorRun();
}
