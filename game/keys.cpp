// The keys and mouse buttons: each passes the game's parts first, from the
// top down (game/parts.cpp); the game's own switches act once on release, F1
// once on each press, held keys act every drawn frame; Escape quits while
// held.
#include "actors/brekdef.h"
#include "game/game.h"
#include "game/parts.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "shell/input.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

static void ToggleMusic() {
  MusicOn = !MusicOn;
  if (MusicOn)
    PlayMusic();
  else
    StopMusic();
}

static void KeyReleased(int32_t key) {
  switch (key) {
    case SDLK_b: ToggleMusic(); break;
    case SDLK_p: SDLSystem.Paused = !SDLSystem.Paused; break;
    case SDLK_r: LimitFrameRate = !LimitFrameRate; break;
    default: break;
  }
}

// What no part takes goes on to the game's own switches. F1 is taken from
// the press itself: the switch resets SDL's key-state array, so the array
// cannot tell a held F1 from a new press.
static void Input(const TInputEvent& event) {
  if (PartsInput(event)) return;
  if (event.Kind == TInputEvent::KeyDown && event.Key == SDLK_F1) SDLSystem.ToggleFullScreen();
  if (event.Kind == TInputEvent::KeyUp) KeyReleased(event.Key);
}

void QuitOnEscape() {
  if (KeyHeld(SDLK_ESCAPE)) SDLSystem.QuitApplication();
}

void GameKeyDown(int32_t key) { Input({TInputEvent::KeyDown, key, 0, 0, 0}); }
void GameKeyUp(int32_t key) { Input({TInputEvent::KeyUp, key, 0, 0, 0}); }
void GameMouseDown(Uint8 button, Uint16 x, Uint16 y) { Input({TInputEvent::MouseDown, 0, button, x, y}); }
void GameMouseUp(Uint8 button, Uint16 x, Uint16 y) { Input({TInputEvent::MouseUp, 0, button, x, y}); }
