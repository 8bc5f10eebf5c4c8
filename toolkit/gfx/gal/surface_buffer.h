// The buffer of a surface that one output draws on, and the planar YUV image
// such a buffer holds in the YUV display modes.
#pragma once
#include <cstdint>

#include "lumgui/gal.h"

struct SurfaceBuffer {
  uint8_t* pixels;
  int width, height, pitch, y_pitch;
};

// The first buffer for the main output, the second for any other.
SurfaceBuffer ChooseSurfaceBuffer(const Surface* surface, int output);

// A planar image: Y bytes one per pixel, one chroma sample for every 2 x 2
// pixels, samples next to each other (pairs U, V in pixel mode 17).
struct YuvPlanes {
  uint8_t* y;
  uint8_t* u;  // with interleaved chroma: the U, V pairs
  uint8_t* v;  // null with interleaved chroma
  int y_pitch;
  int chroma_pitch;
  int chroma_rows, chroma_columns;  // samples of each kind
  bool interleaved;
};

enum class BufferLayout { kPixels, kPlanes, kUnusable };

// kPlanes in the YUV display modes (pixel modes above 4) for a buffer the
// display engine laid out as planes (it has a Y pitch); kUnusable when such
// planes would not fit in the buffer; kPixels otherwise (memory surfaces).
BufferLayout LayoutOfBuffer(const SurfaceBuffer& buffer, YuvPlanes* planes);

// Studio-range YUV to 8-bit colour components, each clamped to 0..255.
void YUVToRGB(int y, int u, int v, uint8_t* r, uint8_t* g, uint8_t* b);
