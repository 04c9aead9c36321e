// The gamepad beside the keyboard, through SDL 1.2's joystick subsystem: the
// first pad found is used, and while none is open the subsystem is started
// again every few seconds, which is how SDL 1.2 finds a pad plugged in later.
// The game reads nothing of the pad but SDL's axis, hat and button events;
// the pad reports them to the input (shell/input.h) as buttons and
// directions, and the key presses and releases the game's layout gives its
// buttons take the keys' own paths.
#pragma once
#include <SDL/SDL.h>

#include <cstdint>
#include <string>
#include <vector>

#include "shell/input.h"

// A stick counts as pushed past a third of its travel; the hero's step is
// fixed, so past that it is an arrow key held.
const int16_t StickDeadZone = 11000;
// A trigger rests at the bottom of the axis or at its middle, by the driver.
const int16_t TriggerPressed = 8192;

// One joystick event reported to an input: the keys its buttons press and
// release under the layout.
std::vector<TPadKey> TakePadEvent(TInput& input, const SDL_Event& event, const TPadLayout& layout);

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
// The open pad's name; empty while none is open.
const std::string& PadName();
