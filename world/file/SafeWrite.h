// Files written whole: a reader never sees half of one, also after a power
// cut. The game's editor, the data generator and vornamap share it.
#pragma once
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

// Runs write on a fresh temporary file beside the target, flushes it to the
// disk, renames it over the target and flushes the folder, so the target is
// always either the old file or the new one, whole, also after a power cut.
// With TLinks::Follow a symbolic link is followed: its target is replaced
// and the link stays. With TLinks::Refuse a link in the file's place is not
// written through: the write fails and says so. With TLinks::Replace
// whatever stands at the name (a link, a pipe, a file) is replaced by the
// new file, never followed or written into. The target keeps its mode
// (and owner where the process may set it); a new file gets 0666 less the
// umask. place, when given, puts the new file (its temporary name first,
// then the target) in the target's place instead of the rename once it is
// on the disk: false stops the write there, with errno or error saying why.
// On failure nothing is left behind and error says why.
enum class TLinks { Follow, Refuse, Replace };
using TPlace = std::function<bool(const std::string& temp, const std::string& target)>;
bool WriteFileWhole(const std::string& fileName, const std::function<bool(FILE*)>& write, std::string& error,
                    TLinks links = TLinks::Follow, const TPlace& place = nullptr);
bool WriteTextFile(const std::string& fileName, const std::string& text, std::string& error,
                   TLinks links = TLinks::Follow);

// A folder flush that failed after the file itself was written: the rename
// or removal stands but may not outlive a power cut. The game logs it; by
// default it goes to standard error.
using TFlushReport = void (*)(const std::string& line);
void ReportFlushFailuresTo(TFlushReport report);

// The file a write to fileName replaces: fileName itself, or the end of its
// chain of symbolic links (relative links from their own folder).
std::string WriteTarget(const std::string& fileName);
// The temporary files WriteFileWhole makes for fileName are named
// <target>.tmp-<pid>-<start>-XXXXXX: the writing process and when it
// started (the system's count since boot), so that another program can tell
// whether its writer is gone. MakeTemporary creates one, open to write,
// with temp set to its name; -1 with errno set on failure.
int MakeTemporary(const std::string& target, std::string& temp);
// The temporary files a stopped writer left beside fileName (beside the
// end of its links): only those whose name says their writer, a writer no
// longer running. One that holds nothing but what the file holds (or
// nothing at all) is removed; one that holds another world is kept under
// the kept naming (<stem>-left-<date>-<time>.txt), KeptAs its new name
// (or empty with Why when no name could be had: then it stays).
struct TLeftTemporary {
  std::string File;
  bool Removed = false;
  std::string KeptAs, Why;
};
std::vector<TLeftTemporary> CleanLeftTemporaries(const std::string& fileName);
// Removes the file (not a link's target) and flushes its folder; true when
// it is gone.
bool RemoveFile(const std::string& fileName);
// The folder that holds fileName ("." for a bare name, "/" at the root),
// and the name without its folder.
std::string FolderOf(const std::string& fileName);
std::string BaseOf(const std::string& fileName);
// The name a copy kept beside file starts with: file without its ".txt",
// the label and the time, as in map-outside-20261217-214501.
std::string KeptStem(const std::string& file, const std::string& label, time_t when);
// The n-th name of a kept copy (from 1): <stem>.txt, then <stem>-n.txt.
std::string KeptName(const std::string& stem, int n);
// Names tried for one kept copy before giving up.
const int MaxKeptNames = 100;
// Renames from to to unless to exists (a file, a link, anything): never
// replaces; false with errno set (EEXIST when to is there).
bool MoveWithoutReplacing(const std::string& from, const std::string& to);
// Gives file the first free kept name beside `beside` (KeptStem's, then
// -2, -3...), never replacing anything there: the one routine every kept
// copy is named by. The new name, or "" with error saying why.
std::string MoveToKeptName(const std::string& file, const std::string& beside, const std::string& label, time_t when,
                           std::string& error);
// The local time when as strftime's format gives it.
std::string TimeText(time_t when, const char* format = "%Y-%m-%d %H:%M:%S");
// Flushes the folder that holds fileName, so a rename or a removal in it
// outlives a power cut.
bool FlushFolderOf(const std::string& fileName);
