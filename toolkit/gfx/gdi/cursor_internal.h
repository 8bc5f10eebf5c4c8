// Sizes shared by the cursor's reader and its drawing.
#pragma once
#include <cstdint>

#include "lumgui/gal.h"

// Bytes of one 32-pixel row in the format (1-bit rows 4, 4-bit rows 16),
// rounded up to 4.
inline uint32_t CursorPitch(const PixelFormat* format) {
  uint32_t bits = format ? format->bits_per_pixel : 32;
  uint32_t bytes = bits >= 8 ? 32u * format->bytes_per_pixel : (32u * bits + 7) / 8;
  return (bytes + 3) & ~3u;
}

inline uint32_t CursorBufferSize(const PixelFormat* format) { return 32 * CursorPitch(format); }

struct Cursor;
// Whether the cursor was made and not yet destroyed.
bool IsLiveCursor(const Cursor* cursor);
// A cursor about to be freed stops being shown, the default or a system cursor.
void ForgetCursor(const Cursor* cursor);
