// The clipped runs every line, outline and span ends in. Call inside the
// drawing bracket: current pixel, pixel step and operation rectangle set,
// clip cursor cleared at the start of the operation.
#pragma once
#include "lumgui/gdi.h"

// The first rectangle of the band holding row y, or of the next band when y
// lies between bands; null above the first or at or below the last rectangle.
ClipRect* FindClipRectForRow(DeviceContext* dc, int y);
// x1 to x2 inclusive, in either order.
void DrawClippedHLine(DeviceContext* dc, int x1, int x2, int y);
// The smaller y up to the larger y - 1; nothing when they are equal.
void DrawClippedVLine(DeviceContext* dc, int y1, int y2, int x);
// One pixel when it lies in the operation rectangle and the region.
void PlotClippedPoint(DeviceContext* dc, int x, int y);
