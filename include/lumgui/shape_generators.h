// Span generators of filled circles, ellipses and polygons. They feed both
// drawing (spans become clipped runs) and region building (spans become row
// rectangles). Re-entrant; callable from any thread.
#pragma once
#include "lumgui/types.h"

// Covers x1 to x2 inclusive on row y.
typedef void (*SpanCallback)(void* context, int x1, int x2, int y);

void CircleGenerator(void* context, int sx, int sy, int r, SpanCallback span);
// Radii below 1 count as 1.
void EllipseGenerator(void* context, int sx, int sy, int rx, int ry, SpanCallback span);
// TRUE when the closed outline turns vertically at most twice; TRUE for
// fewer than 4 points, FALSE when the first and last points differ.
BOOL PolygonIsMonotoneVertical(const Point* points, int count);
// Rows from the top y to the bottom y - 1. FALSE without memory.
BOOL MonotoneVerticalPolygonGenerator(void* context, const Point* points, int count, SpanCallback span);
// Any polygon, even-odd rule. FALSE without memory.
BOOL PolygonGenerator(void* context, const Point* points, int count, SpanCallback span);
