// Bitmap drawing shared inside the picture code: the bracket of a bitmap draw
// (used by the picture painters as well), pieces of a bitmap and row flips.
#pragma once
#include "gfx/gdi/dc_internal.h"
#include "lumgui/bitmap.h"

// What BeginBitmapDraw set up and EndBitmapDraw undoes.
struct BitmapDrawState {
  SurfaceRect box;        // the mapped box
  SurfaceRect visible;    // the part of the box inside the clip's bounds
  bool scaled;            // box size differs from the bitmap's
  uint8_t* line_buffer;   // the visible part of one scaled row when scaled, else null
  uint32_t saved_bkmode;  // the DC's background mode before the draw
};

// Null when the bitmap is empty or run-coded, its pixel size is not the
// DC's, it has only the placeholder for pixels and the draw would read them
// (anything but an unscaled copy into a planar buffer), the DC is invisible
// or the box clipped away, or the line buffer cannot be had; nothing is then
// left locked. Otherwise the locked DC inside the drawing bracket: the mapped
// box, the current pixel (brush colour), pixel step 1, the bitmap's colour
// key and, for a colour-keyed bitmap, the transparent background mode are
// set; a scaled draw has its line buffer of the visible width x bytes per
// pixel, so that a huge box costs no more than the clip lets show.
DeviceContext* BeginBitmapDraw(HDC dc, int x, int y, int w, int h, const Bitmap* bitmap, BitmapDrawState* state);
void EndBitmapDraw(BitmapDrawState* state, DeviceContext* dc);

void MirrorBitmapRows(Bitmap* bitmap, uint8_t* scratch_row);
void FlipBitmapRows(Bitmap* bitmap, uint8_t* scratch_row);

// The one placeholder byte that loaded bitmaps point their pixels at in the
// YUV display modes, where only the planes are kept.
extern uint8_t BitmapPixelPlaceholder;
