// The GL state all drawing assumes, the scene light, fog and camera, the
// renderer test, the multitexture entry points and the shared quadric.
#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "toolkit/kebsdlgl.h"

namespace {

void SetRecordDefaults() {
  Fog = TFogRec();
  SceneLight.LightId = GL_LIGHT0;
  // The last value, 0, makes the light directional: it shines from the direction (50, 50, 50), not
  // from a point.
  const GLfloat position[4] = {50, 50, 50, 0};
  const GLfloat ambient[4] = {0.5f, 0.5f, 0.5f, 1};
  for (int i = 0; i < 4; ++i) {
    SceneLight.Position[i] = position[i];
    SceneLight.Diffuse[i] = 1;
    SceneLight.Specular[i] = 1;
    SceneLight.Ambient[i] = ambient[i];
  }
  Camera = TCameraRec();
}

void SetDefaultState() {
  glClearColor(0, 0, 0, 0);
  glClearDepth(1.0);
  glClearStencil(0);
  glShadeModel(GL_SMOOTH);
  glHint(GL_PERSPECTIVE_CORRECTION_HINT, GL_FASTEST);
  CountedEnable(GL_DEPTH_TEST);
  // Equal depths pass, so a second pass over the same surface can draw on top of the first.
  glDepthFunc(GL_LEQUAL);
  CountedEnable(GL_TEXTURE_2D);
  CountedEnable(GL_AUTO_NORMAL);
  // Scaling a model also scales its normals; GL brings them back to unit length so the lighting
  // stays right.
  CountedEnable(GL_NORMALIZE);
  glPolygonMode(GL_FRONT_AND_BACK, GL_FILL);
  CountedDisable(GL_CULL_FACE);
  glHint(GL_POLYGON_SMOOTH_HINT, GL_FASTEST);
  glHint(GL_LINE_SMOOTH_HINT, GL_FASTEST);
  glHint(GL_POINT_SMOOTH_HINT, GL_FASTEST);
  if (SDLSystem.Bpp == 16) CountedEnable(GL_DITHER);
  CountedEnable(GL_LIGHTING);
  glLightModeli(GL_LIGHT_MODEL_TWO_SIDE, 0);
}

void* LookUpGL(const char* name) { return SDL_GL_GetProcAddress(name); }

}  // namespace

// Needs a current GL context. The records are reset first because ApplyLight and the enable below
// read SceneLight, including its LightId.
bool InitGL() {
  SetRecordDefaults();
  SetDefaultState();
  ApplyLight(SceneLight);
  CountedEnable(SceneLight.LightId);
  const GLubyte* renderer = glGetString(GL_RENDERER);
  IsGeForce = RendererIsGeForce(reinterpret_cast<const char*>(renderer));
  // A second context start gets a fresh library and quadric.
  delete Materials;
  Materials = new TKEBMaterial;
  IntMultiTexture();
  if (Quadric) gluDeleteQuadric(Quadric);
  Quadric = gluNewQuadric();
  gluQuadricNormals(Quadric, GLU_SMOOTH);
  gluQuadricTexture(Quadric, GL_TRUE);
  return true;
}

// Ignores case. Null, which glGetString gives on failure, counts as no match.
bool RendererIsGeForce(const char* renderer) {
  if (!renderer) return false;
  return AsciiUpper(renderer).find("GEFORCE") != std::string::npos;
}

// GL transforms the position by the modelview matrix current at the call, so the same record under
// another view puts the light elsewhere.
void ApplyLight(const TMaterialRec& light) {
  glLightfv(light.LightId, GL_POSITION, light.Position);
  glLightfv(light.LightId, GL_AMBIENT, light.Ambient);
  glLightfv(light.LightId, GL_DIFFUSE, light.Diffuse);
  glLightfv(light.LightId, GL_SPECULAR, light.Specular);
}

bool ApplyFog() {
  // An out-of-range mode index falls back to linear fog.
  int32_t mode = Fog.FogMode >= 0 && Fog.FogMode < 3 ? Fog.FogMode : 2;
  glFogi(GL_FOG_MODE, FogModes[mode]);
  glFogfv(GL_FOG_COLOR, Fog.FogColor);
  glFogf(GL_FOG_DENSITY, Fog.FogDensity);
  glHint(GL_FOG_HINT, GL_NICEST);
  glFogf(GL_FOG_START, Fog.FogStart);
  glFogf(GL_FOG_END, Fog.FogEnd);
  CountedEnable(GL_FOG);
  // Background and fog share a colour, so distant shapes fade into it. The clear colour stays
  // changed until it is set again.
  glClearColor(Fog.FogColor[0], Fog.FogColor[1], Fog.FogColor[2], Fog.FogColor[3]);
  return true;
}

// For a distance of 100 the fog ends at 98 and starts at 50 on a GeForce, at 1 elsewhere. The
// distance must exceed 4 on a GeForce and 3 elsewhere, or the end does not lie beyond the start.
// The colour's fourth value is left alone.
void SetFogFor(TFogRec& fog, int32_t viewDistance) {
  fog.FogColor[0] = 0.71f;
  fog.FogColor[1] = 0.71f;
  fog.FogColor[2] = 0.75f;
  fog.FogMode = 2;
  fog.FogStart = IsGeForce ? viewDistance / 2.0f : 1.0f;
  fog.FogEnd = static_cast<float>(viewDistance - 2);
}

// Only the eye's x and z are negated, not the centre's: an eye of (3, 2, 5) looks from (-3, 2,
// -5). The view multiplies the current matrix, so load the identity first for a view on its own.
void ApplyCamera(const TCameraRec& camera) {
  gluLookAt(-static_cast<double>(camera.Eye[0]), camera.Eye[1], -static_cast<double>(camera.Eye[2]),
            camera.Center[0], camera.Center[1], camera.Center[2], 0.0, 1.0, 0.0);
}

void IntMultiTexture() { IntMultiTexture(LookUpGL); }

// Either name missing clears MultiTexture. When the first is missing, the second pointer keeps its
// earlier value, so test the flag, not that pointer.
void IntMultiTexture(void* (*lookUp)(const char* name)) {
  SDLSystem.MultiTexture = true;
  glActiveTextureARBProc = reinterpret_cast<TActiveTextureARB>(lookUp("glActiveTextureARB"));
  if (!glActiveTextureARBProc) {
    Log.LogError("Error: can not load multi-texture extension glActiveTextureARB", "IntMultiTexture");
    SDLSystem.MultiTexture = false;
    return;
  }
  glMultiTexCoord2fARBProc = reinterpret_cast<TMultiTexCoord2fARB>(lookUp("glMultiTexCoord2fARB"));
  if (!glMultiTexCoord2fARBProc) {
    Log.LogError("Error: can not load multi-texture extension glMultiTexCoord2fARB", "IntMultiTexture");
    SDLSystem.MultiTexture = false;
  }
}

// The side is twice half. Corners run counterclockwise from the lower left, where the texture's
// origin lies; no normal is set, so the current one applies.
void DrawTexturedSquare(GLdouble half) {
  glBegin(GL_QUADS);
  glTexCoord2f(0, 0);
  glVertex3d(-half, -half, 0);
  glTexCoord2f(1, 0);
  glVertex3d(half, -half, 0);
  glTexCoord2f(1, 1);
  glVertex3d(half, half, 0);
  glTexCoord2f(0, 1);
  glVertex3d(-half, half, 0);
  glEnd();
}
