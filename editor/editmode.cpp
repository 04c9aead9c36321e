// The edit mode: the current tile, painting ahead of the hero and under the
// mouse, undo and redo; the editor's input and tick doors. The keys act on
// their press; a release of a key the mode took flips no switch.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <set>
#include <string>

#include "actors/brekdef.h"
#include "actors/herostep.h"
#include "editor/editactions.h"
#include "editor/editorparts.h"
#include "hud/mapview/mapcamera.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "shell/input.h"
#include "world/VornaTiles.h"
#include "world/file/AtlasLayout.h"
#include "world/file/WorldCells.h"
#include "world/file/PlayerWorld.h"

namespace {

const Uint8 WheelUp = 4, WheelDown = 5;
const float RimNoticeSeconds = 3.0f;

// The releases to swallow: keys pressed as a Ctrl combination or taken by
// the edit mode.
std::set<int32_t> TakenKeys;

// Where the running stroke painted last, to fill the cells between frames.
bool SpaceStroke = false, MouseStroke = false;
int32_t LastX = 0, LastZ = 0;

void StandingOn(int32_t& x, int32_t& z) {
  x = StandingCell(Hero->X);
  z = StandingCell(Hero->Z);
}

void StepTile(int by) {
  CurrentTile = static_cast<uint8_t>(((CurrentTile + by) % TileCodeCount + TileCodeCount) % TileCodeCount);
}

void TakeCode(int32_t x, int32_t z) {
  if (!IsGridCell(Map, x, z)) return;
  if (Map.Tiles[x][z] < TileCodeCount) CurrentTile = Map.Tiles[x][z];
}

// Every cell on the line from the last painted cell to (x, z), one step of
// a cell at a time along the longer axis, so a fast drag leaves no gaps.
void PaintTo(int32_t x, int32_t z) {
  const int32_t dx = x - LastX, dz = z - LastZ;
  const int32_t steps = std::max(std::abs(dx), std::abs(dz));
  for (int32_t k = 1; k <= steps; ++k)
    MapEdits.Paint(LastX + static_cast<int32_t>(std::lround(double(dx) * k / steps)),
                   LastZ + static_cast<int32_t>(std::lround(double(dz) * k / steps)), CurrentTile);
  LastX = x;
  LastZ = z;
}

void StartStroke(int32_t x, int32_t z) {
  MapEdits.BeginStroke();
  MapEdits.Paint(x, z, CurrentTile);
  LastX = x;
  LastZ = z;
}

void EndStrokes() {
  if (SpaceStroke || MouseStroke) MapEdits.EndStroke();
  SpaceStroke = MouseStroke = false;
}

// The press itself paints: a short press may be over in SDL's key array
// before the frame that takes its event comes.
void StartPaintingAhead() {
  if (SpaceStroke || MapView) return;
  int32_t x, z;
  CellAheadOfHero(x, z);
  SpaceStroke = true;
  StartStroke(x, z);
}

void PaintAhead() {
  const bool held = SDLSystem.Keys && KeyHeld(SDLK_SPACE);
  if (!held) {
    if (SpaceStroke) EndStrokes();
    return;
  }
  if (!SpaceStroke) return;
  int32_t x, z;
  CellAheadOfHero(x, z);
  PaintTo(x, z);
}

void PaintUnderPointer() {
  if (!MouseStroke) return;
  int32_t x, z;
  if (SDLSystem.MouseButtons[0] != SDL_PRESSED) {
    EndStrokes();
    return;
  }
  if (MapCellUnderPointer(x, z)) PaintTo(x, z);
}

// Out of the edit mode Ctrl+S saves only when there is something to save.
bool SaveUnsavedEdits(int32_t key) {
  if (MapEdits.Unsaved() == 0) return false;
  TakenKeys.insert(key);
  SaveMap();
  return true;
}

void Act(TEditDoes does, SDLMod mods) {
  const int step = (mods & KMOD_SHIFT) ? AtlasColumns : 1;
  int32_t x, z;
  switch (does) {
    case TEditDoes::ToggleMode: ToggleEditMode(); break;
    case TEditDoes::Paint: StartPaintingAhead(); break;
    case TEditDoes::TileBack: StepTile(-step); break;
    case TEditDoes::TileOn: StepTile(+step); break;
    case TEditDoes::TakeCode:
      if (MapView ? MapCellUnderPointer(x, z) : (CellAheadOfHero(x, z), true)) TakeCode(x, z);
      break;
    case TEditDoes::Undo: MapEdits.Undo(); break;
    case TEditDoes::Redo: MapEdits.Redo(); break;
    case TEditDoes::Save: SaveMap(); break;
  }
}

// The keys are the table's (editor/editactions.h); in the edit mode no key
// with Ctrl flips a switch.
bool KeyPressed(int32_t key) {
  const SDLMod mods = KeyModifiers();
  const TEditAction* action = EditActionForKey(key, mods);
  if (action && action->Anywhere) {
    Act(action->Does, mods);
    return true;
  }
  if (!EditMode) return action && action->Does == TEditDoes::Save && SaveUnsavedEdits(key);
  if (action)
    Act(action->Does, mods);
  else if (!(mods & KMOD_CTRL))
    return false;
  TakenKeys.insert(key);
  return true;
}

bool KeyReleased(int32_t key) { return TakenKeys.erase(key) > 0; }

// The shell has put the pointer where the click is.
bool MousePressed(Uint8 button) {
  if (!EditMode || !MapView) return false;
  int32_t x, z;
  if (button == WheelUp) StepTile(+1);
  if (button == WheelDown) StepTile(-1);
  if (!MapCellUnderPointer(x, z)) return true;
  if (button == SDL_BUTTON_RIGHT) TakeCode(x, z);
  if (button == SDL_BUTTON_LEFT && !IsFileCell(Map, x, z)) {
    ShowEditMessage("(" + std::to_string(x) + ", " + std::to_string(z) + ") is outside the map file: not painted",
                    RimNoticeSeconds, true);
    return true;
  }
  if (button == SDL_BUTTON_LEFT) {
    EndStrokes();
    MouseStroke = true;
    StartStroke(x, z);
  }
  return true;
}

bool MouseReleased(Uint8 button) {
  if (button != SDL_BUTTON_LEFT || !MouseStroke) return false;
  EndStrokes();
  return true;
}

}  // namespace

void CellAheadOfHero(int32_t& x, int32_t& z) {
  const int32_t d = Hero->Dir >= 0 && Hero->Dir <= 360 ? Hero->Dir : 0;
  const THeading forward = HeroForward(d);
  const TLookAhead ahead = LookAheadCell(Hero->X, Hero->Z, forward.X, forward.Z);
  x = ahead.X;
  z = ahead.Z;
}

void ToggleEditMode() {
  if (!Hero) return;
  if (!EditMode && !EditingAllowed()) {
    ShowEditMessage(EditingRefusal(), EditNoticeSeconds, true);
    return;
  }
  EndStrokes();
  EditMode = !EditMode;
  if (EditMode) {
    int32_t x, z;
    StandingOn(x, z);
    TakeCode(x, z);
  } else {
    SetClickPanel({0, 0, 0, 0});
    int32_t x, z;
    PutHeroOnWalkableCell(x, z);
  }
}

bool EditorInput(const TInputEvent& event) {
  switch (event.Kind) {
    case TInputEvent::KeyDown: return KeyPressed(event.Key);
    case TInputEvent::KeyUp: return KeyReleased(event.Key);
    case TInputEvent::MouseDown: return MousePressed(event.Button);
    case TInputEvent::MouseUp: return MouseReleased(event.Button);
  }
  return false;
}

void EditorTick(float now) {
  if (EditMode && Hero) {
    if (MapView) {
      if (SpaceStroke) EndStrokes();
      PaintUnderPointer();
    } else {
      if (MouseStroke) EndStrokes();
      PaintAhead();
    }
  }
  FollowWorldTick(now);
  AutosaveIfDue(now);
}

// The reader's rim is drawn but not in the file, so it takes no paint.
std::string OutlinedCellLine() {
  int32_t x, z;
  if (MapView && PointerOnEditPanel()) return "Pointer: on this panel";
  if (MapView ? !MapCellUnderPointer(x, z) : (CellAheadOfHero(x, z), false)) return "Pointer: off the map";
  const bool inside = IsGridCell(Map, x, z);
  const char* what = !inside ? "outside the world"
                     : IsFileCell(Map, x, z) ? TileName(Map.Tiles[x][z])
                                             : "outside the map file, not paintable";
  char line[128];
  snprintf(line, sizeof line, "%s (%d, %d): %s", MapView ? "Pointer" : "Ahead", x, z, what);
  return line;
}

// The outlined cell's line is asked while the view's projection is current.
void DrawEditorFlat() { DrawEditPanel(EditMode ? OutlinedCellLine() : ""); }
