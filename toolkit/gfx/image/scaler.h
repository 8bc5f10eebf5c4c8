// The scalers' work on a part of the destination: a scaled draw builds only
// the columns and rows the clip lets show.
#pragma once
#include "lumgui/bitmap.h"

// As BitmapDDAScaler over a width x height destination, but only for the
// columns [part.x, part.x + part.w) and rows [part.y, part.y + part.h) of
// it, which must lie inside it: get-line gives room for part.w pixels, and
// both callbacks take rows numbered in the whole destination. Each pixel is
// the one the whole scale would give it. FALSE for an empty destination or
// part, or a source without size or pixel rows; TRUE, doing nothing, for
// pixel sizes other than 1 to 4 bytes.
BOOL BitmapDDAScalerPart(void* context, const Bitmap* source, int width, int height, const SurfaceRect& part,
                         ScalerGetLine get_line, ScalerPutLine put_line);
