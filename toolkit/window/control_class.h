// A registered control class as the registry keeps it and every control
// names it: the name comes first, upper-cased.
#pragma once
#include "lumgui/window.h"

struct ControlClassEntry {
  char name[16];  // at most 15 letters, upper-cased
  DWORD style;
  DWORD ex_style;
  HCURSOR cursor;
  DWORD background_pixel;
  WNDPROC proc;
  DWORD additional_data;
  // Controls of this class now existing or being made: counted at the
  // look-up that makes one, under the registry's lock, so that the class
  // cannot go while a control still reads it. Every access is atomic
  // (std::atomic_ref), as threads count their controls at once.
  int window_count;
  ControlClassEntry* next;
};

// A control's second additional data word (its procedure's record), read at
// one time with the check that the window is a control; 0 for any other.
LPARAM ControlAdditionalData2(HWND control);
// The same with the control's style, read in the same look (0 for both when
// the window is no control).
LPARAM ControlAdditionalData2(HWND control, DWORD* style);
