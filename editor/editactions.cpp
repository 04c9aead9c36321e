/*
 * Keeps the editor's bindings as rows and answers lookups by key or by action with the first row
 * that matches, so row order decides between rows that share either. The hint line is built from
 * the same rows but ordered by their places.
 */
#include "editor/editactions.h"

#include <map>

const TEditAction EditActions[] = {
    // does               key                          button   anywhere names       keyboard's hint      pad's hint
    {TEditDoes::ToggleMode, {SDLK_F2, KMOD_NONE}, PadL3, true, "F2", "L3", {0, ""}, {0, ""}},
    {TEditDoes::Paint, {SDLK_SPACE, KMOD_NONE}, PadA, false, "Space", "A", {2, "Space paint"}, {1, "A paint"}},
    {TEditDoes::TileBack, {SDLK_LEFTBRACKET, KMOD_NONE}, PadLB, false, "[", "LB", {1, "[ ] tile"}, {2, "LB RB tile"}},
    {TEditDoes::TileOn, {SDLK_RIGHTBRACKET, KMOD_NONE}, PadRB, false, "]", "RB", {0, ""}, {0, ""}},
    {TEditDoes::TakeCode, {SDLK_g, KMOD_NONE}, PadX, false, "g", "X", {3, "g take"}, {3, "X take"}},
    // Ctrl+Shift+Z before Ctrl+Z: the first row that fits is taken.
    {TEditDoes::Redo, {SDLK_z, SDLMod(KMOD_LCTRL | KMOD_LSHIFT)}, PadButtonCount, false, "Ctrl+Shift+Z", "", {0, ""},
     {0, ""}},
    {TEditDoes::Undo, {SDLK_z, KMOD_LCTRL}, PadB, false, "Ctrl+Z", "B", {4, "Ctrl+Z, Y"}, {4, "B undo"}},
    {TEditDoes::Redo, {SDLK_y, KMOD_LCTRL}, PadR3, false, "Ctrl+Y", "R3", {0, ""}, {5, "R3 redo"}},
    {TEditDoes::Save, {SDLK_s, KMOD_LCTRL}, PadY, false, "Ctrl+S", "Y", {0, ""}, {6, "Y save"}},
};
const size_t EditActionCount = sizeof EditActions / sizeof EditActions[0];

namespace {

bool Fits(const TEditAction& action, SDLMod mods) {
  // Modifiers are ignored here, so Ctrl+F2 toggles the mode too.
  if (action.Anywhere) return true;
  // Masking with KMOD_CTRL lets either Ctrl key match a row's left one. Ctrl must agree both ways,
  // Shift only where the row asks for it: Shift+[ still fits TileBack, Ctrl+G fits nothing.
  const bool ctrl = action.Key.Mod & KMOD_CTRL, shift = action.Key.Mod & KMOD_SHIFT;
  return ctrl == ((mods & KMOD_CTRL) != 0) && (!shift || (mods & KMOD_SHIFT));
}

}  // namespace

const TEditAction* EditActionForKey(int32_t key, SDLMod mods) {
  for (const TEditAction& action : EditActions)
    if (action.Key.Key == key && Fits(action, mods)) return &action;
  return nullptr;
}

const TEditAction& EditAction(TEditDoes does) {
  // Redo has two rows; this finds the first, which has no pad button.
  for (const TEditAction& action : EditActions)
    if (action.Does == does) return action;
  return EditActions[0];
}

std::string EditKeysLine(bool pad) {
  // The map sorts by Place: "[ ] tile" at 1 comes before "Space paint" at 2, though its row is
  // later.
  std::map<int, const char*> hints;
  for (const TEditAction& action : EditActions) {
    const TEditHint& hint = pad ? action.PadHint : action.KeyHint;
    if (hint.Place > 0) hints[hint.Place] = hint.Text;
  }
  std::string line;
  for (const auto& hint : hints) line += (line.empty() ? "" : "   ") + std::string(hint.second);
  return line;
}
