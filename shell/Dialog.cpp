// The small start-up question "Use fullscreen mode?", drawn with SDL alone
// before the game window opens: a question-mark icon, the text, and the
// buttons Yes and No.
#include <cstring>

#include "shell/KebSdlMain.h"

namespace {

const int DialogW = 360, DialogH = 150;
// Drawing and hit testing share these rectangles, in window pixels, so a moved button stays
// clickable where it is seen. Yes covers x 170 to 249 and No 262 to 341; the gap between them
// answers nothing.
const SDL_Rect YesButton = {170, 100, 80, 30};
const SDL_Rect NoButton = {262, 100, 80, 30};

// 5 x 7 glyphs for the few letters the dialog writes; one row per byte,
// the five low bits from left to right.
struct Glyph {
  char c;
  Uint8 rows[7];
};
const Glyph Glyphs[] = {
    {'U', {0x11, 0x11, 0x11, 0x11, 0x11, 0x11, 0x0E}}, {'Y', {0x11, 0x11, 0x0A, 0x04, 0x04, 0x04, 0x04}},
    {'N', {0x11, 0x19, 0x15, 0x13, 0x11, 0x11, 0x11}}, {'s', {0x00, 0x00, 0x0F, 0x10, 0x0E, 0x01, 0x1E}},
    {'e', {0x00, 0x00, 0x0E, 0x11, 0x1F, 0x10, 0x0E}}, {'f', {0x06, 0x09, 0x08, 0x1C, 0x08, 0x08, 0x08}},
    {'u', {0x00, 0x00, 0x11, 0x11, 0x11, 0x13, 0x0D}}, {'l', {0x0C, 0x04, 0x04, 0x04, 0x04, 0x04, 0x0E}},
    {'c', {0x00, 0x00, 0x0E, 0x10, 0x10, 0x11, 0x0E}}, {'r', {0x00, 0x00, 0x16, 0x19, 0x10, 0x10, 0x10}},
    {'n', {0x00, 0x00, 0x16, 0x19, 0x11, 0x11, 0x11}}, {'m', {0x00, 0x00, 0x1A, 0x15, 0x15, 0x11, 0x11}},
    {'o', {0x00, 0x00, 0x0E, 0x11, 0x11, 0x11, 0x0E}}, {'d', {0x01, 0x01, 0x0D, 0x13, 0x11, 0x11, 0x0F}},
    {'?', {0x0E, 0x11, 0x01, 0x02, 0x04, 0x00, 0x04}},
};

void Fill(SDL_Surface* s, int x, int y, int w, int h, Uint32 colour) {
  SDL_Rect r = {static_cast<Sint16>(x), static_cast<Sint16>(y), static_cast<Uint16>(w), static_cast<Uint16>(h)};
  SDL_FillRect(s, &r, colour);
}

// Each character advances x by six cells, five of glyph and one of gap. One without a glyph, such
// as the space, draws nothing but still takes its advance.
void DrawText(SDL_Surface* s, const char* text, int x, int y, int scale, Uint32 colour) {
  for (const char* p = text; *p; ++p, x += 6 * scale) {
    for (const Glyph& g : Glyphs) {
      if (g.c != *p) continue;
      // The mask starts at 0x10 for column 0 and ends at 0x01 for column 4; each set bit becomes a
      // square of scale by scale pixels.
      for (int row = 0; row < 7; ++row)
        for (int col = 0; col < 5; ++col)
          if (g.rows[row] & (0x10 >> col)) Fill(s, x + col * scale, y + row * scale, scale, scale, colour);
    }
  }
}

void DrawDisc(SDL_Surface* s, int cx, int cy, int radius, Uint32 colour) {
  for (int dy = -radius; dy <= radius; ++dy)
    for (int dx = -radius; dx <= radius; ++dx)
      if (dx * dx + dy * dy <= radius * radius) Fill(s, cx + dx, cy + dy, 1, 1, colour);
}

void DrawButton(SDL_Surface* s, const SDL_Rect& r, const char* label) {
  Fill(s, r.x, r.y, r.w, r.h, SDL_MapRGB(s->format, 90, 90, 90));
  // Filling one pixel further in on each side leaves the darker fill showing as a border.
  Fill(s, r.x + 1, r.y + 1, r.w - 2, r.h - 2, SDL_MapRGB(s->format, 235, 235, 235));
  // At scale 2 a character takes 12 pixels, and the last one's 2-pixel gap is not counted. "Yes"
  // is 34 wide, so it starts 23 pixels into the 80-pixel button.
  int width = static_cast<int>(strlen(label)) * 12 - 2;
  DrawText(s, label, r.x + (r.w - width) / 2, r.y + 8, 2, SDL_MapRGB(s->format, 0, 0, 0));
}

void DrawDialog(SDL_Surface* s) {
  Fill(s, 0, 0, DialogW, DialogH, SDL_MapRGB(s->format, 214, 214, 214));
  DrawDisc(s, 44, 50, 24, SDL_MapRGB(s->format, 40, 90, 200));
  DrawText(s, "?", 36, 36, 3, SDL_MapRGB(s->format, 255, 255, 255));
  DrawText(s, "Use fullscreen mode?", 86, 42, 2, SDL_MapRGB(s->format, 0, 0, 0));
  DrawButton(s, YesButton, "Yes");
  DrawButton(s, NoButton, "No");
  SDL_Flip(s);
}

// The right and bottom edges are outside, matching the pixels that Fill paints.
bool Inside(const SDL_Rect& r, int x, int y) { return x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h; }

}  // namespace

bool AskFullScreenDialog(const std::string& title) {
  SDL_Surface* s = SDL_SetVideoMode(DialogW, DialogH, 32, SDL_SWSURFACE);
  // Without a window the answer is No, and StartUp goes on to open the game's own screen.
  if (!s) return false;
  SDL_WM_SetCaption(title.c_str(), nullptr);
  DrawDialog(s);
  SDL_Event e;
  for (;;) {
    // Looked at on every pass, which is why the loop polls instead of blocking in SDL_WaitEvent.
    if (TerminationSignal) return false;  // the start-up ends the program
    if (SDL_PollEvent(&e) != 1) {
      SDL_Delay(10);
      continue;
    }
    switch (e.type) {
      case SDL_QUIT:
        // Closing the question counts as No; it does not end the program.
        return false;
      case SDL_VIDEOEXPOSE:
        DrawDialog(s);
        break;
      case SDL_KEYDOWN:
        if (e.key.keysym.sym == SDLK_y || e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER)
          return true;
        if (e.key.keysym.sym == SDLK_n || e.key.keysym.sym == SDLK_ESCAPE) return false;
        break;
      case SDL_MOUSEBUTTONUP:
        // The answer falls on the left button's release, judged by where the pointer is then. A
        // release outside both buttons keeps the question open.
        if (e.button.button != SDL_BUTTON_LEFT) break;
        if (Inside(YesButton, e.button.x, e.button.y)) return true;
        if (Inside(NoButton, e.button.x, e.button.y)) return false;
        break;
      default:
        break;
    }
  }
}
