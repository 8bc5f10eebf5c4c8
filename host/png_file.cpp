// PNG output through libpng, and the pixel reading it needs.
#include "host/png_file.h"

#include <png.h>

#include <bit>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>

namespace host {

namespace {

// Lets unique_ptr close the file on every return path.
struct FileCloser {
  void operator()(FILE* f) const { std::fclose(f); }
};

// The mask's bits must be adjacent. For mask 0x7C00 and a channel value of 16, the loop runs twice
// and builds 16 * 32 + 16 = 528 in 10 bits; dropping the lowest 2 gives 132.
uint8_t widen_channel(uint32_t pixel, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = std::countr_zero(mask);
  int bits = std::popcount(mask);
  uint32_t value = (pixel & mask) >> shift;
  // Wider channels keep their top 8 bits: 1023 in 10 bits gives 255.
  if (bits >= 8) return uint8_t(value >> (bits - 8));
  // Repeat the channel's bits from the top down until 8 are filled.
  uint32_t wide = 0;
  for (int filled = 0; filled < 8; filled += bits) wide = (wide << bits) | value;
  // The number of bits the loop filled, a multiple of the channel width: 5 gives 10, 6 gives 12.
  int total = ((7 + bits) / bits) * bits;
  return uint8_t(wide >> (total - 8));
}

}  // namespace

void pixel_to_rgb(const FrameFormat& format, uint32_t pixel, const PaletteEntry* palette, uint8_t rgb[3]) {
  if (format.rmask == 0 && format.gmask == 0 && format.bmask == 0) {
    if (!palette || pixel > 255) {
      rgb[0] = rgb[1] = rgb[2] = 0;
      return;
    }
    rgb[0] = palette[pixel].r;
    rgb[1] = palette[pixel].g;
    rgb[2] = palette[pixel].b;
    return;
  }
  rgb[0] = widen_channel(pixel, format.rmask);
  rgb[1] = widen_channel(pixel, format.gmask);
  rgb[2] = widen_channel(pixel, format.bmask);
}

// The coordinates are not checked here. Bytes are taken from the highest address down, so 11 22 33
// in hex reads as 0x332211.
uint32_t read_pixel(const FrameFormat& format, const uint8_t* pixels, int x, int y) {
  const uint8_t* p = pixels + size_t(y) * format.pitch + size_t(x) * format.bytes_per_pixel;
  uint32_t value = 0;
  // Frames hold pixels in host order; this layer runs on little-endian hosts.
  for (int i = format.bytes_per_pixel - 1; i >= 0; --i) value = (value << 8) | p[i];
  return value;
}

std::vector<uint8_t> frame_to_rgb(const FrameFormat& format, const uint8_t* pixels, const PaletteEntry* palette) {
  std::vector<uint8_t> rgb(size_t(format.width) * format.height * 3);
  uint8_t* out = rgb.data();
  for (int y = 0; y < format.height; ++y)
    for (int x = 0; x < format.width; ++x, out += 3)
      pixel_to_rgb(format, read_pixel(format, pixels, x, y), palette, out);
  return rgb;
}

bool write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error) {
  // The row pointers below reach into rgb, so it must hold the full picture before libpng reads
  // it.
  if (width <= 0 || height <= 0 || rgb.size() < size_t(width) * height * 3) {
    error = "no picture to write to " + path;
    return false;
  }
  std::unique_ptr<FILE, FileCloser> file(std::fopen(path.c_str(), "wb"));
  if (!file) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png ? png_create_info_struct(png) : nullptr;
  if (!info) {
    // Covers both failures: libpng accepts a null write struct here, and no info struct exists
    // yet.
    png_destroy_write_struct(&png, nullptr);
    error = "out of memory writing " + path;
    return false;
  }
  // Both rows and file are constructed before setjmp, so a jump back to it skips no destructor and
  // they are released on return.
  std::vector<png_bytep> rows(height);
  for (int y = 0; y < height; ++y) rows[y] = const_cast<png_bytep>(rgb.data() + size_t(y) * width * 3);
  // With no error handler given, libpng reports failures in the calls below by jumping back here
  // with a nonzero result.
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    error = "cannot encode " + path;
    return false;
  }
  png_init_io(png, file.get());
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  png_write_image(png, rows.data());
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  // Output may still sit in the stdio buffer, so a full disk can show up only at this flush; the
  // closer ignores the result of fclose.
  if (std::fflush(file.get()) != 0) {
    error = "cannot write " + path + ": " + std::strerror(errno);
    return false;
  }
  return true;
}

}  // namespace host
