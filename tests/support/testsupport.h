// Helpers shared by the tests: temporary folders, log capture and a small
// real GL window.
#pragma once
#include <unistd.h>

#include <functional>
#include <string>
#include <vector>

#include "bench/procfs.h"

// A fresh empty folder under /tmp, removed when the object goes.
struct TempDir {
  TempDir();
  ~TempDir();
  std::string Path;
  std::string File(const std::string& name) const { return Path + "/" + name; }
};

void WriteFile(const std::string& path, const std::string& bytes);
std::string ReadFile(const std::string& path);

// Points the process log at a file in its own temporary folder for the
// lifetime of the object; Lines() gives what was logged, without CR LF.
struct LogCapture {
  LogCapture();
  ~LogCapture();
  std::vector<std::string> Lines() const;
  // The "MSG : ... IN : ..." part of each error line.
  std::vector<std::string> Errors() const;
  TempDir Dir;
};

// An error line as Errors() gives it.
inline std::string Err(const std::string& message, const std::string& location) {
  return "MSG : " + message + " IN : " + location;
}

// A read that waits on a pipe (without O_NONBLOCK, for a writer) would hang
// the test program for ever: while this lives, such a fault ends the
// program after 30 seconds instead.
struct TWatchdog {
  TWatchdog() { alarm(30); }
  ~TWatchdog() { alarm(0); }
};

// The most address space this process has held, in kB.
inline long PeakMemoryKb() { return ProcessStatusKb("VmPeak:"); }

// Opens SDL video and a GL window of the given size (default 256 x 256) with
// a depth buffer, or keeps the one already open at that size (its GL context
// and state carry over between tests). False when no display is available.
bool OpenTestWindow(int width = 256, int height = 256);
void CloseTestWindow();  // kept for symmetry; the window lives until exit

// Reads the back buffer's pixel (x, y from the bottom left) as RGBA.
struct Rgba {
  unsigned char r, g, b, a;
};
Rgba ReadPixel(int x, int y);

// The one TGA fixture writer: an uncompressed true-colour picture of depth
// 24 or 32 (with alpha), pixel(x, y) with y = 0 the picture's top row,
// stored bottom row first (the format's usual origin) or top row first.
using PixelFn = std::function<Rgba(int x, int y)>;
std::string TgaBytes(int width, int height, int depth, bool topRowFirst, const PixelFn& pixel);
void WriteTga(const std::string& path, int width, int height, bool alpha, const PixelFn& pixel);

// Saves the current GL frame (back buffer) as a binary PPM file.
void SaveScreenshot(const std::string& path, int width, int height);
