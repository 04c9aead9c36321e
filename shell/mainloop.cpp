// The main loop: a pass takes one event, then updates and draws the game.
#include <string>

#include "shell/KebSdlMain.h"
#include "shell/input.h"
#include "shell/pad.h"

void TSDL_System::WinMain() {
  StartUp();
  Running = true;
  while (Running) MainLoopPass();
  QuitApplication();
}

void TSDL_System::MainLoopPass() {
  QuitOnTerminationSignal();
  LookForPad(SDL_GetTicks());
  if (SDL_PollEvent(&Event) == 1) HandleEvent();
  if (!AppActive) {
    WaitForEvent();
  } else {
    if (OnUpdate) OnUpdate();
    ForgetKeyPresses();
    if (OnRender) OnRender();
    if (UseOpenGL)
      SDL_GL_SwapBuffers();
    else
      SDL_Flip(Screen);
  }
  if (ShowFPS) ++Frames;
  if (GetElapsedTime() > NextFPSTime) {
    NextFPSTime = GetElapsedTime() + 1000;
    if (ShowFPS) {
      FPS = Frames;
      FPSText = "FPS [" + std::to_string(Frames) + "]";
      std::string text = Caption + "   " + FPSText;
      SDL_WM_SetCaption(text.c_str(), nullptr);
      Frames = 0;
    }
  }
}

void TSDL_System::HandleEvent() {
  if (OnEvent && OnEvent()) return;
  switch (Event.type) {
    case SDL_ACTIVEEVENT:
      if (Event.active.state & SDL_APPACTIVE) AppActive = Event.active.gain != 0;
      if (Event.active.state & SDL_APPMOUSEFOCUS) MouseFocus = Event.active.gain != 0;
      if (Event.active.state & SDL_APPINPUTFOCUS) InputFocus = Event.active.gain != 0;
      break;
    case SDL_KEYDOWN:
      Keys = SDL_GetKeyState(nullptr);
      TakeKeyEvent(Event.key);
      if (OnKeyDown) OnKeyDown(Event.key.keysym.sym);
      break;
    case SDL_KEYUP:
      Keys = SDL_GetKeyState(nullptr);
      TakeKeyEvent(Event.key);
      if (OnKeyUp) OnKeyUp(Event.key.keysym.sym);
      break;
    case SDL_JOYAXISMOTION:
    case SDL_JOYHATMOTION:
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      TakePadEvent(Event);
      break;
    case SDL_MOUSEMOTION:
      MouseX = Event.motion.x;
      MouseY = Event.motion.y;
      MouseXRel = Event.motion.xrel;
      MouseYRel = Event.motion.yrel;
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
      // The wheel arrives as buttons 4 and 5; only buttons 1 to 4 have a slot.
      Uint8 button = Event.button.button;
      if (button >= 1 && button <= 4) MouseButtons[button - 1] = Event.button.state;
      // A click may come with no motion before it: the click says where the pointer is.
      MouseX = Event.button.x;
      MouseY = Event.button.y;
      auto handler = Event.type == SDL_MOUSEBUTTONDOWN ? OnMouseDown : OnMouseUp;
      if (handler) handler(button, Event.button.x, Event.button.y);
      break;
    }
    case SDL_QUIT:
      Running = false;
      break;
    case SDL_VIDEORESIZE:
      ResizeScreen(Event.resize.w, Event.resize.h);
      break;
    default:
      break;
  }
}

// SDL_WaitEvent(NULL) as SDL 1.2 does it, pumping and napping 10 ms, but
// giving up for a termination signal.
void TSDL_System::WaitForEvent() {
  SDL_Event waiting;
  while (!TerminationSignal) {
    SDL_PumpEvents();
    if (SDL_PeepEvents(&waiting, 1, SDL_PEEKEVENT, SDL_ALLEVENTS) > 0) return;
    SDL_Delay(10);
  }
}
