// Blit selection and run-length coding, as the surface layer calls them.
#pragma once
#include "lumgui/gal.h"

// Fills the source's mapping (destination, identity and table already set)
// with its software blit and blitter; -1 (mapping invalidated) when no
// blitter serves the pair.
int ChooseBlitFunction(Surface* surface);
// Builds the blit parameters for two clipped rectangles and runs the blitter.
int SurfaceSoftwareBlit(Surface* src, SurfaceRect* srcrect, Surface* dst, SurfaceRect* dstrect);
// 0 when coded, -1 when the surface stays as it was.
int EncodeRleSurface(Surface* surface);
// Undoes the coding; rebuild 0 drops the pixels instead of restoring them.
void DecodeRleSurface(Surface* surface, int rebuild);
