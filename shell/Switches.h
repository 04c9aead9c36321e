// The game's switches. They are flipped by the keys and read by the movement,
// the start-up and the render passes; they sit here, at the bottom of the
// program, so that every subsystem above can read them.
#pragma once
#include <cstdint>

extern bool MapView;
extern bool MusicOn;
extern bool ShowCompass;
extern bool ShowDebug;
extern bool ShowFlare;
extern bool LimitFrameRate;
extern int32_t CompassStyle;
const int32_t CompassStyleCount = 3;  // hud/compases.cpp lists them
extern float MaxFrameTime;  // milliseconds
// The world maker's mode: the hero walks through everything and paints.
extern bool EditMode;
