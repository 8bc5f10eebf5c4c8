// The private record of a "segrate" control, kept in its second additional
// data word.
#pragma once
#include "lumgui/types.h"

constexpr int kSegrateMaxSegments = 10;

struct SegrateSegment {
  uint32_t fill_colour;  // pixel
  char label[32];
};

struct SegrateDivider {
  int position;  // percent, between segments i and i + 1
  int minimum;
  int maximum;
  Rect hit;  // set by painting
};

struct SegrateData {
  int segment_count;
  int active_divider;
  SegrateSegment segments[kSegrateMaxSegments];
  SegrateDivider dividers[kSegrateMaxSegments - 1];
};

LRESULT SegrateCtrlProc(HWND control, int message, WPARAM wParam, LPARAM lParam);
