// The accessor family: each checks the handle first and answers its failed
// value for anything that is not a live window other than the desktop.
#include <strings.h>

#include <cstdio>

#include "gfx/gdi/dc_internal.h"
#include "lumgui/bitmap.h"
#include "lumgui/cursor.h"
#include "lumgui/font.h"
#include "lumgui/metrics.h"
#include "lumgui/paint.h"
#include "window/control_classes.h"
#include "window/default_procs.h"
#include "window/desktop.h"
#include "window/dialog_internal.h"

namespace {

// Reads a field of a live window other than the desktop, or answers none.
template <class T, class Read>
T read_window(HWND window, T none, Read read) {
  // `live` stays in scope until the callback returns, so the record cannot go away while a field
  // is being read. Keep callbacks short and send no messages from them.
  LiveWindow live(window);
  // The desktop is ruled out before the cast below, which holds only for records that carry
  // WindowFields.
  if (!live || live->kind == kKindDesktop) return none;
  return read(*static_cast<WindowFields*>(live.get()));
}

// Replaces a field under the registry's write lock and answers the old value.
template <class T, class Member>
T replace_field(HWND window, T none, Member member, T value) {
  // One write lock covers lookup, read and store, so two callers replacing the same field each get
  // the value they really displaced. An answer equal to `none` may mean a refused handle or a
  // field that held that value.
  WindowsWriteLock guard;
  auto* w = static_cast<WindowFields*>(live_locked(window));
  if (!w || w->kind == kKindDesktop) return none;
  T old = w->*member;
  w->*member = value;
  return old;
}

// Answers 1 for an accepted window even when the bits were already as asked, so the result says
// "applied", not "different".
template <class Change>
int change_style(HWND window, Change change) {
  return read_window(window, 0, [&](WindowFields& w) {
    change(w);
    return 1;
  });
}

// Main windows give null too, because only a ControlWindow has a class entry.
ControlClassEntry* class_of(HWND control) {
  return read_window(control, static_cast<ControlClassEntry*>(nullptr), [](WindowFields& w) {
    return w.kind == kKindControl ? static_cast<ControlWindow&>(w).class_entry : nullptr;
  });
}

// A value stored for the window itself wins over the shared table; FindWindowElementData signals a
// hit with 0. Values travel as DWORD, so a stored metric of -1 is held as 0xFFFFFFFF and the cast
// turns it back into -1.
int find_element(HWND window, int index, int kind, int table_value) {
  DWORD value = 0;
  if (window && window != desktop_window() && FindWindowElementData(window, index, kind, &value) == 0)
    return static_cast<int>(value);
  return table_value;
}

// The call waits for the desktop's answer, which is why callers may pass pointers to their own
// locals, as SetIMEPos does.
LRESULT send_to_desktop(int message, WPARAM wParam, LPARAM lParam) {
  return SendMessage(desktop_window(), message, wParam, lParam);
}

}  // namespace

DWORD GetWindowStyle(HWND window) {
  return read_window(window, DWORD(0), [](WindowFields& w) { return DWORD(w.style); });
}

int IncludeWindowStyle(HWND window, DWORD bits) {
  // Has to be read before the change, since afterwards the disabled bit is set either way.
  // Disabling an enabled window gives true; repeating the call gives false, and focus is not moved
  // a second time.
  const bool greys = (bits & STYLE_DISABLED) && !(GetWindowStyle(window) & STYLE_DISABLED);
  const int changed = change_style(window, [bits](WindowFields& w) { w.style |= bits; });
  if (changed && (bits & STYLE_VISIBLE)) note_shown_change();
  // A dead handle reads as style 0 and so can look newly greyed; `changed` keeps it from getting
  // here. The call comes after change_style has let go of the window.
  if (changed && greys) MoveFocusOffDisabled(window);
  return changed;
}

// Clearing the disabled bit leaves focus where it is; only a change that names the visible bit has
// a follow-up.
int ExcludeWindowStyle(HWND window, DWORD bits) {
  const int changed = change_style(window, [bits](WindowFields& w) { w.style &= ~bits; });
  if (changed && (bits & STYLE_VISIBLE)) note_shown_change();
  return changed;
}

DWORD GetWindowExStyle(HWND window) {
  return read_window(window, DWORD(0), [](WindowFields& w) { return DWORD(w.ex_style); });
}

int IncludeWindowExStyle(HWND window, DWORD bits) {
  return change_style(window, [bits](WindowFields& w) { w.ex_style |= bits; });
}

int ExcludeWindowExStyle(HWND window, DWORD bits) {
  return change_style(window, [bits](WindowFields& w) { w.ex_style &= ~bits; });
}

// Replaces the whole word, so bits left out are cleared. Callers should carry over
// EXSTYLE_FLOATING as it stands: destruction reads it again to choose how a control is unlinked
// and whether its z-order node is freed.
int SetWindowExStyle(HWND window, DWORD ex_style) {
  return read_window(window, 0, [ex_style](WindowFields& w) {
    if (w.kind != kKindMainWindow && w.kind != kKindControl) return 0;
    w.ex_style = ex_style;
    return 1;
  });
}

DWORD GetWindowBkColor(HWND window) {
  return read_window(window, DWORD(0), [](WindowFields& w) { return w.background_pixel; });
}

// Stores the pixel without asking for a repaint; SetControlBkColor adds that.
DWORD SetWindowBkColor(HWND window, DWORD pixel) {
  return replace_field(window, DWORD(0), &WindowFields::background_pixel, pixel);
}

DWORD GetControlBkColor(HWND window) { return GetWindowBkColor(window); }

DWORD SetControlBkColor(HWND window, DWORD pixel) {
  if (window == 0 || window == HWND_INVALID) return 0;
  DWORD old = SetWindowBkColor(window, pixel);
  // Comes after the store so that the repaint it causes finds the new pixel.
  InvalidateRect(window, nullptr, 1);
  return old;
}

LogFont* GetWindowFont(HWND window) {
  return read_window(window, static_cast<LogFont*>(nullptr), [](WindowFields& w) { return w.font; });
}

// The window is asked first, then the field changes, then the window is told. Both messages go out
// with no registry lock held, so a handler may call the accessors. The old font is handed back,
// not released.
LogFont* SetWindowFont(HWND window, LogFont* font) {
  if (!IsWindow(window) || (font && !IsLiveLogFont(font))) return nullptr;
  // Null selects the font that new main windows start with. Controls are created with other
  // entries or their main window's font, so null does not bring back a control's first font.
  if (!font) font = g_SysLogFont[1];
  // Any nonzero answer is a veto and leaves the old font in place.
  if (SendMessage(window, MSG_FONT_ABOUT_TO_CHANGE, 0, reinterpret_cast<LPARAM>(font)) != 0) return nullptr;
  LogFont* old = replace_field(window, static_cast<LogFont*>(nullptr), &WindowFields::font, font);
  // Sent after the store, so a handler that calls GetWindowFont gets the new font.
  SendNotifyMessage(window, MSG_FONT_REPLACED, 0, reinterpret_cast<LPARAM>(font));
  return old;
}

HCURSOR GetWindowCursor(HWND window) {
  return read_window(window, HCURSOR(0), [](WindowFields& w) { return w.cursor; });
}

// A main window's cursor is changed by way of the desktop; for other windows the field is simply
// swapped here.
HCURSOR SetWindowCursor(HWND window, HCURSOR cursor) {
  if (IsMainWindow(window)) return static_cast<HCURSOR>(send_to_desktop(MSG_DESK_SET_WINDOW_CURSOR, window, cursor));
  return replace_field(window, HCURSOR(0), &WindowFields::cursor, cursor);
}

LPARAM GetWindowAdditionalData(HWND window) {
  return read_window(window, LPARAM(0), [](WindowFields& w) { return w.additional_data; });
}

LPARAM SetWindowAdditionalData(HWND window, LPARAM data) {
  return replace_field(window, LPARAM(0), &WindowFields::additional_data, data);
}

LPARAM GetWindowAdditionalData2(HWND window) {
  return read_window(window, LPARAM(0), [](WindowFields& w) { return w.additional_data2; });
}

LPARAM ControlAdditionalData2(HWND control) {
  DWORD style = 0;
  return ControlAdditionalData2(control, &style);
}

// `*style` is zeroed first, so it is 0 on each failing path. Style and data are read under one
// hold on the window and therefore belong together. Unlike GetWindowAdditionalData2, a main window
// answers 0 here.
LPARAM ControlAdditionalData2(HWND control, DWORD* style) {
  *style = 0;
  return read_window(control, LPARAM(0), [style](WindowFields& w) {
    if (w.kind != kKindControl) return LPARAM(0);
    *style = w.style;
    return w.additional_data2;
  });
}

LPARAM SetWindowAdditionalData2(HWND window, LPARAM data) {
  return replace_field(window, LPARAM(0), &WindowFields::additional_data2, data);
}

DWORD GetWindowClassAdditionalData(HWND control) {
  ControlClassEntry* entry = class_of(control);
  return entry ? entry->additional_data : 0;
}

// The value lives in the class entry, so a change made through one control is seen by the others
// of its class.
DWORD SetWindowClassAdditionalData(HWND control, DWORD data) {
  ControlClassEntry* entry = class_of(control);
  if (!entry) return 0;
  DWORD old = entry->additional_data;
  entry->additional_data = data;
  return old;
}

const char* GetClassName(HWND window) {
  // Answered before read_window, which would refuse the desktop and give null.
  if (window && window == desktop_window()) return "ROOTWINDOW";
  return read_window(window, static_cast<const char*>(nullptr), [](WindowFields& w) -> const char* {
    if (w.kind == kKindMainWindow) return "MAINWINDOW";
    const ControlClassEntry* entry = static_cast<ControlWindow&>(w).class_entry;
    return entry ? entry->name : nullptr;
  });
}

// Case is ignored, so "Button" matches "BUTTON". A main window never matches, not even by the name
// GetClassName gives it.
int IsControlOfClass(HWND window, const char* class_name) {
  if (!class_name) return 0;
  return read_window(window, 0, [class_name](WindowFields& w) {
    if (w.kind != kKindControl) return 0;
    const ControlClassEntry* entry = static_cast<ControlWindow&>(w).class_entry;
    return entry && strcasecmp(entry->name, class_name) == 0 ? 1 : 0;
  });
}

WNDPROC GetWindowCallbackProc(HWND window) {
  return read_window(window, WNDPROC(nullptr), [](WindowFields& w) { return w.proc; });
}

WNDPROC SetWindowCallbackProc(HWND window, WNDPROC proc) {
  // A null procedure turns the call into a query: the current one is answered and nothing changes.
  if (!proc) return GetWindowCallbackProc(window);
  WindowsWriteLock guard;
  auto* w = static_cast<WindowFields*>(live_locked(window));
  if (!w || w->kind == kKindDesktop) return nullptr;
  WNDPROC old = w->proc;
  w->proc = proc;
  return old;
}

// Hands out the window's own string, not a copy. SetWindowCaption frees a control's old caption,
// so the pointer should not be kept across a change.
const char* GetWindowCaption(HWND window) {
  return read_window(window, static_cast<const char*>(nullptr), [](WindowFields& w) { return w.caption; });
}

int SetWindowCaption(HWND window, const char* caption) {
  int kind = read_window(window, 0, [](WindowFields& w) { return int(w.kind); });
  // A main window gets its caption as a text message to its procedure, while a control's is stored
  // directly and its procedure hears nothing.
  if (kind == kKindMainWindow) return SetWindowText(window, caption);
  if (kind != kKindControl) return 0;
  // Copied before replace_field takes the write lock, which keeps the allocation out of it; a null
  // caption is stored as null.
  char* copy = caption ? FixStrDup(caption) : nullptr;
  char* old = replace_field(window, static_cast<char*>(nullptr), &WindowFields::caption, copy);
  FreeFixStr(old);
  return 1;
}

int GetWindowTextLength(HWND window) {
  if (!IsWindow(window)) return -1;
  return static_cast<int>(SendMessage(window, MSG_QUERY_TEXT_LENGTH, 0, 0));
}

int GetWindowText(HWND window, char* buffer, int size) {
  if (!IsWindow(window)) return -1;
  return static_cast<int>(
      SendMessage(window, MSG_QUERY_TEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(buffer)));
}

// The procedure answers 0 for success, which is turned into 1 here; any other answer becomes 0.
int SetWindowText(HWND window, const char* text) {
  if (!IsWindow(window)) return 0;
  return SendMessage(window, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text)) == 0 ? 1 : 0;
}

NOTIFPROC GetNotificationCallback(HWND window) {
  return read_window(window, NOTIFPROC(nullptr), [](WindowFields& w) { return w.notification_callback; });
}

NOTIFPROC SetNotificationCallback(HWND window, NOTIFPROC callback) {
  return replace_field(window, NOTIFPROC(nullptr), &WindowFields::notification_callback, callback);
}

void SetWindowSkinBitmaps(HWND window, Bitmap* foreground, Bitmap* background, int state) {
  // Checked only when both bitmaps are given. A 20x10 foreground with a 20x8 background is
  // refused, as either dimension alone is enough.
  if (foreground && background && (background->width < foreground->width || background->height < foreground->height)) {
    if (IsWindow(window)) std::fputs("Error: Background bitmap cannot smaller than forceground bitmap!\n", stderr);
    return;
  }
  // Only state 1 must have a foreground; states 2 and 3 may be stored without one.
  if (state == 1 && !foreground) {
    if (IsWindow(window)) std::fputs("Error: Normal forceground bitmap cannot be NULL!\n", stderr);
    return;
  }
  // Guards the array index below: states 1 to 3 map to slots 0 to 2.
  if (state < 1 || state > 3) return;
  WindowsWriteLock guard;
  auto* w = static_cast<WindowFields*>(live_locked(window));
  if (!w || w->kind == kKindDesktop) return;
  w->skin_bitmaps[state - 1] = SkinBitmaps{foreground, background};
}

int GetWindowElementMetricsEx(HWND window, int index) {
  // The range test must come first, because the table entry is read as an argument even when the
  // window has a value of its own.
  if (index < 0 || index >= MAINWINMETRICS_COUNT) return -1;
  return find_element(window, index, kElementMetric, WinMainMetrics[index]);
}

int SetWindowElementMetricsEx(HWND window, int index, int value) {
  if (index < 0 || index >= MAINWINMETRICS_COUNT) return -1;
  // Handle 0 and the desktop both mean the shared table, which serves windows without a value of
  // their own. This path answers the old value, whereas the per-window path below answers the new
  // one, or -1 on failure.
  if (window == 0 || window == desktop_window()) {
    int old = WinMainMetrics[index];
    WinMainMetrics[index] = value;
    return old;
  }
  DWORD old = 0;
  return StoreWindowElementData(window, static_cast<DWORD>(value), kElementMetric, index, &old) < 0 ? -1 : value;
}

DWORD GetWindowElementColorEx(HWND window, int index) {
  if (index < 0 || index >= WINDOWELEMENTCOLORS_COUNT) return 0;
  return static_cast<DWORD>(find_element(window, index, kElementColor, static_cast<int>(WinElementColors[index])));
}

DWORD SetWindowElementColorEx(HWND window, int index, DWORD pixel) {
  if (index < 0 || index >= WINDOWELEMENTCOLORS_COUNT) return 0;
  // As with metrics, the shared table answers the old pixel and a single window the new one, with
  // 0 for failure.
  if (window == 0 || window == desktop_window()) {
    DWORD old = WinElementColors[index];
    WinElementColors[index] = pixel;
    return old;
  }
  DWORD old = 0;
  return StoreWindowElementData(window, pixel, kElementColor, index, &old) < 0 ? 0 : pixel;
}

DWORD GetExtraColorEx(int index) {
  // Only the low 16 bits count, so 0x10002 reads entry 2. The mask also makes the index
  // non-negative, leaving just the upper bound to test.
  int i = index & 0xFFFF;
  return i < EXTRACOLORS_COUNT ? szExtraColors[i] : DWORD(-1);
}

int GetVscrollBarRealWidth(HWND) { return 0; }

int RegisterWindowClass(const WindowClassInfo* info) {
  if (!info) return 0;
  return send_to_desktop(MSG_DESK_REGISTER_CLASS, 0, reinterpret_cast<LPARAM>(info)) == 0 ? 1 : 0;
}

int UnregisterWindowClass(const char* name) {
  if (!name) return 0;
  return send_to_desktop(MSG_DESK_UNREGISTER_CLASS, 0, reinterpret_cast<LPARAM>(name)) == 0 ? 1 : 0;
}

// Shares its message with SetWindowClassInfo: wParam 1 here, 2 there. The caller must fill in the
// name beforehand.
int GetWindowClassInfo(WindowClassInfo* info) {
  if (!info || !info->name) return 0;
  return send_to_desktop(MSG_DESK_CLASS_INFO, 1, reinterpret_cast<LPARAM>(info)) == 0 ? 1 : 0;
}

int SetWindowClassInfo(const WindowClassInfo* info) {
  if (!info || !info->name) return 0;
  return send_to_desktop(MSG_DESK_CLASS_INFO, 2, reinterpret_cast<LPARAM>(info)) == 0 ? 1 : 0;
}

MSGHOOK RegisterKeyMsgHook(void* context, MSGHOOK hook) {
  return reinterpret_cast<MSGHOOK>(
      send_to_desktop(MSG_DESK_SET_KEY_HOOK, reinterpret_cast<WPARAM>(context), reinterpret_cast<LPARAM>(hook)));
}

MSGHOOK RegisterMouseMsgHook(void* context, MSGHOOK hook) {
  return reinterpret_cast<MSGHOOK>(
      send_to_desktop(MSG_DESK_SET_MOUSE_HOOK, reinterpret_cast<WPARAM>(context), reinterpret_cast<LPARAM>(hook)));
}

// Passes on the desktop's own answer, without the 0-to-1 conversion that the class functions make.
int RegisterIMEWindow(HWND window) {
  return static_cast<int>(send_to_desktop(MSG_DESK_REGISTER_SOFT_KEYBOARD, window, 0));
}

int UnregisterIMEWindow(HWND window) {
  return static_cast<int>(send_to_desktop(MSG_DESK_UNREGISTER_SOFT_KEYBOARD, window, 0));
}

int GetIMEStatus(int kind) { return static_cast<int>(send_to_desktop(MSG_SOFT_KEYBOARD_GET, kind, 0)); }

int SetIMEStatus(int kind, int value) {
  return static_cast<int>(send_to_desktop(MSG_SOFT_KEYBOARD_SET, kind, static_cast<LPARAM>(value)));
}

int SetIMETargetInfo(const ImeTargetInfo* info) {
  return static_cast<int>(send_to_desktop(MSG_SOFT_KEYBOARD_SET_TARGET_INFO, 0, reinterpret_cast<LPARAM>(info)));
}

int SetIMEPos(const Point* position) {
  if (!position) return -1;
  // A full record is sent, not just the point, so its first member and its rectangle go out as
  // zeros with each call.
  ImeTargetInfo info{0, position->x, position->y, Rect{0, 0, 0, 0}};
  return SetIMETargetInfo(&info);
}

int GetIMETargetInfo(ImeTargetInfo* info) {
  return static_cast<int>(send_to_desktop(MSG_SOFT_KEYBOARD_GET_TARGET_INFO, 0, reinterpret_cast<LPARAM>(info)));
}

int GetIMEPos(Point* position) {
  // Zeroed so that the position comes out as 0,0 if the desktop fills in nothing. It is written
  // whatever the result, so callers should check the result first; a null position just fetches
  // the result.
  ImeTargetInfo info{};
  int result = GetIMETargetInfo(&info);
  if (position) *position = Point{info.x, info.y};
  return result;
}
