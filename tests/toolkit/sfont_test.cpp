// The SDL bitmap-font reader and the font stage without a window.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "tests/support/testsupport.h"
#include "tests/support/fixtures.h"
#include "toolkit/DataFiles.h"
#include "toolkit/SFont.h"
#include "toolkit/kebsdlgl.h"

namespace {

// A 24-bit picture whose top row is given as a pattern ('M' magenta, '.'
// black) over rows of grey, with its own bottom-left pixel colour.
SDL_Surface* FontPicture(const std::string& topRow, int height = 3) {
  int width = static_cast<int>(topRow.size());
  SDL_Surface* s = SDL_CreateRGBSurface(SDL_SWSURFACE, width, height, 24, 0xFF0000, 0xFF00, 0xFF, 0);
  // Grey covers the whole surface first; the loop then overwrites the top row, so only that row
  // can hold separators.
  SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 90, 90, 90));
  for (int x = 0; x < width; ++x) {
    SDL_Rect pixel = {static_cast<Sint16>(x), 0, 1, 1};
    SDL_FillRect(s, &pixel, topRow[x] == 'M' ? SDL_MapRGB(s->format, 255, 0, 255) : SDL_MapRGB(s->format, 0, 0, 0));
  }
  // Painted last, so with a height of 1 it would replace the first pixel of the pattern. The
  // pictures here are at least two rows high.
  SDL_Rect bottomLeft = {0, static_cast<Sint16>(height - 1), 1, 1};
  SDL_FillRect(s, &bottomLeft, SDL_MapRGB(s->format, 12, 34, 56));
  return s;
}

// Copies from the shared SFontInfo, so count must stay within its Edges array.
std::vector<int32_t> EdgesUpTo(int count) { return std::vector<int32_t>(SFontInfo.Edges, SFontInfo.Edges + count); }

TEST(InitSFont, FindsSeparatorRuns) {
  struct Case {
    std::string row;
    std::vector<int32_t> edges;
  };
  // Each run gives its first column and the column after its last, or the last column when the run
  // touches the right edge. In M..MM the first run gives 0 and 1; the second starts at 3 and ends
  // at 4, the picture's last column.
  const std::vector<Case> cases = {
      {"M..MM", {0, 1, 3, 4}},
      {"MMMMMMM", {0, 6}},
      {"..MM..M.", {2, 4, 6, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.row);
    // SFontInfo is global; a fresh value keeps the edges of an earlier row from passing for this
    // one's.
    SFontInfo = TSFontInfo();
    SDL_Surface* s = FontPicture(c.row, 4);
    InitSFont(s);
    EXPECT_EQ(SFontInfo.Surface, s);
    // One entry more than expected is compared, and it must be 0: nothing is written after the
    // last run.
    EXPECT_EQ(EdgesUpTo(static_cast<int>(c.edges.size()) + 1),
              [&] { auto e = c.edges; e.push_back(0); return e; }());
    EXPECT_EQ(SFontInfo.FontHeight, 4);
    SDL_FreeSurface(s);
  }
}

TEST(InitSFont, KeepsTheFirst256RunsOfALongerStrip) {
  std::string row;
  // Every even column is a separator, so run n starts at 2n and ends at 2n + 1. Run 255, the last
  // one checked, gives 510 and 511.
  for (int i = 0; i < 300; ++i) row += "M.";
  SFontInfo = TSFontInfo();
  SDL_Surface* s = FontPicture(row, 2);
  InitSFont(s);
  for (int run = 0; run < 256; ++run) {
    ASSERT_EQ(SFontInfo.Edges[2 * run], 2 * run) << run;
    ASSERT_EQ(SFontInfo.Edges[2 * run + 1], 2 * run + 1) << run;
  }
  EXPECT_EQ(SFontInfo.FontHeight, 2);
  SDL_FreeSurface(s);
}

TEST(InitSFont, BottomLeftPixelBecomesTransparent) {
  SDL_Surface* s = FontPicture("M.M", 3);  // top-left is magenta, bottom-left another colour
  InitSFont(s);
  EXPECT_TRUE(s->flags & SDL_SRCCOLORKEY);
  // The key comes from the bottom-left pixel, not from the magenta at the top left.
  EXPECT_EQ(s->format->colorkey, SDL_MapRGB(s->format, 12, 34, 56));
  SDL_FreeSurface(s);
}

TEST(InitSFont, NullSurfaceIsOnlyStored) {
  SFontInfo = TSFontInfo();
  // A marker value: a scan or a reset of the edges would overwrite it.
  SFontInfo.Edges[0] = 77;
  InitSFont(nullptr);
  EXPECT_EQ(SFontInfo.Surface, nullptr);
  EXPECT_EQ(SFontInfo.Edges[0], 77);
}

// Each way the font stage can fail ends the game with one error line.
TEST(FontStage, AFailedFontEndsTheGameWithOneErrorLine) {
  // Each case breaks one thing the stage needs: the font picture or the builder callbacks. GL
  // fonts are wanted in all of them, so the last case also shows that a failed SDL font ends the
  // game before the GL font can add a second error.
  struct Case {
    const char* name;
    bool sdlFont, installBuilders, fontTgaFolder;
    const char* line;
  } cases[] = {
      {"no font.tga", false, true, false, " MSG : GL Font init failed: no such picture IN : WinMain\r\n"},
      {"font.tga a folder", false, true, true, " MSG : GL Font init failed: no such picture IN : WinMain\r\n"},
      {"no GL font builder", false, false, false, " MSG : GL Font init failed: no such picture IN : WinMain\r\n"},
      {"no SDL font builder", true, false, false, " MSG : SDL Font init failed: no such picture IN : WinMain\r\n"},
  };
  ::testing::FLAGS_gtest_death_test_style = "fast";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    std::string logFile = dir.File("game.bin");
    // A folder under the picture's name makes the path exist without being readable as a picture.
    if (c.fontTgaFolder) mkdir(dir.File(DataFileName(TDataMaker::FontGrid)).c_str(), 0700);
    WorkingFolder here(dir.Path);
    // The block runs in a child process, so its changes to Log and SDLSystem do not reach the
    // other tests. If the stage returns, the child exits with 3 and the check fails.
    EXPECT_EXIT(
        {
          Log.Open(logFile);
          SDL_SetError("no such picture");
          SDLSystem.UseSDLFont = c.sdlFont;
          SDLSystem.UseGLFonts = true;
          SDLSystem.OnInitSDLFont = c.installBuilders ? InitSDLFont : nullptr;
          SDLSystem.OnInitGLFonts = c.installBuilders ? InitGLFonts : nullptr;
          SDLSystem.RunFontStage();
          fprintf(stderr, "font stage went on\n");
          exit(3);
        },
        ::testing::ExitedWithCode(ExitNoGameData), "");
    // The log was opened as game.bin but is read as game.log, since Open puts its own extension in
    // place of the given one.
    std::string text = ReadFile(dir.File("game.log"));
    EXPECT_NE(text.find(c.line), std::string::npos) << text;
    // The first and last position agree only if the word does not occur twice.
    EXPECT_EQ(text.find("ERROR"), text.rfind("ERROR")) << "one error line only:\n" << text;
    // Then what to do, as a status line.
    EXPECT_NE(text.find(std::string(c.line) + "STATUS INFO : @ "), std::string::npos) << text;
    EXPECT_NE(text.find(" MSG : The game's data is incomplete: build the game again (scripts/play makes its data), "
                        "or install it again IN : WinMain\r\n"),
              std::string::npos)
        << text;
  }
}

}  // namespace
