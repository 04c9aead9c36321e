/*
 * Moves RGBA pictures between memory and PNG files with libpng's simplified interface, which
 * reports errors by return value and a message in the png_image. Reading checks the size from the
 * header before it allocates pixels, while writing hands a callback to the routine that fits the
 * kind of output.
 */
#include "tools/vornamap/Png.h"

#include <png.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>

#include "shell/Files.h"
#include "world/file/SafeWrite.h"

bool ReadPng(const std::string& fileName, int maxSide, TPicture& picture, std::string& error) {
  FILE* file = OpenInputFile(fileName, error);
  if (!file) {
    error = fileName + ": " + error;
    return false;
  }
  png_image image;
  // libpng requires a zeroed struct with its version set before reading begins.
  memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  const bool begun = png_image_begin_read_from_stdio(&image, file);
  if (!begun) {
    error = fileName + ": not a PNG picture (" + image.message + ")";
    fclose(file);
    return false;
  }
  // Only the header has been read, so an oversized picture is refused before four bytes per pixel
  // are allocated.
  if (image.width > unsigned(maxSide) || image.height > unsigned(maxSide)) {
    error = fileName + ": " + std::to_string(image.width) + " x " + std::to_string(image.height) +
            " pixels is larger than " + std::to_string(maxSide) + " x " + std::to_string(maxSide);
    png_image_free(&image);
    fclose(file);
    return false;
  }
  // Set after the header is read, which fills in the file's own format; libpng then converts to
  // the four bytes per pixel that TPicture holds.
  image.format = PNG_FORMAT_RGBA;
  picture = TPicture(int(image.width), int(image.height));
  // The row stride of 0 means tightly packed rows. On failure the caller's picture has already
  // been replaced.
  const bool read = png_image_finish_read(&image, nullptr, picture.Pixels.data(), 0, nullptr);
  if (!read) {
    error = fileName + ": broken PNG picture (" + image.message + ")";
    png_image_free(&image);
  }
  fclose(file);
  return read;
}

bool WritePng(const std::string& fileName, const TPicture& picture, std::string& error, TOutput output) {
  const auto write = [&](FILE* file) {
    png_image image;
    memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = unsigned(picture.Width);
    image.height = unsigned(picture.Height);
    image.format = PNG_FORMAT_RGBA;
    image.flags = PNG_IMAGE_FLAG_FAST;  // a large render otherwise spends a second compressing
    if (png_image_write_to_stdio(&image, file, 0, picture.Pixels.data(), 0, nullptr)) return true;
    error = fileName + ": cannot write the PNG picture (" + image.message + ")";
    return false;
  };
  return output == TOutput::Side ? WriteSideFile(fileName, write, error) : WriteFileWhole(fileName, write, error);
}

