// vornamap: check, draw and paint the game's map files.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "tools/vornamap/Vornamap.h"

namespace {

// The exit code for a command line that cannot be carried out, kept apart from the 0 and 1 that
// check gives for a good and a bad map.
const int UsageError = 2;
// Pixels per cell. The render entry in Commands states this bound in words, so the two change
// together.
const int MaxScale = 16;

// One row of the command table. Name is matched whole against the first word, Usage is printed
// after "vornamap " and so repeats the name, and About is the longer text that COMMAND --help
// prints below it.
struct TCommand {
  const char* Name;
  const char* Usage;
  const char* About;
};

// The order here is the order PrintUsage lists. A new row also needs its own branch in Run, which
// picks the function by name and takes whatever is left over for legend.
const TCommand Commands[] = {
    {"check", "check FILE",
     "Reads FILE as the game does. Errors come as FILE:LINE:COLUMN: error: message,\n"
     "then warnings about the hero's start, the still monster and the codes, the\n"
     "cells the file holds (z from the south), where the hero will stand and a\n"
     "summary. Exit 0 when the game would load the file, 1 when it would not."},
    {"render", "render FILE -o OUT.png [--scale N] [--grid] [--atlas world.tga]",
     "Draws the map from above, north up, each cell N pixels wide (default 8,\n"
     "at most 16) with its picture from the world atlas; marks where the hero\n"
     "starts, the still monster and the square the chasers start in. --grid\n"
     "adds cell lines and a coordinate every ten cells. The atlas is world.tga\n"
     "beside FILE, else in the working folder, beside vornamap or in the\n"
     "installed game's data."},
    {"to-image", "to-image FILE -o OUT.png",
     "One pixel per value, one colour per tile code, the file's first line at the\n"
     "top. Paint it, then turn it back with from-image."},
    {"from-image", "from-image IN.png -o FILE",
     "Turns a painted picture (at most 256 x 256) back into a map file; a pixel\n"
     "whose colour is no code's is an error with its place in the picture, the\n"
     "cell it would be (z from the south, as check counts) and the nearest code.\n"
     "Transparent pixels may end a line."},
    {"to-tiled", "to-tiled FILE OUT.tmx [--atlas world.tga]",
     "Writes the map for the Tiled map editor: one tile layer, the file's first\n"
     "line as Tiled's top row, and beside OUT.tmx the tileset world-tiles.tsx with\n"
     "its picture world-tiles.png, tile N being code N with its name and whether\n"
     "the hero may walk on it. An object layer shows the hero's start and the\n"
     "still monster. Codes 112 to 255 have no tile and are refused. The tileset's\n"
     "files replace a link or pipe in their place, never write through it. The\n"
     "map carries the file as it was (the map property \"vorna base\"), for\n"
     "from-tiled to merge with."},
    {"from-tiled", "from-tiled IN.tmx FILE",
     "Turns a map saved by Tiled back into a map file, top row first. It takes\n"
     "the one tile layer with tiles in it, in any of Tiled's layer formats, with\n"
     "the world tileset from to-tiled, embedded or not. Empty, flipped or rotated\n"
     "cells and tiles of other tilesets are refused with their place as\n"
     "FILE:LINE:COLUMN: error: message; the object layers are not read.\n"
     "When FILE has changed since to-tiled, the two merge cell by cell: a cell\n"
     "Tiled left as it was keeps FILE's code, a cell Tiled changed takes Tiled's.\n"
     "Where FILE changed a cell too, to another code, Tiled's stands and FILE's\n"
     "world is first kept beside it as <name>-replaced-<date>-<time>.txt; the\n"
     "cells are listed as warnings. A map with no base from to-tiled, or of\n"
     "another size than FILE, replaces FILE whole, with a warning."},
    {"legend", "legend -o OUT.png [--atlas world.tga] | legend -o OUT.gpl | legend --text",
     "Draws each code's colour beside its atlas picture, number and colour in hex\n"
     "(#RRGGBB), and lists each code's number, name, whether the hero can walk on\n"
     "it and its colour, then what those words mean. Beside OUT.png it writes the\n"
     "same colours as a palette, OUT.gpl, which GIMP, Krita and Inkscape load:\n"
     "each entry named \"code name\" (\"48 sand\"), codes 0 to 111, so a painter\n"
     "picks a tile by its name. -o OUT.gpl writes the palette alone. With --text\n"
     "only the list is printed."},
    {"install-tiled-extension", "install-tiled-extension",
     "Copies the extension vorna-world.js, shipped with the game, into the folder\n"
     "Tiled loads extensions from, $XDG_CONFIG_HOME/tiled/extensions (else\n"
     "~/.config/tiled/extensions), replacing an older copy. From then on Tiled opens\n"
     "map.txt and saves it (format \"Vorna world\", short name vorna) with this\n"
     "tool's to-tiled and from-tiled: it runs this vornamap, whose path it records,\n"
     "else the first executable vornamap on PATH, never one in the world's folder.\n"
     "A world it refuses to save stays as it was; Tiled shows why, and the reasons\n"
     "are kept in $XDG_STATE_HOME/vorna/tiled.log (else\n"
     "~/.local/state/vorna/tiled.log)."},
};

// The stream is the caller's choice: stdout when help was asked for, stderr when the command line
// was wrong, so that a complaint does not mix with output being piped.
void PrintUsage(FILE* to) {
  fprintf(to, "usage: vornamap COMMAND ...\n\n");
  for (const TCommand& c : Commands) fprintf(to, "  vornamap %s\n", c.Usage);
  fprintf(to, "\nvornamap COMMAND --help tells more. Nothing is written when a command fails.\n"
              "The file to write is replaced whole; a link there is written through, as cp\n"
              "does. A pipe or device given to read is refused, never waited on.\n");
}

// Returns the exit code as well as printing, so a caller can refuse a command line in one return
// statement. A null command means none was recognised, and the whole list is shown instead of one
// usage line; an empty complaint prints no complaint line.
int Usage(const TCommand* command, const std::string& complaint) {
  if (!complaint.empty()) fprintf(stderr, "vornamap: %s\n", complaint.c_str());
  if (command) fprintf(stderr, "usage: vornamap %s\n", command->Usage);
  else PrintUsage(stderr);
  return UsageError;
}

// What ParseArgs gathers. An option that was not given is known only by its default here: Run
// compares Scale with 8 and tests Out and Atlas for being empty, so a new default for Scale must
// be changed in Run too.
struct TArgs {
  std::vector<std::string> Files;
  std::string Out, Atlas;
  int Scale = 8;
  bool Grid = false, Help = false, Text = false;
};

// Options every command shares; a command refuses those it has no use for.
bool ParseArgs(const std::vector<std::string>& words, TArgs& args, std::string& complaint) {
  for (size_t i = 0; i < words.size(); ++i) {
    const std::string& w = words[i];
    bool valued = w == "-o" || w == "--scale" || w == "--atlas";
    // Checked before any branch below steps to the next word with ++i, which would otherwise run
    // past the end. The value is taken as it stands, even if it begins with a dash.
    if (valued && i + 1 == words.size()) {
      complaint = w + " needs a value";
      return false;
    }
    // Help only sets a flag and parsing goes on, so a wrong option later in the line is still
    // complained about instead of the help being shown.
    if (w == "-h" || w == "--help") args.Help = true;
    else if (w == "--grid") args.Grid = true;
    else if (w == "--text") args.Text = true;
    else if (w == "-o") args.Out = words[++i];
    else if (w == "--atlas") args.Atlas = words[++i];
    else if (w == "--scale") {
      char* end = nullptr;
      long scale = strtol(words[++i].c_str(), &end, 10);
      // *end refuses trailing characters, as in "8x" or "2.5". An empty value leaves *end at the
      // terminator but gives 0, which the lower bound refuses.
      if (*end || scale < 1 || scale > MaxScale) {
        complaint = "--scale takes a whole number from 1 to " + std::to_string(MaxScale);
        return false;
      }
      args.Scale = int(scale);
    } else if (w.size() > 1 && w[0] == '-') {
      // A lone "-" is one character long, so it does not come here but counts as a file name.
      complaint = "unknown option " + w;
      return false;
    } else args.Files.push_back(w);
  }
  return true;
}

// Refuses what the command has no use for, then hands over to its function and returns that
// function's exit code. The refusals come first, so nothing is read or written for a command line
// that is wrong.
int Run(const TCommand& command, const TArgs& args) {
  const std::string name = command.Name;
  if (name == "install-tiled-extension") {
    // This command takes no words at all, so it is settled before the file counts below, which
    // would ask it for one file.
    bool plain = args.Files.empty() && args.Out.empty() && args.Atlas.empty() && !args.Grid && args.Scale == 8 && !args.Text;
    return plain ? InstallTiledExtensionCommand() : Usage(&command, "no file or option is taken");
  }
  const bool tiled = name == "to-tiled" || name == "from-tiled";
  const size_t files = name == "legend" ? 0 : 1;
  // The Tiled commands name their output as a second file. It is moved into Out and Run starts
  // again, so the checks below see the same shape as with -o: "to-tiled map.txt a.tmx" becomes the
  // file map.txt and Out a.tmx. One file is then left, so this happens only once.
  if (tiled && args.Files.size() == 2 && args.Out.empty()) {
    TArgs named = args;
    named.Out = named.Files.back();
    named.Files.pop_back();
    return Run(command, named);
  }
  // From here on args.Files[0] exists for each command but legend. Two files together with -o also
  // end here, since the output would be named twice.
  if (args.Files.size() != files) return Usage(&command, !files ? "no file is taken" : tiled ? "the map and the file to write are needed" : "one file is needed");
  if (args.Text && name != "legend") return Usage(&command, "--text is legend's");
  if (args.Text && !(args.Out.empty() && args.Atlas.empty())) return Usage(&command, "--text draws no picture");
  // check writes nothing and legend --text only prints, so these two alone do without an output.
  if (name != "check" && args.Out.empty() && !args.Text) return Usage(&command, "-o OUT is needed");
  if (name == "check" && !args.Out.empty()) return Usage(&command, "check writes nothing");
  // An explicit --scale 8 cannot be told from the default and passes for the other commands.
  if (name != "render" && (args.Grid || args.Scale != 8)) return Usage(&command, "--grid and --scale are render's");
  if (!args.Atlas.empty() && name != "render" && name != "legend" && name != "to-tiled") return Usage(&command, "--atlas is for pictures");
  if (name == "check") return CheckCommand(args.Files[0]);
  if (name == "render") return RenderCommand(args.Files[0], args.Out, args.Scale, args.Grid, args.Atlas);
  if (name == "to-image") return ToImageCommand(args.Files[0], args.Out);
  if (name == "from-image") return FromImageCommand(args.Files[0], args.Out);
  if (name == "to-tiled") return ToTiledCommand(args.Files[0], args.Out, args.Atlas);
  if (name == "from-tiled") return FromTiledCommand(args.Files[0], args.Out);
  // Only legend is left by now, as main passes rows of Commands and the other names have returned
  // above.
  return LegendCommand(args.Out, args.Atlas, args.Text);
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> words(argv + 1, argv + argc);
  // No words at all is a usage error, unlike --help below, which prints the same list to stdout
  // and succeeds.
  if (words.empty()) return Usage(nullptr, "");
  if (words[0] == "--help" || words[0] == "-h") {
    PrintUsage(stdout);
    return 0;
  }
  for (const TCommand& command : Commands) {
    // Names must match exactly; an abbreviation falls through to the unknown command at the end.
    if (words[0] != command.Name) continue;
    TArgs args;
    std::string complaint;
    if (!ParseArgs({words.begin() + 1, words.end()}, args, complaint)) return Usage(&command, complaint);
    // Looked at before Run, so that "render --help" works without the file and output that Run
    // would insist on.
    if (args.Help) {
      printf("usage: vornamap %s\n\n%s\n", command.Usage, command.About);
      return 0;
    }
    return Run(command, args);
  }
  return Usage(nullptr, "unknown command " + words[0]);
}
