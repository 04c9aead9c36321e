// The HUD's process-wide state.
#include "hud/compases.h"

GLuint CompassLists = 0;
GLUquadric* CompassQuadric = nullptr;
