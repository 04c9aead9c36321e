// The hero's health as a row of heart icons in the upper left of the view.
#pragma once

void DrawHearts();
