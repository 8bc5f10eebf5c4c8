// The band index of a clip region: what the point and rectangle tests search
// instead of walking a large region's list.
#pragma once
#include "lumgui/region.h"

// Frees the region's index, if it has one. Every change of a region calls it
// before touching the rectangles; the caller holds the region alone.
void DropBandIndex(ClipRgn* region);
