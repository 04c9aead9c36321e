// Tiled's extension for map.txt as a player has it: installed by vornamap
// into a fresh home, loaded by the real Tiled, headless, which opens and
// saves the world through the vornamap that installed it, else the one on
// PATH, and never runs anything from the world's folder.
#include <dirent.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cstring>
#include <set>
#include <sstream>

#include "tests/tools/vornamap/vornamap_support.h"
#include "world/file/MapText.h"
#include "world/file/TileMap.h"

namespace {

std::set<std::string> FolderNames(const std::string& folder) {
  std::set<std::string> names;
  DIR* dir = opendir(folder.c_str());
  while (dirent* e = dir ? readdir(dir) : nullptr)
    if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.insert(e->d_name);
  if (dir) closedir(dir);
  return names;
}

bool Exists(const std::string& file) { return access(file.c_str(), F_OK) == 0; }

// The reason stands after vornamap's position in the map Tiled handed it,
// as .tmx:LINE:COLUMN: error: reason.
bool HasPlacedError(const std::string& text, const std::string& reason) {
  const size_t at = text.find(": error: " + reason), tmx = text.rfind(".tmx:", at);
  if (at == std::string::npos || tmx == std::string::npos) return false;
  const std::string place = text.substr(tmx + 5, at - tmx - 5);
  const size_t colon = place.find(':');
  return colon > 0 && colon + 1 < place.size() && place.find_first_not_of("0123456789:") == std::string::npos &&
         place.find(':', colon + 1) == std::string::npos;
}

std::string ShippedExtension() { return SourceDir() + "/tools/tiled/vorna-world.js"; }

std::string RealPath(const std::string& file) {
  char path[PATH_MAX];
  return realpath(file.c_str(), path) ? path : file;
}

// The shipped extension as the vornamap at program installs it: its own path
// written in the one line left for it.
std::string InstalledExtension(const std::string& program) {
  std::string text = ReadFile(ShippedExtension());
  const std::string line = "var installedBy = \"\";";
  text.replace(text.find(line), line.size(), "var installedBy = \"" + RealPath(program) + "\";");
  return text;
}

// A program that leaves a mark where the test looks, as a world's own
// "vornamap" might do anything.
void PutMarkingProgram(const std::string& file, const std::string& mark) {
  WriteFile(file, "#!/bin/sh\necho ran >>" + mark + "\nexit 0\n");
  ASSERT_EQ(chmod(file.c_str(), 0755), 0);
}

// A player: a home with the extension installed by vornamap, a world folder,
// and a folder that is all of PATH, holding vornamap or not.
struct TPlayer {
  TempDir Dir;
  const std::string Home = Dir.File("home"), World = Dir.File("world"), Bin = Dir.File("bin");

  const std::string Mark = Dir.File("mark");

  // Installed by the build's vornamap, or by one of the player's own that
  // can go away afterwards (a hard link: the system names the program by the
  // path it was started from).
  explicit TPlayer(bool ownInstaller = false) {
    for (const std::string& folder : {Home, World, Bin, Dir.File("xdg"), Dir.File("installer")})
      mkdir(folder.c_str(), 0700);
    std::string installer = VORNAMAP_PATH;
    if (ownInstaller) {
      installer = Dir.File("installer/vornamap");
      EXPECT_EQ(link(VORNAMAP_PATH, installer.c_str()), 0);
      EXPECT_EQ(symlink(ShippedExtension().c_str(), Dir.File("installer/vorna-world.js").c_str()), 0);
    }
    Ran installed = RunShell(Environment() + " " + installer + " install-tiled-extension");
    EXPECT_EQ(installed.Code, 0) << installed.Err;
    EXPECT_NE(installed.Out.find(" with " + RealPath(installer) + "."), std::string::npos) << installed.Out;
  }

  void RemoveInstaller() const { EXPECT_EQ(unlink(Dir.File("installer/vornamap").c_str()), 0); }

  std::string Environment() const {
    return "env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME=" + Home + " PATH=" + Bin +
           " QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + Dir.File("xdg");
  }

  // vornamap as a link, so that it still finds the atlas beside itself.
  void PutVornamapIn(const std::string& folder) const {
    ASSERT_EQ(symlink(VORNAMAP_PATH, (folder + "/vornamap").c_str()), 0);
  }

  // Tiled found on the test's own PATH, run with the player's, in the
  // world's folder; ended after a minute, with exit code 124.
  Ran Tiled(const std::string& args, const std::string& path = "") const {
    std::string environment = Environment();
    if (!path.empty()) environment.replace(environment.find(" PATH=" + Bin), 6 + Bin.size(), " PATH=" + path);
    return RunShell("cd " + World + " && timeout 60 " + environment + " \"$(command -v tiled)\" " + args);
  }

  bool Marked() const { return Exists(Mark); }

  std::string KeptReasons() const { return ReadFile(Home + "/.local/state/vorna/tiled.log"); }

  // The world's folder holds only these: no temporary map is left.
  void ExpectWorldFolder(const std::set<std::string>& names) const { EXPECT_EQ(FolderNames(World), names); }
};

// The shipped world as map.txt in the player's world folder, vornamap on
// the player's PATH, and the world opened in Tiled through the extension as
// opened.tmx: Open says how that went.
struct TShippedWorldInTiled : TPlayer {
  const std::string Map = World + "/map.txt", Opened = Dir.File("opened.tmx");
  const std::string Shipped = ReadFile(RunFile(TDataMaker::WorldMap));
  Ran Open{};
  TShippedWorldInTiled() {
    PutVornamapIn(Bin);
    WriteFile(Map, Shipped);
    Open = Tiled("--export-map tmx " + Map + " " + Opened);
  }
};

// A small world of sand as a Tiled map in the world's folder, made by
// vornamap itself, then changed by edit.
std::string SmallTiledMap(const TPlayer& player, const std::function<void(std::string&)>& edit) {
  const std::string map = player.Dir.File("small.txt"), tmx = player.World + "/small.tmx";
  WriteFile(map, GridText(8, 6, codes::Sand, [](int, int, int fill) { return fill; }));
  Ran to = Vornamap("to-tiled " + map + " " + tmx + " --atlas " + RunFile(TDataMaker::WorldAtlas));
  EXPECT_EQ(to.Code, 0) << to.Err;
  std::string text = ReadFile(tmx);
  edit(text);
  WriteFile(tmx, text);
  return tmx;
}

}  // namespace

// Tiled reads its extensions from $XDG_CONFIG_HOME/tiled/extensions, else
// ~/.config/tiled/extensions: the command puts the shipped file there,
// whole but for its own path in the line left for it, over an older copy,
// and Tiled lists the format.
TEST(VornamapTiledExtension, InstallsWhereTiledLoadsIt) {
  TempDir dir;
  mkdir(dir.File("xdg").c_str(), 0700);
  const std::string tiledEnv = " QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + dir.File("xdg");
  const struct {
    const char* Name;
    std::string Environment, Folder;
  } cases[] = {
      {"home", "env -u XDG_CONFIG_HOME HOME=" + dir.File("home"), dir.File("home") + "/.config/tiled/extensions"},
      {"XDG_CONFIG_HOME", "env HOME=" + dir.File("home2") + " XDG_CONFIG_HOME=" + dir.File("config"),
       dir.File("config") + "/tiled/extensions"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    Ran first = RunShell(c.Environment + " " + VORNAMAP_PATH + " install-tiled-extension");
    ASSERT_EQ(first.Code, 0) << first.Err;
    EXPECT_NE(first.Out.find(c.Folder + "/vorna-world.js"), std::string::npos) << first.Out;
    WriteFile(c.Folder + "/vorna-world.js", "// an older copy\n");
    Ran again = RunShell(c.Environment + " " + VORNAMAP_PATH + " install-tiled-extension");
    ASSERT_EQ(again.Code, 0) << again.Err;
    EXPECT_TRUE(ReadFile(c.Folder + "/vorna-world.js") == InstalledExtension(VORNAMAP_PATH))
        << "not the shipped extension with this vornamap's path in its line";
    EXPECT_EQ(FolderNames(c.Folder), std::set<std::string>{"vorna-world.js"});
    Ran formats = RunShell(c.Environment + tiledEnv + " tiled --export-formats");
    ASSERT_EQ(formats.Code, 0) << formats.Err;
    EXPECT_NE(formats.Out.find("\n vorna\n"), std::string::npos) << formats.Out;
  }
  Ran homeless = RunShell("env -u XDG_CONFIG_HOME HOME=relative " + std::string(VORNAMAP_PATH) + " install-tiled-extension");
  EXPECT_EQ(homeless.Code, 1);
  EXPECT_NE(homeless.Err.find("no folder for Tiled's extensions"), std::string::npos) << homeless.Err;
  Ran extra = Vornamap("install-tiled-extension " + dir.File("somewhere"));
  EXPECT_EQ(extra.Code, 2) << extra.Err;
}

// Tiled opens the world, and saving what it opened gives the file back byte
// for byte: the shipped world through the vornamap that installed the
// extension with nothing on PATH (the loop from the build's run folder), a
// painted one through the vornamap on PATH once the installing one is gone.
// Tiled's map reads back with from-tiled to the same world too, so it is the
// world Tiled shows.
TEST(VornamapTiledExtension, OpensAndSavesTheWorldByteForByte) {
  const std::vector<TWorld> worlds = ShippedAndPaintedWorlds();
  for (size_t i = 0; i < worlds.size(); ++i) {
    const TWorld& world = worlds[i];
    SCOPED_TRACE(world.Name);
    const bool onPath = i == 1;
    TPlayer player(onPath);
    if (onPath) {
      player.RemoveInstaller();
      player.PutVornamapIn(player.Bin);
    }
    const std::string map = player.World + "/map.txt", opened = player.Dir.File("opened.tmx");
    WriteFile(map, world.Text);
    Ran open = player.Tiled("--export-map tmx " + map + " " + opened);
    ASSERT_EQ(open.Code, 0) << open.Out << open.Err;
    Ran back = Vornamap("from-tiled " + opened + " " + player.Dir.File("back.txt"));
    ASSERT_EQ(back.Code, 0) << back.Err;
    EXPECT_TRUE(ReadFile(player.Dir.File("back.txt")) == world.Text) << "Tiled did not open the world as it is";
    Ran save = player.Tiled("--export-map vorna " + opened + " " + player.World + "/saved.txt");
    ASSERT_EQ(save.Code, 0) << save.Out << save.Err;
    EXPECT_TRUE(ReadFile(player.World + "/saved.txt") == world.Text) << "the saved world differs from map.txt";
    player.ExpectWorldFolder({"map.txt", "saved.txt", "world-tiles.tsx", "world-tiles.png"});
    // Only the bases of Tiled's saves, for the next save of the same map.
    EXPECT_EQ(FolderNames(player.Home + "/.cache/vorna"), std::set<std::string>{"tiled-bases"})
        << "a temporary map was left";
    EXPECT_FALSE(Exists(player.Home + "/.local/state/vorna/tiled.log")) << player.KeptReasons();
  }
}

// A world folder may come from anyone: whatever it holds named vornamap, and
// whatever an empty or relative PATH entry would find there (Tiled runs in
// the world's folder here), Tiled opens the world through the installing
// vornamap and nothing of the folder runs. On PATH only an executable
// regular file counts: a folder or a plain file of the name is passed over.
TEST(VornamapTiledExtension, RunsNothingFromTheWorldsFolder) {
  const struct {
    const char* Name;
    bool Installer;  // the installing vornamap still there
    const char* Beside;  // what the world's folder holds as vornamap
    std::string Path;  // PATH, with BIN for the player's folder holding vornamap
  } cases[] = {
      {"a marking program beside the world", true, "program", "BIN"},
      {"a folder beside the world", true, "folder", "BIN"},
      {"a marking program, PATH empty and relative", true, "program", ":.:world"},
      {"the installer gone: a folder, a plain file, then vornamap on PATH", false, "program", "FOLDER:PLAIN:BIN"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPlayer player(!c.Installer);
    if (!c.Installer) player.RemoveInstaller();
    if (std::string(c.Beside) == "program") PutMarkingProgram(player.World + "/vornamap", player.Mark);
    else ASSERT_EQ(mkdir((player.World + "/vornamap").c_str(), 0755), 0);
    mkdir(player.Dir.File("folder").c_str(), 0755);
    ASSERT_EQ(mkdir(player.Dir.File("folder/vornamap").c_str(), 0755), 0);
    ASSERT_EQ(mkdir(player.Dir.File("plain").c_str(), 0755), 0);
    WriteFile(player.Dir.File("plain/vornamap"), "#!/bin/sh\necho ran >>" + player.Mark + "\n");
    std::string path = c.Path;
    for (const auto& name : {std::make_pair("BIN", player.Bin), std::make_pair("FOLDER", player.Dir.File("folder")),
                             std::make_pair("PLAIN", player.Dir.File("plain"))})
      if (path.find(name.first) != std::string::npos) path.replace(path.find(name.first), strlen(name.first), name.second);
    if (c.Path.find("BIN") != std::string::npos) player.PutVornamapIn(player.Bin);
    const std::string world = ReadFile(RunFile(TDataMaker::WorldMap)), opened = player.Dir.File("opened.tmx");
    WriteFile(player.World + "/map.txt", world);
    Ran open = player.Tiled("--export-map tmx map.txt " + opened, path);
    EXPECT_EQ(open.Code, 0) << open.Out << open.Err;
    EXPECT_FALSE(player.Marked()) << "a program of the world's folder ran";
    Ran back = Vornamap("from-tiled " + opened + " " + player.Dir.File("back.txt"));
    EXPECT_EQ(back.Code, 0) << back.Err;
    EXPECT_TRUE(ReadFile(player.Dir.File("back.txt")) == world) << "Tiled did not open the world as it is";
  }
}

// A map the game cannot show is not saved: the world stays as it was, and
// the reason Tiled is given (its command line prints only that the export
// failed) is kept with vornamap's position of the cell.
TEST(VornamapTiledExtension, RefusedMapLeavesTheWorldAndKeepsTheReason) {
  const std::string firstCell = "<data encoding=\"csv\">\n49,";
  const struct {
    const char* Name;
    std::function<void(std::string&)> Edit;
    const char* Reason;
  } cases[] = {
      {"a flipped tile",
       [&](std::string& tmx) { tmx.replace(tmx.find(firstCell), firstCell.size(), "<data encoding=\"csv\">\n2147483697,"); },
       "Tiled's cell (0, 0) is flipped or rotated"},
      {"a tile of another tileset",
       [&](std::string& tmx) {
         tmx.replace(tmx.find(firstCell), firstCell.size(), "<data encoding=\"csv\">\n113,");
         const std::string other =
             "<tileset firstgid=\"113\" name=\"other\" tilewidth=\"32\" tileheight=\"32\" tilecount=\"112\" "
             "columns=\"16\"><image source=\"world-tiles.png\" width=\"512\" height=\"224\"/></tileset>\n";
         tmx.insert(tmx.find("<layer"), other);
       },
       "Tiled's cell (0, 0) has a tile of the tileset 'other'"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    TPlayer player;
    player.PutVornamapIn(player.Bin);
    const std::string refused = SmallTiledMap(player, c.Edit), map = player.World + "/map.txt";
    WriteFile(map, "1,2,3,\n");
    Ran save = player.Tiled("--export-map vorna " + refused + " " + map);
    EXPECT_NE(save.Code, 0) << save.Out << save.Err;
    EXPECT_EQ(ReadFile(map), "1,2,3,\n");
    player.ExpectWorldFolder({"map.txt", "small.tmx", "world-tiles.tsx", "world-tiles.png"});
    EXPECT_EQ(FolderNames(player.Home + "/.cache/vorna"), std::set<std::string>{}) << "a temporary map was left";
    const std::string reasons = player.KeptReasons();
    EXPECT_NE(reasons.find("Not saved: nothing was written to " + map + "."), std::string::npos) << reasons;
    EXPECT_TRUE(HasPlacedError(reasons, c.Reason)) << reasons;
  }
}

// The installing vornamap gone and none on PATH, with a marking vornamap
// beside the world: opening fails with a message naming where it looked,
// saving writes nothing and keeps the same message, and nothing ran.
TEST(VornamapTiledExtension, WithoutVornamapSaysWhereItLookedAndWritesNothing) {
  TPlayer player(true);
  player.RemoveInstaller();
  PutMarkingProgram(player.World + "/vornamap", player.Mark);
  const std::string map = player.World + "/map.txt", opened = player.Dir.File("opened.tmx");
  WriteFile(map, ReadFile(RunFile(TDataMaker::WorldMap)));
  const std::string where = "no executable file is where it was installed from (" +
                            RealPath(player.Dir.File("installer")) + "/vornamap) nor on PATH (" + player.Bin + ")";
  Ran open = player.Tiled("--export-map tmx " + map + " " + opened);
  EXPECT_NE(open.Code, 0);
  EXPECT_NE((open.Out + open.Err).find("Cannot find vornamap"), std::string::npos) << open.Out << open.Err;
  EXPECT_NE((open.Out + open.Err).find(where), std::string::npos) << open.Out << open.Err;
  EXPECT_FALSE(Exists(opened));

  ASSERT_EQ(Vornamap("to-tiled " + map + " " + opened).Code, 0);
  Ran save = player.Tiled("--export-map vorna " + opened + " " + player.World + "/saved.txt");
  EXPECT_NE(save.Code, 0);
  EXPECT_FALSE(Exists(player.World + "/saved.txt"));
  EXPECT_FALSE(player.Marked()) << "a program of the world's folder ran";
  player.ExpectWorldFolder({"map.txt", "vornamap"});
  const std::string reasons = player.KeptReasons();
  EXPECT_NE(reasons.find("Not saved: nothing was written to " + player.World + "/saved.txt."), std::string::npos)
      << reasons;
  EXPECT_NE(reasons.find(where), std::string::npos) << reasons;
}

// The tileset's files in the world's folder planted as links to a player's
// files elsewhere: opening the world replaces the links with the tileset
// and leaves those files as they were.
TEST(VornamapTiledExtension, OpeningReplacesLinkedTilesetFilesAndLeavesTheirTargets) {
  TPlayer player;
  const std::string world = ReadFile(RunFile(TDataMaker::WorldMap)), opened = player.Dir.File("opened.tmx");
  WriteFile(player.World + "/map.txt", world);
  for (const char* name : {"world-tiles.tsx", "world-tiles.png"}) {
    WriteFile(player.Dir.File(std::string("kept-") + name), std::string("the player's own ") + name + "\n");
    ASSERT_EQ(symlink(player.Dir.File(std::string("kept-") + name).c_str(), (player.World + "/" + name).c_str()), 0);
  }
  Ran open = player.Tiled("--export-map tmx map.txt " + opened);
  ASSERT_EQ(open.Code, 0) << open.Out << open.Err;
  for (const char* name : {"world-tiles.tsx", "world-tiles.png"}) {
    SCOPED_TRACE(name);
    EXPECT_EQ(ReadFile(player.Dir.File(std::string("kept-") + name)), std::string("the player's own ") + name + "\n");
    struct stat st;
    ASSERT_EQ(lstat((player.World + "/" + name).c_str(), &st), 0);
    EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link was not replaced by the tileset";
  }
  Ran back = Vornamap("from-tiled " + opened + " " + player.Dir.File("back.txt"));
  EXPECT_EQ(back.Code, 0) << back.Err;
  EXPECT_TRUE(ReadFile(player.Dir.File("back.txt")) == world);
}

// A world that is a named pipe, and the kept reasons' file a pipe too: Tiled
// ends at once with vornamap's reason, which is kept in a file of its own in
// the pipe's place.
TEST(VornamapTiledExtension, NamedPipesHangNothing) {
  TPlayer player;
  const std::string state = player.Home + "/.local/state/vorna";
  ASSERT_EQ(system(("mkdir -p " + state).c_str()), 0);
  ASSERT_EQ(mkfifo((state + "/tiled.log").c_str(), 0600), 0);
  ASSERT_EQ(mkfifo((player.World + "/map.txt").c_str(), 0600), 0);
  Ran open = player.Tiled("--export-map tmx " + player.World + "/map.txt " + player.Dir.File("opened.tmx"));
  EXPECT_EQ(open.Code, 1) << open.Out << open.Err;  // 124 when Tiled waited
  const std::string reason = player.World + "/map.txt: error: a named pipe, not a regular file: not read";
  EXPECT_NE((open.Out + open.Err).find(reason), std::string::npos) << open.Out << open.Err;
  struct stat st;
  ASSERT_EQ(lstat((state + "/tiled.log").c_str(), &st), 0);
  ASSERT_TRUE(S_ISREG(st.st_mode));
  EXPECT_NE(player.KeptReasons().find(reason), std::string::npos) << player.KeptReasons();
}

namespace {

// The codes of a Tiled map's CSV layer, top row first, changed by paint
// (x, row from the top, code) and written back as Tiled writes them.
std::string PaintedTmx(std::string tmx, const std::vector<std::array<int, 3>>& paints) {
  const std::string open = "<data encoding=\"csv\">";
  const size_t from = tmx.find(open) + open.size(), to = tmx.find("</data>");
  const size_t widthAt = tmx.find(" width=\"") + 8;
  const int width = atoi(tmx.c_str() + widthAt);
  std::vector<int> gids;
  std::string csv = tmx.substr(from, to - from);
  for (char& c : csv) c = c == ',' ? ' ' : c;
  std::istringstream numbers(csv);
  for (int gid; numbers >> gid;) gids.push_back(gid);
  for (const auto& p : paints) gids.at(size_t(p[1] * width + p[0])) = p[2] + 1;
  csv = "\n";
  for (size_t i = 0; i < gids.size(); ++i)
    csv += std::to_string(gids[i]) + (i + 1 == gids.size() ? "\n" : (i + 1) % size_t(width) ? "," : ",\n");
  return tmx.replace(from, to - from, csv);
}

// The world file's code at value x of line `line` (both from 0).
int CodeAt(const std::string& text, int x, int line) {
  size_t at = 0;
  for (int k = 0; k < line; ++k) at = text.find('\n', at) + 1;
  for (int k = 0; k < x; ++k) at = text.find(',', at) + 1;
  return atoi(text.c_str() + at);
}

}  // namespace

// Tiled opens the world; the game saves a painted cell; then Tiled saves
// its own paint, a row of walls elsewhere: the world holds both, as the
// game's writer writes it. When Tiled painted the game's cell too, Tiled's
// code stands, the world the game saved is kept beside it, and the cell is
// in the warning Tiled is given.
TEST(VornamapTiledExtension, ASaveMergesWithTheGamesSaveMadeWhileTiledHadTheWorld) {
  const int wall = codes::BrickWall, gameX = 40, gameLine = 60, gameCode = 75, tiledCode = 76, wallLine = 20;
  for (const bool sameCell : {false, true}) {
    SCOPED_TRACE(sameCell ? "the same cell" : "other cells");
    const TShippedWorldInTiled player;
    const std::string &map = player.Map, &opened = player.Opened;
    ASSERT_EQ(player.Open.Code, 0) << player.Open.Out << player.Open.Err;
    ASSERT_NE(ReadFile(opened).find("<property name=\"vorna base\" value=\""), std::string::npos);

    // The game's save, as its writer writes the painted grid.
    static TTileMap grid;
    ASSERT_EQ(ReadMapFile(map, grid), "");
    grid.Tiles[gameX][grid.LineCount - gameLine] = gameCode;
    const std::string gameSaved = MapTextOf(grid);
    WriteFile(map, gameSaved);

    std::vector<std::array<int, 3>> paints;
    for (int x = 10; x < 30; ++x) paints.push_back({x, wallLine, wall});
    if (sameCell) paints.push_back({gameX, gameLine, tiledCode});
    WriteFile(opened, PaintedTmx(ReadFile(opened), paints));
    Ran save = player.Tiled("--export-map vorna " + opened + " " + map);
    ASSERT_EQ(save.Code, 0) << save.Out << save.Err;

    const std::string saved = ReadFile(map);
    EXPECT_EQ(CodeAt(saved, gameX, gameLine), sameCell ? tiledCode : gameCode);
    for (int x = 10; x < 30; ++x) EXPECT_EQ(CodeAt(saved, x, wallLine), wall) << "Tiled's wall at " << x;
    ASSERT_EQ(ReadMapFile(map, grid), "");
    EXPECT_EQ(MapTextOf(grid), saved) << "not as the game writes it";
    std::set<std::string> names = FolderNames(player.World);
    names.erase("map.txt"), names.erase("world-tiles.tsx"), names.erase("world-tiles.png");
    const std::string reasons = player.KeptReasons();
    if (!sameCell) {
      EXPECT_TRUE(names.empty()) << *names.begin();
      EXPECT_NE(reasons.find("map.txt: note: 1 cell changed in the file since Tiled opened or last saved the world "
                             "kept its code"),
                std::string::npos)
          << reasons;
      continue;
    }
    ASSERT_EQ(names.size(), 1u);
    const std::string kept = *names.begin();
    EXPECT_EQ(kept.rfind("map-replaced-", 0), 0u) << kept;
    EXPECT_TRUE(ReadFile(player.World + "/" + kept) == gameSaved) << "the kept file is not the game's save";
    EXPECT_NE(reasons.find("is kept as " + player.World + "/" + kept), std::string::npos) << reasons;
    EXPECT_NE(reasons.find("map.txt:" + std::to_string(gameLine + 1) + ": warning: cell (" + std::to_string(gameX) +
                           ", " + std::to_string(grid.LineCount - gameLine) + "): Tiled's " +
                           std::to_string(tiledCode)),
              std::string::npos)
        << reasons;
  }
}

// Tiled keeps the world open and saves it more than once, the game saving
// between: each save merges against what Tiled's last save wrote. A cell
// the game set back after Tiled's first save stays set back; a cell both
// painted again takes Tiled's code, the game's world kept beside it.
TEST(VornamapTiledExtension, EachSaveMergesAgainstTheLastOne) {
  const TShippedWorldInTiled player;
  const std::string &map = player.Map, &opened = player.Opened, &shipped = player.Shipped;
  ASSERT_EQ(player.Open.Code, 0) << player.Open.Out << player.Open.Err;
  const std::string tmx = ReadFile(opened);
  static TTileMap grid;
  ASSERT_EQ(ReadMapFile(map, grid), "");
  const int x = 40, line = 60, was = CodeAt(shipped, x, line), z = grid.LineCount - line;
  std::vector<std::array<int, 3>> paints;
  const auto tiledSaves = [&](std::array<int, 3> paint) {
    paints.push_back(paint);
    WriteFile(opened, PaintedTmx(tmx, paints));
    Ran save = player.Tiled("--export-map vorna " + opened + " " + map);
    ASSERT_EQ(save.Code, 0) << save.Out << save.Err;
  };
  const auto gameSaves = [&](int code) {
    EXPECT_EQ(ReadMapFile(map, grid), "");
    grid.Tiles[x][z] = code;
    WriteFile(map, MapTextOf(grid));
    return MapTextOf(grid);
  };
  const int firstCode = was == 20 ? 21 : 20, gameCode = was == 30 ? 31 : 30, lastCode = was == 22 ? 23 : 22;
  tiledSaves({x, line, firstCode});
  gameSaves(was);
  tiledSaves({x + 1, line, codes::BrickWall});
  std::string saved = ReadFile(map);
  EXPECT_EQ(CodeAt(saved, x, line), was) << "the game's cell set back is lost";
  EXPECT_EQ(CodeAt(saved, x + 1, line), codes::BrickWall);
  std::set<std::string> names = FolderNames(player.World);
  EXPECT_EQ(names, (std::set<std::string>{"map.txt", "world-tiles.tsx", "world-tiles.png"})) << player.KeptReasons();

  const std::string gameSaved = gameSaves(gameCode);
  tiledSaves({x, line, lastCode});
  saved = ReadFile(map);
  EXPECT_EQ(CodeAt(saved, x, line), lastCode);
  EXPECT_EQ(CodeAt(saved, x + 1, line), codes::BrickWall);
  names = FolderNames(player.World);
  names.erase("map.txt"), names.erase("world-tiles.tsx"), names.erase("world-tiles.png");
  ASSERT_EQ(names.size(), 1u) << player.KeptReasons();
  EXPECT_TRUE(ReadFile(player.World + "/" + *names.begin()) == gameSaved) << "the kept file is not the game's save";
  // The clash is against the world the second save wrote, the game's cell
  // set back, not the world as Tiled opened it.
  EXPECT_NE(player.KeptReasons().find("had " + std::to_string(gameCode) + " (" + TileName(gameCode) + "), both had " +
                                      std::to_string(was) + " ("),
            std::string::npos)
      << player.KeptReasons();
}

// The same in a real Tiled session, kept open: a script Tiled runs at start
// paints the world Tiled opened and triggers Tiled's own Save, the game's
// save lands (a file renamed over map.txt, set back to the world as opened
// at Tiled's first cell), then the script paints another cell and saves
// again from the same open map. Tiled's cell set back by the game stays set
// back; both of Tiled's cells that the game left alone are saved.
TEST(VornamapTiledExtension, AnOpenTiledSessionSavesTwiceAroundAGameSave) {
  TPlayer player;
  player.PutVornamapIn(player.Bin);
  const std::string map = player.World + "/map.txt", shipped = ReadFile(RunFile(TDataMaker::WorldMap));
  WriteFile(map, shipped);
  const int firstX = 3, firstLine = 4, secondX = 5, secondLine = 6;
  const int first = CodeAt(shipped, firstX, firstLine) == 20 ? 21 : 20;
  const int second = CodeAt(shipped, secondX, secondLine) == 22 ? 23 : 22;
  WriteFile(player.Dir.File("game.txt"), shipped);  // the game's save: Tiled's first cell as it was
  const std::string log = player.Dir.File("drive.log");
  std::ostringstream script;
  script << "(function() {\n"
         << "  function say(t) { var f = new TextFile('" << log << "', TextFile.Append); f.write(t + '\\n'); f.close(); }\n"
         << "  function paint(map, x, y, code) {\n"
         << "    var edit = map.layers[0].edit(); edit.setTile(x, y, map.tilesets[0].tile(code)); edit.apply();\n"
         << "  }\n"
         << "  tiled.assetOpened.connect(function(map) {\n"
         << "    try {\n"
         << "      paint(map, " << firstX << ", " << firstLine << ", " << first << ");\n"
         << "      tiled.trigger('Save'); say('first save ' + map.modified);\n"
         << "      paint(map, " << secondX << ", " << secondLine << ", " << second << ");\n"
         << "      var game = new TextFile('" << player.Dir.File("game.txt") << "', TextFile.ReadOnly);\n"
         << "      var text = game.readAll(); game.close();\n"
         << "      var out = new TextFile('" << map << "', TextFile.WriteOnly); out.write(text); out.commit();\n"
         << "      tiled.trigger('Save'); say('second save ' + map.modified);\n"
         << "    } catch (e) { say('error ' + e); }\n"
         << "    say('done');\n"
         << "  });\n"
         << "})();\n";
  WriteFile(player.Home + "/.config/tiled/extensions/drive.js", script.str());
  // Tiled stays open after the script: it is ended once the script is done.
  Ran session = RunShell("cd " + player.World + " && { timeout 60 " + player.Environment() +
                         " \"$(command -v tiled)\" " + map + " & tiled=$!; for i in $(seq 600); do grep -q done " +
                         log + " 2>/dev/null && break; sleep 0.1; done; kill $tiled; wait $tiled; }");
  const std::string said = Exists(log) ? ReadFile(log) : "";
  ASSERT_NE(said.find("done"), std::string::npos) << session.Err;
  EXPECT_EQ(said, "first save false\nsecond save false\ndone\n") << player.KeptReasons();
  const std::string saved = ReadFile(map);
  EXPECT_EQ(CodeAt(saved, firstX, firstLine), CodeAt(shipped, firstX, firstLine))
      << "the game's cell set back is lost: " << player.KeptReasons();
  EXPECT_EQ(CodeAt(saved, secondX, secondLine), second);
  std::set<std::string> names = FolderNames(player.World);
  EXPECT_EQ(names, (std::set<std::string>{"map.txt", "world-tiles.tsx", "world-tiles.png"})) << player.KeptReasons();
}
