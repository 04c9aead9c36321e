// World folders made to exhaust the machine: an atlas whose 18-byte header
// claims a huge picture, a map file of gigabytes that take no room on disk.
// Each command refuses them at once, in a few megabytes, as the game does.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <sys/stat.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <sstream>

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
      EXPECT_LT(m.Seconds, 5.0);
      EXPECT_LT(m.PeakKb - idle.PeakKb, 8 * 1024) << "kB above the idle run's " << idle.PeakKb;
    }
    EXPECT_NE(access(dir.File("world-tiles.png").c_str(), F_OK), 0) << "a tileset was written";
  }
}

// Tiled's save onto a map file past the bound no world reaches: the file
// is neither read nor written over, and the message says what to
// do; at once, in a few megabytes.
TEST(HostileFolders, ASaveOntoAMapPastTheBoundLeavesItAndSaysWhatToDo) {
  TempDir dir;
  const std::string map = dir.File("map.txt"), tmx = dir.File("world.tmx");
  WriteAtlas(dir.File("world.tga"));
  WriteFile(map, "0,1,2,\n3,0,1,\n");
  ASSERT_EQ(Vornamap("to-tiled " + map + " " + tmx).Code, 0);
  const TMeasured idle = RunMeasured({"check", map});
  ASSERT_EQ(idle.Code, 0) << idle.Err;
  for (const int64_t size : {MaxMapFileBytes + 1, int64_t(2) << 30}) {
    SCOPED_TRACE(size);
    ASSERT_EQ(truncate(map.c_str(), size), 0);
    const TMeasured m = RunMeasured({"from-tiled", tmx, map});
    EXPECT_EQ(m.Code, 1);
    EXPECT_NE(m.Err.find("map.txt: error: not saved: the file cannot be read (it is larger than " + MaxMapFileText() +
                         "), so its world cannot be kept beside it: move it aside or "
                         "make it readable, then save again\n"),
              std::string::npos)
        << m.Err;
    struct stat st;
    ASSERT_EQ(stat(map.c_str(), &st), 0);
    EXPECT_EQ(st.st_size, size) << "the file was written over";
    EXPECT_LT(m.CpuSeconds, 1.0);
    EXPECT_LT(m.PeakKb - idle.PeakKb, 8 * 1024) << "kB above the idle run's " << idle.PeakKb;
  }
}

// The extension stops a vornamap that runs past its limit and says so: a
// stand-in that never ends is run to open a world and to save one, the
// limit written down to two seconds as the installer writes its path.
TEST(HostileFolders, TiledStopsAVornamapThatRunsTooLong) {
  if (RunShell("command -v tiled").Code != 0) GTEST_SKIP() << "Tiled is not installed";
  TempDir dir;
  const std::string home = dir.File("home"), world = dir.File("world"), pids = dir.File("pids");
  for (const std::string& folder : {home, world, dir.File("xdg"), home + "/.config", home + "/.config/tiled"})
    ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  ASSERT_EQ(mkdir((home + "/.config/tiled/extensions").c_str(), 0700), 0);
  const std::string slow = dir.File("slow-vornamap");
  WriteFile(slow, "#!/bin/sh\necho $$ >>" + pids + "\nexec sleep 600\n");
  ASSERT_EQ(chmod(slow.c_str(), 0755), 0);
  std::string extension = ReadFile(SourceDir() + "/tools/tiled/vorna-world.js");
  for (const auto& [from, to] : {std::make_pair(std::string("var installedBy = \"\";"), "var installedBy = \"" + slow + "\";"),
                                 std::make_pair(std::string("var runLimitSeconds = 60;"), std::string("var runLimitSeconds = 2;"))}) {
    ASSERT_NE(extension.find(from), std::string::npos) << from;
    extension.replace(extension.find(from), from.size(), to);
  }
  WriteFile(home + "/.config/tiled/extensions/vorna-world.js", extension);
  WriteFile(world + "/map.txt", GridText(4, 3, codes::Sand, [](int, int, int fill) { return fill; }));
  WriteAtlas(dir.File("atlas.tga"));
  ASSERT_EQ(Vornamap("to-tiled " + world + "/map.txt " + dir.File("small.tmx") + " --atlas " + dir.File("atlas.tga")).Code, 0);
  const std::string tiled = "cd " + world + " && timeout 60 env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME=" + home +
                            " QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR=" + dir.File("xdg") + " \"$(command -v tiled)\" ";
  const std::string before = ReadFile(world + "/map.txt");
  const struct {
    const char* Name;
    std::string Args;
  } runs[] = {
      {"opening", "--export-map tmx map.txt " + dir.File("opened.tmx")},
      {"saving", "--export-map vorna " + dir.File("small.tmx") + " " + world + "/map.txt"},
  };
  for (const auto& run : runs) {
    SCOPED_TRACE(run.Name);
    const auto started = std::chrono::steady_clock::now();
    const Ran ran = RunShell(tiled + run.Args);
    EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(30));
    EXPECT_NE(ran.Code, 0);
    EXPECT_NE(ran.Code, 124) << "Tiled waited for the stand-in";
    const std::string reasons = ReadFile(home + "/.local/state/vorna/tiled.log");
    EXPECT_NE(reasons.find(" did not finish within 2 seconds and was stopped."), std::string::npos) << reasons;
  }
  EXPECT_EQ(ReadFile(world + "/map.txt"), before);
  // Each stand-in was started, then ended by Tiled.
  std::istringstream started(ReadFile(pids));
  int count = 0;
  for (pid_t pid; started >> pid; ++count) EXPECT_TRUE(kill(pid, 0) != 0 && errno == ESRCH) << "still running: " << pid;
  EXPECT_EQ(count, 2);
}

}  // namespace
