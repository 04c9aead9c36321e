// What is held, in one place: the keyboard's keys (SDL's key-state array,
// SDLSystem.Keys, and the keys pressed since the last update), the pad's
// buttons and directions, and the modifiers of the key being handled. The
// keyboard's events and the pad's feed it; the movement, the map's
// scrolling, painting and Escape ask it each pass. What a pad's button
// stands for is the game's: it hands the shell a layout.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <vector>

// The usual pad, in the kernel's order; the triggers, which SDL gives as
// axes, count as two more buttons once pressed past half their travel.
enum TPadButton { PadA, PadB, PadX, PadY, PadLB, PadRB, PadBack, PadStart, PadGuide, PadL3, PadR3, PadLT, PadRT, PadButtonCount };
enum TPadAxis { PadLX, PadLY, PadLTAxis, PadRX, PadRY, PadRTAxis, PadAxisCount };
// Each way the two sticks and the cross are pushed.
enum TPadDirection {
  LeftStickUp, LeftStickDown, LeftStickLeft, LeftStickRight,
  RightStickUp, RightStickDown, RightStickLeft, RightStickRight,
  CrossUp, CrossDown, CrossLeft, CrossRight, PadDirectionCount
};

// A key with the modifiers it comes with.
struct TKeyPress {
  int32_t Key;  // 0 for none
  SDLMod Mod;
};

// A key the pad presses or releases.
struct TPadKey {
  bool Down;
  int32_t Key;
  SDLMod Mod;
};

// What the pad stands for in one of the game's modes.
struct TPadLayout {
  TKeyPress Buttons[PadButtonCount];      // the key each button presses
  int32_t Directions[PadDirectionCount];  // the key each direction holds, 0 for none
  // Two buttons held together hold a key of their own (0 for none).
  TPadButton ChordA, ChordB;
  int32_t ChordKey;
};

class TInput {
public:
  // The keyboard: a key went down or up, with its modifiers. A key pressed
  // counts as held until the pass's update has run, so a press and release
  // between two passes still acts.
  void KeyDown(int32_t key, SDLMod mods);
  void KeyUp(SDLMod mods);
  void EndOfUpdate();
  // The pad: a button or a direction went down or up. A button presses the
  // key the layout gives it and releases, later, the key it pressed,
  // whatever the mode has become since; a direction only holds.
  std::vector<TPadKey> PadButton(int button, bool down, const TPadLayout& layout);
  void PadDirection(int direction, bool down);
  // After each of the pad's events: a pad not at rest is the device in use.
  void PadMoved();
  void ForgetPad();  // the pad is gone: nothing of it stays held
  bool PadAtRest() const;
  bool PadInUse() const { return UsingPad; }

  // Held on the keyboard or by the pad; a direction follows the layout it
  // is read in, a button the key it pressed.
  bool Holds(int32_t key, const TPadLayout& layout) const;
  // The modifiers of the key being handled: the keyboard's as they were
  // when the key went down (the game takes one event a pass, so SDL's live
  // state may be past them), or those the pad's button presses with.
  SDLMod Mods = KMOD_NONE;

private:
  bool PadHolds(int32_t key, const TPadLayout& layout) const;
  bool PressedSinceUpdate[SDLK_LAST] = {};
  bool ButtonDown[PadButtonCount] = {};
  TKeyPress Pressed[PadButtonCount] = {};  // what each held button pressed
  bool DirectionDown[PadDirectionCount] = {};
  bool UsingPad = false;
};

// ---- The game's input ------------------------------------------------------
extern TInput GameInput;
// The game hands over the layout of its present mode; until it does the
// pad presses and holds nothing.
void SetPadLayout(TPadLayout (*current)());
TPadLayout CurrentPadLayout();
// What the shell's loop feeds in.
void TakeKeyEvent(const SDL_KeyboardEvent& key);
void ForgetKeyPresses();  // after the pass's update
// A key held on the keyboard or by the pad.
bool KeyHeld(int32_t key);
// The modifiers of the key being handled.
SDLMod KeyModifiers();
// The last press came from the pad (the edit panel then shows its buttons).
bool PadInUse();
