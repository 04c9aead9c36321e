/*
 * Defines the shared switches with the values a program starts from.
 */
#include "shell/Switches.h"

bool MapView = false;
bool MusicOn = true;
bool ShowCompass = true;
bool ShowDebug = false;
bool ShowFlare = true;
bool LimitFrameRate = true;
int32_t CompassStyle = 0;
float MaxFrameTime = 0.0f;
bool EditMode = false;
