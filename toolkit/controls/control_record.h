// What control procedures share around their private record (kept in the
// second additional data word).
#pragma once
#include <new>

#include "controls/control_conventions.h"
#include "lumgui/paint.h"
#include "lumgui/window.h"
#include "window/control_class.h"

// The control's record; null for a window that is no control or has none.
template <class Record>
Record* ControlRecord(HWND control) {
  return reinterpret_cast<Record*>(ControlAdditionalData2(control));
}
// The record and the control's style as they were at one moment.
template <class Record>
Record* ControlRecord(HWND control, DWORD* style) {
  return reinterpret_cast<Record*>(ControlAdditionalData2(control, style));
}

// Notices that list boxes, combo boxes and edits leave to the default
// procedure: they need no look at the control's record.
inline bool LeftToDefault(int message) { return message == MSG_CLIENT_SIZE_CHANGED || message == MSG_SHOW_STATE; }

// MSG_WINDOW_CREATED: keeps the record; -1 (creation fails) when there is none.
template <class Record>
LRESULT AttachControlRecord(HWND control, Record* record) {
  if (!record) return -1;
  SetWindowAdditionalData2(control, reinterpret_cast<LPARAM>(record));
  return 0;
}

// MSG_WINDOW_DESTROYING: the record goes before the window does.
template <class Record>
void DeleteControlRecord(HWND control, Record* record) {
  SetWindowAdditionalData2(control, 0);
  delete record;
}

// MSG_DRAW_CLIENT: paint(dc) between BeginPaint and EndPaint.
template <class Paint>
void PaintControl(HWND control, Paint paint) {
  if (HDC dc = BeginPaint(control)) {
    paint(dc);
    EndPaint(control, dc);
  }
}
