// What the kernel says of this process and machine under /proc: the bench
// reads them, and the tests read the memory figures too.
#pragma once
#include <string>

// A field of /proc/self/status in kB ("VmRSS:", "VmHWM:"), -1 when it is
// not there.
long ProcessStatusKb(const std::string& key);
inline long ResidentKb() { return ProcessStatusKb("VmRSS:"); }
inline long PeakResidentKb() { return ProcessStatusKb("VmHWM:"); }

// Milliseconds from the process's start to now, from the kernel's start time
// of the process (10 ms steps) and the time since boot.
double MsSinceProcessStart();
// The 1, 5 and 15 minute load averages as the kernel writes them.
std::string LoadAverage();
// The first processor's model name, "unknown" without one.
std::string CpuModel();
