// Moving the windows that float over the live picture with the pointer: the
// window jumps to the pointer when it rests and at the release, a release
// within 32 pixels of the start leaves it, and every move repaints the live
// picture it uncovered. Live view's thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

struct DragRecord {
  int32_t dragging = 0;
  int32_t moved = 0;
  Point start{};      // screen coordinates; moved on by each step
  Rect start_rect{};  // the window when the drag began
  Rect drag_rect{};   // computed by the last pointer move
};

// Beyond this many pixels from its start a release moves the window.
constexpr int DRAG_THRESHOLD = 32;

// The window's rectangle (or what out holds for an invalid window) moved by
// position - start and kept on the screen.
void drag_window_rect(Rect* out, LPARAM position, Point start, HWND window);
// The release step: the clamped move when it is more than 32 pixels from the
// start rectangle; the drag rectangle is cleared.
void drag_window_move(HWND window, LPARAM position, Rect* drag_rect, int output, const Rect& start_rect, Point* start);
// The late release step: to the drag rectangle at the start size when the
// pointer is more than 32 pixels from the start point.
void drag_window_drop(HWND window, LPARAM position, const Rect& start_rect, int output, Rect* drag_rect, Point* start);
// The rest step: to the drag rectangle; point_out takes the pointer position.
void drag_window_end(HWND window, const Rect& drag_rect, int output, Point* point_out);

// The protocol's steps with one record. Start: press at a screen point.
void drag_begin(DragRecord& drag, HWND window, Point screen_point);
// MSG_POINTER_MOVED with a screen position.
void drag_pointer_moved(DragRecord& drag, HWND window, LPARAM position, int output);
// MSG_NO_INPUT_TICK.
void drag_rest(DragRecord& drag, HWND window, int output);
// A left release: the final move, then the capture and the flags let go.
void drag_release(DragRecord& drag, HWND window, LPARAM position, int output);
// Lets the capture go and clears the flags without moving.
void drag_cancel(DragRecord& drag);
// One message of a dialog dragged by its caption: a caption press starts the
// drag, pointer moves, releases and no-input ticks carry it on; any other
// message does nothing.
void drag_by_caption(DragRecord& drag, HWND window, int message, WPARAM wParam, LPARAM lParam, int output);
