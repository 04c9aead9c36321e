/*
 * Runs the vornamap tool as a child process and judges it by its exit code, its two output streams
 * and the files it leaves behind; the palette's functions are also called directly, to supply
 * expected colours. The exit codes tested are 0 for work done, even with warnings, 1 for input the
 * tool refuses and 2 for a command line it cannot use. Tests work in temporary directories of
 * their own and share no state, so they can run in any order. Table-driven cases list fragments
 * that must appear in the output and, in several tests, fragments that must not. Messages count z
 * from the south, starting at 1, while picture rows count from the top, so many expected numbers
 * are one converted into the other.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <functional>
#include <map>

#include "shell/Files.h"
#include "tests/tools/vornamap/vornamap_support.h"
#include "world/file/TileCodes.h"


TEST(Vornamap, RoundTripsTheGeneratedWorldByteForByte) {
  TempDir dir;
  const std::string map = RunFile(TDataMaker::WorldMap);
  // With no command word the map's path stands where the command belongs, which is a usage error
  // and not a bad file, hence 2 and not 1.
  Ran to = Vornamap(map + " -o " + dir.File("w.png"));
  EXPECT_EQ(to.Code, 2) << "a command is needed";
  ASSERT_EQ(Vornamap("to-image " + map + " -o " + dir.File("w.png")).Code, 0);
  TPicture picture = ReadPicture(dir.File("w.png"));
  EXPECT_EQ(picture.Width, 176);
  EXPECT_EQ(picture.Height, 128);
  Ran back = Vornamap("from-image " + dir.File("w.png") + " -o " + dir.File("map.txt"));
  ASSERT_EQ(back.Code, 0) << back.Err;
  // Comparing whole files also pins the comma after the last value and the line ends, so a change
  // in how from-image writes its text shows here even when the codes survive.
  EXPECT_EQ(ReadFile(dir.File("map.txt")), ReadFile(map));
}

// The first 16 lines hold the codes 0 to 255, among them those without a tile. Three ragged lines
// follow: two values, none, and one. They have to come back with their own lengths and not padded
// to the full width.
TEST(Vornamap, RoundTripsEveryCodeAndRaggedLines) {
  std::string text;
  for (int line = 0; line < 16; ++line) {
    for (int x = 0; x < 16; ++x) text += std::to_string(line * 16 + x) + ",";
    text += "\n";
  }
  // These three lines make the height 16 + 3 = 19. The empty one becomes a row of transparent
  // pixels, which from-image must turn back into an empty line.
  text += "5,36,\n\n48,\n";
  TempDir dir;
  WriteFile(dir.File("in.txt"), text);
  ASSERT_EQ(Vornamap("to-image " + dir.File("in.txt") + " -o " + dir.File("p.png")).Code, 0);
  TPicture picture = ReadPicture(dir.File("p.png"));
  ASSERT_EQ(picture.Width, 16);
  ASSERT_EQ(picture.Height, 19);
  // Row 16 is the line "5,36,", with values at x = 0 and 1 only, so x = 2 is the first pixel past
  // its end.
  EXPECT_EQ(picture.At(2, 16)[3], 0) << "a short line ends in transparent pixels";
  const uint8_t* code200 = picture.At(200 % 16, 200 / 16);
  TRgb colour = CodeColour(200);
  EXPECT_EQ((std::vector<int>{code200[0], code200[1], code200[2], code200[3]}),
            (std::vector<int>{colour.R, colour.G, colour.B, 255}));
  ASSERT_EQ(Vornamap("from-image " + dir.File("p.png") + " -o " + dir.File("out.txt")).Code, 0);
  EXPECT_EQ(ReadFile(dir.File("out.txt")), text);
}

// from-image can only work if CodeColour never gives two codes the same colour. All 256 byte
// values are tried, since a map may hold codes that have no tile.
TEST(Vornamap, EveryCodeHasItsOwnColour) {
  for (int code = 0; code < 256; ++code) EXPECT_EQ(CodeOfColour(CodeColour(code)), code);
}

TEST(Vornamap, FromImageRefusesStrayPixelsAndWritesNothing) {
  TempDir dir;
  TPicture picture(4, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 4; ++x) {
      TRgb c = CodeColour(5);
      uint8_t* p = picture.At(x, y);
      p[0] = c.R, p[1] = c.G, p[2] = c.B, p[3] = 255;
    }
  TRgb sand = CodeColour(48);
  uint8_t* stray = picture.At(2, 1);
  // One step of red is enough to make a stray: E6 becomes E7. Alpha stays 255 from the fill above,
  // so the pixel is refused for its colour and not as a hole.
  stray[0] = uint8_t(sand.R + 1), stray[1] = sand.G, stray[2] = sand.B;
  // Pixels 2 and 3 of this row are still opaque, so the hole cannot be read as the transparent
  // tail that ends a short line.
  picture.At(1, 2)[3] = 0;  // a hole inside the last line
  SavePicture(dir.File("p.png"), picture);
  // Both faults must be reported by this one run, so the tool may not stop at the first. With
  // three rows, picture row 1 is z = 3 - 1 = 2 and row 2 is z = 1.
  Ran ran = Vornamap("from-image " + dir.File("p.png") + " -o " + dir.File("map.txt"));
  EXPECT_EQ(ran.Code, 1);
  // Each pixel as the picture counts it and as the cell check and the game
  // count it: z from the south, the last line z = 1.
  EXPECT_NE(ran.Err.find("pixel (2, 1) from the top left (cell (2, 2) from the south) has colour #E7D28C"),
            std::string::npos) << ran.Err;
  EXPECT_NE(ran.Err.find("the nearest is code 48 (#E6D28C)"), std::string::npos) << ran.Err;
  EXPECT_NE(ran.Err.find("pixel (1, 2) from the top left (cell (1, 1) from the south) is transparent inside a line"),
            std::string::npos) << ran.Err;
  // A refused picture must not leave half a map behind, nor an empty one.
  EXPECT_FALSE(FileExists(dir.File("map.txt")));
}

TEST(Vornamap, FromImageRefusesWhatIsNoMapPicture) {
  TempDir dir;
  // One pixel past the limit of 256 in width alone; the height is well inside it.
  SavePicture(dir.File("big.png"), TPicture(257, 2));
  // The name ends in .png but the content is map text, so the refusal has to come from the
  // content.
  WriteFile(dir.File("text.png"), "5,5,\n");
  const struct {
    std::string File, Said;
  } cases[] = {
      {dir.File("big.png"), "257 x 2 pixels is larger than 256 x 256"},
      {dir.File("text.png"), "not a PNG picture"},
      {dir.Path, "not a regular file"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.File);
    Ran ran = Vornamap("from-image " + c.File + " -o " + dir.File("map.txt"));
    EXPECT_EQ(ran.Code, 1);
    EXPECT_NE(ran.Err.find(c.Said), std::string::npos) << ran.Err;
    EXPECT_FALSE(FileExists(dir.File("map.txt")));
  }
}

TEST(Vornamap, CheckPlacesEachErrorAndExitsOne) {
  // Repeats the text n times; with n = 257 it builds lines or files one past the limit of 256.
  auto times = [](int n, const std::string& text) {
    std::string all;
    while (n-- > 0) all += text;
    return all;
  };
  // Places are line:column, both from 1, at the start of the offending value. Each "5," takes two
  // characters, so the 257th value starts at column 256 * 2 + 1 = 513. In "  12 ," the leading
  // blanks are skipped, giving column 3, while the blank after the number stays in the quoted
  // text.
  const struct {
    const char* Name;
    std::string Text;
    std::string Said;  // after the file name
  } cases[] = {
      {"not a number", "5,5,\n5,5q,\n", ":2:3: error: '5q' is not a valid integer value"},
      {"blank before a comma", "  12 ,\n", ":1:3: error: '12 ' is not a valid integer value"},
      {"too many values", times(257, "5,") + "\n", ":1:513: error: map file : FILE has a line of more than 256 values"},
      {"too many lines", times(257, "5,\n"), ":257:1: error: map file : FILE has more than 256 lines"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    const std::string file = dir.File("map.txt");
    WriteFile(file, c.Text);
    Ran ran = Vornamap("check " + file);
    EXPECT_EQ(ran.Code, 1);
    // The message repeats the file's path, known only once the temporary directory exists, so FILE
    // in the table stands for it. The 4 is the length of that word.
    std::string said = c.Said;
    size_t name = said.find("FILE");
    if (name != std::string::npos) said.replace(name, 4, file);
    // The line break at the end makes sure nothing follows the expected message on its line.
    EXPECT_NE(ran.Err.find(file + said + "\n"), std::string::npos) << ran.Err;
  }
  TempDir dir;
  Ran missing = Vornamap("check " + dir.File("none.txt"));
  EXPECT_EQ(missing.Code, 1);
  EXPECT_NE(missing.Err.find(": error: map file : " + dir.File("none.txt") + " not found"), std::string::npos);
  // Too few arguments, too many and an unknown command are usage errors, kept apart by code 2 from
  // the unreadable map above.
  EXPECT_EQ(Vornamap("check").Code, 2);
  EXPECT_EQ(Vornamap("check a b").Code, 2);
  EXPECT_EQ(Vornamap("chek x").Code, 2);
}

TEST(Vornamap, CheckWarnsAboutAWorldThatSpoilsTheWalk) {
  // 140 x 45 cells of brown ground hold the hero's start (116, 5) and the
  // still monster (133, 42). Walls are two cells thick along both axes: the
  // hero slips through thinner ones (reach_test).
  const struct {
    const char* Name;
    std::function<int(int, int, int)> Edit;
    // NotSaid keeps one cause from being reported as another: a rock on the start must not also
    // count as shut in, and a walled start must not be blamed on its code.
    std::vector<std::string> Said, NotSaid;
  } cases[] = {
      {"an open world", [](int, int, int fill) { return fill; }, {"0 warnings"}, {"warning:"}},
      {"start on a rock", [](int x, int z, int fill) { return x == 116 && z == 5 ? 8 : fill; },
       {":41: warning: the hero's start cell (116, 5) has code 8"}, {"shut in"}},
      {"start walled in",
       [](int x, int z, int fill) {
         // The larger of the two distances gives square rings around the start. Rings 3 and 4 are
         // wall, which leaves the cells up to distance 2 free: 5 x 5 = 25, the number the warning
         // must name.
         const int far = std::max(std::abs(x - 116), std::abs(z - 5));
         return far == 3 || far == 4 ? 16 : fill;
       },
       {"(116, 5) is shut in: only 25 cells", "still monster's cell (133, 42) cannot be reached"}, {"has code"}},
      {"monster behind a river", [](int x, int, int fill) { return x == 125 || x == 126 ? 9 : fill; },
       {":4: warning: the still monster's cell (133, 42) cannot be reached"}, {"shut in"}},
      {"codes that draw nothing", [](int x, int z, int fill) { return x == 3 && z == 7 ? 112 : x == 4 && z == 7 ? -1 : fill; },
       {":39: warning: cell (3, 7) has code 112", "cell (4, 7) has code 255"}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    WriteFile(dir.File("map.txt"), GridText(140, 45, 5, c.Edit));
    Ran ran = Vornamap("check " + dir.File("map.txt"));
    // Warnings alone do not fail the check, so a world with a walled-in start still exits 0.
    EXPECT_EQ(ran.Code, 0) << ran.Err;
    // The streams are joined because the table mixes warnings with the closing summary, and the
    // test does not fix which stream carries which.
    std::string all = ran.Err + ran.Out;
    for (const std::string& s : c.Said) EXPECT_NE(all.find(s), std::string::npos) << s << "\n" << all;
    for (const std::string& s : c.NotSaid) EXPECT_EQ(all.find(s), std::string::npos) << s << "\n" << all;
  }
}

TEST(Vornamap, CheckWarnsAboutUnequalLinesAndAStartOutside) {
  TempDir dir;
  // The last line sets the width, here 3, and the four lines give z = 4 down to 1. Only 3 + 2 + 1
  // + 3 = 9 of the 3 x 4 = 12 cells have a value, which is the 75.0% walkable expected below.
  WriteFile(dir.File("map.txt"), "5,5,5,\n5,5,\n5,\n5,5,5,\n");
  Ran ran = Vornamap("check " + dir.File("map.txt"));
  EXPECT_EQ(ran.Code, 0);
  for (const char* s : {":2: warning: the line has 2 values, the last line (the world's width) 3",
                        ":3: warning: the line has 1 values, the last line (the world's width) 3",
                        "start cell (116, 5) lies outside the map's cells (x 0 to 2, z 1 to 4)"})
    EXPECT_NE(ran.Err.find(s), std::string::npos) << s << "\n" << ran.Err;
  // The first line is as wide as the last, so it must draw no warning about its length.
  EXPECT_EQ(ran.Err.find(":1: warning: the line"), std::string::npos) << ran.Err;
  // The hero stands on the walkable cell nearest to the start, facing the
  // way that is open (north is the edge, east the rim); missing values are
  // code 0, which the hero cannot walk on.
  for (const char* s : {": the map's cells: x 0 to 2, z 1 to 4\n",
                        ": the hero will stand on (2, 4), facing west, the walkable cell nearest to its start (116, 5)\n",
                        "3 x 4 cells, 75.0% walkable, 100.0% of the walkable land"})
    EXPECT_NE(ran.Out.find(s), std::string::npos) << s << "\n" << ran.Out;
}

// The cells a file holds, and where the hero stands in a world that holds
// the start and in a small walled one that does not.
TEST(Vornamap, CheckGivesTheFilesCellsAndWhereTheHeroWillStand) {
  const struct {
    const char* Name;
    int Width, Lines;
    // In the walled world the walls fill x = 39 and z = 1 and 30, so the nearest free cell to
    // (116, 5) is (38, 5), in the same row. With a rock on the start its four neighbours are
    // equally near; expecting (115, 5) pins which of them wins.
    std::function<int(int, int, int)> Edit;
    std::vector<std::string> Said, NotSaid;
  } cases[] = {
      {"three by three", 3, 3, [](int, int, int fill) { return fill; },
       {": the map's cells: x 0 to 2, z 1 to 3\n", "lies outside the map's cells (x 0 to 2, z 1 to 3)"},
       {"x 0 to 3", "z 0 to"}},
      {"a walled 40 x 30 world", 40, 30,
       [](int x, int z, int fill) { return x == 0 || x == 39 || z == 1 || z == 30 ? 16 : fill; },
       {": the hero will stand on (38, 5), facing north, the walkable cell nearest to its start (116, 5)\n",
        "lies outside the map's cells (x 0 to 39, z 1 to 30)", "100.0% of the walkable land reachable"},
       {"shut in"}},
      {"a world holding the start", 140, 45, [](int, int, int fill) { return fill; },
       {": the hero will stand on its start (116, 5), facing north\n", ": the map's cells: x 0 to 139, z 1 to 45\n"},
       {"warning:"}},
      {"a rock on the start", 140, 45, [](int x, int z, int fill) { return x == 116 && z == 5 ? 8 : fill; },
       {": the hero will stand on (115, 5), facing north", "(116, 5) has code 8"}, {"shut in"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    WriteFile(dir.File("map.txt"), GridText(c.Width, c.Lines, 5, c.Edit));
    Ran ran = Vornamap("check " + dir.File("map.txt"));
    EXPECT_EQ(ran.Code, 0) << ran.Err;
    const std::string all = ran.Err + ran.Out;
    for (const std::string& s : c.Said) EXPECT_NE(all.find(s), std::string::npos) << s << "\n" << all;
    for (const std::string& s : c.NotSaid) EXPECT_EQ(all.find(s), std::string::npos) << s << "\n" << all;
  }
}

TEST(Vornamap, CheckWarnsWhereTheGameChangesOrDropsAValue) {
  std::string tiledExport;  // Tiled's CSV: no comma after a line's last value
  for (int line = 0; line < 12; ++line) tiledExport += "5,7\n";
  const std::string zeros(5000, '0');  // more than the longest field a reader might keep
  const struct {
    const char* Name;
    // A value keeps its lowest byte: 300 - 256 = 44, -1 becomes 255, $1FF becomes 255 and 0x100
    // becomes 0. Values already from 0 to 255 pass silently however they are written, be it $FF,
    // +7 or -0.
    std::string Text;
    // Long values are quoted by their first 24 characters, sign or 0x included, hence the 24, 23
    // and 22 zeros. The minus, 5000 zeros, the 1 and its comma take 5003 columns, so the next
    // value starts at 5004. A last value without a comma is not counted: "5,5,5" as the final line
    // makes the world 2 wide, and the longer line above it is then the odd one.
    std::vector<std::string> Said, NotSaid;
  } cases[] = {
      {"above a byte", "5,300,\n5,5,\n", {":1:3: warning: the value 300 is kept as 44: the game keeps one byte, 0 to 255\n"}, {}},
      {"below zero", " -1,5,\n5,5,\n", {":1:2: warning: the value -1 is kept as 255:"}, {}},
      {"hexadecimal", "5,$FFFFFFFF,\n$1FF,0x100,\n",
       {":1:3: warning: the value $FFFFFFFF is kept as 255:", ":2:1: warning: the value $1FF is kept as 255:",
        ":2:6: warning: the value 0x100 is kept as 0:"}, {}},
      {"every value a byte", "$FF,+7,0,255,-0,\n", {}, {"kept as"}},
      {"past a long run of leading zeros", "5," + zeros + "300,\n-" + zeros + "1,0x" + zeros + "1FF,\n",
       {":1:3: warning: the value " + zeros.substr(0, 24) + "... is kept as 44:",
        ":2:1: warning: the value -" + zeros.substr(0, 23) + "... is kept as 255:",
        ":2:5004: warning: the value 0x" + zeros.substr(0, 22) + "... is kept as 255:"}, {}},
      {"a byte after a long run of leading zeros", zeros + "7," + zeros + "0,\n", {}, {"kept as"}},
      {"a line without its last comma",
       "5,5,5,\n5,5,7\n5,5,5,\n",
       {":2:5: warning: the game ignores '7' after the line's last comma, so the line has 2 values, the last line "
        "(the world's width) 3\n",
        "note: each value needs a comma after it; a map exported from Tiled becomes a map file with vornamap from-tiled"},
       {":2: warning: the line has"}},
      {"the last line without its last comma", "5,5,5,\n5,5,5\n",
       {":2:5: warning: the game ignores '5' after the line's last comma, so the line has 2 values\n",
        ":1: warning: the line has 3 values, the last line (the world's width) 2\n"}, {}},
      {"blanks and a carriage return after it", "5, 5,  9\r\n", {":1:8: warning: the game ignores '9' after"}, {}},
      {"only blanks after the last comma", "5,5, \t\r\n5,5,\r\n", {}, {"ignores", "note:", "the line has"}},
      {"Tiled's CSV export", tiledExport,
       {":10:3: warning: the game ignores '7'", "warning: 2 more lines end in text the game ignores"},
       {":11:3: warning"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    WriteFile(dir.File("map.txt"), c.Text);
    Ran ran = Vornamap("check " + dir.File("map.txt"));
    EXPECT_EQ(ran.Code, 0) << ran.Err;
    std::string all = ran.Err + ran.Out;
    for (const std::string& s : c.Said) EXPECT_NE(all.find(s), std::string::npos) << s << "\n" << all;
    for (const std::string& s : c.NotSaid) EXPECT_EQ(all.find(s), std::string::npos) << s << "\n" << all;
  }
}

TEST(Vornamap, RendersEachCellWithItsAtlasPicture) {
  TempDir dir;
  WriteAtlas(dir.File("atlas.tga"));
  // Nothing walkable: the hero's arrow stays off this small picture.
  WriteFile(dir.File("map.txt"), "16,200,\n8,111,\n");
  // Scale 4 equals the size of the pictures in the test atlas, so each cell covers 4 x 4 pixels.
  Ran ran = Vornamap("render " + dir.File("map.txt") + " -o " + dir.File("r.png") + " --scale 4 --atlas " +
                     dir.File("atlas.tga"));
  ASSERT_EQ(ran.Code, 0) << ran.Err;
  TPicture picture = ReadPicture(dir.File("r.png"));
  // The map is 2 x 2, but the picture has one column more at the right, x = 2, and one row more at
  // the bottom, z = 0. Both are drawn as code 0.
  ASSERT_EQ(picture.Width, 3 * 4);
  ASSERT_EQ(picture.Height, 3 * 4);
  // Picture rows from the top: the file's first line, its second, then row 0.
  const struct {
    int X, Row, Code;
  } cells[] = {{0, 0, 16}, {0, 1, 8}, {1, 1, 111}, {2, 0, 0}, {0, 2, 0}};
  for (const auto& c : cells) {
    // Samples near the middle of the cell, 2 pixels in from its corner; cell (1, 1) is read at
    // pixel (6, 6).
    const uint8_t* p = picture.At(c.X * 4 + 2, c.Row * 4 + 2);
    TRgb want = AtlasColour(c.Code);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{want.R, want.G, want.B}))
        << "cell " << c.X << ", row " << c.Row;
  }
  // Code 200 has no picture in the atlas, so its cell stays black and must not borrow some other
  // tile.
  const uint8_t* nothing = picture.At(1 * 4 + 2, 2);
  EXPECT_EQ((std::vector<int>{nothing[0], nothing[1], nothing[2]}), (std::vector<int>{0, 0, 0})) << "code 200";

  ASSERT_EQ(Vornamap("render " + dir.File("map.txt") + " -o " + dir.File("g.png") + " --grid --scale 16 --atlas " +
                     dir.File("atlas.tga")).Code, 0);
  // Three cells of 16 pixels make 48: the grid is drawn over the cells and adds nothing to the
  // size. This run also shows that 16, the largest scale, is accepted.
  EXPECT_EQ(ReadPicture(dir.File("g.png")).Width, 48);
  const struct {
    // Scales just outside 1 to 16, a --scale without its number, an unknown option, and an empty
    // entry that stands for leaving out -o.
    const char* Args;
  } refused[] = {{" --scale 0"}, {" --scale 17"}, {" --grid --scale"}, {" --colour"}, {""}};
  for (const auto& r : refused) {
    std::string out = std::string(r.Args).empty() ? "" : " -o " + dir.File("x.png");
    EXPECT_EQ(Vornamap("render " + dir.File("map.txt") + out + r.Args).Code, 2) << r.Args;
  }
  // The command line is sound here, but the file given as atlas is map text, so the code is 1 and
  // not 2.
  EXPECT_EQ(Vornamap("render " + dir.File("map.txt") + " -o " + dir.File("x.png") + " --atlas " + dir.File("map.txt")).Code, 1);
  // Checked once at the end for all the refused runs, since they were given the same output name.
  EXPECT_FALSE(FileExists(dir.File("x.png")));
}

// The start arrow sits where the game puts the hero: in a small world that
// lacks the fixed start, on the walkable cell nearest to it, facing the way
// that is open.
TEST(Vornamap, RenderMarksWhereTheHeroWillStand) {
  const struct {
    const char* Name;
    int Width;
    // Arrow is the code of the atlas picture expected on the hero's cell: 105 when he faces north,
    // 107 when he faces west.
    int X, Z, Arrow;
  } cases[] = {{"north open", 40, 38, 5, 105}, {"north the edge, west open", 40, 39, 5, 107}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TempDir dir;
    WriteAtlas(dir.File("atlas.tga"));
    // The size and the walls hang on the case's name, so renaming the first case would change its
    // map. With 30 lines the world is walled and (38, 5) has open land to the north. With 5 lines
    // there are no walls, z = 5 is the top line and x = 39 the rim, which leaves west.
    const int lines = std::string(c.Name) == "north open" ? 30 : 5;
    WriteFile(dir.File("map.txt"), GridText(c.Width, lines, 5, [&](int x, int z, int fill) {
                return lines == 30 && (x == 0 || x == 39 || z == 1 || z == 30) ? 16 : fill;
              }));
    ASSERT_EQ(Vornamap("render " + dir.File("map.txt") + " -o " + dir.File("r.png") + " --scale 4 --atlas " +
                       dir.File("atlas.tga")).Code, 0);
    const TPicture picture = ReadPicture(dir.File("r.png"));
    // The file's first line is z = lines and sits at row 0, so a cell's row is lines - z: 30 - 5 =
    // 25 in the first case, 5 - 5 = 0 in the second.
    const uint8_t* p = picture.At(c.X * 4 + 2, (lines - c.Z) * 4 + 2);
    const TRgb arrow = AtlasColour(c.Arrow);
    EXPECT_EQ((std::vector<int>{p[0], p[1], p[2]}), (std::vector<int>{arrow.R, arrow.G, arrow.B}));
  }
}

TEST(Vornamap, LegendShowsEachCodesColourPictureAndName) {
  TempDir dir;
  WriteAtlas(dir.File("atlas.tga"));
  const auto ran = Vornamap("legend -o " + dir.File("l.png") + " --atlas " + dir.File("atlas.tga"));
  ASSERT_EQ(ran.Code, 0);
  // The names come from the game's own table, one line a code.
  for (const char* line : {"  5  brown ground", " 68  bridge across", "101  rowing boat", "111  monster marker"})
    EXPECT_NE(ran.Out.find(line), std::string::npos) << line << "\n" << ran.Out;
  // The whole line with its padding is compared, so the widths of the columns are fixed as well as
  // the words.
  EXPECT_NE(ran.Out.find("  8  brown rocks                      blocks the way  #6E645A\n"), std::string::npos) << ran.Out;
  EXPECT_NE(ran.Out.find(" 87  bridge up-down                   walkable        #AA7846\n"), std::string::npos) << ran.Out;
  TPicture legend = ReadPicture(dir.File("l.png"));
  // Entries run eight to a row; each is the code's colour, then its picture,
  // its number and its colour in hex.
  const int cellW = 2 * 24 + 24 + 48 + 24, cellH = 30;
  ASSERT_EQ(legend.Width, 8 * cellW);
  for (int code : {0, 48, 111}) {
    // The swatch starts 3 pixels inside its entry and 12 more reach its middle. Code 111 is in
    // column 7, row 13, so with entries of 144 x 30 it is read at (1023, 405).
    const uint8_t* swatch = legend.At((code % 8) * cellW + 3 + 12, (code / 8) * cellH + 3 + 12);
    // Moves 26 pixels to the right in the same row, at 4 bytes a pixel, from the swatch into the
    // tile's picture.
    const uint8_t* tile = swatch + 4 * 26;
    TRgb colour = CodeColour(code), picture = AtlasColour(code);
    EXPECT_EQ((std::vector<int>{swatch[0], swatch[1], swatch[2]}), (std::vector<int>{colour.R, colour.G, colour.B}));
    EXPECT_EQ((std::vector<int>{tile[0], tile[1], tile[2]}), (std::vector<int>{picture.R, picture.G, picture.B}));
  }
}

// The palette a painter loads into an image editor, read back as GIMP reads
// it: every code with a tile has one entry, named "code name", holding the
// colour to-image paints that code with; -o OUT.gpl writes it alone.
TEST(Vornamap, TheLegendsPaletteNamesEachCodeWithItsToImageColour) {
  TempDir dir;
  WriteAtlas(dir.File("atlas.tga"));
  const Ran ran = Vornamap("legend -o " + dir.File("l.png") + " --atlas " + dir.File("atlas.tga"));
  ASSERT_EQ(ran.Code, 0) << ran.Err;
  // No palette was asked for by name: it goes beside the picture with the ending changed, and the
  // tool has to say where.
  EXPECT_NE(ran.Err.find(dir.File("l.gpl")), std::string::npos) << "where the palette went\n" << ran.Err;
  std::string row;
  // A map of one line where x equals the code, so pixel (code, 0) of its picture is the colour
  // to-image gives that code.
  for (int code = 0; code < TileCodeCount; ++code) row += std::to_string(code) + ",";
  WriteFile(dir.File("codes.txt"), row + "\n");
  ASSERT_EQ(Vornamap("to-image " + dir.File("codes.txt") + " -o " + dir.File("codes.png")).Code, 0);
  const TPicture painted = ReadPicture(dir.File("codes.png"));
  ASSERT_EQ(painted.Width, TileCodeCount);

  const std::string palette = ReadFile(dir.File("l.gpl"));
  // Searching backwards from position 0 can only match at the start, so this asks whether the file
  // begins with the header.
  ASSERT_EQ(palette.rfind("GIMP Palette\n", 0), 0u) << palette;
  // Entries in order: three channels, then the name, the rest of the line
  // after the blanks; the header's lines and comments are no entries.
  std::vector<std::string> names;
  std::vector<std::vector<int>> colours;
  size_t start = 0;
  for (size_t end; (end = palette.find('\n', start)) != std::string::npos; start = end + 1) {
    const std::string line = palette.substr(start, end - start);
    int r, g, b, used = 0;
    // The blank before %n skips the gap, and used then holds the offset where the name begins. %n
    // is not counted in the result, so 3 means three channels were read; header lines give fewer
    // and are passed over.
    if (sscanf(line.c_str(), "%d %d %d %n", &r, &g, &b, &used) != 3 || used == 0) continue;
    names.push_back(line.substr(size_t(used)));
    colours.push_back({r, g, b});
  }
  // Must stop the test when it fails, because the loop below indexes both lists by code.
  ASSERT_EQ(names.size(), size_t(TileCodeCount)) << palette;
  for (int code = 0; code < TileCodeCount; ++code) {
    SCOPED_TRACE(code);
    const uint8_t* p = painted.At(code, 0);
    EXPECT_EQ(colours[code], (std::vector<int>{p[0], p[1], p[2]}));
    EXPECT_EQ(names[code], std::to_string(code) + " " + TileName(code));
  }
  // The ending .gpl alone selects the palette. It must equal the one written beside the picture,
  // although no atlas is named this time, and no picture may appear with it.
  ASSERT_EQ(Vornamap("legend -o " + dir.File("alone.gpl")).Code, 0);
  EXPECT_EQ(ReadFile(dir.File("alone.gpl")), palette);
  EXPECT_FALSE(FileExists(dir.File("alone.png")));
}

// legend --text says what each of its words means: the two "block" words
// apart, each on a line of its own after the list.
TEST(Vornamap, TheLegendsTextExplainsItsWords) {
  const Ran text = Vornamap("legend --text");
  ASSERT_EQ(text.Code, 0);
  // A blank line parts the list from the explanations, and the first word explained is "walkable".
  const size_t key = text.Out.find("\n\nwalkable ");
  ASSERT_NE(key, std::string::npos) << text.Out;
  // Starts at the two line breaks, so the first explanation too has the line break before it that
  // the search below asks for.
  const std::string words = text.Out.substr(key);
  for (const char* word : {"walkable", "water", "block", "blocks the way"}) {
    SCOPED_TRACE(word);
    // The blank after the word keeps "block" from being found in "blocks the way".
    EXPECT_NE(text.Out.find(std::string("  ") + word + " "), std::string::npos) << "a word the list uses";
    EXPECT_NE(words.find(std::string("\n") + word + " "), std::string::npos) << words;
  }
  EXPECT_NE(words.find("cube"), std::string::npos) << "what sets a block apart\n" << words;
  EXPECT_NE(words.find("no cube"), std::string::npos) << words;
}

// What a painter reads off the legend is what from-image takes back: the
// swatches' pixels and the listed hex colours give each code, in order.
TEST(Vornamap, TheLegendsColoursReadBackAsTheirCodes) {
  TempDir dir;
  WriteAtlas(dir.File("atlas.tga"));
  ASSERT_EQ(Vornamap("legend -o " + dir.File("l.png") + " --atlas " + dir.File("atlas.tga")).Code, 0);
  const Ran text = Vornamap("legend --text");
  ASSERT_EQ(text.Code, 0) << text.Err;
  const TPicture legend = ReadPicture(dir.File("l.png"));
  const int cellW = 2 * 24 + 24 + 48 + 24, cellH = 30;
  // The added line break lets an entry on the very first line be found by the same search as the
  // others.
  const std::string out = "\n" + text.Out;
  // One row each, with the pixel at x = code, so both pictures must read back as the same line
  // "0,1,2," and so on.
  TPicture fromSwatches(TileCodeCount, 1), fromText(TileCodeCount, 1);
  std::string expected;
  for (int code = 0; code < TileCodeCount; ++code) {
    expected += std::to_string(code) + ",";
    const uint8_t* swatch = legend.At((code % 8) * cellW + 3 + 12, (code / 8) * cellH + 3 + 12);
    // Copies all four channels, so a swatch that is not opaque would fail as well.
    std::copy(swatch, swatch + 4, fromSwatches.At(code, 0));
    char line[16];
    // Numbers are padded to three places, as in "  5  "; together with the line break in front
    // this cannot match the 5 of 15 or a number inside a name.
    snprintf(line, sizeof line, "%3d  ", code);
    const size_t at = out.find(std::string("\n") + line);
    ASSERT_NE(at, std::string::npos) << code;
    const size_t end = out.find('\n', at + 1);
    const size_t hash = out.rfind('#', end);
    // The colour must close the line: "#" and six digits put the line break 7 places after it. The
    // test against at rejects a "#" found on an earlier line.
    ASSERT_TRUE(hash != std::string::npos && hash > at && end - hash == 7) << out.substr(at, end - at);
    const unsigned long rgb = std::stoul(out.substr(hash + 1, 6), nullptr, 16);
    uint8_t* p = fromText.At(code, 0);
    p[0] = uint8_t(rgb >> 16), p[1] = uint8_t(rgb >> 8), p[2] = uint8_t(rgb), p[3] = 255;
  }
  expected += "\n";
  for (const char* name : {"swatches", "text"}) {
    SCOPED_TRACE(name);
    SavePicture(dir.File("p.png"), std::string(name) == "text" ? fromText : fromSwatches);
    const Ran back = Vornamap("from-image " + dir.File("p.png") + " -o " + dir.File("m.txt"));
    // Both passes write the same m.txt, so a failed second run has to stop here, or the first
    // run's file would be compared again.
    ASSERT_EQ(back.Code, 0) << back.Err;
    EXPECT_EQ(ReadFile(dir.File("m.txt")), expected);
  }
  // --text prints and takes no output file, and it belongs to legend alone. The map given to check
  // is a good one, so only the option can cause the 2.
  EXPECT_EQ(Vornamap("legend --text -o " + dir.File("x.png")).Code, 2);
  EXPECT_EQ(Vornamap("check --text " + dir.File("m.txt")).Code, 2);
}

// A named pipe as the file a command reads, or beside the world where the
// atlas is looked for: no command waits on it. A pipe it was asked to read
// is refused by name; one where the atlas might be is passed over.
TEST(Vornamap, NoCommandWaitsOnANamedPipe) {
  TempDir dir;
  for (const char* name : {"pipe.txt", "pipe.png", "pipe.tmx", "pipe.tga", "world/map.txt", "world/world.tga"}) {
    // Has to come before the pipes inside world are made. On later passes the directory already
    // exists and the failed call changes nothing.
    mkdir(dir.File("world").c_str(), 0755);
    ASSERT_EQ(mkfifo(dir.File(name).c_str(), 0600), 0) << name;
  }
  const std::string map = dir.File("map.txt");
  WriteFile(map, ReadFile(RunFile(TDataMaker::WorldMap)));
  const struct {
    std::string Args;
    int Code;
  } cases[] = {
      {"check PIPE.txt", 1},
      {"render PIPE.txt -o OUT.png", 1},
      {"to-image PIPE.txt -o OUT.png", 1},
      {"to-tiled PIPE.txt OUT.tmx", 1},
      {"from-image PIPE.png -o OUT.txt", 1},
      {"from-tiled PIPE.tmx OUT.txt", 1},
      {"render MAP -o OUT.png --atlas PIPE.tga", 1},
      {"check WORLD/map.txt", 1},
      {"to-tiled MAP WORLD/world.tmx --atlas WORLD/world.tga", 1},
  };
  for (const auto& c : cases) {
    std::string args = c.Args;
    // Puts real paths in place of the capital words, which works because the lower-case names in
    // the table do not match them. Each search starts again from the front until the word is gone,
    // so a path put in must not contain that word itself.
    for (const auto& word : {std::make_pair("PIPE", dir.File("pipe")), std::make_pair("OUT", dir.File("out")),
                             std::make_pair("MAP", map), std::make_pair("WORLD", dir.File("world"))})
      for (size_t at; (at = args.find(word.first)) != std::string::npos;) args.replace(at, strlen(word.first), word.second);
    SCOPED_TRACE(args);
    // Opening a pipe to read blocks until somebody writes to it, and nobody does here. timeout
    // ends such a run after 20 seconds with code 124, so a command that waits fails the test and
    // does not hang it.
    Ran ran = RunShell("timeout 20 " + std::string(VORNAMAP_PATH) + " " + args);
    EXPECT_EQ(ran.Code, c.Code) << ran.Err;
    EXPECT_NE(ran.Err.find("a named pipe, not a regular file: not read"), std::string::npos) << ran.Err;
  }
  // The atlas beside a world is looked for there first: a pipe in its place
  // is skipped for the game's own.
  const std::string world = dir.File("world/map.txt");
  // The pipe must go first, or WriteFile would open it and wait for a reader. world.tga beside it
  // stays a pipe, and since no --atlas names it, the command has to pass over it and still
  // succeed.
  unlink(world.c_str());
  WriteFile(world, ReadFile(map));
  Ran beside = RunShell("timeout 20 " + std::string(VORNAMAP_PATH) + " to-tiled " + world + " " + dir.File("world/world.tmx"));
  EXPECT_EQ(beside.Code, 0) << beside.Err;
}

