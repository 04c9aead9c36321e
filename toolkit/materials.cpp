// The material library: images as GL textures under short names.
#include "shell/Logger.h"
#include "toolkit/kebsdlgl.h"
#include "toolkit/texupload.h"

namespace {

const char* LoadLocation = "KEBMaterial.LoadGLTexture";
const size_t MaxNameLength = 255;

// Gives what follows the last slash, backslash or colon, so "Images/wall.bmp" becomes "wall.bmp".
// A path that ends in a separator gives an empty string.
std::string FilePart(const std::string& path) {
  size_t cut = path.find_last_of("/\\:");
  return cut == std::string::npos ? path : path.substr(cut + 1);
}

// A 24-bit grey picture of the image's alpha channel: white where opaque.
SDL_Surface* MakeMask(SDL_Surface* image) {
  const SDL_PixelFormat* f = image->format;
  SDL_Surface* mask = SDL_CreateRGBSurface(SDL_SWSURFACE, image->w, image->h, 24, f->Rmask, f->Gmask, f->Bmask, 0);
  if (!mask) return nullptr;
  const Uint8* from = static_cast<const Uint8*>(image->pixels);
  Uint8* to = static_cast<Uint8*>(mask->pixels);
  // Each surface steps by its own pitch because rows can be padded. Alpha is read as the fourth
  // byte of a pixel, so only a four-byte image may come in; an alpha of 128 becomes the grey 128,
  // 128, 128.
  for (int y = 0; y < image->h; ++y, from += image->pitch, to += mask->pitch)
    for (int x = 0; x < image->w; ++x) to[x * 3] = to[x * 3 + 1] = to[x * 3 + 2] = from[x * 4 + 3];
  return mask;
}

// The mask texture of a 32-bit image; the main texture is complete whatever
// happens here.
void LoadMaskTexture(TMaterialRec& m) {
  glGenTextures(1, &m.MaskTexture);
  if (m.MaskTexture == 0) {
    Log.LogError(FormatMsg("glGenTextures Mask failed for  file %s.", m.FileName), LoadLocation);
    return;
  }
  m.Mask = MakeMask(m.Image);
  if (!m.Mask) {
    Log.LogError(FormatMsg("Mask surface failed for  file %s.", m.FileName), LoadLocation);
    glDeleteTextures(1, &m.MaskTexture);
    m.MaskTexture = 0;
    return;
  }
  CountedBindTexture(GL_TEXTURE_2D, m.MaskTexture);
  // GL's default minifying filter expects mipmaps, and a texture with a single level would count
  // as incomplete under it.
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
  glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  UploadSurface(m.Mask, GL_RGB, false);
  SDL_FreeSurface(m.Mask);  // GL has its copy; nothing reads the pixels again
  m.Mask = nullptr;
}

}  // namespace

TKEBMaterial::~TKEBMaterial() {
  for (TMaterialRec*& slot : Slots) {
    delete slot;
    slot = nullptr;
  }
}

int32_t TKEBMaterial::AddMaterial(TMaterialRec* material) {
  if (!material) {
    Log.LogError("nil material pointer.", "AddMaterial");
    return -1;
  }
  // Names are cut before they are stored, so a lookup with more than 255 characters finds nothing
  // here. The cut file name is also the one LoadGLTexture opens.
  material->Name = material->Name.substr(0, MaxNameLength);
  material->FileName = material->FileName.substr(0, MaxNameLength);
  if (material->Name.empty()) material->Name = FilePart(material->FileName).substr(0, MaxNameLength);
  for (int32_t i = 0; i < Capacity; ++i) {
    if (Slots[i]) continue;
    Slots[i] = material;
    ++Count;
    return i;
  }
  // With all slots taken the record is not stored and stays the caller's to delete.
  Log.LogError(FormatMsg("No material storage space for %s.", material->Name), "AddMaterial");
  return -1;
}

GLuint TKEBMaterial::LoadGLTexture(int32_t index, uint32_t mipmaps) {
  if (index < 0 || index >= Capacity || !Slots[index]) {
    Log.LogError(FormatMsg("No material in slot %s.", std::to_string(index)), LoadLocation);
    return 0;
  }
  TMaterialRec& m = *Slots[index];
  m.Image = ToTextureDepth(LoadImage(m.FileName));
  if (!m.Image) {
    Log.LogError(FormatMsg("Load image for file %s failed.", m.FileName), LoadLocation);
    return 0;
  }
  glGenTextures(1, &m.Texture);
  if (m.Texture == 0) {
    Log.LogError(FormatMsg("glGenTextures failed for  file %s.", m.FileName), LoadLocation);
    return 0;
  }
  CountedBindTexture(GL_TEXTURE_2D, m.Texture);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
  // The mipmap filter is chosen only when UploadSurface also builds the smaller levels; the two
  // must agree or the texture is incomplete.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_NEAREST : GL_NEAREST);
  GLenum format = TextureFormat(m.Image);
  UploadSurface(m.Image, format, mipmaps != 0);
  // This has to come before the image is freed, since the mask is made from its alpha bytes. It
  // leaves the mask texture bound instead of the main one when it succeeds.
  if (format == GL_RGBA) LoadMaskTexture(m);
  SDL_FreeSurface(m.Image);  // GL has its copy; nothing reads the pixels again
  m.Image = nullptr;
  return m.Texture;
}

TMaterialRec* TKEBMaterial::Find(const std::string& name) const {
  TMaterialRec* found = nullptr;
  // Relies on AddMaterial filling the lowest free slot, which keeps the records in the first Count
  // slots. The loop runs on after a match so that a later record wins.
  for (int32_t i = 0; i < Count; ++i)
    if (Slots[i] && Slots[i]->Name == name) found = Slots[i];
  return found;
}

void TKEBMaterial::SetMaterial(const std::string& name) {
  const TMaterialRec* found = Find(name);
  if (!found) {
    Log.LogError(FormatMsg("No material with name %s.", name), "SetMaterial");
    // GL is left untouched, so the material set before stays in effect.
    return;
  }
  const TMaterialRec& m = *found;
  glMaterialfv(GL_FRONT_AND_BACK, GL_DIFFUSE, m.Diffuse);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SPECULAR, m.Specular);
  glMaterialfv(GL_FRONT_AND_BACK, GL_AMBIENT, m.Ambient);
  glMaterialfv(GL_FRONT_AND_BACK, GL_EMISSION, m.Emission);
  glMaterialfv(GL_FRONT_AND_BACK, GL_SHININESS, &m.Shininess);
  CountedBindTexture(GL_TEXTURE_2D, m.Texture);
  // With lighting off GL ignores the material values and takes the current colour, so the diffuse
  // colour is set there too.
  glColor4f(m.Diffuse[0], m.Diffuse[1], m.Diffuse[2], m.Diffuse[3]);
}
