// The "trackbar" class: its record, geometry, position changes, pointer,
// keys and focus. Painting is in trackbar_paint.cpp, the time bar's own
// behaviour in timebar.cpp.
#include <algorithm>
#include <cmath>
#include <new>
#include <string_view>
#include <utility>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/trackbar_data.h"
#include "lumgui/controls.h"
#include "lumgui/dialog.h"
#include "lumgui/ime.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"
#include "lumgui/sysres.h"
#include "lumgui/window.h"

// Runs a slider whose value is moved by pointer, keys, wheel or messages. Created stores a
// TrackbarData record with the window; TrackbarCtrlProc finds it again and hands it to Handle,
// which offers each message to TimebarMessage before its own cases. Most moves turn into a value
// and end in ChangePosition, which clamps and stores it, notifies the parent and invalidates what
// moved. GeometryOf supplies the thumb's place for that, so painting and invalidation agree.
// InnerKeyModeIdle is shared by all track bars: 0 while one of them is in inner key mode, 1
// otherwise.
int32_t InnerKeyModeIdle = 1;

namespace {

// Key numbers as MSG_KEY_PRESSED carries them in wParam.
constexpr int kEnter = 28, kHome = 102, kUp = 103, kPageUp = 104, kTrackbarLeft = 105, kTrackbarRight = 106, kEnd = 107,
              kDown = 108, kPageDown = 109;

// The pictures the class measures and draws with; 1 when all were found.
// They stay in the output's table, so fetching them again costs a look-up.
// Only registration hands the time bar's background to its eraser: creations
// run on every GUI thread while erasers read it.
int LoadTrackbarPictures(bool registering) {
  struct Wanted {
    const char* name;
    int key_x, key_y;
    bool optional;
  };
  static constexpr Wanted kWanted[] = {
      {"trackbar_hslider", 0, 15, false},  {"trackbar_hslider_dis", 0, 15, false}, {"trackbar_vbg", -1, -1, false},
      {"trackbar_vslider", -1, -1, false}, {"timebar_bk", -1, -1, true},           {"timebar_hour", -1, -1, false},
      {"timebar_min", -1, -1, false},      {"zoom_bk_normal", 0, 0, false},        {"zoom_bk_hover", 0, 0, false},
      {"zoomin_fg_normal", 0, 0, false},   {"zoomin_fg_dis", 0, 0, false},         {"zoomout_fg_normal", 0, 0, false},
      {"zoomout_fg_dis", 0, 0, false},
  };
  // Stops at the first required picture that is missing and leaves the rest unfetched. Creation
  // and registration both ignore the result, so a missing picture does not keep a control from
  // being made.
  for (const Wanted& w : kWanted) {
    const Bitmap* picture = GetStockBitmap(w.name, w.key_x, w.key_y);
    // The time bar's background is the only optional one; its eraser reads it.
    if (w.optional && registering) skin_pictures.timebar_background = const_cast<Bitmap*>(picture);
    if (!picture && !w.optional) return 0;
  }
  return 1;
}

int Width(const Rect& r) { return r.right - r.left; }
int Height(const Rect& r) { return r.bottom - r.top; }

// The smallest rectangle around both, including any gap between them.
Rect Union(const Rect& a, const Rect& b) {
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

bool SameRect(const Rect& a, const Rect& b) {
  return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// (position - min) x length / range, divided as a real number and truncated;
// 0 for an empty range.
int Scaled(int offset, int length, int range) {
  if (range <= 0) return 0;
  // Multiplying as double keeps offset x length from overflowing an int. Offset 1, length 100 and
  // range 3 give 33.33, cut to 33.
  return int(double(offset) * length / range);
}

// min + round(range x part / whole), rounding halves up; min when the
// control is no larger than its thumb.
int Rounded(int min, int range, int part, int whole) {
  if (whole <= 0) return min;
  // With min 0, range 10, part 45 and whole 180 the share is 2.5, so the result is 3.
  return min + int(std::floor(double(range) * part / whole + 0.5));
}

// A pointer within half a thumb of either end gives min or max; between them half a thumb is taken
// off, so the thumb's middle follows the pointer. With a client width of 200 and a thumb of 20, x
// 5 gives part 0, x 195 gives 180, and x 100 gives 90, the middle of the range.
int HorizontalValueAt(const Rect& c, const TrackbarData& d, int x) {
  const int w = WidthOf(TrackbarPicture("trackbar_hslider"));
  int part = x < w / 2 ? 0 : x > c.right - w / 2 ? c.right - w - c.left : x - w / 2;
  return Rounded(d.min, d.max - d.min, part, c.right - w - c.left);
}

// Counts from the bottom up, so the top is max, as in GeometryOf. With a height of 200 and a thumb
// of 20, y 195 gives part 0, y 5 gives 180 and y 100 gives 90.
int VerticalValueAt(const Rect& c, const TrackbarData& d, int y) {
  const int t = HeightOf(TrackbarPicture("trackbar_vslider"));
  const int whole = c.bottom - c.top - t;
  int part = y > c.bottom - t / 2 ? 0 : y < t / 2 ? whole : c.bottom - c.top - t / 2 - y;
  return Rounded(d.min, d.max - d.min, part, whole);
}

// A point on a cell boundary takes the cell before it; inside a cell the
// value moves to that cell's end unless the position already lies past it.
int BlockValueAt(const Rect& c, const TrackbarData& d, int x) {
  const int range = d.max - d.min;
  // Must match the cell width PaintBlocks computes, or clicks would miss the cells drawn. A width
  // of 102 and a range of 10 make cells of 10 pixels.
  const int cell = range > 0 ? (Width(c) - 2) / range : 0;
  // An empty range, or a control with less than one pixel for each step, has no cells to hit;
  // returning here also avoids dividing by zero below.
  if (cell <= 0) return d.min;
  if (x < c.left) return d.min;
  if (x > c.right - 2) return d.max;
  const int k = (x - c.left) / cell;
  if ((x - c.left) % cell == 0) return k - 1;
  // With min 0 and cells of 10, x 34 lies in cell 3. Position 2 goes to 4, lighting the cells up
  // to this one; position 4, where this is the last lit cell, goes back to 3 and turns it off.
  return d.position < k + 1 ? k + 1 : k;
}

int ValueAt(HWND window, const TrackbarData& d, int x, int y) {
  const DWORD style = GetWindowStyle(window);
  const Rect c = TrackbarClientOf(window);
  // A time bar's positions are pixels of its scale, so x is already the value.
  if (IsTimebar(style)) return Clamp(x, d.min, d.max);
  if (style & TRACKBAR_STYLE_VERTICAL) return VerticalValueAt(c, d, y);
  if (style & TRACKBAR_STYLE_BLOCKS) return BlockValueAt(c, d, x);
  return HorizontalValueAt(c, d, x);
}

// Reads the stored position, so callers must set it first. max is tested before min, and the plain
// change notice goes out ahead of the more specific ones. The day notices depend on the hour texts
// being exactly "24" or "0".
void EndNotifications(HWND window, const TrackbarData& d) {
  if (d.position == d.max) {
    Notify(window, NOTIFY_TB_CHANGED);
    if (std::string_view(d.end_hour) == "24") Notify(window, NOTIFY_TB_DAY_END);
    Notify(window, NOTIFY_TB_REACHED_MAX);
  } else if (d.position == d.min) {
    Notify(window, NOTIFY_TB_CHANGED);
    if (std::string_view(d.start_hour) == "0") Notify(window, NOTIFY_TB_DAY_START);
    Notify(window, NOTIFY_TB_REACHED_MIN);
  } else {
    Notify(window, NOTIFY_TB_CHANGED);
  }
}

void TrackbarRepaint(HWND window) { InvalidateRect(window, nullptr, 1); }

// Runs before ChangePosition stores the value, so it clamps by the same limits; otherwise text and
// position could differ at the ends. Does nothing outside the time-bar styles.
void UpdateTimeText(HWND window, TrackbarData& d, int position) {
  if (IsTimebar(GetWindowStyle(window))) WriteTimeOfPosition(d, Clamp(position, d.min, d.max), d.time_text);
}

// ---- pointer ---------------------------------------------------------------

bool OnZoomButton(const TrackbarData& d, int x, int y) {
  for (HWND button : {d.zoom_in, d.zoom_out}) {
    Rect r{};
    // A button that was not created, or whose rectangle cannot be read, counts as not hit.
    if (button && GetWindowRect(button, &r) && x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
  }
  return false;
}

// The shared step of a press and a drag. The dragging notice is sent even when the value did not
// change.
void Track(HWND window, TrackbarData& d, int x, int y) {
  const int value = ValueAt(window, d, x, y);
  UpdateTimeText(window, d, value);
  ChangePosition(window, d, value);
  if (NotifyStyle(window)) Notify(window, NOTIFY_TB_DRAGGING);
}

void Press(HWND window, TrackbarData& d, LPARAM point) {
  const DWORD style = GetWindowStyle(window);
  if (GetCapture() == window || (style & STYLE_DISABLED)) return;
  const int x = POINT_PARAM_X(point), y = POINT_PARAM_Y(point);
  // A press on a zoom button must not start a drag, so it returns before the capture is taken.
  if (HasZoomButtons(style) && OnZoomButton(d, x, y)) return;
  d.used_by_pointer = true;
  SetCapture(window);
  // Sent before Track, so the parent hears of the drag before the first change of position.
  Notify(window, NOTIFY_TB_DRAG_START);
  Track(window, d, x, y);
}

void TrackbarMove(HWND window, TrackbarData& d, LPARAM point) {
  const DWORD style = GetWindowStyle(window);
  // Moves count only during a drag that Press began. Block sliders take their value from the press
  // alone and do not follow the pointer.
  if (GetCapture() != window || (style & (STYLE_DISABLED | TRACKBAR_STYLE_BLOCKS))) return;
  int x = POINT_PARAM_X(point), y = POINT_PARAM_Y(point);
  // Captured moves carry screen coordinates, while ValueAt expects client ones.
  ScreenToClient(window, &x, &y);
  Track(window, d, x, y);
}

void Release(HWND window) {
  // Without the capture no drag was started, for instance after a press on a disabled control, so
  // no drag end is sent.
  if (GetCapture() != window) return;
  ReleaseCapture();
  Notify(window, NOTIFY_TB_DRAG_END);
}

// ---- keys, wheel and focus ---------------------------------------------------

void LeaveInnerKeyMode(TrackbarData& d) {
  // Only the control that entered the mode may reset the shared state. Without this test, another
  // track bar losing its focus or being destroyed would end the mode for the one still in it.
  if (!d.inner_key_mode) return;
  d.inner_key_mode = false;
  InnerKeyModeIdle = 1;
  SoftKeyboardState[1] = 0;
}

// The sum may pass the range, as both calls clamp it: position 8 with a step of 5 and max 10 ends
// at 10. The key notice is sent even when the position was already at its end.
void Step(HWND window, TrackbarData& d, int delta) {
  UpdateTimeText(window, d, d.position + delta);
  ChangePosition(window, d, d.position + delta);
  if (NotifyStyle(window)) Notify(window, NOTIFY_TB_KEY_MOVE);
}

// Stores the value without clamping, so it must be min or max, as Key passes. Unlike
// ChangePosition it sends the end notifications even when the position was already there, and for
// time bars too.
void JumpTo(HWND window, TrackbarData& d, int value) {
  d.position = value;
  if (NotifyStyle(window)) {
    EndNotifications(window, d);
    Notify(window, NOTIFY_TB_KEY_MOVE);
  }
  TrackbarRepaint(window);
}

void Key(HWND window, TrackbarData& d, int key) {
  d.used_by_pointer = true;  // keys pressed while hovered keep the focus here too
  if (key == kEnter) {
    // The flag and both globals change together here, and LeaveInnerKeyMode restores them together
    // when the focus goes or the window is destroyed.
    d.inner_key_mode = true;
    InnerKeyModeIdle = 0;
    SoftKeyboardState[1] = 1;
    return;
  }
  if (GetWindowStyle(window) & STYLE_DISABLED) return;
  switch (key) {
    case kHome: return JumpTo(window, d, d.min);
    case kEnd: return JumpTo(window, d, d.max);
    case kUp:
    case kTrackbarLeft: return Step(window, d, -d.line_size);
    case kTrackbarRight:
    case kDown: return Step(window, d, d.line_size);
    case kPageUp: return Step(window, d, d.page_size);
    case kPageDown: return Step(window, d, -d.page_size);
    default: return;
  }
}

void Wheel(HWND window, TrackbarData& d, bool down) {
  const DWORD style = GetWindowStyle(window);
  // The wheel needs the pointer over the control; keyboard focus alone is not enough.
  if ((style & STYLE_DISABLED) || !(style & kTrackbarHovered)) return;
  d.used_by_pointer = true;
  if (IsTimebar(style)) {
    // The wheel zooms a time bar by sending the zoom command itself. The tests keep the level
    // within 0 to 2: at level 0 turning down does nothing, and at level 2 turning up does nothing.
    if (down && d.tick_frequency > 0) SendMessage(window, MSG_ITEM_COMMAND, TRACKBAR_ZOOM_OUT_ID, 0);
    if (!down && d.tick_frequency < 2) SendMessage(window, MSG_ITEM_COMMAND, TRACKBAR_ZOOM_IN_ID, 0);
    return;
  }
  ChangePosition(window, d, d.position + (down ? d.line_size : -d.line_size));
  if (NotifyStyle(window)) Notify(window, NOTIFY_TB_KEY_MOVE);
}

// Tests the same three bits as takes_keys in PaintSlider, which decides whether an unframed slider
// outlines its focus. Keep the two in step, or an outline could appear or stay without a repaint.
bool FocusRepaints(DWORD style) {
  return !(style & (TRACKBAR_STYLE_NO_FOCUS_REPAINT | TRACKBAR_STYLE_TIMEBAR_BOTTOM | TRACKBAR_STYLE_TIMEBAR_TOP));
}

void TrackbarFocusGained(HWND window) {
  if (NotifyStyle(window)) Notify(window, NOTIFY_TB_FOCUS_IN);
  // The bit is set before the repaint is asked for, because painting reads it to draw the outline.
  IncludeWindowStyle(window, kTrackbarFocused);
  if (FocusRepaints(GetWindowStyle(window))) TrackbarRepaint(window);
}

void FocusLost(HWND window, TrackbarData& d) {
  // Taken before the bits are removed: the old value tells whether the control really had the
  // focus, so a second focus loss sends no further notice.
  const DWORD style = GetWindowStyle(window);
  if (NotifyStyle(window) && (style & kTrackbarFocused)) Notify(window, NOTIFY_TB_FOCUS_OUT);
  ExcludeWindowStyle(window, kTrackbarFocused | kTrackbarHovered);
  if (FocusRepaints(style)) TrackbarRepaint(window);
  LeaveInnerKeyMode(d);
}

// A pointer that only passed over the control gives the focus back to the
// control that had it; after a press or a turn of the wheel, or with none to
// give it to, the control keeps the focus and goes on showing it.
void PointerLeft(HWND window, TrackbarData& d) {
  ExcludeWindowStyle(window, kTrackbarHovered);
  const HWND parent = GetParent(window);
  // Both fields are emptied before any return below, so the next visit of the pointer cannot act
  // on an old sibling or an old press.
  const HWND back = std::exchange(d.focus_before_pointer, HWND(0));
  const bool used = std::exchange(d.used_by_pointer, false);
  // The focus has already moved elsewhere, so there is none to hand back.
  if (GetFocusChild(parent) != window) return;
  if (!used && CanTakeFocusBack(back, parent)) {
    SetFocusChild(back);
    return;
  }
  if (NotifyStyle(window)) Notify(window, NOTIFY_TB_FOCUS_OUT);
  // PaintSlider looks at the hover bit for framed sliders only, so the other forms look the same
  // after the pointer leaves.
  if (GetWindowStyle(window) & TRACKBAR_STYLE_FRAMED) TrackbarRepaint(window);
}

void PointerEntered(HWND window, TrackbarData& d) {
  // Read before SetFocusChild puts this window in its place.
  HWND previous = GetFocusChild(GetParent(window));
  const bool other = previous && previous != HWND_INVALID && previous != window;
  if (other) {
    // The sibling is told that both focus and pointer are gone, so that it can drop its highlight.
    SendMessage(previous, MSG_FOCUS_LOST, 0, 0);
    SendMessage(previous, MSG_POINTER_ENTER_LEAVE, 0, 0);
  }
  // Stays empty when this control already had the focus, so PointerLeft then lets it keep the
  // focus.
  d.focus_before_pointer = other ? previous : HWND(0);
  d.used_by_pointer = false;
  IncludeWindowStyle(window, kTrackbarHovered);
  SetFocusChild(window);
  SendMessage(window, MSG_FOCUS_GAINED, 0, 0);
  if (NotifyStyle(window)) Notify(window, NOTIFY_TB_FOCUS_IN);
}

// ---- range messages ------------------------------------------------------------

// Sets the position again after a range change; the thumb moves with the
// range even when the position stays, so the whole control repaints.
LRESULT SetPositionAgain(HWND window, TrackbarData& d) {
  // Sent as a message rather than called directly, so TimebarMessage sees it first, as it does a
  // position set from outside.
  SendMessage(window, MSG_TB_SET_POS, WPARAM(Clamp(d.position, d.min, d.max)), 0);
  TrackbarRepaint(window);
  return 0;
}

LRESULT SetRange(HWND window, TrackbarData& d, int a, int b) {
  // An empty range is refused. For a time bar the two numbers matter only in this test, as its
  // range comes from the client width.
  if (a == b) return -1;
  if (IsTimebar(GetWindowStyle(window))) {
    ComputeTimebarRange(window, d);
  } else {
    // The limits may come in either order: 10 and 0 give min 0 and max 10.
    d.min = std::min(a, b);
    d.max = std::max(a, b);
  }
  return SetPositionAgain(window, d);
}

// Answers 0 even when the value was clamped or was already set.
LRESULT SetPositionMessage(HWND window, TrackbarData& d, int value) {
  // The time text follows the position the control will really hold.
  UpdateTimeText(window, d, value);
  ChangePosition(window, d, value);
  return 0;
}

LRESULT SetTickFrequency(HWND window, TrackbarData& d, WPARAM w) {
  // A time bar reads this word as its zoom level.
  if (IsTimebar(GetWindowStyle(window))) return -1;
  const unsigned high = unsigned(d.max - d.min);
  // Kept between 1 and the range: with a range of 10, 0 becomes 1, 4 stays 4 and 25 becomes 10. An
  // empty range gives 1. A negative number arrives as a huge unsigned one and ends at the range.
  d.tick_frequency = int(w < 1 ? 1 : w > high ? std::max(high, 1u) : w);
  TrackbarRepaint(window);
  return 0;
}

LRESULT Created(HWND window) {
  auto* d = new (std::nothrow) TrackbarData;
  if (!d) return -1;
  // Stored before the time bar is set up, so that messages handled from here on find the record.
  // Until then TrackbarDataOf gives null and messages go to the default procedure.
  SetWindowAdditionalData2(window, reinterpret_cast<LPARAM>(d));
  LoadTrackbarPictures(false);
  if (IsTimebar(GetWindowStyle(window))) SetUpTimebar(window, *d);
  return 0;
}

void Destroying(HWND window, TrackbarData* d) {
  if (!d) return;
  // The order matters: the shared key state is restored while the record can still be read, and
  // the window lets go of the pointer before delete, so a later message finds null and not freed
  // memory.
  LeaveInnerKeyMode(*d);
  SetWindowAdditionalData2(window, 0);
  delete d;
}

// Framed wins over the time-bar styles. A block slider gets no background here, and since Handle
// reports the message as answered, the default procedure does not erase either.
LRESULT Erase(HWND window, WPARAM dc, LPARAM rect) {
  const DWORD style = GetWindowStyle(window);
  const auto* clip = reinterpret_cast<const Rect*>(rect);
  if (style & TRACKBAR_STYLE_FRAMED)
    EraseFramedBackground(window, HDC(dc), clip);
  else if (IsTimebar(style))
    EraseBitmapBackground(window, HDC(dc), clip);
  else if (!(style & TRACKBAR_STYLE_BLOCKS))
    EraseSplitBackground(window, HDC(dc), clip);
  return 0;
}

LRESULT Paint(HWND window, TrackbarData& d) {
  HDC dc = BeginPaint(window);
  if (!dc) return 0;
  // Selected before either painter runs, so text they write uses the control's font.
  SelectControlFont(window, dc);
  if (IsTimebar(GetWindowStyle(window)))
    PaintTimebar(window, dc, d);
  else
    PaintSlider(window, dc, d);
  EndPaint(window, dc);
  return 0;
}

// The messages that need the record; false for those it leaves alone.
bool Handle(HWND window, TrackbarData& d, int message, WPARAM wParam, LPARAM lParam, LRESULT* answer) {
  *answer = 0;
  // Comes first, so a time bar can answer a message in its own way before the general cases below.
  if (TimebarMessage(window, d, message, wParam, lParam, answer)) return true;
  // Input and focus cases return false, so the default procedure sees those messages too; range,
  // erase and paint cases return true and their answer is final.
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED: Press(window, d, lParam); return false;
    case MSG_LEFT_BUTTON_RELEASED: Release(window); return false;
    case MSG_POINTER_MOVED: TrackbarMove(window, d, lParam); return false;
    case MSG_WHEEL_DOWN: Wheel(window, d, true); return false;
    case MSG_WHEEL_UP: Wheel(window, d, false); return false;
    case MSG_KEY_PRESSED: Key(window, d, int(wParam)); return false;
    case MSG_FOCUS_GAINED: TrackbarFocusGained(window); return false;
    case MSG_FOCUS_LOST: FocusLost(window, d); return false;
    case MSG_POINTER_ENTER_LEAVE:
      wParam ? PointerEntered(window, d) : PointerLeft(window, d);
      return false;
    case MSG_ERASE_BACKGROUND: *answer = Erase(window, wParam, lParam); return true;
    case MSG_DRAW_CLIENT: *answer = Paint(window, d); return true;
    case MSG_TB_SET_RANGE: *answer = SetRange(window, d, int(wParam), int(lParam)); return true;
    case MSG_TB_GET_MIN: *answer = d.min; return true;
    case MSG_TB_SET_POS: *answer = SetPositionMessage(window, d, int(wParam)); return true;
    case MSG_TB_GET_POS: *answer = d.position; return true;
    case MSG_TB_SET_LINE_SIZE:
      if (int(wParam) > d.max - d.min)
        *answer = -1;
      else
        d.line_size = int(wParam);
      return true;
    case MSG_TB_GET_LINE_SIZE: *answer = d.line_size; return true;
    case MSG_TB_SET_PAGE_SIZE:
      // The unsigned comparison also refuses negative sizes: -1 turns into a number larger than
      // the range.
      if (unsigned(wParam) > unsigned(d.max - d.min))
        *answer = -1;
      else
        d.page_size = int(wParam);
      return true;
    case MSG_TB_GET_PAGE_SIZE: *answer = d.page_size; return true;
    case MSG_TB_SET_TICK_FREQ: *answer = SetTickFrequency(window, d, wParam); return true;
    case MSG_TB_GET_TICK_FREQ: *answer = d.tick_frequency; return true;
    case MSG_TB_SET_MIN: {
      const int w = int(wParam);
      // The new min must stay below max, so the range cannot become empty. In a range of 0 to 10
      // at position 2, a min of 4 lifts the position to 4 first; ChangePosition then finds nothing
      // changed, so a slider sends no end notifications.
      if (w == d.min || w >= d.max)
        *answer = -1;
      else
        d.min = w, d.position = std::max(d.position, w), *answer = SetPositionAgain(window, d);
      return true;
    }
    case MSG_TB_SET_MAX: {
      const int w = int(wParam);
      // The mirror of the case above: max must stay over min, and a position beyond it is pulled
      // down before it is set again.
      if (w == d.max || w <= d.min)
        *answer = -1;
      else
        d.max = w, d.position = std::min(d.position, w), *answer = SetPositionAgain(window, d);
      return true;
    }
    case MSG_TB_GET_MAX: *answer = d.max; return true;
    default: return false;
  }
}

LRESULT TrackbarCtrlProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (!IsControl(window)) return DefaultWindowProc(window, message, wParam, lParam);
  switch (message) {
    case MSG_WINDOW_CREATED: return Created(window);
    // Breaks instead of returning, so the default procedure still does its own part of the
    // destruction.
    case MSG_WINDOW_DESTROYING: Destroying(window, TrackbarDataOf(window)); break;
    case MSG_DRAW_FRAME: return 0;
    case MSG_QUERY_KEY_HANDLING: return 0x11;
    case MSG_FONT_REPLACED: TrackbarRepaint(window); return 0;
    // The control holds no text of its own, so reading, measuring and replacing it are all
    // refused.
    case MSG_QUERY_TEXT_LENGTH:
    case MSG_QUERY_TEXT:
    case MSG_REPLACE_TEXT: return -1;
    case MSG_SET_ENABLED: return SetControlEnabled(window, wParam);
    default:
      if (TrackbarData* d = TrackbarDataOf(window)) {
        LRESULT answer = 0;
        if (Handle(window, *d, message, wParam, lParam, &answer)) return answer;
      }
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

}  // namespace

// The rectangle starts zeroed, so a failed query that leaves it alone gives an empty client area.
Rect TrackbarClientOf(HWND window) {
  Rect client{};
  GetClientRect(window, &client);
  return client;
}

// Null before Created has stored the record and after Destroying has cleared it, so callers must
// test it.
TrackbarData* TrackbarDataOf(HWND window) { return reinterpret_cast<TrackbarData*>(GetWindowAdditionalData2(window)); }

bool NotifyStyle(HWND window) { return GetWindowStyle(window) & TRACKBAR_STYLE_NOTIFY; }

void Notify(HWND window, int code, DWORD additional_data) {
  NotifyParentEx(window, GetDlgCtrlID(window), code, additional_data);
}

TrackbarGeometry GeometryOf(HWND window, const TrackbarData& d, int position) {
  const DWORD style = GetWindowStyle(window);
  const Rect c = TrackbarClientOf(window);
  const int range = d.max - d.min;
  if (IsTimebar(style)) {
    const int x = position;
    // The cursor is 2 pixels wide and keeps 2 pixels free above and below; max keeps its bottom
    // from rising over its top in a very low window.
    return {Rect{d.min, c.top, d.max, c.bottom}, Rect{x, 2, x + 2, std::max(2, Height(c) - 2)}};
  }
  if (style & TRACKBAR_STYLE_VERTICAL) {
    const Bitmap* thumb = TrackbarPicture("trackbar_vslider");
    const int w = WidthOf(thumb), h = HeightOf(thumb);
    // Leaving out one thumb height keeps the thumb inside at both ends. With a height of 220 and a
    // thumb of 20 the length is 200: in a range of 0 to 10, position 10 puts the top at 0 and
    // position 0 puts it at 200.
    const int length = std::max(0, Height(c) - h);
    const Rect bar{c.left, h / 2, c.right, h / 2 + length};
    const int top = h / 2 + Scaled(d.max - position, length, range) - h / 2;
    const int left = (Width(c) - w) / 2;
    return {bar, Rect{left, top, left + w, top + h}};
  }
  const Bitmap* thumb = TrackbarPicture("trackbar_hslider");
  const int w = WidthOf(thumb), h = HeightOf(thumb);
  // The bar starts half a thumb plus 2 pixels in. With a width of 224 and a thumb of 20, left is
  // 12 and length 200, so the middle position puts the thumb at 12 + 100 - 10 = 102.
  int left = w / 2 + 2, length = Width(c) - w - 4;
  if (style & TRACKBAR_STYLE_FRAMED) {
    left += 6;
    // Makes room for the frame. A length of 10 loses 8 and keeps 2; shorter ones may fall below
    // zero, which the next step raises to 0.
    length -= length > 10 ? 10 : 8;
  }
  length = std::max(0, length);
  const Rect bar{left, c.top, left + length, c.bottom};
  const int x = left + Scaled(position - d.min, length, range) - w / 2;
  const int y = (Height(c) - h) / 2;
  return {bar, Rect{x, y, x + w, y + h}};
}

bool ChangePosition(HWND window, TrackbarData& d, int value) {
  const DWORD style = GetWindowStyle(window);
  value = Clamp(value, d.min, d.max);
  const bool whole = style & (TRACKBAR_STYLE_FULL_REPAINT | TRACKBAR_STYLE_BLOCKS);
  if (value == d.position) {
    // Block cells are painted again even when the value stayed the same.
    if (style & TRACKBAR_STYLE_BLOCKS) TrackbarRepaint(window);
    return false;
  }
  // Measured before the new position is stored; afterwards the old thumb's place could no longer
  // be worked out from the record.
  const Rect old_thumb = GeometryOf(window, d, d.position).thumb;
  d.position = value;
  // Must follow the store, since EndNotifications compares the stored position with the limits.
  if (!IsTimebar(style) && (style & TRACKBAR_STYLE_NOTIFY)) EndNotifications(window, d);
  if (whole) {
    TrackbarRepaint(window);
    return true;
  }
  const Rect new_thumb = GeometryOf(window, d, d.position).thumb;
  // A small step may not move the thumb by a whole pixel: with a range of 1000 over 200 pixels,
  // going from 0 to 1 scales to 0. Nothing needs repainting then, but the value did change.
  if (SameRect(old_thumb, new_thumb)) return true;
  // Both thumbs and the bar between them.
  const Rect moved = Union(old_thumb, new_thumb);
  InvalidateRect(window, &moved, 1);
  if (IsTimebar(style)) {
    // The old text is cleared where it was last drawn and the new one painted at its own place, as
    // both can lie outside the cursor's rectangle.
    InvalidateRect(window, &d.drawn_text, 1);
    const Rect text = TimeTextRect(window, d, d.position);
    InvalidateRect(window, &text, 1);
  }
  return true;
}

// The one call that passes true, so the shared background picture is set here and creations leave
// it alone.
int RegisterTrackbarClass() {
  LoadTrackbarPictures(true);
  return RegisterControlClass("trackbar", 0, WinElementColors[WE_bkc_control_normal], TrackbarCtrlProc);
}
