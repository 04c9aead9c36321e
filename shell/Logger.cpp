#include "shell/Logger.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

TLogger Log;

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
  ExePath = slash == std::string::npos ? std::string() : exeFile.substr(0, slash + 1);
  ExeName = slash == std::string::npos ? exeFile : exeFile.substr(slash + 1);
  Close();
  Fd = ::open(FileName().c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  return Fd >= 0;
}

std::string TLogger::FileName() const {
  // The cut is always four characters, whatever the name ends with.
  std::string stem = ExeName.size() > 4 ? ExeName.substr(0, ExeName.size() - 4) : std::string();
  return ExePath + stem + ".log";
}

void TLogger::Close() {
  if (Fd >= 0) ::close(Fd);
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

bool StartProcessLog() {
  char exe[4096];
  ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
  std::string exeFile = n > 0 ? std::string(exe, n) : std::string("vornaSDL.bin");
  if (!Log.Open(exeFile)) {
    fprintf(stderr, "Cannot create the log file %s\n", Log.FileName().c_str());
    return false;
  }
  Log.LogStatus("Starting Application", "Initialization");
  atexit(FinishProcessLog);
  return true;
}
