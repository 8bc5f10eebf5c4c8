/*
 * Reads a PNG through libpng's simplified API, converting the pixels to packed 8-bit RGB.
 */
#include "support/png_read.h"

#include <png.h>

namespace testsupport {

std::optional<RgbPicture> read_png(const std::string& path) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, path.c_str())) return std::nullopt;
  image.format = PNG_FORMAT_RGB;
  RgbPicture picture;
  // The size follows from width, height and format, so the format must be set first.
  picture.rgb.resize(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, picture.rgb.data(), 0, nullptr)) {
    png_image_free(&image);
    return std::nullopt;
  }
  picture.width = int(image.width);
  picture.height = int(image.height);
  return picture;
}

}  // namespace testsupport
