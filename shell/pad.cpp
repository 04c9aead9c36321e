#include "shell/pad.h"

#include <cstdlib>

#include "shell/KebSdlMain.h"
#include "shell/Logger.h"

namespace {

bool Pushed(int16_t value, int sign) { return sign < 0 ? value < -StickDeadZone : value > StickDeadZone; }

// A stick's axis holds one of its two directions, or neither.
void StickAxis(TInput& input, int16_t value, int negative, int positive) {
  input.PadDirection(negative, Pushed(value, -1));
  input.PadDirection(positive, Pushed(value, +1));
}

std::vector<TPadKey> Take(TInput& input, const SDL_Event& event, const TPadLayout& layout) {
  switch (event.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (event.jbutton.button >= PadLT) return {};
      return input.PadButton(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN, layout);
    case SDL_JOYHATMOTION:
      if (event.jhat.hat != 0) return {};
      input.PadDirection(CrossUp, event.jhat.value & SDL_HAT_UP);
      input.PadDirection(CrossDown, event.jhat.value & SDL_HAT_DOWN);
      input.PadDirection(CrossLeft, event.jhat.value & SDL_HAT_LEFT);
      input.PadDirection(CrossRight, event.jhat.value & SDL_HAT_RIGHT);
      return {};
    case SDL_JOYAXISMOTION: {
      const int16_t value = event.jaxis.value;
      switch (event.jaxis.axis) {
        case PadLX: StickAxis(input, value, LeftStickLeft, LeftStickRight); return {};
        case PadLY: StickAxis(input, value, LeftStickUp, LeftStickDown); return {};
        case PadRX: StickAxis(input, value, RightStickLeft, RightStickRight); return {};
        case PadRY: StickAxis(input, value, RightStickUp, RightStickDown); return {};
        case PadLTAxis: return input.PadButton(PadLT, value > TriggerPressed, layout);
        case PadRTAxis: return input.PadButton(PadRT, value > TriggerPressed, layout);
        default: return {};
      }
    }
    default: return {};
  }
}

}  // namespace

std::vector<TPadKey> TakePadEvent(TInput& input, const SDL_Event& event, const TPadLayout& layout) {
  std::vector<TPadKey> keys = Take(input, event, layout);
  input.PadMoved();
  return keys;
}

// ---- The game's pad --------------------------------------------------------

namespace {

const Uint32 LookAgainMs = 3000;

bool PadOpen = false, FailureLogged = false;
std::string OpenName;
Uint32 NextLook = 0, LastPadEvent = 0;

// A pad's name is the device's own: printable characters, bounded.
std::string ShownName(const char* name) {
  std::string shown;
  for (const char* c = name ? name : ""; *c && shown.size() < 80; ++c)
    shown += (*c >= 32 && *c < 127) ? *c : '?';
  return shown.empty() ? "(unnamed)" : shown;
}

void LosePad() {
  if (!PadOpen) return;
  Log.LogStatus("Gamepad lost: " + OpenName, "LookForPad");
  GameInput.ForgetPad();
  PadOpen = false;
  OpenName.clear();
}

// Starting the subsystem again closes the open pad; the same pad found
// again keeps what it holds.
void RestartJoysticks() {
  if (SDL_WasInit(SDL_INIT_JOYSTICK)) SDL_QuitSubSystem(SDL_INIT_JOYSTICK);
  if (SDL_InitSubSystem(SDL_INIT_JOYSTICK) < 0) {
    if (!FailureLogged) Log.LogError(FormatMsg("Unable to start the joystick subsystem: %s", SDL_GetError()), "StartPad");
    FailureLogged = true;
    LosePad();
    return;
  }
  // Setting an event state in SDL 1.2 empties the whole event queue (keys,
  // resizes): only ask for joystick events when they are off.
  if (SDL_JoystickEventState(SDL_QUERY) != SDL_ENABLE) SDL_JoystickEventState(SDL_ENABLE);
  SDL_Joystick* pad = SDL_NumJoysticks() > 0 ? SDL_JoystickOpen(0) : nullptr;
  const std::string name = pad ? ShownName(SDL_JoystickName(0)) : "";
  if (PadOpen && name != OpenName) LosePad();
  if (pad && !PadOpen) Log.LogStatus("Gamepad taken: " + name, "LookForPad");
  PadOpen = pad != nullptr;
  OpenName = name;
}

// The key goes to the shell's key callback with the modifiers the button
// presses it with.
void SendKey(const TPadKey& key) {
  const SDLMod mods = GameInput.Mods;
  GameInput.Mods = key.Mod;
  auto handler = key.Down ? SDLSystem.OnKeyDown : SDLSystem.OnKeyUp;
  if (handler) handler(key.Key);
  GameInput.Mods = mods;
}

}  // namespace

// Over SDL 2 (sdl12-compat) a pad may be read through its HID driver, which
// numbers buttons and axes its own way; through the kernel's event device,
// as classic SDL 1.2 reads every pad, it has the kernel's order the layout
// follows.
void StartPad() {
  setenv("SDL_JOYSTICK_HIDAPI", "0", 0);
  RestartJoysticks();
  NextLook = SDL_GetTicks() + LookAgainMs;
}

// Classic SDL 1.2 drops the joystick events still queued when its subsystem
// stops, so a look waits until they are taken.
void LookForPad(Uint32 ticks) {
  if (static_cast<int32_t>(ticks - NextLook) < 0) return;
  if (PadOpen && ticks - LastPadEvent < LookAgainMs) {
    NextLook = LastPadEvent + LookAgainMs;
    return;
  }
  SDL_Event waiting;
  if (SDL_PeepEvents(&waiting, 1, SDL_PEEKEVENT, SDL_JOYEVENTMASK) > 0) return;
  NextLook = ticks + LookAgainMs;
  RestartJoysticks();
}

void TakePadEvent(const SDL_Event& event) {
  LastPadEvent = SDL_GetTicks();
  SDLSystem.Keys = SDL_GetKeyState(nullptr);
  for (const TPadKey& key : TakePadEvent(GameInput, event, CurrentPadLayout())) SendKey(key);
}

const std::string& PadName() { return OpenName; }
