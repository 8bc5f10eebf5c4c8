// What the track bar's files share: its private record, its geometry and
// the steps the slider and the time bar both take.
#pragma once
#include "lumgui/bitmap.h"
#include "lumgui/sysres.h"
#include "lumgui/trackbar.h"
#include "lumgui/types.h"

struct TrackbarData {
  int min = 0;
  int max = 10;
  int position = 0;
  int line_size = 1;
  int page_size = 5;
  char start_hour[32] = "0";
  char end_hour[32] = "24";
  char time_text[32] = "00:00:00";
  int tick_frequency = 0;  // a time bar's zoom level, 0..2
  HWND zoom_out = 0;
  HWND zoom_in = 0;
  Rect drawn_text{};  // where a time bar last wrote its time text
  bool inner_key_mode = false;
  HWND focus_before_pointer = 0;  // the sibling the entering pointer took the focus from
  bool used_by_pointer = false;   // pressed or wheeled since the pointer entered
};

// State bits the control keeps in its own style word.
constexpr DWORD kTrackbarHovered = 0x20;
constexpr DWORD kTrackbarFocused = 0x1000;

TrackbarData* TrackbarDataOf(HWND window);
inline bool IsTimebar(DWORD style) { return style & (TRACKBAR_STYLE_TIMEBAR_BOTTOM | TRACKBAR_STYLE_TIMEBAR_TOP); }
inline bool HasZoomButtons(DWORD style) {
  return IsTimebar(style) && (style & (TRACKBAR_STYLE_ZOOM_LEFT | TRACKBAR_STYLE_ZOOM_RIGHT));
}
// A stock picture of the current output, null when missing.
inline const Bitmap* TrackbarPicture(const char* name) { return GetStockBitmap(name, -1, -1); }
Rect TrackbarClientOf(HWND window);
inline int Clamp(int value, int low, int high) { return value < low ? low : value > high ? high : value; }
// A picture's size, 0 for a missing one.
inline int WidthOf(const Bitmap* b) { return b ? int(b->width) : 0; }
inline int HeightOf(const Bitmap* b) { return b ? int(b->height) : 0; }

// Where the bar runs and where the thumb (a time bar's cursor) sits for a
// position, in client coordinates.
struct TrackbarGeometry {
  Rect bar;
  Rect thumb;
};
TrackbarGeometry GeometryOf(HWND window, const TrackbarData& data, int position);

// Stores a position (clamped), sends the end notifications outside the
// time-bar styles and repaints what moved. False when it did not change.
bool ChangePosition(HWND window, TrackbarData& data, int value);
void Notify(HWND window, int code, DWORD additional_data = 0);
bool NotifyStyle(HWND window);

// Slider painting.
void PaintSlider(HWND window, HDC dc, const TrackbarData& data);

// ---- time bars -------------------------------------------------------------

// The window width in hours of a zoom level (24, 6, 1).
int SpanHours(int level);
// min and max from the client width: a whole multiple of 120 pixels.
void ComputeTimebarRange(HWND window, TrackbarData& data);
// The time text of a pixel of the scale.
void WriteTimeOfPosition(const TrackbarData& data, int position, char* text);
// Zoom buttons and range at creation.
void SetUpTimebar(HWND window, TrackbarData& data);
void PlaceZoomButtons(HWND window, const TrackbarData& data);
// Where the time text goes for a cursor at position.
Rect TimeTextRect(HWND window, const TrackbarData& data, int position);
void PaintTimebar(HWND window, HDC dc, TrackbarData& data);
// The time-bar messages; the answer for those it handles.
bool TimebarMessage(HWND window, TrackbarData& data, int message, WPARAM wParam, LPARAM lParam, LRESULT* answer);
