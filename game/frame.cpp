// One pass of the game: the update moves everything on, then the frame draws
// the view the game shows through the table of its parts.
#include "game/parts.h"
#include "hud/mapview/mapview.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "world/VornaTiles.h"

namespace {

// How long the last frame of the main view took to draw, in milliseconds;
// negative when the last frame was not one.
float LastDrawMs = -1;

// The slowest frame so far, and the frame limiter: at every view distance
// the game waits out a frame of (30 - distance) * 1.25 ms, the time the
// frame took to draw included.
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

void GameUpdate() {
  PaceFrame();
  WarmUpAfterFirstFrame();
  QuitOnEscape();
  SteerAndTickParts(SDLSystem.GetElapsedTime());
}

void RenderMainView() { DrawParts(TWorldView::Main); }
void RenderMapView() { DrawParts(TWorldView::Map); }

// A window closed earlier in this pass (its close button, Escape, a signal)
// is not drawn into again.
void DrawFrame() {
  if (!SDLSystem.Running) return;
  const TWorldView view = ShownView();
  const float t0 = SDLSystem.GetElapsedTime();
  DrawParts(view);
  if (view == TWorldView::Main) LastDrawMs = SDLSystem.GetElapsedTime() - t0;
}
