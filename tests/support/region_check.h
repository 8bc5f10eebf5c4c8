// Checks of a clip region's structure, for tests of anything that builds one.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "lumgui.h"

// Empty when the region keeps its invariants (links, bounding box, type, y-x
// band order with no overlapping or touching rectangles in a band); else a
// description of the first fault found.
std::string RegionFault(const ClipRgn& region);

std::vector<Rect> RegionRects(const ClipRgn& region);

// The one banded form of a set of pixels with every band merged as far as it
// goes: each row's runs, rows with the same runs joined. Only pixels inside
// (0, 0, width, height) are asked for.
std::vector<Rect> MergedBands(int width, int height, const std::function<bool(int x, int y)>& is_set);
