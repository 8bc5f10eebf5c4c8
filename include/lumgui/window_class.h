// Control classes: every control is an instance of a named class that gives
// its procedure, default styles, cursor, background and additional data.
#pragma once
#include "lumgui/window.h"

// Mask bits of WindowClassInfo for get and set.
#define WCI_STYLE 0x01u  // style and extended style
#define WCI_CURSOR 0x02u
#define WCI_BACKGROUND 0x04u
#define WCI_PROC 0x08u
#define WCI_ADDITIONAL_DATA 0x10u

struct WindowClassInfo {
  const char* name;
  DWORD mask;
  DWORD style;
  DWORD ex_style;
  HCURSOR cursor;
  DWORD background_pixel;
  WNDPROC proc;
  DWORD additional_data;
};

// Error codes of the registry.
#define ERR_CLASS_INVALID_NAME (-8)  // bad name, already registered, not found or in use
#define ERR_CLASS_NAME_TOO_LONG (-9)
#define ERR_CLASS_NO_MEMORY (-10)

// Registers directly; the toolkit calls it only on the desktop thread and
// during start-up. 0 or one of the codes above.
int AddNewControlClass(const WindowClassInfo* info);
// Through the desktop: 1 done, 0 refused.
int RegisterWindowClass(const WindowClassInfo* info);
int UnregisterWindowClass(const char* name);
int GetWindowClassInfo(WindowClassInfo* info);
int SetWindowClassInfo(const WindowClassInfo* info);
// Replaces the extended style of a main window or control; 1, else 0.
int SetWindowExStyle(HWND window, DWORD ex_style);
