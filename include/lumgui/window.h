// Window handles, the style and extended style bits, and the records that
// callers fill in for the window system. A window handle is the address of a
// window record: 0 is no window, HWND_INVALID (-1) never a window.
#pragma once
#include "lumgui/types.h"

// Handles of the resources a window names; 0 is none.
typedef uintptr_t HMENU;
typedef uintptr_t HACCEL;
typedef uintptr_t HCURSOR;
typedef uintptr_t HICON;

// Style word. The low 16 bits of a control's style belong to its class.
#define STYLE_CHILD 0x40000000u
#define STYLE_CAPTION 0x20000000u
#define STYLE_ALT_CAPTION 0x10000000u
#define STYLE_VISIBLE 0x08000000u
#define STYLE_DISABLED 0x04000000u
#define STYLE_MAXIMISED 0x01000000u
#define STYLE_NO_RESIZE_BORDER 0x00800000u
#define STYLE_BORDER 0x00400000u
#define STYLE_THICK_FRAME 0x00200000u
#define STYLE_THIN_FRAME 0x00100000u
#define STYLE_VSCROLL 0x00080000u
#define STYLE_HSCROLL 0x00040000u
#define STYLE_MINIMISE_BOX 0x00020000u
#define STYLE_MAXIMISE_BOX 0x00010000u  // on controls: a tab stop

// Extended style word.
#define EXSTYLE_OWN_DC 0x00000002u
#define EXSTYLE_ANY_OUTPUT 0x00000008u
#define EXSTYLE_TRANSPARENT 0x00000020u
#define EXSTYLE_PREVIEW 0x00000040u
#define EXSTYLE_NO_SOFT_KEYBOARD 0x00000080u
#define EXSTYLE_PARENT_FONT 0x00000100u
#define EXSTYLE_EXTRA_FONT_1 0x00000200u
#define EXSTYLE_KEEP_CURSOR 0x00000800u
#define EXSTYLE_SCALE_X 0x00100000u
#define EXSTYLE_SCALE_Y 0x00200000u
#define EXSTYLE_SCALE_W 0x00400000u
#define EXSTYLE_SCALE_H 0x00800000u
#define EXSTYLE_MODAL_DISABLED 0x01000000u
#define EXSTYLE_SUBMENU 0x04000000u
#define EXSTYLE_NO_CLOSE_BOX 0x20000000u
#define EXSTYLE_FLOATING 0x40000000u
#define EXSTYLE_CLIP_CHILDREN 0x80000000u

typedef int (*WNDPROC)(HWND window, int message, WPARAM wParam, LPARAM lParam);

// Filled by the caller of CreateMainWindow, which writes the scaled
// rectangle back. hosting: 0 or the desktop make the window the calling
// thread's own.
struct MainWindowCreateInfo {
  DWORD style;
  DWORD ex_style;
  const char* caption;
  HMENU menu;
  HCURSOR cursor;
  HICON icon;
  HWND hosting;
  WNDPROC proc;
  int left, top, right, bottom;
  DWORD background_pixel;
  LPARAM additional_data;
};

// What SetIMETargetInfo hands to the desktop.
struct ImeTargetInfo {
  int kind;  // 1 text keyboard, 3 numeric keyboard, 0 from SetIMEPos
  int x, y;
  Rect target_rect;  // screen coordinates
};

// One scroll bar of a window (vertical, then horizontal in each record).
struct ScrollBarInfo {
  int min;
  int max;
  int position;
  int page;  // 0: no page size
  int thumb_offset;
  int thumb_length;
  BYTE status;  // bit 0 disabled, bit 1 hidden
};
