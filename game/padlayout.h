// The pad's layout in each of the game's modes, handed to the shell's input
// (shell/input.h): out of the edit mode the face buttons are the HUD's and
// the music's switches, in it the editor's own (editor/editactions.h).
#pragma once
#include "shell/input.h"

struct TPadMode {
  bool MapView, EditMode;
};

TPadLayout PadLayoutFor(const TPadMode& mode);
// The layout of the mode the game is in now.
TPadLayout GamePadLayout();
