// The bubble tip window: its thread, its procedure and where it puts the
// tip. Its state is touched on its own thread only.
#include "lumgui/bubble_tip.h"

#include <atomic>
#include <cstring>
#include <memory>
#include <semaphore>

#include "base/app_services.h"
#include "lumgui/cursor.h"
#include "lumgui/draw.h"
#include "lumgui/font.h"
#include "lumgui/gal.h"
#include "lumgui/gdi.h"
#include "lumgui/menu.h"
#include "lumgui/message.h"
#include "lumgui/metrics.h"
#include "lumgui/paint.h"
#include "lumgui/text.h"
#include "lumgui/timer.h"
#include "window/desktop.h"

namespace {

constexpr DWORD kTipStyle = 0x80000000u;
constexpr DWORD kTextControlStyle = 0x48010000u;
constexpr uint32_t kMeasureFormat = TEXTFMT_CALCRECT | TEXTFMT_EXPANDTABS | TEXTFMT_WORDBREAK;
constexpr int kTipTextRoom = 200;
constexpr int kScreenMargin = 10;
constexpr int kGapAboveControl = 6;
constexpr int kControlFontSlot = 5;

// Claimed by the tip window while it lives: a second one is refused, also
// when it is made on another thread.
std::atomic<bool> g_tip_claimed{false};

struct TipState {
  std::unique_ptr<TipRecord> record;
  HWND text_control = HWND_INVALID;
  HWND last_control = 0;
};
TipState g_tip;

struct TipSize {
  int width;
  int height;
};

Rect screen_rect_of(HWND control) {
  Rect r{};
  GetWindowRect(control, &r);
  HWND parent = GetParent(control);
  ClientToScreen(parent, &r.left, &r.top);
  ClientToScreen(parent, &r.right, &r.bottom);
  return r;
}

// Measured on the tip's own DC: the screen DC's font is shared with every
// other GUI thread. Fills the text rectangle; false without a DC.
bool measure_tip_text(HWND tip, TipRecord& r, TipSize* size) {
  HDC dc = GetClientDC(tip);
  if (!dc) return false;
  SelectFont(dc, g_SysLogFont[kControlFontSlot]);
  Rect text{0, 0, kTipTextRoom, GetFontHeight(dc)};
  DrawTextEx2(dc, r.text, -1, &text, 0, kMeasureFormat, nullptr);
  ReleaseDC(dc);
  *size = TipSize{text.right - text.left + 16, text.bottom - text.top + 8};
  r.text_rect = Rect{text.left + 4, text.top + 4, text.right + 8, text.bottom + 4};
  return true;
}

int tip_left(const TipRecord& r, int width, const Point& pointer) {
  const Rect& c = r.control_rect;
  int x = r.placement == TIP_CENTRED_ABOVE ? c.left + (c.right - c.left - width) / 2 : pointer.x;
  const int screen = g_rcScr.right - g_rcScr.left;
  if (x + width + kScreenMargin > screen) return screen - width - kScreenMargin;
  return x < kScreenMargin ? kScreenMargin : x;
}

// Above the control or the pointer; below the control when that leaves no
// room at the top.
int tip_top(const TipRecord& r, int height, const Point& pointer) {
  const Rect& c = r.control_rect;
  int y = c.top - height;
  if (r.placement == TIP_CENTRED_ABOVE) y -= kGapAboveControl;
  if (r.placement == TIP_ABOVE_POINTER) y = pointer.y - height;
  if (y >= kScreenMargin) return y;
  return r.placement == TIP_ABOVE_POINTER ? kScreenMargin : c.bottom;
}

void move_tip(HWND tip, TipRecord& r, const TipSize& size, const Point& pointer) {
  const int x = tip_left(r, size.width, pointer), y = tip_top(r, size.height, pointer);
  r.tip_rect = Rect{x, y, x + size.width, y + size.height};
  MoveWindow(tip, x, y, size.width, size.height, TRUE);
}

void move_to(HWND window, const Rect& r) {
  MoveWindow(window, r.left, r.top, r.right - r.left, r.bottom - r.top, TRUE);
}

void show_tip(HWND tip, TipRecord& r) {
  Point pointer{};
  GetCursorPos(&pointer);
  TipSize size{};
  if (!measure_tip_text(tip, r, &size)) return;
  SendMessage(g_tip.text_control, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(r.text));
  move_tip(tip, r, size, pointer);
  // Main windows keep a least width: a narrower tip comes out wider and is
  // placed again by the width it got, so that it stays off the screen edge.
  Rect placed{};
  GetWindowRect(tip, &placed);
  if (placed.right - placed.left > size.width) {
    size.width = placed.right - placed.left;
    move_tip(tip, r, size, pointer);
  }
  move_to(g_tip.text_control, r.text_rect);
  ShowWindow(tip, SHOW_CMD_SHOW);
}

void hide_tip(HWND tip) {
  if (g_tip.record) g_tip.record->wanted = 0;
  if (IsWindowVisible(tip)) ShowWindow(tip, SHOW_CMD_HIDE);
}

// A hide that names the controls the pointer left (wParam, lParam) is for
// the tip only while that tip is theirs; one with none is for any tip. It
// comes through the queue after the show it follows, so a show still
// waiting when the pointer left is hidden too, while a newer show for
// another window's control is left alone.
bool hide_is_for_the_tip(HWND left, HWND left_window) {
  if (!left && !left_window) return true;
  return g_tip.last_control == left || g_tip.last_control == left_window;
}

LRESULT on_created(HWND tip) {
  bool free = false;
  if (!g_tip_claimed.compare_exchange_strong(free, true)) return -1;
  g_tip.record = std::make_unique<TipRecord>();
  g_tip.record->buffer_size = TIP_TEXT_SIZE;
  g_tip.record->tip_window = tip;
  g_tip.last_control = 0;
  // Without a "static" class the tip still shows its box, only no text.
  g_tip.text_control =
      CreateWindowEx("static", "", kTextControlStyle, EXSTYLE_TRANSPARENT, TIP_TEXT_CONTROL_ID, 0, 0, 0, 0, tip, 0);
  SendMessage(__gui_hwnd_desktop, MSG_DESK_REGISTER_TIP_WINDOW, tip, 0);
  SetTimer(tip, TIP_TIMER_ID, TIP_TIMER_TICKS);
  return 0;
}

// The control is asked with a send, so its procedure runs on its own thread.
// That thread serves the question even while it waits on a send to the tip
// itself, and the tip serves sends to it while it waits here, so neither
// waits on the other for good. A control that declines answers into a
// scratch record and leaves the last request as it was.
LRESULT on_show_request(HWND control, LPARAM point) {
  if (!control) return 0;
  g_tip.last_control = control;
  TipRecord answer{};
  answer.buffer_size = TIP_TEXT_SIZE;
  answer.tip_window = g_tip.record->tip_window;
  if (SendMessage(control, MSG_QUERY_TIP_TEXT, static_cast<WPARAM>(point), reinterpret_cast<LPARAM>(&answer)) <= 0)
    return 0;
  // A close served while the control answered took the record away.
  if (!g_tip.record) return 0;
  TipRecord& r = *g_tip.record;
  r.placement = answer.placement;
  std::memcpy(r.text, answer.text, sizeof r.text);
  r.text[TIP_TEXT_SIZE - 1] = '\0';
  r.control_rect = screen_rect_of(control);
  r.control = control;
  r.wanted = 1;
  ResetTimer(r.tip_window, TIP_TIMER_ID, TIP_TIMER_TICKS);
  return 0;
}

LRESULT on_tick(HWND tip) {
  TipRecord& r = *g_tip.record;
  // A tip asked for just before a click opened a popup menu would close
  // that menu as it shows (showing a window closes the tracked menus).
  if (!r.wanted || !IsWindowVisible(r.control) || IsMenuPopup(CurrentOutput()))
    hide_tip(tip);
  else if (!IsWindowVisible(tip))
    show_tip(tip, r);
  return 0;
}

void paint(HWND tip) {
  HDC dc = BeginPaint(tip);
  if (!dc) return;
  Rect client{};
  GetClientRect(tip, &client);
  SetBrushColor(dc, WinElementColors[WE_bkc_tip_normal]);
  FillBox(dc, client.left, client.top, client.right - client.left, client.bottom - client.top);
  SetPenColor(dc, SysPixelIndex[SYSCOLOR_LIGHTGRAY]);
  Rectangle(dc, client.left, client.top, client.right - 1, client.bottom - 1);
  EndPaint(tip, dc);
}

LRESULT on_close(HWND tip) {
  SendMessage(__gui_hwnd_desktop, MSG_DESK_UNREGISTER_TIP_WINDOW, tip, 0);
  g_tip = TipState{};
  DestroyMainWindow(tip);
  PostQuitMessage(tip);
  g_tip_claimed = false;
  return 0;
}

LRESULT TipWindowProc(HWND tip, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_WINDOW_CREATED: return on_created(tip);
    case MSG_TIP_SHOW: return on_show_request(static_cast<HWND>(wParam), lParam);
    case MSG_TIP_HIDE:
      if (hide_is_for_the_tip(static_cast<HWND>(wParam), static_cast<HWND>(lParam))) hide_tip(tip);
      return 0;
    case MSG_TIP_GET_CONTROL: return static_cast<LRESULT>(g_tip.last_control);
    case MSG_TIMER_FIRED: return on_tick(tip);
    case MSG_POINTER_ENTER_LEAVE:
      if (!wParam) break;
      hide_tip(tip);
      return 0;
    case MSG_DRAW_CLIENT: paint(tip); return 0;
    case MSG_CLOSE_REQUEST: return on_close(tip);
    default: break;
  }
  return DefaultWindowProc(tip, message, wParam, lParam);
}

struct Start {
  std::binary_semaphore created{0};
  HWND window = HWND_INVALID;
};

void* tip_thread(void* argument) {
  auto* start = static_cast<Start*>(argument);
  MainWindowCreateInfo info{kTipStyle,
                            EXSTYLE_ANY_OUTPUT,
                            "The Bubble Tip Window",
                            0,
                            reinterpret_cast<HCURSOR>(GetSystemCursor(0)),
                            0,
                            __gui_hwnd_desktop,
                            TipWindowProc,
                            0,
                            0,
                            0,
                            0,
                            WinElementColors[WE_bkc_control_normal],
                            0};
  const HWND tip = CreateMainWindow(&info);
  start->window = tip;
  start->created.release();  // start is the starter's and goes now
  if (tip == HWND_INVALID) return nullptr;
  Message msg;
  while (GetMessage(&msg, tip)) DispatchMessage(&msg);
  MainWindowThreadCleanup(tip);
  return nullptr;
}

}  // namespace

HWND bubbletipWindow() {
  Start start;
  pthread_t thread;
  if (CreateThreadForMainWindow(&thread, nullptr, tip_thread, &start) != 0) return HWND_INVALID;
  start.created.acquire();
  if (start.window == HWND_INVALID) pthread_join(thread, nullptr);
  return start.window;
}
