// The editor's actions in one table: what each does, its key on the
// keyboard, its button on the pad in the edit mode, and its hints on the
// edit panel. The keyboard's handling (editor/editmode.cpp), the game's pad
// layout (game/padlayout.cpp) and the panel's line of keys all read it.
#pragma once
#include <SDL/SDL.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "shell/input.h"

enum class TEditDoes { ToggleMode, Paint, TileBack, TileOn, TakeCode, Undo, Redo, Save };

// A hint's place on its line of keys (0: not on the line) and its text.
struct TEditHint {
  int Place;
  const char* Text;
};

struct TEditAction {
  TEditDoes Does;
  TKeyPress Key;      // a Ctrl or Shift in Mod is part of the combination
  TPadButton Button;  // PadButtonCount: none
  bool Anywhere;      // acts out of the edit mode too, key and button
  const char* KeyName;
  const char* ButtonName;
  TEditHint KeyHint, PadHint;
};

extern const TEditAction EditActions[];
extern const size_t EditActionCount;

// The action a key pressed with these modifiers stands for, or nil. In the
// edit mode a key with Ctrl is a combination or nothing; Shift on [ and ]
// is the action's own (a row of tiles).
const TEditAction* EditActionForKey(int32_t key, SDLMod mods);
const TEditAction& EditAction(TEditDoes does);
// The edit panel's line of keys, for the keyboard or for the pad.
std::string EditKeysLine(bool pad);
