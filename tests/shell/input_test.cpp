// The input as the one owner of what is held: the keyboard's array and the
// presses since the last update, the pad's buttons and directions under a
// layout handed to it, and the modifiers of the key being handled.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "shell/KebSdlMain.h"
#include "shell/input.h"
#include "shell/pad.h"

namespace {

SDL_Event PadButtonEvent(int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.jbutton.button = static_cast<Uint8>(button);
  return e;
}

// A layout of the test's own: A presses Ctrl+q, B presses w, the left stick
// up holds Up, A and B together hold Escape.
TPadLayout TestLayout() {
  TPadLayout layout = {};
  layout.Buttons[PadA] = {SDLK_q, KMOD_LCTRL};
  layout.Buttons[PadB] = {SDLK_w, KMOD_NONE};
  layout.Directions[LeftStickUp] = SDLK_UP;
  layout.ChordA = PadA;
  layout.ChordB = PadB;
  layout.ChordKey = SDLK_ESCAPE;
  return layout;
}

TEST(Input, AKeyPressedCountsAsHeldUntilTheUpdateHasRun) {
  TInput input;
  const TPadLayout none = {};
  input.KeyDown(SDLK_UP, KMOD_LSHIFT);
  input.KeyUp(KMOD_NONE);
  EXPECT_TRUE(input.Holds(SDLK_UP, none)) << "a press between two passes was lost";
  EXPECT_FALSE(input.Holds(SDLK_DOWN, none));
  EXPECT_EQ(input.Mods, KMOD_NONE) << "the modifiers are the last key event's";
  input.EndOfUpdate();
  EXPECT_FALSE(input.Holds(SDLK_UP, none));
  Uint8 keys[SDLK_LAST] = {};
  keys[SDLK_DOWN] = 1;
  SDLSystem.Keys = keys;
  EXPECT_TRUE(input.Holds(SDLK_DOWN, none)) << "the key-state array is not read";
  SDLSystem.Keys = nullptr;
  EXPECT_FALSE(input.Holds(-1, none));
  EXPECT_FALSE(input.Holds(SDLK_LAST + 5, none));
}

TEST(Input, ThePadHoldsWhatItsLayoutSays) {
  TInput input;
  const TPadLayout layout = TestLayout(), none = {};
  SDL_Event up{};
  up.type = SDL_JOYAXISMOTION;
  up.jaxis.axis = PadLY;
  up.jaxis.value = -30000;
  EXPECT_TRUE(TakePadEvent(input, up, layout).empty());
  EXPECT_TRUE(input.Holds(SDLK_UP, layout));
  EXPECT_FALSE(input.Holds(SDLK_UP, none)) << "a direction follows the layout it is read in";
  EXPECT_TRUE(input.PadInUse());
  input.KeyDown(SDLK_x, KMOD_NONE);
  EXPECT_FALSE(input.PadInUse()) << "the keyboard is the device in use again";
  TakePadEvent(input, PadButtonEvent(PadB, true), layout);
  EXPECT_TRUE(input.Holds(SDLK_w, none)) << "a button holds the key it pressed, whatever the layout now";
  EXPECT_FALSE(input.Holds(SDLK_ESCAPE, layout));
  const std::vector<TPadKey> a = TakePadEvent(input, PadButtonEvent(PadA, true), layout);
  ASSERT_EQ(a.size(), 1u);
  EXPECT_EQ(a[0].Key, SDLK_q);
  EXPECT_FALSE(input.Holds(SDLK_q, layout)) << "a key pressed with Ctrl is a combination, not a held key";
  EXPECT_TRUE(input.Holds(SDLK_ESCAPE, layout)) << "the chord";
  input.ForgetPad();
  EXPECT_TRUE(input.PadAtRest());
  EXPECT_FALSE(input.Holds(SDLK_UP, layout));
  EXPECT_FALSE(input.PadInUse());
}

SDLMod ModsSeen = KMOD_NONE;
int32_t KeySeen = 0;

// The pad's key reaches the shell's key callback with the button's
// modifiers, which the callback reads from the input; the last event taken
// is the joystick's, untouched.
TEST(Input, APadKeyComesWithItsModifiersAndLeavesTheEventAlone) {
  SetPadLayout(TestLayout);
  SDLSystem.OnKeyDown = [](int32_t key) {
    KeySeen = key;
    ModsSeen = KeyModifiers();
  };
  GameInput.KeyDown(SDLK_x, KMOD_LALT);
  SDLSystem.Event = PadButtonEvent(PadA, true);
  TakePadEvent(SDLSystem.Event);
  EXPECT_EQ(KeySeen, SDLK_q);
  EXPECT_EQ(ModsSeen, KMOD_LCTRL);
  EXPECT_EQ(SDLSystem.Event.type, SDL_JOYBUTTONDOWN);
  EXPECT_EQ(KeyModifiers(), KMOD_LALT) << "the keyboard's modifiers come back after the pad's key";
  EXPECT_TRUE(PadInUse());
  GameInput.ForgetPad();
  GameInput.EndOfUpdate();
  SDLSystem.OnKeyDown = nullptr;
  SetPadLayout(nullptr);
  SDLSystem.Keys = nullptr;
}

}  // namespace
