/*
 * Writes and reads whole PNG files through libpng's simplified interface, with 4 channels meaning
 * RGBA and any other number RGB. A picture is filled in only after the whole read has succeeded.
 */
#include "tests/support/pngfile.h"

#include <png.h>

namespace {

png_uint_32 Format(int channels) { return channels == 4 ? PNG_FORMAT_RGBA : PNG_FORMAT_RGB; }

}  // namespace

bool WritePng(const std::string& path, const TPng& picture) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.Width);
  image.height = static_cast<png_uint_32>(picture.Height);
  image.format = Format(picture.Channels);
  return png_image_write_to_file(&image, path.c_str(), 0, picture.Bytes.data(), 0, nullptr) != 0;
}

bool ReadPng(const std::string& path, TPng& picture, int channels) {
  picture = TPng();
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return false;
  image.format = Format(channels);
  // PNG_IMAGE_SIZE works from image.format, so the format must be set first: 10 x 10 pixels need
  // 300 bytes as RGB and 400 as RGBA.
  std::vector<unsigned char> bytes(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) {
    png_image_free(&image);
    return false;
  }
  picture.Width = static_cast<int>(image.width);
  picture.Height = static_cast<int>(image.height);
  picture.Channels = channels == 4 ? 4 : 3;
  picture.Bytes.swap(bytes);
  return true;
}
