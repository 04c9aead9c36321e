// The font stage of the start-up: the optional SDL bitmap font and the two
// GL fonts.
#include "shell/KebSdlMain.h"
#include "toolkit/DataFiles.h"
#include "toolkit/SDLUtils.h"
#include "toolkit/SFont.h"
#include "toolkit/kebsdlgl.h"

bool InitSDLFont() {
  SDL_Surface* picture = LoadBMPFile(DataFileName(TDataMaker::GlyphStrip));
  SDLSystem.FontSurface = picture;
  if (!picture) return false;
  SDLSystem.FontSurface = SDL_DisplayFormat(picture);
  SDL_FreeSurface(picture);
  if (!SDLSystem.FontSurface) return false;
  InitSFont(SDLSystem.FontSurface);
  return true;
}

bool InitGLFonts() {
  if (!BuildTextureFont(DataFileName(TDataMaker::FontGrid))) return false;
  return BuildBitmapFont("Times New Roman (Western)", 0);
}
