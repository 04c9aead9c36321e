// A virtual pad for the real game on sdl12-compat, preloaded into it
// (LD_PRELOAD): SDL 2's own virtual joystick, driven by the test. Before
// each buffer swap it takes the commands the test left in $VORNA_PAD_DIR/step
// (one a line: attach, axis N VALUE, button N 0|1, hat VALUE, detach) and
// removes the file, so the test knows they were carried out. The events then
// come from SDL's own device layer, through sdl12-compat, into the game.
#include <dlfcn.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

struct TSdl2 {
  int (*InitSubSystem)(unsigned);
  int (*Attach)(int type, int axes, int buttons, int hats);
  int (*Detach)(int device);
  void* (*Open)(int device);
  int (*SetAxis)(void* pad, int axis, short value);
  int (*SetButton)(void* pad, int button, unsigned char value);
  int (*SetHat)(void* pad, int hat, unsigned char value);
};

template <class TFunction>
bool Load(void* library, TFunction& f, const char* name) {
  f = reinterpret_cast<TFunction>(dlsym(library, name));
  return f != nullptr;
}

bool LoadSdl2(TSdl2& s) {
  void* sdl2 = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_NOLOAD);
  return sdl2 && Load(sdl2, s.InitSubSystem, "SDL_InitSubSystem") && Load(sdl2, s.Attach, "SDL_JoystickAttachVirtual") &&
         Load(sdl2, s.Detach, "SDL_JoystickDetachVirtual") && Load(sdl2, s.Open, "SDL_JoystickOpen") &&
         Load(sdl2, s.SetAxis, "SDL_JoystickSetVirtualAxis") && Load(sdl2, s.SetButton, "SDL_JoystickSetVirtualButton") &&
         Load(sdl2, s.SetHat, "SDL_JoystickSetVirtualHat");
}

TSdl2 Sdl2{};
int Device = -1;
void* Pad = nullptr;

void Run(const char* line) {
  int a = 0, b = 0;
  if (strncmp(line, "attach", 6) == 0) {
    if (!Sdl2.InitSubSystem && !LoadSdl2(Sdl2)) {
      fprintf(stderr, "virtualpad: no SDL 2 in this process\n");
      return;
    }
    Sdl2.InitSubSystem(0x200);  // SDL 2's joystick subsystem, kept through the game's restarts
    Device = Sdl2.Attach(1, 6, 11, 1);
    Pad = Device >= 0 ? Sdl2.Open(Device) : nullptr;
    if (!Pad) fprintf(stderr, "virtualpad: could not attach\n");
  } else if (!Pad) {
    fprintf(stderr, "virtualpad: no pad for '%s'\n", line);
  } else if (sscanf(line, "axis %d %d", &a, &b) == 2) {
    Sdl2.SetAxis(Pad, a, static_cast<short>(b));
  } else if (sscanf(line, "button %d %d", &a, &b) == 2) {
    Sdl2.SetButton(Pad, a, static_cast<unsigned char>(b));
  } else if (sscanf(line, "hat %d", &a) == 1) {
    Sdl2.SetHat(Pad, 0, static_cast<unsigned char>(a));
  } else if (strncmp(line, "detach", 6) == 0) {
    Sdl2.Detach(Device);
    Pad = nullptr;
  }
}

void TakeSteps() {
  const char* dir = getenv("VORNA_PAD_DIR");
  if (!dir) return;
  const std::string step = std::string(dir) + "/step";
  FILE* f = fopen(step.c_str(), "r");
  if (!f) return;
  char line[128];
  while (fgets(line, sizeof line, f)) Run(line);
  fclose(f);
  unlink(step.c_str());
}

}  // namespace

extern "C" void SDL_GL_SwapBuffers() {
  static auto real = reinterpret_cast<void (*)()>(dlsym(RTLD_NEXT, "SDL_GL_SwapBuffers"));
  TakeSteps();
  if (real) real();
}
