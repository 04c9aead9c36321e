// The game's parts in one table, which the frame walks. A part has a door for
// each moment of the game: at start, for a key or button, for the keys held
// this pass, each frame before it is drawn, in the view's world, flat over
// the view, and at the end. A door a part does not need is nil.
#pragma once
#include <cstddef>

#include "editor/editor.h"
#include "game/game.h"
#include "hud/doors.h"

// The views whose frames a part draws in.
enum TViews : unsigned { InMainView = 1, InMapView = 2, InBothViews = InMainView | InMapView };

struct TGamePart {
  const char* Name;
  unsigned Views;
  void (*Start)();
  bool (*Input)(const TInputEvent& event);  // true when the part took it
  void (*Steer)(float now);                 // what the held keys move
  void (*Tick)(float now);
  void (*DrawInWorld)(TWorldView view);
  void (*DrawFlat)(TWorldView view);
  void (*Finish)();
};

// From the bottom up: a view's frame draws, in this order, the world of
// each part in the view and then each part flat over it, so the last lies
// on top. Events, held keys and ticks go from the top down: the part on top
// takes an event first, and moves before what lies beneath it sees the
// frame.
extern const TGamePart GameParts[];
extern const size_t GamePartCount;

void StartParts();
bool PartsInput(const TInputEvent& event);
// A pass's moves at a reading of the frame clock: the held keys, then the
// ticks.
void SteerAndTickParts(float now);
// The parts' draws of one frame of the view, in the whole window, without
// their ticks.
void DrawParts(TWorldView view);
void FinishParts();

// ---- The parts' doors ------------------------------------------------------
// The main view: the sky, the sun, the monsters and the cells about the
// hero; the held keys walk and turn the hero.
bool MainViewInput(const TInputEvent& event);
void SteerHero(float now);
void TickMainView(float now);
void DrawMainView(TWorldView view);
// The map view's doors are in hud/mapview/mapview.h.
// The HUD: the compass, the hearts and the flare, over the main view.
bool HudInput(const TInputEvent& event);
void DrawHud(TWorldView view);
// The debug line at the top of either view.
bool DebugLineInput(const TInputEvent& event);
void DrawDebugLine(TWorldView view);
