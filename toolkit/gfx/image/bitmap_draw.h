// Bitmap drawing shared inside the picture code: the bracket of a bitmap draw
// (used by the picture painters as well), pieces of a bitmap and row flips.
#pragma once
#include "gfx/gdi/dc_internal.h"
#include "lumgui/bitmap.h"

// What BeginBitmapDraw set up and EndBitmapDraw undoes.
struct BitmapDrawState {
  SurfaceRect box;             // the mapped box
  bool scaled;                 // box size differs from the bitmap's
  uint8_t* line_buffer;        // one scaled row when scaled, else null
  uint32_t saved_bkmode;       // the DC's background mode before the draw
};

// Null when the bitmap is empty or the DC invisible or clipped away (nothing
// left locked). Otherwise the locked DC inside the drawing bracket.
DeviceContext* BeginBitmapDraw(HDC dc, int x, int y, int w, int h, const Bitmap* bitmap, BitmapDrawState* state);
void EndBitmapDraw(BitmapDrawState* state, DeviceContext* dc);

void MirrorBitmapRows(Bitmap* bitmap, uint8_t* scratch_row);
void FlipBitmapRows(Bitmap* bitmap, uint8_t* scratch_row);

// The one placeholder byte that loaded bitmaps point their pixels at in the
// YUV display modes, where only the planes are kept.
extern uint8_t BitmapPixelPlaceholder;
