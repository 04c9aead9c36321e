#include "game/padlayout.h"

#include "editor/editactions.h"
#include "shell/Switches.h"

namespace {

TKeyPress Press(int32_t key) { return {key, KMOD_NONE}; }

}  // namespace

// The shoulders and triggers zoom the map; in the edit mode the shoulders
// step the tile instead. The left stick and the cross walk and turn; the
// right stick turns, and in the map view scrolls as the left one does. Back
// and Start together are Escape.
TPadLayout PadLayoutFor(const TPadMode& mode) {
  TPadLayout layout = {};
  TKeyPress* button = layout.Buttons;
  button[PadA] = Press(SDLK_SPACE);
  button[PadB] = Press(SDLK_b);
  button[PadX] = Press(SDLK_c);
  button[PadY] = Press(SDLK_t);
  button[PadBack] = Press(SDLK_TAB);
  button[PadStart] = Press(SDLK_p);
  if (mode.MapView) {
    button[PadLB] = button[PadLT] = Press(SDLK_PAGEUP);
    button[PadRB] = button[PadRT] = Press(SDLK_PAGEDOWN);
  }
  for (size_t i = 0; i < EditActionCount; ++i) {
    const TEditAction& action = EditActions[i];
    if (action.Button < PadButtonCount && (mode.EditMode || action.Anywhere)) button[action.Button] = action.Key;
  }
  int32_t* direction = layout.Directions;
  direction[LeftStickUp] = direction[CrossUp] = SDLK_UP;
  direction[LeftStickDown] = direction[CrossDown] = SDLK_DOWN;
  direction[LeftStickLeft] = direction[CrossLeft] = direction[RightStickLeft] = SDLK_LEFT;
  direction[LeftStickRight] = direction[CrossRight] = direction[RightStickRight] = SDLK_RIGHT;
  if (mode.MapView) {
    direction[RightStickUp] = SDLK_UP;
    direction[RightStickDown] = SDLK_DOWN;
  }
  layout.ChordA = PadBack;
  layout.ChordB = PadStart;
  layout.ChordKey = SDLK_ESCAPE;
  return layout;
}

TPadLayout GamePadLayout() { return PadLayoutFor({MapView, EditMode}); }
