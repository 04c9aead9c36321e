/*
 * Opens the /proc files anew for each call and parses them as text, so no figure is kept from one
 * call to the next.
 */
#include "bench/procfs.h"

#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>

long ProcessStatusKb(const std::string& key) {
  std::ifstream status("/proc/self/status");
  for (std::string word; status >> word;) {
    long kb = 0;
    // The whole word has to match, colon included; the number after it is taken and the unit left
    // unread.
    if (word == key && status >> kb) return kb;
  }
  return -1;
}

double MsSinceProcessStart() {
  // Field 22 of /proc/self/stat: the start in clock ticks after boot.
  std::ifstream in("/proc/self/stat");
  std::string stat((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  // The program name in field 2 may itself hold spaces or parentheses, so counting starts behind
  // the last one, at field 3.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return 0;
  const char* p = stat.c_str() + close + 2;
  unsigned long long start = 0;
  for (int field = 3; field <= 22 && *p; ++field) {
    if (field == 22) start = strtoull(p, nullptr, 10);
    p = strchr(p, ' ');
    if (!p) return 0;
    ++p;
  }
  std::ifstream uptime("/proc/uptime");  // seconds since boot
  double upSeconds = 0;
  uptime >> upSeconds;
  // At 100 ticks a second, a start of 5000 and an uptime of 50.25 s give 50250 - 50000 = 250 ms.
  return 1e3 * upSeconds - 1e3 * static_cast<double>(start) / sysconf(_SC_CLK_TCK);
}

std::string LoadAverage() {
  std::ifstream in("/proc/loadavg");
  std::string a, b, c;
  in >> a >> b >> c;
  return a + " " + b + " " + c;
}

std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line))
    if (line.compare(0, 10, "model name") == 0) return line.substr(line.find(':') + 2);
  return "unknown";
}
