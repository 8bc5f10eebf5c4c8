// The default window procedures: what a window does with the messages its
// own procedure passes on. Every call goes through __gui_def_proc, so
// replacing an entry changes the default of every window of that kind.
#include <algorithm>
#include <cstring>

#include "lumgui/dialog.h"
#include "lumgui/gdi.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "window/default_procs.h"
#include "window/desktop.h"
#include "window/invalidation.h"
#include "window/window_frame.h"

WNDPROC __gui_def_proc[3] = {};

namespace {

constexpr int kMainDefault = 0;
constexpr int kDialogDefault = 1;
constexpr int kControlDefault = 2;

WindowFields* record_of(HWND window) {
  LiveWindow live(window);
  if (!live || live->kind == kKindDesktop) return nullptr;
  return static_cast<WindowFields*>(live.get());
}

LRESULT pass_on(WNDPROC proc, HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

// The window proposes its adjusted client rectangle, then hears its size.
void notify_client_rect_changed(WindowFields* w) {
  Rect window_copy;
  Rect computed;
  {
    LiveWindow live(handle_of(w));
    window_copy = w->window_rect;
    computed = w->client_rect;
  }
  Rect client = computed;
  WNDPROC proc = w->proc;
  LRESULT adjust = proc ? proc(handle_of(w), MSG_ADJUST_CLIENT_RECT, reinterpret_cast<WPARAM>(&window_copy),
                               reinterpret_cast<LPARAM>(&client))
                        : 1;
  if (adjust) {
    WindowsWriteLock guard;
    w->client_rect = client;
  } else {
    client = computed;
  }
  SendNotifyMessage(handle_of(w), MSG_CLIENT_SIZE_CHANGED, client.right - client.left, client.bottom - client.top);
}

LRESULT copy_text(const char* caption, WPARAM size, LPARAM buffer) {
  if (!caption || !buffer || size == 0) return 0;
  size_t count = std::min(std::strlen(caption), static_cast<size_t>(size) - 1);
  std::memcpy(reinterpret_cast<char*>(buffer), caption, count);
  reinterpret_cast<char*>(buffer)[count] = '\0';
  return static_cast<LRESULT>(count);
}

LRESULT handle_window_state(WindowFields* w, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_WINDOW_RECT_CHANGED:
      ComputeClientArea(reinterpret_cast<const Rect*>(wParam), w, reinterpret_cast<Rect*>(lParam));
      notify_client_rect_changed(w);
      return 0;
    case MSG_QUERY_WINDOW_RECT:
      if (lParam) *reinterpret_cast<Rect*>(lParam) = w->window_rect;
      return 0;
    case MSG_QUERY_CLIENT_RECT:
      if (lParam) *reinterpret_cast<Rect*>(lParam) = w->client_rect;
      return 0;
    case MSG_RESIZE_PROPOSED:
      if (wParam && lParam) *reinterpret_cast<Rect*>(lParam) = *reinterpret_cast<const Rect*>(wParam);
      return 0;
    case MSG_FOCUS_GAINED:
    case MSG_FOCUS_LOST:
      if (w->focused_child) SendNotifyMessage(handle_of(w->focused_child), message, 0, lParam);
      return 0;
    default:
      return 0;
  }
}

LRESULT handle_paint_range(WindowFields* w, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_ERASE_BACKGROUND:
      if (!(w->kind == kKindControl && (w->ex_style & EXSTYLE_TRANSPARENT)))
        EraseWindowBackground(reinterpret_cast<const Rect*>(lParam), w, static_cast<HDC>(wParam));
      return 0;
    case MSG_DRAW_CLIENT:
      EmptyInvalidRegion(handle_of(w));
      return 0;
    default:
      return 0;
  }
}

LRESULT handle_control_range(WindowFields* w, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_FONT_REPLACED:
      UpdateWindow(handle_of(w), 1);
      return 0;
    case MSG_QUERY_TEXT_LENGTH:
      return w->caption ? static_cast<LRESULT>(std::strlen(w->caption)) : 0;
    case MSG_QUERY_TEXT:
      return copy_text(w->caption, wParam, lParam);
    case MSG_REPLACE_TEXT:
      if (w->kind != kKindControl) ReplaceCaption(w, reinterpret_cast<const char*>(lParam));
      return 0;
    case MSG_SET_ENABLED:
      if (wParam)
        w->style &= ~STYLE_DISABLED;
      else
        w->style |= STYLE_DISABLED;
      return 0;
    default:
      return 0;
  }
}

LRESULT BaseMainWindowProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  WindowFields* w = record_of(window);
  if (!w) return 0;
  if (message >= 32 && message <= 95) return handle_window_state(w, message, wParam, lParam);
  if (message >= 160 && message <= 207) return handle_paint_range(w, message, wParam, lParam);
  if (message >= 288 && message <= 319) return handle_control_range(w, message, wParam, lParam);
  return 0;
}

LRESULT BaseControlProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_REPLACE_TEXT) return 0;
  return pass_on(__gui_def_proc[kMainDefault], window, message, wParam, lParam);
}

}  // namespace

void ReplaceCaption(WindowFields* w, const char* text) {
  char* copy = FixStrDup(text ? text : "");
  char* old = w->caption;
  {
    WindowsWriteLock guard;
    w->caption = copy;
  }
  FreeFixStr(old);
}

void InstallDefaultProcs() {
  __gui_def_proc[kMainDefault] = BaseMainWindowProc;
  __gui_def_proc[kDialogDefault] = BaseDialogProc;
  __gui_def_proc[kControlDefault] = BaseControlProc;
}

LRESULT DefaultWindowProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = nullptr;
  WORD kind = 0;
  {
    LiveWindow live(window);
    if (live) {
      kind = live->kind;
      proc = live->proc;
    }
  }
  if (kind == kKindMainWindow) return pass_on(__gui_def_proc[kMainDefault], window, message, wParam, lParam);
  if (kind == kKindControl) return pass_on(__gui_def_proc[kControlDefault], window, message, wParam, lParam);
  if (proc && proc(window, MSG_QUERY_IS_DIALOG, 0, 0) == 0) return 0;
  return pass_on(__gui_def_proc[kDialogDefault], window, message, wParam, lParam);
}

void ShowImeForControl(HWND, HWND, int) {}
void ReleaseWindowCapture(HWND) {}
void SetAutoRepeatMessage(HWND, int, WPARAM, LPARAM) {}
HWND GetWindowUnderCursor() { return 0; }
