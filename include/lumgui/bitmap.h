// The picture record that windows, controls and pages pass around: pixels
// already in a surface's format, with optional colour key and alpha.
#pragma once
#include <cstdint>

#include "lumgui/gal.h"
#include "lumgui/types.h"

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
  uint32_t pitch;  // rows top-down; pixel x of row y at pixels + y * pitch + x * bytes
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
// allocating zeroed pixels when it has none. 0; -1, the record unchanged, for
// an empty rectangle, one wider or taller than the bitmap's own pixels or
// whose rows pass their pitch, or when memory fails ("Out of memory" on
// standard error). Only the part inside the surface is copied; the rest of
// the bitmap stays as it was.
int GetBoxFromSurface(Surface* surface, const SurfaceRect* rect, Bitmap* bitmap);
// Draws the bitmap at (rect->x, rect->y) (or (0, 0) for null) into the
// output's buffer within the surface's clip rectangle, with colour key and
// alpha; threshold makes per-pixel alpha act as on (>= 127) or off. 0, or -1
// when a blend is asked of a 1-byte format.
int PutBoxToSurface(Surface* surface, const SurfaceRect* rect, const Bitmap* bitmap, int output, int threshold);

// The blending routines of the put: w pixels by rows rows, source rows with
// the bitmap's pitch, destination rows with the output buffer's pitch.
// -1 on a 1-byte format, else 0.
int PutBoxPixelAlpha(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int rows, const Bitmap* bitmap,
                     int output);
int PutBoxPixelAlphaThreshold(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int rows, const Bitmap* bitmap,
                              int output);
int PutBoxPixelAlphaKeyed(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int rows, const Bitmap* bitmap,
                          int output);
int PutBoxConstAlpha(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int rows, const Bitmap* bitmap,
                     int output);
int PutBoxConstAlphaKeyed(Surface* surface, uint8_t* dst, const uint8_t* src, int w, int rows, const Bitmap* bitmap,
                          int output);
void CopyPlaneRow(int length, const uint8_t* src, uint8_t* dst);

// ---- Bitmaps ----------------------------------------------------------------------
// A null device context means the screen device context.

// Fills the record for the device context's pixel format. With pixels they
// are used with the given pitch (0: width x bytes per pixel) and stay the
// caller's; without, a 4-byte aligned block is allocated (and the YUV block
// in the YUV display modes). FALSE for a zero size, a pitch too small, or no
// memory (nothing kept).
BOOL InitBitmap(HDC dc, uint32_t width, uint32_t height, uint32_t pitch, uint8_t* pixels, Bitmap* bitmap);
// Depth from the DC; a BMF_PIXEL_ALPHA bitmap gets an alpha format: the
// DC's own when it has alpha or 8 bits or fewer, else one of its own
// (BMF_OWN_FORMAT). FALSE for depths other than 16, 24 and 32 or no memory.
BOOL InitBitmapPixelFormat(HDC dc, Bitmap* bitmap);
// Frees an owned alpha format.
void DeleteBitmapAlphaPixel(Bitmap* bitmap);
// Frees the owned alpha format and the pixels; in the YUV display modes the
// plane block (and pixels allocated with it), never the placeholder.
void UnloadBitmap(Bitmap* bitmap);
// 0 / FALSE outside the bitmap and for a bitmap without pixel rows.
uint32_t GetPixelInBitmap(const Bitmap* bitmap, int x, int y);
BOOL SetPixelInBitmap(const Bitmap* bitmap, int x, int y, uint32_t pixel);
// Pixels read with the DC's pixel size.
void ReplaceBitmapColor(HDC dc, Bitmap* bitmap, uint32_t old_pixel, uint32_t new_pixel);

// ---- Bitmap drawing ------------------------------------------------------------------

// w or h of 0 or less take the bitmap's; scaled when the mapped box differs.
// keyed makes per-pixel alpha act as on or off; colour-keyed bitmaps skip
// their key either way. FALSE when nothing could be drawn: an empty or
// run-coded bitmap, one of another pixel size than the DC's, a YUV-mode
// bitmap without pixel rows where rows would be read, an invisible DC, a box
// clipped away, no memory.
BOOL FillBoxWithBitmapEx(HDC dc, int x, int y, int w, int h, const Bitmap* bitmap, BOOL keyed);
inline BOOL FillBoxWithBitmap(HDC dc, int x, int y, int w, int h, const Bitmap* bitmap) {
  return FillBoxWithBitmapEx(dc, x, y, w, h, bitmap, FALSE);
}
// The skin fill: the bitmap's first, middle and last thirds along the fill
// direction (the spelling is the interface's own). FALSE, drawing nothing,
// for a length of 0 or less or a bitmap without size or pixels.
BOOL FillBoxWithBitampCombineEx(HDC dc, int x, int y, int w, int h, const Bitmap* bitmap, BOOL draw_first,
                                BOOL draw_last, BOOL vertical, BOOL keyed);
// Draws the w x h part of the bitmap at (sx, sy) at (x, y), unscaled. FALSE
// for a part reaching outside the bitmap and for bitmaps FillBoxWithBitmapEx
// refuses; TRUE when the DC is invisible or the box clipped away.
BOOL FillBoxWithBitmapPiece(HDC dc, int x, int y, int w, int h, int sx, int sy, BOOL keyed, const Bitmap* bitmap);
// The planes into buffer: width x height Y bytes, then (width/2) x
// (height/2) U and as many V (interleaved U, V in pixel mode 17).
void GetYUVFromBitmap(const Bitmap* bitmap, uint8_t* buffer);
// In the YUV display modes, the bitmap's own planes from its pixels.
void LoadGetYUVFromBitmap(Bitmap* bitmap);

// ---- Block copies and scaling -----------------------------------------------------------

// The rop argument is not used: a copy replaces the destination's pixels.
// Sizes of 0 or less take the source DC's.
void BitBlt(HDC src, int sx, int sy, int sw, int sh, HDC dst, int dx, int dy, uint32_t rop);
// Scaled through the destination's put-line primitive (its raster operation
// and transparency apply); nothing between formats of different depth.
void StretchBlt(HDC src, int sx, int sy, int sw, int sh, HDC dst, int dx, int dy, int dw, int dh, uint32_t rop);
// Copies the box into the bitmap, allocating zeroed pixels when it has
// none. TRUE also when the box lies outside the surface; FALSE, the record
// unchanged, for an empty box, a box the bitmap's own pixels cannot hold
// (wider or taller than it, or rows past its pitch) or no memory.
BOOL GetBitmapFromDC(HDC dc, int x, int y, int w, int h, Bitmap* bitmap);

// Nearest-pixel scaling of the source to width x height, each distinct
// source row built once into the buffer get-line returns for the first
// destination row showing it, then handed to put-line for every destination
// row that shows it. The first scaler works top-down and answers FALSE for
// an empty destination; the second works bottom-up and answers TRUE for it.
// Otherwise both answer FALSE for a source without size or pixel rows, and
// TRUE, doing nothing, for pixel sizes other than 1 to 4 bytes.
using ScalerGetLine = void* (*)(void* context, int row);
using ScalerPutLine = void (*)(void* context, const void* line, int row);
BOOL BitmapDDAScaler(void* context, const Bitmap* source, int width, int height, ScalerGetLine get_line,
                     ScalerPutLine put_line);
BOOL BitmapDDAScaler2(void* context, const Bitmap* source, int width, int height, ScalerGetLine get_line,
                      ScalerPutLine put_line);
// Into the destination's own pixels and size; TRUE for an empty
// destination, FALSE for different pixel sizes.
BOOL ScaleBitmap(Bitmap* destination, const Bitmap* source);

// Shows the bitmap (in the screen's pixel format) in the display's video
// layer at (x, y), where the screen's see-through key colour lets it show;
// null leaves the layer black.
void SetVideoLayerBitmap(const Bitmap* bitmap, int x, int y);
