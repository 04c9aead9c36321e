// vornamap install-tiled-extension: puts the extension that lets Tiled open
// and save map.txt where Tiled loads its extensions for this user.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "shell/Logger.h"
#include "tools/vornamap/Vornamap.h"
#include "shell/Files.h"
#include "world/file/ReadWhole.h"

namespace {

const char* const ExtensionFile = "vorna-world.js";
// The extension's line that names the vornamap it runs, empty as shipped.
const char* const InstalledByLine = "var installedBy = \"\";";
const size_t MaxExtensionBytes = 1 << 20;

// Beside vornamap in the build's run folder, else in the installed game's
// data.
std::string ShippedExtension() {
  const std::string program = ProgramFolder();
  const std::string places[] = {program + ExtensionFile, program + InstalledDataFolder + "tiled/" + ExtensionFile};
  for (const std::string& place : places)
    if (!program.empty() && FileExists(place)) return place;
  return "";
}

// Tiled takes its settings folder from Qt: $XDG_CONFIG_HOME/tiled, else
// ~/.config/tiled; its extensions are in the folder extensions there.
std::string ExtensionsFolder() {
  const char* config = getenv("XDG_CONFIG_HOME");
  const char* home = getenv("HOME");
  if (config && config[0] == '/') return std::string(config) + "/tiled/extensions/";
  if (home && home[0] == '/') return std::string(home) + "/.config/tiled/extensions/";
  return "";
}

// The text as a JavaScript string literal, quotes included.
std::string ScriptString(const std::string& text) {
  std::string quoted = "\"";
  for (unsigned char c : text) {
    char escaped[8];
    if (c < 0x20 || c == 0x7f || c == '"' || c == '\\') {
      snprintf(escaped, sizeof escaped, "\\u%04x", c);
      quoted += escaped;
    } else quoted += char(c);
  }
  return quoted + "\"";
}

// The shipped text with this vornamap's own path put in its line, so Tiled
// runs this one and never one found beside a world.
bool RecordProgram(std::string& text, std::string& error) {
  const std::string program = ProgramPath();
  const size_t at = text.find(InstalledByLine);
  if (program.empty() || program[0] != '/') error = "the system does not say where this vornamap is";
  else if (at == std::string::npos || text.find(InstalledByLine, at + 1) != std::string::npos)
    error = std::string("the extension has not one line ") + InstalledByLine + " for this vornamap's path";
  else text.replace(at, strlen(InstalledByLine), "var installedBy = " + ScriptString(program) + ";");
  return error.empty();
}

}  // namespace

int InstallTiledExtensionCommand() {
  const std::string shipped = ShippedExtension();
  if (shipped.empty()) {
    fprintf(stderr, "vornamap: %s is neither beside vornamap (%s) nor in the installed game's data (%s%stiled/)\n",
            ExtensionFile, ProgramFolder().c_str(), ProgramFolder().c_str(), InstalledDataFolder);
    return 1;
  }
  const std::string folder = ExtensionsFolder();
  if (folder.empty()) {
    fprintf(stderr, "vornamap: neither XDG_CONFIG_HOME nor HOME is an absolute path: no folder for Tiled's extensions\n");
    return 1;
  }
  std::string text, error;
  bool missing = false;
  if (!ReadWhole(shipped, MaxExtensionBytes, text, missing, error)) {
    fprintf(stderr, "vornamap: %s: cannot read the extension\n", shipped.c_str());
    return 1;
  }
  if (!RecordProgram(text, error)) {
    fprintf(stderr, "vornamap: %s: %s\n", shipped.c_str(), error.c_str());
    return 1;
  }
  MakeFolders(folder);
  if (!WriteTextFile(folder + ExtensionFile, text, error)) {
    fprintf(stderr, "vornamap: %s\n", error.c_str());
    return 1;
  }
  printf("Installed %s%s: Tiled started from now on opens and saves map.txt as \"Vorna world\" with %s.\n",
         folder.c_str(), ExtensionFile, ProgramPath().c_str());
  return 0;
}
