// The pad's layout as a table: SDL joystick events in a mode, the key
// presses and releases they make, and the keys held after them; and the
// editor's actions, whose key, button and hints come from one table.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <vector>

#include "editor/editactions.h"
#include "game/padlayout.h"
#include "shell/pad.h"

namespace {

// The pad's state is the input's: a pad here is an input of its own, read
// under the layout of a mode.
class TPad {
public:
  std::vector<TPadKey> Take(const SDL_Event& event, const TPadMode& mode) {
    return TakePadEvent(Input, event, PadLayoutFor(mode));
  }
  bool Holds(int32_t key, const TPadMode& mode) const { return Input.Holds(key, PadLayoutFor(mode)); }
  bool AtRest() const { return Input.PadAtRest(); }
  void Forget() { Input.ForgetPad(); }

private:
  TInput Input;
};

SDL_Event Button(int button, bool down) {
  SDL_Event e{};
  e.type = down ? SDL_JOYBUTTONDOWN : SDL_JOYBUTTONUP;
  e.jbutton.button = static_cast<Uint8>(button);
  e.jbutton.state = down ? SDL_PRESSED : SDL_RELEASED;
  return e;
}
SDL_Event Axis(int axis, int value) {
  SDL_Event e{};
  e.type = SDL_JOYAXISMOTION;
  e.jaxis.axis = static_cast<Uint8>(axis);
  e.jaxis.value = static_cast<Sint16>(value);
  return e;
}
SDL_Event Hat(Uint8 value, int hat = 0) {
  SDL_Event e{};
  e.type = SDL_JOYHATMOTION;
  e.jhat.hat = static_cast<Uint8>(hat);
  e.jhat.value = value;
  return e;
}

std::string KeyName(int32_t key) {
  switch (key) {
    case SDLK_SPACE: return "Space";
    case SDLK_TAB: return "Tab";
    case SDLK_PAGEUP: return "PageUp";
    case SDLK_PAGEDOWN: return "PageDown";
    case SDLK_LEFTBRACKET: return "[";
    case SDLK_RIGHTBRACKET: return "]";
    case SDLK_F2: return "F2";
    case SDLK_ESCAPE: return "Escape";
    case SDLK_UP: return "Up";
    case SDLK_DOWN: return "Down";
    case SDLK_LEFT: return "Left";
    case SDLK_RIGHT: return "Right";
    default: return std::string(1, static_cast<char>(key));
  }
}

// "+Ctrl+z" for a press of z with Ctrl, "-b" for a release of b.
std::string Text(const std::vector<TPadKey>& keys) {
  std::string text;
  for (const TPadKey& k : keys) {
    text += text.empty() ? "" : " ";
    text += (k.Down ? "+" : "-") + std::string(k.Mod & KMOD_CTRL ? "Ctrl+" : "") + KeyName(k.Key);
  }
  return text;
}

const int32_t Watched[] = {SDLK_UP, SDLK_DOWN, SDLK_LEFT, SDLK_RIGHT, SDLK_PAGEUP, SDLK_PAGEDOWN,
                           SDLK_SPACE, SDLK_ESCAPE, SDLK_TAB, SDLK_p, SDLK_s, SDLK_z};

std::string Held(const TPad& pad, const TPadMode& mode) {
  std::string text;
  for (int32_t key : Watched)
    if (pad.Holds(key, mode)) text += (text.empty() ? "" : " ") + KeyName(key);
  return text;
}

const TPadMode Play = {false, false}, Map = {true, false}, Edit = {false, true}, EditMap = {true, true};

struct Case {
  const char* what;
  TPadMode mode;
  std::vector<SDL_Event> events;
  const char* keys;  // the presses and releases, in order
  const char* held;  // what the pad holds after the last event
};

const Case Layout[] = {
    // The switches: a press and a release of their key, which acts on release.
    {"B: music", Play, {Button(PadB, true), Button(PadB, false)}, "+b -b", ""},
    {"X: compass", Play, {Button(PadX, true), Button(PadX, false)}, "+c -c", ""},
    {"Y: compass style", Play, {Button(PadY, true), Button(PadY, false)}, "+t -t", ""},
    {"Back: map view", Play, {Button(PadBack, true), Button(PadBack, false)}, "+Tab -Tab", ""},
    {"Back in the map: back to play", Map, {Button(PadBack, true), Button(PadBack, false)}, "+Tab -Tab", ""},
    {"Start: pause", Play, {Button(PadStart, true), Button(PadStart, false)}, "+p -p", ""},
    {"L3: edit mode", Play, {Button(PadL3, true), Button(PadL3, false)}, "+F2 -F2", ""},
    {"L3 in the edit mode: out of it", EditMap, {Button(PadL3, true)}, "+F2", ""},
    {"Guide: nothing", Play, {Button(PadGuide, true), Button(PadGuide, false)}, "", ""},
    {"R3 in play: nothing", Play, {Button(PadR3, true)}, "", ""},
    {"a held button holds its key", Play, {Button(PadStart, true)}, "+p", "p"},
    {"a repeated press presses once", Play, {Button(PadX, true), Button(PadX, true)}, "+c", ""},
    // Quitting takes Back and Start together, in either order.
    {"Back with Start: Escape", Play, {Button(PadBack, true), Button(PadStart, true)}, "+Tab +p", "Escape Tab p"},
    {"Start with Back: Escape", Map, {Button(PadStart, true), Button(PadBack, true)}, "+p +Tab", "Escape Tab p"},
    {"Back alone: no Escape", Play, {Button(PadBack, true)}, "+Tab", "Tab"},
    {"Back again without Start", Play, {Button(PadStart, true), Button(PadBack, true), Button(PadStart, false)},
     "+p +Tab -p", "Tab"},
    // The edit mode's buttons.
    {"edit A: paint, held", Edit, {Button(PadA, true)}, "+Space", "Space"},
    {"edit A released", Edit, {Button(PadA, true), Button(PadA, false)}, "+Space -Space", ""},
    {"edit LB / RB: tiles", Edit, {Button(PadLB, true), Button(PadLB, false), Button(PadRB, true)}, "+[ -[ +]", ""},
    {"edit X: take the code", Edit, {Button(PadX, true)}, "+g", ""},
    {"edit B: undo", Edit, {Button(PadB, true), Button(PadB, false)}, "+Ctrl+z -Ctrl+z", ""},
    {"edit R3: redo", Edit, {Button(PadR3, true)}, "+Ctrl+y", ""},
    {"edit Y: save, held is no s", Edit, {Button(PadY, true)}, "+Ctrl+s", ""},
    {"edit map: shoulders step tiles", EditMap, {Button(PadLB, true)}, "+[", ""},
    {"edit map: triggers zoom", EditMap, {Axis(PadLTAxis, 32767)}, "+PageUp", "PageUp"},
    // The map's zoom: shoulders and triggers, held; nothing in the main view.
    {"map LB: zoom out held", Map, {Button(PadLB, true)}, "+PageUp", "PageUp"},
    {"map RB: zoom in held", Map, {Button(PadRB, true)}, "+PageDown", "PageDown"},
    {"main view LB: nothing", Play, {Button(PadLB, true)}, "", ""},
    {"map RT from the bottom past half", Map, {Axis(PadRTAxis, -32768), Axis(PadRTAxis, 30000)}, "+PageDown", "PageDown"},
    {"map RT let go", Map, {Axis(PadRTAxis, 30000), Axis(PadRTAxis, -32768)}, "+PageDown -PageDown", ""},
    {"a trigger at the middle is not pressed", Map, {Axis(PadLTAxis, 0), Axis(PadLTAxis, 5000)}, "", ""},
    {"main view trigger: nothing", Play, {Axis(PadLTAxis, 32767)}, "", ""},
    // Directions: the left stick and the cross, past the dead zone.
    {"left stick forward", Play, {Axis(PadLY, -20000)}, "", "Up"},
    {"left stick back", Play, {Axis(PadLY, 20000)}, "", "Down"},
    {"left stick inside the dead zone", Play, {Axis(PadLY, -9000), Axis(PadLX, 9000)}, "", ""},
    {"left stick at the end of its travel", Play, {Axis(PadLX, -32768)}, "", "Left"},
    {"left stick diagonal", Play, {Axis(PadLY, -30000), Axis(PadLX, 30000)}, "", "Up Right"},
    {"left stick back to the middle", Play, {Axis(PadLY, -30000), Axis(PadLY, 100)}, "", ""},
    {"right stick turns", Play, {Axis(PadRX, 25000)}, "", "Right"},
    {"right stick up: nothing in play", Play, {Axis(PadRY, -25000)}, "", ""},
    {"right stick up scrolls the map", Map, {Axis(PadRY, -25000)}, "", "Up"},
    {"cross up and left", Play, {Hat(SDL_HAT_LEFTUP)}, "", "Up Left"},
    {"cross down", Map, {Hat(SDL_HAT_DOWN)}, "", "Down"},
    {"cross centred", Play, {Hat(SDL_HAT_RIGHT), Hat(SDL_HAT_CENTERED)}, "", ""},
    // What the layout does not know is left alone.
    {"a second hat", Play, {Hat(SDL_HAT_UP, 1)}, "", ""},
    {"a seventh axis", Play, {Axis(6, -32768)}, "", ""},
    {"a button past R3", Play, {Button(11, true), Button(200, true)}, "", ""},
};

TEST(PadLayout, EventsMakeTheKeysOfTheTable) {
  for (const Case& c : Layout) {
    TPad pad;
    std::vector<TPadKey> keys;
    for (const SDL_Event& e : c.events)
      for (const TPadKey& k : pad.Take(e, c.mode)) keys.push_back(k);
    EXPECT_EQ(Text(keys), c.keys) << c.what;
    EXPECT_EQ(Held(pad, c.mode), c.held) << c.what;
  }
}

// A button lets go of the key it pressed, though the mode changed meanwhile;
// the stick's directions follow the view they are read in.
TEST(PadLayout, ReleasesFollowThePressAndDirectionsTheView) {
  TPad pad;
  EXPECT_EQ(Text(pad.Take(Button(PadLB, true), Edit)), "+[");
  EXPECT_EQ(Text(pad.Take(Button(PadLB, false), Map)), "-[");
  EXPECT_EQ(Text(pad.Take(Button(PadB, true), Play)), "+b");
  EXPECT_EQ(Text(pad.Take(Button(PadB, false), Edit)), "-b");
  pad.Take(Axis(PadRY, 30000), Play);
  EXPECT_EQ(Held(pad, Play), "");
  EXPECT_EQ(Held(pad, Map), "Down");
}

TEST(PadLayout, AtRestOnlyWithNothingHeldAndAPadForgottenHoldsNothing) {
  struct Rest {
    SDL_Event event;
    bool atRest;
  } cases[] = {
      {Axis(PadLX, 9000), true},       {Axis(PadLX, 12000), false},      {Axis(PadLTAxis, -32768), true},
      {Axis(PadRTAxis, 32767), false}, {Hat(SDL_HAT_UP), false},         {Button(PadGuide, true), false},
      {Axis(PadRY, -32768), false},    {Button(PadA, false), true},
  };
  for (const Rest& c : cases) {
    TPad pad;
    pad.Take(c.event, Play);
    EXPECT_EQ(pad.AtRest(), c.atRest) << int(c.event.type) << " " << int(c.event.jaxis.axis);
  }
  TPad pad;
  pad.Take(Axis(PadLY, -32768), Map);
  pad.Take(Hat(SDL_HAT_RIGHT), Map);
  pad.Take(Button(PadA, true), Map);
  pad.Take(Button(PadLB, true), Map);
  ASSERT_EQ(Held(pad, Map), "Up Right PageUp Space");
  pad.Forget();
  EXPECT_EQ(Held(pad, Map), "");
  EXPECT_TRUE(pad.AtRest());
  EXPECT_EQ(Text(pad.Take(Button(PadA, false), Map)), "") << "a forgotten button is released without a key";
}

}  // namespace

namespace {

const char* const ButtonNames[PadButtonCount] = {"A",    "B",     "X",     "Y",  "LB", "RB", "Back",
                                                 "Start", "Guide", "L3", "R3", "LT", "RT"};

std::string Lower(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

std::string Named(const TKeyPress& key) {
  return std::string(key.Mod & KMOD_CTRL ? "Ctrl+" : "") + (key.Mod & KMOD_SHIFT ? "Shift+" : "") + KeyName(key.Key);
}

// Each action's key is the one the keyboard's handling finds for it, its
// button presses that key in the edit mode (in either view, and out of the
// mode for an action that acts anywhere; no combination out of it), and its
// hints name them.
TEST(EditActions, KeyButtonAndHintsOfEachActionAgree) {
  std::set<std::string> keys;
  std::set<int> buttons;
  for (size_t i = 0; i < EditActionCount; ++i) {
    const TEditAction& a = EditActions[i];
    const std::string what = a.KeyName;
    EXPECT_EQ(EditActionForKey(a.Key.Key, a.Key.Mod), &a) << what << ": the keyboard finds another action";
    EXPECT_EQ(Lower(a.KeyName), Lower(Named(a.Key))) << what;
    EXPECT_TRUE(keys.insert(Named(a.Key)).second) << what << " is the key of two actions";
    if (a.KeyHint.Place > 0) {
      EXPECT_NE(std::string(a.KeyHint.Text).find(a.KeyName), std::string::npos) << what;
    }
    if (a.Button == PadButtonCount) {
      EXPECT_EQ(a.PadHint.Place, 0) << what << ": a hint for a button it has not";
      continue;
    }
    EXPECT_STREQ(a.ButtonName, ButtonNames[a.Button]) << what;
    EXPECT_TRUE(buttons.insert(a.Button).second) << what << ": a button of two actions";
    if (a.PadHint.Place > 0) {
      EXPECT_NE(std::string(a.PadHint.Text).find(a.ButtonName), std::string::npos) << what;
    }
    for (const TPadMode& mode : {Edit, EditMap}) {
      TPad pad;
      const std::vector<TPadKey> pressed = pad.Take(Button(a.Button, true), mode);
      ASSERT_EQ(pressed.size(), 1u) << what;
      EXPECT_EQ(pressed[0].Key, a.Key.Key) << what;
      EXPECT_EQ(pressed[0].Mod, a.Key.Mod) << what;
    }
    const TKeyPress play = PadLayoutFor(Play).Buttons[a.Button];
    EXPECT_TRUE(!a.Anywhere || play.Key == a.Key.Key) << what << " out of the edit mode";
    EXPECT_TRUE(a.Key.Mod == KMOD_NONE || play.Mod != a.Key.Mod) << what << ": a combination out of the edit mode";
  }
}

// The keys with modifiers the table leaves to the mode: Shift on a tile
// step is a row of tiles, Ctrl+Shift+Z redoes, Ctrl makes no other key an
// action, the mode's key takes any modifier.
TEST(EditActions, ModifiersChooseTheAction) {
  const struct {
    int32_t key;
    SDLMod mods;
    const char* action;  // the key name of the action found, "" for none
  } cases[] = {
      {SDLK_RIGHTBRACKET, KMOD_LSHIFT, "]"},     {SDLK_SPACE, KMOD_RSHIFT, "Space"},
      {SDLK_z, SDLMod(KMOD_RCTRL | KMOD_RSHIFT), "Ctrl+Shift+Z"},
      {SDLK_z, KMOD_RCTRL, "Ctrl+Z"},            {SDLK_y, SDLMod(KMOD_LCTRL | KMOD_LSHIFT), "Ctrl+Y"},
      {SDLK_z, KMOD_NONE, ""},                   {SDLK_z, KMOD_LSHIFT, ""},
      {SDLK_s, KMOD_NONE, ""},                   {SDLK_g, KMOD_LCTRL, ""},
      {SDLK_RIGHTBRACKET, KMOD_LCTRL, ""},       {SDLK_F2, KMOD_LCTRL, "F2"},
      {SDLK_b, KMOD_NONE, ""},
  };
  for (const auto& c : cases) {
    const TEditAction* a = EditActionForKey(c.key, c.mods);
    EXPECT_EQ(a ? a->KeyName : "", std::string(c.action)) << KeyName(c.key) << " with " << c.mods;
  }
  EXPECT_EQ(EditActionForKey(SDLK_z, SDLMod(KMOD_LCTRL | KMOD_LSHIFT))->Does, TEditDoes::Redo);
}

// The panel's lines of keys, in the order the panel has always shown them.
TEST(EditActions, HintLinesKeepTheirWords) {
  EXPECT_EQ(EditKeysLine(false), "[ ] tile   Space paint   g take   Ctrl+Z, Y");
  EXPECT_EQ(EditKeysLine(true), "A paint   LB RB tile   X take   B undo   R3 redo   Y save");
  EXPECT_STREQ(EditAction(TEditDoes::Save).KeyName, "Ctrl+S");
  EXPECT_STREQ(EditAction(TEditDoes::Save).ButtonName, "Y");
}

}  // namespace
