// Helpers the toolkit's texture makers share (not part of the toolkit's
// public interface).
#pragma once
#include <SDL/SDL.h>
#include <GL/gl.h>

// Images reach GL as 24-bit RGB or 32-bit RGBA. Other depths (palette, grey,
// 15 or 16 bits) are converted to 24-bit RGB here: the original is freed and
// the converted surface returned, or null when the conversion fails.
SDL_Surface* ToTextureDepth(SDL_Surface* image);

// GL_RGBA for a 32-bit surface, GL_RGB otherwise.
GLenum TextureFormat(const SDL_Surface* image);

// glTexImage2D (level 0) or gluBuild2DMipmaps of the surface, reading its rows
// by the surface's own pitch.
void UploadSurface(const SDL_Surface* image, GLenum format, bool mipmaps);
