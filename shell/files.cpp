/*
 * Answers whether a path is a regular file, links followed, and upper-cases ASCII letters only.
 */
#include "shell/Files.h"

#include <sys/stat.h>

bool FileExists(const std::string& name) {
  struct stat info;
  return stat(name.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

std::string AsciiUpper(std::string text) {
  for (char& c : text)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return text;
}
