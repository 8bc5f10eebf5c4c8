// Checks of a clip region's structure, for tests of anything that builds one.
#pragma once
#include <string>
#include <vector>

#include "lumgui.h"

// Empty when the region keeps its invariants (links, bounding box, type, y-x
// band order with no overlapping or touching rectangles in a band); else a
// description of the first fault found.
std::string RegionFault(const ClipRgn& region);

std::vector<Rect> RegionRects(const ClipRgn& region);
