/*
 * Writes and reads 8-bit RGB pictures through libpng's simplified API, both ways with tightly
 * packed rows.
 */
#include "tests/game/pngfile.h"

#include <png.h>

bool WritePng(const std::string& path, const TPicture& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width);
  image.height = static_cast<png_uint_32>(picture.Height);
  image.format = PNG_FORMAT_RGB;
  // The zero stride means rows without padding, so Rgb must hold Width * Height * 3 bytes.
  return png_image_write_to_file(&image, path.c_str(), 0, picture.Rgb.data(), 0, nullptr) != 0;
}

bool ReadPng(const std::string& path, TPicture& picture) {
  picture = TPicture();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  // Set after the header is read, which fills in the file's own format, and before PNG_IMAGE_SIZE,
  // which depends on it: 5 x 2 pixels take 30 bytes.
  image.format = PNG_FORMAT_RGB;
  std::vector<unsigned char> rgb(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  picture.Width = static_cast<int>(image.width);
  picture.Height = static_cast<int>(image.height);
  // Swapped in only after a full decode, so a failed read leaves the picture empty.
  picture.Rgb.swap(rgb);
  return true;
}
