// Writing RGB pictures as PNG files (frame shots of the back ends and tools).
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "host/host.h"

namespace host {

// rgb holds width * height * 3 bytes, rows top-down. False with a one-line
// reason in error when the file cannot be written.
bool write_png(const std::string& path, int width, int height, const std::vector<uint8_t>& rgb, std::string& error);

// Red, green and blue of a pixel value in the given format; channels narrower
// than 8 bits widen by bit replication (a full channel gives 255). Palette
// formats look the value up in palette (256 entries); past it gives black.
void pixel_to_rgb(const FrameFormat& format, uint32_t pixel, const PaletteEntry* palette, uint8_t rgb[3]);

// The whole frame as RGB bytes, rows top-down.
std::vector<uint8_t> frame_to_rgb(const FrameFormat& format, const uint8_t* pixels, const PaletteEntry* palette);

// Reads the pixel value at (x, y) of a frame in memory (1 to 4 bytes, host order).
uint32_t read_pixel(const FrameFormat& format, const uint8_t* pixels, int x, int y);

}  // namespace host
