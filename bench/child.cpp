/*
 * Runs this executable again as a child and returns its output, or an empty string on failure or
 * when whole rejects it.
 */
#include <unistd.h>

#include <cstdio>

#include "bench/framebench.h"

std::string RunSelf(const std::string& arguments, bool (*whole)(const std::string& output)) {
  char self[4096];
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  if (n <= 0) return "";
  // readlink writes no terminating zero.
  self[n] = 0;
  const std::string cmd = std::string("'") + self + "' " + arguments;
  FILE* child = popen(cmd.c_str(), "r");
  if (!child) return "";
  std::string text;
  char line[1 << 12];
  while (fgets(line, sizeof line, child)) text += line;
  pclose(child);
  return whole(text) ? text : "";
}
