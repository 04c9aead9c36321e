// The shell's start-up, from the signals to the clock, and the end of the
// program.
#include "shell/KebSdlMain.h"

#include <cstdlib>
#include <cstring>

#include "shell/Logger.h"
#include "shell/ShellSteps.h"
#include "shell/pad.h"


namespace {

const char* const NoScreenHelp =
    "The game needs an X display that gives an OpenGL window: check DISPLAY and the graphics driver "
    "(glxinfo -B names it)";
const char* const NoFontHelp =
    "The game's data is incomplete: build the game again (scripts/play makes its data), or install it again";

// A start-up step that failed, logged with its reason: says what to do and
// ends the program with its code.
[[noreturn]] void EndStartUp(TSDL_System& system, const char* help, int exitCode) {
  Log.LogStatus(help, "WinMain");
  system.QuitApplication(exitCode);
}

}  // namespace

void TSDL_System::StartUp() {
  KeepFreedHeap();
  InstallTerminationHandlers();
  // OpenGL and GLU are linked with the program: there is nothing to load.
  // Should SDL fall back to its libcaca driver for want of a display, its
  // terminal output goes nowhere until the game sees that driver and ends.
  setenv("CACA_DRIVER", "null", 1);
  if (OnCheckFiles) OnCheckFiles();
  AwaitLocalDisplay();
  if (SDL_Init(SDL_INIT_VIDEO) < 0) {
    LogSDL("Unable to open SDL: %s");
    EndStartUp(*this, NoScreenHelp, ExitNoScreen);
  }
  if (!VideoDriverGivesOpenGL()) QuitApplication(ExitNoScreen);
  VideoInfo = SDL_GetVideoInfo();
  if (!VideoInfo) {
    LogSDL("Video query failed : %s", "Main");
    EndStartUp(*this, NoScreenHelp, ExitNoScreen);
  }
  VideoFlags = SDL_DOUBLEBUF | SDL_HWPALETTE | SDL_RESIZABLE;
  if (UseOpenGL) {
    VideoFlags |= SDL_OPENGL;
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
    if (UseStencil) SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 1);
  }
  Uint32 capabilities = 0;
  memcpy(&capabilities, VideoInfo, sizeof capabilities);
  if (capabilities != 0) VideoFlags |= SDL_HWSURFACE;
  if (AskFullScreen) FullScreen = AskFullScreenDialog(Caption + " - Confirm");
  QuitOnTerminationSignal();  // one that came while the question waited
  if (FullScreen) {
    VideoFlags |= SDL_FULLSCREEN;
    SDL_ShowCursor(SDL_DISABLE);
  }
  if (UseOpenGL && !OpenScreen()) {
    LogSDL("Unable to open screen surface: %s");
    EndStartUp(*this, NoScreenHelp, ExitNoScreen);
  }
  VideoInfo = SDL_GetVideoInfo();
  SDL_WM_SetCaption(Caption.c_str(), nullptr);
  if (OnInitApp && !OnInitApp()) {
    LogSDL("App init failed: %s");
    QuitApplication(ExitNoScreen);
  }
  FontsBuilt = false;
  if (OnInitGL && UseOpenGL && !OnInitGL()) {
    LogSDL("Cant init GL: %s");
    QuitApplication(ExitNoScreen);
  }
  if (!FontsBuilt) RunFontStage();
  StartPad();
  InitTimers();
  SDL_EventState(SDL_MOUSEMOTION, SDL_ENABLE);
  SDL_EventState(SDL_MOUSEBUTTONDOWN, SDL_ENABLE);
  SDL_EventState(SDL_MOUSEBUTTONUP, SDL_ENABLE);
}

void TSDL_System::RunFontStage() {
  if (UseSDLFont && !(OnInitSDLFont && OnInitSDLFont())) {
    LogSDL("SDL Font init failed: %s");
    EndStartUp(*this, NoFontHelp, ExitNoGameData);
  }
  if (UseGLFonts && !(OnInitGLFonts && OnInitGLFonts())) {
    LogSDL("GL Font init failed: %s");
    EndStartUp(*this, NoFontHelp, ExitNoGameData);
  }
  FontsBuilt = true;
}

void TSDL_System::EndApplication() {
  Running = false;
  if (Ended) return;
  Ended = true;
  NoteProgramEnding();
  if (OnQuit) OnQuit();
  SDL_Quit();
}

void QuitOnTerminationSignal() {
  if (TerminationSignal) SDLSystem.QuitApplication();
}

void TSDL_System::QuitApplication(int exitCode) {
  EndApplication();
  exit(exitCode);
}
