// One pass of the game: the update moves everything on, then the frame draws
// the view the game shows through the table of its parts.
#include <algorithm>

#include "actors/brekdef.h"
#include "game/parts.h"
#include "hud/mapcamera.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "shell/pad.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

TWorldView ShownView = TWorldView::Main;

namespace {

// The world has lain flat for a frame: the map takes over in the next.
bool WorldLiesFlat = false;

// How long the last frame of the main view took to draw, in milliseconds;
// negative when the last frame was not one.
float LastDrawMs = -1;

// The slowest frame so far, and the frame limiter: below fifteen cells of view
// distance the game waits out a frame of (30 - distance) * 1.25 ms.
void PaceFrame() {
  if (LastDrawMs < 0) return;
  const float dt = LastDrawMs;
  LastDrawMs = -1;
  if (dt > MaxFrameTime) MaxFrameTime = dt;
  if (!LimitFrameRate || MapView) return;
  const int wait = static_cast<int>((30 - ViewDistance) * 1.25f - dt);
  if (wait > 0) SDL_Delay(wait);
}

}  // namespace

void SwitchView() {
  MapView = !MapView;
  Map.MapOffsetX = 0;
  Map.MapOffsetZ = 0;
  Map.MapZoom = 0;
  Map.MapTransition = 0;
  Map.MapRadius = 6;
  WorldLiesFlat = false;
  SDLSystem.Paused = MapView;  // everyone stands still while the map is on
  if (!MapView) ShownView = TWorldView::Main;
}

void TiltMapOn() {
  if (Map.MapTransition < 179) Map.MapTransition += 3;
}

// Into the map, the world flattens over 30 frames and lies flat one more; the
// map then tilts from edge-on to flat over 30 frames, and holds.
void TickViews(float) {
  if (!MapView) return;
  if (ShownView == TWorldView::Map) {
    TiltMapOn();
  } else if (Map.MapTransition < 90) {
    Map.MapTransition += 3;
  } else if (!WorldLiesFlat) {
    WorldLiesFlat = true;
  } else {
    ShownView = TWorldView::Map;
  }
}

void GameUpdate() {
  PaceFrame();
  WarmUpAfterFirstFrame();
  if (SDLSystem.Keys) {
    if (KeyHeld(SDLK_ESCAPE)) SDLSystem.QuitApplication();
    MoveHero();
    MapCameraTick(SDLSystem.GetElapsedTime());
  }
  TickParts(SDLSystem.GetElapsedTime());
}

void RenderMainView() { DrawParts(TWorldView::Main); }
void RenderMapView() { DrawParts(TWorldView::Map); }

void DrawFrame() {
  const float t0 = SDLSystem.GetElapsedTime();
  DrawParts(ShownView);
  if (ShownView == TWorldView::Main && SDLSystem.Running) LastDrawMs = SDLSystem.GetElapsedTime() - t0;
}
