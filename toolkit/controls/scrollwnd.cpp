// The scroll window and its container: the container is moved inside the
// scroll window as the content scrolls, and passes its children's commands
// on to the page that owns the scroll window.
#include "lumgui/scrollwnd.h"

#include <cstring>
#include <new>

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "controls/control_record.h"
#include "lumgui/draw.h"
#include "lumgui/gdi.h"
#include "lumgui/input.h"
#include "lumgui/message.h"
#include "lumgui/metrics.h"
#include "lumgui/msgnum.h"
#include "lumgui/nonclient.h"
#include "lumgui/paint.h"
#include "lumgui/skin.h"

// Shows content larger than its window by sliding a child container behind a fixed frame.
// scrollwnd_create sets up the scroll state, sizes the container from it, attaches the record,
// then takes the page's container procedure and controls before sending MSG_CONTAINER_READY.
// content_moved is hooked into the scroll state and repositions the container. Focus makes a round
// trip: the scroll window forwards it, the container stores a flag and invalidates the scroll
// window, and draw_frame reads that flag through a borrowed pointer. The key-handling mode below
// is one global for all scroll windows.
int32_t ScrollWndKeyHandling = SCROLLWND_KEYS_IDLE;

namespace {

// The container goes to margin minus offset: with a left margin of 5 and content_x at 40 its x is
// -35, so content column 40 appears 5 pixels in.
void move_container(ScrollData* scroll) {
  // The cast needs the ScrollData to sit at the very start of a ScrollWndData; a standalone
  // ScrollData must not be passed.
  auto* d = reinterpret_cast<ScrollWndData*>(scroll);
  if (IsWindow(d->container))
    MoveWindow(d->container, scroll->left_margin - scroll->content_x, scroll->top_margin - scroll->content_y,
               scroll->content_width, scroll->content_height, 0);
}

// Repainting is asked of the parent, over the scroll window's rectangle. The last argument is
// ignored, so the 1 passed by scrollwnd_reset has no effect.
void content_moved(HWND window, ScrollData* scroll, int) {
  move_container(scroll);
  Rect r{};
  GetWindowRect(window, &r);
  HWND parent = GetParent(window);
  if (IsWindow(parent)) InvalidateRect(parent, &r, 0);
}

void add_controls(HWND container, int count, const ControlTemplate* controls) {
  if (!controls || count < 1 || !IsWindow(container)) return;
  for (int i = 0; i < count; ++i) {
    const ControlTemplate& t = controls[i];
    HWND control = CreateWindowEx(t.class_name, t.caption, t.style | STYLE_CHILD, t.ex_style, t.id, t.x, t.y, t.w, t.h,
                                  container, t.additional_data);
    // The first failure ends the list: controls already made stay, and later templates are not
    // tried.
    if (control == HWND_INVALID || !control) return;
    // Labels are given the container's background colour so that they blend in. The comparison is
    // exact, so a class name spelled "Static" does not match.
    if (t.class_name && std::strcmp(t.class_name, "static") == 0)
      SendMessage(control, MSG_STATIC_SET_COLOR, 0, LPARAM(GetWindowBkColor(container)));
  }
}

LRESULT scrollwnd_create(HWND window) {
  auto* d = new (std::nothrow) ScrollWndData{};
  if (!d) return -1;
  ShowScrollBar(window, SCROLLBAR_HORZ, 0);
  ShowScrollBar(window, SCROLLBAR_VERT, 0);
  scrolled_init(window, &d->scroll, 0, 0);
  d->container = CreateWindowEx("container", "", STYLE_VISIBLE, 0, 0, d->scroll.content_x, d->scroll.content_y,
                                d->scroll.content_width, d->scroll.content_height, window, 0);
  // Both failure values become 0, so later code can test the handle for truth. Creation still
  // succeeds without a container.
  if (d->container == HWND_INVALID) d->container = 0;
  // DefaultContainerProc attached this record while CreateWindowEx ran, and deletes it when the
  // container is destroyed. The pointer here is borrowed.
  d->container_data = ControlRecord<ContainerData>(d->container);
  d->scroll.moved = content_moved;
  AttachControlRecord(window, d);
  LPARAM ready_data = 0;
  if (auto* info = reinterpret_cast<const ScrollWndCreateInfo*>(GetWindowAdditionalData(window))) {
    // Set before the controls are made, so the page's procedure is there for their messages and
    // for MSG_CONTAINER_READY. It replaces DefaultContainerProc and must pass on what it does not
    // handle, or the focus flag, command forwarding and record cleanup are lost.
    if (info->container_proc && d->container) SetWindowCallbackProc(d->container, info->container_proc);
    add_controls(d->container, info->control_count, info->controls);
    ready_data = info->add_data;
  }
  if (d->container) SendMessage(d->container, MSG_CONTAINER_READY, 0, ready_data);
  scrolled_set_hscrollinfo(window, &d->scroll);
  scrolled_set_vscrollinfo(window, &d->scroll);
  ExcludeWindowStyle(window, STYLE_BORDER | STYLE_THIN_FRAME);
  IncludeWindowStyle(window, STYLE_THICK_FRAME);
  return 0;
}

void scrollwnd_key(HWND window, int code) {
  switch (code) {
    case KEY_CODE_ESCAPE:
      if (ScrollWndKeyHandling & SCROLLWND_KEYS_ENTER) ScrollWndKeyHandling = SCROLLWND_KEYS_IDLE;
      break;
    case KEY_CODE_ENTER:
      // Toggles the ENTER bit and drops other bits: without it the result is ENTER together with
      // IDLE, with it IDLE alone.
      ScrollWndKeyHandling =
          ((ScrollWndKeyHandling ^ SCROLLWND_KEYS_ENTER) & SCROLLWND_KEYS_ENTER) | SCROLLWND_KEYS_IDLE;
      break;
    case KEY_CODE_UP: SendMessage(window, MSG_VERT_SCROLL, SCROLL_LINE_UP, 0); break;
    case KEY_CODE_DOWN: SendMessage(window, MSG_VERT_SCROLL, SCROLL_LINE_DOWN, 0); break;
    case KEY_CODE_LEFT: SendMessage(window, MSG_HORZ_SCROLL, SCROLL_LINE_LEFT, 0); break;
    case KEY_CODE_RIGHT: SendMessage(window, MSG_HORZ_SCROLL, SCROLL_LINE_RIGHT, 0); break;
  }
}

void draw_frame(HWND window, HDC dc, const ScrollWndData& d) {
  Rect client{};
  GetClientRect(window, &client);
  const bool focused = d.container_data && (d.container_data->flags & CONTAINER_FOCUSED);
  SetPenColor(dc, focused ? GetWindowElementColorEx(window, WE_bkc_control_hilite)
                          : WinElementColors[WE_wec_frame_menuitem_hilite]);
  Rectangle(dc, client.left + 1, client.top + 1, client.right - 2, client.bottom - 2);
}

// Empties the container but keeps the window, its procedure and its record, so MSG_SW_ADD_CONTROLS
// can fill it again. The content size is reset before the container is moved and the scroll bars
// are updated, because both work from the scroll state.
void scrollwnd_reset(HWND window, ScrollWndData* d) {
  if (IsWindow(d->container)) DestroyAllControls(d->container);
  if (d->scroll.bar_mode != SCROLLED_BARS_ALWAYS) {
    ShowScrollBar(window, SCROLLBAR_HORZ, 0);
    ShowScrollBar(window, SCROLLBAR_VERT, 0);
  }
  scrolled_init_contsize(window, &d->scroll);
  move_container(&d->scroll);
  content_moved(window, &d->scroll, 1);
  scrolled_set_hscrollinfo(window, &d->scroll);
  scrolled_set_vscrollinfo(window, &d->scroll);
  if (IsWindow(d->container)) InvalidateRect(d->container, nullptr, 1);
}

}  // namespace

LRESULT ScrollWndCtrlProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  // Handled ahead of the record lookup, since the record is made here.
  if (message == MSG_WINDOW_CREATED) {
    if (scrollwnd_create(window) != 0) return -1;
    return DefaultScrolledProc(window, message, wParam, lParam);
  }
  ScrollWndData* d = ControlRecord<ScrollWndData>(window);
  if (!d) return DefaultScrolledProc(window, message, wParam, lParam);
  switch (message) {
    case MSG_WHEEL_DOWN: SendMessage(window, MSG_VERT_SCROLL, SCROLL_LINE_DOWN, 0); return 0;
    case MSG_WHEEL_UP: SendMessage(window, MSG_VERT_SCROLL, SCROLL_LINE_UP, 0); return 0;
    case MSG_KEY_PRESSED: scrollwnd_key(window, int(wParam & 0xFFFF)); return 0;
    case MSG_FOCUS_GAINED:
    case MSG_FOCUS_LOST:
      // The container notes the focus change and invalidates this window, which redraws the frame
      // in the matching colour.
      if (IsWindow(d->container)) SendMessage(d->container, message, 0, 0);
      return 0;
    case MSG_WINDOW_DESTROYING:
      // The container goes first, while the record holding its handle still exists; after the
      // deletion d must not be used.
      if (IsWindow(d->container)) DestroyWindow(d->container);
      DeleteControlRecord(window, d);
      return DefaultScrolledProc(window, message, wParam, lParam);
    case MSG_ERASE_BACKGROUND:
      EraseContainerBackground(window, HDC(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_DRAW_CLIENT: PaintControl(window, [&](HDC dc) { draw_frame(window, dc, *d); }); return 0;
    case MSG_QUERY_KEY_HANDLING: return ScrollWndKeyHandling;
    case MSG_SW_ADD_CONTROLS:
      add_controls(d->container, int(wParam), reinterpret_cast<const ControlTemplate*>(lParam));
      return 0;
    case MSG_SW_GET_CHILD: return LRESULT(GetDlgItem(d->container, LPARAM(wParam)));
    case MSG_SW_RESET: scrollwnd_reset(window, d); return 0;
    case MSG_SW_SET_CONTAINER_PROC:
      // A null procedure is ignored, so this message cannot restore the default one.
      if (lParam && IsWindow(d->container)) SetWindowCallbackProc(d->container, reinterpret_cast<WNDPROC>(lParam));
      return 0;
    case MSG_SW_GET_FOCUS_CHILD: return LRESULT(GetFocusChild(d->container));
  }
  return DefaultScrolledProc(window, message, wParam, lParam);
}

LRESULT DefaultContainerProc(HWND container, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_WINDOW_CREATED) {
    // The owner is the scroll window, the container's parent at creation.
    if (AttachControlRecord(container, new (std::nothrow) ContainerData{GetParent(container), 0}) != 0) return -1;
    return ContainerDialogKeys(container, message, wParam, lParam);
  }
  ContainerData* d = ControlRecord<ContainerData>(container);
  switch (message) {
    case MSG_FOCUS_GAINED:
      if (d) d->flags |= CONTAINER_FOCUSED;
      InvalidateRect(GetParent(container), nullptr, 1);
      break;
    case MSG_FOCUS_LOST:
      if (d) d->flags &= ~uint32_t(CONTAINER_FOCUSED);
      InvalidateRect(GetParent(container), nullptr, 1);
      return 0;
    case MSG_WINDOW_DESTROYING:
      // Children go before the record, so a command one of them sends while being destroyed can
      // still find the owner.
      DestroyAllControls(container);
      if (d) DeleteControlRecord(container, d);
      break;
    case MSG_ERASE_BACKGROUND:
      EraseContainerBackground(container, HDC(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_ITEM_COMMAND:
      // The owner's parent is the page, so the command skips the scroll window and arrives with
      // wParam and lParam unchanged.
      if (d && IsWindow(d->owner)) SendNotifyMessage(GetParent(d->owner), MSG_CONTAINER_COMMAND, wParam, lParam);
      break;
  }
  return ContainerDialogKeys(container, message, wParam, lParam);
}

int RegisterContainerClasses() {
  const DWORD background = WinElementColors[WE_bkc_defcontrol_normal];
  // If "container" fails to register, "scrollwnd" is not attempted, since a scroll window creates
  // a "container" child.
  return RegisterControlClass("container", 0, background, DefaultContainerProc) &&
         RegisterControlClass("scrollwnd", 0, background, ScrollWndCtrlProc);
}
