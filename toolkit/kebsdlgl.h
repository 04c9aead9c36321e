// The rendering toolkit: images to GL textures under material names, the GL
// default state with the scene light, fog and camera, and text in two fonts.
#pragma once
#include <SDL/SDL.h>
#include <GL/gl.h>
#include <GL/glu.h>
#include <cstdint>
#include <string>

#include "shell/Files.h"
#include "toolkit/glcount.h"

// One record type for materials, the scene light and the two fonts.
struct TMaterialRec {
  std::string Name;      // at most 255 characters
  std::string FileName;  // at most 255 characters
  SDL_Surface* Image = nullptr;
  SDL_Surface* Mask = nullptr;
  GLuint Texture = 0;
  GLuint MaskTexture = 0;
  GLfloat Diffuse[4] = {0, 0, 0, 0};
  GLfloat Specular[4] = {0, 0, 0, 0};
  GLfloat Ambient[4] = {0, 0, 0, 0};
  GLfloat Emission[4] = {0, 0, 0, 0};
  GLfloat Shininess = 0;
  GLuint ListBase = 0;
  GLenum LightId = 0;
  GLfloat Position[4] = {0, 0, 0, 0};
};

// ---- Image loading ---------------------------------------------------------

// Surfaces come back with rows bottom to top and bytes R, G, B(, A).
SDL_Surface* LoadImage(const std::string& name);
SDL_Surface* LoadBMP(const std::string& name);
SDL_Surface* LoadTGA(const std::string& name);

// ---- Material library ------------------------------------------------------
// Holds up to 50 records; AddMaterial takes over a record made with new and
// the library deletes it when it goes.
class TKEBMaterial {
public:
  static const int Capacity = 50;
  int32_t Count = 0;
  TMaterialRec* Slots[Capacity] = {};

  ~TKEBMaterial();
  int32_t AddMaterial(TMaterialRec* material);        // slot index or -1
  GLuint LoadGLTexture(int32_t index, uint32_t mipmaps);  // texture or 0
  void SetMaterial(const std::string& name);
  // The material of that name (the last one added, should two share it), or
  // nil.
  TMaterialRec* Find(const std::string& name) const;
};

extern TKEBMaterial* Materials;

// ---- GL defaults, lights, fog and camera -----------------------------------
struct TFogRec {
  bool FogEnabled = false;
  GLfloat FogColor[4] = {0.5f, 0.5f, 0.5f, 1.0f};
  int32_t FogMode = 2;
  GLfloat FogDensity = 0.1f;
  GLfloat FogStart = 5.0f;
  GLfloat FogEnd = 10.0f;
};

struct TCameraRec {
  GLfloat Eye[3] = {0, 0, -10};
  GLfloat Unused[3] = {0, 0, 0};  // never read; AimCamera clears it with the others
  GLfloat Center[3] = {0, 0, 0};
};

extern const GLenum FogModes[3];
extern TMaterialRec SceneLight;
extern TFogRec Fog;
extern TCameraRec Camera;
extern bool IsGeForce;
extern GLUquadric* Quadric;

// The multitexture entry points, null when the driver has none. (gl.h
// already declares functions of the plain names.)
typedef void (*TActiveTextureARB)(GLenum texture);
typedef void (*TMultiTexCoord2fARB)(GLenum target, GLfloat s, GLfloat t);
extern TActiveTextureARB glActiveTextureARBProc;
extern TMultiTexCoord2fARB glMultiTexCoord2fARBProc;

bool InitGL();
void ApplyLight(const TMaterialRec& light);
bool ApplyFog();
// The game's fog at a view distance in cells: a grey-blue haze, linear from
// a cell ahead (half the distance on a GeForce) to two cells short of the
// distance. Sets the record only; ApplyFog hands it to GL.
void SetFogFor(TFogRec& fog, int32_t viewDistance);
void ApplyCamera(const TCameraRec& camera);
void IntMultiTexture();
// The same with another lookup by name (null for a missing entry point).
void IntMultiTexture(void* (*lookUp)(const char* name));
// True when the renderer string holds "GEFORCE" in any letter case.
bool RendererIsGeForce(const char* renderer);
// A square from -half to +half in x and y at z = 0, the whole texture on it.
void DrawTexturedSquare(GLdouble half);

// ---- Text output -----------------------------------------------------------
extern TMaterialRec BitmapFont;
extern TMaterialRec TextureFont;

bool BuildBitmapFont(const std::string& face, int charset);
// line counts down from the first line's place, one glyph height and a gap each.
void PrintBitmapText(const std::string& text, int line = 0);
// The text's glyphs from the current raster position; a code the font has no
// glyph for is left out.
void CallBitmapGlyphs(const std::string& text);
// Where that many lines of PrintBitmapText end, their descenders included,
// in window pixels up from the viewport's bottom, with the current
// projection.
float BitmapTextBottom(int lines);
bool BuildTextureFont(const std::string& fileName);
void PrintTextureText(unsigned set, const std::string& text, GLfloat x, GLfloat y, GLfloat z);
// The glyph cell of a character code in a set (a set above 1 counts as 1),
// or -1 for a code the set does not serve.
int TextureFontCell(unsigned set, unsigned char code);
// The family fontconfig is asked for: the face without a bracketed
// character-set suffix ("Times New Roman (Western)" -> "Times New Roman").
std::string BitmapFontFamily(const std::string& face);
// The font file fontconfig gives for the face in bold, and its face index.
std::string FindBitmapFontFile(const std::string& face, int* index = nullptr);
void RotateByViewYaw(GLfloat x, GLfloat y, GLfloat z);
void MakeRotationMatrix(GLfloat angle, GLfloat x, GLfloat y, GLfloat z, GLfloat m[16]);

// ---- The shell's font stage ------------------------------------------------
// Loads "Images/24P_Copperplate_Blue.bmp" into SDLSystem.FontSurface and
// reads its glyph separators; false when the picture is missing or unreadable.
bool InitSDLFont();
// Builds the textured font from "font.tga", then the bitmap font; false when
// "font.tga" is missing or unreadable.
bool InitGLFonts();
