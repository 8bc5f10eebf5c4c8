// The picture record that windows, controls and pages pass around: pixels
// already in a surface's format, with optional colour key and alpha.
#pragma once
#include <cstdint>

#include "lumgui/gal.h"

// Type bits.
#define BMF_RUN_CODED 0x01
#define BMF_PIXEL_ALPHA 0x02
#define BMF_CONST_ALPHA 0x04
#define BMF_COLOR_KEY 0x10
#define BMF_OWN_FORMAT 0x20

struct Bitmap {
  uint8_t type;
  uint8_t bits_per_pixel;
  uint8_t bytes_per_pixel;  // 1 to 4
  uint8_t alpha;            // whole-bitmap alpha with BMF_CONST_ALPHA
  uint32_t color_key;       // transparent pixel with BMF_COLOR_KEY
  uint32_t width, height;
  uint32_t pitch;           // rows top-down; pixel x of row y at pixels + y * pitch + x * bytes
  uint8_t* pixels;
  uint8_t* y_plane;  // YUV display modes only, else null
  uint8_t* u_plane;
  uint8_t* v_plane;
  PixelFormat* alpha_format;  // per-pixel alpha layout; owned with BMF_OWN_FORMAT
};

// ---- Box transfers between surfaces and bitmaps ------------------------------
// No lock is taken: callers hold the output's screen lock (and the cursor
// lock on the screen surface).

// Copies a rectangle of the current output's buffer into the bitmap,
// allocating its pixels when it has none. 0; -1 for an empty rectangle or
// when memory fails ("Out of memory" on standard error). Only the part inside
// the surface is copied; the rest of the bitmap stays as it was.
int GetBoxFromSurface(Surface* surface, const SurfaceRect* rect, Bitmap* bitmap);
// Draws the bitmap at (rect->x, rect->y) (or (0, 0) for null) into the
// output's buffer within the surface's clip rectangle, with colour key and
// alpha; threshold makes per-pixel alpha act as on (>= 127) or off. 0, or -1
// when a blend is asked of a 1-byte format.
int PutBoxToSurface(Surface* surface, const SurfaceRect* rect, const Bitmap* bitmap, int output,
                    int threshold);

// The blending routines of the put: w pixels by rows rows, source rows with
// the bitmap's pitch, destination rows with the output buffer's pitch.
// -1 on a 1-byte format, else 0.
int PutBoxPixelAlpha(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int rows,
                     const Bitmap* bitmap, int output);
int PutBoxPixelAlphaThreshold(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int rows,
                              const Bitmap* bitmap, int output);
int PutBoxPixelAlphaKeyed(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int rows,
                          const Bitmap* bitmap, int output);
int PutBoxConstAlpha(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int rows,
                     const Bitmap* bitmap, int output);
int PutBoxConstAlphaKeyed(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int rows,
                          const Bitmap* bitmap, int output);
void CopyPlaneRow(int length, const uint8_t* src, uint8_t* dst);
