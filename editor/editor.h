// The editor, as the game reaches it. F2 enters and leaves the edit mode
// (EditMode) in either view. The hero walks through everything, Space paints
// the current tile on the cell ahead, the mouse paints in the map view;
// Ctrl+Z undoes, Ctrl+Y redoes, Ctrl+S saves. Unsaved edits reach an
// autosave, and another program's save of the world is shown with them on
// top. The game uses these doors only; the editor's parts are its own.
#pragma once
#include <string>

#include "hud/doors.h"

// After the map is loaded: the edits start from it; with the world's lock,
// the newest autosave made after it comes back as one step of unsaved edits
// and every other autosave is kept aside under a new name.
void StartEditing();

// Every key and mouse button passes the editor first: true when it took the
// event, which then flips none of the game's switches.
bool EditorInput(const TInputEvent& event);

// Each drawn frame after the movement step: painting, following the world
// file, and the autosave.
void EditorTick(float now);

// What the editor draws in the world after a view's cells: the outline of
// the cell ahead in the main view, the cursor on the map.
void DrawEditorInWorld(TWorldView view);

// What it draws flat over either view, last: the edit panel, and outside
// the mode a short mark while edits are unsaved.
void DrawEditorFlat();

// A line the panel shows for a few seconds: a save or a notice of the
// start-up, or, failed, what the editor could not do, drawn in red so that
// it never reads as done.
void ShowEditMessage(const std::string& text, float seconds, bool failed = false);

// At the end of the program: the edits not yet autosaved are written, and
// the log says where the unsaved edits are.
void FinishEditing();
