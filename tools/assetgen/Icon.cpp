#include "tools/assetgen/Icon.h"

#include <png.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Textures.h"
#include "world/file/TileCodes.h"

namespace {

constexpr int kFull = 256;  // drawn at this size, reduced for smaller icons

// Sky above a wavy horizon, brown ground below it, darker towards the foot.
Image Landscape() {
  Image sky = MakeSky(), ground = MakeGroundBrown(), img(kFull, kFull);
  for (int y = 0; y < kFull; ++y)
    for (int x = 0; x < kFull; ++x) {
      float horizon = 150 + 8 * std::sin(x / 30.0f);
      Color c = y < horizon ? sky.Wrap(x, y) : Scale(ground.Wrap(x, y), 1.1f - 0.4f * (y - horizon) / kFull);
      c.a = 1;
      img.At(x, y) = c;
    }
  return img;
}

// The sun picture is a glow on black that the game adds to the frame.
void AddGlow(Image& img, const Image& glow, int dx, int dy) {
  for (int y = 0; y < glow.H; ++y)
    for (int x = 0; x < glow.W; ++x) {
      Color& c = img.At(dx + x, dy + y);
      const Color& g = glow.At(x, y);
      c.r = std::min(1.0f, c.r + g.r);
      c.g = std::min(1.0f, c.g + g.g);
      c.b = std::min(1.0f, c.b + g.b);
    }
}

// The tree's map picture without the ground square around its crown.
Image TreeCrown() {
  bool drawn = false;
  Image tree = NatureCell(codes::GreenTree, &drawn);
  for (Color& c : tree.Px)
    if (c.g <= c.r * 1.05f) c.a = 0;
  return Resize(tree, 128, 128);
}

// Rounded corners and a dark rim; everything outside is transparent.
void CutRoundedSquare(Image& img) {
  const float half = kFull / 2.0f;
  for (int y = 0; y < kFull; ++y)
    for (int x = 0; x < kFull; ++x) {
      float d = SdBox(x + 0.5f, y + 0.5f, half, half, half - 8, half - 8, 40);
      Color& c = img.At(x, y);
      c = Mix(c, Rgb(40, 30, 20), std::clamp(d + 7, 0.0f, 1.0f));
      c.a = std::clamp(0.5f - d, 0.0f, 1.0f);
    }
}

}  // namespace

Image MakeIcon(int size) {
  Image img = Landscape();
  AddGlow(img, MakeSun(), 150, 24);
  Paste(img, TreeCrown(), 28, 84);
  Paste(img, MakeHeart(1), 160, 160);
  CutRoundedSquare(img);
  return size == kFull ? img : Resize(img, size, size);
}

bool WritePng(const std::string& path, const Image& img) {
  std::vector<uint8_t> bytes;
  bytes.reserve(size_t(img.W) * img.H * 4);
  for (const Color& c : img.Px)
    for (float v : {c.r, c.g, c.b, c.a}) bytes.push_back(uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)));
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = img.W;
  png.height = img.H;
  png.format = PNG_FORMAT_RGBA;
  return png_image_write_to_file(&png, path.c_str(), 0, bytes.data(), 0, nullptr) != 0;
}
