// Window handles, the style and extended style bits, and the records that
// callers fill in for the window system. A window handle is a number that
// names a window record while the window lives, not its address: once the
// window is destroyed its handle names no window ever again, also when a new
// window takes the record's memory. 0 is no window, HWND_INVALID (-1) never
// a window.
#pragma once
#include <pthread.h>

#include "lumgui/types.h"

struct LogFont;
struct Bitmap;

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

typedef LRESULT (*WNDPROC)(HWND window, int message, WPARAM wParam, LPARAM lParam);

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

// Show commands.
#define SHOW_CMD_HIDE 0
#define SHOW_CMD_SHOW 16
#define SHOW_CMD_SHOW_ACTIVE 256

// The default procedures: main windows, dialogs, controls. Replacing an
// entry changes the default of every window of that kind.
extern WNDPROC __gui_def_proc[3];
// Hands a message to the default procedure of the window's kind.
LRESULT DefaultWindowProc(HWND window, int message, WPARAM wParam, LPARAM lParam);

// Creation and destruction. Creation answers HWND_INVALID on any failure.
HWND CreateMainWindow(MainWindowCreateInfo* info);
// 1 destroyed, 0 refused. The record stays until MainWindowThreadCleanup.
int DestroyMainWindow(HWND window);
// Frees a destroyed main window's record (and, for a thread's first window,
// the thread's record and queue); leaves any other record alone.
void MainWindowThreadCleanup(HWND window);
HWND CreateWindowEx(const char* class_name, const char* caption, DWORD style, DWORD ex_style, LPARAM id, int x, int y,
                    int w, int h, HWND parent, LPARAM additional_data);
int DestroyWindow(HWND control);
void DestroyAllControls(HWND window);
// With null attributes the thread is joinable with the platform's default
// stack, so WaitMainWindowClose can join it.
int CreateThreadForMainWindow(pthread_t* thread, const pthread_attr_t* attributes, void* (*start_routine)(void*),
                              void* argument);
int WaitMainWindowClose(HWND window, void** result);

// Focus, activation and capture.
HWND SetFocusChild(HWND control);
HWND GetFocusChild(HWND window);
HWND SetNullFocus(HWND window);
HWND SetActiveWindow(HWND main_window);
HWND GetActiveWindow();
HWND SetCapture(HWND window);
HWND GetCapture();
void ReleaseCapture();

// Kinds and navigation.
int IsWindow(HWND window);
int IsMainWindow(HWND window);
HWND GetMainWindowOf(HWND window);
int IsControl(HWND window);
int IsDialog(HWND window);
HWND GetMainWindowHandle(HWND window);
HWND GetParent(HWND window);
HWND GetHosting(HWND main_window);
HWND GetFirstHosted(HWND main_window);
HWND GetNextHosted(HWND host, HWND after);
HWND GetNextChild(HWND window, HWND after);
HWND GetNextMainWindow(HWND window);
// The desktop thread of a live window, 0 for none.
pthread_t GetMainWinThread(HWND window);

// Showing, enabling and moving.
int ShowWindow(HWND window, int command);
int EnableWindow(HWND window, int enable);
int IsWindowEnabled(HWND window);
int IsWindowVisible(HWND window);
int MoveWindow(HWND window, int x, int y, int w, int h, int repaint);

// Coordinates.
void ScreenToClient(HWND window, int* x, int* y);
void ClientToScreen(HWND window, int* x, int* y);
void ScreenToWindow(HWND window, int* x, int* y);
void WindowToScreen(HWND window, int* x, int* y);
int GetClientRect(HWND window, Rect* rect);
int GetWindowRect(HWND window, Rect* rect);
void GetScreenExtentEx(int output, int size[2]);

// Accessors; each answers its failed value for an invalid handle.
DWORD GetWindowStyle(HWND window);
int IncludeWindowStyle(HWND window, DWORD bits);
int ExcludeWindowStyle(HWND window, DWORD bits);
DWORD GetWindowExStyle(HWND window);
int IncludeWindowExStyle(HWND window, DWORD bits);
int ExcludeWindowExStyle(HWND window, DWORD bits);
DWORD GetWindowBkColor(HWND window);
DWORD SetWindowBkColor(HWND window, DWORD pixel);
DWORD GetControlBkColor(HWND window);
DWORD SetControlBkColor(HWND window, DWORD pixel);
LogFont* GetWindowFont(HWND window);
LogFont* SetWindowFont(HWND window, LogFont* font);
HCURSOR GetWindowCursor(HWND window);
HCURSOR SetWindowCursor(HWND window, HCURSOR cursor);
LPARAM GetWindowAdditionalData(HWND window);
LPARAM SetWindowAdditionalData(HWND window, LPARAM data);
LPARAM GetWindowAdditionalData2(HWND window);
LPARAM SetWindowAdditionalData2(HWND window, LPARAM data);
DWORD GetWindowClassAdditionalData(HWND control);
DWORD SetWindowClassAdditionalData(HWND control, DWORD data);
const char* GetClassName(HWND window);
// 1 for a control whose class name equals class_name, case aside.
int IsControlOfClass(HWND window, const char* class_name);
WNDPROC GetWindowCallbackProc(HWND window);
WNDPROC SetWindowCallbackProc(HWND window, WNDPROC proc);
const char* GetWindowCaption(HWND window);
int SetWindowCaption(HWND window, const char* caption);
int GetWindowTextLength(HWND window);
int GetWindowText(HWND window, char* buffer, int size);
int SetWindowText(HWND window, const char* text);
// Its answer is what NotifyParentEx answers.
typedef LRESULT (*NOTIFPROC)(HWND control, LPARAM id, int code, DWORD additional_data);
NOTIFPROC GetNotificationCallback(HWND window);
NOTIFPROC SetNotificationCallback(HWND window, NOTIFPROC callback);
void SetWindowSkinBitmaps(HWND window, Bitmap* foreground, Bitmap* background, int state);
int GetWindowElementMetricsEx(HWND window, int index);
int SetWindowElementMetricsEx(HWND window, int index, int value);
DWORD GetWindowElementColorEx(HWND window, int index);
DWORD SetWindowElementColorEx(HWND window, int index, DWORD pixel);
DWORD GetExtraColorEx(int index);
int GetVscrollBarRealWidth(HWND window);

// Hooks the desktop calls with (context, window, message, wParam, lParam).
typedef int (*MSGHOOK)(void* context, HWND window, int message, WPARAM wParam, LPARAM lParam);
// Each answers the hook that held the slot before.
MSGHOOK RegisterKeyMsgHook(void* context, MSGHOOK hook);
MSGHOOK RegisterMouseMsgHook(void* context, MSGHOOK hook);
int RegisterIMEWindow(HWND window);
int UnregisterIMEWindow(HWND window);
int GetIMEStatus(int kind);
int SetIMEStatus(int kind, int value);
int SetIMETargetInfo(const ImeTargetInfo* info);
int SetIMEPos(const Point* position);
int GetIMETargetInfo(ImeTargetInfo* info);
int GetIMEPos(Point* position);

// Design coordinates (1024 x 768) to the screen.
int ScaleHorzToScreen(int* x, int* w);
int ScaleVertToScreen(int* y, int* h);
int ScaleRectByExStyle(DWORD ex_style, int* x, int* y, int* w, int* h);
// Aligns a rectangle for the video layer; n a power of two.
int SetPixelAlign(int output, int* x, int* y, int* w, int* h, int n);
