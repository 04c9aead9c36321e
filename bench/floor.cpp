// The floor program: an SDL OpenGL window of the game's size that draws
// nothing, run as a process of its own. What it keeps resident and how soon
// it presents its first frame is the least any game on this machine pays.
#include <SDL/SDL.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bench/framebench.h"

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

TFloorRun RunFloorProgram(const char* self, int width, int height) {
  TFloorRun run;
  char path[4096];
  const ssize_t n = readlink(self, path, sizeof path - 1);
  if (n <= 0) return run;
  path[n] = 0;
  const std::string cmd = std::string("'") + path + "' --floor " + std::to_string(width) + "x" + std::to_string(height);
  // A busy X server may refuse a connection: the child is tried again.
  for (int attempt = 0; attempt < 3 && run.FirstFrameMs < 0; ++attempt) {
    FILE* child = popen(cmd.c_str(), "r");
    if (!child) return run;
    long peak = -1;
    if (fscanf(child, "%ld %ld %lf", &run.Kb, &peak, &run.FirstFrameMs) != 3) run = TFloorRun();
    pclose(child);
  }
  return run;
}
