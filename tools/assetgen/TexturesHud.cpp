// Sky, sun, hearts and compass faces: the pictures the game blends over
// the view, so they carry real alpha.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Font.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Textures.h"

namespace {

const float kPi = 3.14159265f;

// The edges may be given in falling order, which turns the ramp round: with a = 48 and b = 12.8, v
// = 30.4 gives 0.5 and anything below 12.8 gives 1. They must not be equal, as their difference is
// the divisor.
float Smoothstep(float a, float b, float v) {
  float t = std::clamp((v - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// The classic heart curve, scaled into a square of the given size.
std::vector<float> HeartOutline(float size) {
  // Points are stored as x, y pairs. The curve is 32 units wide, so dividing by 36 leaves a
  // margin, and y is subtracted because rows run downwards. For size 64 the notch (t = 0, y = 5)
  // lands near (32, 21.2) and the lower tip (y = -17) near (32, 60.3).
  std::vector<float> xy;
  for (int i = 0; i < 96; ++i) {
    float t = 2 * kPi * i / 96;
    float x = 16 * std::pow(std::sin(t), 3.0f);
    float y = 13 * std::cos(t) - 5 * std::cos(2 * t) - 2 * std::cos(3 * t) - std::cos(4 * t);
    xy.push_back(size * 0.5f + x * size / 36);
    xy.push_back(size * 0.47f - y * size / 36);
  }
  return xy;
}

// Letters centred on (x, y).
void Centred(Image& img, const TextFace& face, const std::string& text, float x, float y,
             const Color& c) {
  face.Draw(img, text, x - face.Width(text) / 2.0f, y + (face.Ascent() - face.Descent()) / 2.0f - 1, c);
}

}  // namespace

Image MakeSky() {
  Image img(256, 256);
  for (int y = 0; y < 256; ++y)
    for (int x = 0; x < 256; ++x) {
      float u = (x + 0.5f) / 256, v = (y + 0.5f) / 256;
      // Scaling by 4 with period 4 fits exactly one repeat into the picture, so the clouds tile;
      // the two 4s must change together. Noise under 0.45 is clear sky, over 0.75 full cloud.
      float cloud = Smoothstep(0.45f, 0.75f, Fbm(u * 4, v * 4, 4, 5, 201));
      float shade = Fbm(u * 8, v * 8, 8, 3, 202);
      Color blue = Mix(Rgb(70, 130, 210), Rgb(110, 170, 235), shade);
      Color white = Mix(Rgb(200, 210, 225), Rgb(255, 255, 255), shade);
      Color c = Mix(blue, white, cloud);
      // Clear sky keeps an alpha of 0.8 and rises to 1 under full cloud.
      c.a = 0.8f + 0.2f * cloud;
      img.At(x, y) = c;
    }
  return img;
}

Image MakeHeart(int kind) {
  const int n = 64;
  // Alpha is zero but the colour is dark red, so a filter that averages texels at the outline
  // mixes in red and not black.
  Image img(n, n, Color{0.5f, 0.05f, 0.05f, 0});
  std::vector<float> outline = HeartOutline(n);
  // These shapes refer to the outline and to one another by reference, so they must not be kept
  // beyond this call.
  Sdf heart = [&](float x, float y) { return SdPolygon(x, y, outline); };
  auto red = [&](float x, float y) {
    float light = Smoothstep(n * 0.75f, n * 0.2f, std::hypot(x - n * 0.35f, y - n * 0.3f));
    return Mix(Rgb(170, 10, 20), Rgb(255, 90, 90), light);
  };
  // A dark rim round a see-through inside, filled red where the heart is full.
  Sdf inner = [&](float x, float y) { return heart(x, y) + 4; };
  // The maximum intersects the heart with the outside of the inner shape. At a heart distance of
  // -2 it is max(-2, -2), inside the rim; at -6 it is max(-6, 2), outside it.
  Sdf rim = [&](float x, float y) { return std::max(heart(x, y), -inner(x, y)); };
  FillShape(img, 0, 0, n, n, rim, Rgb(50, 0, 0));
  FillShape(img, 0, 0, n, n, inner, Rgb(255, 235, 235, 0.25f));
  // Red goes over the pale fill, so an empty heart is simply one where this step and the shine are
  // skipped.
  if (kind == 1) FillShapeWith(img, 0, 0, n, n, inner, red);
  if (kind == 2) {
    // Intersecting with x < 32 cuts the red off at the middle; the right half keeps the pale fill.
    Sdf leftHalf = [&](float x, float y) { return std::max(inner(x, y), x - n * 0.5f); };
    FillShapeWith(img, 0, 0, n, n, leftHalf, red);
  }
  if (kind != 3) {
    Sdf shine = [&](float x, float y) { return SdCircle(x, y, n * 0.3f, n * 0.3f, n * 0.06f); };
    FillShape(img, 0, 0, n, n, shine, Rgb(255, 230, 230, 0.8f));
  }
  return img;
}

Image MakeSun() {
  Image img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 32;
      // Corners lie about 1.39 radii out. Without the max, squaring the negative 1 - d would make
      // them glow again.
      float core = 1 - Smoothstep(0.35f, 0.45f, d), glow = std::pow(std::max(0.0f, 1 - d), 2.0f);
      Color c = Mix(Scale(Rgb(255, 200, 80), glow), Rgb(255, 250, 220), core);
      // The glow fades to black and not to transparency, as alpha is 1 everywhere.
      c.a = 1;
      img.At(x, y) = c;
    }
  return img;
}

Image MakeLightmap() {
  Image img(64, 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      float d = std::hypot(x + 0.5f - 32, y + 0.5f - 32) / 32;
      // The max matters in the corners, where d passes 1: a negative base with the power 1.5 would
      // give NaN.
      float k = std::pow(std::max(0.0f, 1 - d), 1.5f);
      img.At(x, y) = Color{k, k, k * 0.95f, 1};
    }
  return img;
}

// Wrapped round the drum, s = 0 to 1 once around. The drum turns so that
// the letter of the hero's heading faces the viewer: north at s = 1/12,
// east, south and west a quarter further on each.
Image MakeCompassBand() {
  const int w = 256, h = 64;
  Image img(w, h, Color{0.05f, 0.08f, 0.15f, 0.55f});
  // A constant negative distance counts as inside everywhere, so the whole rectangle is filled.
  FillShape(img, 0, 0, w, 4, [](float, float) { return -1.0f; }, Rgb(200, 160, 60));
  FillShape(img, 0, h - 4, w, h, [](float, float) { return -1.0f; }, Rgb(200, 160, 60));
  for (int deg = 0; deg < 360; deg += 15) {
    // North sits at 30 degrees, x = 21.3. Later marks pass the right edge and come back at the
    // left: 345 gives 266.7, which wraps to 10.7.
    float x = std::fmod(w * (30 + deg) / 360.0f, float(w));
    // Quarter points get length 0 and are skipped below, leaving room for the letters.
    float len = deg % 90 == 0 ? 0 : deg % 45 == 0 ? 12 : 7;
    if (len == 0) continue;
    FillShape(img, int(x) - 2, 0, int(x) + 3, h,
              [=](float px, float py) { return SdSegment(px, py, x, 4, x, 4 + len, 1); },
              Rgb(230, 230, 230));
    FillShape(img, int(x) - 2, 0, int(x) + 3, h,
              [=](float px, float py) { return SdSegment(px, py, x, h - 4 - len, x, h - 4, 1); },
              Rgb(230, 230, 230));
  }
  TextFace face("DejaVu Sans:bold", 34);
  // Without the font the band is still returned, only without letters.
  if (face.Ok()) {
    const char* letters[] = {"N", "E", "S", "W"};
    for (int i = 0; i < 4; ++i) {
      // No wrap is needed here: the last letter, W, is at 300 degrees, x = 213.3.
      float x = w * (30 + 90 * i) / 360.0f;
      Centred(img, face, letters[i], x, h / 2.0f, i == 0 ? Rgb(255, 60, 50) : Rgb(250, 245, 230));
    }
  }
  // Comes after all drawing, since the colours above are given unmultiplied.
  Premultiply(img);
  return img;
}

// Seen from above with north at the top, as the game turns it under a fixed
// needle; the disc fills the square edge to edge.
Image MakeCompassRound() {
  const int n = 128;
  const float c = n / 2.0f;
  Image img(n, n, Color{0, 0, 0, 0});
  FillShape(img, 0, 0, n, n, [=](float x, float y) { return SdCircle(x, y, c, c, c - 0.5f); },
            Rgb(150, 110, 40));
  // Painted over the brass disc of radius 63.5, this face of radius 57 leaves a 6.5 wide rim
  // showing.
  FillShapeWith(img, 0, 0, n, n, [=](float x, float y) { return SdCircle(x, y, c, c, c - 7); },
                [=](float x, float y) {
                  float d = std::hypot(x - c, y - c) / c;
                  return Mix(Rgb(252, 246, 225), Rgb(215, 200, 165), d);
                });
  for (int deg = 0; deg < 360; deg += 10) {
    float a = deg * kPi / 180, len = deg % 90 == 0 ? 12 : deg % 30 == 0 ? 8 : 4;
    // Angles run clockwise from the top, with y pointing down: 90 degrees gives (1, 0), the right
    // side, where E goes. Ticks start at radius 56 and run inwards, the longest to 44.
    float r0 = c - 8, r1 = r0 - len, sx = std::sin(a), sy = -std::cos(a);
    FillShape(img, 0, 0, n, n,
              [=](float x, float y) {
                return SdSegment(x, y, c + sx * r0, c + sy * r0, c + sx * r1, c + sy * r1, 0.9f);
              },
              Rgb(60, 50, 40));
  }
  TextFace face("DejaVu Sans:bold", 20);
  if (face.Ok()) {
    // Radius 34 keeps the letters' centres 10 inside the ends of the longest ticks.
    const float r = c - 30;
    Centred(img, face, "N", c, c - r, Rgb(200, 20, 20));
    Centred(img, face, "E", c + r, c, Rgb(40, 40, 60));
    Centred(img, face, "S", c, c + r, Rgb(40, 40, 60));
    Centred(img, face, "W", c - r, c, Rgb(40, 40, 60));
  }
  // The hub is drawn last so that it covers whatever lies at the centre.
  FillShape(img, 0, 0, n, n, [=](float x, float y) { return SdCircle(x, y, c, c, 4); },
            Rgb(90, 70, 40));
  Premultiply(img);
  return img;
}

// A brass-framed square face with marks at the eight points; the rose the
// game draws over it gives the directions.
Image MakeCompassSquare() {
  const int n = 128;
  const float c = n / 2.0f;
  Image img(n, n, Color{0.1f, 0.15f, 0.3f, 0});
  FillShape(img, 0, 0, n, n, [=](float x, float y) { return SdBox(x, y, c, c, c - 1, c - 1, 14); },
            Rgb(176, 132, 52));
  // Half-size 56 inside the frame's 63 leaves 7 texels of brass on each side.
  FillShapeWith(img, 0, 0, n, n, [=](float x, float y) { return SdBox(x, y, c, c, c - 8, c - 8, 9); },
                [=](float x, float y) {
                  float d = std::hypot(x - c, y - c) / c;
                  return Mix(Rgb(40, 60, 110, 0.8f), Rgb(15, 25, 55, 0.8f), d);
                });
  // Taking the absolute distance to a circle of radius 44, less 1.2, turns the disc into a ring
  // 2.4 wide.
  FillShape(img, 0, 0, n, n,
            [=](float x, float y) { return std::fabs(SdCircle(x, y, c, c, c - 20)) - 1.2f; },
            Rgb(220, 200, 140));
  for (int i = 0; i < 8; ++i) {
    // Marks start at radius 51. The long ones reach in to 39, across the ring, while the diagonal
    // ones stop at 44, on its centre line.
    float a = i * kPi / 4, len = i % 2 == 0 ? 12 : 7, r0 = c - 13;
    float sx = std::sin(a), sy = -std::cos(a);
    FillShape(img, 0, 0, n, n,
              [=](float x, float y) {
                return SdSegment(x, y, c + sx * r0, c + sy * r0, c + sx * (r0 - len),
                                 c + sy * (r0 - len), i % 2 == 0 ? 2.0f : 1.2f);
              },
              Rgb(240, 225, 170));
  }
  return img;
}
