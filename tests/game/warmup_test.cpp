// The warm-up against what play draws, counted in the files the renderer
// writes to a shader cache of its own: llvmpipe writes one for each
// combination of GL state it builds pixel code for. The game starts on an
// empty cache, shows its first frame and runs its warm-up; after that, a view
// of every tile code the world holds and of every monster, drawn as play draws
// them, must write nothing new: a file written then is a stall mid-walk.
#include <gtest/gtest.h>

#include <GL/gl.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "actors/brekdef.h"
#include "actors/monsterdef.h"
#include "game/game.h"
#include "shell/KebSdlMain.h"
#include "shell/Switches.h"
#include "tests/support/game_harness.h"
#include "world/file/TileCodes.h"
#include "world/VornaTiles.h"

namespace fs = std::filesystem;

namespace {

using Files = std::set<std::string>;

Files CacheFiles(const std::string& folder) {
  Files files;
  std::error_code ec;
  for (fs::recursive_directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
    if (it->is_regular_file(ec)) files.insert(fs::relative(it->path(), folder, ec).string());
  return files;
}

// The renderer writes its cache from threads of its own, named "disk$0" and
// on after the process; one is busy while it runs or waits on the disk.
// Whether one is busy, or unknown when none is found.
enum class TWriter { Idle, Busy, Unknown };

TWriter CacheWriter() {
  bool busy = false;
  int writers = 0;
  std::error_code ec;
  for (fs::directory_iterator it("/proc/self/task", ec), end; !ec && it != end; it.increment(ec)) {
    std::string name;
    std::getline(std::ifstream(it->path() / "comm"), name);
    if (name.find("disk$") == std::string::npos) continue;
    ++writers;
    std::string stat;
    std::getline(std::ifstream(it->path() / "stat"), stat);
    const size_t paren = stat.rfind(')');
    const char state = paren + 2 < stat.size() ? stat[paren + 2] : '?';
    busy = busy || state == 'R' || state == 'D';
  }
  return writers == 0 ? TWriter::Unknown : busy ? TWriter::Busy : TWriter::Idle;
}

// The cache once the writer has written all it was given: every draw done,
// then no new file and the writer idle for 200 ms, or for 2 s where its
// threads are not found (bounded).
Files SettledCache(const std::string& folder) {
  using namespace std::chrono;
  glFinish();
  const auto deadline = steady_clock::now() + seconds(60);
  Files files = CacheFiles(folder);
  int quiet = 0, needed = 5;
  while (quiet < needed && steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(40));
    Files now = CacheFiles(folder);
    const TWriter writer = CacheWriter();
    if (writer == TWriter::Unknown) needed = 50;
    quiet = now == files && writer != TWriter::Busy ? quiet + 1 : 0;
    files.swap(now);
  }
  EXPECT_EQ(quiet, needed) << "the shader cache was still being written after a minute";
  return files;
}

std::string Added(const Files& before, const Files& after) {
  std::string names;
  for (const std::string& f : after)
    if (!before.count(f)) names += " " + f;
  return names;
}

struct TView {
  std::string What;
  int32_t X, Z;  // the cell looked at
};

// Each monster's cell, then the first cell of each tile code the world holds.
std::vector<TView> ViewsPlayMeets() {
  std::vector<TView> views;
  for (int32_t i = 0; i < MonsterCount; ++i)
    views.push_back({"monster " + Monsters[i]->Name, static_cast<int32_t>(Monsters[i]->X),
                     static_cast<int32_t>(Monsters[i]->Z)});
  std::vector<bool> seen(TileCodeCount, false);
  for (int32_t x = 0; x <= Map.ColumnCount; ++x)
    for (int32_t z = 0; z <= Map.LineCount; ++z) {
      const int code = Map.Tiles[x][z];
      if (code >= TileCodeCount || seen[code]) continue;
      seen[code] = true;
      views.push_back({"tile code " + std::to_string(code), x, z});
    }
  return views;
}

bool Passable(int32_t x, int32_t z) {
  return x >= 0 && z >= 0 && x <= Map.ColumnCount && z <= Map.LineCount && IsPassableCode(Map.Tiles[x][z]);
}

// Play's frames from the nearest cell a player could stand on, two or more
// cells off the one looked at, in the eight headings: one of them faces it.
// The cell stood on, or none.
std::string DrawAround(const TView& view) {
  for (int32_t r = 2; r <= 8; ++r)
    for (int32_t dx = -r; dx <= r; ++dx)
      for (int32_t dz = -r; dz <= r; ++dz) {
        const int32_t x = view.X + dx, z = view.Z + dz;
        if (std::max(std::abs(dx), std::abs(dz)) != r || !Passable(x, z)) continue;
        for (int32_t dir = 0; dir < 360; dir += 45) {
          PutHeroAt(x + 0.5f, z + 0.5f, dir);
          RenderMainView();
        }
        return "(" + std::to_string(x) + ", " + std::to_string(z) + ")";
      }
  return "";
}

TEST(WarmUp, LeavesNoPixelCodeForPlayToBuild) {
  const TempDir run, cache;
  setenv("XDG_CACHE_HOME", cache.Path.c_str(), 1);
  for (const char* v : {"MESA_SHADER_CACHE_DIR", "MESA_GLSL_CACHE_DIR", "MESA_SHADER_CACHE_DISABLE",
                        "MESA_GLSL_CACHE_DISABLE"})
    unsetenv(v);
  ASSERT_FALSE(PrepareGameFolder(run).empty());
  if (!StartGame()) GTEST_SKIP() << "no display";
  LimitFrameRate = false;
  SDLSystem.Paused = true;  // the monsters stay where the views find them

  RunPasses(1);
  const Files firstFrame = SettledCache(cache.Path);
  if (firstFrame.empty()) GTEST_SKIP() << "this renderer writes no shader cache under XDG_CACHE_HOME";
  ASSERT_TRUE(GLWarmUpDue);
  RunPasses(1);
  ASSERT_FALSE(GLWarmUpDue);
  Files known = SettledCache(cache.Path);
  EXPECT_NE(Added(firstFrame, known), "") << "the warm-up built nothing";

  const tbrek hero = *Hero;
  const std::vector<TView> views = ViewsPlayMeets();
  EXPECT_GT(views.size(), static_cast<size_t>(MonsterCount));
  for (const TView& view : views) {
    const std::string where = view.What + " at (" + std::to_string(view.X) + ", " + std::to_string(view.Z) + ")";
    const std::string stand = DrawAround(view);
    if (stand.empty()) {
      ADD_FAILURE() << "no cell to stand on near " << where;
      continue;
    }
    const Files now = SettledCache(cache.Path);
    EXPECT_EQ(Added(known, now), "") << "play's views from " << stand << " towards " << where
                                     << " built pixel code after the warm-up";
    known = now;
  }
  *Hero = hero;
  FinishGameTests();
}

}  // namespace
