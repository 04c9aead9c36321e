// World folders made to exhaust the machine: an atlas whose 18-byte header
// claims a huge picture, a map file of gigabytes that take no room on disk.
// Each command refuses them at once, in a few megabytes, as the game does.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "tests/tools/vornamap/vornamap_support.h"
#include "toolkit/TgaFile.h"
#include "world/file/TileMap.h"

namespace {

struct TMeasured {
  int Code = -1;
  std::string Err;
  double Seconds = 0;  // wall-clock
  double CpuSeconds = 0;
  long PeakKb = 0;  // the most resident memory the run held
};

// Runs vornamap with the arguments, its own peak memory and time measured.
TMeasured RunMeasured(const std::vector<std::string>& args) {
  TempDir dir;
  const std::string err = dir.File("err");
  std::vector<char*> argv = {const_cast<char*>(VORNAMAP_PATH)};
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  const auto started = std::chrono::steady_clock::now();
  const pid_t pid = fork();
  if (pid == 0) {
    const int out = open("/dev/null", O_WRONLY), to = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(to, 2);
    execv(VORNAMAP_PATH, argv.data());
    _exit(127);
  }
  TMeasured m;
  int status = 0;
  struct rusage usage = {};
  if (pid < 0 || wait4(pid, &status, 0, &usage) != pid) return m;
  m.Seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
  m.CpuSeconds = double(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
                 double(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  m.PeakKb = usage.ru_maxrss;
  m.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  m.Err = ReadFile(err);
  return m;
}

// The 18-byte TGA header of a true-colour picture of 32 bits, nothing after it.
std::string HeaderAlone(int type, int width, int height) {
  std::string h(18, '\0');
  h[2] = char(type);
  h[12] = char(width & 0xFF), h[13] = char(width >> 8);
  h[14] = char(height & 0xFF), h[15] = char(height >> 8);
  h[16] = 32;
  return h;
}

TEST(HostileFolders, EachIsRefusedAtOnceInAFewMegabytes) {
  TempDir dir;
  const std::string world = "0,1,2,\n3,0,1,\n";
  const std::string refusedMap = "is larger than " + MaxMapFileText();
  const std::string refusedAtlas = "cannot read the world atlas";
  struct Folder {
    const char* Name;
    std::string Atlas;  // world.tga's bytes
    int64_t MapSize;    // map.txt made sparse to this size; 0 keeps it as written
  };
  const Folder folders[] = {
      {"an atlas claiming 65535 x 65535", HeaderAlone(2, 65535, 65535), 0},
      {"an atlas claiming 4096 x 4096", HeaderAlone(2, 4096, 4096), 0},
      {"a run-length atlas claiming 4096 x 4096", HeaderAlone(10, 4096, 4096), 0},
      {"a sparse map of 2 GiB", HeaderAlone(2, 4096, 4096), int64_t(2) << 30},
  };
  // What the tool holds doing nothing: its peak with a well-formed folder
  // that needs no atlas.
  WriteFile(dir.File("map.txt"), world);
  const TMeasured idle = RunMeasured({"check", dir.File("map.txt")});
  ASSERT_EQ(idle.Code, 0) << idle.Err;
  for (const Folder& f : folders) {
    SCOPED_TRACE(f.Name);
    WriteFile(dir.File("world.tga"), f.Atlas);
    WriteFile(dir.File("map.txt"), world);
    if (f.MapSize > 0) {
      ASSERT_EQ(truncate(dir.File("map.txt").c_str(), f.MapSize), 0);
    }
    const bool bigMap = f.MapSize > 0;
    const struct {
      std::vector<std::string> Args;
      int Code;
      std::string Said;
    } runs[] = {
        {{"to-tiled", dir.File("map.txt"), dir.File("world.tmx")}, 1, bigMap ? refusedMap : refusedAtlas},
        {{"render", dir.File("map.txt"), "-o", dir.File("map.png")}, 1, bigMap ? refusedMap : refusedAtlas},
        {{"check", dir.File("map.txt")}, bigMap ? 1 : 0, bigMap ? refusedMap : ""},
    };
    for (const auto& run : runs) {
      SCOPED_TRACE(run.Args[0]);
      const TMeasured m = RunMeasured(run.Args);
      EXPECT_EQ(m.Code, run.Code) << m.Err;
      EXPECT_NE(m.Err.find(run.Said), std::string::npos) << m.Err;
      // The unbounded tool took seconds and a gigabyte; a loaded machine may
      // slow the start, not the work.
      EXPECT_LT(m.CpuSeconds, 1.0);
      EXPECT_LT(m.Seconds, 3.0);
      EXPECT_LT(m.PeakKb - idle.PeakKb, 8 * 1024) << "kB above the idle run's " << idle.PeakKb;
    }
    EXPECT_NE(access(dir.File("world-tiles.png").c_str(), F_OK), 0) << "a tileset was written";
  }
}

}  // namespace
