// The segment rate bar: coloured segments sized by percentages, with a
// draggable divider between neighbours, each limited to a range.
#include "controls/segrate.h"

#include <cstdio>
#include <new>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "controls/painter_dc.h"
#include "lumgui/cursor.h"
#include "lumgui/dialog.h"
#include "lumgui/font.h"
#include "lumgui/gal.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/segrate.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "lumgui/window.h"
#include "window/window_snapshot.h"

namespace {

// Divides a bar into coloured segments whose borders are dividers stored as percentages of the
// width. LayOut turns those percentages into pixels for painting and invalidation, and painting
// also records where each divider can be grabbed, so the mouse code depends on an earlier paint. A
// press on a divider captures the mouse, moves feed SetDivider, and release ends the drag; the
// parent is notified during and after it. MSG_SEG_SET_DIVIDER uses the same SetDivider, which
// clamps, rewrites the two neighbouring labels and invalidates, but sends no notification itself.
constexpr int kDividerCursor = 18;
constexpr int kArrowCursor = 0;
constexpr uint32_t kLabelFormat = TEXTFMT_WORDBREAK | TEXTFMT_VCENTER | TEXTFMT_CENTER;
constexpr LRESULT kKeyHandling = 0x11;

bool Disabled(HWND control) { return GetWindowStyle(control) & STYLE_DISABLED; }

void WriteLabel(SegrateSegment& segment, int percent) {
  std::snprintf(segment.label, sizeof segment.label, "%d%s", percent, "%");
}

// The defaults agree with one another: dividers at 20 and 70 give segments of 20, 50 and 30
// percent, as labelled. Their limits, 0 to 20 and 70 to 100, let the first move only left and the
// second only right from there. Returns null when memory runs out.
SegrateData* NewRecord() {
  auto* d = new (std::nothrow) SegrateData{};
  if (!d) return nullptr;
  d->segment_count = 3;
  d->segments[0] = {SysPixelIndex[SYSCOLOR_RED], "20%"};
  d->segments[1] = {SysPixelIndex[SYSCOLOR_GREEN], "50%"};
  d->segments[2] = {SysPixelIndex[SYSCOLOR_BLUE], "30%"};
  d->dividers[0] = {20, 0, 20, {}};
  d->dividers[1] = {70, 70, 100, {}};
  return d;
}

// There is one divider fewer than segments: with 3 segments, 0 and 1 are valid. The wide index
// type lets a message parameter be checked before it is used as an array index.
bool IsDivider(const SegrateData& d, long long i) { return i >= 0 && i <= d.segment_count - 2; }
bool IsSegment(const SegrateData& d, long long i) { return i >= 0 && i <= d.segment_count - 1; }

// Where painting puts the bar and each segment.
struct BarLayout {
  int bar_top, bar_height;
  int x[kSegrateMaxSegments], width[kSegrateMaxSegments];
};

// For a client area of 204 by 60, w is 200, the bar is (120 - 24) / 3 = 32 high and starts at 60 -
// 32 - 6 = 22. The default dividers then give widths 40, 100 and 60 at x 2, 42 and 142. Widths are
// truncated one by one, so at other sizes they can add up to slightly less than w.
BarLayout LayOut(const SegrateData& d, const Rect& client) {
  const int h = client.bottom - client.top;
  const int w = client.right - client.left - 4;
  BarLayout bar{};
  bar.bar_height = (2 * h - 24) / 3;
  bar.bar_top = h - bar.bar_height - 6;
  bar.x[0] = 2;
  bar.width[0] = d.dividers[0].position * w / 100;
  for (int e = 1; e < d.segment_count; ++e) {
    bar.x[e] = bar.x[e - 1] + bar.width[e - 1];
    int lower = d.dividers[e - 1].position;
    // The last segment has no divider on its right and ends at 100.
    int upper = e == d.segment_count - 1 ? 100 : d.dividers[e].position;
    bar.width[e] = (upper - lower) * w / 100;
  }
  return bar;
}

BarLayout LayOut(HWND control, const SegrateData& d) {
  Rect client{};
  GetClientRect(control, &client);
  return LayOut(d, client);
}

void SetDivider(HWND control, SegrateData& d, long long i, int value) {
  if (!IsDivider(d, i)) return;
  SegrateDivider& divider = d.dividers[i];
  if (value < divider.minimum) value = divider.minimum;
  if (value > divider.maximum) value = divider.maximum;
  // An unchanged value, also one that clamping brought back to the old position, causes no label
  // update and no repaint.
  if (value == divider.position) return;
  divider.position = value;
  // The bar's ends stand in for missing neighbours. Moving default divider 1 to 85 gives 85 - 20 =
  // 65% for segment 1 and 100 - 85 = 15% for segment 2.
  int before = i > 0 ? d.dividers[i - 1].position : 0;
  int after = i + 1 <= d.segment_count - 2 ? d.dividers[i + 1].position : 100;
  WriteLabel(d.segments[i], value - before);
  WriteLabel(d.segments[i + 1], after - value);
  // Down to the client bottom, so that the divider's mark below the bar
  // moves with it.
  Rect client{};
  GetClientRect(control, &client);
  const BarLayout bar = LayOut(d, client);
  // Starts near the top of the client area because a label too wide for its segment is drawn above
  // the bar.
  Rect changed{bar.x[i], 2, bar.x[i + 1] + bar.width[i + 1] + 4, client.bottom};
  InvalidateRect(control, &changed, TRUE);
}

// Positions beyond either edge stick at 0 or 100, so a drag may leave the control. At x 51 in a
// width of 204 the result is 5100 / 204 = 25. A zero width gives 0 instead of a division by zero.
int DragValue(int x, int client_width) {
  if (x < 0) return 0;
  if (x > client_width) return 100;
  return client_width > 0 ? x * 100 / client_width : 0;
}

// Right and bottom edges are exclusive, so the empty rectangle of a divider not yet painted is
// never hit.
bool SegrateInside(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

int DividerAt(const SegrateData& d, int x, int y) {
  for (int i = 0; i <= d.segment_count - 2; ++i)
    if (SegrateInside(d.dividers[i].hit, x, y)) return i;
  return -1;
}

void ShowPointer(int cursor_index) { SetCursor(GetSystemCursor(cursor_index)); }

void SegratePressed(HWND control, SegrateData& d, LPARAM position) {
  // Ignoring presses during a capture keeps active_divider fixed for the whole drag.
  if (Disabled(control) || GetCapture() == control) return;
  int divider = DividerAt(d, PositionX(position), PositionY(position));
  if (divider < 0) {
    ShowPointer(kArrowCursor);
    return;
  }
  d.active_divider = divider;
  ShowPointer(kDividerCursor);
  SetCapture(control);
}

void SegrateReleased(HWND control) {
  // Without a capture no drag was under way, so a click beside the dividers sends nothing. Capture
  // is released before the notification, so the parent's handler runs with the drag over.
  if (GetCapture() != control) return;
  ReleaseCapture();
  NotifyParentEx(control, GetDlgCtrlID(control), NOTIFY_SEG_CHANGED, 0);
}

void SegrateMoved(HWND control, SegrateData& d, LPARAM position) {
  if (Disabled(control)) return;
  int x = PositionX(position), y = PositionY(position);
  if (GetCapture() != control) {
    ShowPointer(DividerAt(d, x, y) >= 0 ? kDividerCursor : kArrowCursor);
    return;
  }
  // Under capture the position is taken as screen coordinates and converted; the hover test above
  // uses it as client coordinates.
  ScreenToClient(control, &x, &y);
  Rect client{};
  GetClientRect(control, &client);
  SetDivider(control, d, d.active_divider, DragValue(x, client.right - client.left));
  // Sent for each captured move, even if clamping left the divider where it was.
  NotifyParentEx(control, GetDlgCtrlID(control), NOTIFY_SEG_CHANGING, 0);
}

LRESULT EraseBackground(HWND control, HDC given, const Rect* clip) {
  if (GetWindowExStyle(control) & EXSTYLE_TRANSPARENT) return 0;
  Rect client{};
  if (!GetClientRect(control, &client)) return 0;
  PainterDC dc(control, given);
  if (!dc) return 0;
  if (clip) ClipRectIntersect(dc.get(), clip);
  const DWORD style = GetWindowStyle(control);
  DWORD colour =
      GetWindowElementColorEx(control, (style & STYLE_DISABLED) ? WE_bkc_control_disabled : WE_bkc_control_normal);
  // Without its corner pictures the frame draws nothing: the plain fill
  // still gives the bar its background.
  if ((style & SEGRATE_STYLE_FRAMED) &&
      DrawSkinFrame(colour, &client, dc.get(), style, GetWindowExStyle(control), TRUE) == 0)
    return 0;
  SetBrushColor(dc.get(), colour);
  FillBox(dc.get(), client.left, client.top, client.right - client.left, client.bottom - client.top);
  return 0;
}

LogFont* LabelFont() {
  // The first slot that is set wins, in this order; null means none of the three is.
  for (int slot : {7, 1, 0})
    if (g_SysLogFont[slot]) return g_SysLogFont[slot];
  return nullptr;
}

void SegrateDrawLabel(HDC dc, const SegrateSegment& segment, int x, int width, const BarLayout& bar) {
  Size text{};
  GetTextExtent(dc, segment.label, -1, &text);
  Rect box{x, bar.bar_top, x + width, bar.bar_top + bar.bar_height};
  // A label too wide for its segment moves above the bar, right-aligned with the segment. With x
  // 42, width 10 and a 24-pixel text the box runs from 28 to 52.
  if (width < text.cx) box = Rect{x + width - text.cx, 0, x + width, bar.bar_top};
  DrawText(dc, segment.label, -1, &box, kLabelFormat);
}

void SegratePaint(HWND control, HDC dc, SegrateData& d) {
  const Bitmap* arrow = GetStockBitmap("segrate_arrow", 0, 0);
  // Without the arrow picture nothing is painted, and the dividers keep their previous hit areas.
  if (!arrow || arrow->width == 0) return;
  SelectFont(dc, LabelFont());
  SetBkMode(dc, BM_TRANSPARENT);
  SetBkColor(dc, GetWindowElementColorEx(control, WE_bkc_control_normal));
  SetTextColor(dc, GetWindowElementColorEx(control, WE_fc_control_normal));
  const BarLayout bar = LayOut(control, d);
  const int arrow_w = int(arrow->width);
  for (int e = 0; e < d.segment_count; ++e) {
    const int x = bar.x[e];
    if (e > 0) {
      SetBrushColor(dc, GetWindowElementColorEx(control, WE_bkc_control_hilite));
      // The divider covers the last 2 pixels of the previous segment, so it must be drawn after
      // that segment's fill. For x 42 it takes columns 40 and 41, and the arrow below is centred
      // on it.
      FillBox(dc, x - 2, bar.bar_top, 2, bar.bar_height);
      FillBoxWithBitmap(dc, x - arrow_w / 2 - 1, bar.bar_top + bar.bar_height, 0, 0, arrow);
      // The grab area is 4 pixels wide, twice the visible strip, and ends at the border. It
      // follows the layout just painted, so pressing matches what is on screen.
      d.dividers[e - 1].hit = Rect{x - 4, bar.bar_top, x, bar.bar_top + bar.bar_height};
    }
    SetBrushColor(dc, d.segments[e].fill_colour);
    FillBox(dc, x, bar.bar_top, bar.width[e], bar.bar_height);
    SegrateDrawLabel(dc, d.segments[e], x, bar.width[e], bar);
  }
}

LRESULT ClassMessage(HWND control, SegrateData& d, int message, WPARAM wParam, LPARAM lParam) {
  const long long index = static_cast<long long>(lParam);
  switch (message) {
    case MSG_SEG_SET_SEGMENTS:
      // Counts outside 2 to 10 are ignored. Nothing else changes, so set the count first: the
      // other messages check their index against it. With 4 segments, new divider 2 has limits 0
      // and 0 and stays at 0 until its limits are set.
      if (wParam >= 2 && wParam <= WPARAM(kSegrateMaxSegments)) d.segment_count = int(wParam);
      return 0;
    case MSG_SEG_SET_DIVIDER_LIMITS: {
      // The minimum is in the low word and the maximum in the high word: 0x00460014 means 20 to
      // 70. An invalid pair leaves both old limits, and a valid one does not move the divider
      // until its next SetDivider.
      int minimum = int(wParam & 0xFFFF), maximum = int((wParam >> 16) & 0xFFFF);
      if (IsDivider(d, index) && minimum <= 100 && maximum <= 100 && minimum <= maximum) {
        d.dividers[index].minimum = minimum;
        d.dividers[index].maximum = maximum;
      }
      return 0;
    }
    case MSG_SEG_SET_DIVIDER: SetDivider(control, d, index, int(wParam)); return 0;
    case MSG_SEG_SET_SEGMENT_DATA:
      if (IsSegment(d, index)) {
        d.segments[index].fill_colour = uint32_t(wParam);
        const BarLayout bar = LayOut(control, d);
        // Just the segment's part of the bar is invalidated, since its colour is not used outside
        // it.
        Rect box{bar.x[index], bar.bar_top, bar.x[index] + bar.width[index], bar.bar_top + bar.bar_height};
        InvalidateRect(control, &box, FALSE);
      }
      return 0;
    // Here the index comes in wParam, unlike the setters, which take it in lParam. -1 means there
    // is no such divider.
    case MSG_SEG_GET_DIVIDER: return IsDivider(d, static_cast<long long>(wParam)) ? d.dividers[wParam].position : -1;
  }
  return DefaultControlProc(control, message, wParam, lParam);
}

}  // namespace

LRESULT SegrateCtrlProc(HWND control, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_WINDOW_CREATED) {
    // NewRecord may return null; a nonzero result from attaching makes the creation fail.
    if (AttachControlRecord(control, NewRecord()) != 0) return -1;
    return DefaultControlProc(control, message, wParam, lParam);
  }
  SegrateData* d = ControlRecord<SegrateData>(control);
  if (!d) return DefaultControlProc(control, message, wParam, lParam);
  switch (message) {
    case MSG_WINDOW_DESTROYING: DeleteControlRecord(control, d); break;
    // Mouse messages also go on to DefaultControlProc after the drag code has run.
    case MSG_LEFT_BUTTON_PRESSED: SegratePressed(control, *d, lParam); break;
    case MSG_LEFT_BUTTON_RELEASED: SegrateReleased(control); break;
    case MSG_POINTER_MOVED: SegrateMoved(control, *d, lParam); break;
    case MSG_ERASE_BACKGROUND:
      return EraseBackground(control, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    case MSG_DRAW_CLIENT: PaintControl(control, [&](HDC dc) { SegratePaint(control, dc, *d); }); return 0;
    case MSG_DRAW_FRAME: return 0;
    case MSG_QUERY_KEY_HANDLING: return kKeyHandling;
    case MSG_FONT_REPLACED: InvalidateRect(control, nullptr, TRUE); return 0;
    // The control has no text of its own, so text queries and changes are answered with -1 and do
    // not reach the default procedure.
    case MSG_QUERY_TEXT_LENGTH:
    case MSG_QUERY_TEXT:
    case MSG_REPLACE_TEXT: return -1;
    default: return ClassMessage(control, *d, message, wParam, lParam);
  }
  return DefaultControlProc(control, message, wParam, lParam);
}

int RegisterSegrateClass() {
  return RegisterControlClass("segrate", 0, WinElementColors[WE_bkc_control_normal], SegrateCtrlProc);
}
