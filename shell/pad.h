// The gamepad beside the keyboard, through SDL 1.2's joystick subsystem: the
// first pad found is used, and while none is open the subsystem is started
// again every few seconds, which is how SDL 1.2 finds a pad plugged in later.
// The game reads nothing of the pad but SDL's axis, hat and button events;
// from them the pad makes key presses and releases that take the keys' own
// paths, and holds keys that are read each pass as held keys are.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

// The usual pad, in the kernel's order; the triggers, which SDL gives as
// axes, count as two more buttons once pressed past half their travel.
enum TPadButton { PadA, PadB, PadX, PadY, PadLB, PadRB, PadBack, PadStart, PadGuide, PadL3, PadR3, PadLT, PadRT, PadButtonCount };
enum TPadAxis { PadLX, PadLY, PadLTAxis, PadRX, PadRY, PadRTAxis, PadAxisCount };

// A stick counts as pushed past a third of its travel; the hero's step is
// fixed, so past that it is an arrow key held.
const int16_t StickDeadZone = 11000;
// A trigger rests at the bottom of the axis or at its middle, by the driver.
const int16_t TriggerPressed = 8192;

// What the pad's buttons stand for depends on the view and the edit mode.
struct TPadMode {
  bool MapView, EditMode;
};

// A key the pad presses or releases, with the modifiers it comes with.
struct TPadKey {
  bool Down;
  int32_t Key;
  SDLMod Mod;
};

// The layout: the key a button presses in a mode (Key 0 for none).
TPadKey PadButtonKey(int button, const TPadMode& mode);

// One pad's held state, built from its events alone.
class TPad {
public:
  // The keys one joystick event presses and releases.
  std::vector<TPadKey> Take(const SDL_Event& event, const TPadMode& mode);
  // Held as a key of the keyboard is held: a direction of the sticks or the
  // cross, a held button's key, and Escape while Back and Start are both held.
  bool Holds(int32_t key, const TPadMode& mode) const;
  bool AtRest() const;
  void Forget();  // the pad is gone: nothing stays held

private:
  std::vector<TPadKey> Button(int button, bool down, const TPadMode& mode);
  bool DirectionHeld(int32_t key, const TPadMode& mode) const;
  int16_t Axes[PadAxisCount] = {};
  Uint8 Hat = SDL_HAT_CENTERED;
  bool Down[PadButtonCount] = {};
  TPadKey Pressed[PadButtonCount] = {};  // what each held button pressed
};

// ---- The game's pad --------------------------------------------------------
// Starts the joystick subsystem beside the video and takes the first pad;
// a failure is logged once and the game goes on with the keyboard.
void StartPad();
// Each pass: looks again for a pad every few seconds while none is open, or
// while the open one has said nothing for as long (so a pad pulled out is
// noticed and logged). The pad taken and the pad lost are logged by name.
void LookForPad(Uint32 ticks);
// A joystick event from SDL's queue: the keys it presses and releases go to
// the shell's key callbacks as the keyboard's do.
void TakePadEvent(const SDL_Event& event);
// A key of the keyboard went down: the keyboard is the device in use again,
// and the key counts as held until the pass's update has run, so a press
// and release between two passes still acts.
void NoteKeyPressed(int32_t key);
// After the pass's update: the presses counted as held are let go.
void ForgetKeyPresses();
// The last press came from the pad (the edit panel then shows its buttons).
bool PadInUse();
// A key held on the keyboard or by the pad: what the movement, the map's
// scrolling, painting and Escape read each pass.
bool KeyHeld(int32_t key);
// The open pad's name; empty while none is open.
const std::string& PadName();
