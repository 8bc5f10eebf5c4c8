// Pictures turned into bitmaps of a device context's format: the record and
// pixels made for a picture, the colour key of transparent palette pictures,
// the conversion of picture rows by depth, and the row table of stretched
// painting.
#pragma once
#include <cstdint>
#include <memory>

#include "lumgui/image.h"

// Makes the bitmap record and its pixels (the whole height, or one row when
// whole is false) in the DC's format, with colour key, whole-picture alpha
// and alpha format from the picture. A palette of 256 entries may get a
// substitute colour at the transparent index. 0, PICERR_NO_MEMORY (nothing
// kept) or PICERR_NO_DC for a handle that names no DC.
int PrepareBitmapForPicture(HDC dc, const MyBitmap* picture, Bitmap* bitmap, ColorEntry* palette, bool whole);

// For a palette picture (2 to 8 bits) whose transparent entry shares its
// device pixel with another entry: a random colour whose pixel differs from
// every entry's. False when none is needed or none was found in 256 tries.
bool PickSubstituteKeyColor(const PixelFormat* format, const MyBitmap* picture, const ColorEntry* palette,
                            ColorEntry* color);

// The depths the row converters take, with rows that fit the picture's pitch.
bool CanConvertPicture(const MyBitmap* picture);
// Converts rows rows of the picture from source by the picture's depth: 1 bit
// between palette entries 0 and 1 (black and white without a palette), 4 and
// 8 bits through the palette, 24 and 32 bits in the picture's colour order.
void ExpandPictureRows(HDC dc, const MyBitmap* picture, const uint8_t* source, int rows, uint8_t* destination,
                       uint32_t destination_pitch, const ColorEntry* palette, const PixelFormat* alpha_format);

// Frees what a picture bitmap holds (alpha format, pixels unless they are the
// placeholder, YUV block) and clears the pointers, whatever the display mode.
void ReleasePictureBitmap(Bitmap* bitmap);

// Stretched painting: a source line in the DC's format when the picture's
// width differs from the box's, and the row table when the heights differ.
struct StretchRows {
  std::unique_ptr<uint8_t[]> line;  // picture width pixels, or null
  uint32_t x_step = 0;              // 16.16 source columns per box column
  std::unique_ptr<int[]> table;     // picture height + 1 entries, or null
};
// row_bitmap is the one-row bitmap of the box's width w; h the box's height.
// PICERR_NO_MEMORY when a buffer cannot be had, else 0.
int BuildStretchRowTable(const Bitmap* row_bitmap, StretchRows* rows, const MyBitmap* picture, int h);
