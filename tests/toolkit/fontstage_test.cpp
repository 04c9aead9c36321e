// The font stage with a window: both GL fonts and the SDL font picture.
#include "shell/KebSdlMain.h"
#include "tests/support/fixtures.h"
#include "tests/toolkit/gltest.h"
#include "toolkit/DataFiles.h"
#include "toolkit/SFont.h"
#include "toolkit/kebsdlgl.h"

#include <sys/stat.h>

namespace {

// Drives InitGLFonts and InitSDLFont against picture files written under their DataFileName names
// in a temporary folder, which WorkingFolder then makes current. The results land in globals
// (BitmapFont, TextureFont, SFontInfo, SDLSystem) that outlive a test, so values that could pass
// or fail a check by being left over are blanked before the call. The GL window has to be open
// first, because the fonts become display lists and the SDL picture takes the display's format.
TEST(InitGLFonts, BuildsBothFontsFromFontTga) {
  OPEN_GL_WINDOW();
  TempDir dir;
  WriteFile(dir.File(DataFileName(TDataMaker::FontGrid)), TgaBytes(CellFontPicture(), 32));
  WorkingFolder here(dir.Path);
  LogCapture log;
  BitmapFont.ListBase = 0;
  ASSERT_TRUE(InitGLFonts());
  EXPECT_NE(TextureFont.ListBase, 0u);
  EXPECT_NE(BitmapFont.ListBase, 0u);
  // The list at the base stands for character 32, the space, so 'A' (65) is list 33 from it.
  EXPECT_EQ(glIsList(BitmapFont.ListBase + 'A' - 32), GL_TRUE);
  EXPECT_TRUE(log.Errors().empty());
}

TEST(InitGLFonts, AMissingOrUnreadableFontTgaBuildsNothing) {
  OPEN_GL_WINDOW();
  struct Case {
    const char* name;
    void (*make)(const std::string& path);
    size_t readerLines;  // the image reader speaks only of a file it tried to read
  } cases[] = {
      {"missing", [](const std::string&) {}, 0},
      {"a folder", [](const std::string& path) { mkdir(path.c_str(), 0700); }, 0},
      {"not a picture", [](const std::string& path) { WriteFile(path, "not a picture"); }, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TempDir dir;
    c.make(dir.File(DataFileName(TDataMaker::FontGrid)));
    WorkingFolder here(dir.Path);
    LogCapture log;
    // Starts at zero so that the check after the call shows a failed build set no base.
    BitmapFont.ListBase = 0;
    EXPECT_FALSE(InitGLFonts());
    EXPECT_EQ(BitmapFont.ListBase, 0u);
    EXPECT_EQ(log.Errors().size(), c.readerLines);
  }
}

TEST(InitSDLFont, ReadsTheGlyphStripInTheDisplayFormat) {
  OPEN_GL_WINDOW();
  TempDir dir;
  mkdir(dir.File("Images").c_str(), 0700);
  TPicture strip = TestPicture(6, 4);
  // Marker pixels in the top row at x = 0, 3 and 4 leave pictures at 1-2 and 5. The row changes
  // between marker and picture at 0, 1, 3 and 5, which are the Edges expected below.
  for (int x : {0, 3, 4}) strip[0][x] = {255, 0, 255, 255};
  WriteFile(dir.File(DataFileName(TDataMaker::GlyphStrip)), Bmp24Bytes(strip));
  WorkingFolder here(dir.Path);
  SFontInfo = TSFontInfo();
  ASSERT_TRUE(InitSDLFont());
  ASSERT_NE(SDLSystem.FontSurface, nullptr);
  EXPECT_EQ(SFontInfo.Surface, SDLSystem.FontSurface);
  EXPECT_EQ(SDLSystem.FontSurface->format->BitsPerPixel, SDL_GetVideoSurface()->format->BitsPerPixel);
  EXPECT_EQ(std::vector<int32_t>(SFontInfo.Edges, SFontInfo.Edges + 4), (std::vector<int32_t>{0, 1, 3, 5}));
  EXPECT_EQ(SFontInfo.FontHeight, 4);
  EXPECT_TRUE(SDLSystem.FontSurface->flags & SDL_SRCCOLORKEY);
  // SFontInfo shares this surface, so it is freed once. The pointer is cleared because the next
  // test expects it null.
  SDL_FreeSurface(SDLSystem.FontSurface);
  SDLSystem.FontSurface = nullptr;
}

TEST(InitSDLFont, AMissingPictureIsAFailureWithoutASurface) {
  OPEN_GL_WINDOW();
  TempDir dir;
  WorkingFolder here(dir.Path);
  SFontInfo = TSFontInfo();
  EXPECT_FALSE(InitSDLFont());
  EXPECT_EQ(SDLSystem.FontSurface, nullptr);
  EXPECT_EQ(SFontInfo.Surface, nullptr);
}

}  // namespace
