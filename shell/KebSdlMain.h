// The application shell: window and GL context, start-up, the main loop with
// event dispatch, the clock, the FPS caption and the ending of the program.
#pragma once
#include <SDL/SDL.h>
#include <GL/gl.h>
#include <csignal>
#include <cstdint>
#include <string>

#include "shell/TrigTables.h"

// The game's window until the player resizes it.
const Uint32 DefaultWindowWidth = 1024;
const Uint32 DefaultWindowHeight = 768;

// The program's exit codes. A start-up that fails logs why and what to do.
const int ExitPlayed = 0;
const int ExitNoScreen = 1;    // nothing to show the game on (no display, no OpenGL window), or no log
const int ExitNoGameData = 2;  // a file the game cannot start without is missing or broken

class TSDL_System {
public:
  TSDL_System();
  ~TSDL_System() = default;

  std::string Caption = "KEB SDL OpenGL";
  SDL_Event Event{};
  Uint8* Keys = nullptr;  // SDL's key-state array; nil until the first key event
  Uint16 MouseX = 0, MouseY = 0;  // where the last motion or click put the pointer
  Sint16 MouseXRel = 0, MouseYRel = 0;
  Uint8 MouseButtons[4] = {0, 0, 0, 0};  // buttons 1 to 4
  bool AppActive = true;
  bool MouseFocus = true;
  bool InputFocus = true;
  bool ShowFPS = true;
  bool UseOpenGL = true;
  bool UseSDLFont = false;
  bool UseGLFonts = true;
  bool Paused = false;
  bool Running = false;
  Uint32 Width = DefaultWindowWidth;
  Uint32 Height = DefaultWindowHeight;
  Uint32 FieldOfView = 30;
  int32_t Bpp = 32;
  bool FullScreen = false;
  bool AskFullScreen = true;
  Uint32 VideoFlags = 0;
  const SDL_VideoInfo* VideoInfo = nullptr;
  SDL_Surface* Screen = nullptr;
  GLenum PolygonMode = GL_FILL;
  bool MultiTexture = false;
  bool UseStencil = false;
  SDL_Surface* FontSurface = nullptr;
  Uint32 Frames = 0;
  Uint32 FPS = 0;
  std::string FPSText;
  int64_t TimerFrequency = 0;
  float TimerResolution = 0;
  Uint32 StartTime = 0;
  bool HighResTimer = false;
  int64_t StartCount = 0;
  float NextFPSTime = 0;

  // The game's callbacks; a nil callback is skipped.
  void (*OnUpdate)() = nullptr;
  bool (*OnEvent)() = nullptr;
  void (*OnRender)() = nullptr;
  bool (*OnInitGL)() = nullptr;
  bool (*OnInitApp)() = nullptr;
  void (*OnQuit)() = nullptr;
  void (*OnKeyUp)(int32_t key) = nullptr;
  void (*OnKeyDown)(int32_t key) = nullptr;
  void (*OnMouseUp)(Uint8 button, Uint16 x, Uint16 y) = nullptr;
  void (*OnMouseDown)(Uint8 button, Uint16 x, Uint16 y) = nullptr;

  // The font stage's two builders; the program entry installs them. A font
  // switched on without its builder fails like a builder that returns false.
  bool (*OnInitSDLFont)() = nullptr;
  bool (*OnInitGLFonts)() = nullptr;
  // Looks at the game's files before SDL starts and before the full-screen
  // question; ends the program itself when one it cannot start without is
  // missing or broken.
  void (*OnCheckFiles)() = nullptr;

  // The cosine and sine of the whole degrees 0 to 360: the shell's own
  // tables, which vornamap reads without the shell.
  const double (&CosTable)[TrigDegrees] = TrigTables().Cos;
  const double (&SinTable)[TrigDegrees] = TrigTables().Sin;

  [[noreturn]] void WinMain();
  void ToggleFullScreen();
  [[noreturn]] void QuitApplication(int exitCode = ExitPlayed);
  float GetElapsedTime();

  // Steps of the run method, open for tests.
  void StartUp();          // everything before the main loop
  // The fonts, after the game's GL start-up or as one of its steps: StartUp
  // runs the font stage only when OnInitGL did not.
  void RunFontStage();
  bool FontsBuilt = false;
  void MainLoopPass();     // one pass of the main loop
  void EndApplication();   // QuitApplication without ending the process
  void SetupProjection();
  bool OpenScreen();
  void HandleEvent();
  void ResizeScreen(int w, int h);
  void WaitForEvent();     // blocks until an event waits or a signal came
  bool InitTimers();
  void BuildTrigTables();

private:
  bool Ended = false;
  int64_t CounterNow() const;
};

extern TSDL_System SDLSystem;

// SIGTERM, SIGINT or SIGHUP, once one has come; 0 before. The handlers only
// set it: the main loop and the start-up question end the program when they
// see it. A second one while the program ends ends it at once.
extern volatile sig_atomic_t TerminationSignal;
void InstallTerminationHandlers();
// Ends the program through QuitApplication when a termination signal came.
void QuitOnTerminationSignal();

// Holds the game's clock at ms, so that a frame drawn twice is the same
// frame; a negative ms lets it run on.
void HoldGameClock(float ms);

// Angle of the point (x, y) in radians, from -pi to pi.
long double Atan2(long double y, long double x);

// The blocking "Use fullscreen mode?" question; true for Yes, false for No
// and when a termination signal came.
bool AskFullScreenDialog(const std::string& title);
