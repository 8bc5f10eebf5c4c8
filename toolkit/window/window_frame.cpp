// The frame's geometry, its hit test, what the pointer does on it and the
// background erase.
#include "window/window_frame.h"

#include <atomic>

#include "lumgui/caret.h"
#include "lumgui/gdi.h"
#include "lumgui/ime.h"
#include "lumgui/menu.h"
#include "lumgui/message.h"
#include "lumgui/nonclient.h"
#include "window/desktop.h"
#include "window/frame_geometry.h"
#include "window/message_internal.h"
#include "window/scroll_bars.h"

namespace {

// The window rectangle grown to the least a frame of this style needs.
Rect at_least_minimum(Rect r, const Frame& f) {
  const DWORD style = f.style;
  const FrameMetrics& m = f.m;
  int height = f.caption + f.menu_bar;
  if (style & STYLE_VSCROLL) height += 2 * m.minbarlen + 2 * m.cyvscroll;
  if (style & STYLE_HSCROLL) height += m.cyhscroll;
  int width = f.is_main() ? m.minwidth : 0;
  if (style & STYLE_VSCROLL) width += m.cxvscroll;
  if (style & STYLE_HSCROLL) width += 2 * m.minbarlen + 2 * m.cxhscroll;
  if (r.bottom - r.top < height) r.bottom = r.top + height;
  if (r.right - r.left < width) r.right = r.left + width;
  return r;
}

// The thumb and the hidden bit that computing the thumb may set.
void store_thumb(ScrollBarInfo& to, const ScrollBarInfo& from) {
  to.thumb_offset = from.thumb_offset;
  to.thumb_length = from.thumb_length;
  to.status |= from.status & kBarHidden;
}

}  // namespace

void ComputeClientArea(const Rect* new_rect, WindowFields* w, Rect* out) {
  Rect stored_window, stored_client;
  ComputeClientArea(new_rect, w, out, &stored_window, &stored_client);
}

bool ComputeClientArea(const Rect* new_rect, WindowFields* w, Rect* out, Rect* stored_window, Rect* stored_client) {
  Frame f;
  if (!load_frame(handle_of(w), &f)) return false;
  if (new_rect) f.window_rect = at_least_minimum(*new_rect, f);
  const Rect& r = f.window_rect;
  Rect client{r.left + f.border, f.client_top(), r.right - f.border, r.bottom - f.border};
  const bool hbar = f.hbar_shown(), vbar = f.vbar_shown();
  // A bar whose range turns out empty hides itself and leaves its strip to
  // the client area.
  if (hbar) {
    CalcScrollThumb(f.hbar_rect(), &f.hscroll, true, f.m);
    if (f.hbar_shown()) client.bottom -= f.m.cyhscroll;
  }
  if (vbar) {
    CalcScrollThumb(f.vbar_rect(), &f.vscroll, false, f.m);
    if (f.vbar_shown()) client.right -= f.m.cxvscroll;
  }
  {
    WindowsWriteLock guard;
    if (!is_live_locked(w)) return false;
    w->window_rect = f.window_rect;
    w->client_rect = client;
    if (hbar) store_thumb(w->hscroll, f.hscroll);
    if (vbar) store_thumb(w->vscroll, f.vscroll);
  }
  if (out) *out = f.window_rect;
  *stored_window = f.window_rect;
  *stored_client = client;
  return true;
}

int ClientWidthToWindowWidth(DWORD style, int client_width) {
  const FrameMetrics m = frame_metrics(0);
  return client_width + 2 * border_width(style, m) + (style & STYLE_VSCROLL ? m.cxvscroll : 0);
}

int ClientHeightToWindowHeight(DWORD style, int client_height, int has_menu) {
  const FrameMetrics m = frame_metrics(0);
  return client_height + 2 * border_width(style, m) + (style & STYLE_HSCROLL ? m.cyhscroll : 0) +
         caption_height(style) + menu_bar_height(has_menu != 0, m);
}

// ---- Hit test --------------------------------------------------------------------

namespace {

bool inside(int x, int y, int left, int top, int right, int bottom) {
  return x >= left && x < right && y >= top && y < bottom;
}

// The caption boxes, right to left: close, maximise, minimise.
int caption_box_at(const Frame& f, int x, int y) {
  const FrameMetrics& m = f.m;
  const Rect& r = f.window_rect;
  const int B = f.border, H = f.caption;
  const int t = m.sb_height < B + H ? B + (B + H - m.sb_height) / 2 : 0;
  if (y < r.top + t || y >= r.top + t + m.sb_height) return 0;
  const int far = r.right - B;
  int u = far - m.sb_interx - m.sb_width;
  if (!(f.ex_style & EXSTYLE_NO_CLOSE_BOX)) {
    if (x >= u && x < far - m.sb_interx) return HIT_CLOSE_BUTTON;
    u -= m.sb_width + 2 * m.sb_interx;
  }
  if (f.style & STYLE_MAXIMISE_BOX) {
    if (x >= u && x < u + m.sb_width) return HIT_MAXIMISE_BUTTON;
    u -= m.sb_width + m.sb_interx;
  }
  if ((f.style & STYLE_MINIMISE_BOX) && x >= u && x < u + m.sb_width) return HIT_MINIMISE_BUTTON;
  return 0;
}

// The borders, with the caption height as the size of the corners.
int border_at(const Rect& r, int corner, int x, int y) {
  const bool top_row = y <= r.top + corner;
  const bool middle_row = y < r.bottom - corner;
  if (x > r.left + corner && x < r.right - corner) return top_row ? HIT_BORDER_TOP : HIT_BORDER_BOTTOM;
  if (x >= r.right - corner)
    return top_row ? HIT_CORNER_TOP_RIGHT : middle_row ? HIT_BORDER_RIGHT : HIT_CORNER_BOTTOM_RIGHT;
  return top_row ? HIT_CORNER_TOP_LEFT : middle_row ? HIT_BORDER_LEFT : HIT_CORNER_BOTTOM_LEFT;
}

int hit_test(const Frame& f, int x, int y) {
  const Rect& r = f.window_rect;
  const FrameMetrics& m = f.m;
  const int B = f.border, H = f.caption, M = f.menu_bar;
  if (f.hbar_shown() && ContainsPoint(f.hbar_rect(), x, y)) return HIT_HORZ_SCROLL_BAR;
  if (f.vbar_shown() && ContainsPoint(f.vbar_rect(), x, y)) return HIT_VERT_SCROLL_BAR;
  if (!(f.style & STYLE_CAPTION)) {
    if (f.menu && inside(x, y, r.left + B, r.top + B + 1, r.right - B, r.top + B + M + 1)) return HIT_MENU_BAR;
    return HIT_NONE;
  }
  const int icon_top = r.top + B + (B + H - m.icony) / 2;
  if (f.icon && inside(x, y, r.left + B, icon_top, r.left + B + m.iconx, icon_top + m.icony)) return HIT_ICON;
  if (int box = caption_box_at(f, x, y)) return box;
  if (f.menu && inside(x, y, r.left + B, r.top + B + H + 1, r.right - B, r.top + B + H + M + 1)) return HIT_MENU_BAR;
  if (inside(x, y, r.left + B, r.top + B, r.right - B, r.top + B + H)) return HIT_CAPTION;
  if (f.style & STYLE_NO_RESIZE_BORDER) return HIT_NONE;
  return border_at(r, H, x, y);
}

}  // namespace

int HitTestFrame(WindowFields* w, int x, int y) {
  Frame f;
  if (!load_frame(handle_of(w), &f)) return HIT_NONE;
  return hit_test(f, x, y);
}

// ---- The pointer on the frame --------------------------------------------------

namespace {

// The frame part pressed with the left button and the part now under the
// pointer, and the menu-bar item drawn raised. Kept per thread: a press and
// its release reach the same window, on the thread that handles the pointer.
struct FramePointer {
  int pressed = 0;
  int current = 0;
  HWND hilite_window = 0;
  int hilite_item = -1;
};

thread_local FramePointer frame_pointer;

// The bar item under a screen point; the bar works in window coordinates.
int menu_bar_item_at(HWND window, int x, int y) {
  Rect r{};
  if (!GetWindowRect(window, &r)) return -1;
  return GetMenuBarItemAtPoint(window, x - r.left, y - r.top);
}

void track_menu_bar_hover(HWND window, int hit, int x, int y) {
  FramePointer& p = frame_pointer;
  const int old = p.hilite_window == window ? p.hilite_item : -1;
  const int item = hit == HIT_OUTSIDE ? -1 : menu_bar_item_at(window, x, y);
  if (item == old) return;
  if (old >= 0) HiliteMenuBarItem(window, old, 0);
  if (item >= 0) HiliteMenuBarItem(window, item, 1);
  p.hilite_window = window;
  p.hilite_item = item;
}

// 1 ends the handling, -1 ends it and forgets the pressed part, 0 goes on.
bool bars_took(const Frame& f, int message, int x, int y) {
  int answer = 0;
  if (f.has_hbar()) answer = HandleHScrollBarMouse(f.window, message, x, y);
  if (answer == 0 && f.has_vbar()) answer = HandleVScrollBarMouse(f.window, message, x, y);
  if (answer == -1) frame_pointer.pressed = frame_pointer.current = 0;
  return answer != 0;
}

HMENU system_menu_of(HWND window) {
  LiveWindow live(window);
  return live ? static_cast<WindowFields*>(live.get())->system_menu : 0;
}

void open_system_menu(HWND window, int x, int y) {
  TrackPopupMenu(system_menu_of(window), TRACK_FRAME_COMMAND, x, y, window);
}

void left_pressed(HWND window, int hit, int x, int y) {
  if (hit == HIT_MENU_BAR) {
    TrackMenuBar(window, menu_bar_item_at(window, x, y));
    return;
  }
  if (hit & 0x20) return;
  frame_pointer.pressed = frame_pointer.current = hit;
}

void left_released(HWND window, int hit, int x, int y) {
  const int pressed = frame_pointer.pressed;
  frame_pointer.pressed = frame_pointer.current = 0;
  if (hit != pressed || (pressed >= 32 && pressed <= 47)) return;
  switch (hit) {
    case HIT_ICON: open_system_menu(window, x, y); break;
    case HIT_CLOSE_BUTTON: SendNotifyMessage(window, MSG_CLOSE_REQUEST, 0, 0); break;
    case HIT_MAXIMISE_BUTTON: SendNotifyMessage(window, MSG_MAXIMISE_REQUEST, 0, 0); break;
    case HIT_MINIMISE_BUTTON: SendNotifyMessage(window, MSG_MINIMISE_REQUEST, 0, 0); break;
    default: break;
  }
}

// Straight into the queue of the target's main window.
void queue_message(HWND target, int message, WPARAM wParam, LPARAM lParam) {
  WindowRoute route;
  if (!window_route(target, &route) || !route.queue) return;
  const Message msg{target, message, wParam, lParam, 0, nullptr};
  EnqueuePostedMessage(&msg, route.queue);
}

bool soft_keyboard_visible() {
  const HWND keyboard = std::atomic_ref<HWND>(SoftKeyboardWindow).load();
  return keyboard != HWND_INVALID && keyboard && IsWindowVisible(keyboard);
}

HWND hover_child_of(HWND window) {
  LiveWindow live(window);
  if (!live) return 0;
  const WindowRecord* hover = static_cast<WindowFields*>(live.get())->hover_child;
  return hover ? handle_of(hover) : 0;
}

void forget_hover_child(WindowFields* w) {
  WindowsWriteLock guard;
  if (is_live_locked(w)) w->hover_child = nullptr;
}

// The pointer left the window: its hover child hears it, and a tip about
// either goes.
void leave_hover_child(HWND window, HWND hover, int x, int y) {
  // Named, the hide is weighed by the tip after any show still queued to
  // it: asked here, the tip would not know yet of a show for this control.
  const HWND tip = GetTipWindow();
  if (tip != HWND_INVALID) SendNotifyMessage(tip, MSG_TIP_HIDE, hover, window);
  if (!soft_keyboard_visible()) queue_message(hover, MSG_POINTER_ENTER_LEAVE, 0, 0);
  if (IsOnCurrentOutput(hover)) queue_message(hover, MSG_FRAME_POINTER_MOVED, HIT_OUTSIDE, MAKE_POINT_PARAM(x, y));
}

void frame_pointer_moved(WindowFields* w, int hit, int x, int y) {
  const HWND window = handle_of(w);
  if (hit == HIT_OUTSIDE) {
    const HWND hover = hover_child_of(window);
    if (hover && IsOnCurrentOutput(window)) leave_hover_child(window, hover, x, y);
    forget_hover_child(w);
  }
  if (frame_pointer.pressed)
    frame_pointer.current = hit;
  else if (hit != HIT_CLIENT)
    queue_message(window, MSG_SET_FRAME_POINTER_SHAPE, static_cast<WPARAM>(hit), MAKE_POINT_PARAM(x, y));
}

}  // namespace

void HandleFrameMouseMessage(WindowFields* w, int message, int hit, int x, int y) {
  Frame f;
  if (!load_frame(handle_of(w), &f)) return;
  if (message == MSG_FRAME_POINTER_MOVED && f.is_main() && f.menu) track_menu_bar_hover(f.window, hit, x, y);
  if (bars_took(f, message, x, y)) return;
  switch (message) {
    case MSG_FRAME_LEFT_PRESSED: left_pressed(f.window, hit, x, y); break;
    case MSG_FRAME_LEFT_RELEASED: left_released(f.window, hit, x, y); break;
    case MSG_FRAME_LEFT_DOUBLE_CLICK:
      if (hit == HIT_CAPTION && !(f.ex_style & EXSTYLE_PREVIEW)) SendNotifyMessage(f.window, MSG_CLOSE_REQUEST, 0, 0);
      break;
    case MSG_FRAME_POINTER_MOVED: frame_pointer_moved(w, hit, x, y); break;
    case MSG_FRAME_RIGHT_RELEASED:
      if (hit == HIT_CAPTION) open_system_menu(f.window, x, y);
      break;
    default: break;
  }
}

// ---- Background --------------------------------------------------------------------

void EraseWindowBackground(const Rect* rect, WindowFields* w, HDC given) {
  const HWND window = handle_of(w);
  Rect client;
  DWORD pixel;
  bool main;
  {
    LiveWindow live(window);
    if (!live) return;
    // A hidden window's own DC draws nothing: it is not worth making.
    if (!given && !is_shown_locked(live.get())) return;
    client = w->client_rect;
    pixel = w->background_pixel;
    main = w->kind == kKindMainWindow;
  }
  const bool caret_hidden = HideCaret(window) != 0;
  if (HDC dc = given ? given : GetClientDC(window)) {
    Rect r{0, 0, client.right - client.left, client.bottom - client.top};
    // A main window's rectangle arrives in screen coordinates.
    if (rect) r = main ? OffsetCopy(*rect, -client.left, -client.top) : *rect;
    SetBrushColor(dc, pixel);
    FillBox(dc, r.left, r.top, r.right - r.left, r.bottom - r.top);
    if (!given) ReleaseDC(dc);
  }
  if (caret_hidden) ShowCaret(window);
}
