// Icon files assembled in memory for the icon and system-resource tests.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace testsupport {

struct IconColor {
  uint8_t r, g, b;
};

// One image of an icon file. The directory entry's fields can be set apart
// from the image's own so that each rule can be broken alone.
struct IconImageSpec {
  int width = 16, height = 16;
  int bits = 4;                                              // the image header's depth, the one the rows use
  int entry_colors = 16, entry_planes = 1, entry_bits = -1;  // -1: bits
  int header_planes = 1;
  std::vector<IconColor> palette{};  // missing entries are black
  // Colour index (or bit) and mask bit of each pixel, top-down; null: 0.
  std::function<int(int x, int y)> color{};
  std::function<bool(int x, int y)> transparent{};
};

// Type, count and directory, then each image at the offset its entry names.
std::string IconFileBytes(const std::vector<IconImageSpec>& images, int type = 1);

// The sizes of an image's stored rows, as the format gives them.
int IconXorRowSize(int width, int bits);
int IconMaskRowSize(int width);

}  // namespace testsupport
