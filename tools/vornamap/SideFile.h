// Files vornamap writes on its own beside an output, and the files it reads
// from a world's folder: both may be anyone's, so neither goes through what
// is planted there.
#pragma once
#include <cstdio>
#include <functional>
#include <string>

// An output the user named is written through a link in its place, as cp
// does; a side file (the tileset beside a TMX) replaces whatever is there.
enum class TOutput { Named, Side };

// Writes a new temporary file in fileName's folder, flushes it and renames it
// over the name: a link, pipe or file there is replaced, never followed or
// written into; a folder there is refused. On failure nothing is left behind
// and error says why.
bool WriteSideFile(const std::string& fileName, const std::function<bool(FILE*)>& write, std::string& error);
bool WriteSideText(const std::string& fileName, const std::string& text, std::string& error);

// Opens a file to read without waiting on it: a pipe, device, socket or
// folder of the name gives -1 with reason saying what it is ("a named pipe,
// not a regular file: not read"), without the file's name. A regular file's
// descriptor comes back blocking as usual.
int OpenInput(const std::string& fileName, std::string& reason);
const char* const NoSuchFile = "no such file";
// The same as a stream; null with reason on failure.
FILE* OpenInputFile(const std::string& fileName, std::string& reason);
