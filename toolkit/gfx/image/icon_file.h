// Reading one image of an icon file: its size, depth, palette and the XOR and
// AND rows as stored (bottom-up), before any conversion to a device format.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

#include "lumgui/gal.h"
#include "lumgui/image.h"

struct IconImageData {
  int width = 0, height = 0;
  int bits_per_pixel = 0;     // 0 to 8, as the image header gives it
  ColorEntry palette[256]{};  // red, green, blue; the entries the file holds
  std::vector<uint8_t> rows;  // height XOR rows, then height AND rows
  size_t xor_bytes = 0;       // where the AND rows start

  const uint8_t* xor_rows() const { return rows.data(); }
  const uint8_t* and_rows() const { return rows.data() + xor_bytes; }
};

// Bytes of one stored row: the colours at bits_per_pixel, and the mask.
uint32_t IconXorRowBytes(int width, int bits_per_pixel);
uint32_t IconMaskRowBytes(int width);

// Reads the image of directory entry index (clamped to the entries there
// are) from the stream's start. False when a rule of the format is broken or
// the stream ends before the data it describes.
bool ReadIconImage(RWStream* stream, int index, IconImageData* image);

// Whether the icon was made and not yet destroyed.
struct Icon;
bool IsLiveIcon(const Icon* icon);
