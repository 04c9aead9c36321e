// The table of the game's parts, and its walks.
#include "game/parts.h"

#include "shell/KebSdlMain.h"
#include "toolkit/kebsdlgl.h"

namespace {

void DrawEditorOver(TWorldView) { DrawEditorFlat(); }

}  // namespace

const TGamePart GameParts[] = {
    {"main view", nullptr, MainViewInput, TickMainView, DrawMainView, nullptr, nullptr},
    {"map view", nullptr, MapViewInput, TickViews, DrawMapView, nullptr, nullptr},
    {"HUD", nullptr, HudInput, nullptr, nullptr, DrawHud, nullptr},
    {"debug line", nullptr, DebugLineInput, nullptr, nullptr, DrawDebugLine, nullptr},
    {"editor", StartEditing, EditorInput, EditorTick, DrawEditorInWorld, DrawEditorOver, FinishEditing},
};
const size_t GamePartCount = sizeof GameParts / sizeof GameParts[0];

void StartParts() {
  for (const TGamePart& part : GameParts)
    if (part.Start) part.Start();
}

bool PartsInput(const TInputEvent& event) {
  for (size_t i = GamePartCount; i-- > 0;)
    if (GameParts[i].Input && GameParts[i].Input(event)) return true;
  return false;
}

void TickParts(float now) {
  for (size_t i = GamePartCount; i-- > 0;)
    if (GameParts[i].Tick) GameParts[i].Tick(now);
}

// The window closed meanwhile (the main view stops among its cells): the rest
// of the frame is left undrawn.
void DrawParts(TWorldView view) {
  StartFrameCount();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const TGamePart& part : GameParts)
    if (part.DrawInWorld) part.DrawInWorld(view);
  if (!SDLSystem.Running) return;
  for (const TGamePart& part : GameParts)
    if (part.DrawFlat) part.DrawFlat(view);
  glFlush();
}

void FinishParts() {
  for (size_t i = GamePartCount; i-- > 0;)
    if (GameParts[i].Finish) GameParts[i].Finish();
}
