// The hero's health as a row of heart icons in the upper left of the view.
#pragma once

#include "toolkit/pixels.h"

void DrawHearts();
// The row's lower right corner as DrawHearts places it, with the view's
// projection current: where it ends, for what must keep clear of it.
TWindowPixel HeartsLowerRight();
