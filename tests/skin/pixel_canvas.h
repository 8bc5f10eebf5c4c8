// Expected pictures for the painter tests: pixels laid down in drawing order
// (later ones over earlier ones), compared with what a screen holds.
#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <utility>

using PixelMap = std::map<std::pair<int, int>, uint32_t>;

class Canvas {
 public:
  // Both ends inclusive.
  Canvas& Row(int x0, int x1, int y, uint32_t colour);
  Canvas& Column(int x, int y0, int y1, uint32_t colour);
  Canvas& Box(int x0, int x1, int y0, int y1, uint32_t colour);
  Canvas& Pixel(int x, int y, uint32_t colour);
  const PixelMap& pixels() const { return pixels_; }

 private:
  PixelMap pixels_;
};

// The pixels of a width x height area that differ from the ground colour.
PixelMap ReadPixels(int width, int height, uint32_t ground, const std::function<uint32_t(int, int)>& pixel);
// "(x,y)=colour ..." of the pixels where the two differ, for failure messages.
std::string Difference(const PixelMap& actual, const PixelMap& expected);
