/*
 * Writes the log lines to standard error and, while a file is open, to that file as well.
 * StartProcessLog finds the executable's path, tries for a log beside it and then in the user's
 * state folder, and registers the closing line for process exit. Both attempts end in Create,
 * which builds the file's name from the folder and executable name stored in the logger, so Open
 * has to come before OpenIn.
 */
#include "shell/Logger.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

TLogger Log;

// Every %s gets the same arg, and the inserted text is not scanned again. Any other percent sign
// is copied as it stands.
std::string FormatMsg(const char* format, const std::string& arg) {
  std::string out;
  for (const char* p = format; *p; ++p) {
    if (p[0] == '%' && p[1] == 's') {
      out += arg;
      ++p;
    } else {
      out += *p;
    }
  }
  return out;
}

bool TLogger::Open(const std::string& exeFile) {
  size_t slash = exeFile.find_last_of('/');
  // The slash stays with the folder: "/opt/game/a.bin" gives "/opt/game/" and "a.bin". Without a
  // slash the folder is empty and the log goes to the current directory.
  ExePath = slash == std::string::npos ? std::string() : exeFile.substr(0, slash + 1);
  ExeName = slash == std::string::npos ? exeFile : exeFile.substr(slash + 1);
  Folder = ExePath;
  return Create();
}

// Makes every missing folder along the path; private to the user, as a
// state folder should be. Failures show when the file is created.
void MakeFolders(const std::string& folder) {
  // The search starts at 1 to skip the root slash: "/a/b/" makes "/a", then "/a/b". A folder that
  // exists already just makes mkdir fail, which does no harm.
  for (size_t slash = folder.find('/', 1); slash != std::string::npos; slash = folder.find('/', slash + 1))
    mkdir(folder.substr(0, slash).c_str(), 0700);
}

bool TLogger::OpenIn(const std::string& folder) {
  Close();
  if (folder.empty()) return false;
  Folder = folder.back() == '/' ? folder : folder + "/";
  MakeFolders(Folder);
  return Create();
}

bool TLogger::Create() {
  Close();
  Fd = ::open(FileName().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return Fd >= 0;
}

std::string TLogger::FileName() const {
  // The cut is always four characters, whatever the name ends with.
  std::string stem = ExeName.size() > 4 ? ExeName.substr(0, ExeName.size() - 4) : std::string();
  // "vornaSDL.bin" gives "vornaSDL.log"; a name of four characters or fewer gives just ".log".
  return Folder + stem + ".log";
}

void TLogger::Close() {
  if (Fd >= 0) ::close(Fd);
  // With -1 here a second Close does nothing and WriteLine keeps to standard error.
  Fd = -1;
}

void TLogger::WriteLine(const char* kind, const std::string& message, const std::string& location) {
  char clock[16] = "00:00:00";
  time_t now = time(nullptr);
  struct tm local;
  if (localtime_r(&now, &local)) strftime(clock, sizeof clock, "%H:%M:%S", &local);
  std::string line = std::string(kind) + " : @ " + clock + " MSG : " + message + " IN : " + location;
  fprintf(stderr, "%s\n", line.c_str());
  if (Fd < 0) return;
  // Only the file's lines end in CR LF; standard error has had its plain newline already.
  line += "\r\n";
  // One write per line, straight to the file: a later crash loses nothing.
  ssize_t ignored = ::write(Fd, line.data(), line.size());
  (void)ignored;
}

void TLogger::LogError(const std::string& message, const std::string& location) {
  WriteLine("*** ERROR ***", message, location);
}

void TLogger::LogStatus(const std::string& message, const std::string& location) {
  WriteLine("STATUS INFO", message, location);
}

static void FinishProcessLog() {
  Log.LogStatus("Terminating Application", "Finalization");
  Log.Close();
}

static std::string WithoutTrailingSlashes(std::string path) {
  while (!path.empty() && path.back() == '/') path.pop_back();
  // "/" comes back empty, so that adding "/vorna" still gives a single slash.
  return path;
}

std::string StateLogFolder(const char* xdgStateHome, const char* home) {
  // A relative path in either is not a place to write to.
  if (xdgStateHome && xdgStateHome[0] == '/') return WithoutTrailingSlashes(xdgStateHome) + "/vorna";
  if (home && home[0] == '/') return WithoutTrailingSlashes(home) + "/.local/state/vorna";
  return std::string();
}

bool OpenLogBesideOrIn(TLogger& log, const std::string& exeFile, const std::string& stateFolder) {
  if (log.Open(exeFile)) return true;
  // Taken now because OpenIn changes the folder that FileName builds on.
  std::string beside = log.FileName();
  if (log.OpenIn(stateFolder)) {
    fprintf(stderr, "Cannot create the log file %s; the log is %s\n", beside.c_str(), log.FileName().c_str());
    return true;
  }
  // For an empty folder OpenIn returns before changing Folder, so FileName would name the first
  // file again.
  std::string other = stateFolder.empty() ? std::string("a state folder (no home folder)") : log.FileName();
  fprintf(stderr, "Cannot create the log file %s nor %s\n", beside.c_str(), other.c_str());
  return false;
}

static const char* HomeFolder() {
  const char* home = getenv("HOME");
  if (home && home[0]) return home;
  const struct passwd* user = getpwuid(getuid());
  return user ? user->pw_dir : nullptr;
}

std::string UserStateFolder() { return StateLogFolder(getenv("XDG_STATE_HOME"), HomeFolder()); }

std::string UserDataFolder() {
  const char* xdg = getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') return WithoutTrailingSlashes(xdg) + "/vorna";
  const char* home = HomeFolder();
  if (home && home[0] == '/') return WithoutTrailingSlashes(home) + "/.local/share/vorna";
  return std::string();
}

bool StartProcessLog() {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  // readlink adds no terminating null, so the length has to come from n.
  std::string exeFile = n > 0 ? std::string(exe, n) : std::string("vornaSDL.bin");
  if (!OpenLogBesideOrIn(Log, exeFile, UserStateFolder())) return false;
  Log.LogStatus("Starting Application", "Initialization");
  atexit(FinishProcessLog);
  return true;
}
