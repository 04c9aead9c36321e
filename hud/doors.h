// What the doors of the game's parts take: a key or mouse button as the
// shell hands it over, and the view a frame draws.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>

struct TInputEvent {
  enum TKind { KeyDown, KeyUp, MouseDown, MouseUp } Kind;
  int32_t Key;
  Uint8 Button;
  Uint16 X, Y;
};

enum class TWorldView { Main, Map };
