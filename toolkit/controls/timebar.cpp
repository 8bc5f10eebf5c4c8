// The time-bar form of the track bar: a scale of 120 steps over a window of
// 24, 6 or 1 hours, whose positions are pixels, with a time cursor, the
// cursor's time and optional zoom buttons.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "controls/control_conventions.h"
#include "controls/trackbar_data.h"
#include "lumgui/font.h"
#include "lumgui/gdi.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"
#include "lumgui/text.h"
#include "lumgui/window.h"

namespace {

// Keeps a time as text and turns it into a pixel position within a window of whole hours, and back
// again. The zoom level sits in tick_frequency, the window in the start and end hour texts, and
// the scale's ends in min and max; the position is derived from all of these. A change must
// therefore set the level first, then the window, then the position. TimebarMessage() leads to
// SetTime(), Zoom() and the other handlers, which store the new state and invalidate, while
// PaintTimebar() draws from it and records where the time was written.
constexpr int kSteps = 120;
constexpr int kCursorWidth = 2;
constexpr int kDay = 24 * 3600;
constexpr DWORD kSkinnedPictureButton = 0x0A | 0xD00;

// The skin call takes non-const bitmaps, while the pictures are handed out as const.
Bitmap* Writable(const char* name) { return const_cast<Bitmap*>(TrackbarPicture(name)); }

// Text that does not start with a number counts as hour 0.
int Hours(const char* text) { return int(std::strtol(text, nullptr, 10)); }
int StartHour(const TrackbarData& d) { return Hours(d.start_hour); }
int EndHour(const TrackbarData& d) { return Hours(d.end_hour); }
int Span(const TrackbarData& d) { return SpanHours(d.tick_frequency); }

void WriteHours(TrackbarData& d, int start, int end) {
  std::snprintf(d.start_hour, sizeof d.start_hour, "%d", start);
  std::snprintf(d.end_hour, sizeof d.end_hour, "%d", end);
}

// Clears all 32 bytes and copies at most 31, so the result is always terminated. The source must
// not lie in the target array, which is wiped first.
void CopyText(char (&to)[32], const char* from) {
  std::memset(to, 0, sizeof to);
  std::memcpy(to, from, strnlen(from, sizeof to - 1));
}

// Parts missing from the text stay 0: "01:02:03" gives 3723 and "7:30" gives 27000.
int SecondsOf(const char* text) {
  int h = 0, m = 0, s = 0;
  std::sscanf(text, "%d:%d:%d", &h, &m, &s);
  return h * 3600 + m * 60 + s;
}

// Times outside the window go to the nearer end of the scale. With a window of 6 to 12 and a scale
// from 10 to 610, 09:00:00 lies 10800 of 21600 seconds in and gives 310. The product is taken in
// 64 bits, as seconds times pixels can outgrow an int.
int PositionOfSeconds(const TrackbarData& d, int seconds) {
  const int start = StartHour(d), span = Span(d), hour = seconds / 3600;
  if (hour < start) return d.min;
  if (hour > start + span) return d.max;
  const long long offset = seconds - 3600LL * start;
  return Clamp(d.min + int(offset * (d.max - d.min) / (span * 3600LL)), d.min, d.max);
}

// Both zoom buttons at once: zoom in possible below level 2, out above 0.
void EnableZoomButtons(const TrackbarData& d) {
  if (d.zoom_in) SendMessage(d.zoom_in, MSG_SET_ENABLED, d.tick_frequency < 2, 0);
  if (d.zoom_out) SendMessage(d.zoom_out, MSG_SET_ENABLED, d.tick_frequency > 0, 0);
}

// The window of the current level that starts at hour, kept within the day.
void WindowFrom(TrackbarData& d, int hour) {
  const int span = Span(d);
  // Near midnight the window slides back to end at 24: hour 22 with a span of 6 gives 18 to 24.
  const int start = hour + span > 24 ? 24 - span : hour;
  WriteHours(d, start, start + span);
}

HWND MakeZoomButton(HWND window, const char* caption, int id, DWORD style, const char* picture,
                    const char* disabled_picture) {
  // The place and size here are provisional; PlaceZoomButtons() sets the real ones.
  HWND button = CreateWindowEx("button", caption, STYLE_VISIBLE | style | kSkinnedPictureButton, 0, id, 0, 0, 10, 10,
                               window, reinterpret_cast<LPARAM>(TrackbarPicture(picture)));
  // A failed creation becomes 0, so the plain handle tests elsewhere skip the missing button.
  if (button == HWND_INVALID) return 0;
  // The first two states share one picture over different backgrounds; the third puts the disabled
  // picture on the normal background.
  SetWindowSkinBitmaps(button, Writable(picture), Writable("zoom_bk_normal"), 1);
  SetWindowSkinBitmaps(button, Writable(picture), Writable("zoom_bk_hover"), 2);
  SetWindowSkinBitmaps(button, Writable(disabled_picture), Writable("zoom_bk_normal"), 3);
  return button;
}

// ---- messages ------------------------------------------------------------------

LRESULT SetHourSpan(HWND window, TrackbarData& d, const char* start_text, const char* end_text) {
  // A null text leaves that end of the window as it was.
  if (start_text) CopyText(d.start_hour, start_text);
  if (end_text) CopyText(d.end_hour, end_text);
  const int start = StartHour(d), end = EndHour(d), span = end - start;
  // The window must span exactly one of the three zoom levels: "6" and "12" give a span of 6,
  // hence level 1.
  if (start < 0 || end < 0 || end < start || (span != 24 && span != 6 && span != 1)) return -1;
  d.tick_frequency = span == 24 ? 0 : span == 6 ? 1 : 2;
  EnableZoomButtons(d);
  InvalidateRect(window, nullptr, 1);
  return 0;
}

LRESULT SetTime(HWND window, TrackbarData& d, const char* text, LPARAM seconds) {
  // Read before the text is overwritten, since the midnight tests below compare the old time with
  // the new one.
  const int old = SecondsOf(d.time_text);
  if (text) {
    CopyText(d.time_text, text);
  } else {
    // The seconds count only when no text is given: 3661 becomes "01:01:01".
    const int s = int(seconds);
    std::snprintf(d.time_text, sizeof d.time_text, "%02d:%02d:%02d", s / 3600, s % 3600 / 60, s % 60);
  }
  const int now = SecondsOf(d.time_text), hour = now / 3600, span = Span(d);
  bool moved = false;
  if (now < StartHour(d) * 3600) {
    // A time before the window moves it so that it starts at that time's hour. This has to happen
    // before the position is worked out below, which depends on the window.
    WindowFrom(d, hour);
    moved = true;
    if (NotifyStyle(window)) Notify(window, NOTIFY_TB_CHANGED), Notify(window, NOTIFY_TB_REACHED_MIN);
  } else if (now >= EndHour(d) * 3600) {
    // A time past the end makes its hour the last one in the window: 14:20 with a span of 6 gives
    // 9 to 15. The lower bound keeps the start from going below 0.
    const int start = std::max(0, hour + 1 - span);
    WriteHours(d, start, start + span);
    moved = true;
    if (NotifyStyle(window)) Notify(window, NOTIFY_TB_CHANGED), Notify(window, NOTIFY_TB_REACHED_MAX);
  }
  // These report a step straight across midnight: from 00:00:00 back to 23:59:59, and from
  // 23:59:59 on to 00:00:00. Unlike the notices above they do not depend on NotifyStyle().
  if (now == kDay - 1 && old == 0) Notify(window, NOTIFY_TB_DAY_START);
  if (now == 0 && old == kDay - 1) Notify(window, NOTIFY_TB_DAY_END);
  // A few seconds may not move the cursor by a pixel, yet the written time has changed. Both the
  // area last painted and the one the new text will take are invalidated, as the two texts can
  // differ in width.
  if (!ChangePosition(window, d, PositionOfSeconds(d, now))) {
    InvalidateRect(window, &d.drawn_text, 1);
    const Rect rect = TimeTextRect(window, d, d.position);
    InvalidateRect(window, &rect, 1);
  }
  // A moved window changes the hour numbers, so the whole bar is redrawn.
  if (moved) InvalidateRect(window, nullptr, 1);
  return 0;
}

LRESULT GetTime(const TrackbarData& d, char* buffer, int* seconds) {
  // The buffer must hold 32 bytes, all of which are written. Either pointer may be null to skip
  // that result.
  if (buffer) {
    std::memset(buffer, 0, 32);
    std::memcpy(buffer, d.time_text, strnlen(d.time_text, 31));
  }
  if (seconds) *seconds = SecondsOf(d.time_text);
  return 32;
}

// Goes one level in or out and starts the new window at the current hour, as far as the day
// allows. At 14:20, zooming in from level 0 shows 14 to 20, and zooming back out shows 0 to 24. At
// the last level either way it returns without a notice.
void Zoom(HWND window, TrackbarData& d, int id) {
  const int hour = SecondsOf(d.time_text) / 3600;
  if (id == TRACKBAR_ZOOM_IN_ID) {
    if (d.tick_frequency >= 2) return;
    ++d.tick_frequency;
  } else {
    if (d.tick_frequency <= 0) return;
    --d.tick_frequency;
  }
  EnableZoomButtons(d);
  // WindowFrom() reads the new level and PositionOfSeconds() reads the new window, so the order
  // from the level change to the position matters.
  WindowFrom(d, hour);
  d.position = PositionOfSeconds(d, SecondsOf(d.time_text));
  InvalidateRect(window, nullptr, 1);
  // The end hour travels in the high 16 bits and the start hour in the low ones.
  Notify(window, NOTIFY_TB_ZOOM_CHANGED, DWORD(EndHour(d)) << 16 | DWORD(StartHour(d)));
}

// ---- painting -----------------------------------------------------------------

struct TextMeasure {
  int width;
  int font_size;
  int ascent;
  int digit_height;  // of the digits the time and the hours are written in
};

// The font must already be selected into the DC. Where there is no font, or it reports no ascent
// or digit height, the font height stands in, so the layout sums still have usable values.
TextMeasure Measure(HDC dc, const char* text) {
  Size size{};
  GetTextExtent(dc, text, -1, &size);
  LogFont* font = GetCurFont(dc);
  FontMetrics metrics{};
  GlyphBitmap digit{};
  if (font) {
    GetFontMetrics(font, &metrics);
    GetGlyphBitmap(font, "0", 1, &digit);
  }
  const int font_size = GetFontHeight(dc);
  return {size.cx, font_size, metrics.ascent > 0 ? metrics.ascent : font_size,
          digit.box_height > 0 ? digit.box_height : font_size};
}

constexpr int kDigitGap = 2;  // clear rows between the time's digits and the numbers'

// The hour numbers' line over a scale at the bottom. When two lines of the
// font do not fit (scripts with tall marks have tall lines), the time rises
// into its own empty leading and the numbers sink into their empty descent
// as far as their digits need, never onto the hour marks.
int NumbersTop(int height, int hour, const TextMeasure& m) {
  // Here hour is the height of an hour mark. With height 60, marks of 10 and font size 20 the
  // numbers start at 28, which leaves a full line for the time above them.
  const int numbers_top = height - hour - m.font_size - 2;
  if (numbers_top >= m.font_size) return numbers_top;
  // The tight case: with height 40, marks of 10, font size 20, ascent 16 and digits 12 high, the
  // plain top would be 8. The digits need 10 and the marks allow 11, so the result is 10.
  const int below_the_time = 2 * m.digit_height + kDigitGap - m.ascent;
  const int lowest = height - hour - 3 - m.ascent;
  return std::max(numbers_top, std::min(below_the_time, lowest));
}

// The cursor's time above those numbers.
int TopAboveTheNumbers(int height, int hour, const TextMeasure& m) {
  const int numbers_top = NumbersTop(height, hour, m);
  if (numbers_top >= m.font_size) return numbers_top - m.font_size;
  // With the same numbers the leading is 4 and the time starts at -4. Its digits then fill rows 0
  // to 11 and the numbers' digits begin at row 14, which keeps the two clear rows.
  const int leading = std::max(0, m.ascent - m.digit_height);
  return std::min(0, std::max(-leading, numbers_top - m.digit_height - kDigitGap));
}

Rect TextRectIn(HWND window, int position, TextMeasure m) {
  const Rect c = TrackbarClientOf(window);
  const int height = c.bottom - c.top, hour = HeightOf(TrackbarPicture("timebar_hour"));
  // The time stands right of the cursor with a gap of 2 pixels, but is pulled back when it would
  // pass the right edge. With a right edge of 400, position 350 and a text 60 wide, x goes from
  // 354 to 338.
  int x = position + kCursorWidth + 2;
  if (x + m.width > c.right - kCursorWidth) x = c.right - kCursorWidth - m.width;
  int top;
  if (GetWindowStyle(window) & TRACKBAR_STYLE_TIMEBAR_TOP)
    top = std::min(m.font_size + hour + 2, height - m.font_size);
  else
    top = TopAboveTheNumbers(height, hour, m);
  return Rect{x, top, x + m.width, top + m.font_size};
}

void DrawPicture(HDC dc, const Bitmap* picture, int x, int y) {
  if (picture) FillBoxWithBitmap(dc, x, y, 0, 0, picture);
}

void DrawLabel(HDC dc, const char* text, int mark, int mark_width, int left_limit, int right_limit, int y) {
  Size size{};
  GetTextExtent(dc, text, -1, &size);
  // Centres the number on its mark. One reaching past the left limit starts just right of the mark
  // instead, and one past the right limit ends with the mark: a mark 2 wide at 100 with text 20
  // wide moves from 91 to 82 when the limit is 105.
  int x = mark + mark_width / 2 - size.cx / 2;
  if (x < left_limit) x = mark + 2;
  if (x + size.cx > right_limit) x = mark + mark_width - size.cx;
  TextOutLen(dc, x, y, text, -1);
}

void PaintScale(HWND window, HDC dc, const TrackbarData& d, const Rect& c) {
  const int range = d.max - d.min;
  // A scale shrunk to one point has no room for marks or numbers.
  if (range <= 0) return;
  const Bitmap* hour = TrackbarPicture("timebar_hour");
  const Bitmap* minute = TrackbarPicture("timebar_min");
  const int hour_h = HeightOf(hour), hour_w = WidthOf(hour);
  const int height = c.bottom - c.top;
  const bool top_scale = GetWindowStyle(window) & TRACKBAR_STYLE_TIMEBAR_TOP;
  const int hour_y = top_scale ? 2 : height - hour_h - 2;
  const int minute_y = top_scale ? 2 : height - HeightOf(minute) - 2;
  const int label_y = top_scale ? hour_h + 2 : NumbersTop(height, hour_h, Measure(dc, "0"));
  const int baseline_y = top_scale ? 2 : height - 2;
  const DWORD style = GetWindowStyle(window);
  // Keeps the numbers clear of zoom buttons on the left; the width matches the room
  // ComputeTimebarRange() reserves.
  const int left_limit = (style & TRACKBAR_STYLE_ZOOM_LEFT) ? 2 * WidthOf(TrackbarPicture("zoom_bk_normal")) + 2 : 0;

  SetTextColor(dc, GetWindowElementColorEx(window, WE_fgc_timetagtrack_normal));
  SetBkMode(dc, BM_TRANSPARENT);
  // The range is a multiple of 120, so the step is exact and the last mark falls on max. Every
  // fifth step is an hour mark, 25 in all, and every first, fourth or 24th of these gets a number,
  // depending on the level. A window of 6 to 12 shows seven numbers.
  const int step = range / kSteps, every = 24 / Span(d);
  int labels = 0;
  for (int i = 0; i <= kSteps; ++i) {
    const int x = d.min + i * step;
    if (i % 5) {
      DrawPicture(dc, minute, x, minute_y);
      continue;
    }
    DrawPicture(dc, hour, x, hour_y);
    if ((i / 5) % every) continue;
    char label[16];
    std::snprintf(label, sizeof label, "%d", StartHour(d) + labels++);
    DrawLabel(dc, label, x, hour_w, left_limit, c.right, label_y);
  }
  if (hour) {
    SetBrushColor(dc, GetPixelInBitmap(hour, 0, 0));
    // Widened by one mark so that the line also runs under the last hour mark, which starts at
    // max.
    FillBox(dc, d.min, baseline_y, range + hour_w, 2);
  }
}

}  // namespace

int SpanHours(int level) {
  static constexpr int kSpans[] = {24, 6, 1};
  // A level outside 0 to 2 takes the nearest span, which also keeps the index inside the table.
  return kSpans[Clamp(level, 0, 2)];
}

void ComputeTimebarRange(HWND window, TrackbarData& d) {
  const DWORD style = GetWindowStyle(window);
  const Rect c = TrackbarClientOf(window);
  const int z = 2 * WidthOf(TrackbarPicture("zoom_bk_normal")) + 2;
  const int zl = (style & TRACKBAR_STYLE_ZOOM_LEFT) ? z : 0;
  // If both zoom styles are set, the left one wins and no room is kept on the right.
  const int zr = (style & TRACKBAR_STYLE_ZOOM_RIGHT) && !zl ? z : 0;
  const int hw = WidthOf(TrackbarPicture("timebar_hour"));
  const int room = c.right - c.left - zr - zl;
  // Too narrow for a step per pixel: the scale shrinks to one point.
  const int rest = room < kSteps ? std::max(room, 0) : room % kSteps;
  // Half of the pixels left over from whole steps go in front. For a client of 0 to 400 without
  // buttons and marks 2 wide, the rest is 40 and min is 18.
  d.min = c.left + rest / 2 + zl - hw;
  if (room < kSteps) {
    d.max = d.min;
    return;
  }
  const int m = c.right - rest / 2 - zr;
  // Trims the end to whole steps: in that example m is 380, so max becomes 378 and each of the 120
  // steps is 3 pixels.
  d.max = m - (m - d.min) % kSteps;
}

// The reverse of PositionOfSeconds(). On a scale from 18 to 378 over 24 hours, position 198 gives
// 12:00:00. The text buffer must hold 32 bytes.
void WriteTimeOfPosition(const TrackbarData& d, int position, char* text) {
  const int range = d.max - d.min;
  long long seconds = 0;
  if (range > 0) {
    seconds = (long long)(position - d.min) * Span(d) * 3600 / range;
    // The right end stands for the window's last second, so a full day ends at 23:59:59 and not at
    // 24:00:00.
    if (position >= d.max) seconds -= 1;
  }
  const long long hour = StartHour(d) + seconds / 3600;
  std::snprintf(text, 32, "%02lld:%02lld:%02lld", hour, seconds % 3600 / 60, seconds % 60);
}

void SetUpTimebar(HWND window, TrackbarData& d) {
  // The range comes first, since the position is clamped to it.
  ComputeTimebarRange(window, d);
  d.position = Clamp(d.position, d.min, d.max);
  if (!HasZoomButtons(GetWindowStyle(window))) return;
  d.zoom_in = MakeZoomButton(window, "ZoomIn", TRACKBAR_ZOOM_IN_ID, 0, "zoomin_fg_normal", "zoomin_fg_dis");
  // Zooming out starts disabled, matching level 0; EnableZoomButtons() takes over once the level
  // changes.
  d.zoom_out =
      MakeZoomButton(window, "ZoomOut", TRACKBAR_ZOOM_OUT_ID, STYLE_DISABLED, "zoomout_fg_normal", "zoomout_fg_dis");
}

void PlaceZoomButtons(HWND window, const TrackbarData& d) {
  const Bitmap* background = TrackbarPicture("zoom_bk_normal");
  const int w = WidthOf(background), h = HeightOf(background);
  const Rect c = TrackbarClientOf(window);
  const int y = std::max(0, c.bottom - c.top - h);
  int in_x, out_x;
  if (GetWindowStyle(window) & TRACKBAR_STYLE_ZOOM_LEFT) {
    in_x = 0;
    out_x = w + 2;
  } else {
    // Reads max, so the range must have been computed for the current size. The buttons follow the
    // scale's end but stay inside the client: with buttons 20 wide, a right edge of 400 and max
    // 297, they go to 309 and 333.
    in_x = std::min(d.max + 12, c.right - 2 * w);
    out_x = std::min(in_x + w + 4, c.right - w);
  }
  if (d.zoom_in) MoveWindow(d.zoom_in, in_x, y, w, h, TRUE);
  if (d.zoom_out) MoveWindow(d.zoom_out, out_x, y, w, h, TRUE);
}

// For use outside painting, so it gets its own DC. It selects the font the way painting must, or
// the area would not match the drawn text. Without a DC the result is empty.
Rect TimeTextRect(HWND window, const TrackbarData& d, int position) {
  HDC dc = GetClientDC(window);
  if (!dc) return Rect{};
  SelectControlFont(window, dc);
  const Rect rect = TextRectIn(window, position, Measure(dc, d.time_text));
  ReleaseDC(dc);
  return rect;
}

void PaintTimebar(HWND window, HDC dc, TrackbarData& d) {
  const Rect c = TrackbarClientOf(window);
  PaintScale(window, dc, d, c);
  const DWORD highlight = GetWindowElementColorEx(window, WE_bkc_control_hilite);
  SetBrushColor(dc, highlight);
  // Drawn after the scale, so the cursor stays visible over the marks.
  FillBox(dc, d.position, 2, kCursorWidth, c.bottom - c.top - 4);
  // Remembered so that SetTime() can later invalidate exactly where this text stands.
  d.drawn_text = TextRectIn(window, d.position, Measure(dc, d.time_text));
  // The cursor's blue is too dark to read on the bar: its time is written in
  // the colour of the hour numbers beside it.
  SetTextColor(dc, GetWindowElementColorEx(window, WE_fgc_timetagtrack_normal));
  SetBkMode(dc, BM_TRANSPARENT);
  TextOutLen(dc, d.drawn_text.left, d.drawn_text.top, d.time_text, -1);
}

// Returns true with the answer filled in for messages dealt with here. On false the answer is
// untouched and the message is left to the caller.
bool TimebarMessage(HWND window, TrackbarData& d, int message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
  switch (message) {
    case MSG_ADJUST_CLIENT_RECT:
      PlaceZoomButtons(window, d);
      *answer = 0;
      return true;
    case MSG_ITEM_COMMAND: {
      // The command's id is in the low 16 bits. Commands from other controls, or on a bar without
      // zoom buttons, are passed back to the caller.
      const int id = int(wParam & 0xFFFF);
      if (!HasZoomButtons(GetWindowStyle(window)) || (id != TRACKBAR_ZOOM_IN_ID && id != TRACKBAR_ZOOM_OUT_ID))
        return false;
      Zoom(window, d, id);
      *answer = 0;
      return true;
    }
    case MSG_TB_SET_HOUR_SPAN:
      *answer = SetHourSpan(window, d, reinterpret_cast<const char*>(wParam), reinterpret_cast<const char*>(lParam));
      return true;
    // A text in wParam takes precedence; lParam is read as seconds when wParam is null.
    case MSG_TB_SET_TIME: *answer = SetTime(window, d, reinterpret_cast<const char*>(wParam), lParam); return true;
    case MSG_TB_GET_HOUR_SPAN:
      if (auto* start = reinterpret_cast<int*>(wParam)) *start = StartHour(d);
      if (auto* end = reinterpret_cast<int*>(lParam)) *end = EndHour(d);
      *answer = 0;
      return true;
    case MSG_TB_GET_TIME:
      *answer = GetTime(d, reinterpret_cast<char*>(wParam), reinterpret_cast<int*>(lParam));
      return true;
    case MSG_TB_SET_ZOOM_CAPTIONS:
      // Captions are changed as a pair: if either one is null, both buttons keep theirs.
      if (wParam && lParam) {
        if (d.zoom_in) SetWindowText(d.zoom_in, reinterpret_cast<const char*>(wParam));
        if (d.zoom_out) SetWindowText(d.zoom_out, reinterpret_cast<const char*>(lParam));
      }
      *answer = 0;
      return true;
    default: return false;
  }
}
