// The window: its video mode, its size and the projection that fills it.
#include <GL/glu.h>

#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "shell/ShellSteps.h"

void LogSDL(const char* format, const char* location) { Log.LogError(FormatMsg(format, SDL_GetError()), location); }

void TSDL_System::SetupProjection() {
  glViewport(0, 0, Width, Height);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  if (Height == 0) Height = 1;
  gluPerspective(FieldOfView, static_cast<double>(Width) / static_cast<double>(Height), 0.1, 1000.0);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
}

// On X11 the GL drawable keeps its size until the video mode is set again;
// with only the size changed the GL context, its textures and its lists stay.
void TSDL_System::ResizeScreen(int w, int h) {
  Width = w;
  Height = h;
  if (!UseOpenGL) return;
  if (w > 0 && h > 0) {  // SDL would take a zero side for the desktop's
    Uint32 flags = VideoFlags & ~SDL_FULLSCREEN;
    if (Screen) flags |= Screen->flags & SDL_FULLSCREEN;  // F1 may have switched it
    Screen = SDL_SetVideoMode(Width, Height, Bpp, flags);
    if (!Screen) LogSDL("Unable to open screen surface: %s", "HandleEvent");
  }
  SetupProjection();
}

bool TSDL_System::OpenScreen() {
  Screen = SDL_SetVideoMode(Width, Height, Bpp, VideoFlags);
  if (!Screen) return false;
  SetupProjection();
  return true;
}

void TSDL_System::ToggleFullScreen() {
  if (Screen && SDL_WM_ToggleFullScreen(Screen) == 1) return;
  LogSDL("Unable to toggle fullscreen: %s", "ToggleFullScreen");
}
