/*
 * Turns two environment variables into checked folder paths and builds the tests' file names from
 * them. A bad setting is recorded as a test failure and comes back as "", which RunFile passes on,
 * so callers go on running and must expect an empty path.
 */
#include "tests/support/buildpaths.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>

namespace {

// The folder an environment variable names, or "" with the reason as a
// test failure.
std::string FolderFromEnvironment(const char* variable, const char* what) {
  const char* value = std::getenv(variable);
  if (!value || !*value) {
    ADD_FAILURE() << variable << " is not set: it names " << what << " (ctest sets it)";
    return "";
  }
  struct stat info;
  if (stat(value, &info) != 0 || !S_ISDIR(info.st_mode)) {
    ADD_FAILURE() << variable << "=" << value << " is not a folder: it names " << what;
    return "";
  }
  return value;
}

}  // namespace

std::string RunDir() { return FolderFromEnvironment("VORNA_RUN_DIR", "the build's run folder"); }

std::string RunFile(const std::string& name) {
  const std::string dir = RunDir();
  return dir.empty() ? "" : dir + "/" + name;
}

std::string RunFile(TDataMaker maker) { return RunFile(std::string(DataFileName(maker))); }

std::string SourceDir() { return FolderFromEnvironment("VORNA_SOURCE_DIR", "the source tree"); }

std::string ScreensDir() {
  const std::string run = RunDir();
  // A run folder of /b/run gives /b/run/../screens, which is /b/screens; without one, /tmp/screens
  // is used.
  const std::string dir = (run.empty() ? std::string("/tmp") : run + "/..") + "/screens";
  // The result is not looked at, since the folder is often there already.
  mkdir(dir.c_str(), 0755);
  return dir;
}
