/*
 * Loads the eye onto the model-view matrix, then multiplies the tiles' frame onto it.
 */
#include "hud/mainframe.h"

#include <GL/gl.h>

#include <cmath>

#include "actors/brekdef.h"
#include "shell/Switches.h"
#include "toolkit/kebsdlgl.h"
#include "world/VornaTiles.h"

namespace {

// Keeps the sign: -1.25 gives -0.25.
float Frac(float v) { return v - std::trunc(v); }

}  // namespace

void PlaceMainEye() {
  glLoadIdentity();
  ApplyCamera(Camera);
  ApplyLight(SceneLight);
  if (MapView) glScalef(1.0f, 1.0f - 0.01f * Map.MapTransition, 1.0f);
}

void EnterTileFrame() {
  // Z is added, not subtracted, because the turn below sends the grid's y to -z.
  glTranslatef(-Frac(Hero->X), BobTable[Hero->BobPhase], Frac(Hero->Z));
  glRotatef(-90.0f, 1.0f, 0.0f, 0.0f);
}
