// The toolkit's process-wide records.
#include "toolkit/SFont.h"
#include "toolkit/kebsdlgl.h"

TKEBMaterial* Materials = nullptr;
// TFogRec's FogMode indexes this table, so the order matters: SetFogFor's 2 means GL_LINEAR.
const GLenum FogModes[3] = {GL_EXP, GL_EXP2, GL_LINEAR};
TMaterialRec SceneLight;
TFogRec Fog;
TCameraRec Camera;
bool IsGeForce = false;
// Null until InitGL, which frees any earlier one.
GLUquadric* Quadric = nullptr;
TActiveTextureARB glActiveTextureARBProc = nullptr;
TMultiTexCoord2fARB glMultiTexCoord2fARBProc = nullptr;
TMaterialRec BitmapFont;
TMaterialRec TextureFont;
TSFontInfo SFontInfo;
