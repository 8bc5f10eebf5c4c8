// Rectangle arithmetic and clip regions: the geometry under every drawing
// call and every window. Rectangles exclude their right and bottom edges.
//
// Rectangle functions are pure and re-entrant. Region functions take no lock
// of their own beyond the heap's lock per batch of blocks: the owner of a
// region serialises access to it. Readers (the point and rectangle tests
// included, though they may build the region's band index) can run at once;
// a change needs the region alone.
#pragma once
#include "lumgui/heap.h"
#include "lumgui/types.h"

// ---- Rectangles ----------------------------------------------------------

// TRUE when left == right or top == bottom.
BOOL IsRectEmpty(const Rect* rect);
BOOL EqualRect(const Rect* a, const Rect* b);
// Swaps left/right and top/bottom where they are the wrong way round.
void NormalizeRect(Rect* rect);
// TRUE when a lies inside b.
BOOL IsCovered(const Rect* a, const Rect* b);
// dst = the overlap, written in every case; TRUE when it holds a pixel.
BOOL IntersectRect(Rect* dst, const Rect* a, const Rect* b);
// TRUE when a and b overlap or only touch.
BOOL DoesIntersect(const Rect* a, const Rect* b);
// Joins two rectangles that share both side edges (or top and bottom) and
// overlap or touch; FALSE and dst untouched when the join is not a rectangle.
BOOL UnionRect(Rect* dst, const Rect* a, const Rect* b);
// dst = the smallest rectangle holding both (normalised copies of) a and b.
void GetBoundRect(Rect* dst, const Rect* a, const Rect* b);
// a minus b as 0 to 4 rectangles in out[]; returns the count. a itself when
// the two do not meet.
int SubtractRect(Rect* out, const Rect* a, const Rect* b);

// ---- Clip regions ----------------------------------------------------------

// One rectangle of a region, in a block of the region's heap.
struct ClipRect {
  Rect rect;
  ClipRect* next;
  ClipRect* previous;
};

enum : BYTE {
  CLIPRGN_EMPTY = 0,
  CLIPRGN_SIMPLE = 1,   // one rectangle, set by SetClipRgn and kept by copies
  CLIPRGN_COMPLEX = 2,  // the result of any combining operation
};

// Rectangles never overlap and run in y-x band order: sorted by top, then
// left; rectangles with the same top form a band and share its bottom; bands
// do not overlap vertically.
struct ClipBandIndex;

struct ClipRgn {
  BYTE type;
  Rect bounding_box;  // (0, 0, 0, 0) when empty
  ClipRect* head;
  ClipRect* tail;
  BlockDataHeap* heap;  // where the rectangles come from and go back to
  // The bands in arrays, built by PtInRegion and RectInRegion when a region is
  // too large to walk and dropped by every change; null when there is none
  // (InitClipRgn, or a zero-filled record). It belongs to this record alone:
  // copies are made with ClipRgnCopy, never by copying the record.
  ClipBandIndex* band_index;
};

// The shared heap of clip rectangles for device contexts, windows and
// CreateClipRgn. Usable from program start; full, it falls back to the
// general heap.
extern BlockDataHeap ClipRectHeap;

// Operations that build rectangles report FALSE when no block can be had;
// the destination is then left empty.

ClipRgn* InitClipRgn(ClipRgn* region, BlockDataHeap* heap);
// An empty region on ClipRectHeap; null without memory.
ClipRgn* CreateClipRgn();
// Only for regions from CreateClipRgn.
void DestroyClipRgn(ClipRgn* region);
void EmptyClipRgn(ClipRgn* region);
BOOL IsEmptyClipRgn(const ClipRgn* region);
void GetClipRgnBoundRect(const ClipRgn* region, Rect* rect);
// The region becomes the one rectangle; FALSE and the region unchanged for
// an empty rectangle.
BOOL SetClipRgn(ClipRgn* region, const Rect* rect);
// FALSE when dst and src are the same region.
BOOL ClipRgnCopy(ClipRgn* dst, const ClipRgn* src);
BOOL PtInRegion(const ClipRgn* region, int x, int y);
// TRUE when the rectangle overlaps the region.
BOOL RectInRegion(const ClipRgn* region, const Rect* rect);

// dst may be a or b in every combining operation.
// FALSE and dst emptied when a or b is empty or their boxes do not overlap.
BOOL ClipRgnIntersect(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b);
BOOL SubtractRegion(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b);
BOOL UnionRegion(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b);
BOOL XorRegion(ClipRgn* dst, const ClipRgn* a, const ClipRgn* b);

// FALSE for an empty rectangle.
BOOL AddClipRect(ClipRgn* region, const Rect* rect);
// An empty rectangle empties the region.
BOOL IntersectClipRect(ClipRgn* region, const Rect* rect);
// FALSE (region unchanged) for an empty rectangle or one that does not meet
// the bounding box.
BOOL SubtractClipRect(ClipRgn* region, const Rect* rect);
void OffsetRegion(ClipRgn* region, int dx, int dy);

// Regions of filled shapes; a radius of 0 or less gives the one pixel (x, y).
// FALSE when the polygon tables or the rectangles cannot be had (the region
// is then empty).
BOOL InitCircleRegion(ClipRgn* region, int x, int y, int r);
BOOL InitEllipseRegion(ClipRgn* region, int x, int y, int rx, int ry);
BOOL InitPolygonRegion(ClipRgn* region, const Point* points, int count);
