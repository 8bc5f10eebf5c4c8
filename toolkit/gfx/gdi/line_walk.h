// The steps of the line generator, from any step on, for the line and curve
// calls. Inside the drawing bracket.
#pragma once
#include <cstdint>

#include "lumgui/gdi.h"

// Steps first to last (counted from 1; clamped to the line) of the slanted
// line from (x0, y0) to (x1, y1): a two-pixel run per step along x, or one
// pixel per step along y, each through the clipped runs.
void WalkLineSteps(DeviceContext* dc, int x0, int y0, int x1, int y1, int64_t first, int64_t last);
