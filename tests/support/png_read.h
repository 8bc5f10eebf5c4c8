// Reading PNG files back in tests, as 8-bit RGB rows top-down.
#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct RgbPicture {
  int width = 0, height = 0;
  std::vector<uint8_t> rgb;  // width * height * 3 bytes
  const uint8_t* at(int x, int y) const { return rgb.data() + (size_t(y) * width + x) * 3; }
};

// Nothing when the file is missing or not a PNG.
std::optional<RgbPicture> read_png(const std::string& path);

}  // namespace testsupport
