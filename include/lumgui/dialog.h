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
  DWORD style;  // STYLE_CHILD is always added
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

// Modeless: the handle, HWND_INVALID on failure.
HWND CreateMainWindowIndirectParam(const DialogTemplate* dialog, HWND owner, WNDPROC proc, LPARAM param);
// Modal: the value given to EndDialog, DLG_ID_CANCEL when closed otherwise,
// -1 when the dialog could not be created.
int DialogBoxIndirectParam(const DialogTemplate* dialog, HWND owner, WNDPROC proc, LPARAM param);
int EndDialog(HWND dialog, int result);
int DestroyMainWindowIndirect(HWND main_window);

LPARAM GetDlgCtrlID(HWND control);
HWND GetDlgItem(HWND dialog, LPARAM id);
LRESULT SendDlgItemMessage(HWND dialog, LPARAM id, int message, WPARAM wParam, LPARAM lParam);
// The text read as a number with base prefixes ("0x1F" is 31).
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
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);

// The id of the button that ended the box, DLG_ID_CANCEL when closed
// otherwise, -1 when it could not be created. caption null: "LumGUI".
int MessageBox(HWND owner, const char* text, const char* caption, DWORD style);
void MessageBeep(DWORD unused);
int GetMsgBoxState();
int SetMsgBoxState(int value);

// The ten system texts ("Close", "OK", "Next", "Cancel", "Previous", "Yes",
// "No", "Abort", "Retry", "Ignore") and the table shown in the language.
extern const char* SysText[10];
extern const char** local_SysText;
const char* GetSysText(const char* text);
