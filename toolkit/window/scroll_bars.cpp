// Scroll-bar state, its programming interface and the pointer on the bars.
#include "window/scroll_bars.h"

#include <algorithm>
#include <cstdint>

#include "lumgui/desktop.h"
#include "lumgui/message.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "window/desktop.h"
#include "window/invalidation.h"

namespace {

// Describes one direction through member pointers, so the same code serves both bars. field
// reaches the bar in the live window record, copy the one in a Frame loaded earlier.
struct BarRef {
  bool horizontal;
  DWORD style_bit;
  ScrollBarInfo WindowFields::*field;
  ScrollBarInfo Frame::*copy;
};

constexpr BarRef kHorz{true, STYLE_HSCROLL, &WindowFields::hscroll, &Frame::hscroll};
constexpr BarRef kVert{false, STYLE_VSCROLL, &WindowFields::vscroll, &Frame::vscroll};

const BarRef* bar_ref(int bar) {
  if (bar == SCROLLBAR_HORZ) return &kHorz;
  if (bar == SCROLLBAR_VERT) return &kVert;
  return nullptr;
}

// The window's frame and the bar it names; false for an invalid handle, the
// desktop, an unknown bar number and a bar the window's style lacks.
bool find_bar(HWND window, int bar, Frame* frame, const BarRef** ref) {
  *ref = bar_ref(bar);
  // The order matters: the bar number is checked before ref is used, and the frame is loaded
  // before its style is read. When the result is false, callers must not use the frame.
  return *ref && load_frame(window, frame) && (frame->style & (*ref)->style_bit);
}

Rect bar_rect(const Frame& f, const BarRef& ref) { return ref.horizontal ? f.hbar_rect() : f.vbar_rect(); }

// Changes the record's bar under the registry's write lock; false when the
// window has gone meanwhile.
template <class Change>
bool change_bar(HWND window, const BarRef& ref, Change change) {
  // The window may have been destroyed since its frame was loaded, so it is looked up again under
  // the lock. The change runs with the lock held; callers therefore redraw after this returns, not
  // inside it.
  WindowsWriteLock guard;
  auto* w = static_cast<WindowFields*>(live_locked(window));
  if (!w) return false;
  change(w->*ref.field);
  return true;
}

// Position raised to min, page limited to the range, position to the last
// position.
void clamp_to_range(ScrollBarInfo& info) {
  // The steps build on each other: the page is fixed before last_position() is asked for the upper
  // limit.
  info.position = std::max(info.position, info.min);
  // 64 bits, because the span of two ints can exceed an int. For 0 to 99 the range is 100, so a
  // page of 200 becomes 100 and a negative page becomes 0.
  const int64_t range = int64_t(info.max) - info.min + 1;
  info.page = info.page <= 0 ? 0 : static_cast<int>(std::min<int64_t>(info.page, range));
  info.position = std::min(info.position, last_position(info));
}

// Asks the window's procedure to draw a part of its frame (window coordinates
// of the part in the window rectangle's coordinates r).
void redraw_frame_part(const Frame& f, const Rect& r) {
  // An empty part, such as a thumb band when neither thumb has a box, causes no drawing.
  if (r.right <= r.left || r.bottom <= r.top) return;
  const Rect part = OffsetCopy(r, -f.window_rect.left, -f.window_rect.top);
  CallOnOwnerThread(f.window, MSG_DRAW_FRAME, &part);
}

// The bar without its two arrows: a horizontal bar from 0 to 200 with arrows of 16 gives 16 to
// 184.
Rect track_rect(const Frame& f, const BarRef& ref) {
  Rect r = bar_rect(f, ref);
  if (ref.horizontal) {
    r.left += f.m.cxhscroll;
    r.right -= f.m.cxhscroll;
  } else {
    r.top += f.m.cyvscroll;
    r.bottom -= f.m.cyvscroll;
  }
  return r;
}

// The stretch of the bar that both thumb boxes cover, across the whole bar.
Rect thumb_band(const Rect& bar, const Rect& before, const Rect& after, bool horizontal) {
  // An empty box is left out so that its coordinates do not stretch the band. Boxes from 20 to 40
  // and 50 to 70 give 20 to 70, which erases the old thumb and draws the new one in a single
  // redraw.
  Rect both{};
  if (IsRectEmpty(&before))
    both = after;
  else if (IsRectEmpty(&after))
    both = before;
  else
    GetBoundRect(&both, &before, &after);
  if (IsRectEmpty(&both)) return Rect{};
  return horizontal ? Rect{both.left, bar.top, both.right, bar.bottom}
                    : Rect{bar.left, both.top, bar.right, both.bottom};
}

}  // namespace

// Reads the bar from the frame just loaded, not from the live record. The output pointer may be
// null; the result then just tells whether the bar exists.
int GetScrollPos(HWND window, int bar, int* position) {
  Frame f;
  const BarRef* ref;
  if (!find_bar(window, bar, &f, &ref)) return 0;
  if (position) *position = (f.*ref->copy).position;
  return 1;
}

int GetScrollRange(HWND window, int bar, int* min, int* max) {
  Frame f;
  const BarRef* ref;
  if (!find_bar(window, bar, &f, &ref)) return 0;
  if (min) *min = (f.*ref->copy).min;
  if (max) *max = (f.*ref->copy).max;
  return 1;
}

int SetScrollPos(HWND window, int bar, int position) {
  Frame f;
  const BarRef* ref;
  if (!find_bar(window, bar, &f, &ref)) return 0;
  const Rect rect = bar_rect(f, *ref);
  Rect before{}, after{};
  bool live = change_bar(window, *ref, [&](ScrollBarInfo& info) {
    // The old box must be taken before the position changes, and the new one after CalcScrollThumb
    // has updated the thumb.
    before = thumb_box(rect, info, ref->horizontal, f.m);
    // The upper limit is raised to at least min, since std::clamp requires its low bound not to
    // exceed the high one.
    info.position = std::clamp(position, info.min, std::max(info.min, last_position(info)));
    CalcScrollThumb(rect, &info, ref->horizontal, f.m);
    after = thumb_box(rect, info, ref->horizontal, f.m);
  });
  if (!live) return 0;
  redraw_frame_part(f, thumb_band(rect, before, after, ref->horizontal));
  return 1;
}

int SetScrollRange(HWND window, int bar, int min, int max) {
  Frame f;
  const BarRef* ref;
  if (!find_bar(window, bar, &f, &ref)) return 0;
  // Reversed limits are accepted and swapped.
  if (min > max) std::swap(min, max);
  const Rect rect = bar_rect(f, *ref);
  bool changed = false;
  bool live = change_bar(window, *ref, [&](ScrollBarInfo& info) {
    // This leaves just the lambda: live stays true, so an unchanged range counts as success and
    // nothing is redrawn.
    if (info.min == min && info.max == max) return;
    changed = true;
    info.min = min;
    info.max = max;
    // The new range can leave the old page or position outside it, so both are brought in before
    // the thumb is computed.
    clamp_to_range(info);
    CalcScrollThumb(rect, &info, ref->horizontal, f.m);
  });
  if (!live) return 0;
  if (changed) redraw_frame_part(f, track_rect(f, *ref));
  return 1;
}

int SetScrollInfo(HWND window, int bar, const ScrollInfo* si, int redraw) {
  Frame f;
  const BarRef* ref;
  if (!si || !find_bar(window, bar, &f, &ref)) return 0;
  const ScrollBarInfo& now = f.*ref->copy;
  // Ordered here so that reversed limits compare equal to a stored range; the values are used just
  // when the mask asks for a range.
  const int min = std::min(si->min, si->max), max = std::max(si->min, si->max);
  const bool range = (si->mask & SCROLLINFO_RANGE) && (now.min != min || now.max != max);
  // The stored page is already limited to the range, so asking again for a larger one counts as a
  // change: with range 0 to 99 and page 200, 100 is stored and differs from 200 each time.
  const bool page = (si->mask & SCROLLINFO_PAGE) && now.page != si->page;
  const bool position = (si->mask & SCROLLINFO_POS) && now.position != si->position;
  if (!range && !page && !position) return 1;
  // A change of position alone needs just the thumb's band redrawn, which SetScrollPos does; the
  // path below redraws the whole track.
  if (!range && !page) return SetScrollPos(window, bar, si->position);
  const Rect rect = bar_rect(f, *ref);
  bool live = change_bar(window, *ref, [&](ScrollBarInfo& info) {
    if (range) {
      info.min = min;
      info.max = max;
    }
    // The raw values are stored first and limited together afterwards, so the position is measured
    // against the new range and page, not the old ones.
    if (position) info.position = si->position;
    if (page) info.page = si->page;
    clamp_to_range(info);
    if (redraw) CalcScrollThumb(rect, &info, ref->horizontal, f.m);
  });
  if (!live) return 0;
  if (redraw) redraw_frame_part(f, track_rect(f, *ref));
  return 1;
}

// Fills in the fields the mask names and leaves the others as the caller set them.
int GetScrollInfo(HWND window, int bar, ScrollInfo* si) {
  Frame f;
  const BarRef* ref;
  if (!si || !find_bar(window, bar, &f, &ref)) return 0;
  const ScrollBarInfo& now = f.*ref->copy;
  if (si->mask & SCROLLINFO_RANGE) {
    si->min = now.min;
    si->max = now.max;
  }
  if (si->mask & SCROLLINFO_PAGE) si->page = now.page;
  if (si->mask & SCROLLINFO_POS) si->position = now.position;
  return 1;
}

namespace {

// Sets or clears a status bit; true when it changed.
bool set_status_bit(HWND window, const BarRef& ref, BYTE bit, bool set) {
  // Stays false when the window has gone, so callers treat that like a bit that already had the
  // wanted value.
  bool changed = false;
  change_bar(window, ref, [&](ScrollBarInfo& info) {
    const BYTE before = info.status;
    info.status = set ? BYTE(info.status | bit) : BYTE(info.status & ~bit);
    changed = info.status != before;
  });
  return changed;
}

}  // namespace

int EnableScrollBar(HWND window, int bar, int enable) {
  Frame f;
  const BarRef* ref;
  if (!find_bar(window, bar, &f, &ref)) return 0;
  // Enabling an enabled bar, or disabling a disabled one, returns 0 without a redraw.
  if (!set_status_bit(window, *ref, kBarDisabled, !enable)) return 0;
  redraw_frame_part(f, bar_rect(f, *ref));
  return 1;
}

int ShowScrollBar(HWND window, int bar, int show) {
  Frame f;
  const BarRef* ref;
  if (!find_bar(window, bar, &f, &ref)) return 0;
  // Kept from before the change, because hiding the bar alters the layout and f is loaded again
  // below.
  const Rect was = bar_rect(f, *ref);
  if (!set_status_bit(window, *ref, kBarHidden, !show)) return 0;
  // The window is told to work out its areas first, so that the frame drawn next uses the new
  // layout.
  CallOnOwnerThread(window, MSG_WINDOW_RECT_CHANGED, nullptr);
  CallOnOwnerThread(window, MSG_DRAW_FRAME, nullptr);
  // The frame is loaded again because the client area may have changed, and the rectangle below is
  // converted with the new client origin.
  if (!show && load_frame(window, &f)) {
    // What the bar covered now belongs to the client area.
    Rect gone{was.left - 1, was.top - 1, was.right + 1, was.bottom + 1};
    gone = OffsetCopy(gone, -f.client_rect.left, -f.client_rect.top);
    // The exposed strip is now in client coordinates: a left edge of 299 with the client area
    // starting at 100 becomes 199.
    InvalidateRect(window, &gone, 1);
  }
  return 1;
}

// ---- The pointer on the bars --------------------------------------------------

namespace {

// What a bar keeps from a left press to its release. One per direction for
// the thread that handles the pointer: the desktop keeps the pointer with the
// pressed window until its buttons are up, so a press and its release reach
// the same window and thread, and threads never share it.
struct BarDrag {
  int pressed = kBarNone;
  int current = kBarNone;
  // The scroll code of the running action. It stays 0 when a press was refused, and it is not
  // reset on release, so it means something just together with pressed.
  int code = 0;
  // The thumb's offset and the pointer's coordinate at the press are the fixed base from which a
  // drag is measured.
  int offset_at_press = 0;
  int position_at_press = 0;
  int coord_at_press = 0;
  int last_position = 0;
};

thread_local BarDrag horz_drag;
thread_local BarDrag vert_drag;

// Bundles what the mouse code needs for one direction. It holds references, so changes to drag
// reach the thread's own record.
struct BarKind {
  const BarRef& ref;
  int message;
  BarDrag& drag;
};

// Names the part of the bar under a point, in the same coordinates as the window rectangle. A
// missing, disabled or hidden bar gives kBarNone, as does a point outside it.
int hit_test_bar(const Frame& f, const BarRef& ref, int x, int y) {
  const ScrollBarInfo& info = f.*ref.copy;
  if (!(f.style & ref.style_bit) || (info.status & (kBarDisabled | kBarHidden))) return kBarNone;
  const Rect r = bar_rect(f, ref);
  if (!ContainsPoint(r, x, y)) return kBarNone;
  const bool h = ref.horizontal;
  const int along = h ? x : y, start = h ? r.left : r.top, end = h ? r.right : r.bottom;
  const int arrow = h ? f.m.cxhscroll : f.m.cyvscroll;
  // The arrows are tested first. With a bar from 0 to 200 and arrows of 16, positions 0 to 15 hit
  // the first arrow and those from 184 on the second.
  if (along < start + arrow) return h ? kBarLeftArrow : kBarUpArrow;
  if (along >= end - arrow) return h ? kBarRightArrow : kBarDownArrow;
  // The thumb's offset counts from the end of the first arrow. With start 0, arrow 16, offset 30
  // and length 20 the thumb begins at 46; 46 to 66 hit it, as the end is included, and 67 is a
  // page part.
  const int thumb = start + arrow + info.thumb_offset;
  if (along < thumb) return h ? kBarPageLeft : kBarPageUp;
  if (along > thumb + info.thumb_length) return h ? kBarPageRight : kBarPageDown;
  return kBarThumb;
}

// A press that would scroll past an end does nothing. The bars' second
// arrows differ in where that end is.
bool refused(int part, const ScrollBarInfo& info) {
  // Widened so that adding position and page cannot overflow an int.
  const int64_t position = info.position, page = info.page;
  switch (part) {
    case kBarLeftArrow:
    case kBarUpArrow:
    case kBarPageLeft:
    case kBarPageUp: return position == info.min;
    // With max 99 and a page of 10, the right arrow is refused from position 89 on and the down
    // arrow from 90 on.
    case kBarRightArrow: return position + page >= info.max;
    case kBarDownArrow: return position + page - 1 >= info.max;
    case kBarPageRight: return position == info.max;
    case kBarPageDown: return position >= info.max;
    // The thumb and kBarNone have no scroll step of their own; bar_press() handles the thumb
    // before asking.
    default: return true;
  }
}

int scroll_code(int part) {
  switch (part) {
    case kBarUpArrow: return SCROLL_LINE_UP;
    case kBarDownArrow: return SCROLL_LINE_DOWN;
    case kBarLeftArrow: return SCROLL_LINE_LEFT;
    case kBarRightArrow: return SCROLL_LINE_RIGHT;
    case kBarPageUp: return SCROLL_PAGE_UP;
    case kBarPageDown: return SCROLL_PAGE_DOWN;
    case kBarPageLeft: return SCROLL_PAGE_LEFT;
    case kBarPageRight: return SCROLL_PAGE_RIGHT;
    default: return 0;
  }
}

// The position a thumb offset stands for; track is above 0.
int thumb_position(const ScrollBarInfo& info, int offset, int track) {
  // With limits 0 and 99 and a track of 150, offset 75 gives 75 * 100 / 150 = 50. The product is
  // formed in 64 bits, and an offset dragged past either end is clamped to min or max.
  const int64_t range = int64_t(info.max) - info.min + 1;
  const int64_t position = info.min + int64_t(offset) * range / track;
  return static_cast<int>(std::clamp<int64_t>(position, info.min, info.max));
}

// Both tests are needed: a release clears pressed but leaves code, which would otherwise still
// look like a held thumb.
bool thumb_held(const BarDrag& d) { return d.code == SCROLL_THUMB_TRACK && d.pressed == kBarThumb; }

// Tells the window that scrolling has ended and cancels the repeat that bar_press() started.
void end_scroll(HWND window, const BarKind& k) {
  SendNotifyMessage(window, k.message, SCROLL_END, 0);
  SetAutoRepeatMessage(0, 0, 0, 0);
}

int bar_press(const Frame& f, const BarKind& k, int part, int along) {
  const ScrollBarInfo& info = f.*k.ref.copy;
  BarDrag& d = k.drag;
  // Overwrites the whole record, so nothing remains of an earlier press; code starts at 0 and is
  // set below when the press has an effect.
  d = BarDrag{part, part, 0, info.thumb_offset, info.position, along, info.position};
  PointerDragFlag = 1;
  if (part == kBarThumb) {
    d.code = SCROLL_THUMB_TRACK;
    return 1;
  }
  // A refused press still counts as pressed, so its release sends SCROLL_END although no scroll
  // step came before it.
  if (refused(part, info)) return 1;
  d.code = scroll_code(part);
  // The first step is sent at once; the same message and values are then registered for repeating
  // while the button is down.
  SendNotifyMessage(f.window, k.message, d.code, along);
  SetAutoRepeatMessage(f.window, k.message, d.code, along);
  return 1;
}

int bar_move(const Frame& f, const BarKind& k, int part, int along) {
  BarDrag& d = k.drag;
  d.current = part;
  const int track = track_length(bar_rect(f, k.ref), k.ref.horizontal, f.m);
  // Without room for a thumb there is nothing to drag.
  if (!thumb_held(d) || track <= 0) return 1;
  // Measured from the press, not from the last move, so rounding does not add up: offset 40,
  // pressed at 100 and now at 130, gives 70.
  const int position = thumb_position(f.*k.ref.copy, d.offset_at_press + along - d.coord_at_press, track);
  // While PointerDragFlag is set the drag goes on and the position is just remembered. A changed
  // position with the flag clear falls through and ends the drag.
  if (position == d.last_position || PointerDragFlag) {
    d.last_position = position;
    return 1;
  }
  // The button went up outside the window: the drag is over.
  end_scroll(f.window, k);
  d.pressed = d.current = kBarNone;
  return -1;
}

int bar_release(const Frame& f, const BarKind& k, int along) {
  BarDrag& d = k.drag;
  // A thumb drag finishes with SCROLL_THUMB_POSITION, other presses with SCROLL_END.
  if (thumb_held(d)) {
    const int offset = d.offset_at_press + along - d.coord_at_press;
    const int track = track_length(bar_rect(f, k.ref), k.ref.horizontal, f.m);
    // A thumb released where it was pressed sends nothing. The track test guards the division in
    // thumb_position().
    if (offset != d.offset_at_press && track > 0)
      SendNotifyMessage(f.window, k.message, SCROLL_THUMB_POSITION,
                        static_cast<LPARAM>(thumb_position(f.*k.ref.copy, offset, track)));
  } else if (d.pressed != kBarNone) {
    end_scroll(f.window, k);
  }
  d.pressed = d.current = kBarNone;
  return -1;
}

// Returns 0 when the message does not concern this bar, 1 when it was handled and -1 when a press
// has ended.
int handle_bar_mouse(HWND window, const BarKind& k, int message, int x, int y) {
  Frame f;
  if (!load_frame(window, &f)) return 0;
  const int part = hit_test_bar(f, k.ref, x, y);
  // Off the bar, messages matter just while a press on it is remembered, so a drag continues when
  // the pointer strays.
  if (part == kBarNone && k.drag.pressed == kBarNone) return 0;
  const int along = k.ref.horizontal ? x : y;
  switch (message) {
    case MSG_FRAME_LEFT_PRESSED:
      if (part == kBarNone) {
        // A new press elsewhere means the remembered one is over, so it is dropped.
        k.drag = BarDrag{};
        return 0;
      }
      return bar_press(f, k, part, along);
    case MSG_FRAME_POINTER_MOVED: return bar_move(f, k, part, along);
    case MSG_FRAME_LEFT_RELEASED: return bar_release(f, k, along);
    default: return part == kBarNone ? 0 : 1;
  }
}

}  // namespace

int HitTestHScrollBar(const Frame& frame, int x, int y) { return hit_test_bar(frame, kHorz, x, y); }
int HitTestVScrollBar(const Frame& frame, int x, int y) { return hit_test_bar(frame, kVert, x, y); }

// Names the calling thread's own drag record, so a press and its release have to arrive on the
// same thread.
int HandleHScrollBarMouse(HWND window, int message, int x, int y) {
  return handle_bar_mouse(window, BarKind{kHorz, MSG_HORZ_SCROLL, horz_drag}, message, x, y);
}

int HandleVScrollBarMouse(HWND window, int message, int x, int y) {
  return handle_bar_mouse(window, BarKind{kVert, MSG_VERT_SCROLL, vert_drag}, message, x, y);
}
