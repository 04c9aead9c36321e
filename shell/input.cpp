/*
 * Merges keyboard and pad into one answer to whether a key is held. Events update the stored
 * state, Holds reads it together with SDL's key array, and EndOfUpdate then drops the short
 * presses. The free functions at the end apply this to the shared GameInput under the layout of
 * the moment.
 */
#include "shell/input.h"

#include "shell/KebSdlMain.h"

void TInput::KeyDown(int32_t key, SDLMod mods) {
  Mods = mods;
  UsingPad = false;
  if (key >= 0 && key < SDLK_LAST) PressedSinceUpdate[key] = true;
}

void TInput::KeyUp(SDLMod mods) { Mods = mods; }

void TInput::EndOfUpdate() {
  for (bool& pressed : PressedSinceUpdate) pressed = false;
}

std::vector<TPadKey> TInput::PadButton(int button, bool down, const TPadLayout& layout) {
  // A repeat of the present state yields nothing, so a trigger axis sending 9000 and then 12000
  // presses its key once.
  if (button < 0 || button >= PadButtonCount || ButtonDown[button] == down) return {};
  ButtonDown[button] = down;
  // If the layout gave key 13 at the press and gives 27 now, the release still names 13.
  const TKeyPress key = down ? layout.Buttons[button] : Pressed[button];
  Pressed[button] = down ? key : TKeyPress{0, KMOD_NONE};
  if (key.Key == 0) return {};
  return {{down, key.Key, key.Mod}};
}

void TInput::PadDirection(int direction, bool down) {
  if (direction < 0 || direction >= PadDirectionCount) return;
  DirectionDown[direction] = down;
}

void TInput::PadMoved() {
  if (!PadAtRest()) UsingPad = true;
}

void TInput::ForgetPad() {
  for (int b = 0; b < PadButtonCount; ++b) {
    ButtonDown[b] = false;
    Pressed[b] = {0, KMOD_NONE};
  }
  for (bool& down : DirectionDown) down = false;
  UsingPad = false;
}

bool TInput::PadAtRest() const {
  for (bool down : ButtonDown)
    if (down) return false;
  for (bool down : DirectionDown)
    if (down) return false;
  return true;
}

bool TInput::PadHolds(int32_t key, const TPadLayout& layout) const {
  if (layout.ChordKey != 0 && key == layout.ChordKey && ButtonDown[layout.ChordA] && ButtonDown[layout.ChordB])
    return true;
  // A button that pressed its key with a modifier does not hold the plain key.
  for (int b = 0; b < PadButtonCount; ++b)
    if (ButtonDown[b] && Pressed[b].Key == key && Pressed[b].Mod == KMOD_NONE) return true;
  for (int d = 0; d < PadDirectionCount; ++d)
    if (DirectionDown[d] && layout.Directions[d] == key) return true;
  return false;
}

bool TInput::Holds(int32_t key, const TPadLayout& layout) const {
  const Uint8* keys = SDLSystem.Keys;
  // The range test guards both arrays; while Keys is null, the presses since the last update still
  // answer.
  if (key >= 0 && key < SDLK_LAST && ((keys && keys[key]) || PressedSinceUpdate[key])) return true;
  // Directions without a key store 0, so a pushed one would otherwise match key 0.
  return key != 0 && PadHolds(key, layout);
}

// ---- The game's input ------------------------------------------------------

TInput GameInput;

namespace {

TPadLayout (*CurrentLayout)() = nullptr;

}  // namespace

void SetPadLayout(TPadLayout (*current)()) { CurrentLayout = current; }

TPadLayout CurrentPadLayout() { return CurrentLayout ? CurrentLayout() : TPadLayout{}; }

void TakeKeyEvent(const SDL_KeyboardEvent& key) {
  if (key.type == SDL_KEYDOWN)
    GameInput.KeyDown(key.keysym.sym, key.keysym.mod);
  else
    GameInput.KeyUp(key.keysym.mod);
}

void ForgetKeyPresses() { GameInput.EndOfUpdate(); }

bool KeyHeld(int32_t key) { return GameInput.Holds(key, CurrentPadLayout()); }

SDLMod KeyModifiers() { return GameInput.Mods; }

bool PadInUse() { return GameInput.PadInUse(); }
