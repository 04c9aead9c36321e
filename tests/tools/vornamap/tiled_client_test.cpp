// vornamap's Tiled maps in Tiled itself, run headless: Tiled opens what
// to-tiled writes, and what Tiled saves (its own TMX, with the tileset
// embedded or not, and its JSON turned back into TMX with base64 data in
// each compression) reads back with from-tiled to the same map file, byte
// for byte. tmxrasterizer draws the map as vornamap render does.
#include <sys/stat.h>
#include <zlib.h>
#include <zstd.h>

#include <cmath>

#include "tests/tools/vornamap/vornamap_support.h"

namespace {

// Runs a Qt program of Tiled's with no display, its settings in the test's
// own folder; true when it exits 0.
bool RunTiled(const std::string& command, const TempDir& dir) {
  const std::string runtime = dir.File("xdg");
  mkdir(runtime.c_str(), 0700);
  std::string line = "QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + runtime + " HOME=" + dir.Path + " " + command +
                     " >" + dir.File("tiled.txt") + " 2>&1";
  int status = system(line.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << command << "\n" << ReadFile(dir.File("tiled.txt"));
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string Packed(const std::string& bytes, const std::string& compression) {
  if (compression == "zstd") {
    std::string out(ZSTD_compressBound(bytes.size()), '\0');
    out.resize(ZSTD_compress(&out[0], out.size(), bytes.data(), bytes.size(), 3));
    return out;
  }
  z_stream s{};
  deflateInit2(&s, 6, Z_DEFLATED, compression == "gzip" ? 16 + 15 : 15, 8, Z_DEFAULT_STRATEGY);
  std::string out(deflateBound(&s, bytes.size()) + 32, '\0');
  s.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
  s.avail_in = uInt(bytes.size());
  s.next_out = reinterpret_cast<Bytef*>(&out[0]);
  s.avail_out = uInt(out.size());
  deflate(&s, Z_FINISH);
  out.resize(s.total_out);
  deflateEnd(&s);
  return out;
}

// Tiled's JSON with the layer's list of gids replaced by their base64, in
// the compression given: what Tiled writes when a map asks for it.
std::string WithBase64Data(std::string json, const std::string& compression) {
  size_t start = json.find("\"data\":[");
  size_t end = json.find(']', start);
  if (start == std::string::npos || end == std::string::npos) return "";
  std::string bytes;
  for (const char* p = json.c_str() + start + 8; p < json.c_str() + end;) {
    char* next = nullptr;
    uint32_t gid = uint32_t(strtoul(p, &next, 10));
    for (int i = 0; i < 4; ++i) bytes += char(gid >> (8 * i));
    p = next + 1;
  }
  return json.replace(start, end + 1 - start, "\"compression\":\"" + compression + "\", \"encoding\":\"base64\", \"data\":\"" +
                                                  Base64(Packed(bytes, compression)) + "\"");
}

// The value of the map property holding the world to-tiled converted.
std::string BaseValue(const std::string& tmx) {
  const std::string mark = "<property name=\"vorna base\" value=\"";
  const size_t at = tmx.find(mark);
  return at == std::string::npos ? "" : tmx.substr(at + mark.size(), tmx.find('"', at + mark.size()) - at - mark.size());
}

}  // namespace

// Tiled keeps the base to-tiled writes, byte for byte, through each save.
TEST(VornamapTiledClient, TiledsOwnSavesReadBackToTheSameMapFile) {
  for (const TWorld& world : ShippedAndPaintedWorlds()) {
    SCOPED_TRACE(world.Name);
    TempDir dir;
    WriteFile(dir.File("map.txt"), world.Text);
    Ran to = Vornamap("to-tiled " + dir.File("map.txt") + " " + dir.File("world.tmx") + " --atlas " + RunFile(TDataMaker::WorldAtlas));
    ASSERT_EQ(to.Code, 0) << to.Err;
    EXPECT_EQ(to.Err, "");
    const std::string base = BaseValue(ReadFile(dir.File("world.tmx")));
    ASSERT_GT(base.size(), 1000u);
    auto readsBack = [&](const std::string& tmx, const std::string& says) {
      SCOPED_TRACE(tmx);
      EXPECT_NE(ReadFile(dir.File(tmx)).find(says), std::string::npos) << says;
      EXPECT_TRUE(BaseValue(ReadFile(dir.File(tmx))) == base) << "Tiled did not keep the base world byte for byte";
      Ran back = Vornamap("from-tiled " + dir.File(tmx) + " " + dir.File("back.txt"));
      ASSERT_EQ(back.Code, 0) << back.Err;
      EXPECT_TRUE(ReadFile(dir.File("back.txt")) == world.Text) << "from-tiled changed the world";
      unlink(dir.File("back.txt").c_str());
    };
    readsBack("world.tmx", "<tileset firstgid=\"1\" source=\"world-tiles.tsx\" />");
    ASSERT_TRUE(RunTiled("tiled --export-map tmx " + dir.File("world.tmx") + " " + dir.File("saved.tmx"), dir));
    readsBack("saved.tmx", "<data encoding=\"csv\">");
    ASSERT_TRUE(RunTiled("tiled --embed-tilesets --export-map tmx " + dir.File("world.tmx") + " " + dir.File("embedded.tmx"), dir));
    readsBack("embedded.tmx", "<tileset firstgid=\"1\" name=\"world tiles\"");
    ASSERT_TRUE(RunTiled("tiled --export-map json " + dir.File("world.tmx") + " " + dir.File("saved.json"), dir));
    for (const char* compression : {"zlib", "gzip", "zstd"}) {
      const std::string json = WithBase64Data(ReadFile(dir.File("saved.json")), compression);
      ASSERT_NE(json, "") << "no layer data in Tiled's JSON";
      WriteFile(dir.File(std::string(compression) + ".json"), json);
      const std::string tmx = std::string(compression) + ".tmx";
      ASSERT_TRUE(RunTiled("tiled --export-map tmx " + dir.File(std::string(compression) + ".json") + " " + dir.File(tmx), dir));
      readsBack(tmx, std::string("<data encoding=\"base64\" compression=\"") + compression + "\">");
    }
  }
}

// tmxrasterizer draws the atlas's own pixels at the atlas's tile size;
// render shrinks each picture by whole blocks of pixels. A cell's mean
// colour is then the same in both, where the drawing is the atlas's alone.
TEST(VornamapTiledClient, TmxRasterizerDrawsEachCellAsRenderDoes) {
  TempDir dir;
  const std::string map = RunFile(TDataMaker::WorldMap);
  ASSERT_EQ(Vornamap("to-tiled " + map + " " + dir.File("world.tmx")).Code, 0);
  ASSERT_TRUE(RunTiled("tmxrasterizer --no-smoothing --hide-layer markers " + dir.File("world.tmx") + " " +
                       dir.File("tiled.png"), dir));
  ASSERT_EQ(Vornamap("render " + map + " -o " + dir.File("render.png") + " --scale 16").Code, 0);
  TPicture tiled, render;
  std::string error;
  ASSERT_TRUE(ReadPng(dir.File("tiled.png"), 8192, tiled, error)) << error;
  ASSERT_TRUE(ReadPng(dir.File("render.png"), 8192, render, error)) << error;
  const int columns = 176, lines = 128, tiledSide = 32, renderSide = 16;
  ASSERT_EQ(tiled.Width, columns * tiledSide);
  ASSERT_EQ(tiled.Height, lines * tiledSide);
  ASSERT_EQ(render.Width, (columns + 1) * renderSide) << "render adds the rim column and row";
  // Transparent parts count as black, as render lays its tiles on black.
  auto mean = [&](const TPicture& p, int side, int x, int row, int channel) {
    double sum = 0;
    for (int y = row * side; y < (row + 1) * side; ++y)
      for (int px = x * side; px < (x + 1) * side; ++px) sum += p.At(px, y)[channel] * p.At(px, y)[3] / 255.0;
    return sum / (side * side);
  };
  // render marks the hero's start with the chasers' square and the still
  // monster: those cells show more than the atlas.
  auto marked = [&](int x, int row) {
    int z = lines - row;
    return (x >= HeroStartX - 8 && x <= HeroStartX + 6 && z >= HeroStartZ - 8 && z <= HeroStartZ + 6) ||
           (std::abs(x - StillMonsterX) <= 2 && std::abs(z - StillMonsterZ) <= 2);
  };
  double worst = 0;
  int compared = 0, worstX = 0, worstRow = 0;
  for (int row = 0; row < lines; ++row)
    for (int x = 0; x < columns; ++x) {
      if (marked(x, row)) continue;
      ++compared;
      for (int c = 0; c < 3; ++c) {
        double d = std::fabs(mean(tiled, tiledSide, x, row, c) - mean(render, renderSide, x, row, c));
        if (d > worst) worst = d, worstX = x, worstRow = row;
      }
    }
  EXPECT_GT(compared, columns * lines - 300);
  EXPECT_LT(worst, 3.0) << "Tiled's cell (" << worstX << ", " << worstRow << ") differs by " << worst;
}
