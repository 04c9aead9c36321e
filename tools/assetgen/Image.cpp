/*
 * Draws into a floating-point RGBA picture and turns it into image files. Shapes arrive as signed
 * distance functions: FillShape hands them to FillShapeWith, which turns distance into coverage
 * and passes the pixels to Blend. Paste goes through Blend as well, so clipping and alpha
 * arithmetic sit in one place. Blend and Resize expect colour not yet multiplied by alpha, so
 * Premultiply belongs after them. The writers build the whole file in memory before opening it.
 */
#include "tools/assetgen/Image.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

uint8_t ToByte(float v) {
  return static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

bool WriteBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return false;
  bool ok = std::fwrite(bytes.data(), 1, bytes.size(), f) == bytes.size();
  // Closes the file even after a short write; a failed close counts too, because buffered bytes
  // may be written only then.
  return std::fclose(f) == 0 && ok;
}

void Put16(std::vector<uint8_t>& b, unsigned v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}

void Put32(std::vector<uint8_t>& b, unsigned v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

}  // namespace

Color Rgb(int r, int g, int b, float a) {
  return Color{r / 255.0f, g / 255.0f, b / 255.0f, a};
}

Color Mix(const Color& a, const Color& b, float t) {
  return Color{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
               a.a + (b.a - a.a) * t};
}

Color Scale(const Color& c, float k) { return Color{c.r * k, c.g * k, c.b * k, c.a}; }

Image::Image(int w, int h, Color fill) : W(w), H(h), Px(size_t(w) * h, fill) {}

Color Image::Wrap(int x, int y) const {
  // The % operator keeps the sign of x, hence the second step: with W = 16, x = -1 gives -1, then
  // 15.
  x = ((x % W) + W) % W;
  y = ((y % H) + H) % H;
  return At(x, y);
}

void Blend(Image& img, int x, int y, const Color& c, float k) {
  if (x < 0 || y < 0 || x >= img.W || y >= img.H || k <= 0) return;
  Color& d = img.At(x, y);
  float sa = std::clamp(c.a * k, 0.0f, 1.0f);
  float oa = sa + d.a * (1 - sa);
  if (oa <= 0) {
    d = Color{c.r, c.g, c.b, 0};
    return;
  }
  // Dividing by oa keeps the stored colour free of alpha: white with sa 0.5 over a clear pixel
  // stays white with alpha 0.5 instead of turning grey.
  auto mixc = [&](float s, float t) { return (s * sa + t * d.a * (1 - sa)) / oa; };
  d = Color{mixc(c.r, d.r), mixc(c.g, d.g), mixc(c.b, d.b), oa};
}

void FillShapeWith(Image& img, int x0, int y0, int x1, int y1, const Sdf& shape,
                   const std::function<Color(float, float)>& paint) {
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, img.W);
  y1 = std::min(y1, img.H);
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      // Distance -0.5 gives full coverage, 0 half and 0.5 none, so the box must reach half a pixel
      // beyond the shape or its soft edge is cut.
      float k = std::clamp(0.5f - shape(px, py), 0.0f, 1.0f);
      if (k > 0) Blend(img, x, y, paint(px, py), k);
    }
}

void FillShape(Image& img, int x0, int y0, int x1, int y1, const Sdf& shape,
               const Color& c) {
  FillShapeWith(img, x0, y0, x1, y1, shape, [&](float, float) { return c; });
}

float SdCircle(float x, float y, float cx, float cy, float r) {
  return std::hypot(x - cx, y - cy) - r;
}

float SdBox(float x, float y, float cx, float cy, float hw, float hh, float round) {
  // The box shrinks by round here and the last line grows it back, which rounds the corners. With
  // hw = hh = 10 and round = 3, a point 12 right of the centre has dx = 5 and ends at distance 2.
  float dx = std::fabs(x - cx) - hw + round, dy = std::fabs(y - cy) - hh + round;
  float outside = std::hypot(std::max(dx, 0.0f), std::max(dy, 0.0f));
  return outside + std::min(std::max(dx, dy), 0.0f) - round;
}

float SdSegment(float x, float y, float ax, float ay, float bx, float by, float halfWidth) {
  float px = x - ax, py = y - ay, vx = bx - ax, vy = by - ay;
  float len2 = vx * vx + vy * vy;
  float t = len2 > 0 ? std::clamp((px * vx + py * vy) / len2, 0.0f, 1.0f) : 0.0f;
  return std::hypot(px - vx * t, py - vy * t) - halfWidth;
}

float SdPolygon(float x, float y, const std::vector<float>& xy) {
  size_t n = xy.size() / 2;
  float best = 1e9f;
  bool inside = false;
  for (size_t i = 0, j = n - 1; i < n; j = i++) {
    float xi = xy[2 * i], yi = xy[2 * i + 1], xj = xy[2 * j], yj = xy[2 * j + 1];
    best = std::min(best, SdSegment(x, y, xi, yi, xj, yj, 0));
    // The first test passes only if yi and yj differ, so the division cannot be by zero. An odd
    // number of crossings means inside.
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) inside = !inside;
  }
  return inside ? -best : best;
}

void Paste(Image& dst, const Image& src, int dx, int dy) {
  for (int y = 0; y < src.H; ++y)
    for (int x = 0; x < src.W; ++x) Blend(dst, dx + x, dy + y, src.At(x, y), 1.0f);
}

Image Resize(const Image& src, int w, int h) {
  Image out(w, h);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Reducing 4 to 2, x = 1 reads columns 2 and 3; enlarging 2 to 4, x = 1 reads column 0. The
      // max keeps at least one column when the range would be empty.
      int sx0 = x * src.W / w, sx1 = std::max(sx0 + 1, (x + 1) * src.W / w);
      int sy0 = y * src.H / h, sy1 = std::max(sy0 + 1, (y + 1) * src.H / h);
      Color sum{0, 0, 0, 0};
      for (int sy = sy0; sy < sy1; ++sy)
        for (int sx = sx0; sx < sx1; ++sx) {
          const Color& c = src.At(sx, sy);
          sum.r += c.r * c.a;
          sum.g += c.g * c.a;
          sum.b += c.b * c.a;
          sum.a += c.a;
        }
      float n = float((sx1 - sx0) * (sy1 - sy0));
      // Colour is divided by the alpha sum, alpha by the pixel count: opaque red beside a clear
      // pixel gives pure red with alpha 0.5, whatever colour the clear one holds.
      out.At(x, y) = sum.a > 0 ? Color{sum.r / sum.a, sum.g / sum.a, sum.b / sum.a, sum.a / n}
                               : Color{0, 0, 0, 0};
    }
  return out;
}

void Premultiply(Image& img) {
  for (Color& c : img.Px) c = Color{c.r * c.a, c.g * c.a, c.b * c.a, c.a};
}

// Uncompressed true-colour TGA, rows stored bottom to top (the usual origin).
bool WriteTga(const std::string& path, const Image& img, bool withAlpha) {
  std::vector<uint8_t> b{0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0};
  Put16(b, img.W);
  Put16(b, img.H);
  b.push_back(withAlpha ? 32 : 24);
  b.push_back(withAlpha ? 8 : 0);
  for (int y = img.H - 1; y >= 0; --y)
    for (int x = 0; x < img.W; ++x) {
      const Color& c = img.At(x, y);
      b.push_back(ToByte(c.b));
      b.push_back(ToByte(c.g));
      b.push_back(ToByte(c.r));
      if (withAlpha) b.push_back(ToByte(c.a));
    }
  return WriteBytes(path, b);
}

// Uncompressed 24-bit Windows bitmap, rows bottom to top padded to 4 bytes.
bool WriteBmp24(const std::string& path, const Image& img) {
  // Rounds up to a multiple of 4: W = 5 gives 15 bytes of colour, rowBytes 16 and one byte of
  // padding.
  unsigned rowBytes = (img.W * 3 + 3) & ~3u, dataBytes = rowBytes * img.H;
  std::vector<uint8_t> b{'B', 'M'};
  Put32(b, 54 + dataBytes);
  Put32(b, 0);
  Put32(b, 54);
  Put32(b, 40);
  Put32(b, img.W);
  Put32(b, img.H);
  Put16(b, 1);
  Put16(b, 24);
  Put32(b, 0);
  Put32(b, dataBytes);
  Put32(b, 2835);
  Put32(b, 2835);
  Put32(b, 0);
  Put32(b, 0);
  for (int y = img.H - 1; y >= 0; --y) {
    for (int x = 0; x < img.W; ++x) {
      const Color& c = img.At(x, y);
      b.push_back(ToByte(c.b));
      b.push_back(ToByte(c.g));
      b.push_back(ToByte(c.r));
    }
    for (unsigned p = img.W * 3; p < rowBytes; ++p) b.push_back(0);
  }
  return WriteBytes(path, b);
}

// Rows run from the top here, unlike in the two writers above; alpha is dropped.
bool WritePpm(const std::string& path, const Image& img) {
  std::string head = "P6\n" + std::to_string(img.W) + " " + std::to_string(img.H) + "\n255\n";
  std::vector<uint8_t> b(head.begin(), head.end());
  for (const Color& c : img.Px) {
    b.push_back(ToByte(c.r));
    b.push_back(ToByte(c.g));
    b.push_back(ToByte(c.b));
  }
  return WriteBytes(path, b);
}
