// Files read whole, never waited on: the data generator and vornamap read
// their stamps, extensions and worlds through it.
#pragma once
#include <cstddef>
#include <string>

// Said when the name holds a pipe, a device or a folder.
extern const char* const NotRegularFile;

// The file's bytes, read without blocking on it: false, with why, when it is
// missing (missing set), not a regular file, larger than maxBytes or grows
// past them while it is read.
bool ReadWhole(const std::string& file, size_t maxBytes, std::string& bytes, bool& missing, std::string& why);
