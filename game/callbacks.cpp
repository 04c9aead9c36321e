/*
 * Hands the game's functions for start-up, input, updating, drawing and shutdown to SDLSystem as
 * callbacks, and sets the pad layout.
 */
#include "game/game.h"
#include "game/padlayout.h"
#include "shell/KebSdlMain.h"
#include "toolkit/kebsdlgl.h"

void InstallGameCallbacks() {
  // These assignments only store handlers, so they must come before SDLSystem first needs them.
  SDLSystem.OnCheckFiles = CheckWorldFile;
  SDLSystem.OnInitApp = MyInitalize;
  SDLSystem.OnInitGL = GameInitGL;
  SDLSystem.OnQuit = GameShutdown;
  SDLSystem.OnUpdate = GameUpdate;
  SDLSystem.OnKeyUp = GameKeyUp;
  SDLSystem.OnKeyDown = GameKeyDown;
  SDLSystem.OnMouseDown = GameMouseDown;
  SDLSystem.OnMouseUp = GameMouseUp;
  SDLSystem.OnRender = DrawFrame;
  SDLSystem.OnInitSDLFont = InitSDLFont;
  SDLSystem.OnInitGLFonts = InitGLFonts;
  SetPadLayout(GamePadLayout);
}
