// A fill inside a clip rectangle given by value, for the drawing contexts'
// per-operation path: as SetSurfaceClipRect then FillSurfaceRect, without
// reading the clip rectangle back from the surface just after storing it.
#pragma once
#include <cstdint>

#include "lumgui/gal.h"

// Leaves clip (cut to the surface) as the surface's clip rectangle.
void FillSurfaceRectWithin(Surface* surface, const SurfaceRect& rect, const SurfaceRect& clip, uint32_t pixel,
                           int output);
