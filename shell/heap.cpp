#include <malloc.h>

#include "shell/ShellSteps.h"

// The software renderer takes a buffer of some megabytes for each display
// list it plays and gives it back afterwards. With the C library's default,
// the freed top of the heap goes back to the system every time and the next
// list faults it in page by page again: in a forest that doubled the frame.
void KeepFreedHeap() { mallopt(M_TRIM_THRESHOLD, 64 << 20); }
