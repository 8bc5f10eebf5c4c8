// Finding a dialog's items: by id, the default push button, and the next
// item for Tab and for the arrow keys.
#include <pthread.h>
#include <strings.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "lumgui/combobox.h"
#include "lumgui/controls.h"
#include "lumgui/dialog.h"
#include "lumgui/input.h"
#include "lumgui/message.h"
#include "lumgui/msgnum.h"
#include "lumgui/propsheet.h"
#include "lumgui/scrolled.h"
#include "window/dialog_internal.h"
#include "window/window_record.h"

namespace {

// A tall static carries the tab-stop bit as its multi-line mark, not as a
// stop: a label never takes the focus.
bool is_static(HWND child) {
  const char* name = GetClassName(child);
  return name && strcasecmp(name, "static") == 0;
}

bool is_tab_stop(HWND child) {
  return IsShownAndEnabled(child) && (GetWindowStyle(child) & STYLE_TAB_STOP) && !is_static(child);
}

bool is_group_item(HWND child) {
  return IsShownAndEnabled(child) && !(DialogKeyHandling(child) & KEY_HANDLING_NOT_TARGET);
}

// Searches the children after `from` (in the walking direction), then from
// the start of the walk; `from` is past the end when it is not a child.
template <typename It, typename Pred>
HWND first_after_then_wrap(It begin, It end, It from, Pred candidate) {
  It hit = std::find_if(from == end ? end : std::next(from), end, candidate);
  if (hit != end) return *hit;
  hit = std::find_if(begin, end, candidate);
  return hit == end ? 0 : *hit;
}

template <typename Pred>
HWND next_item(const std::vector<HWND>& children, HWND control, bool previous, Pred candidate) {
  if (previous) {
    auto from = std::find(children.rbegin(), children.rend(), control);
    return first_after_then_wrap(children.rbegin(), children.rend(), from, candidate);
  }
  auto from = std::find(children.begin(), children.end(), control);
  return first_after_then_wrap(children.begin(), children.end(), from, candidate);
}

}  // namespace

LPARAM GetDlgCtrlID(HWND control) {
  LiveWindow live(control);
  if (!live || live->kind == kKindDesktop) return static_cast<LPARAM>(-1);
  return static_cast<WindowFields*>(live.get())->id;
}

HWND GetDlgItem(HWND dialog, LPARAM id) {
  // One look at the children, however many come before the one asked for.
  LiveWindow live(dialog);
  if (!live) return 0;
  for (const WindowRecord* child = live->first_child; child; child = child->next_sibling)
    if (static_cast<const WindowFields*>(child)->id == id) return handle_of(child);
  return 0;
}

HWND GetDlgDefPushButton(HWND dialog) {
  for (HWND child : children_of(dialog))
    if (DialogKeyHandling(child) & KEY_HANDLING_DEFAULT_PUSH) return child;
  return 0;
}

DWORD DialogKeyHandling(HWND control) {
  if (!IsWindow(control)) return 0;
  return static_cast<DWORD>(SendMessage(control, MSG_QUERY_KEY_HANDLING, 0, 0));
}

bool IsShownAndEnabled(HWND control) {
  DWORD style = GetWindowStyle(control);
  return (style & STYLE_VISIBLE) && !(style & STYLE_DISABLED);
}

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  HWND found = next_item(children_of(dialog), control, previous, is_tab_stop);
  return found ? found : control;
}

bool StepsWithArrow(HWND control, int key) {
  const char* name = control ? GetClassName(control) : nullptr;
  if (!name) return false;
  const bool vertical = key == KEY_CODE_UP || key == KEY_CODE_DOWN;
  const bool horizontal = key == KEY_CODE_LEFT || key == KEY_CODE_RIGHT;
  if (strcasecmp(name, "combobox") == 0) {
    const DWORD kind = GetWindowStyle(control) & 7;
    return vertical &&
           (kind == COMBOBOX_KIND_SPIN || kind == COMBOBOX_KIND_SPIN_LIST || kind == COMBOBOX_KIND_DROPDOWN);
  }
  if (strcasecmp(name, "listview") == 0)
    return vertical || (horizontal && SendMessage(control, MSG_SCROLLED_GET_CONT_WIDTH, 0, 0) >
                                          SendMessage(control, MSG_SCROLLED_GET_VISIBLE_WIDTH, 0, 0));
  return horizontal && strcasecmp(name, "trackbar") == 0;
}

void MoveFocusOffDisabled(HWND control) {
  if (!IsWindow(control) || IsMainWindow(control)) return;
  // Asked on another thread (a worker greying its page's controls) the
  // navigation's queries would wait on a window thread that may wait on it.
  if (!pthread_equal(pthread_self(), GetMainWinThread(GetMainWindowHandle(control)))) return;
  const HWND parent = GetParent(control);
  if (!parent || parent == HWND_INVALID || GetFocusChild(parent) != control) return;
  // A button that greys once it has acted (Apply, Start) hands the focus to
  // the next button that still acts; any other control to the next stop.
  const bool push = DialogKeyHandling(control) & KEY_HANDLING_PUSH_BUTTON;
  const HWND next = next_item(children_of(parent), control, false, [push](HWND child) {
    if (!push) return is_tab_stop(child);
    return IsShownAndEnabled(child) && (DialogKeyHandling(child) & KEY_HANDLING_PUSH_BUTTON) != 0;
  });
  if (next && next != control) SetFocusChild(next);
}

HWND NextTabStop(HWND host, HWND from, bool previous) {
  HWND next = GetNextDlgTabItem(host, from, previous);
  if (!next || next == from) next = GetNextDlgGroupItem(host, from, previous);
  return next ? next : from;
}

HWND EndTabStop(HWND host, bool last) {
  const std::vector<HWND> children = children_of(host);
  if (HWND stop = next_item(children, 0, last, is_tab_stop)) return stop;
  return next_item(children, 0, last, is_group_item);
}

void FocusTabStop(HWND stop, bool from_behind) {
  const char* name = GetClassName(stop);
  if (name && strcasecmp(name, "propsheet") == 0) {
    const HWND page = HWND(SendMessage(stop, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
    if (HWND inner = IsWindow(page) ? EndTabStop(page, from_behind) : 0) FocusTabStop(inner, from_behind);
  } else if (IsPlainEdit(stop)) {
    SendMessage(stop, MSG_KEY_FOCUS_MARK, 1, 0);
  }
  SetFocusChild(stop);
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  std::vector<HWND> children = children_of(dialog);
  // A null control starts at the first (last) child, which itself is looked
  // at only when the search wraps around.
  if (!control && !children.empty()) control = previous ? children.back() : children.front();
  return next_item(children, control, previous, is_group_item);
}
