/*
 * Builds expected pictures as maps from position to colour and compares them with what a screen
 * holds. The drawing calls all reduce to Box, which overwrites map entries, so call order decides
 * which colour stays. ReadPixels leaves out ground pixels, so a canvas pixel laid down in the
 * ground colour can never match.
 */
#include "pixel_canvas.h"

#include <cstdio>

Canvas& Canvas::Row(int x0, int x1, int y, uint32_t colour) { return Box(x0, x1, y, y, colour); }

Canvas& Canvas::Column(int x, int y0, int y1, uint32_t colour) { return Box(x, x, y0, y1, colour); }

Canvas& Canvas::Box(int x0, int x1, int y0, int y1, uint32_t colour) {
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) pixels_[{x, y}] = colour;
  return *this;
}

Canvas& Canvas::Pixel(int x, int y, uint32_t colour) { return Box(x, x, y, y, colour); }

PixelMap ReadPixels(int width, int height, uint32_t ground, const std::function<uint32_t(int, int)>& pixel) {
  PixelMap found;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x)
      if (uint32_t p = pixel(x, y); p != ground) found[{x, y}] = p;
  return found;
}

std::string Difference(const PixelMap& actual, const PixelMap& expected) {
  std::string out;
  char buffer[64];
  auto note = [&](std::pair<int, int> at, const PixelMap& in, const char* which) {
    auto it = in.find(at);
    std::snprintf(buffer, sizeof buffer, "(%d,%d) %s %06X; ", at.first, at.second, which,
                  it == in.end() ? 0u : unsigned(it->second));
    out += buffer;
  };
  // A pixel drawn in the wrong colour is noted once, with the drawn colour; the second loop adds
  // only positions absent from the actual map.
  for (const auto& [at, colour] : actual)
    if (auto it = expected.find(at); it == expected.end() || it->second != colour) note(at, actual, "drew");
  for (const auto& [at, colour] : expected)
    if (!actual.count(at)) note(at, expected, "missing");
  return out.substr(0, 2000);
}
