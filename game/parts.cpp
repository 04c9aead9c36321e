// The table of the game's parts, and its walks.
#include "game/parts.h"

#include "hud/mapview/mapview.h"
#include "shell/KebSdlMain.h"
#include "toolkit/kebsdlgl.h"

namespace {

// Fits the editor's flat draw, which takes no view, to the table's DrawFlat signature.
void DrawEditorOver(TWorldView) { DrawEditorFlat(); }

}  // namespace

const TGamePart GameParts[] = {
    {"main view", InMainView, nullptr, MainViewInput, SteerHero, TickMainView, DrawMainView, nullptr, nullptr},
    {"map view", InMapView, nullptr, MapViewInput, SteerMapView, TickMapView, DrawMapView, nullptr, nullptr},
    {"HUD", InMainView, nullptr, HudInput, nullptr, nullptr, nullptr, DrawHud, nullptr},
    {"debug line", InBothViews, nullptr, DebugLineInput, nullptr, nullptr, nullptr, DrawDebugLine, nullptr},
    {"editor", InBothViews, StartEditing, EditorInput, nullptr, EditorTick, DrawEditorInWorld, DrawEditorOver,
     FinishEditing},
};
// Counted here, where the array's size is known; the header declares it without a bound.
const size_t GamePartCount = sizeof GameParts / sizeof GameParts[0];

void StartParts() {
  for (const TGamePart& part : GameParts)
    if (part.Start) part.Start();
}

bool PartsInput(const TInputEvent& event) {
  // The test comes before the decrement, so the unsigned index runs 4 to 0 without wrapping.
  for (size_t i = GamePartCount; i-- > 0;)
    if (GameParts[i].Input && GameParts[i].Input(event)) return true;
  return false;
}

void SteerAndTickParts(float now) {
  // Views is not consulted here: both views' doors are called whichever view shows.
  for (size_t i = GamePartCount; i-- > 0;)
    if (GameParts[i].Steer) GameParts[i].Steer(now);
  for (size_t i = GamePartCount; i-- > 0;)
    if (GameParts[i].Tick) GameParts[i].Tick(now);
}

void DrawParts(TWorldView view) {
  // The editor's Views, 3, meets either mask; the HUD's, 1, gives 0 against the map's 2.
  const unsigned mask = view == TWorldView::Main ? InMainView : InMapView;
  StartFrameCount();
  // The viewport does not limit this clear, even when the warm-up draws into a corner.
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  for (const TGamePart& part : GameParts)
    if ((part.Views & mask) && part.DrawInWorld) part.DrawInWorld(view);
  for (const TGamePart& part : GameParts)
    if ((part.Views & mask) && part.DrawFlat) part.DrawFlat(view);
  glFlush();
}

void FinishParts() {
  // Shutdown comes here even after a start-up that stopped early, so a Finish may run without its
  // Start.
  for (size_t i = GamePartCount; i-- > 0;)
    if (GameParts[i].Finish) GameParts[i].Finish();
}
