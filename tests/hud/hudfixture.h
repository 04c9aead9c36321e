// A 1024 x 768 GL window with the toolkit started and small test pictures
// loaded under the HUD's material names.
#pragma once
#include <GL/gl.h>
#include <functional>
#include <string>

#include "tests/support/testsupport.h"

const int ViewWidth = 1024;
const int ViewHeight = 768;

// Opens the window and, once per process, runs InitGL and loads the pictures:
// "heart1" red, "heart2" green, "heart3" blue; "compass4" a dark blue square
// with a white ring; "compass3" a dial in four coloured quarters; "compass1"
// grey with one green stripe. False when no window could be opened.
bool PrepareHudView();

// Clears colour and depth to black and far, model-view to identity.
void ClearView();

// Where the eye-space point lands in the window, with the current projection.
void ProjectEyePoint(double x, double y, double z, double& wx, double& wy);

// Saves the back buffer as <name>.ppm in "hud-shots" under the working folder.
void SaveHudShot(const std::string& name);

