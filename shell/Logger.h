// The game's log file: one line per entry, written beside the executable.
#pragma once
#include <string>

class TLogger {
public:
  std::string ExeName;  // file name of the executable, without its folder
  std::string ExePath;  // folder of the executable, ending with '/'

  // Works out the names from the executable's path and creates the log file,
  // emptying any file of that name. False when the file cannot be created.
  bool Open(const std::string& exeFile);
  void Close();
  bool IsOpen() const { return Fd >= 0; }
  std::string FileName() const;

  void LogError(const std::string& message, const std::string& location);
  void LogStatus(const std::string& message, const std::string& location);

private:
  int Fd = -1;
  void WriteLine(const char* kind, const std::string& message, const std::string& location);
};

extern TLogger Log;

// Fills the one %s of a message format (the log's messages all take one).
std::string FormatMsg(const char* format, const std::string& arg);

// Opens the process log beside the running executable and writes the
// starting line; prints an error naming the file and returns false when the
// file cannot be created. The terminating line is written at process exit.
bool StartProcessLog();
