#include "shell/pad.h"

#include <cstdlib>

#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "shell/Switches.h"

namespace {

TPadKey Press(int32_t key, SDLMod mod = KMOD_NONE) { return {true, key, mod}; }
const TPadKey None = {true, 0, KMOD_NONE};

bool Pushed(int16_t value, int sign) { return sign < 0 ? value < -StickDeadZone : value > StickDeadZone; }

}  // namespace

// Out of the edit mode the face buttons are the HUD's and the music's
// switches; in it they are the editor's keys. The shoulders and triggers
// zoom the map; in the edit mode the shoulders step the tile instead.
TPadKey PadButtonKey(int button, const TPadMode& mode) {
  const bool edit = mode.EditMode, map = mode.MapView;
  switch (button) {
    case PadA: return Press(SDLK_SPACE);
    case PadB: return edit ? Press(SDLK_z, KMOD_LCTRL) : Press(SDLK_b);
    case PadX: return edit ? Press(SDLK_g) : Press(SDLK_c);
    case PadY: return edit ? Press(SDLK_s, KMOD_LCTRL) : Press(SDLK_t);
    case PadLB: return edit ? Press(SDLK_LEFTBRACKET) : map ? Press(SDLK_PAGEUP) : None;
    case PadRB: return edit ? Press(SDLK_RIGHTBRACKET) : map ? Press(SDLK_PAGEDOWN) : None;
    case PadBack: return Press(SDLK_TAB);
    case PadStart: return Press(SDLK_p);
    case PadL3: return Press(SDLK_F2);
    case PadR3: return edit ? Press(SDLK_y, KMOD_LCTRL) : None;
    case PadLT: return map ? Press(SDLK_PAGEUP) : None;
    case PadRT: return map ? Press(SDLK_PAGEDOWN) : None;
    default: return None;
  }
}

// A button releases the key it pressed, whatever the mode has become since.
std::vector<TPadKey> TPad::Button(int button, bool down, const TPadMode& mode) {
  if (Down[button] == down) return {};
  Down[button] = down;
  TPadKey key = down ? PadButtonKey(button, mode) : Pressed[button];
  Pressed[button] = down ? key : None;
  if (key.Key == 0) return {};
  key.Down = down;
  return {key};
}

std::vector<TPadKey> TPad::Take(const SDL_Event& event, const TPadMode& mode) {
  switch (event.type) {
    case SDL_JOYBUTTONDOWN:
    case SDL_JOYBUTTONUP:
      if (event.jbutton.button >= PadLT) return {};
      return Button(event.jbutton.button, event.type == SDL_JOYBUTTONDOWN, mode);
    case SDL_JOYHATMOTION:
      if (event.jhat.hat == 0) Hat = event.jhat.value;
      return {};
    case SDL_JOYAXISMOTION: {
      const Uint8 axis = event.jaxis.axis;
      if (axis >= PadAxisCount) return {};
      Axes[axis] = event.jaxis.value;
      if (axis == PadLTAxis) return Button(PadLT, Axes[axis] > TriggerPressed, mode);
      if (axis == PadRTAxis) return Button(PadRT, Axes[axis] > TriggerPressed, mode);
      return {};
    }
    default: return {};
  }
}

// The left stick and the cross walk and turn; the right stick turns, and in
// the map view scrolls as the left one does.
bool TPad::DirectionHeld(int32_t key, const TPadMode& mode) const {
  switch (key) {
    case SDLK_UP: return Pushed(Axes[PadLY], -1) || (Hat & SDL_HAT_UP) || (mode.MapView && Pushed(Axes[PadRY], -1));
    case SDLK_DOWN: return Pushed(Axes[PadLY], +1) || (Hat & SDL_HAT_DOWN) || (mode.MapView && Pushed(Axes[PadRY], +1));
    case SDLK_LEFT: return Pushed(Axes[PadLX], -1) || (Hat & SDL_HAT_LEFT) || Pushed(Axes[PadRX], -1);
    case SDLK_RIGHT: return Pushed(Axes[PadLX], +1) || (Hat & SDL_HAT_RIGHT) || Pushed(Axes[PadRX], +1);
    default: return false;
  }
}

bool TPad::Holds(int32_t key, const TPadMode& mode) const {
  if (key == SDLK_ESCAPE && Down[PadBack] && Down[PadStart]) return true;
  for (int b = 0; b < PadButtonCount; ++b)
    if (Down[b] && Pressed[b].Key == key && Pressed[b].Mod == KMOD_NONE) return true;
  return DirectionHeld(key, mode);
}

bool TPad::AtRest() const {
  for (bool down : Down)
    if (down) return false;
  for (int axis : {PadLX, PadLY, PadRX, PadRY})
    if (std::abs(Axes[axis]) > StickDeadZone) return false;
  return Hat == SDL_HAT_CENTERED;
}

void TPad::Forget() { *this = TPad(); }

// ---- The game's pad --------------------------------------------------------

namespace {

const Uint32 LookAgainMs = 3000;

TPad GamePad;
bool PadOpen = false, FailureLogged = false, UsingPad = false;
bool KeyPressedThisPass[SDLK_LAST] = {};
std::string OpenName;
Uint32 NextLook = 0, LastPadEvent = 0;

TPadMode Mode() { return {MapView, EditMode}; }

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
  GamePad.Forget();
  PadOpen = UsingPad = false;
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

void SendKey(const TPadKey& key) {
  const SDL_Event taken = SDLSystem.Event;
  SDL_Event& e = SDLSystem.Event;
  e = SDL_Event{};
  e.type = key.Down ? SDL_KEYDOWN : SDL_KEYUP;
  e.key.state = key.Down ? SDL_PRESSED : SDL_RELEASED;
  e.key.keysym.sym = static_cast<SDLKey>(key.Key);
  e.key.keysym.mod = key.Mod;
  auto handler = key.Down ? SDLSystem.OnKeyDown : SDLSystem.OnKeyUp;
  if (handler) handler(key.Key);
  SDLSystem.Event = taken;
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
  const std::vector<TPadKey> keys = GamePad.Take(event, Mode());
  if (!GamePad.AtRest()) UsingPad = true;
  for (const TPadKey& key : keys) SendKey(key);
}

void NoteKeyPressed(int32_t key) {
  UsingPad = false;
  if (key >= 0 && key < SDLK_LAST) KeyPressedThisPass[key] = true;
}

void ForgetKeyPresses() {
  for (bool& pressed : KeyPressedThisPass) pressed = false;
}

bool PadInUse() { return UsingPad; }

bool KeyHeld(int32_t key) {
  const Uint8* keys = SDLSystem.Keys;
  if (key >= 0 && key < SDLK_LAST && ((keys && keys[key]) || KeyPressedThisPass[key])) return true;
  return GamePad.Holds(key, Mode());
}

const std::string& PadName() { return OpenName; }
