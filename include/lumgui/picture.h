// The picture record every picture loader fills: the file's own pixels, rows
// and colour order as decoded, before any conversion to a screen format.
#pragma once
#include <cstdint>

// Flag bits.
#define PICFLAG_ORDER_MASK 0x0F  // colour order of 24- and 32-bit pixels, below
#define PICFLAG_FLOW_DOWN 0x10
#define PICFLAG_FLOW_UP 0x20
#define PICFLAG_TRANSPARENT 0x100
#define PICFLAG_CONST_ALPHA 0x200
#define PICFLAG_ALPHA_CHANNEL 0x400
#define PICFLAG_RGB3 0x1000
#define PICFLAG_RGB4 0x2000
#define PICFLAG_GRAYSCALE 0x10000
#define PICFLAG_SCANLINE 0x20000

// Colour-order codes (flags & PICFLAG_ORDER_MASK), bytes in memory order.
#define PICORDER_RGB 3
#define PICORDER_BGR 4
#define PICORDER_RGBA 5

struct MyBitmap {
  uint32_t flags;
  uint32_t frames;  // images stored one after another in pixels
  uint8_t depth;    // bits per pixel: 1, 4, 8, 24 or 32
  uint8_t alpha;    // whole-picture alpha with PICFLAG_CONST_ALPHA
  uint8_t reserved[2];
  // With PICFLAG_TRANSPARENT: a palette index up to 8 bits, else the three
  // colour bytes in the picture's colour order (byte 0 first).
  uint32_t transparent;
  int32_t width, height;
  int32_t pitch;       // bytes per row
  int32_t frame_size;  // bytes of one frame; read only when frames > 1
  uint8_t* pixels;     // pitch x height bytes, or one row in scan-line mode
};
