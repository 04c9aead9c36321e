// from-tiled over a map file that another program (the game, most often)
// saved after to-tiled: the world to-tiled converted travels in the Tiled
// map, and the save merges three ways with what the file holds by then.
#include <dirent.h>
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <map>
#include <set>

#include "tests/tools/vornamap/vornamap_support.h"
#include "toolkit/DataFiles.h"
#include "world/file/MapText.h"
#include "world/file/TileMap.h"

// BeforeExchange, when set, runs just before each exchange of two files in
// this test program, with the exchange's number from 1: another program
// saving at that moment.
static std::function<void(int)> BeforeExchange;
static int Exchanges = 0;
// vornamap from-tiled, run in this program (tools/vornamap/Vornamap.h).
int FromTiledCommand(const std::string& in, const std::string& out);

extern "C" int renameat2(int olddirfd, const char* oldpath, int newdirfd, const char* newpath, unsigned int flags) {
  using TRenameat2 = int (*)(int, const char*, int, const char*, unsigned int);
  static auto real = reinterpret_cast<TRenameat2>(dlsym(RTLD_NEXT, "renameat2"));
  if (flags == RENAME_EXCHANGE && BeforeExchange) BeforeExchange(++Exchanges);
  return real(olddirfd, oldpath, newdirfd, newpath, flags);
}

namespace {

const int Width = 4, Lines = 3;
// The player's cache, where from-tiled keeps each Tiled session's base: a
// folder of the test's own.
const TempDir Cache;
const bool CacheSet = setenv("XDG_CACHE_HOME", Cache.Path.c_str(), 1) == 0;
// The world to-tiled converts, the file's first line first.
const std::vector<int> BaseCodes = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

// A cell by its place in the file: value x of line Line (both from 0).
struct TPaint {
  int X, Line, Code;
};

std::vector<int> Painted(std::vector<int> codes, const std::vector<TPaint>& paints) {
  for (const TPaint& p : paints) codes[size_t(p.Line * Width + p.X)] = p.Code;
  return codes;
}

std::string MapFileText(const std::vector<int>& codes, const char* separator = ",") {
  std::string text;
  for (size_t i = 0; i < codes.size(); ++i) text += std::to_string(codes[i]) + separator + ((i + 1) % Width ? "" : "\n");
  return text;
}

// The Tiled map with its layer's cells replaced by codes, as Tiled saves
// a map painted over.
std::string WithCells(std::string tmx, const std::vector<int>& codes) {
  const std::string open = "<data encoding=\"csv\">";
  const size_t from = tmx.find(open) + open.size(), to = tmx.find("</data>");
  std::string csv = "\n";
  for (size_t i = 0; i < codes.size(); ++i)
    csv += std::to_string(codes[i] + 1) + (i + 1 == codes.size() ? "\n" : (i + 1) % Width ? "," : ",\n");
  return tmx.replace(from, to - from, csv);
}

// The base property's value changed by edit.
std::function<void(std::string&)> BaseChanged(const std::function<void(std::string&)>& edit) {
  return [edit](std::string& tmx) {
    const std::string mark = "name=\"vorna base\" value=\"";
    const size_t from = tmx.find(mark) + mark.size(), to = tmx.find('"', from);
    ASSERT_NE(tmx.find(mark), std::string::npos);
    std::string value = tmx.substr(from, to - from);
    edit(value);
    tmx.replace(from, to - from, value);
  };
}

std::set<std::string> Names(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (dirent* e = dir ? readdir(dir) : nullptr)
    if (e->d_name[0] != '.') names.insert(e->d_name);
  if (dir) closedir(dir);
  return names;
}

std::vector<std::string> KeptFiles(const std::string& folder, const std::string& stem = "map") {
  std::vector<std::string> kept;
  for (const std::string& name : Names(folder))
    if (name.rfind(stem + "-replaced-", 0) == 0) kept.push_back(folder + "/" + name);
  return kept;
}

// The codes of a map file written as MapFileText writes them.
std::vector<int> CodesOf(const std::string& text) {
  std::vector<int> codes;
  for (const char* p = text.c_str(); *p;) {
    char* end = nullptr;
    codes.push_back(int(strtol(p, &end, 10)));
    p = end + (*end == ',') + (end[*end == ','] == '\n');
  }
  return codes;
}

// A world folder where to-tiled has made world.tmx from map.txt.
struct TWorldFolder {
  TempDir Dir;
  const std::string Map = Dir.File("map.txt"), Tmx = Dir.File("world.tmx");
  TWorldFolder() {
    WriteAtlas(Dir.File(DataFileName(TDataMaker::WorldAtlas)));
    WriteFile(Map, MapFileText(BaseCodes));
    Ran to = Vornamap("to-tiled " + Map + " " + Tmx);
    EXPECT_EQ(to.Code, 0) << to.Err;
  }
};

// The file reads back with the game's reader to a grid its writer writes
// as these very bytes.
void ExpectGameWritten(const std::string& file) {
  static TTileMap grid;
  ASSERT_EQ(ReadMapFile(file, grid), "");
  EXPECT_EQ(MapTextOf(grid), ReadFile(file));
}

}  // namespace

// Every order of saves, on a world of 4 x 3 cells: what Tiled painted,
// what the file holds when Tiled saves, the world written, what is said on
// standard error, and whether the file's world is kept beside it.
TEST(VornamapTiledMerge, FromTiledMergesWithWhatTheFileHoldsByThen) {
  const auto noChange = [](std::string&) {};
  const auto noBase = [](std::string& tmx) {
    const size_t from = tmx.find(" <properties>"), to = tmx.find("</properties>\n");
    ASSERT_NE(from, std::string::npos);
    tmx.erase(from, to + 14 - from);
  };
  const char* const notMerged = "map.txt: warning: no merge was possible (";
  const char* const keptAs = "): the world map.txt held is kept as map-replaced-";
  const struct {
    const char* Name;
    std::vector<TPaint> Tiled, File;
    std::string FileText;  // in place of the painted file: "" keeps it, "-" removes it
    std::function<void(std::string&)> Tmx;
    std::vector<TPaint> Written;
    std::vector<std::string> Said;
    bool Kept;
  } cases[] = {
      {"Tiled's changes alone", {{0, 0, 20}, {3, 2, 21}}, {}, "", noChange, {{0, 0, 20}, {3, 2, 21}}, {}, false},
      {"the file rewritten with the same cells",
       {{0, 0, 20}},
       {},
       MapFileText(BaseCodes, ",\r"),
       noChange,
       {{0, 0, 20}},
       {},
       false},
      {"the file's changes alone",
       {},
       {{1, 0, 30}, {2, 1, 31}},
       "",
       noChange,
       {{1, 0, 30}, {2, 1, 31}},
       {"map.txt: note: 2 cells changed in the file since Tiled opened or last saved the world kept their codes\n"},
       false},
      {"both, on other cells",
       {{0, 0, 20}},
       {{3, 2, 30}},
       "",
       noChange,
       {{0, 0, 20}, {3, 2, 30}},
       {"map.txt: note: 1 cell changed in the file since Tiled opened or last saved the world kept its code\n"},
       false},
      {"both, on one cell",
       {{1, 1, 20}, {0, 0, 22}},
       {{1, 1, 30}, {3, 0, 31}},
       "",
       noChange,
       {{1, 1, 20}, {0, 0, 22}, {3, 0, 31}},
       {"map.txt: note: 1 cell changed in the file since Tiled opened or last saved the world kept its code\n",
        "map.txt: warning: 1 cell was changed both in Tiled and in map.txt since Tiled opened or last saved the world: "
        "Tiled's code "
        "is written, and the world map.txt held is kept as map-replaced-",
        "map.txt:2: warning: cell (1, 2): Tiled's 20 (" + std::string(TileName(20)) + "), map.txt had 30 (" +
            TileName(30) + "), both had 6 (" + TileName(6) + ")\n"},
       true},
      {"the same change on both sides", {{2, 2, 40}}, {{2, 2, 40}}, "", noChange, {{2, 2, 40}}, {}, false},
      {"no base in the map",
       {{0, 0, 20}},
       {{3, 2, 30}},
       "",
       noBase,
       {{0, 0, 20}},
       {notMerged + std::string("the Tiled map carries no base world (the property 'vorna base')") + keptAs},
       true},
      {"a base that is no base64",
       {{0, 0, 20}},
       {{3, 2, 30}},
       "",
       BaseChanged([](std::string& v) { v += "!*"; }),
       {{0, 0, 20}},
       {notMerged + std::string("the Tiled map's base world (the property 'vorna base') does not decode") + keptAs},
       true},
      {"a base of another identity",
       {{0, 0, 20}},
       {{3, 2, 30}},
       "",
       BaseChanged([](std::string& v) { v[0] = v[0] == '0' ? '1' : '0'; }),
       {{0, 0, 20}},
       {notMerged + std::string("the Tiled map's base world (the property 'vorna base') does not decode") + keptAs},
       true},
      {"a file of another size",
       {{0, 0, 20}},
       {},
       MapFileText(BaseCodes) + "1,2,3,4,\n",
       noChange,
       {{0, 0, 20}},
       {notMerged + std::string("the worlds differ in size: Tiled's is 4 x 3, its base 4 x 3 and map.txt's 4 x 4") +
        keptAs},
       true},
      {"no file yet", {{0, 0, 20}}, {}, "-", noChange, {{0, 0, 20}}, {}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TWorldFolder world;
    std::string tmx = WithCells(ReadFile(world.Tmx), Painted(BaseCodes, c.Tiled));
    c.Tmx(tmx);
    WriteFile(world.Tmx, tmx);
    const std::string file = c.FileText.empty() ? MapFileText(Painted(BaseCodes, c.File)) : c.FileText;
    if (file == "-") unlink(world.Map.c_str());
    else WriteFile(world.Map, file);
    const std::set<std::string> before = Names(world.Dir.Path);

    Ran from = RunShell("cd " + world.Dir.Path + " && " + VORNAMAP_PATH + " from-tiled world.tmx map.txt");
    ASSERT_EQ(from.Code, 0) << from.Err;
    EXPECT_EQ(ReadFile(world.Map), MapFileText(Painted(BaseCodes, c.Written)));
    ExpectGameWritten(world.Map);
    for (const std::string& s : c.Said)
      EXPECT_NE(from.Err.find(s), std::string::npos) << "missing: " << s << "\nin: " << from.Err;
    if (c.Said.empty()) {
      EXPECT_EQ(from.Err, "");
    }
    const std::vector<std::string> kept = KeptFiles(world.Dir.Path);
    ASSERT_EQ(kept.size(), c.Kept ? 1u : 0u) << from.Err;
    std::set<std::string> after = before;
    after.insert("map.txt");
    if (c.Kept) {
      EXPECT_EQ(ReadFile(kept[0]), file) << "the kept file is not the world the file held";
      const std::string name = kept[0].substr(kept[0].rfind('/') + 1);
      EXPECT_TRUE(from.Err.find("kept as " + name + "\n") != std::string::npos ||
                  from.Err.find("kept as " + name +
                                ", and Tiled's world is written in its place; copy from the kept file any cell you "
                                "want back (open it in Tiled), then delete it\n") != std::string::npos)
          << from.Err;
      after.insert(kept[0].substr(kept[0].rfind('/') + 1));
    }
    EXPECT_EQ(Names(world.Dir.Path), after) << "a file was left behind";
  }
}

// A second save from the same Tiled map, painted again where the file
// changed again, keeps the file's world again, under another name, never
// over the first copy; and a link in the first free name is not written
// through.
TEST(VornamapTiledMerge, KeptWorldsNeverReplaceAFile) {
  TWorldFolder world;
  const std::string opened = ReadFile(world.Tmx);
  std::vector<std::string> files;
  for (int round = 0; round < 3; ++round) {
    WriteFile(world.Tmx, WithCells(opened, Painted(BaseCodes, {{0, 0, 20 + round}})));
    files.push_back(MapFileText(Painted(BaseCodes, {{0, 0, 30 + round}})));
    WriteFile(world.Map, files.back());
    if (round == 1) {
      std::vector<std::string> kept = KeptFiles(world.Dir.Path);
      ASSERT_EQ(kept.size(), 1u);
      // Whatever second the save lands in, its first free name is a link.
      for (int n = 2; n <= 3; ++n) {
        const std::string name = kept[0].substr(0, kept[0].size() - 4) + "-" + std::to_string(n) + ".txt";
        ASSERT_EQ(symlink(world.Dir.File("elsewhere").c_str(), name.c_str()), 0);
      }
    }
    Ran from = Vornamap("from-tiled " + world.Tmx + " " + world.Map);
    ASSERT_EQ(from.Code, 0) << from.Err;
  }
  EXPECT_FALSE(access(world.Dir.File("elsewhere").c_str(), F_OK) == 0) << "a kept world went through a link";
  std::vector<std::string> contents;
  for (const std::string& kept : KeptFiles(world.Dir.Path)) {
    struct stat st;
    if (lstat(kept.c_str(), &st) == 0 && S_ISREG(st.st_mode)) contents.push_back(ReadFile(kept));
  }
  std::sort(contents.begin(), contents.end());
  EXPECT_EQ(contents, files) << "each save keeps the world the file held then";
}

// A small file system of its own, taken away at the end; mounting needs
// root.
struct TSmallMount {
  std::string Folder;
  bool Mounted = false;
  explicit TSmallMount(const std::string& folder) : Folder(folder) {
    mkdir(folder.c_str(), 0700);
    Mounted = mount("tmpfs", folder.c_str(), "tmpfs", 0, "size=16k") == 0;
  }
  ~TSmallMount() {
    if (Mounted) umount2(Folder.c_str(), MNT_DETACH);
  }
  // Writes a file until the file system refuses more, a few blocks at most.
  void Fill() const {
    FILE* file = fopen((Folder + "/filler").c_str(), "wb");
    ASSERT_NE(file, nullptr);
    const std::string block(4096, 'x');
    for (int i = 0; i < 64 && fwrite(block.data(), 1, block.size(), file) == block.size() && fflush(file) == 0; ++i) {
    }
    fclose(file);
  }
};

// When the file's world cannot be kept (its folder is full), nothing is
// written: the file still holds its own cells.
TEST(VornamapTiledMerge, AWorldThatCannotBeKeptStopsTheSave) {
  TWorldFolder world;
  TSmallMount full(world.Dir.File("full"));
  if (!full.Mounted) GTEST_SKIP() << "cannot mount a tmpfs (needs root)";
  // The world lies elsewhere; its name in the full folder is a link to it,
  // so the kept copy, beside the name, finds no room.
  const std::string link = full.Folder + "/map.txt";
  ASSERT_EQ(symlink(world.Map.c_str(), link.c_str()), 0);
  full.Fill();
  WriteFile(world.Tmx, WithCells(ReadFile(world.Tmx), Painted(BaseCodes, {{0, 0, 20}})));
  const std::string file = MapFileText(Painted(BaseCodes, {{0, 0, 30}}));
  WriteFile(world.Map, file);
  Ran from = Vornamap("from-tiled " + world.Tmx + " " + link);
  EXPECT_EQ(from.Code, 1);
  EXPECT_NE(from.Err.find("its world cannot be kept"), std::string::npos) << from.Err;
  EXPECT_EQ(ReadFile(world.Map), file);
  EXPECT_EQ(Names(full.Folder), (std::set<std::string>{"filler", "map.txt"}));
}

// The base to-tiled writes is the file as it is, byte for byte, whatever
// its form: a file the game reads but would write otherwise still merges.
TEST(VornamapTiledMerge, TheBaseIsTheFileAsItIs) {
  TWorldFolder world;
  const std::string uneven = "1,2,3,4,\n5,6,7,8,9,\n9,10,11,12,\n";
  WriteFile(world.Map, uneven);
  Ran to = Vornamap("to-tiled " + world.Map + " " + world.Tmx);
  ASSERT_EQ(to.Code, 0) << to.Err;
  WriteFile(world.Tmx, WithCells(ReadFile(world.Tmx), Painted(BaseCodes, {{0, 0, 20}})));
  WriteFile(world.Map, "1,2,3,4,\n5,6,7,8,9,\n9,10,11,33,\n");
  Ran from = Vornamap("from-tiled " + world.Tmx + " " + world.Map);
  ASSERT_EQ(from.Code, 0) << from.Err;
  EXPECT_EQ(ReadFile(world.Map), MapFileText(Painted(BaseCodes, {{0, 0, 20}, {3, 2, 33}})));
  EXPECT_NE(from.Err.find("1 cell changed in the file"), std::string::npos) << from.Err;
}

// Saves in a row on one world, Tiled's map kept open between them (the
// command-line loop: one to-tiled, then from-tiled after each of Tiled's
// saves). Each of Tiled's saves merges against what its last save wrote
// there, not against the world as it was opened.
TEST(VornamapTiledMerge, TiledsBaseMovesOnWithEachSave) {
  ASSERT_TRUE(CacheSet);
  // A and B: two Tiled maps made by to-tiled of map.txt, saving with all
  // their paints so far; G: the game saving onto the file what it holds
  // with these cells changed; X: the bases kept in the cache spoiled; C:
  // other.txt made a copy of map.txt as Tiled opened it.
  struct TStep {
    char Who;
    std::vector<TPaint> Cells;
    const char* Onto;
  };
  const std::vector<int> OtherCodes = {40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51};
  const struct {
    const char* Name;
    std::vector<TStep> Steps;
    std::vector<TPaint> Map, Other;                 // the cells changed in map.txt and other.txt at the end
    std::vector<std::vector<TPaint>> KeptMap, KeptOther;  // the kept worlds, as changes of map.txt's and other.txt's
  } cases[] = {
      {"the game sets Tiled's cell back between two saves of Tiled",
       {{'A', {{0, 0, 20}}, "map.txt"}, {'G', {{0, 0, 1}}, "map.txt"}, {'A', {{1, 1, 21}}, "map.txt"}},
       {{1, 1, 21}}, {}, {}, {}},
      {"the game paints Tiled's cell between two saves of Tiled",
       {{'A', {{0, 0, 20}}, "map.txt"}, {'G', {{0, 0, 30}}, "map.txt"}, {'A', {{1, 1, 21}}, "map.txt"}},
       {{0, 0, 30}, {1, 1, 21}}, {}, {}, {}},
      {"both paint one cell again: Tiled's save wins, the game's world kept",
       {{'A', {{0, 0, 20}}, "map.txt"}, {'G', {{0, 0, 30}, {3, 2, 31}}, "map.txt"}, {'A', {{0, 0, 22}}, "map.txt"}},
       {{0, 0, 22}, {3, 2, 31}}, {}, {{{0, 0, 30}, {3, 2, 31}}}, {}},
      {"two Tiled maps of one world, each saving its own cell",
       {{'A', {{0, 0, 20}}, "map.txt"}, {'B', {{1, 1, 21}}, "map.txt"}, {'A', {{2, 2, 22}}, "map.txt"}},
       {{0, 0, 20}, {1, 1, 21}, {2, 2, 22}}, {}, {}, {}},
      {"Save As onto another world: no merge, that world kept, then saves there merge",
       {{'A', {{0, 0, 20}}, "other.txt"}, {'G', {{3, 2, 30}}, "other.txt"}, {'A', {{1, 1, 21}}, "other.txt"}},
       {}, {{0, 0, 20}, {1, 1, 21}, {3, 2, 30}}, {}, {{}}},
      {"Save As onto a copy of the world Tiled opened: Tiled's world written, nothing to keep",
       {{'C', {}, ""}, {'A', {{0, 0, 20}}, "other.txt"}}, {}, {{0, 0, 20}}, {}, {}},
      {"a base in the cache that is not vornamap's: no merge, the file's world kept",
       {{'A', {{0, 0, 20}}, "map.txt"}, {'G', {{3, 2, 30}}, "map.txt"}, {'X', {}, ""}, {'A', {{1, 1, 21}}, "map.txt"}},
       {{0, 0, 20}, {1, 1, 21}}, {}, {{{0, 0, 20}, {3, 2, 30}}}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TWorldFolder world;
    WriteFile(world.Dir.File("other.txt"), MapFileText(OtherCodes));
    const std::string b = world.Dir.File("b.tmx");
    ASSERT_EQ(Vornamap("to-tiled " + world.Map + " " + b).Code, 0);
    std::map<char, std::pair<std::string, std::vector<TPaint>>> maps = {{'A', {world.Tmx, {}}}, {'B', {b, {}}}};
    std::map<char, std::string> opened = {{'A', ReadFile(world.Tmx)}, {'B', ReadFile(b)}};
    std::string said;
    for (const TStep& step : c.Steps) {
      const std::string onto = step.Onto[0] ? world.Dir.File(step.Onto) : "";
      if (step.Who == 'G') {
        WriteFile(onto, MapFileText(Painted(CodesOf(ReadFile(onto)), step.Cells)));
      } else if (step.Who == 'C') {
        WriteFile(world.Dir.File("other.txt"), MapFileText(BaseCodes));
      } else if (step.Who == 'X') {
        for (const std::string& name : Names(Cache.File("vorna/tiled-bases")))
          WriteFile(Cache.File("vorna/tiled-bases/" + name), "not a base\n");
      } else {
        auto& m = maps[step.Who];
        m.second.insert(m.second.end(), step.Cells.begin(), step.Cells.end());
        WriteFile(m.first, WithCells(opened[step.Who], Painted(BaseCodes, m.second)));
        Ran from = Vornamap("from-tiled " + m.first + " " + onto);
        ASSERT_EQ(from.Code, 0) << from.Err;
        said += from.Err;
      }
    }
    EXPECT_EQ(CodesOf(ReadFile(world.Map)), Painted(BaseCodes, c.Map)) << said;
    // Save As writes Tiled's whole world onto the other file.
    EXPECT_EQ(CodesOf(ReadFile(world.Dir.File("other.txt"))),
              c.Other.empty() ? OtherCodes : Painted(BaseCodes, c.Other)) << said;
    const struct {
      const char* Stem;
      const std::vector<std::vector<TPaint>>& Expected;
      const std::vector<int>& From;
    } kept[] = {{"map", c.KeptMap, BaseCodes}, {"other", c.KeptOther, OtherCodes}};
    for (const auto& k : kept) {
      std::vector<std::vector<int>> want, got;
      for (const auto& paints : k.Expected) want.push_back(Painted(k.From, paints));
      for (const std::string& file : KeptFiles(world.Dir.Path, k.Stem)) {
        got.push_back(CodesOf(ReadFile(file)));
        EXPECT_NE(said.find("kept as " + file), std::string::npos) << said;
      }
      std::sort(want.begin(), want.end());
      std::sort(got.begin(), got.end());
      EXPECT_EQ(got, want) << k.Stem << ": " << said;
    }
  }
}

// The game saves between from-tiled's look at the file and the moment
// Tiled's world takes its place: the file swapped out is looked at again,
// and the game's save is put back; a third save landing while it is put
// back is kept beside the world. Nothing is written then, and Tiled's next
// save merges with the game's.
TEST(VornamapTiledMerge, AGameSaveLandingAtTheLastMomentIsPutBackNotLost) {
  const struct {
    const char* Name;
    int GameBefore, ThirdBefore;  // the exchange before which each lands (0: none)
    std::vector<TPaint> Kept;    // the world kept as map-outside-*, as changes of the base
  } cases[] = {
      {"the game's save just before the exchange", 1, 0, {}},
      {"and a third save while it is put back", 1, 2, {{2, 1, 32}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TWorldFolder world;
    WriteFile(world.Tmx, WithCells(ReadFile(world.Tmx), Painted(BaseCodes, {{0, 0, 20}})));
    const std::vector<TPaint> game = {{3, 2, 30}};
    BeforeExchange = [&](int n) {
      const std::string landing = world.Dir.File("landing.txt");
      if (n == c.GameBefore) WriteFile(landing, MapFileText(Painted(BaseCodes, game)));
      if (n == c.ThirdBefore) WriteFile(landing, MapFileText(Painted(BaseCodes, c.Kept)));
      if (n == c.GameBefore || n == c.ThirdBefore) {
        ASSERT_EQ(rename(landing.c_str(), world.Map.c_str()), 0);
      }
    };
    Exchanges = 0;
    const int code = FromTiledCommand(world.Tmx, world.Map);
    BeforeExchange = nullptr;
    EXPECT_EQ(code, 1) << "a save that found another world in place says so";
    EXPECT_EQ(CodesOf(ReadFile(world.Map)), Painted(BaseCodes, game)) << "the game's save is not in place";
    std::set<std::string> expected = {"map.txt", "world.tmx", "world-tiles.tsx", "world-tiles.png", "world.tga"};
    std::vector<std::string> outside;
    for (const std::string& name : Names(world.Dir.Path))
      if (name.rfind("map-outside-", 0) == 0) outside.push_back(name), expected.insert(name);
    EXPECT_EQ(Names(world.Dir.Path), expected) << "a temporary file was left or a world removed";
    ASSERT_EQ(outside.size(), c.Kept.empty() ? 0u : 1u);
    if (!c.Kept.empty()) {
      EXPECT_EQ(CodesOf(ReadFile(world.Dir.File(outside[0]))), Painted(BaseCodes, c.Kept));
    }

    Ran again = Vornamap("from-tiled " + world.Tmx + " " + world.Map);
    ASSERT_EQ(again.Code, 0) << again.Err;
    EXPECT_EQ(CodesOf(ReadFile(world.Map)), Painted(BaseCodes, {{0, 0, 20}, {3, 2, 30}})) << again.Err;
  }
}

// Tiled's map resized (a column added) after the game saved a cell: no
// merge is possible, and the game's world is kept beside map.txt before
// Tiled's is written; the warning names the copy.
TEST(VornamapTiledMerge, AResizeAfterAGameSaveKeepsTheGamesWorld) {
  TWorldFolder world;
  std::string tmx = ReadFile(world.Tmx);
  const std::string four = " width=\"4\"";
  for (size_t at; (at = tmx.find(four)) != std::string::npos;) tmx.replace(at, four.size(), " width=\"5\"");
  const std::string open = "<data encoding=\"csv\">";
  const size_t start = tmx.find(open) + open.size(), end = tmx.find("</data>");
  tmx.replace(start, end - start, "\n21,3,4,5,1,\n6,7,8,9,1,\n10,11,12,13,1\n");  // Tiled's codes + 1
  WriteFile(world.Tmx, tmx);
  const std::string game = MapFileText(Painted(BaseCodes, {{1, 1, 30}}));
  WriteFile(world.Map, game);
  Ran from = Vornamap("from-tiled " + world.Tmx + " " + world.Map);
  ASSERT_EQ(from.Code, 0) << from.Err;
  EXPECT_EQ(ReadFile(world.Map), "20,2,3,4,0,\n5,6,7,8,0,\n9,10,11,12,0,\n");
  const std::vector<std::string> kept = KeptFiles(world.Dir.Path);
  ASSERT_EQ(kept.size(), 1u) << from.Err;
  EXPECT_EQ(ReadFile(kept[0]), game);
  EXPECT_NE(from.Err.find("the worlds differ in size: Tiled's is 5 x 3"), std::string::npos) << from.Err;
  EXPECT_NE(from.Err.find("is kept as " + kept[0]), std::string::npos) << from.Err;
}
