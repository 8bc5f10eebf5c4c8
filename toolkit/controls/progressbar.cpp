// The progress bar: a framed box filled from the left (or the bottom) in
// proportion to a position, as one bar with its percentage or as blocks.
#include "controls/progressbar.h"

#include <cstdio>
#include <new>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "lumgui/dialog.h"
#include "lumgui/draw.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/progressbar.h"
#include "lumgui/skin.h"
#include "lumgui/text.h"
#include "lumgui/window.h"

namespace {

constexpr LRESULT kProgressKeyHandling = 0x1000;
// Blocks narrower than this, gap included, are not drawn one by one; the bar becomes a solid fill
// instead.
constexpr int kLeastBlock = 4;

void ProgressNotify(HWND control, int code) {
  if (GetWindowStyle(control) & PROGRESSBAR_STYLE_NOTIFY) NotifyParentEx(control, GetDlgCtrlID(control), code, 0);
}

int ClampToRange(long long value, int low, int high) {
  if (value < low) return low;
  if (value > high) return high;
  return int(value);
}

// The wanted position is a long long, so position plus step cannot overflow before it is limited.
// Reaching or passing an end sends a notice and stores that end: in 0..100, 95 plus 10 sends the
// maximum notice and stores 100. A further step wants 110, which differs from 100, so the notice
// goes out again though nothing is repainted; setting 100 at 100 does nothing.
void SetPosition(HWND control, ProgressBarData& d, long long wanted) {
  if (d.max == d.min || wanted == d.position) return;
  const int previous = d.position;
  long long position = wanted;
  if (position >= d.max) {
    ProgressNotify(control, NOTIFY_PB_REACHED_MAX);
    position = d.max;
  }
  if (position <= d.min) {
    ProgressNotify(control, NOTIFY_PB_REACHED_MIN);
    position = d.min;
  }
  d.position = int(position);
  if (d.position != previous) InvalidateRect(control, nullptr, TRUE);
}

// Equal bounds are refused with -1 and change nothing. Position and step are fitted to the new
// range without a notice: going from 0..100 to 0..5 turns position 80 into 5 and step 10 into 5.
LRESULT ProgressSetRange(HWND control, ProgressBarData& d, WPARAM a, LPARAM b) {
  const uint32_t first = uint32_t(a), second = uint32_t(b);
  if (first == second) return -1;
  d.min = int(first < second ? first : second);
  d.max = int(first < second ? second : first);
  d.position = ClampToRange(d.position, d.min, d.max);
  const long long span = static_cast<long long>(d.max) - d.min;
  if (d.step > span) d.step = int(span);
  InvalidateRect(control, nullptr, TRUE);
  return 0;
}

void ProgressFill(HDC dc, DWORD colour, int x, int y, int w, int h) {
  SetBrushColor(dc, colour);
  FillBox(dc, x, y, w, h);
}

// Three nested outlines use up 3 pixels on each side, so the inner box starts at 3 and is 6
// smaller both ways.
void DrawFrame(HWND control, HDC dc, int w, int h) {
  SetPenColor(dc, GetWindowElementColorEx(control, WE_wec_3dbox_normal));
  Rectangle(dc, 0, 0, w - 1, h - 1);
  SetPenColor(dc, GetWindowElementColorEx(control, WE_wec_frame_menuitem_hilite));
  Rectangle(dc, 1, 1, w - 2, h - 2);
  Rectangle(dc, 2, 2, w - 3, h - 3);
  ProgressFill(dc, GetWindowElementColorEx(control, WE_bkc_control_disabled), 3, 3, w - 6, h - 6);
}

// The percentage, in one colour over the filled part and another over the rest.
void DrawPercentage(HWND control, HDC dc, double fraction, int filled, int w, int h, DWORD fill) {
  char text[16];
  std::snprintf(text, sizeof text, "%.0f%%", fraction * 100.0);
  Size size{};
  GetTextExtent(dc, text, -1, &size);
  const int x = 2 + (w - 4 - size.cx) / 2;
  const int y = 2 + (h - size.cy - 4) / 2;
  SetBkMode(dc, BM_TRANSPARENT);

  // The same text is drawn twice at one place, each time clipped to one part, so a digit crossing
  // the edge changes colour in the middle. With w 64 and filled 30 the parts are 2..32 and 32..62.
  Rect done{2, 3, 2 + filled, h - 3};
  SelectClipRect(dc, &done);
  SetTextColor(dc, GetWindowElementColorEx(control, WE_fc_control_selected));
  SetBkColor(dc, fill);
  TextOutLen(dc, x, y, text, -1);

  Rect rest{2 + filled, 3, w - 2, h - 3};
  SelectClipRect(dc, &rest);
  SetTextColor(dc, GetWindowElementColorEx(control, WE_fc_control_normal));
  SetBkColor(dc, GetWindowBkColor(control));
  TextOutLen(dc, x, y, text, -1);
}

void ProgressPaint(HWND control, HDC dc, const ProgressBarData& d) {
  Rect client{};
  GetClientRect(control, &client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  DrawFrame(control, dc, w, h);
  const long long range = static_cast<long long>(d.max) - d.min;
  if (range <= 0) return;
  // One block stands for 5 units, or for 1 in ranges below 6, so blocks is at least 1 and can be
  // divided by. Range 100 gives 20 blocks, and position 52 above min fills 52 / 5 = 10 of them.
  const long long unit = range < 6 ? 1 : 5;
  const long long blocks = range / unit;
  const long long filled_blocks = (static_cast<long long>(d.position) - d.min) / unit;
  const bool vertical = GetWindowStyle(control) & PROGRESSBAR_STYLE_VERTICAL;
  const int length = (vertical ? h : w) - 4;
  const long long block = length / blocks;
  const long long spare = length % blocks;
  const DWORD fill = GetWindowElementColorEx(control, WE_bkc_control_hilite);

  // Too little room for separate blocks: w 64 gives length 60 and 3 pixels for each of 20 blocks.
  // The fraction comes from whole blocks, so position 52 of 0..100 shows 50%. The vertical bar
  // grows from the bottom and gets no percentage.
  if (block < kLeastBlock) {
    const double fraction = double(filled_blocks) / double(blocks);
    const int filled = int(fraction * length);
    if (vertical) {
      ProgressFill(dc, fill, 3, h - 2 - filled, w - 6, filled);
    } else {
      ProgressFill(dc, fill, 2, 3, filled, h - 6);
      DrawPercentage(control, dc, fraction, filled, w, h, fill);
    }
    return;
  }
  // The first blocks take one pixel each of what the division left over;
  // a one-pixel gap follows every block.
  const int inner_end = length + 1;  // the inner box ends 3 pixels from the far edge
  int at = 3;
  for (long long i = 0; i < filled_blocks && at < inner_end; ++i) {
    const int span = int(block + (i < spare ? 1 : 0));
    int drawn = span - 1;
    // With w 204 and 20 blocks of 10 the last one starts at 193; its 9 pixels would end at 202,
    // past inner_end 201, so 8 are drawn.
    if (at + drawn > inner_end) drawn = inner_end - at;
    if (vertical)
      ProgressFill(dc, fill, 3, h - at - drawn, w - 6, drawn);
    else
      ProgressFill(dc, fill, at, 3, drawn, h - 6);
    at += span;
  }
}

}  // namespace

LRESULT ProgressbarCtrlProc(HWND control, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_WINDOW_CREATED) {
    if (AttachControlRecord(control, new (std::nothrow) ProgressBarData{0, 100, 0, 10}) != 0) return -1;
    return DefaultControlProc(control, message, wParam, lParam);
  }
  ProgressBarData* d = ControlRecord<ProgressBarData>(control);
  // Messages that arrive while no record is attached take the default path.
  if (!d) return DefaultControlProc(control, message, wParam, lParam);
  switch (message) {
    case MSG_WINDOW_DESTROYING: DeleteControlRecord(control, d); break;
    case MSG_DRAW_CLIENT:
      PaintControl(control, [&](HDC dc) {
        SelectControlFont(control, dc);
        ProgressPaint(control, dc, *d);
      });
      return 0;
    // The border is drawn by ProgressPaint as part of the client area.
    case MSG_DRAW_FRAME: return 0;
    case MSG_QUERY_KEY_HANDLING: return kProgressKeyHandling;
    case MSG_FONT_REPLACED: InvalidateRect(control, nullptr, TRUE); break;
    case MSG_QUERY_TEXT_LENGTH:
    case MSG_QUERY_TEXT:
    case MSG_REPLACE_TEXT: return -1;
    case MSG_PB_SET_RANGE: return ProgressSetRange(control, *d, wParam, lParam);
    case MSG_PB_SET_STEP:
      // A negative step is accepted and makes MSG_PB_STEP_IT move backwards.
      if (static_cast<long long>(int(wParam)) > static_cast<long long>(d->max) - d->min) return -1;
      d->step = int(wParam);
      return 0;
    case MSG_PB_SET_POS: SetPosition(control, *d, int(wParam)); return 0;
    case MSG_PB_DELTA_POS:
      if (int(wParam) != 0) SetPosition(control, *d, static_cast<long long>(d->position) + int(wParam));
      return 0;
    case MSG_PB_STEP_IT:
      if (d->step != 0) SetPosition(control, *d, static_cast<long long>(d->position) + d->step);
      return 0;
  }
  return DefaultControlProc(control, message, wParam, lParam);
}

int RegisterProgressbarClass() {
  return RegisterControlClass("progressbar", 0, WinElementColors[WE_bkc_control_normal], ProgressbarCtrlProc);
}
