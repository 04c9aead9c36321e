/*
 * Gives tests their scratch folders, TGA files, captured log lines and an OpenGL window to read
 * pixels from. LogCapture opens the shared Log inside its own temporary folder and reads the text
 * back from disk at each call. The window lives in the shared SDLSystem and outlasts the test that
 * opened it; the pixel readers take the back buffer, so they must run before the buffers are
 * swapped.
 */
#include "tests/support/testsupport.h"

#include <GL/gl.h>
#include <SDL/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

#include "shell/KebSdlMain.h"
#include "shell/Logger.h"

TempDir::TempDir() {
  char pattern[] = "/tmp/vorna-test-XXXXXX";
  const char* made = mkdtemp(pattern);
  Path = made ? made : "/tmp";
}

// Only a folder with the constructor's own prefix is removed. When mkdtemp failed, Path is /tmp
// itself, and this check keeps it from being wiped.
TempDir::~TempDir() {
  if (Path.rfind("/tmp/vorna-test-", 0) == 0) {
    std::string cmd = "rm -rf '" + Path + "'";
    int ignored = system(cmd.c_str());
    (void)ignored;
  }
}

std::string TgaBytes(int width, int height, int depth, bool topRowFirst, const PixelFn& pixel) {
  std::string out(18, '\0');
  out[2] = 2;  // uncompressed true colour
  // Sizes go low byte first: a width of 300 is stored as 44, then 1.
  out[12] = static_cast<char>(width & 0xFF);
  out[13] = static_cast<char>((width >> 8) & 0xFF);
  out[14] = static_cast<char>(height & 0xFF);
  out[15] = static_cast<char>((height >> 8) & 0xFF);
  out[16] = static_cast<char>(depth);
  // The low bits give the number of alpha bits, and 0x20 says that the top row comes first.
  out[17] = static_cast<char>((depth == 32 ? 8 : 0) | (topRowFirst ? 0x20 : 0));
  for (int i = 0; i < height; ++i)
    for (int x = 0; x < width; ++x) {
      // The painter always counts y from the top. In a file of 4 rows stored bottom first, the
      // first row written is y = 3.
      const Rgba p = pixel(x, topRowFirst ? i : height - 1 - i);
      out += {static_cast<char>(p.b), static_cast<char>(p.g), static_cast<char>(p.r)};
      if (depth == 32) out += static_cast<char>(p.a);
    }
  return out;
}

void WriteTga(const std::string& path, int width, int height, bool alpha, const PixelFn& pixel) {
  WriteFile(path, TgaBytes(width, height, alpha ? 32 : 24, false, pixel));
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream out(path, std::ios::binary);
  out << bytes;
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

LogCapture::LogCapture() { Log.Open(Dir.File("test.bin")); }

LogCapture::~LogCapture() { Log.Close(); }

// Text after the last CR LF is left out, so a line without its ending does not count.
std::vector<std::string> LogCapture::Lines() const {
  std::vector<std::string> lines;
  std::string text = ReadFile(Dir.File("test.log"));
  size_t start = 0;
  for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2)
    lines.push_back(text.substr(start, end - start));
  return lines;
}

// Cuts off what stands before the message: "*** ERROR *** : @ x MSG : y" becomes "MSG : y". An
// error line without that mark is kept whole.
std::vector<std::string> LogCapture::Errors() const {
  std::vector<std::string> errors;
  for (const std::string& line : Lines()) {
    if (line.rfind("*** ERROR *** : @ ", 0) != 0) continue;
    size_t msg = line.find(" MSG : ");
    errors.push_back(msg == std::string::npos ? line : line.substr(msg + 1));
  }
  return errors;
}

bool OpenTestWindow(int width, int height) {
  // One window per test process: SDL 1.2 does not always come back after
  // its video is shut down and started again.
  static int openWidth = 0, openHeight = 0;
  if (SDL_WasInit(SDL_INIT_VIDEO) && SDLSystem.Screen && width == openWidth && height == openHeight) return true;
  if (!getenv("DISPLAY")) return false;
  if (!SDL_WasInit(SDL_INIT_VIDEO) && SDL_Init(SDL_INIT_VIDEO) < 0) {
    fprintf(stderr, "OpenTestWindow: %s\n", SDL_GetError());
    return false;
  }
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 16);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
  SDLSystem.Width = width;
  SDLSystem.Height = height;
  SDLSystem.VideoFlags = SDL_OPENGL;
  if (!SDLSystem.OpenScreen()) {
    fprintf(stderr, "OpenTestWindow: %s\n", SDL_GetError());
    return false;
  }
  // The size is noted only after the window has opened, since the early return above relies on it.
  openWidth = width;
  openHeight = height;
  return true;
}

// Leaves the window up, so the next OpenTestWindow of the same size returns at once.
void CloseTestWindow() {}

Rgba ReadPixel(int x, int y) {
  Rgba p{};
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  // OpenGL counts y from the bottom of the window. The four bytes land straight in the Rgba, so
  // its fields must stay single bytes in the order r, g, b, a.
  glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &p);
  return p;
}

void SaveScreenshot(const std::string& path, int width, int height) {
  std::vector<unsigned char> rgb(static_cast<size_t>(width) * height * 3);
  // The default alignment of 4 would pad a row of 5 pixels from 15 bytes to 16 and write past the
  // end of rgb.
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadBuffer(GL_BACK);
  glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, rgb.data());
  FILE* f = fopen(path.c_str(), "wb");
  if (!f) return;
  fprintf(f, "P6\n%d %d\n255\n", width, height);
  // OpenGL gives the bottom row first and PPM wants the top one, so the rows are written
  // backwards.
  for (int y = height - 1; y >= 0; --y) fwrite(&rgb[static_cast<size_t>(y) * width * 3], 1, width * 3, f);
  fclose(f);
}
