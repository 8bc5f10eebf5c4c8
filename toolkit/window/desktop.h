// The desktop: the stacking lists of main windows (one per output and one
// topmost list above both), every visible region, the active windows, the
// capture and the desktop's own services. Everything that changes this
// state runs on the desktop thread in answer to a desktop message.
#pragma once
#include <atomic>
#include <cstdint>
#include <vector>

#include "lumgui/preview.h"
#include "lumgui/window.h"
#include "window/window_record.h"

// The screen rectangle every clip computation is cut to.
extern Rect g_rcScr;
// Rectangles of the visible regions and of the invalid regions.
extern BlockDataHeap GlobalClipHeap;
extern BlockDataHeap InvalidRegionHeap;

struct ZOrderNode {
  WindowFields* window;
  ZOrderNode* next;
};

struct ZOrderList {
  int count;
  HWND owner;         // always the desktop
  ZOrderNode* first;  // the top of the stack
};

// Sets up the lists and the screen; 1 on success, 0 when the system bitmaps
// and icons or the main-window metrics cannot be loaded.
int InitDesktopManager();
void TerminateDesktopManager();

// From any thread.
HWND GetPreviewWindow(int output);
int IsOnCurrentOutput(HWND window);
// The registered soft-keyboard window, 0 when none.
HWND RegisteredSoftKeyboard();
// The registered bubble-tip window, HWND_INVALID when none.
HWND GetTipWindow();
// The registered extra window, HWND_INVALID when none.
HWND GetExtraWindow();
// Asks the desktop thread for FindMainWindowAtPoint (wParam x, lParam y);
// internal to the toolkit.
inline constexpr int kDeskFindMainWindowAtPoint = 268;
// Tells the desktop thread that the current output changed: it selects the
// new output's font (lParam) into the screen DC, whose attributes it alone
// changes as it draws the popups with them, and makes the visible regions
// those of the windows now listed; internal to the toolkit.
inline constexpr int kDeskOutputSwitched = 269;
// Asks the desktop thread whether a visible main window other than a preview
// window stands in output wParam's list: 1 when one does; internal.
inline constexpr int kDeskWindowsOverPreview = 270;

// Desktop thread only.
HWND FindMainWindowAtPoint(int x, int y);
// The procedure of the desktop window.
LRESULT DesktopWindowProc(HWND window, int message, WPARAM wParam, LPARAM lParam);
// kDeskWindowsOverPreview's answer.
LRESULT DesktopWindowsOverPreview(int output);

// Raise reasons.
// Key codes of the two Alt keys.
inline constexpr WPARAM kKeyLeftAlt = 56;
inline constexpr WPARAM kKeyRightAlt = 100;

inline constexpr int kRaiseByCommand = 3;
inline constexpr int kRaiseByPointer = 1;
inline constexpr int kRaiseBySwitchKey = 2;
inline constexpr int kRaiseFloating = 4;

// A hook slot: the procedure with the context it is called with.
struct DesktopHook {
  void* context;
  MSGHOOK proc;
};

// The desktop's state, written on the desktop thread only.
struct DesktopState {
  HWND active_window[2];  // main output, auxiliary output
  HWND pointer_owner;
  int held_buttons;  // 1 left, 2 right
  HWND under_pointer;
  HWND soft_keyboard_window;  // 0 when none
  HWND tip_window;            // HWND_INVALID when none
  HWND extra_window;          // HWND_INVALID when none
  DesktopHook key_hook{};
  DesktopHook mouse_hook{};
  // Key routing: an Alt key is down; Alt+Tab or Alt+Escape ran since.
  bool alt_held = false;
  bool alt_command = false;
  // Output-switch key presses counted while a question is out.
  int switch_presses = 0;
  // The soft keyboard's shown state (kind 1), stored value (kind 2) and
  // where it should stand.
  LRESULT keyboard_shown = 0;
  LRESULT keyboard_value = 0;
  ImeTargetInfo keyboard_target{};
  // Idle clocks in seconds of the calendar clock.
  int64_t idle_stamp = 0;
  int64_t quiet_stamp = 0;
  bool idle_expired = false;
  bool quiet_reported = false;
  // The blinking caret: its window (0 none), blink time and counter.
  HWND caret_window = 0;
  int caret_blink_time = 0;
  int caret_counter = 0;
};
extern DesktopState desktop_state;
// The window that holds the pointer (0 none): written on the desktop thread,
// read from any, as a main window routes the input the desktop handed it
// before a control of it took the pointer.
extern std::atomic<HWND> PointerCapture;
// Set from asking the output-switch question until the answer (the answer's
// handler and the output switch clear it on their threads).
extern std::atomic<int> OutputSwitchAsked;
// EnableSwitchDispDev is cleared while the desktop walks a list to take a
// rectangle out of its windows' regions, so that an output switch waits.

// The steps of the stacking lists, on the desktop thread.
HWND DesktopAddWindow(WindowFields* window, ZOrderNode* node);
HWND DesktopRemoveWindow(WindowFields* window);
// Forgets every pointer state that names the window or one of its controls.
void DesktopResetPointerFor(WindowFields* window);
HWND DesktopShowWindow(WindowFields* window);
HWND DesktopHideWindow(WindowFields* window);
HWND DesktopRaiseWindow(WindowFields* window, int reason, LPARAM value);
HWND DesktopActivateWindow(HWND window);
HWND DesktopNextMainWindow(HWND after);
HWND DesktopActiveWindow();
// The active window of an output (0 when none).
HWND DesktopActiveWindowOf(int output);
// The next visible, enabled main window after `after` in the list that holds
// it, or from the top of the current output's list for 0; null at the end.
WindowFields* DesktopNextEnabledWindow(HWND after);
// The main windows (not floating controls) of the topmost list, or of an
// output's list, top first.
std::vector<WindowFields*> DesktopTopmostMainWindows();
std::vector<WindowFields*> DesktopOutputMainWindows(int output);
// True when w is the first window of the list that holds it.
bool DesktopIsTopOfList(const WindowFields* w);
void DesktopRecomputeAll();
// Takes a rectangle (a popup menu shown above everything) out of the regions
// of every visible window of the topmost and the current list and of the
// desktop.
void DesktopExcludeFromRegions(const Rect& rect);
// Screen minus the visible windows of the topmost and the current list.
void DesktopRecomputeOwnRegion();
inline Rect OffsetCopy(Rect r, int dx, int dy) { return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy}; }
// Left and top inclusive, right and bottom exclusive.
inline bool ContainsPoint(const Rect& r, int x, int y) {
  return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

// A window's rectangle on the screen (controls: offset by their parents'
// client origins).
Rect ScreenRectOf(const WindowFields* window);
Rect ScreenToWindowRect(const WindowFields* window, const Rect& screen);
Rect ScreenToClientRect(const WindowFields* window, const Rect& screen);
// Calls the procedure straight, on the calling thread: only for the new
// rectangle of a moved window, which the desktop reads back at once.
LRESULT CallWindowProc(WindowFields* window, int message, WPARAM wParam, LPARAM lParam);
// Draws the frame and invalidates the client part of a screen rectangle.
void DesktopRepaintPart(WindowFields* window, const Rect& screen);
void DesktopPaintWhole(WindowFields* window);
// Floating controls enter and leave the stacking lists like main windows.
void DesktopLinkFloating(WindowFields* control);
void DesktopUnlinkFloating(WindowFields* control);
// The visible windows of the topmost list, then of the current list.
std::vector<WindowFields*> DesktopVisibleWindows();

// Services on the lists, on the desktop thread.
int DesktopMoveWindow(WindowFields* window, const Rect* new_rect);
HWND DesktopSetCapture(HWND window);
int DesktopEnableWindow(WindowFields* window, int enable);
HCURSOR DesktopSetWindowCursor(WindowFields* window, HCURSOR cursor);
// A control in and out of its parent's child list; for a control that does
// not float any thread may call these, as they touch nothing the desktop
// keeps for itself. Unlinking answers -1 when the control is not listed.
int LinkControl(WindowFields* parent, ControlWindow* control);
int UnlinkControl(WindowFields* parent, ControlWindow* control);
// The same, and a floating control's place among the desktop's windows.
int DesktopLinkControl(WindowFields* parent, ControlWindow* control);
int DesktopUnlinkControl(WindowFields* parent, ControlWindow* control);
