// What the desktop procedure hands its messages to, and the steps of the
// desktop thread around its loop. Everything here runs on the desktop
// thread.
#pragma once
#include <cstdint>

#include "base/app_services.h"
#include "lumgui/window.h"
#include "window/desktop.h"

// The output that is not the given one: the auxiliary output for the main
// output, the main output for any other.
inline int OtherOutput(int output) { return output == MainOutput() ? AuxOutput() : MainOutput(); }
// The output's preview window, 0 when it has none.
inline HWND PreviewWindowOrNone(int output) {
  HWND preview = GetPreviewWindow(output);
  return preview == desktop_window() ? 0 : preview;
}

// The view mode the application shows on the output; kViewModePtz while the
// camera is steered there.
inline constexpr int kViewModePtz = 2;
inline int OutputViewMode(int output) { return App().get_output_view_mode(output); }

// Input routing: key messages (18-31) and pointer messages (1-17).
LRESULT DesktopRouteKey(int message, WPARAM key_code, LPARAM key_status);
LRESULT DesktopRoutePointer(int message, WPARAM key_status, LPARAM position);
// The hook slots; each call answers 0 when the slot is empty.
int DesktopCallKeyHook(HWND window, int message, WPARAM wParam, LPARAM lParam);
int DesktopCallMouseHook(HWND window, int message, WPARAM wParam, LPARAM lParam);

// The session: start (with the start-up picture), end, restart.
LRESULT DesktopStartSession();
LRESULT DesktopEndSession();
LRESULT DesktopRestartSession(WPARAM reset_texts);
// Paints the screen rectangle (null: the whole screen) where no window
// covers it: black, with the background picture at its place.
LRESULT DesktopErase(const Rect* rect);
// The top-left corner of a w x h background picture for a [bgpicture]
// position word (null: the key is missing); the position's code, -1 for a
// word that loads no picture.
int BackgroundPicturePlacement(const char* position, int screen_w, int screen_h, int w, int h, Point* at);
// The background picture's place and size; false when there is none.
bool DesktopBackgroundPicture(Point* at, int* width, int* height);
// A repaint of the screen posted to the desktop: left and top in wParam,
// right and bottom in lParam; equal edges ask for the whole screen.
LRESULT DesktopRepaintScreen(WPARAM left_top, LPARAM right_bottom);
// Floating controls shown above every window, and hidden again.
LRESULT DesktopShowFloatingControl(WindowFields* control);
LRESULT DesktopHideFloatingControl(WindowFields* control);
// Around the desktop thread's loop: before the start semaphore, once the
// loop is about to run, before each fetched message, and after the loop
// (frees what an end of session left).
void DesktopThreadStarting();
void DesktopThreadReady();
void DesktopBeforeMessage();
void DesktopThreadEnding();

// Idle clocks. The input hook the desktop installs in both hook slots marks
// every input that reaches a hook as activity; it never swallows.
int DesktopInputHook(void* context, HWND window, int message, WPARAM wParam, LPARAM lParam);
void DesktopResetIdleClocks();
void DesktopRunIdleChecks();
// Seconds of the host's calendar clock; tests install a clock of their own
// (null puts the host's back). Any thread.
using CalendarClock = int64_t (*)();
void SetDesktopCalendarClock(CalendarClock clock);
// The calendar clock's seconds now (the installed clock's). Any thread.
int64_t DesktopCalendarSeconds();

// Windows told all at once.
LRESULT DesktopCloseMenus();
LRESULT DesktopBroadcast(int message, WPARAM wParam, LPARAM lParam);

// The special windows and the soft-keyboard relay.
LRESULT DesktopSpecialWindowMessage(int message, WPARAM wParam, LPARAM lParam);
bool IsDesktopSpecialWindowMessage(int message);

// The blinking caret: made active, removed, and counted on each timer tick.
LRESULT DesktopCaretActive(HWND window);
LRESULT DesktopCaretRemoved();
void DesktopCaretTick();
