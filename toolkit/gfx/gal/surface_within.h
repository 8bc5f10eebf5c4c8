// A fill and a put inside a clip rectangle given by value, for the drawing
// contexts' per-operation path: each does what SetSurfaceClipRect and then
// FillSurfaceRect or PutBoxToSurface do, without reading the clip rectangle
// back from the surface just after storing it. Each leaves clip (cut to the
// surface) as the surface's clip rectangle.
#pragma once
#include <cstdint>

#include "lumgui/bitmap.h"
#include "lumgui/gal.h"

void FillSurfaceRectWithin(Surface* surface, const SurfaceRect& rect, const SurfaceRect& clip, uint32_t pixel,
                           int output);
void PutBoxToSurfaceWithin(Surface* surface, const SurfaceRect& rect, const SurfaceRect& clip, const Bitmap* bitmap,
                           int output, int threshold);
