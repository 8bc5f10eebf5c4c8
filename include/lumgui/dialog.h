// Dialogs built from templates, modal or modeless, their item functions and
// the message box.
#pragma once
#include "lumgui/window.h"

// Dialog results; also the ids of the standard buttons.
#define DLG_ID_OK 1
#define DLG_ID_CANCEL 2
#define DLG_ID_ABORT 3
#define DLG_ID_RETRY 4
#define DLG_ID_IGNORE 5
#define DLG_ID_YES 6
#define DLG_ID_NO 7

// Message-box style word.
#define MSGBOX_OK 0x0
#define MSGBOX_OK_CANCEL 0x1
#define MSGBOX_YES_NO 0x2
#define MSGBOX_RETRY_CANCEL 0x3
#define MSGBOX_ABORT_RETRY_IGNORE 0x4
#define MSGBOX_YES_NO_CANCEL 0x5
#define MSGBOX_BUTTON_MASK 0x7
#define MSGBOX_PREVIOUS 0x8
#define MSGBOX_ICON_1 0x10
#define MSGBOX_ICON_2 0x20
#define MSGBOX_ICON_3 0x30
#define MSGBOX_ICON_4 0x40
#define MSGBOX_ICON_MASK 0xF0
#define MSGBOX_AT_TOP_LEFT 0x10000
#define MSGBOX_AT_BOTTOM_LEFT 0x20000
#define MSGBOX_AT_TOP_RIGHT 0x30000
#define MSGBOX_AT_BOTTOM_RIGHT 0x40000
#define MSGBOX_PLACE_MASK 0x70000
#define MSGBOX_ON_OWNER 0x80000

// A control's tab-stop bit (the class part of its style word).
#define STYLE_TAB_STOP 0x00010000u

struct ControlTemplate {
  const char* class_name;
  DWORD style;     // STYLE_CHILD is always added
  int x, y, w, h;  // client pixels of the dialog
  LPARAM id;
  const char* caption;
  LPARAM additional_data;
  DWORD ex_style;
};

struct DialogTemplate {
  DWORD style;
  DWORD ex_style;
  int x, y, w, h;  // screen pixels
  const char* caption;
  HICON icon;
  HMENU menu;
  int control_count;
  const ControlTemplate* controls;
  LPARAM additional_data;
};

// Dialogs run on the calling thread, which owns them: a modal dialog's loop
// serves every window of that thread until the dialog ends. The item
// functions answer 0, null or -1 for a dialog or id that names no item, and
// send nothing then.

// Modeless: the handle, HWND_INVALID on failure (nothing is left behind).
HWND CreateMainWindowIndirectParam(const DialogTemplate* dialog, HWND owner, WNDPROC proc, LPARAM param);
// Modal: the value given to EndDialog, DLG_ID_CANCEL when closed otherwise,
// -1 when the dialog could not be created. The host is disabled while it
// runs. A quit message ends the dialog and stays for the loop outside.
int DialogBoxIndirectParam(const DialogTemplate* dialog, HWND owner, WNDPROC proc, LPARAM param);
// 1, or 0 for a window that is not a running modal dialog.
int EndDialog(HWND dialog, int result);
// Destroys and frees a main window at once; always 1.
int DestroyMainWindowIndirect(HWND main_window);
// The default procedure of dialogs (the dialog entry of __gui_def_proc):
// creates a modal dialog's controls, moves the focus with Tab and the arrow
// keys, turns Escape into the cancel button or a close request, and hands
// everything else to the main-window default.
LRESULT BaseDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// -1 for no window.
LPARAM GetDlgCtrlID(HWND control);
HWND GetDlgItem(HWND dialog, LPARAM id);
LRESULT SendDlgItemMessage(HWND dialog, LPARAM id, int message, WPARAM wParam, LPARAM lParam);
// The text read as a 32-bit number with base prefixes ("0x1F" is 31); ok
// (may be null) is 0 for no item or a text without digits.
unsigned GetDlgItemInt(HWND dialog, LPARAM id, BOOL* ok, BOOL as_unsigned);
// Written with "%ld" (as_signed) or "%u".
int SetDlgItemInt(HWND dialog, LPARAM id, unsigned value, BOOL as_signed);
int GetDlgItemText(HWND dialog, LPARAM id, char* buffer, int size);
// The whole text in a buffer the caller frees with free(); null when empty.
char* GetDlgItemText2(HWND dialog, LPARAM id, int* length);
int SetDlgItemText(HWND dialog, LPARAM id, const char* text);
void CheckDlgButton(HWND dialog, LPARAM id, int state);
void CheckRadioButton(HWND dialog, LPARAM first_id, LPARAM last_id, LPARAM checked_id);
int IsDlgButtonChecked(HWND dialog, LPARAM id);
HWND GetDlgDefPushButton(HWND dialog);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
// A control that uses this arrow key itself keeps it from the navigation: a
// number box (and a spin list), a drop-down list (it opens) and a list view
// Up and Down, a slider Left and Right, and a list view wider than its view
// Left and Right (it scrolls).
bool StepsWithArrow(HWND control, int key);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// The id of the button that ended the box, DLG_ID_CANCEL when closed
// otherwise, -1 when it could not be created. caption null: "LumGUI".
int MessageBox(HWND owner, const char* text, const char* caption, DWORD style);
// Writes the bell character to standard output.
void MessageBeep(DWORD unused);
// 1 while a message box is open; any thread. The setter answers the value.
int GetMsgBoxState();
int SetMsgBoxState(int value);

// The ten system texts ("Close", "OK", "Next", "Cancel", "Previous", "Yes",
// "No", "Abort", "Retry", "Ignore") and the table shown in the language.
extern const char* SysText[10];
extern const char** local_SysText;
// The entry of the shown table for a system text; the text itself when it
// is none or the shown table is the English one.
const char* GetSysText(const char* text);
