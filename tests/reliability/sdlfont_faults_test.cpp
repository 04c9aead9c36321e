// The fault matrix's rows for the SDL font picture, which the game reads only
// when its SDL font is switched on: the font stage with that switch on, over
// the generated picture missing, empty, cut to half, replaced by random bytes
// and cut to its 54-byte header claiming 16383 x 43690 pixels. Each ends the
// program with exit code 2 (missing game data) and the stage's logged reason, and takes no more
// memory than the stage needs for a picture it refuses.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <fstream>
#include <random>

#include "shell/KebSdlMain.h"
#include "shell/Logger.h"
#include "tests/support/buildpaths.h"
#include "tests/support/testsupport.h"
#include "tests/support/fixtures.h"
#include "toolkit/kebsdlgl.h"

namespace {

const std::string Picture = DataFileName(TDataMaker::GlyphStrip);

std::string GeneratedPicture() { return ReadFile(RunFile(TDataMaker::GlyphStrip)); }

enum class Fault { Missing, Empty, Half, Random, HugeHeader };

void Place(const TempDir& dir, Fault fault) {
  std::string bytes = GeneratedPicture();
  ASSERT_GT(bytes.size(), 1000u) << "no generated font picture in VORNA_RUN_DIR";
  mkdir(dir.File("Images").c_str(), 0755);
  if (fault == Fault::Missing) return;
  if (fault == Fault::Empty) bytes.clear();
  if (fault == Fault::Half) bytes.resize(bytes.size() / 2);
  if (fault == Fault::Random) {
    std::mt19937 random(7);
    for (char& c : bytes) c = static_cast<char>(random());
  }
  if (fault == Fault::HugeHeader) {
    bytes.resize(54);
    const unsigned char sides[8] = {0xFF, 0x3F, 0, 0, 0xAA, 0xAA, 0, 0};  // 16383 x 43690
    bytes.replace(18, 8, reinterpret_cast<const char*>(sides), 8);
  }
  WriteFile(dir.File(Picture), bytes);
}

// The child notes its peak of virtual memory, in kB, before the font stage
// and again as it quits.
std::string PeakFile;

void NotePeak() { std::ofstream(PeakFile, std::ios::app) << PeakMemoryKb() << "\n"; }

class SdlFontPicture : public ::testing::TestWithParam<Fault> {};

TEST_P(SdlFontPicture, EndsTheStartUpWithItsReason) {
  // The child opens the window, so its ending closes nothing of ours.
  ::testing::FLAGS_gtest_death_test_style = "fast";
  TempDir dir;
  Place(dir, GetParam());
  WorkingFolder here(dir.Path);
  LogCapture log;
  SDLSystem.UseSDLFont = true;
  SDLSystem.UseGLFonts = false;
  SDLSystem.OnInitSDLFont = InitSDLFont;
  PeakFile = dir.File("peak.txt");
  EXPECT_EXIT(
      {
        if (!OpenTestWindow(320, 240)) abort();
        NotePeak();
        SDLSystem.OnQuit = NotePeak;
        SDLSystem.RunFontStage();
      },
      ::testing::ExitedWithCode(ExitNoGameData), "");
  std::ifstream peaks(PeakFile);
  long before = 0, after = 0;
  ASSERT_TRUE(peaks >> before >> after) << "the child noted no memory figures";
  EXPECT_LT(after - before, 8 * 1024) << "kB taken by the font stage";
  std::vector<std::string> errors = log.Errors();
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0].rfind("MSG : SDL Font init failed: ", 0), 0u) << errors[0];
  EXPECT_NE(errors[0].find(" IN : WinMain"), std::string::npos) << errors[0];
}

INSTANTIATE_TEST_SUITE_P(Faults, SdlFontPicture,
                         ::testing::Values(Fault::Missing, Fault::Empty, Fault::Half, Fault::Random,
                                           Fault::HugeHeader));

}  // namespace
