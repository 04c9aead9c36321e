// Shared by the fuzz targets: the readers take file names, so each input is
// written to a scratch file of this process first.
#pragma once
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <string>

// A scratch file name in the temp folder ending in `suffix`, one per process.
inline std::string ScratchFile(const char* suffix) {
  const char* dir = getenv("TMPDIR");
  return std::string(dir && *dir ? dir : "/tmp") + "/vorna-fuzz-" + std::to_string(getpid()) + suffix;
}

inline void WriteScratch(const std::string& name, const uint8_t* data, size_t size) {
  FILE* file = fopen(name.c_str(), "wb");
  if (!file) abort();
  if (size && fwrite(data, 1, size, file) != size) abort();
  fclose(file);
}
