// Where the player's world lives and the files the game keeps beside it:
// the world file, its backup, its autosaves, the lock that lets one game at
// a time edit it, and the steps of a save and of a restore that touch the
// disk. Needs no GL.
//
// The world is map.txt in the working folder when the game may write there;
// otherwise (an installed game) the player's own $XDG_DATA_HOME/vorna/map.txt,
// read in place of the shipped map once it exists. Saves go to map.txt and
// map.txt.bak in that folder, unsaved edits to map.autosave.txt beside them
// or, when that cannot be written, to the data folder, then the state folder.
#pragma once
#include <ctime>
#include <string>
#include <vector>

#include "world/file/PlaceWorld.h"

struct TTileMap;

// ---- Where the world lives -------------------------------------------------
extern const char* const MapFile;
extern const char* const AutosaveFile;
// The map file read at start.
extern std::string WorldFileRead;
// The folder the edits are written to, ending with '/' ("" is the working
// folder).
std::string EditFolder();
// The map file to read: logs a player's world it passes over unless quiet.
std::string MapFileToRead(bool quiet = false);
// The file with the working folder at start before a relative name.
std::string ShownPath(const std::string& file);
// A file as the panel shows it: beside the map by its name alone, under the
// home folder from "~".
std::string ScreenPath(const std::string& file);

// ---- The files' names ------------------------------------------------------
// map.txt in the edit folder, and its backup map.txt.bak.
std::string EditedWorldFile();
std::string BackupFile();
// Where unsaved edits may go, in the order they are tried; the first is
// beside the map.
std::vector<std::string> AutosaveFiles();

// ---- The lock --------------------------------------------------------------
// One game edits a world at a time: the lock file beside the world file,
// dropped by the system when the game ends however it ends. False when
// another game holds it, or no lock is possible; this one then plays
// without the edit mode.
// The lock is taken before the world is read, on the file map.txt resolves
// to (<world>.lock); a lock file the game may not write is locked read-only,
// and when no lock is possible the edit mode says why and stays off.
bool TakeWorldLock();
bool EditingAllowed();
// The file the saves replace: map.txt in the edit folder resolved at start.
std::string WorldSaveTarget();
std::string EditingRefusal();
// The temporary files of a save a killed game left, removed and logged.
void RemoveLeftTemporaryFiles();

// ---- Saving and restoring --------------------------------------------------
// The world's backup and autosave hold the world: written whole, never
// through a link, and read by no more people than the world file read.
bool WriteLikeWorld(const std::string& fileName, const std::string& text, std::string& error);
// A from that is no regular file (a pipe, a device) is logged and copied as
// a missing one is: not at all, and true.
bool CopyLikeWorld(const std::string& from, const std::string& to, std::string& error);
// What a save found on the disk (TOnDisk): the world the game shows
// (MapIdentity), another program's save, or a file another program still
// holds open to write.
// Writes the map as the world file target unless the world on disk is not
// the one the game shows: then nothing is written and onDisk says what is
// there. The new file takes the target's place by exchanging the two where
// the file system can, and the file swapped out is looked at again: when
// another program saved just before, its file is put back in place and
// onDisk says so. A written world is the one the game shows from then on.
bool WriteWorldUnlessMoved(const std::string& target, std::string& error, TOnDisk& onDisk);
// A copy of a world beside the world's own file, under a name no file has
// (<stem>-<label>-<date>-<time>.txt); "" when none is written, and error
// says why.
std::string KeepWorldBeside(const std::string& text, const std::string& label, std::string& error);

// An autosave on the disk, when it was written, and why it cannot be the
// edits of the world the game shows ("" when it can).
struct TAutosaveFound {
  std::string File;
  timespec When;
  std::string Unfit;
  // Made on another world of the same size, its note listing the codes its
  // edits replaced: the edits go on top of the world as it is now.
  bool OnTop = false;
};
// Every autosave there is, in the order of AutosaveFiles; scratch is room
// to read each one into.
std::vector<TAutosaveFound> AutosavesFound(TTileMap& scratch);
// The newest one that fits; found.size() when none does.
size_t NewestFitting(const std::vector<TAutosaveFound>& found);
