// The keys and mouse buttons: each passes the editor first, here; the
// game's switches act once on release, F1 once on each press, held keys
// act every drawn frame.
#include "actors/brekdef.h"
#include "editor/editor.h"
#include "game/game.h"
#include "hud/mapcamera.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

static void ToggleMapView() {
  MapView = !MapView;
  Map.MapOffsetX = 0;
  Map.MapOffsetZ = 0;
  Map.MapZoom = 0;
  Map.MapTransition = 0;
  Map.MapRadius = 6;
  if (MapView) {
    SDLSystem.Paused = true;  // while the main view flattens the world into the map
  } else {
    SDLSystem.OnRender = RenderMainView;
    SDLSystem.Paused = false;
  }
}

static void ToggleMusic() {
  MusicOn = !MusicOn;
  if (MusicOn)
    PlayMusic();
  else
    StopMusic();
}

static void ChangeViewDistance(int32_t step) {
  if (step > 0 && ViewDistance < 15) ViewDistance += 1;
  if (step < 0 && ViewDistance > 4) ViewDistance -= 1;
  ComputeViewTables();
  SetFogRange();
}

static void KeyReleased(int32_t key) {
  switch (key) {
    case SDLK_TAB: ToggleMapView(); break;
    case SDLK_b: ToggleMusic(); break;
    case SDLK_c: ShowCompass = !ShowCompass; break;
    case SDLK_d: ShowDebug = !ShowDebug; break;
    case SDLK_f:
      Fog.FogEnabled = !Fog.FogEnabled;
      ApplyFog();
      break;
    case SDLK_l: ShowFlare = !ShowFlare; break;
    case SDLK_p: SDLSystem.Paused = !SDLSystem.Paused; break;
    case SDLK_r: LimitFrameRate = !LimitFrameRate; break;
    case SDLK_t:
      CompassStyle += 1;
      if (CompassStyle >= CompassStyleCount) CompassStyle = 0;
      break;
    case SDLK_w: SDLSystem.PolygonMode = SDLSystem.PolygonMode == GL_FILL ? GL_LINE : GL_FILL; break;
    case SDLK_x: ChangeViewDistance(+1); break;
    case SDLK_z: ChangeViewDistance(-1); break;
    default: break;
  }
}

// What the editor does not take goes on to the game's switches. F1 is taken
// from the press itself: the switch resets SDL's key-state array, so the
// array cannot tell a held F1 from a new press.
static void Input(const TInputEvent& event) {
  if (EditorInput(event)) return;
  if (event.Kind == TInputEvent::KeyDown && event.Key == SDLK_F1) SDLSystem.ToggleFullScreen();
  if (event.Kind == TInputEvent::KeyUp) KeyReleased(event.Key);
}

void GameKeyDown(int32_t key) { Input({TInputEvent::KeyDown, key, 0, 0, 0}); }
void GameKeyUp(int32_t key) { Input({TInputEvent::KeyUp, key, 0, 0, 0}); }
void GameMouseDown(Uint8 button, Uint16 x, Uint16 y) { Input({TInputEvent::MouseDown, 0, button, x, y}); }
void GameMouseUp(Uint8 button, Uint16 x, Uint16 y) { Input({TInputEvent::MouseUp, 0, button, x, y}); }

void GameUpdate() {
  WarmUpAfterFirstFrame();
  const Uint8* keys = SDLSystem.Keys;
  if (!keys) return;
  if (keys[SDLK_ESCAPE]) SDLSystem.QuitApplication();
  MoveHero();
  MapCameraTick(SDLSystem.GetElapsedTime());
  EditorTick(SDLSystem.GetElapsedTime());
}
