// The row converters from a picture's own rows (1, 4, 8, 24 or 32 bits, with
// the picture's palette and colour order) to pixels of a device context's
// format; shared by the picture loaders and painters, icons and cursors.
#pragma once
#include <cstdint>

#include "lumgui/gal.h"
#include "lumgui/types.h"

// Each writes rows rows of width pixels of the DC's format (0: the screen DC)
// at destination, destination_pitch bytes apart, reading the source
// source_pitch bytes apart; with PICFLAG_FLOW_UP in flags the source is read
// from its last row upward. Nothing is written for a handle that names no DC
// or a format below 8 bits per pixel.

// 1-bit rows, most significant bit first: set bits give the foreground pixel.
void ExpandMonoScanlines(HDC dc, const uint8_t* source, int rows, uint8_t* destination, int destination_pitch,
                         int source_pitch, int width, uint32_t flags, uint32_t background, uint32_t foreground);
// 4-bit rows, high nibble first, through the palette (16 entries) or, for
// null, the default 16-colour table.
void ExpandNibbleScanlines(HDC dc, const uint8_t* source, int rows, uint8_t* destination, int destination_pitch,
                           int source_pitch, int width, uint32_t flags, const ColorEntry* palette);
// 8-bit rows through the palette (256 entries). Without one the byte is the
// pixel on 1-byte formats, else a 3-3-2 colour (red in the top bits).
void ExpandByteScanlines(HDC dc, const uint8_t* source, int rows, uint8_t* destination, int destination_pitch,
                         int source_pitch, int width, uint32_t flags, const ColorEntry* palette);
// 3-byte pixels, or 4 with PICFLAG_RGB4, in the colour order of the flags.
// With PICFLAG_RGB4 and PICFLAG_ALPHA_CHANNEL the fourth byte is alpha and
// the pixel is made in alpha_format (ignored when null).
void ExpandRGBScanlines(HDC dc, const uint8_t* source, int rows, uint8_t* destination, int destination_pitch,
                        int source_pitch, int width, uint32_t flags, const PixelFormat* alpha_format);
