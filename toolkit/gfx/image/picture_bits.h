// Small helpers of the picture readers: row pitch, the size every loader
// accepts, rows of a picture being decoded and little-endian values from C
// files and data streams.
#pragma once
#include <cstdint>
#include <cstdio>

#include "lumgui/image.h"

// Bytes per pixel (1 to 4) of a picture of the depth; *pitch gets the row
// size rounded up to a multiple of 4, or -1 when it would not fit an int.
int GetBitmapPitch(int width, int depth, int* pitch);
// 2 or 4 bytes read with fread as a little-endian value; 0 after a short read.
uint16_t ReadLE16(FILE* fp);
uint32_t ReadLE32(FILE* fp);

// Every loader refuses pictures beyond these: no picture of this system
// comes near them, and a corrupt header must not ask for gigabytes.
constexpr int64_t kMaxPictureSide = 16384;
constexpr int64_t kMaxPictureBytes = int64_t(64) << 20;
// True for a picture of at least one pixel within the limits above.
bool PictureSizeFits(int64_t width, int64_t height, int64_t pitch);

// Where row `row` (0 is the top) of the picture being loaded is decoded: the
// one row buffer in scan-line mode, else its place in the whole picture.
inline uint8_t* PictureRow(MyBitmap* picture, int row) {
  if (picture->flags & PICFLAG_SCANLINE) return picture->pixels;
  return picture->pixels + int64_t(row) * picture->pitch;
}

// Little-endian fields read through a data stream; a short read leaves the
// missing bytes 0 and clears ok.
struct StreamFieldReader {
  RWStream* stream;
  bool ok = true;

  uint32_t Read(int bytes);
  uint16_t U16() { return uint16_t(Read(2)); }
  uint32_t U32() { return Read(4); }
};

// True when all `count` bytes were read.
bool ReadStreamBytes(RWStream* stream, void* buffer, int count);
