// Small helpers of the picture readers: row pitch and little-endian values.
#pragma once
#include <cstdint>
#include <cstdio>

// Bytes per pixel (1 to 4) of a picture of the depth; *pitch gets the row
// size rounded up to a multiple of 4, or -1 when it would not fit an int.
int GetBitmapPitch(int width, int depth, int* pitch);
// 2 or 4 bytes read with fread as a little-endian value; 0 after a short read.
uint16_t ReadLE16(FILE* fp);
uint32_t ReadLE32(FILE* fp);
