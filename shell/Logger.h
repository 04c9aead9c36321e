// The game's log file: one line per entry, written beside the executable,
// or in the user's state folder when the game's own folder is read-only.
#pragma once
#include <string>

class TLogger {
public:
  std::string ExeName;  // file name of the executable, without its folder
  std::string ExePath;  // folder of the executable, ending with '/'

  // Works out the names from the executable's path and creates the log file,
  // emptying any file of that name. False when the file cannot be created.
  bool Open(const std::string& exeFile);
  // Creates the same file in another folder, making the folder (and its
  // parents) when missing. False when it cannot be created there either.
  bool OpenIn(const std::string& folder);
  void Close();
  bool IsOpen() const { return Fd >= 0; }
  std::string FileName() const;  // the file written to, or to be written

  void LogError(const std::string& message, const std::string& location);
  void LogStatus(const std::string& message, const std::string& location);

private:
  int Fd = -1;
  std::string Folder;  // where the file goes: ExePath unless moved
  bool Create();
  void WriteLine(const char* kind, const std::string& message, const std::string& location);
};

extern TLogger Log;

// Fills the one %s of a message format (the log's messages all take one).
std::string FormatMsg(const char* format, const std::string& arg);

// The folder an installed game keeps its log in: $XDG_STATE_HOME/vorna, or
// <home>/.local/state/vorna when that is unset or not an absolute path.
// Empty when neither gives an absolute path.
std::string StateLogFolder(const char* xdgStateHome, const char* home);
// The same folder for this user, from the environment.
std::string UserStateFolder();
// The player's own data (a world of their own): $XDG_DATA_HOME/vorna, or
// ~/.local/share/vorna; empty when neither gives an absolute path.
std::string UserDataFolder();
// Makes every missing folder of the path up to its last slash, private to
// the user.
void MakeFolders(const std::string& folder);

// Opens the log beside the executable or, when that folder cannot be
// written, in stateFolder, saying on standard error where it went. False,
// with an error naming both files, when neither can be created.
bool OpenLogBesideOrIn(TLogger& log, const std::string& exeFile, const std::string& stateFolder);

// Opens the process log for the running executable and writes the starting
// line; false when no log can be created. The terminating line is written at
// process exit.
bool StartProcessLog();
