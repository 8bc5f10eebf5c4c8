// A screen surface in memory with a display device that records the
// rectangles shown, and the DC system started on it; for device-context tests.
#pragma once
#include <cstdint>
#include <vector>

#include "lumgui.h"

class MemoryScreen {
 public:
  // depth 8, 15, 16, 24 or 32.
  explicit MemoryScreen(int depth, int width = 64, int height = 48);
  ~MemoryScreen();
  MemoryScreen(const MemoryScreen&) = delete;
  MemoryScreen& operator=(const MemoryScreen&) = delete;

  Surface* surface() const { return surface_; }
  uint32_t Pixel(int x, int y) const;
  void Fill(uint32_t pixel);
  // Rectangles the DCs flushed to the display, oldest first.
  static std::vector<SurfaceRect>& Flushed();

 private:
  DisplayDevice device_{};
  Surface* surface_ = nullptr;
};

// Channel masks of the packed formats the tests use.
struct FormatMasks {
  int depth;
  uint32_t r, g, b;
};
FormatMasks MasksForDepth(int depth);
// The pixel's bytes as stored (1 to 4, little-endian).
uint32_t ReadStoredPixel(const uint8_t* at, int bytes);
