// A small RGBA picture in floating point with the drawing operations the
// generator needs, and writers for uncompressed TGA and BMP files.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

struct Color {
  float r = 0, g = 0, b = 0, a = 1;
};

Color Rgb(int r, int g, int b, float a = 1.0f);
Color Mix(const Color& a, const Color& b, float t);
Color Scale(const Color& c, float k);  // scales r, g, b only

// Row 0 is the top of the picture, as a person looks at it.
struct Image {
  Image() = default;
  Image(int w, int h, Color fill = Color{0, 0, 0, 0});
  int W = 0, H = 0;
  std::vector<Color> Px;
  Color& At(int x, int y) { return Px[y * W + x]; }
  const Color& At(int x, int y) const { return Px[y * W + x]; }
  Color Wrap(int x, int y) const;  // reads with the picture repeating
};

// Paints c over the pixel with coverage k (0..1), source-over.
void Blend(Image& img, int x, int y, const Color& c, float k);

// A shape given as a signed distance in pixels (negative inside), painted
// with an anti-aliased edge into the box [x0, x1) x [y0, y1).
using Sdf = std::function<float(float x, float y)>;
void FillShape(Image& img, int x0, int y0, int x1, int y1, const Sdf& shape,
               const Color& c);
// Same, but the colour is chosen per pixel.
void FillShapeWith(Image& img, int x0, int y0, int x1, int y1, const Sdf& shape,
                   const std::function<Color(float x, float y)>& paint);

float SdCircle(float x, float y, float cx, float cy, float r);
float SdBox(float x, float y, float cx, float cy, float hw, float hh, float round = 0);
float SdSegment(float x, float y, float ax, float ay, float bx, float by, float halfWidth);
float SdPolygon(float x, float y, const std::vector<float>& xy);  // x0,y0,x1,y1,...

// Copies src into dst at (dx, dy), blending by src alpha.
void Paste(Image& dst, const Image& src, int dx, int dy);
// Box-filtered reduction or nearest enlargement to the given size.
Image Resize(const Image& src, int w, int h);
// Multiplies rgb by alpha, for pictures the game blends with GL_ONE.
void Premultiply(Image& img);

bool WriteTga(const std::string& path, const Image& img, bool withAlpha);
bool WriteBmp24(const std::string& path, const Image& img);
bool WritePpm(const std::string& path, const Image& img);
