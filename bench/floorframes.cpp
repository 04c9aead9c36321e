// The yardsticks a view of the game is measured against, drawn with the
// game's own textures and projection.
#include <GL/gl.h>

#include "bench/framebench.h"
#include "toolkit/kebsdlgl.h"

namespace {

// The floor reaches as far as the game's fog at view distance 15.
const int32_t FloorViewDistance = 15;

// A quad in the window's corners, z in depth-buffer terms.
void WindowQuad(float y0, float y1, float s1, float t1) {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex2f(-1, y0);
  glTexCoord2f(s1, 0);
  glVertex2f(1, y0);
  glTexCoord2f(s1, t1);
  glVertex2f(1, y1);
  glTexCoord2f(0, t1);
  glVertex2f(-1, y1);
  glEnd();
}

// The sky: the window's upper half, seen from an eye half a cell above the
// ground looking level, drawn behind everything.
void Sky() {
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_FOG);
  Materials->SetMaterial("sky1");
  WindowQuad(0, 1, 1, 1);
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
}

// The ground from under the eye to the fog's end, one texture repeat a cell,
// wide enough for the window's sides there.
void Ground() {
  TFogRec fog;
  SetFogFor(fog, FloorViewDistance);
  const float end = fog.FogEnd;
  glLoadIdentity();
  glTranslatef(0, -0.5f, 0);
  glEnable(GL_DEPTH_TEST);
  glDepthFunc(GL_LEQUAL);
  glEnable(GL_FOG);
  glFogi(GL_FOG_MODE, GL_LINEAR);
  glFogf(GL_FOG_START, fog.FogStart);
  glFogf(GL_FOG_END, end);
  Materials->SetMaterial("groundwhite");
  const float w = end;
  glBegin(GL_QUADS);
  glTexCoord2f(-w, 0);
  glVertex3f(-w, 0, 0);
  glTexCoord2f(w, 0);
  glVertex3f(w, 0, 0);
  glTexCoord2f(w, end);
  glVertex3f(w, 0, -end);
  glTexCoord2f(-w, end);
  glVertex3f(-w, 0, -end);
  glEnd();
}

}  // namespace

void FloorFrame() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glDisable(GL_LIGHTING);
  glDisable(GL_BLEND);
  glDisable(GL_CULL_FACE);
  glEnable(GL_TEXTURE_2D);
  Sky();
  Ground();
  glPopMatrix();
  glPopAttrib();
}

void FlatFloorFrame() {
  glPushAttrib(GL_ALL_ATTRIB_BITS);
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  glMatrixMode(GL_PROJECTION);
  glPushMatrix();
  glLoadIdentity();
  glMatrixMode(GL_MODELVIEW);
  glPushMatrix();
  glLoadIdentity();
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_LIGHTING);
  glDisable(GL_FOG);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  Materials->SetMaterial("groundbrown");
  WindowQuad(-1, 1, 8, 8);
  glPopMatrix();
  glMatrixMode(GL_PROJECTION);
  glPopMatrix();
  glMatrixMode(GL_MODELVIEW);
  glPopAttrib();
}
