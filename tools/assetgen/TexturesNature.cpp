// Ground, plant, rock, water and wood pictures. Everything that repeats
// across tiles is built from noise with whole periods so it tiles.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Noise.h"
#include "tools/assetgen/Textures.h"

namespace {

const float kPi = 3.14159265f;

// Calls colorAt at texel centres, so u and v stay strictly between 0 and 1: for size 128 they run
// from 0.5/128 to 127.5/128. Alpha is set afterwards, so whatever alpha the callback's mixing and
// scaling leave has no effect.
template <class F>
Image Procedural(int size, F colorAt) {
  Image img(size, size);
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      Color c = colorAt((x + 0.5f) / size, (y + 0.5f) / size);
      c.a = 1;
      img.At(x, y) = c;
    }
  return img;
}

float Smoothstep(float a, float b, float v) {
  float t = std::clamp((v - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

}  // namespace

Image MakeGroundBrown() {
  return Procedural(128, [](float u, float v) {
    // The factor on u and v equals the noise period, so the picture spans one whole repeat and its
    // opposite edges meet. The same pairing holds for the other noise calls here.
    float broad = Fbm(u * 4, v * 4, 4, 4, 11);
    // Multiplying by the picture size gives back the texel's own column and row, (5.5 / 128) * 128
    // becoming 5, so each texel gets its own grain. The 128 must match the size passed to
    // Procedural.
    float grain = Hash01(uint32_t(u * 128), uint32_t(v * 128), 12);
    float f2;
    float cell = Cellular(u * 12, v * 12, 12, 13, &f2);
    Color c = Mix(Rgb(104, 72, 42), Rgb(150, 108, 64), broad);
    c = Scale(c, 0.9f + 0.2f * grain);
    // Distances are in cells of 128 / 12 = 10.7 texels, so a pebble is about 1.3 texels in radius.
    if (cell < 0.12f) c = Mix(c, Rgb(170, 150, 120), 0.7f);  // pebbles
    float tuft = Fbm(u * 8, v * 8, 8, 2, 14);
    // The blend starts from zero at the same 0.68 as the test, so tufts have no hard edge.
    if (tuft > 0.68f) c = Mix(c, Rgb(96, 110, 48), Smoothstep(0.68f, 0.78f, tuft) * 0.6f);
    return c;
  });
}

Image MakeGroundWhite() {
  return Procedural(128, [](float u, float v) {
    float drift = Fbm(u * 4, v * 4, 4, 4, 21);
    float sparkle = Hash01(uint32_t(u * 128), uint32_t(v * 128), 22);
    Color c = Mix(Rgb(196, 210, 232), Rgb(248, 250, 255), Smoothstep(0.25f, 0.7f, drift));
    // About 1.5 percent of the texels pass, roughly 246 of 16384.
    if (sparkle > 0.985f) c = Color{1, 1, 1, 1};
    return c;
  });
}

Image MakeSand() {
  return Procedural(128, [](float u, float v) {
    float warp = Fbm(u * 4, v * 4, 4, 3, 31);
    // The phase makes 6 whole turns down and 2 across, so the ripples meet at the edges; a
    // fractional count would show a seam. The warp bends them and tiles as well.
    float ripple = 0.5f + 0.5f * std::sin(2 * kPi * (6 * v + 2 * u) + 4 * warp);
    float grain = Hash01(uint32_t(u * 128), uint32_t(v * 128), 32);
    Color c = Mix(Rgb(214, 184, 128), Rgb(236, 212, 160), ripple * 0.7f + warp * 0.3f);
    return Scale(c, 0.92f + 0.12f * grain);
  });
}

// Multiplies the ground under a tree: white at the edges so neighbouring
// tiles join, darker and dappled towards the middle.
Image MakeGroundShadow() {
  return Procedural(128, [](float u, float v) {
    float d = std::hypot(u - 0.5f, v - 0.5f) * 2;
    float dapple = Fbm(u * 6, v * 6, 6, 3, 41);
    // The shade is zero from d = 0.95 outwards, and the outermost texels have d of at least 0.99,
    // so the whole border stays white. In the middle it reaches at most 0.7, leaving k at 0.3 or
    // more.
    float shade = (1 - Smoothstep(0.25f, 0.95f, d)) * (0.45f + 0.25f * dapple);
    float k = 1 - shade;
    return Color{k, k, k * 1.02f, 1};
  });
}

// Grey bark with vertical furrows; the game tints it per tree.
Image MakeTreeBark() {
  return Procedural(128, [](float u, float v) {
    // With 16 lattice cells across but 2 down, features come out eight times taller than wide.
    float furrow = Fbm2(u * 16, v * 2, 16, 2, 3, 51);
    // Folds the noise about 0.5, where the ridge peaks at 1; a furrow of 0.3 gives 0.6, and so k =
    // 0.79.
    float ridge = 1 - std::fabs(furrow * 2 - 1);
    float mark = Fbm2(u * 8, v * 24, 8, 24, 2, 52);
    float k = 0.55f + 0.4f * ridge;
    if (mark > 0.72f) k *= 0.55f;
    return Color{k, k * 0.97f, k * 0.93f, 1};
  });
}

// Light foliage: overlapping leaves, wrapped round the edges so it tiles;
// the game tints it green or orange.
Image MakeTreeLeaves() {
  const int n = 128;
  Image img(n, n, Color{0.3f, 0.32f, 0.28f, 1});
  // The fixed seed gives the same leaves on each run. Adding, removing or reordering a draw
  // changes every leaf after it.
  Rng rng(61);
  for (int i = 0; i < 700; ++i) {
    float cx = rng.Range(0, n), cy = rng.Range(0, n), a = rng.Range(0, 2 * kPi);
    float len = rng.Range(5, 8), wid = len * 0.42f, tone = rng.Range(0.55f, 1.0f);
    float ca = std::cos(a), sa = std::sin(a);
    // Each leaf is tried at nine offsets of one picture size, so one that crosses an edge comes in
    // again opposite: a centre at x = 126 is also drawn at -2.
    for (int oy = -n; oy <= n; oy += n)
      for (int ox = -n; ox <= n; ox += n) {
        float px = cx + ox, py = cy + oy;
        // A leaf reaches at most 8 texels from its centre, so copies further than 10 outside
        // cannot show.
        if (px < -10 || py < -10 || px > n + 10 || py > n + 10) continue;
        auto leaf = [=](float x, float y) {
          float u = (x - px) * ca + (y - py) * sa, v = -(x - px) * sa + (y - py) * ca;
          // Zero on the ellipse's edge and -wid at its centre. It is a true distance only straight
          // across the leaf, and reads too small beyond the tips.
          return (std::hypot(u / len, v / wid) - 1) * wid;
        };
        auto shade = [=](float x, float y) {
          float u = (x - px) * ca + (y - py) * sa, v = -(x - px) * sa + (y - py) * ca;
          // Brightness falls from the centre line to the sides, with a darker vein about one texel
          // wide along the middle.
          float k = tone * (0.8f + 0.25f * (1 - std::fabs(v) / wid)) * (std::fabs(v) < 0.5f ? 0.8f : 1.0f);
          k *= 0.9f + 0.1f * (u / len);
          return Color{k, k, k * 0.92f, 1};
        };
        // The box uses the longer radius both ways, so it holds the leaf at any angle, with a
        // margin for the soft edge.
        FillShapeWith(img, int(px - len - 2), int(py - len - 2), int(px + len + 3), int(py + len + 3), leaf, shade);
      }
  }
  return img;
}

Image MakeRock(bool green) {
  uint32_t seed = green ? 71 : 81;
  return Procedural(128, [=](float u, float v) {
    float f2;
    float f1 = Cellular(u * 6, v * 6, 6, seed, &f2);
    // The two nearest points are equally far on a border between cells, so a small difference
    // marks a crack. Under 0.02 it is darkest, over 0.1 it is plain stone.
    float crack = Smoothstep(0.02f, 0.1f, f2 - f1);
    float grain = Fbm(u * 16, v * 16, 16, 3, seed + 1);
    float dot = Hash01(uint32_t(u * 128), uint32_t(v * 128), seed + 2);
    Color c = green ? Mix(Rgb(92, 104, 88), Rgb(150, 160, 140), grain)
                    : Mix(Rgb(112, 82, 60), Rgb(176, 140, 104), grain);
    if (green) {
      float moss = Fbm(u * 4, v * 4, 4, 3, seed + 3);
      // Moss is mixed in before the crack scaling, so the cracks darken it too.
      c = Mix(c, Rgb(70, 128, 50), Smoothstep(0.5f, 0.7f, moss) * 0.8f);
    }
    c = Scale(c, 0.35f + 0.65f * crack);
    return Scale(c, 0.92f + 0.12f * dot);
  });
}

// A mirror ball's view of sky over water: each texel is the sky colour in
// the direction a viewer looking down -z sees reflected at that normal.
Image MakeWaterSphereMap() {
  return Procedural(128, [](float u, float v) {
    float nx = u * 2 - 1, ny = 1 - v * 2;
    float r2 = nx * nx + ny * ny;
    // Corners outside the ball take the normal of the nearest rim point. Setting r2 to 1 also
    // keeps the square root below from a negative argument.
    if (r2 > 1) {
      float r = std::sqrt(r2);
      nx /= r;
      ny /= r;
      r2 = 1;
    }
    float nz = std::sqrt(1 - r2);
    // Reflecting (0, 0, -1) about n gives 2 * nz * n + (0, 0, -1), whose y is this product. It is
    // 0 at the centre and the rim, and peaks at 1 where ny = nz = 0.707.
    float ry = 2 * ny * nz;  // reflected direction's height
    float ripple = Fbm(u * 8, v * 8, 8, 3, 91);
    Color deep = Rgb(18, 66, 120), shallow = Rgb(40, 120, 170), sky = Rgb(170, 214, 240);
    Color c = Mix(deep, shallow, Smoothstep(-0.6f, 0.2f, ry));
    c = Mix(c, sky, Smoothstep(0.1f, 0.9f, ry) * 0.8f);
    c = Scale(c, 0.85f + 0.3f * ripple);
    if (ripple > 0.68f) c = Mix(c, Rgb(230, 245, 255), (ripple - 0.68f) * 2.5f);
    return c;
  });
}

Image MakeWaterTile(bool withShore) {
  return Procedural(128, [=](float u, float v) {
    float ripple = Fbm(u * 8, v * 8, 8, 3, 101);
    // Whole wave counts, 4 across and 3 down, keep the plain tile seamless.
    float wave = 0.5f + 0.5f * std::sin(2 * kPi * (4 * u + 3 * v) + 5 * ripple);
    Color c = Mix(Rgb(24, 84, 140), Rgb(60, 140, 190), wave * 0.6f + ripple * 0.4f);
    if (withShore) {
      // Distance from a shoreline round the corner u = 1, v = 0, whose radius wavers between 0.45
      // and 0.53. Negative is sand, and the next 0.05 is foam fading into water.
      float d = std::hypot(u - 1, v) - 0.45f - 0.08f * Fbm(u * 8, v * 8, 8, 2, 102);
      if (d < 0) c = Mix(Rgb(214, 184, 128), Rgb(236, 212, 160), ripple);
      else if (d < 0.05f) c = Mix(c, Rgb(235, 245, 250), 1 - d / 0.05f);
    }
    return c;
  });
}

// A deck for crossing from left to right: planks run top to bottom, with a
// beam along the top and bottom edges.
Image MakeBridgeWood() {
  return Procedural(128, [](float u, float v) {
    const int planks = 8;
    float pu = u * planks;
    // As u stays below 1, the plank index runs from 0 to 7.
    int plank = int(pu);
    float across = pu - plank;
    // Adding the plank number to the seed gives each plank its own grain, so the pattern breaks at
    // the gaps.
    float grain = Fbm2(u * 64, v * 4, 64, 4, 3, 111 + plank);
    float tone = 0.85f + 0.3f * Hash01(plank, 112);
    Color c = Scale(Mix(Rgb(120, 80, 44), Rgb(170, 120, 70), grain), tone);
    // A plank is 16 texels wide, so one dark texel on each side makes a two-texel gap.
    if (across < 0.06f || across > 0.94f) c = Rgb(48, 30, 18);  // gaps
    float beam = std::min(v, 1 - v);
    // The beams replace the plank colour, gaps included, so they must come after the planks.
    if (beam < 0.1f) {
      float g = Fbm2(u * 4, v * 32, 4, 32, 3, 113);
      c = Mix(Rgb(84, 54, 30), Rgb(120, 80, 44), g);
      if (beam < 0.015f || std::fabs(beam - 0.1f) < 0.012f) c = Rgb(40, 26, 14);
    }
    // The nails sit at 0.16 from either edge, clear of the beams, which end at 0.1.
    bool nail = std::fabs(across - 0.5f) < 0.12f && (std::fabs(v - 0.16f) < 0.015f || std::fabs(v - 0.84f) < 0.015f);
    if (nail) c = Rgb(60, 60, 66);
    return c;
  });
}
