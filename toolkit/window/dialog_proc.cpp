// The default procedure of dialogs: the controls of a modal dialog's
// template, key navigation between the items, the cancel button and the
// default push button.
#include <strings.h>

#include "lumgui/controls.h"
#include "lumgui/dialog.h"
#include "lumgui/input.h"
#include "lumgui/message.h"
#include "lumgui/paint.h"
#include "window/dialog_internal.h"

namespace {

constexpr DWORD kDefaultPushStyle = 0x1;

LRESULT main_default(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  WNDPROC proc = __gui_def_proc[0];
  return proc ? proc(dialog, message, wParam, lParam) : 0;
}

HWND focused_child(HWND dialog) {
  HWND focus = GetFocusChild(dialog);
  return focus == HWND_INVALID ? 0 : focus;
}

bool is_property_sheet(HWND control) {
  const char* name = GetClassName(control);
  return name && strcasecmp(name, "propsheet") == 0;
}

// A property sheet and controls that ask for every key, or for Enter and
// Escape, get the keys the dialog would otherwise act on.
bool takes_keys_itself(HWND focus) {
  if (is_property_sheet(focus)) return true;
  return (DialogKeyHandling(focus) & (KEY_HANDLING_ALL_KEYS | KEY_HANDLING_ENTER_ESCAPE)) != 0;
}

void end_with_usable_cancel(HWND dialog) {
  HWND cancel = GetDlgItem(dialog, DLG_ID_CANCEL);
  if (cancel && IsShownAndEnabled(cancel)) EndDialog(dialog, DLG_ID_CANCEL);
}

void escape(HWND dialog) {
  SetMsgBoxState(0);
  if (GetDlgItem(dialog, DLG_ID_CANCEL))
    SendMessage(dialog, MSG_ITEM_COMMAND, DLG_ID_CANCEL, 0);
  else
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

void move_in_group(HWND dialog, HWND focus, bool previous) {
  HWND found = GetNextDlgGroupItem(dialog, focus, previous);
  if (!found || found == focus) return;
  if (focus && (DialogKeyHandling(focus) & KEY_HANDLING_NOT_TARGET)) return;
  if (IsPlainEdit(found)) SendMessage(found, MSG_KEY_FOCUS_MARK, 1, 0);
  SetFocusChild(found);
}

// Tab leaves even a control that takes every other key (an edit typed into
// on the soft keyboard, an open list), unless it asks for Tab itself.
LRESULT tab(HWND dialog, HWND focus, WPARAM code, LPARAM status) {
  if (focus && (is_property_sheet(focus) || (DialogKeyHandling(focus) & KEY_HANDLING_TAB)))
    return main_default(dialog, MSG_KEY_PRESSED, code, status);
  const bool previous = (status & (KS_LEFT_SHIFT | KS_RIGHT_SHIFT)) != 0;
  HWND next = NextTabStop(dialog, focus, previous);
  if (next && next != focus) FocusTabStop(next, previous);
  return 0;
}

LRESULT key_pressed(HWND dialog, WPARAM code, LPARAM status) {
  HWND focus = focused_child(dialog);
  if (code == KEY_CODE_TAB) return tab(dialog, focus, code, status);
  if (focus && (takes_keys_itself(focus) || StepsWithArrow(focus, int(code))))
    return main_default(dialog, MSG_KEY_PRESSED, code, status);
  switch (code) {
    case KEY_CODE_ESCAPE: escape(dialog); return 0;
    case KEY_CODE_UP:
    case KEY_CODE_LEFT:
    case KEY_CODE_PREV_ITEM: move_in_group(dialog, focus, true); return 0;
    case KEY_CODE_RIGHT:
    case KEY_CODE_DOWN:
    case KEY_CODE_NEXT_ITEM: move_in_group(dialog, focus, false); return 0;
    default: return main_default(dialog, MSG_KEY_PRESSED, code, status);
  }
}

// Answers the former default push button, or hands the message on when
// the id names no push button.
LRESULT set_default_button(HWND dialog, WPARAM id, LPARAM lParam) {
  HWND wanted = GetDlgItem(dialog, static_cast<LPARAM>(id));
  if (!(DialogKeyHandling(wanted) & KEY_HANDLING_PUSH_BUTTON))
    return main_default(dialog, MSG_SET_DEFAULT_BUTTON, id, lParam);
  HWND old = GetDlgDefPushButton(dialog);
  if (old) {
    ExcludeWindowStyle(old, kDefaultPushStyle);
    InvalidateRect(old, nullptr, 1);
  }
  IncludeWindowStyle(wanted, kDefaultPushStyle);
  InvalidateRect(wanted, nullptr, 1);
  return static_cast<LRESULT>(old);
}

LRESULT window_created(HWND dialog, LPARAM info) {
  const DialogTemplate* dialog_template = PendingDialogTemplate(info);
  if (!dialog_template) return 0;
  return CreateTemplateControls(dialog, *dialog_template, true) ? 0 : -1;
}

}  // namespace

LRESULT BaseDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_WINDOW_CREATED: return window_created(dialog, lParam);
    case MSG_KEY_PRESSED: return key_pressed(dialog, wParam, lParam);
    case MSG_CLOSE_REQUEST: end_with_usable_cancel(dialog); return 0;
    case MSG_ITEM_COMMAND:
      if (wParam == DLG_ID_CANCEL) end_with_usable_cancel(dialog);
      break;
    case MSG_GET_DEFAULT_BUTTON_ID: {
      HWND button = GetDlgDefPushButton(dialog);
      return button ? GetDlgCtrlID(button) : 0;
    }
    case MSG_SET_DEFAULT_BUTTON: return set_default_button(dialog, wParam, lParam);
    case MSG_QUERY_IS_DIALOG: return 1;
    default: break;
  }
  return main_default(dialog, message, wParam, lParam);
}
