/*
 * Brings SDL surfaces into a form GL accepts and copies their pixels into a texture. A picture
 * goes through ToTextureDepth first, then TextureFormat names the format that UploadSurface is
 * given. The upload goes to whatever texture is bound to GL_TEXTURE_2D, so the caller binds one
 * beforehand, and the surface stays the caller's.
 */
#include "toolkit/texupload.h"

#include <GL/glu.h>

#include <initializer_list>

SDL_Surface* ToTextureDepth(SDL_Surface* image) {
  if (!image) return nullptr;
  int bpp = image->format->BytesPerPixel;
  if (bpp == 3 || bpp == 4) return image;
  // Bytes R, G, B in memory order on a little-endian machine.
  SDL_Surface* rgb = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, 24, 0x0000FF, 0x00FF00, 0xFF0000, 0);
  if (rgb && SDL_BlitSurface(image, nullptr, rgb, nullptr) < 0) {
    SDL_FreeSurface(rgb);
    rgb = nullptr;
  }
  // The input is freed even when the conversion failed, so the caller must go on with the returned
  // pointer alone.
  SDL_FreeSurface(image);
  return rgb;
}

GLenum TextureFormat(const SDL_Surface* image) {
  return image->format->BitsPerPixel == 32 ? GL_RGBA : GL_RGB;
}

namespace {

// The unpack alignment under which GL steps rows exactly `pitch` bytes apart.
GLint RowAlignment(const SDL_Surface* image) {
  // Five pixels of 3 bytes make 15; with a pitch of 16, alignment 1 gives 15 and fails, and 2
  // gives 16 and is returned.
  int rowBytes = image->w * image->format->BytesPerPixel;
  for (GLint alignment : {1, 2, 4, 8})
    if ((rowBytes + alignment - 1) / alignment * alignment == image->pitch) return alignment;
  return 4;
}

}  // namespace

void UploadSurface(const SDL_Surface* image, GLenum format, bool mipmaps) {
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glPixelStorei(GL_UNPACK_ALIGNMENT, RowAlignment(image));
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  if (mipmaps)
    gluBuild2DMipmaps(GL_TEXTURE_2D, format, image->w, image->h, format, GL_UNSIGNED_BYTE, image->pixels);
  else
    glTexImage2D(GL_TEXTURE_2D, 0, format, image->w, image->h, 0, format, GL_UNSIGNED_BYTE, image->pixels);
  glPopClientAttrib();
}
