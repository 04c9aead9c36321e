// Map symbols of the solid things: walls, houses, crates, statues and the
// like. The same picture covers the block's top and its four sides, so each
// is drawn upright as a front view that also reads from above.
#include <algorithm>
#include <cmath>

#include "tools/assetgen/Atlas.h"
#include "tools/assetgen/Noise.h"
#include "world/file/TileCodes.h"

namespace {

// Side of a cell in pixels. The shapes below are placed by hand for 32, with y growing downwards,
// so a new cell size means new coordinates throughout.
const int S = kAtlasCell;

// Takes two corners, the smaller first, and turns them into the centre and half sizes SdBox wants:
// 12, 17, 20, 32 gives centre 16, 24.5 and half sizes 4, 7.5.
void Rect(Image& img, float x0, float y0, float x1, float y1, Color c) {
  float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, hw = (x1 - x0) / 2, hh = (y1 - y0) / 2;
  FillShape(img, 0, 0, S, S, [=](float x, float y) { return SdBox(x, y, cx, cy, hw, hh); }, c);
}
void Disc(Image& img, float cx, float cy, float r, Color c) {
  FillShape(img, 0, 0, S, S, [=](float x, float y) { return SdCircle(x, y, cx, cy, r); }, c);
}
// w is the full width of the stroke; SdSegment gets half of it as the distance to either side.
void Line(Image& img, float ax, float ay, float bx, float by, float w, Color c) {
  FillShape(img, 0, 0, S, S, [=](float x, float y) { return SdSegment(x, y, ax, ay, bx, by, w / 2); }, c);
}
// pts holds x and y in turn, one pair for each corner.
void Poly(Image& img, std::vector<float> pts, Color c) {
  FillShape(img, 0, 0, S, S, [=](float x, float y) { return SdPolygon(x, y, pts); }, c);
}

// Noise coordinates run from 0 to just under scale across the cell, and the same number is handed
// to Fbm. Keep scale whole, or int(scale) no longer matches the span.
Image Textured(Color a, Color b, float scale, uint32_t seed) {
  Image img(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x)
      img.At(x, y) = Mix(a, b, Fbm(x * scale / S, y * scale / S, int(scale), 3, seed));
  return img;
}

// Bricks are twice as wide as high, and odd rows shift by half a brick. With 8 rows a brick is 8 x
// 4 pixels and row 1 starts 4 pixels over. rows must be at least 1.
Image Bricks(Color brick, Color mortar, int rows, uint32_t seed, float moss = 0) {
  Image img(S, S);
  float h = float(S) / rows, w = h * 2;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      int row = int(y / h);
      float off = (row % 2) * w / 2;
      float bx = std::fmod(x + off, w), by = std::fmod(float(y), h);
      int col = int((x + off) / w);
      // Mortar takes the first pixel at the left and top of each brick.
      bool joint = bx < 1 || by < 1;
      // Hashing the row and column, not the pixel, gives a whole brick one tone.
      float tone = 0.82f + 0.3f * Hash01(row, col, seed);
      Color c = joint ? mortar : Scale(brick, tone);
      // A larger moss lowers the bar: 0.45 lets noise above 0.55 turn green, 0.35 only noise above
      // 0.65. It comes after the joint is chosen, so moss grows over mortar as well.
      if (moss > 0 && Fbm(x / 8.0f, y / 8.0f, 4, 2, seed) > 1 - moss) c = Mix(c, Rgb(70, 120, 45), 0.7f);
      img.At(x, y) = c;
    }
  return img;
}

// vertical means the boards stand upright, so they are counted along x; otherwise along y. With 4
// boards each is 8 pixels wide, and pixel 17 falls in board 1 + 17 / 8 = 3, which is plank 2
// counted from 0.
Image Planks(Color wood, bool vertical, int count, uint32_t seed) {
  Image img(S, S);
  float size = float(S) / count;
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      float along = vertical ? float(x) : float(y);
      int plank = int(along / size);
      // The noise is stretched along the board, 12 pixels to a step against 2 across it, which
      // makes grain. Adding plank to the seed keeps neighbouring boards from sharing a pattern.
      float grain = vertical ? Fbm2(x / 2.0f, y / 12.0f, 16, 3, 2, seed + plank)
                             : Fbm2(x / 12.0f, y / 2.0f, 3, 16, 2, seed + plank);
      Color c = Scale(wood, 0.75f + 0.35f * grain + 0.1f * Hash01(plank, seed));
      // The first pixel of each board is a dark seam and replaces the grain.
      if (std::fmod(along, size) < 1) c = Scale(wood, 0.4f);
      img.At(x, y) = c;
    }
  return img;
}

// Works on its own copy of the picture, so the caller must assign the result back. The frame is a
// box one pixel larger on each side, drawn first so the glass leaves just its rim showing. hh must
// not be 0, since the shading divides by it.
Image Window(Image img, float cx, float cy, float hw, float hh) {
  Rect(img, cx - hw - 1, cy - hh - 1, cx + hw + 1, cy + hh + 1, Rgb(70, 45, 25));
  FillShapeWith(img, 0, 0, S, S, [=](float x, float y) { return SdBox(x, y, cx, cy, hw, hh); },
                [=](float x, float y) {
                  // Runs from light at the top of the glass to dark at the bottom, tilted a little
                  // by x: with hw 3 the tilt adds up to 0.15 either way.
                  return Mix(Rgb(180, 220, 250), Rgb(60, 110, 170), (y - cy + hh) / (2 * hh) + (x - cx) / 20);
                });
  Line(img, cx, cy - hh, cx, cy + hh, 1, Rgb(70, 45, 25));
  Line(img, cx - hw, cy, cx + hw, cy, 1, Rgb(70, 45, 25));
  return img;
}

// A front view: roof over the upper part, a wall with a door and windows.
Image House(Color roof, Color wall, bool snow = false, int extra = 0) {
  Image img = Textured(wall, Scale(wall, 0.85f), 4, 801);
  img = Window(img, 7, 21, 3, 3);
  img = Window(img, 25, 21, 3, 3);
  Rect(img, 12, 17, 20, 32, Rgb(60, 35, 18));
  Rect(img, 13, 18, 19, 32, Rgb(130, 80, 40));
  Disc(img, 17.5f, 25, 0.8f, Rgb(230, 200, 80));
  // Roof tiles are 4 wide and 3 high, with odd courses shifted by 2. At y = 4 the course is 1, so
  // x = 2 gives fmod(4, 4) = 0 and a dark edge; the last pixel row of each course is dark too.
  for (int y = 0; y < 13; ++y)
    for (int x = 0; x < S; ++x) {
      float scallop = std::fmod(x + (y / 3 % 2) * 2.0f, 4.0f);
      bool line = (y % 3 == 2) || scallop < 0.6f;
      img.At(x, y) = Scale(roof, line ? 0.6f : 0.9f + 0.15f * Hash01(x / 4, y / 3, 802));
    }
  // The eave covers the join between roof and wall, so it must follow the roof loop.
  Rect(img, 0, 12, S, 14, Scale(roof, 0.45f));
  if (snow) {
    // Negative values are inside the shape, so snow fills the roof from the top down to a wavy
    // edge between y 3.5 and 8.5.
    FillShape(img, 0, 0, S, S,
              [](float x, float y) { return y - 6 - 1.5f * std::sin(x * 0.8f) - 1.0f * std::sin(x * 1.9f); },
              Rgb(245, 248, 255));
  }
  if (extra == 1) {  // chapel: a cross on the roof and a round window
    Rect(img, 15, 1, 17, 11, Rgb(240, 210, 90));
    Rect(img, 12, 4, 20, 6, Rgb(240, 210, 90));
    // The taller windows are painted right over the two plain ones, whose frames they hide
    // completely.
    img = Window(img, 7, 21, 3, 5);
    img = Window(img, 25, 21, 3, 5);
  }
  if (extra == 2) {  // mill: sails across the front
    // The two angles are about a quarter turn apart, so the sails cross at the hub. Each is a wide
    // pale stroke with a thin dark spar on top.
    for (float a : {0.6f, 2.17f}) {
      float dx = 14 * std::cos(a), dy = 14 * std::sin(a);
      Line(img, 16 - dx, 12 - dy, 16 + dx, 12 + dy, 3, Rgb(235, 225, 200));
      Line(img, 16 - dx, 12 - dy, 16 + dx, 12 + dy, 1, Rgb(110, 80, 50));
    }
    Disc(img, 16, 12, 2, Rgb(80, 50, 30));
  }
  if (extra == 3) {  // shop: a sign and a wide window
    // The frame spans x 20 to 30, starting where the door's edge ends, and hides the plain window
    // beneath.
    img = Window(img, 25, 22, 4, 5);
    Rect(img, 2, 14, 11, 18, Rgb(230, 200, 80));
    Line(img, 4, 16, 9, 16, 1, Rgb(90, 50, 20));
  }
  return img;
}

// The frame is 3 pixels wide and goes over the boards. A big crate gets a second diagonal and a
// red mark, as well as its own grain seed.
Image Crate(Color wood, bool big) {
  Image img = Planks(wood, false, 4, big ? 811 : 812);
  Color frame = Scale(wood, 0.55f);
  Rect(img, 0, 0, S, 3, frame);
  Rect(img, 0, S - 3, S, S, frame);
  Rect(img, 0, 0, 3, S, frame);
  Rect(img, S - 3, 0, S, S, frame);
  Line(img, 3, 3, S - 3, S - 3, 3, frame);
  if (big) {
    Line(img, S - 3, 3, 3, S - 3, 3, frame);
    Disc(img, 16, 16, 4, Rgb(200, 40, 30));
  }
  // 1.5 pixels from each edge is the middle of the frame, so the nails come last, on top of it.
  for (float x : {1.5f, S - 1.5f})
    for (float y : {1.5f, S - 1.5f}) Disc(img, x, y, 1, Rgb(60, 60, 60));
  return img;
}

Image Barrel() {
  Image img = Planks(Rgb(150, 95, 50), true, 6, 821);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // Rounds the barrel by light: bulge is 1 at the middle, giving a brightness of 1.05, and
      // about 0.06 at the sides, giving 0.58. The hoops are drawn afterwards and stay unshaded.
      float bulge = 1 - std::pow(std::fabs(x - 15.5f) / 16, 2.0f);
      img.At(x, y) = Scale(img.At(x, y), 0.55f + 0.5f * bulge);
    }
  for (float y : {6.0f, 25.0f}) Rect(img, 0, y - 1.5f, S, y + 1.5f, Rgb(80, 80, 90));
  return img;
}

// A stone slab with a figure in relief on a plinth.
Image Statue(Color stone, int figure) {
  Image img = Textured(Scale(stone, 0.8f), Scale(stone, 0.95f), 4, 831 + figure);
  Rect(img, 0, 26, S, S, Scale(stone, 0.6f));
  Rect(img, 0, 26, S, 27, Scale(stone, 0.45f));
  Color hi = Scale(stone, 1.25f), lo = Scale(stone, 0.5f);
  // Draws the figure in colour c, moved by d pixels right and down. A figure other than 0 or 1
  // gets the round one.
  auto body = [&](Color c, float d) {
    if (figure == 0) {  // a knight with a shield and a sword
      Disc(img, 16 + d, 6 + d, 3.5f, c);
      Poly(img, {11 + d, 11 + d, 21 + d, 11 + d, 23 + d, 25 + d, 9 + d, 25 + d}, c);
      Line(img, 24 + d, 4 + d, 24 + d, 24 + d, 2, c);
      Line(img, 21 + d, 9 + d, 27 + d, 9 + d, 2, c);
    } else if (figure == 1) {  // an obelisk with carved signs
      Poly(img, {13 + d, 6 + d, 16 + d, 1 + d, 19 + d, 6 + d, 21 + d, 26 + d, 11 + d, 26 + d}, c);
    } else {  // a snowman-like round figure
      Disc(img, 16 + d, 19 + d, 6.5f, c);
      Disc(img, 16 + d, 9 + d, 4.5f, c);
    }
  };
  // The dark copy, one pixel off, must go first; the light copy then covers all but its lower
  // right edge, which reads as relief.
  body(lo, 1);
  body(hi, 0);
  // The signs are cut into the light copy, so they follow it.
  if (figure == 1)
    for (float y : {10.0f, 15.0f, 20.0f}) Line(img, 14.5f, y, 17.5f, y, 1, lo);
  return img;
}

Image Fountain() {
  Image img = Bricks(Rgb(170, 165, 155), Rgb(110, 105, 100), 8, 841);
  // Discs go from large to small, since each covers the last: the water of radius 11.5 leaves a
  // stone rim 2.5 wide.
  Disc(img, 16, 16, 14, Rgb(120, 115, 110));
  Disc(img, 16, 16, 11.5f, Rgb(60, 130, 190));
  // Taking the absolute distance to a circle and subtracting 0.6 leaves a ring 1.2 pixels wide,
  // here used for ripples.
  for (float r : {4.0f, 8.0f})
    FillShape(img, 0, 0, S, S, [=](float x, float y) { return std::fabs(SdCircle(x, y, 16, 16, r)) - 0.6f; },
              Rgb(190, 225, 250));
  Disc(img, 16, 16, 2.5f, Rgb(230, 240, 255));
  return img;
}

Image Well() {
  Image img = Bricks(Rgb(150, 145, 135), Rgb(95, 90, 85), 6, 851);
  Disc(img, 16, 17, 12, Rgb(100, 96, 90));
  Disc(img, 16, 17, 8.5f, Rgb(20, 30, 50));
  Disc(img, 14, 15, 3, Rgb(60, 100, 150));
  // Beam, rope and bucket overlap by a pixel (the beam ends at 9, the rope starts at 8), so no gap
  // shows between them.
  Rect(img, 2, 6, 30, 9, Rgb(110, 70, 35));
  Rect(img, 14.5f, 8, 17.5f, 19, Rgb(150, 110, 60));
  Rect(img, 12, 18, 20, 22, Rgb(120, 80, 40));
  return img;
}

Image Hedge() {
  Image img(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      float f2;
      // Cellular also fills f2, so it has to run before the shading below. Brightness falls as f1
      // grows, which gives leaf clumps with light hearts and dark rims.
      float f1 = Cellular(x / 5.0f, y / 5.0f, 7, 861, &f2);
      img.At(x, y) = Scale(Rgb(50, 120, 40), 0.55f + 0.6f * (1 - f1) + 0.1f * (f2 - f1));
    }
  return img;
}

Image Stall() {
  Image img = Planks(Rgb(160, 110, 60), false, 3, 871);
  for (int y = 0; y < 14; ++y)
    for (int x = 0; x < S; ++x) img.At(x, y) = (x / 4) % 2 ? Rgb(240, 240, 230) : Rgb(210, 40, 40);
  // One disc hangs under each 4-pixel stripe, centred at 2, 6, 10 and so on. Odd discs are white
  // like odd stripes, so the awning's scalloped edge matches its colours.
  for (int i = 0; i < 8; ++i) Disc(img, 2 + i * 4.0f, 14, 2, (i % 2) ? Rgb(240, 240, 230) : Rgb(210, 40, 40));
  for (int i = 0; i < 5; ++i) Disc(img, 5 + i * 5.5f, 23, 2.2f, i % 2 ? Rgb(240, 160, 30) : Rgb(200, 30, 40));
  return img;
}

Image Palisade() {
  Image img(S, S, Rgb(45, 30, 15));
  for (int i = 0; i < 5; ++i) {
    // Stakes stand 6.25 apart and are 5.6 wide, so the dark background shows through in the narrow
    // gaps.
    float cx = 3.5f + i * 6.25f;
    FillShapeWith(img, 0, 0, S, S,
                  [=](float x, float y) { return SdPolygon(x, y, {cx - 2.8f, S, cx - 2.8f, 5, cx, 0, cx + 2.8f, 5, cx + 2.8f, S}); },
                  [=](float x, float) {
                    // round is 1 on the stake's axis and nearly 0 at its sides; the hash of i
                    // gives the stake a single tone.
                    float round = 1 - std::fabs(x - cx) / 3;
                    return Scale(Rgb(150, 100, 55), 0.55f + 0.5f * round + 0.15f * Hash01(i, 882));
                  });
  }
  // The two rails are drawn after the stakes they hold together.
  Rect(img, 0, 10, S, 12, Rgb(80, 55, 30));
  Rect(img, 0, 23, S, 25, Rgb(80, 55, 30));
  return img;
}

// Both forms share the ice ground and the last white glint. The statue has a plinth, head, body
// and raised arm; the block has cracks that meet at 14, 18.
Image Ice(bool statue) {
  Image img = Textured(Rgb(170, 215, 240), Rgb(225, 245, 255), 4, 891);
  if (statue) {
    Rect(img, 0, 26, S, S, Rgb(130, 180, 215));
    Disc(img, 16, 7, 4, Rgb(240, 252, 255));
    Poly(img, {10, 12, 22, 12, 24, 25, 8, 25}, Rgb(240, 252, 255));
    Line(img, 10, 14, 5, 5, 2.5f, Rgb(240, 252, 255));
  } else {
    Line(img, 4, 6, 14, 18, 1, Rgb(250, 255, 255));
    Line(img, 14, 18, 26, 12, 1, Rgb(250, 255, 255));
    Line(img, 14, 18, 18, 29, 1, Rgb(130, 180, 215));
  }
  Line(img, 22, 3, 28, 9, 2, Rgb(255, 255, 255));
  return img;
}

Image SnowWall() {
  Image img = Bricks(Rgb(140, 140, 150), Rgb(90, 90, 100), 5, 901);
  // The snow's lower edge waves between y 5.5 and 8.5.
  FillShape(img, 0, 0, S, S, [](float x, float y) { return y - 7 - 1.5f * std::sin(x * 0.9f); },
            Rgb(245, 248, 255));
  return img;
}

Image Battlement(Color stone) {
  Image img = Bricks(stone, Scale(stone, 0.55f), 6, 911);
  // Gaps of 4 pixels alternate with 4 of stone, from 4 to 8 up to 28 to 32. The row starts with
  // stone and ends with a gap, so the rhythm carries on across blocks set side by side.
  for (int i = 0; i < 4; ++i) Rect(img, 4 + i * 8.0f, 0, 8 + i * 8.0f, 7, Rgb(40, 40, 45));
  Rect(img, 0, 7, S, 9, Scale(stone, 0.5f));
  return img;
}

Image Tower() {
  Image img = Battlement(Rgb(150, 148, 140));
  // The lesser of two distances joins two shapes. The box from y 17 to 27 and the circle centred
  // on its top edge make one arched opening, with its peak at y 14.
  FillShape(img, 0, 0, S, S,
            [](float x, float y) { return std::min(SdBox(x, y, 16, 22, 3, 5), SdCircle(x, y, 16, 17, 3)); },
            Rgb(30, 25, 25));
  return img;
}

Image Chest() {
  Image img = Planks(Rgb(140, 80, 35), false, 4, 921);
  // Straps first, then the lid's band, the lock and the keyhole, each lying over the one before.
  for (float x : {3.0f, 15.0f, 27.0f}) Rect(img, x, 0, x + 2.5f, S, Rgb(220, 180, 60));
  Rect(img, 0, 11, S, 13, Rgb(220, 180, 60));
  Rect(img, 13, 13, 19, 19, Rgb(240, 200, 70));
  Disc(img, 16, 15.5f, 1.2f, Rgb(40, 30, 10));
  return img;
}

Image HayBale() {
  Image img(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // The noise changes quickly across x and slowly down y, so the straw runs upright beneath
      // the two level cords.
      float n = Fbm2(x / 1.5f, y / 10.0f, 22, 4, 2, 931);
      img.At(x, y) = Mix(Rgb(190, 150, 60), Rgb(245, 215, 110), n);
    }
  Rect(img, 0, 8, S, 10, Rgb(140, 90, 40));
  Rect(img, 0, 22, S, 24, Rgb(140, 90, 40));
  return img;
}

Image Signpost() {
  Image img = Planks(Rgb(120, 80, 45), true, 5, 941);
  Rect(img, 14, 4, 18, S, Rgb(70, 45, 25));
  // The upper board points right, with its tip at x 29, and the lower one left, with its tip at x
  // 3; both hide part of the post.
  Poly(img, {4, 6, 24, 6, 29, 10, 24, 14, 4, 14}, Rgb(210, 165, 100));
  Poly(img, {27, 17, 8, 17, 3, 21, 8, 25, 27, 25}, Rgb(195, 150, 90));
  Line(img, 8, 10, 21, 10, 1, Rgb(80, 50, 25));
  Line(img, 10, 21, 23, 21, 1, Rgb(80, 50, 25));
  return img;
}

Image Gate() {
  Image img = Bricks(Rgb(150, 148, 140), Rgb(90, 88, 84), 6, 951);
  FillShape(img, 0, 0, S, S, [](float x, float y) { return std::min(SdBox(x, y, 16, 22, 10, 10), SdCircle(x, y, 16, 13, 10)); },
            Rgb(60, 40, 20));
  // The same arch, 1.5 pixels narrower, leaves the dark one as a border at the sides and top. Both
  // reach the bottom edge, so there is no sill.
  FillShapeWith(img, 0, 0, S, S,
                [](float x, float y) { return std::min(SdBox(x, y, 16, 22, 8.5f, 10), SdCircle(x, y, 16, 13, 8.5f)); },
                [](float x, float y) { return Scale(Rgb(150, 95, 45), 0.8f + 0.3f * Hash01(int(x) / 3, 952) + 0 * y); });
  Line(img, 16, 4, 16, S, 1.2f, Rgb(60, 40, 20));
  for (float y : {12.0f, 24.0f}) Rect(img, 7, y, 25, y + 1.5f, Rgb(50, 50, 55));
  return img;
}

Image Shrine() {
  Image img = Textured(Rgb(170, 30, 30), Rgb(200, 50, 40), 4, 961);
  Poly(img, {0, 10, 4, 2, 28, 2, 32, 10}, Rgb(230, 180, 50));
  // The beam overlaps the roof's lower edge by a pixel and ends where the posts begin.
  Rect(img, 0, 9, S, 11, Rgb(120, 80, 20));
  Rect(img, 6, 11, 9, S, Rgb(90, 15, 15));
  Rect(img, 23, 11, 26, S, Rgb(90, 15, 15));
  Disc(img, 16, 20, 4, Rgb(240, 200, 70));
  return img;
}

Image Pillar() {
  Image img = Textured(Rgb(200, 195, 180), Rgb(225, 220, 205), 4, 971);
  Rect(img, 0, 0, S, 5, Rgb(175, 170, 155));
  Rect(img, 0, 27, S, S, Rgb(175, 170, 155));
  // Five grooves, at x 5, 10.5, 16, 21.5 and 27, kept between the bands at top and foot.
  for (float x = 5; x < 30; x += 5.5f) Rect(img, x - 0.8f, 5, x + 0.8f, 27, Rgb(150, 145, 130));
  return img;
}

Image Lamp(bool wall) {
  Image img = wall ? Bricks(Rgb(120, 118, 112), Rgb(80, 78, 74), 8, 981)
                   : Textured(Rgb(60, 62, 70), Rgb(80, 82, 92), 4, 982);
  // The glow is partly transparent so the ground shows through, and comes before the post and the
  // head so that it stays behind them.
  Disc(img, 16, 11, 8, Color{1.0f, 0.9f, 0.5f, 0.35f});
  Rect(img, 14.5f, 14, 17.5f, S, Rgb(30, 30, 35));
  Poly(img, {11, 7, 21, 7, 19, 16, 13, 16}, Rgb(30, 30, 35));
  // The pane sits inside the dark head, leaving a frame around it.
  Poly(img, {12.5f, 8.5f, 19.5f, 8.5f, 18, 14.5f, 14, 14.5f}, Rgb(255, 220, 110));
  // Only the standing lamp has a foot; the one on the wall has none.
  if (!wall) Rect(img, 11, 27, 21, S, Rgb(30, 30, 35));
  return img;
}

Image Ruin() {
  Image img = Bricks(Rgb(95, 92, 90), Rgb(50, 48, 46), 5, 991, 0.35f);
  // The first two lines share the point 12, 14 and so read as one bent crack.
  Line(img, 5, 2, 12, 14, 1.2f, Rgb(25, 25, 25));
  Line(img, 12, 14, 9, 26, 1.2f, Rgb(25, 25, 25));
  Line(img, 22, 6, 27, 20, 1.2f, Rgb(25, 25, 25));
  return img;
}

Image Gravestone() {
  Image img = Textured(Rgb(120, 120, 125), Rgb(150, 150, 155), 4, 1001);
  FillShape(img, 0, 0, S, S, [](float x, float y) { return std::min(SdBox(x, y, 16, 20, 9, 10), SdCircle(x, y, 16, 10, 9)); },
            Rgb(80, 80, 85));
  // An arch 1.5 pixels smaller leaves a dark outline.
  FillShape(img, 0, 0, S, S, [](float x, float y) { return std::min(SdBox(x, y, 16, 20, 7.5f, 10), SdCircle(x, y, 16, 10, 7.5f)); },
            Rgb(175, 175, 180));
  Rect(img, 15, 7, 17, 20, Rgb(90, 90, 95));
  Rect(img, 11.5f, 10, 20.5f, 12, Rgb(90, 90, 95));
  // Here y is subtracted, so the inside lies below the edge, the reverse of the snow shapes. Grass
  // rises to between y 27 and 29 and hides the stone's foot at 30, so it is drawn last.
  FillShape(img, 0, 0, S, S, [](float x, float y) { return 28 + std::sin(x * 1.3f) - y; }, Rgb(70, 110, 50));
  return img;
}

Image Forge() {
  Image img = Bricks(Rgb(150, 60, 40), Rgb(70, 50, 45), 8, 1011);
  FillShapeWith(img, 0, 0, S, S, [](float x, float y) { return std::min(SdBox(x, y, 16, 24, 8, 6), SdCircle(x, y, 16, 18, 8)); },
                [](float x, float y) { return Mix(Rgb(255, 230, 90), Rgb(200, 50, 10), std::hypot(x - 16, y - 26) / 10); });
  return img;
}

Image LogPile() {
  Image img(S, S, Rgb(60, 40, 25));
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i < 4; ++i) {
      // Odd rows sit half a log over: centres at 2, 10, 18, 26 in even rows and 6, 14, 22, 30 in
      // odd ones. A radius of 3.9 on a spacing of 8 leaves the logs just apart, and the cell's
      // edge cuts the outer ones.
      float cx = 4 + i * 8 + (row % 2) * 4 - 2, cy = 4 + row * 8;
      Disc(img, cx, cy, 3.9f, Rgb(110, 70, 35));
      Disc(img, cx, cy, 3.0f, Rgb(215, 175, 115));
      FillShape(img, 0, 0, S, S, [=](float x, float y) { return std::fabs(SdCircle(x, y, cx, cy, 1.6f)) - 0.35f; },
                Rgb(160, 115, 65));
    }
  return img;
}

Image Cart() {
  Image img = Planks(Rgb(150, 100, 55), false, 4, 1021);
  Rect(img, 0, 0, S, 2, Rgb(90, 55, 25));
  Rect(img, 0, 15, S, 17, Rgb(90, 55, 25));
  for (float x : {8.0f, 24.0f}) {
    // Each wheel is a dark rim, a lighter disc, two crossed spokes and a hub, in that order. It
    // rises to y 14 and so covers part of the lower rail.
    Disc(img, x, 22, 8, Rgb(60, 40, 20));
    Disc(img, x, 22, 6.5f, Rgb(170, 120, 65));
    Line(img, x - 6, 22, x + 6, 22, 1.2f, Rgb(60, 40, 20));
    Line(img, x, 16, x, 28, 1.2f, Rgb(60, 40, 20));
    Disc(img, x, 22, 1.6f, Rgb(60, 40, 20));
  }
  return img;
}

Image WindowWall() {
  Image img = Textured(Rgb(225, 210, 175), Rgb(240, 230, 200), 4, 1031);
  img = Window(img, 9, 14, 4, 6);
  img = Window(img, 23, 14, 4, 6);
  Rect(img, 0, 26, S, S, Rgb(130, 110, 90));
  return img;
}

Image Tent() {
  Image img(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) img.At(x, y) = (x / 4) % 2 ? Rgb(240, 230, 200) : Rgb(60, 110, 190);
  Rect(img, 0, 0, S, 3, Rgb(200, 60, 40));
  // The dark opening is a triangle from its peak at 16, 10 to the ground, and the pole above it
  // runs down to that peak.
  Poly(img, {16, 10, 23, 32, 9, 32}, Rgb(40, 30, 25));
  Line(img, 16, 3, 16, 10, 1.2f, Rgb(90, 60, 30));
  return img;
}

Image LogCabin() {
  Image img(S, S);
  for (int y = 0; y < S; ++y)
    for (int x = 0; x < S; ++x) {
      // ly goes from 0 to 1 over each log, five logs of 6.4 pixels to the cell. Half a sine wave
      // makes the middle bright and the seams dark: y 16 gives ly 0.5 and 1.05 before the grain is
      // added.
      float ly = std::fmod(float(y), 6.4f) / 6.4f;
      float round = std::sin(ly * 3.14159265f);
      img.At(x, y) = Scale(Rgb(150, 95, 50), 0.45f + 0.6f * round + 0.1f * Fbm2(x / 6.0f, y / 2.0f, 6, 16, 2, 1051));
    }
  FillShape(img, 0, 0, S, S, [](float x, float y) { return y - 4 - std::sin(x * 0.8f); }, Rgb(245, 248, 255));
  return img;
}

Image DoorBlock() {
  Image img = Bricks(Rgb(140, 135, 125), Rgb(85, 80, 75), 6, 1061);
  Rect(img, 7, 4, 25, S, Rgb(50, 30, 15));
  Image door = Planks(Rgb(150, 90, 40), true, 4, 1062);
  // The door is cut from a full cell of planks at the same place, so its seams fall at x 8 and 16
  // and it shows two boards. Starting a pixel inside the dark box leaves a frame at the sides and
  // top.
  for (int y = 5; y < S; ++y)
    for (int x = 8; x < 24; ++x) img.At(x, y) = door.At(x, y);
  Disc(img, 21, 19, 1.3f, Rgb(230, 200, 80));
  return img;
}

Image Urn() {
  Image img = Bricks(Rgb(190, 175, 150), Rgb(140, 125, 105), 4, 1071);
  Poly(img, {11, 4, 21, 4, 20, 8, 26, 16, 21, 29, 11, 29, 6, 16, 12, 8}, Rgb(90, 45, 20));
  // The same outline drawn a little smaller, so the dark shape beneath stays visible as a rim.
  Poly(img, {12, 5, 20, 5, 19, 9, 24.5f, 16, 20, 28, 12, 28, 7.5f, 16, 13, 9}, Rgb(190, 100, 50));
  Rect(img, 8, 15, 24, 17, Rgb(90, 45, 20));
  return img;
}

Image Stump() {
  Image img = Planks(Rgb(90, 60, 32), true, 6, 1081);
  Disc(img, 16, 16, 13, Rgb(70, 45, 22));
  Disc(img, 16, 16, 11.5f, Rgb(205, 165, 110));
  // Year rings 0.8 pixels wide, made from the absolute distance to a circle as in Fountain.
  for (float r : {3.0f, 6.0f, 9.0f})
    FillShape(img, 0, 0, S, S, [=](float x, float y) { return std::fabs(SdCircle(x, y, 16, 16, r)) - 0.4f; },
              Rgb(150, 105, 60));
  return img;
}

Image Planter() {
  Image img = Bricks(Rgb(160, 80, 50), Rgb(100, 60, 45), 6, 1091);
  Rect(img, 2, 2, 30, 14, Rgb(80, 55, 35));
  // A fixed seed gives the flowers the same heights at each run. With centres between y 5 and 11
  // and a radius of 2, they stay within the soil.
  Rng rng(1092);
  for (int i = 0; i < 9; ++i) {
    float cx = 4 + i * 3, cy = rng.Range(5, 11);
    Disc(img, cx, cy, 2, i % 2 ? Rgb(240, 80, 120) : Rgb(250, 220, 60));
  }
  return img;
}

Image Cage() {
  Image img = Textured(Rgb(40, 40, 45), Rgb(60, 60, 66), 4, 1101);
  // Six bars from x 3 to 28; the rails are drawn over their ends.
  for (float x = 3; x < 32; x += 5) Rect(img, x - 0.8f, 0, x + 0.8f, S, Rgb(160, 160, 170));
  Rect(img, 0, 0, S, 3, Rgb(120, 120, 130));
  Rect(img, 0, S - 3, S, S, Rgb(120, 120, 130));
  return img;
}

}  // namespace

// drawn must point to a bool, as it is written without a check. It is set to true first and back
// to false when no case matches; the image is then a default one, so callers must look at drawn
// before reading pixels. A new block code needs its own case here.
Image BlockCell(int code, bool* drawn) {
  *drawn = true;
  switch (code) {
    case codes::GreyWall: return Bricks(Rgb(150, 148, 140), Rgb(90, 88, 84), 6, 16);
    case codes::MossWall: return Bricks(Rgb(130, 135, 120), Rgb(80, 84, 76), 6, 17, 0.45f);
    case codes::BrickWall: return Bricks(Rgb(170, 70, 50), Rgb(210, 200, 180), 8, 18);
    case codes::Battlement: return Battlement(Rgb(150, 148, 140));
    // Houses share their noise seeds, so the plain ones differ only in roof and wall colours.
    case codes::HouseRed: return House(Rgb(190, 60, 40), Rgb(235, 220, 185));
    case codes::HouseBlue: return House(Rgb(60, 90, 170), Rgb(230, 225, 210));
    case codes::HouseThatch: return House(Rgb(200, 165, 80), Rgb(220, 200, 160));
    case codes::HouseGreen: return House(Rgb(60, 130, 70), Rgb(235, 225, 200));
    case codes::Tower: return Tower();
    case codes::Crate: return Crate(Rgb(185, 135, 75), false);
    case codes::Barrel: return Barrel();
    case codes::BigCrate: return Crate(Rgb(160, 115, 60), true);
    case codes::KnightStatue: return Statue(Rgb(170, 170, 165), 0);
    case codes::Obelisk: return Statue(Rgb(185, 175, 150), 1);
    case codes::Fountain: return Fountain();
    case codes::Well: return Well();
    case codes::Hedge: return Hedge();
    case codes::MarketStall: return Stall();
    case codes::Palisade: return Palisade();
    case codes::IceBlock: return Ice(false);
    case codes::HouseSnow: return House(Rgb(120, 60, 40), Rgb(200, 170, 130), true);
    case codes::SnowWall: return SnowWall();
    case codes::Chest: return Chest();
    case codes::HayBale: return HayBale();
    case codes::Signpost: return Signpost();
    case codes::Gate: return Gate();
    case codes::Shrine: return Shrine();
    case codes::Pillar: return Pillar();
    case codes::Lantern: return Lamp(true);
    case codes::Ruin: return Ruin();
    case codes::Gravestone: return Gravestone();
    case codes::Forge: return Forge();
    case codes::LogPile: return LogPile();
    case codes::Cart: return Cart();
    case codes::WindowWall: return WindowWall();
    case codes::Tent: return Tent();
    // The last number picks House's extra: 1 for the chapel, 2 for the mill, 3 for the shop.
    case codes::Chapel: return House(Rgb(110, 110, 125), Rgb(235, 235, 230), false, 1);
    case codes::Mill: return House(Rgb(150, 100, 60), Rgb(230, 220, 200), false, 2);
    case codes::IceStatue: return Ice(true);
    case codes::Snowman: return Statue(Rgb(235, 240, 250), 2);
    case codes::LogCabin: return LogCabin();
    case codes::DoorBlock: return DoorBlock();
    case codes::Shop: return House(Rgb(150, 60, 120), Rgb(240, 225, 195), false, 3);
    case codes::Urn: return Urn();
    case codes::Stump: return Stump();
    case codes::Lamp: return Lamp(false);
    case codes::Planter: return Planter();
    case codes::Cage: return Cage();
    default: break;
  }
  *drawn = false;
  return Image();
}
