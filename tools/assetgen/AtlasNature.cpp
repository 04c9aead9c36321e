// Map symbols of the open country: grounds, paths, flowers, hills, trees,
// rocks, water with its banks, bridges, and the hero's and monsters' markers.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Textures.h"
#include "world/file/TileCodes.h"

namespace {

// Shape coordinates in the functions below are plain pixel numbers around a centre of 16, so they
// are laid out for a cell 32 pixels wide. A different kAtlasCell would leave the shapes off centre
// or cut them.
const int S = kAtlasCell;
const float kPi = 3.14159265f;

// Gives the position of the first match, or -1 when the code is not in the list. NatureCell uses
// that position as a hill variant, a bank mask or a decoration number, so the order of the lists
// carries meaning.
template <class L>
int IndexOf(const L& list, int code) {
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i] == code) return int(i);
  return -1;
}

Image Opaque(const Image& img) {
  Image out = img;
  for (Color& c : out.Px) c.a = 1;
  return out;
}

// The cell is built on the first call and kept, because many symbols start from it. Callers get a
// const reference and must copy it before they draw on it.
const Image& BrownGroundCell() {
  static const Image cell = Opaque(Resize(MakeGroundBrown(), S, S));
  return cell;
}
const Image& WhiteGroundCell() {
  static const Image cell = Opaque(Resize(MakeGroundWhite(), S, S));
  return cell;
}
// Water reads this cell pixel by pixel, so without the static the sand would be made again for
// each bank pixel.
const Image& SandCell() {
  static const Image cell = Opaque(Resize(MakeSand(), S, S));
  return cell;
}

// Samples the noise over a span of scale units: with scale 4 the coordinates run from 0 to just
// under 4 across the cell. The same number goes to Fbm as an int, which would cut off a fraction.
Image Noisy(Color a, Color b, float scale, uint32_t seed) {
  Image img(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      float n = Fbm(x * scale / S, y * scale / S, int(scale), 3, seed);
      img.At(x, y) = Mix(a, b, n);
    }
  return img;
}

// A shaded dome lit from the top left, as hills are drawn on old maps.
void Dome(Image& img, float cx, float cy, float rx, float ry, Color tint) {
  // The outline function is negative inside, zero on the rim and positive outside. With radii 13
  // and 12 the centre gives (0 - 1) * 12 = -12, so the value is roughly in pixels, as the fill
  // expects from the other shapes.
  FillShapeWith(
      img, 0, 0, S, S,
      [=](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
      },
      [=](float x, float y) {
        float dx = (x - cx) / rx, dy = (y - cy) / ry;
        // Height of a unit half-sphere over this point. Rim pixels can lie slightly outside the
        // ellipse, where the root would be of a negative number, hence the max.
        float h = std::sqrt(std::max(0.0f, 1 - dx * dx - dy * dy));
        // Dot product of the surface normal (dx, dy, h) with a light from the upper left; y grows
        // downwards, so both factors are negative. At the centre lit is 0.6 and the tint is scaled
        // by 0.45 + 0.65 * 0.6 = 0.84.
        float lit = std::max(0.0f, (-0.55f * dx - 0.6f * dy + 0.6f * h) / 1.0f);
        return Scale(tint, 0.45f + 0.65f * lit);
      });
}

Image Mound(int variant, const Image& ground, Color tint) {
  Image img = ground;
  // Soft shadow to the lower right first, then the hills back to front.
  auto shadow = [&](float cx, float cy, float rx, float ry) {
    FillShape(img, 0, 0, S, S,
              [=](float x, float y) {
                float dx = (x - cx - 2) / rx, dy = (y - cy - 2) / ry;
                return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
              },
              Color{0, 0, 0, 0.3f});
  };
  struct Hill { float x, y, rx, ry; };
  // Each hill is a centre and two radii. Later hills cover earlier ones, which is how the last
  // variant sets a small top on a broad hill.
  static const std::vector<Hill> kShapes[] = {
      {{16, 16, 13, 12}},
      {{11, 12, 9, 8}, {21, 20, 10, 9}},
      {{16, 16, 15, 8}},
      {{16, 16, 8, 15}},
      {{9, 10, 7, 6}, {23, 11, 7, 6}, {16, 22, 8, 7}},
      {{16, 17, 12, 11}, {16, 14, 6, 5}},
  };
  // The clamp must match the six entries above; a larger variant takes the last one.
  const std::vector<Hill>& hills = kShapes[std::clamp(variant, 0, 5)];
  // All shadows go down before the first dome, so no hill is darkened by its neighbour's shadow.
  for (const Hill& h : hills) shadow(h.x, h.y, h.rx, h.ry);
  for (const Hill& h : hills) Dome(img, h.x, h.y, h.rx, h.ry, tint);
  return img;
}

Image Tree(const Image& ground, Color crown, uint32_t seed) {
  Image img = ground;
  // Outline of a crown: a circle whose radius swings by at most 1.4 + 0.8 = 2.2 pixels. The angle
  // is multiplied by whole numbers so that the wave closes without a step where atan2 jumps from
  // pi to -pi. The inner lambda captures by value because it outlives this call.
  auto blob = [=](float cx, float cy, float r) {
    return [=](float x, float y) {
      float a = std::atan2(y - cy, x - cx);
      float wobble = 1.4f * std::sin(a * 7 + seed) + 0.8f * std::sin(a * 11 + seed * 3);
      return std::hypot(x - cx, y - cy) - r - wobble;
    };
  };
  // The shadow has the same outline as the crown, moved 3.5 pixels right and down, and must be
  // drawn first so that the crown covers it.
  FillShape(img, 0, 0, S, S, blob(18.5f, 18.5f, 11), Color{0, 0, 0, 0.35f});
  FillShapeWith(img, 0, 0, S, S, blob(15, 15, 11), [=](float x, float y) {
    // Brightness falls off from (11, 11), up and left of the crown's centre: the factor is 1.1
    // there and 0.5 from 16 pixels away, before the leaf speckle is added.
    float lit = std::clamp(1.0f - std::hypot(x - 11, y - 11) / 16, 0.0f, 1.0f);
    // The casts drop the fraction, so one pixel gets one speckle value wherever it is sampled.
    float leaf = Hash01(uint32_t(x), uint32_t(y), seed) * 0.15f;
    return Scale(crown, 0.5f + 0.6f * lit + leaf);
  });
  FillShape(img, 0, 0, S, S, [](float x, float y) { return SdCircle(x, y, 11, 11, 3); },
            Scale(crown, 1.3f));
  return img;
}

// The points are x and y in turn in one flat list, as SdPolygon takes them.
Image Rocks(Color stone, bool mossy) {
  Image img = BrownGroundCell();
  struct Boulder { std::vector<float> pts; };
  std::vector<Boulder> rocks = {
      {{5, 18, 9, 9, 17, 7, 21, 13, 19, 22, 10, 25}},
      {{16, 22, 20, 14, 27, 13, 30, 20, 27, 28, 19, 28}},
  };
  for (const Boulder& b : rocks) {
    std::vector<float> shade = b.pts;
    // Adding 2 to each number moves x and y alike, so the shadow lies to the lower right.
    for (size_t i = 0; i < shade.size(); ++i) shade[i] += 2;
    FillShape(img, 0, 0, S, S, [=](float x, float y) { return SdPolygon(x, y, shade); },
              Color{0, 0, 0, 0.35f});
    FillShapeWith(img, 0, 0, S, S, [=](float x, float y) { return SdPolygon(x, y, b.pts); },
                  [=](float x, float y) {
                    // The distance is negative inside the stone, so its negation is the depth
                    // below the outline; the outer 1.2 pixels are darkened into a rim.
                    float edge = -SdPolygon(x, y, b.pts);
                    // Light fades along the diagonal: 0.975 at (9, 9), but 0.6 at (24, 24).
                    float lit = 1.2f - (x + y) / 80;
                    Color c = Scale(stone, lit * (edge < 1.2f ? 0.6f : 1.0f));
                    if (mossy && Fbm(x / 8, y / 8, 4, 2, 5) > 0.55f) c = Mix(c, Rgb(70, 130, 50), 0.6f);
                    return c;
                  });
  }
  return img;
}

// The seed is fixed, so water cells share one base pattern and differ only in what is drawn on it.
// A depth below 1 darkens the colour.
Color WaterAt(float x, float y, float depth) {
  float n = Fbm(x / 8, y / 8, 4, 3, 301);
  return Scale(Mix(Rgb(36, 100, 166), Rgb(60, 136, 196), n), depth);
}

// Little double arches of light on the water, the usual map sign for waves.
void Waves(Image& img, uint32_t seed, int count) {
  // A fixed seed gives the same waves on each run. The order of the Range calls matters, since
  // each call takes the next number.
  Rng rng(seed);
  for (int i = 0; i < count; ++i) {
    float cx = rng.Range(5, 21), cy = rng.Range(8, 26);
    // The two arches are 6 pixels apart and have radius 3, so the right foot of the first is the
    // left foot of the second.
    for (float ax : {cx, cx + 6}) {
      FillShape(img, 0, 0, S, S,
                [=](float x, float y) {
                  // Distance to a ring of radius 3 drawn with a half width of 0.6.
                  float arc = std::fabs(std::hypot(x - ax, y - cy) - 3) - 0.6f;
                  // Below the centre line only two round dots at the feet remain, which turns the
                  // ring into an arch with rounded ends.
                  return y > cy ? std::min(SdCircle(x, y, ax - 3, cy, 0.6f), SdCircle(x, y, ax + 3, cy, 0.6f)) : arc;
                },
                Rgb(200, 230, 250, 0.9f));
    }
  }
}

// Banks is a bit mask of the sides with land: 1 top, 2 right, 4 bottom, 8 left, so 9 means top and
// left. Decor picks the extra drawing; 1, 5 and 8 have no case in the switch and change only the
// wave count or the depth. The banks come last and cover waves and decoration.
Image Water(int banks, int decor) {
  Image img(S, S);
  float depth = (decor == 5 || decor == 8) ? 0.7f : 1.0f;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) img.At(x, y) = WaterAt(x + 0.5f, y + 0.5f, depth);
  Waves(img, 400 + banks * 17 + decor * 31, decor == 1 || decor == 8 ? 3 : 2);
  // The decoration has its own generator, so changing the number of waves does not move it.
  Rng rng(500 + decor);
  switch (decor) {
    case 2:  // lilies
      for (int i = 0; i < 3; ++i) {
        float cx = rng.Range(7, 25), cy = rng.Range(7, 25);
        FillShape(img, 0, 0, S, S,
                  [=](float x, float y) {
                    // Negative in a strip 2 pixels high to the right of the centre. Taking the max
                    // with its negation cuts that strip out of the leaf.
                    float notch = std::max(-(x - cx), std::fabs(y - cy) - 1.0f);
                    return std::max(SdCircle(x, y, cx, cy, 4), -notch);
                  },
                  Rgb(60, 150, 60));
        FillShape(img, 0, 0, S, S, [=](float x, float y) { return SdCircle(x, y, cx - 1, cy, 1.3f); },
                  Rgb(250, 150, 200));
      }
      break;
    case 3:  // reeds
      for (int i = 0; i < 7; ++i) {
        float bx = rng.Range(6, 26), by = rng.Range(16, 28), lean = rng.Range(-4, 4);
        FillShape(img, 0, 0, S, S,
                  [=](float x, float y) { return SdSegment(x, y, bx, by, bx + lean, by - 12, 0.8f); },
                  Rgb(70, 120, 40));
        // The brown head sits on the upper end of the stem and follows its lean, from 10 to 13
        // pixels above the foot.
        FillShape(img, 0, 0, S, S,
                  [=](float x, float y) {
                    return SdSegment(x, y, bx + lean * 0.8f, by - 10, bx + lean, by - 13, 1.4f);
                  },
                  Rgb(110, 70, 30));
      }
      break;
    case 4:  // stones
      for (int i = 0; i < 3; ++i) {
        float cx = rng.Range(7, 25), cy = rng.Range(7, 25);
        FillShape(img, 0, 0, S, S, [=](float x, float y) { return SdBox(x, y, cx, cy, 4, 3, 3); },
                  Rgb(130, 130, 125));
      }
      break;
    case 6:  // fish
      for (int i = 0; i < 2; ++i) {
        float cx = rng.Range(8, 22), cy = rng.Range(8, 24);
        FillShape(img, 0, 0, S, S,
                  [=](float x, float y) {
                    float body = SdBox(x, y, cx, cy, 4, 1.6f, 1.6f);
                    float tail = SdPolygon(x, y, {cx + 3, cy, cx + 7, cy - 3, cx + 7, cy + 3});
                    return std::min(body, tail);
                  },
                  Rgb(240, 140, 40));
      }
      break;
    case 7:  // rings of ripples
    case 9:  // a whirl
      for (int r = 3; r < 14; r += 4)
        FillShape(img, 0, 0, S, S,
                  [=](float x, float y) {
                    float a = std::atan2(y - 16, x - 16);
                    // For the whirl the radius grows with the angle. Going round once adds 0.6 * 2
                    // * pi, about 3.8 pixels, which nearly equals the ring spacing of 4, so the
                    // rings at 3, 7 and 11 join into a spiral.
                    float rr = decor == 9 ? r + a * 0.6f : float(r);
                    return std::fabs(std::hypot(x - 16, y - 16) - rr) - 0.7f;
                  },
                  Rgb(200, 230, 250, 0.8f));
      break;
    case 10:  // a rowing boat
      FillShape(img, 0, 0, S, S,
                [](float x, float y) {
                  return SdPolygon(x, y, {6, 16, 10, 11, 24, 11, 27, 16, 24, 21, 10, 21});
                },
                Rgb(120, 70, 30));
      FillShape(img, 0, 0, S, S, [](float x, float y) { return SdBox(x, y, 16, 16, 6, 3, 1); },
                Rgb(170, 120, 70));
      FillShape(img, 0, 0, S, S,
                [](float x, float y) { return SdSegment(x, y, 14, 6, 18, 26, 0.8f); },
                Rgb(90, 60, 30));
      break;
    default:
      break;
  }
  // Sandy banks on the sides where land lies, with a line of surf.
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // d is the distance to the nearest side with land. The start value 99 lies beyond any edge,
      // so with no bank bits the water stays as it is.
      float px = x + 0.5f, py = y + 0.5f, d = 99;
      if (banks & 1) d = std::min(d, py);
      if (banks & 2) d = std::min(d, S - px);
      if (banks & 4) d = std::min(d, S - py);
      if (banks & 8) d = std::min(d, px);
      // The shore waves between 4.5 and 7.5 pixels from the side; the next 1.6 pixels are surf.
      float edge = 6 + 1.5f * std::sin((px + py) * 0.7f);
      if (d < edge) img.At(x, y) = SandCell().At(x, y);
      else if (d < edge + 1.6f) img.At(x, y) = Mix(img.At(x, y), Rgb(240, 248, 255), 0.8f);
    }
  return img;
}

Image Path(bool road) {
  Image img(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      float u = (x + 0.5f) / S, v = (y + 0.5f) / S;
      if (road) {
        float f2;
        uint32_t id;
        // Cellular returns the distance to the nearest cell point and gives the second nearest and
        // the cell's id through the pointers. The two distances are almost equal on the border
        // between cells, which becomes the joint between stones.
        float f1 = Cellular(u * 5, v * 5, 5, 601, &f2, &id);
        // The id gives each stone one grey of its own: a remainder of 50 makes 0.8 + 0.125 =
        // 0.925.
        float tone = 0.8f + 0.25f * ((id >> 8) % 100) / 100.0f;
        Color stone = Scale(Rgb(150, 146, 138), tone * (1.1f - f1 * 0.4f));
        img.At(x, y) = (f2 - f1) < 0.1f ? Rgb(80, 74, 66) : stone;
      } else {
        float n = Fbm(u * 4, v * 4, 4, 3, 602);
        float pebble = Hash01(x, y, 603);
        Color c = Mix(Rgb(176, 140, 92), Rgb(204, 172, 120), n);
        if (pebble > 0.93f) c = Rgb(150, 120, 84);
        img.At(x, y) = c;
      }
    }
  return img;
}

// The two kinds differ in seeds as well as colours, so their flowers stand in different places.
Image Flowers(bool blue) {
  Image img = Noisy(Rgb(70, 130, 50), Rgb(110, 165, 70), 4, blue ? 701 : 702);
  Rng rng(blue ? 703 : 704);
  const Color red[] = {Rgb(220, 40, 40), Rgb(250, 210, 40), Rgb(250, 120, 30)};
  const Color cool[] = {Rgb(80, 110, 230), Rgb(245, 245, 255), Rgb(170, 90, 210)};
  for (int i = 0; i < 14; ++i) {
    float cx = rng.Range(3, 29), cy = rng.Range(3, 29);
    Color c = blue ? cool[i % 3] : red[i % 3];
    for (int p = 0; p < 5; ++p) {
      // Petals stand 72 degrees apart; adding i radians turns each flower differently.
      float a = p * 2 * kPi / 5 + i;
      FillShape(img, 0, 0, S, S,
                [=](float x, float y) {
                  return SdCircle(x, y, cx + 1.6f * std::cos(a), cy + 1.6f * std::sin(a), 1.2f);
                },
                c);
    }
    // Drawn after the petals so that it covers the point where they meet.
    FillShape(img, 0, 0, S, S, [=](float x, float y) { return SdCircle(x, y, cx, cy, 0.9f); },
              Rgb(255, 230, 90));
  }
  return img;
}

// A quarter turn clockwise: the top left pixel goes to the top right, and width and height change
// places.
Image Rotated(const Image& src) {
  Image out(src.H, src.W);
  for (int y = 0; y < src.H; ++y)
    for (int x = 0; x < src.W; ++x) out.At(src.H - 1 - y, x) = src.At(x, y);
  return out;
}

// An arrow pointing up, turned a quarter turn clockwise `turns` times; the
// background stays transparent.
Image Arrow(int turns) {
  Image img(S, S, Color{0.15f, 0.1f, 0.0f, 0});
  std::vector<float> shape = {16, 2, 29, 16, 21, 16, 21, 29, 11, 29, 11, 16, 3, 16};
  // Subtracting 1.5 from the distance grows the shape for a dark outline, and adding 0.5 below
  // shrinks the fill, which leaves a rim about 2 pixels wide.
  FillShape(img, 0, 0, S, S, [&](float x, float y) { return SdPolygon(x, y, shape) - 1.5f; },
            Rgb(40, 25, 0));
  FillShapeWith(img, 0, 0, S, S, [&](float x, float y) { return SdPolygon(x, y, shape) + 0.5f; },
                [](float x, float y) { return Mix(Rgb(255, 245, 120), Rgb(240, 170, 20), (x + y) / 64); });
  // The turn comes after painting, so the colour gradient turns with the arrow.
  for (int i = 0; i < turns; ++i) img = Rotated(img);
  return img;
}

Image MonsterMarker() {
  Image img(S, S, Color{0.2f, 0.0f, 0.0f, 0});
  // sx is -1 or 1 and mirrors the horn about x = 16: the tip is at 4 or 28.
  auto horn = [](float sx) {
    return [=](float x, float y) {
      return SdPolygon(x, y, {16 + sx * 6, 9, 16 + sx * 12, 1, 16 + sx * 11, 12});
    };
  };
  // The horns go first so that the head covers their roots; the face is then built up from dark
  // rim to teeth.
  FillShape(img, 0, 0, S, S, horn(-1), Rgb(240, 230, 200));
  FillShape(img, 0, 0, S, S, horn(1), Rgb(240, 230, 200));
  FillShape(img, 0, 0, S, S, [](float x, float y) { return SdCircle(x, y, 16, 17, 12.5f); },
            Rgb(40, 0, 0));
  FillShapeWith(img, 0, 0, S, S, [](float x, float y) { return SdCircle(x, y, 16, 17, 11); },
                [](float x, float y) {
                  return Mix(Rgb(250, 70, 60), Rgb(150, 10, 20), std::hypot(x - 12, y - 12) / 16);
                });
  for (float ex : {11.5f, 20.5f}) {
    FillShape(img, 0, 0, S, S, [=](float x, float y) { return SdCircle(x, y, ex, 14, 3.2f); },
              Rgb(255, 255, 230));
    FillShape(img, 0, 0, S, S, [=](float x, float y) { return SdCircle(x, y, ex, 14.5f, 1.5f); },
              Rgb(10, 0, 0));
  }
  FillShape(img, 0, 0, S, S, [](float x, float y) { return SdBox(x, y, 16, 22, 6, 1.6f, 1.5f); },
            Rgb(30, 0, 0));
  for (float tx : {12.0f, 16.0f, 20.0f})
    FillShape(img, 0, 0, S, S,
              [=](float x, float y) { return SdPolygon(x, y, {tx - 1.5f, 21, tx + 1.5f, 21, tx, 24}); },
              Rgb(255, 255, 240));
  return img;
}

}  // namespace

// Draws the symbol for one tile code. For a code that is not handled here it sets *drawn to false
// and returns an empty image, so the caller must look at the flag first. The pointer must not be
// null.
Image NatureCell(int code, bool* drawn) {
  using namespace codes;
  *drawn = true;
  if (int i = IndexOf(BrownMounds, code); i >= 0) return Mound(i, BrownGroundCell(), Rgb(214, 128, 48));
  if (int i = IndexOf(GreenMounds, code); i >= 0) return Mound(i, BrownGroundCell(), Rgb(80, 170, 60));
  if (int i = IndexOf(SnowMounds, code); i >= 0) return Mound(i, WhiteGroundCell(), Rgb(236, 240, 250));
  // The position in WaterByBanks is the bank mask itself: entry 3 gets sand at the top and right.
  // Reordering the list would put the banks on the wrong sides.
  if (int i = IndexOf(WaterByBanks, code); i >= 0) return Water(i, 0);
  // Here the position is the decoration number, and the cell has no banks.
  if (int i = IndexOf(WaterDecor, code); i >= 0) return Water(0, i);
  switch (code) {
    case BrownGround: return BrownGroundCell();
    case WhiteGround: return WhiteGroundCell();
    case Sand: return SandCell();
    case DirtPath: return Path(false);
    case StoneRoad: return Path(true);
    case RedFlowers: return Flowers(false);
    case BlueFlowers: return Flowers(true);
    case BrownRocks: return Rocks(Rgb(150, 112, 80), false);
    case GreenRocks: return Rocks(Rgb(120, 140, 110), true);
    case GreenTree: return Tree(BrownGroundCell(), Rgb(50, 150, 45), 1);
    case OrangeTree: return Tree(BrownGroundCell(), Rgb(235, 125, 30), 2);
    case WhiteTree: return Tree(WhiteGroundCell(), Rgb(225, 232, 240), 3);
    case BridgeAcross: return Opaque(Resize(MakeBridgeWood(), S, S));
    case BridgeUpDown: return Rotated(Opaque(Resize(MakeBridgeWood(), S, S)));
    case HeroUp: return Arrow(0);
    case HeroRight: return Arrow(1);
    case HeroDown: return Arrow(2);
    case HeroLeft: return Arrow(3);
    case MonsterMark: return MonsterMarker();
    default: break;
  }
  *drawn = false;
  return Image();
}
