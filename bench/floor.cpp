// The memory floor: what an SDL OpenGL window that draws nothing keeps
// resident on this machine, measured in a process of its own.
#include <SDL/SDL.h>
#include <GL/gl.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>

#include "bench/framebench.h"

int RunFloorWindow(int width, int height) {
  if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  if (!SDL_SetVideoMode(width, height, 32, SDL_OPENGL)) return 1;
  for (int k = 0; k < 100; ++k) {
    SDL_PumpEvents();
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    SDL_GL_SwapBuffers();
  }
  glFinish();
  printf("%ld %ld\n", ResidentKb(), PeakResidentKb());
  SDL_Quit();
  return 0;
}

long FloorResidentKb(const char* self, int width, int height) {
  char path[4096];
  const ssize_t n = readlink(self, path, sizeof path - 1);
  if (n <= 0) return -1;
  path[n] = 0;
  const std::string cmd = std::string("'") + path + "' --floor " + std::to_string(width) + "x" + std::to_string(height);
  FILE* child = popen(cmd.c_str(), "r");
  if (!child) return -1;
  long rss = -1, peak = -1;
  if (fscanf(child, "%ld %ld", &rss, &peak) != 2) rss = -1;
  pclose(child);
  return rss;
}
