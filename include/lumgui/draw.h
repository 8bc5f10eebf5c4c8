// Lines, rectangles, circles, ellipses, arcs and polygons on device contexts.
// A null DC is the screen. Each call is one drawing operation: nothing is
// reported, and drawing outside the clip region or on a hidden window draws
// nothing. A DC is used by one thread at a time.
#pragma once
#include "lumgui/gdi.h"
#include "lumgui/shape_generators.h"

// ---- Lines and rectangles ------------------------------------------------------

void MoveTo(HDC dc, int x, int y);
// A line in the pen colour from the pen position to (x, y); the pen moves
// there also when nothing is drawn.
void LineTo(HDC dc, int x, int y);
// Pen at points[0], then a line to each further point.
void PolyLineTo(HDC dc, const Point* points, int count);
// Outline in the pen colour, both corners inclusive.
void Rectangle(HDC dc, int x0, int y0, int x1, int y1);
// Dotted outline (every second pixel) in the pen colour through XOR; the
// DC's raster operation is left as it was.
void FocusRect(HDC dc, int x0, int y0, int x1, int y1);
// Dotted line of every second pixel in the pen colour.
void DrawHVDotLine(HDC dc, int x, int y, int length, BOOL horizontal);
// Cubic curve through four control points as at most 63 line segments.
void SplineTo(HDC dc, const Point points[4]);

// Clips the line to the rectangle (right and bottom exclusive), keeping its
// ends on the unclipped line's pixels. FALSE when nothing is left. Re-entrant.
BOOL LineClipper(const Rect* rect, int* x0, int* y0, int* x1, int* y1);
// Draws the steps of the line after its start point; call inside a drawing
// operation (operation rectangle and current pixel set). The callback is not
// called.
typedef void (*LineCallback)(void* context, int stepx, int stepy);
void LineGenerator(HDC dc, int x0, int y0, int x1, int y1, LineCallback callback);

// ---- Circles, ellipses, arcs and polygons ---------------------------------------
// A radius of 0 or less draws the single centre pixel.

void Circle(HDC dc, int sx, int sy, int r);
void FillCircle(HDC dc, int sx, int sy, int r);
void Ellipse(HDC dc, int sx, int sy, int rx, int ry);
void FillEllipse(HDC dc, int sx, int sy, int rx, int ry);
// Angles in 1/64 degree, counter-clockwise on screen, 0 pointing right.
void CircleArc(HDC dc, int sx, int sy, int r, int start, int sweep);

typedef void (*PointCallback)(void* context, int x, int y);
// The pixels of the arc, each once. Re-entrant.
void CircleArcGenerator(void* context, int sx, int sy, int r, int start, int sweep, PointCallback plot);
// Filled in the brush colour, rows from the top y to the bottom y - 1. FALSE
// for fewer than 3 points or without memory.
BOOL FillPolygon(HDC dc, const Point* points, int count);
