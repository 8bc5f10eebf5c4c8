// The pointer on a window's scroll bars: arrows and track pages scroll and
// repeat while held, the thumb is dragged and reports where it was let go.
#pragma once
#include "window/frame_geometry.h"

// Scroll-bar parts under the pointer.
inline constexpr int kBarNone = 128;
inline constexpr int kBarLeftArrow = 129;
inline constexpr int kBarRightArrow = 130;
inline constexpr int kBarPageLeft = 131;
inline constexpr int kBarPageRight = 132;
inline constexpr int kBarUpArrow = 133;
inline constexpr int kBarDownArrow = 134;
inline constexpr int kBarPageUp = 135;
inline constexpr int kBarPageDown = 136;
inline constexpr int kBarThumb = 137;

// The part of a shown, enabled bar under the point (window-rectangle
// coordinates); kBarNone elsewhere.
int HitTestHScrollBar(const Frame& frame, int x, int y);
int HitTestVScrollBar(const Frame& frame, int x, int y);

// A frame message (10-17) at a point in window-rectangle coordinates, on the
// thread that handles the pointer: 0 when it is not for the bar, 1 when the
// bar took it, -1 when the bar's action ended.
int HandleHScrollBarMouse(HWND window, int message, int x, int y);
int HandleVScrollBarMouse(HWND window, int message, int x, int y);
