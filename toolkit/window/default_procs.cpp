// The default window procedures: what a window does with the messages its
// own procedure passes on, by message range. Every call goes through
// __gui_def_proc, so replacing an entry changes the default of every window
// of that kind.
#include "window/default_procs.h"

#include <algorithm>
#include <cstring>

#include "base/app_services.h"
#include "lumgui/cursor.h"
#include "lumgui/desktop.h"
#include "lumgui/dialog.h"
#include "lumgui/gdi.h"
#include "lumgui/input.h"
#include "lumgui/language.h"
#include "lumgui/menu.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "lumgui/startup.h"
#include "window/caret.h"
#include "window/desktop.h"
#include "window/invalidation.h"
#include "window/menu_alpha_slots.h"
#include "window/message_internal.h"
#include "window/window_snapshot.h"

// The table holds one default procedure for each window kind and stays null until
// InstallDefaultProcs fills it. DefaultWindowProc picks the entry by the kind in the window's
// record. The main-window procedure answers a few messages without the record, then hands the
// others by number range to the handlers below. The control procedure answers a few itself and
// passes the rest to the main-window entry through this same table. Handlers read the record
// through snapshots and take the write lock only around a change, with no message sent while they
// hold it.
WNDPROC __gui_def_proc[3] = {};

namespace {

constexpr int kMainDefault = 0;
constexpr int kDialogDefault = 1;
constexpr int kControlDefault = 2;
constexpr WPARAM kCloseCommand = 0xF060;
constexpr int kShutdownYes = 6;
constexpr int kInformationBox = 64;

bool in_range(int message, int first, int last) { return message >= first && message <= last; }

// A null entry or procedure answers 0, so messages that arrive before InstallDefaultProcs has run
// are dropped quietly.
LRESULT pass_on(WNDPROC proc, HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return proc ? proc(window, message, wParam, lParam) : 0;
}

void show_cursor(HCURSOR cursor) { SetCursorEx(reinterpret_cast<Cursor*>(cursor), 0); }

// The window proposes its adjusted client rectangle, then hears its size.
void notify_client_rect_changed(WindowFields* w, const WindowSnapshot& now) {
  // The procedure receives writable pointers, so it works on copies: changes to the window
  // rectangle are discarded, and those to the client rectangle count only if it answers nonzero.
  Rect window_copy = now.window_rect;
  Rect client = now.client_rect;
  WNDPROC proc = w->proc;
  // This direct call must be over before the result is stored, because both rectangles live on
  // this stack frame. A window without a procedure counts as agreeing to the proposed client
  // rectangle.
  LRESULT adjust = proc ? proc(handle_of(w), MSG_ADJUST_CLIENT_RECT, reinterpret_cast<WPARAM>(&window_copy),
                               reinterpret_cast<LPARAM>(&client))
                        : 1;
  if (adjust) {
    // The lock covers only the assignment; the window's procedure has already returned.
    WindowsWriteLock guard;
    w->client_rect = client;
  } else {
    // An answer of 0, which is what BaseMainWindowProc gives, leaves the record alone and drops
    // whatever the procedure wrote into the copy.
    client = now.client_rect;
  }
  // Only the size travels, not the position: a client rectangle from (10, 20) to (110, 80) is sent
  // as 100 and 60.
  SendNotifyMessage(handle_of(w), MSG_CLIENT_SIZE_CHANGED, client.right - client.left, client.bottom - client.top);
}

// Never writes past the caller's size: at most size - 1 bytes and the zero.
LRESULT copy_caption(const char* caption, WPARAM size, LPARAM buffer) {
  // A size of 0 must be turned away here, since size - 1 below would wrap round to a huge count.
  if (!caption || !buffer || size == 0) return 0;
  // For the caption "Setup", a size of 4 copies "Set" and returns 3, while a size of 10 copies all
  // of it and returns 5. The result never counts the final zero.
  size_t count = std::min(std::strlen(caption), static_cast<size_t>(size) - 1);
  std::memcpy(reinterpret_cast<char*>(buffer), caption, count);
  reinterpret_cast<char*>(buffer)[count] = '\0';
  return static_cast<LRESULT>(count);
}

void set_pointer_shape(WindowFields* w, LPARAM position) {
  HWND self = handle_of(w);
  // When a child lies under the pointer, the shape is left to that child.
  if (ChildAtPoint(self, PositionX(position), PositionY(position)).child) return;
  HCURSOR own = SnapshotOf(handle_of(w)).cursor;
  // The window's own cursor decides whether anything is set at all. The default cursor is then
  // preferred, and the own one is shown only when there is no default.
  if (!own) return;
  Cursor* fallback = GetDefaultCursor();
  SetCursorEx(fallback ? fallback : reinterpret_cast<Cursor*>(own), 0);
}

LRESULT locate_point(WindowFields* w, WPARAM wParam, LPARAM lParam) {
  // The coordinates arrive as two whole values here, not packed into lParam as they are for
  // set_pointer_shape.
  int x = static_cast<int>(wParam), y = static_cast<int>(lParam);
  Rect client = SnapshotOf(handle_of(w)).client_rect;
  // point_in_rect takes y before x, the reverse of HitTestFrame below.
  if (App().point_in_rect(&client, y, x)) return HIT_CLIENT;
  return HitTestFrame(w, x, y);
}

// A click on an enabled control makes it its parent's focused child; a click
// elsewhere (wParam HIT_OUTSIDE) lets the soft keyboard go.
void child_clicked(WindowFields* w, WPARAM hit) {
  HWND self = handle_of(w);
  WindowSnapshot c = SnapshotOf(handle_of(w));
  if (w->kind != kKindControl || (c.style & STYLE_DISABLED)) return;
  if (hit == HIT_OUTSIDE) {
    if (SoftKeyboardVisible()) ShowImeForControl(0, self, 0);
    return;
  }
  HWND old = 0;
  {
    WindowsWriteLock guard;
    // The parent is looked up again under the lock, because it may have gone since the snapshot
    // was taken.
    auto* parent = static_cast<WindowFields*>(live_locked(c.parent));
    // A click on the child that already has the focus ends here, so it causes no second round of
    // focus messages.
    if (!parent || parent->focused_child == w) return;
    // The old child is read and replaced under one lock, so the child told below that it lost the
    // focus is the one this click displaced.
    old = handle_of(parent->focused_child);
    parent->focused_child = w;
  }
  // The messages go out after the lock is released. The old child hears of its loss before the new
  // one hears of its gain, and each focus message names the other child in wParam.
  if (old) {
    SendNotifyMessage(old, MSG_ACTIVATION_CHANGED, 0, static_cast<LPARAM>(hit));
    SendNotifyMessage(old, MSG_FOCUS_LOST, self, 1);
  }
  SendNotifyMessage(self, MSG_ACTIVATION_CHANGED, 1, 0);
  SendNotifyMessage(self, MSG_FOCUS_GAINED, old, 1);
}

void ask_shutdown(HWND window) {
  // The flag is up while the question is open. A refusal clears it; after a yes it stays set.
  PowerKeyDownFlag = 1;
  HWND preview = GetPreviewWindow(CurrentOutput());
  // During playback the question stands over the preview window instead of the window that asked.
  HWND over = IsOutputViewModePlayback(window) ? preview : window;
  if (App().ask_shutdown(over) != kShutdownYes) {
    PowerKeyDownFlag = 0;
    return;
  }
  ResetPreviewRegions();
  App().open_shutdownhint(preview, 0);
}

void request_output_switch() {
  pthread_mutex_lock(&SwitchRequestLock);
  OutputSwitchRequested = 1;
  pthread_mutex_unlock(&SwitchRequestLock);
}

void ask_output_switch_over(HWND window, DWORD ex_style) {
  HWND over = window;
  if (ex_style & EXSTYLE_SUBMENU) {
    HWND hosted = GetFirstHosted(window);
    // Both 0 and HWND_INVALID mean that nothing is hosted; the question then stays over the
    // submenu itself.
    if (hosted && hosted != HWND_INVALID) over = hosted;
  }
  if (App().ask_output_switch(over)) {
    request_output_switch();
  } else {
    // A refusal withdraws the request and also clears the asked flag, which marks a question still
    // waiting for its answer. On a yes that flag is left for the output switch to clear.
    OutputSwitchRequested = 0;
    OutputSwitchAsked = 0;
  }
  if ((ex_style & EXSTYLE_PREVIEW) && IsOutputViewModeOther()) PrevInvalidateRect(window, nullptr, 1);
}

void move_window_to(HWND window, WPARAM top_left, LPARAM bottom_right) {
  // Each parameter packs one corner, while MoveWindow wants a size: corners (10, 20) and (110, 80)
  // become position 10, 20 and size 100 by 60.
  int left = PositionX(static_cast<LPARAM>(top_left)), top = PositionY(static_cast<LPARAM>(top_left));
  int right = PositionX(bottom_right), bottom = PositionY(bottom_right);
  MoveWindow(window, left, top, right - left, bottom - top, 0);
}

LRESULT handle_window_state(WindowFields* w, int message, WPARAM wParam, LPARAM lParam) {
  HWND self = handle_of(w);
  switch (message) {
    case MSG_SET_POINTER_SHAPE: set_pointer_shape(w, lParam); return 0;
    case MSG_LOCATE_POINT: return locate_point(w, wParam, lParam);
    case MSG_WINDOW_RECT_CHANGED: {
      WindowSnapshot now;
      // If the new client area cannot be computed, the rectangles already in the record are
      // announced instead.
      if (!ComputeClientArea(reinterpret_cast<const Rect*>(wParam), w, reinterpret_cast<Rect*>(lParam),
                             &now.window_rect, &now.client_rect))
        now = SnapshotOf(handle_of(w));
      notify_client_rect_changed(w, now);
      return 0;
    }
    case MSG_QUERY_WINDOW_RECT:
      if (lParam) *reinterpret_cast<Rect*>(lParam) = SnapshotOf(handle_of(w)).window_rect;
      return 0;
    case MSG_QUERY_CLIENT_RECT:
      if (lParam) *reinterpret_cast<Rect*>(lParam) = SnapshotOf(handle_of(w)).client_rect;
      return 0;
    case MSG_RESIZE_PROPOSED:
      if (wParam && lParam) *reinterpret_cast<Rect*>(lParam) = *reinterpret_cast<const Rect*>(wParam);
      return 0;
    case MSG_SHOW_SOFT_KEYBOARD: ShowImeForControl(static_cast<HWND>(wParam), self, static_cast<int>(lParam)); return 0;
    case MSG_FOCUS_GAINED:
    case MSG_FOCUS_LOST:
      // Focus changes of the window are passed down to its focused control, with lParam kept and
      // wParam replaced by 0.
      if (HWND focused = SnapshotOf(handle_of(w)).focused) SendNotifyMessage(focused, message, 0, lParam);
      return 0;
    case MSG_CHILD_CLICKED: child_clicked(w, wParam); return 0;
    case MSG_ASK_SHUTDOWN: ask_shutdown(self); return 0;
    case MSG_ASK_OUTPUT_SWITCH: ask_output_switch_over(self, SnapshotOf(handle_of(w)).ex_style); return 0;
    case MSG_SET_FRAME_POINTER_SHAPE: SetCursorEx(GetSystemCursor(0), 0); return 0;
    case MSG_MOVE_WINDOW_TO: move_window_to(self, wParam, lParam); return 0;
    default: return 0;
  }
}

void draw_client(WindowFields* w) {
  HWND self = handle_of(w);
  // The slot is claimed before the region lock is taken: nothing but region
  // operations may run under it.
  if (w->kind == kKindMainWindow && (SnapshotOf(handle_of(w)).style & STYLE_VISIBLE) && IsOnCurrentOutput(self))
    ClaimMenuAlphaSlot(self);
  // The default draws nothing in the client area, so it empties the invalid region to mark the
  // request as dealt with.
  EmptyInvalidRegion(self);
}

LRESULT handle_paint_range(WindowFields* w, int message, WPARAM wParam, LPARAM lParam) {
  HWND self = handle_of(w);
  switch (message) {
    case MSG_ERASE_BACKGROUND:
      // A transparent control skips the erase, which would paint over what shows through it.
      if (!(w->kind == kKindControl && (SnapshotOf(handle_of(w)).ex_style & EXSTYLE_TRANSPARENT)))
        EraseWindowBackground(reinterpret_cast<const Rect*>(lParam), w, static_cast<HDC>(wParam));
      return 0;
    case MSG_DRAW_CLIENT: draw_client(w); return 0;
    case MSG_DRAW_FRAME:
      if (!LangSwitchState.load())
        DrawWindowFrame(static_cast<HDC>(wParam), self, reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_REDRAW_FRAME_AND_BACKGROUND:
      // Both are queued rather than run here, the frame first, and both carry a zero device
      // context and a null rectangle.
      QueueToMainWindow(self, MSG_DRAW_FRAME, 0, 0);
      QueueToMainWindow(self, MSG_ERASE_BACKGROUND, 0, 0);
      return 0;
    default: return 0;
  }
}

// The caption is read under the registry: a replacement frees the old one
// only after it has left the record.
template <class Read>
LRESULT read_caption(HWND window, Read read) {
  // The window is held live for the whole of read, so the callback must finish with the caption
  // before it returns and must not keep the pointer.
  LiveWindow live(window);
  return live ? read(static_cast<WindowFields*>(live.get())->caption) : 0;
}

void replace_text(WindowFields* w, const char* text) {
  if (w->kind == kKindControl) return;
  HWND self = handle_of(w);
  ReplaceCaption(w, text);
  HDC dc = GetDC(self);
  // The caption is redrawn at once, in its active or inactive look.
  DrawCaption(w, dc, GetActiveWindow() == self);
  ReleaseDC(dc);
}

LRESULT handle_control_range(WindowFields* w, int message, WPARAM wParam, LPARAM lParam) {
  HWND self = handle_of(w);
  switch (message) {
    case MSG_FRAME_COMMAND:
      // The close command becomes a close request sent to the window itself, so its own procedure
      // can decide; other frame commands are ignored here.
      if (wParam == kCloseCommand) SendNotifyMessage(self, MSG_CLOSE_REQUEST, 0, 0);
      return 0;
    case MSG_FONT_REPLACED: UpdateWindow(self, 1); return 0;
    case MSG_ITEM_COMMAND: GetAppServices().item_command_passed(self, wParam, lParam); return 0;
    case MSG_QUERY_TEXT_LENGTH:
      return read_caption(self, [](const char* caption) { return caption ? LRESULT(std::strlen(caption)) : 0; });
    case MSG_QUERY_TEXT:
      return read_caption(self, [&](const char* caption) { return copy_caption(caption, wParam, lParam); });
    case MSG_REPLACE_TEXT: replace_text(w, reinterpret_cast<const char*>(lParam)); return 0;
    case MSG_SET_ENABLED:
      if (wParam)
        ExcludeWindowStyle(self, STYLE_DISABLED);
      else
        IncludeWindowStyle(self, STYLE_DISABLED);
      return 0;
    default: return 0;
  }
}

LRESULT handle_system_range(WindowFields* w, int message) {
  HWND self = handle_of(w);
  switch (message) {
    case MSG_NO_INPUT_TICK: RepeatAutoRepeatMessage(self); return 0;
    case MSG_CARET_TICK:
      if (IsWindowVisible(self)) FlipCaret(self);
      return 0;
    default: return 0;
  }
}

bool is_forwarded_key(int message) {
  switch (message) {
    case MSG_KEY_PRESSED:
    case MSG_CHARACTER:
    case MSG_KEY_RELEASED:
    case MSG_KEY_HELD:
    case MSG_KEY_REPEATED: return true;
    default: return false;
  }
}

// Keys go on to the focused control; the power key first tells the user
// that a shutdown needs the permission, once the question is over.
LRESULT route_key(WindowFields* w, int message, WPARAM wParam, LPARAM lParam) {
  HWND self = handle_of(w);
  WindowSnapshot c = SnapshotOf(handle_of(w));
  bool enabled = !(c.style & STYLE_DISABLED);
  if (message == MSG_KEY_PRESSED && wParam == KEY_CODE_POWER && GetActiveWindow() == self) {
    App().show_hint_box("commons", "permission", self, kInformationBox);
    PowerKeyDownFlag = 0;
  }
  if (is_forwarded_key(message)) {
    // A disabled window swallows its keys. The control's answer is not passed back: the result is
    // 0 either way.
    if (enabled && c.focused) SendMessage(c.focused, message, wParam, lParam);
  } else if (message == MSG_ALT_KEY_RELEASED && enabled && w->kind == kKindMainWindow) {
    TrackMenuBar(self, 0);
  }
  return 0;
}

void forward_frame_pointer(WindowFields* w, int message, WPARAM hit, LPARAM position) {
  HandleFrameMouseMessage(w, message, static_cast<int>(hit), PositionX(position), PositionY(position));
}

// The commonest messages whose default handling reads no record; false for
// any other.
bool answer_without_record(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_RESIZE_PROPOSED:
      // The proposed rectangle is accepted unchanged. Either pointer may be null, and then nothing
      // is copied.
      if (wParam && lParam) *reinterpret_cast<Rect*>(lParam) = *reinterpret_cast<const Rect*>(wParam);
      return true;
    // Answering 0 to the adjust message tells notify_client_rect_changed to keep the client
    // rectangle it already had.
    case MSG_ADJUST_CLIENT_RECT:
    case MSG_CLIENT_SIZE_CHANGED:
    case MSG_SHOW_STATE: return true;
    case MSG_DRAW_FRAME:
      // While LangSwitchState is set the frame is not drawn, yet the message still counts as
      // answered.
      if (!LangSwitchState.load())
        DrawWindowFrame(static_cast<HDC>(wParam), window, reinterpret_cast<const Rect*>(lParam));
      return true;
    default: return false;
  }
}

LRESULT BaseMainWindowProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (answer_without_record(window, message, wParam, lParam)) return 0;
  // Messages this procedure leaves alone cost no look-up.
  const bool handled_here = in_range(message, MSG_RAW_LEFT_PRESSED, MSG_RAW_WHEEL_UP) ||
                            in_range(message, MSG_LEFT_BUTTON_PRESSED, 95) || in_range(message, 160, 207) ||
                            in_range(message, 288, 383);
  if (!handled_here) return 0;
  WindowFields* w = LiveFieldsOf(window);
  // The window may have been destroyed while the message was on its way.
  if (!w) return 0;
  // The first matching range takes the message, so the order of these tests matters. The pointer
  // branches end in the common 0, while the others return their handler's answer.
  if (in_range(message, MSG_RAW_LEFT_PRESSED, MSG_RAW_WHEEL_UP)) {
    DispatchRawMouseMsg(window, message, wParam, lParam);
  } else if (in_range(message, MSG_LEFT_BUTTON_PRESSED, MSG_WHEEL_UP)) {
    RouteClientMouseMessage(window, message, wParam, lParam);
  } else if (in_range(message, MSG_FRAME_LEFT_PRESSED, MSG_LAST_POINTER_MESSAGE)) {
    forward_frame_pointer(w, message, wParam, lParam);
  } else if (in_range(message, MSG_KEY_PRESSED, 31)) {
    return route_key(w, message, wParam, lParam);
  } else if (in_range(message, 32, 95)) {
    return handle_window_state(w, message, wParam, lParam);
  } else if (in_range(message, 160, 207)) {
    return handle_paint_range(w, message, wParam, lParam);
  } else if (in_range(message, 288, 319)) {
    return handle_control_range(w, message, wParam, lParam);
  } else if (in_range(message, 320, 383)) {
    return handle_system_range(w, message);
  }
  return 0;
}

LRESULT BaseControlProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_REPLACE_TEXT: return 0;  // controls keep their own text
    case MSG_SET_POINTER_SHAPE: {
      WindowFields* w = LiveFieldsOf(window);
      if (!w) return 0;
      WindowSnapshot c = SnapshotOf(handle_of(w));
      // A control flagged to keep the cursor, or one without a cursor of its own, leaves the
      // present shape alone.
      if (!(c.ex_style & EXSTYLE_KEEP_CURSOR) && c.cursor) show_cursor(c.cursor);
      return 0;
    }
    case MSG_SET_FRAME_POINTER_SHAPE: SetCursorEx(GetSystemCursor(0), 0); return 0;
    // Going through the table means that a replaced main-window entry serves controls as well.
    default: return pass_on(__gui_def_proc[kMainDefault], window, message, wParam, lParam);
  }
}

}  // namespace

void ReplaceCaption(WindowFields* w, const char* text) {
  // The copy is made before the old caption is freed, so text may point into the current caption.
  // It also keeps the allocation outside the lock.
  char* copy = FixStrDup(text ? text : "");
  char* old = w->caption;
  {
    WindowsWriteLock guard;
    w->caption = copy;
  }
  // By now no reader can still hold the old pointer: read_caption keeps the registry while it
  // reads, and the swap needed the write lock.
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
    // Kind and procedure are copied out in this scope, so the registry is released before any
    // procedure is called.
    LiveWindow live(window);
    if (live) {
      kind = live->kind;
      proc = live->proc;
    }
  }
  if (kind == kKindMainWindow) return pass_on(__gui_def_proc[kMainDefault], window, message, wParam, lParam);
  if (kind == kKindControl) return pass_on(__gui_def_proc[kControlDefault], window, message, wParam, lParam);
  // A window of another kind is asked whether it is a dialog, and a 0 means the message gets no
  // default handling. With no procedure to ask, the message goes straight to the dialog entry.
  if (proc && proc(window, MSG_QUERY_IS_DIALOG, 0, 0) == 0) return 0;
  return pass_on(__gui_def_proc[kDialogDefault], window, message, wParam, lParam);
}
