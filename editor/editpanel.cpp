// What the editor draws flat: the panel at the top centre (the current
// tile's picture, code and name, the unsaved edits, where they are saved,
// the last message). Outside the mode nothing is drawn unless a message is
// showing or edits are unsaved.
#include <GL/gl.h>
#include <SDL/SDL.h>

#include <algorithm>
#include <cstdio>
#include <vector>

#include "editor/editactions.h"
#include "editor/editorparts.h"
#include "hud/debugline.h"
#include "hud/hearts.h"
#include "hud/mapview/mapcamera.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "shell/input.h"
#include "toolkit/glcount.h"
#include "toolkit/kebsdlgl.h"
#include "toolkit/pixels.h"
#include "world/VornaTiles.h"
#include "world/file/PlayerWorld.h"

namespace {

const int PanelWidth = 600, LineHeight = 26, Margin = 8, PictureSide = 72;
const int GlyphWidth = 11;  // a little over the bitmap font's average advance

std::string Message;
float MessageUntil = 0;  // on the game's clock
bool MessageFailed = false;
const float FailedR = 1.0f, FailedG = 0.45f, FailedB = 0.4f;

bool MessageShowing() { return !Message.empty() && SDLSystem.GetElapsedTime() < MessageUntil; }

// What the panel keeps clear of, in window pixels up from the bottom: the
// hearts' lower right corner and the debug lines' lowest pixel. Asked of
// them while the view's projection is current.
struct TKeepClear {
  TWindowPixel Hearts;
  float DebugBottom;
};
TKeepClear Clear = {{0, 0, false}, 0};

// The panel's distance from the window's top: below the hearts when the
// window is too narrow to keep it beside them, and below the debug lines
// while they show.
int PanelTop(int width, int height, int panelWidth) {
  int top = Margin;
  const TWindowPixel& hearts = Clear.Hearts;
  if (hearts.Valid && (width - panelWidth) / 2 < hearts.X + Margin)
    top = std::max(top, height - static_cast<int>(hearts.Y) + Margin);
  if (ShowDebug) top = std::max(top, height - static_cast<int>(Clear.DebugBottom) + Margin);
  return top;
}

// Window pixels, origin at the bottom left (the viewport's size).
void BeginPixels() {
  BeginWindowPixels();
  CountedDisable(GL_CULL_FACE);
}

void Box(int left, int bottom, int width, int height) {
  CountedEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0.05f, 0.05f, 0.1f, 0.8f);
  glRecti(left, bottom, left + width, bottom + height);
  CountedDisable(GL_BLEND);
}

void Text(int left, int baseline, const std::string& text, float r, float g, float b) {
  if (BitmapFont.ListBase == 0) return;
  glColor3f(r, g, b);
  glRasterPos2i(left, baseline);
  CallBitmapGlyphs(text);
}

void TilePicture(int left, int bottom, int side) {
  glColor3f(0.3f, 0.3f, 0.35f);
  glRecti(left - 2, bottom - 2, left + side + 2, bottom + side + 2);
  CountedEnable(GL_TEXTURE_2D);
  CountedEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  Materials->SetMaterial("overworld");
  glColor4f(1, 1, 1, 1);
  const TAtlasCell a = AtlasCell(CurrentTile);
  glBegin(GL_QUADS);
  AtlasSquareVertices(a, float(left), float(bottom), float(left + side), float(bottom + side), 0);
  glEnd();
  CountedDisable(GL_BLEND);
  CountedDisable(GL_TEXTURE_2D);
}

std::string UnsavedLine() {
  const int32_t n = MapEdits.Unsaved();
  std::string line = n == 0 ? std::string("No unsaved edits") : UnsavedEditsText(size_t(n));
  const TEditAction& save = EditAction(TEditDoes::Save);
  const std::string saves = ", " + std::string(PadInUse() ? save.ButtonName : save.KeyName) + " saves";
  return line + (EditFolder().empty() ? saves : ", saved to " + ScreenPath(EditFolder()));
}

// Wide enough for the longest line, within the window.
int PanelWidthFor(int window, int textLeft, size_t longest) {
  const int wanted = textLeft + GlyphWidth * static_cast<int>(longest) + 2 * Margin;
  return std::max(std::min(std::max(PanelWidth, wanted), window - 2 * Margin), 0);
}

struct TLine {
  std::string Text;
  float R, G, B;
};

// The line of keys names the pad's buttons while the pad is the device in use.
std::string KeysLine() { return EditKeysLine(PadInUse()); }

void EditModePanel(int width, int height, const std::string& outlined) {
  char tile[96];
  snprintf(tile, sizeof tile, "Edit mode   tile %d: %s", CurrentTile, TileName(CurrentTile));
  const TLine lines[] = {
      {tile, 1.0f, 0.9f, 0.3f},
      {outlined, 0.9f, 0.9f, 0.9f},
      {UnsavedLine(), 0.9f, 0.9f, 0.9f},
      !MessageShowing() ? TLine{KeysLine(), 0.7f, 0.7f, 0.75f}
      : MessageFailed   ? TLine{Message, FailedR, FailedG, FailedB}
                        : TLine{Message, 0.5f, 1.0f, 0.6f},
  };
  const int lineCount = static_cast<int>(sizeof lines / sizeof lines[0]);
  const int panelHeight = lineCount * LineHeight + 2 * Margin + 4;
  size_t longest = 0;
  for (const TLine& line : lines) longest = std::max(longest, line.Text.size());
  const int panelWidth = PanelWidthFor(width, 2 * Margin + PictureSide + 8, longest);
  const int left = (width - panelWidth) / 2, bottom = height - PanelTop(width, height, panelWidth) - panelHeight;
  Box(left, bottom, panelWidth, panelHeight);
  SetClickPanel({left, bottom, panelWidth, panelHeight});
  TilePicture(left + Margin + 2, bottom + (panelHeight - PictureSide) / 2, PictureSide);
  int baseline = bottom + panelHeight - Margin - LineHeight + 6;
  for (const TLine& line : lines) {
    Text(left + 2 * Margin + PictureSide + 8, baseline, line.Text, line.R, line.G, line.B);
    baseline -= LineHeight;
  }
}

void MessagePanel(int width, int height) {
  const int panelHeight = LineHeight + 2 * Margin;
  const int panelWidth = PanelWidthFor(width, 2 * Margin, Message.size());
  const int left = (width - panelWidth) / 2, bottom = height - PanelTop(width, height, panelWidth) - panelHeight;
  Box(left, bottom, panelWidth, panelHeight);
  if (MessageFailed)
    Text(left + 2 * Margin, bottom + Margin + 6, Message, FailedR, FailedG, FailedB);
  else
    Text(left + 2 * Margin, bottom + Margin + 6, Message, 1.0f, 0.9f, 0.3f);
}

// Out of the edit mode, edits not yet saved are marked in the lower left,
// where no piece of the HUD sits.
void UnsavedMark() {
  const std::string mark = "unsaved   " + std::string(EditAction(TEditDoes::Save).KeyName);
  const int width = 2 * Margin + GlyphWidth * static_cast<int>(mark.size());
  Box(Margin, Margin, width, LineHeight + Margin);
  Text(2 * Margin, Margin + Margin / 2 + 6, mark, 1.0f, 0.6f, 0.3f);
}

}  // namespace

void ShowEditMessage(const std::string& text, float seconds, bool failed) {
  Message = text;
  MessageFailed = failed;
  MessageUntil = SDLSystem.GetElapsedTime() + seconds * 1000;
}

std::string Plural(size_t n, const char* one, const char* many) { return std::to_string(n) + " " + (n == 1 ? one : many); }

std::string UnsavedEditsText(size_t n) { return Plural(n, "unsaved edit", "unsaved edits"); }

void DrawEditPanel(const std::string& outlined) {
  const bool unsaved = !EditMode && MapEdits.Unsaved() > 0;
  if (!EditMode && !MessageShowing() && !unsaved) {
    SetClickPanel({0, 0, 0, 0});
    return;
  }
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  // These read the view's projection.
  Clear = {HeartsLowerRight(), DebugLinesBottom()};
  SetClickPanel({0, 0, 0, 0});
  BeginPixels();
  if (EditMode)
    EditModePanel(viewport[2], viewport[3], outlined);
  else if (MessageShowing())
    MessagePanel(viewport[2], viewport[3]);
  if (unsaved) UnsavedMark();
  EndWindowPixels();
}

bool PointerOnEditPanel() { return EditMode && PointerOnClickPanel(); }
