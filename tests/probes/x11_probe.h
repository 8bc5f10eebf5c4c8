// What the whole-program probes on the X11 host share: their report lines,
// the start of the toolkit with the real steps, their one main window and
// its message loop.
#pragma once
#include <cstdio>

#include "gfx/gal/windib.h"
#include "host/x11_backend.h"
#include "lumgui.h"
#include "support/startup_fakes.h"
#include "support/test_app.h"

namespace x11probe {

template <typename... Values>
inline void report(const char* format, Values... values) {
  if constexpr (sizeof...(values) == 0)
    std::fputs(format, stdout);
  else
    std::printf(format, values...);
  std::fflush(stdout);
}

inline unsigned long host_window() {
  auto* x11 = dynamic_cast<host::X11Backend*>(WindibBackend(CurrentVideoDevice));
  return x11 ? x11->window() : 0;
}

// The X window the toolkit shows in, or 0 (reported) when the start failed.
inline unsigned long start_toolkit() {
  test_app::caps().local_outputs = 1;
  test_app::caps().pixel_mode = 3;
  startup_steps = startup_fakes::real_steps_over_fakes();
  if (InitGUI() != INITGUI_OK) {
    report("InitGUI failed\n");
    return 0;
  }
  if (const unsigned long window = host_window()) return window;
  report("no X11 host window\n");
  TerminateGUI(0);
  return 0;
}

// The shown main window, or HWND_INVALID (reported, the toolkit shut down).
inline HWND open_main_window(MainWindowCreateInfo info) {
  HWND window = CreateMainWindow(&info);
  if (window == HWND_INVALID) {
    report("no main window\n");
    TerminateGUI(0);
    return window;
  }
  ShowWindow(window, SHOW_CMD_SHOW_ACTIVE);
  return window;
}

// Opens the probe's main window with the controls add_controls puts in it,
// posts it ready_message and runs its loop until it quits; HWND_INVALID
// (reported, the toolkit ended) when the window or a control could not be
// made.
template <typename AddControls>
inline HWND run_main_window(const MainWindowCreateInfo& info, AddControls add_controls, int ready_message) {
  HWND window = open_main_window(info);
  if (window == HWND_INVALID) return window;
  if (!add_controls(window)) {
    report("no controls\n");
    TerminateGUI(0);
    return HWND_INVALID;
  }
  PostMessage(window, ready_message, 0, 0);
  // Keys become characters here: the fields are typed into.
  Message msg;
  while (GetMessage(&msg, window)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return window;
}

// A control a probe puts in its main window.
struct ControlSpec {
  const char* class_name;
  const char* caption;
  DWORD style;
  int id;
  Rect at;  // client coordinates
  LPARAM add_data = 0;
};

// Creates the control and prints its screen rectangle as a "control" line;
// false when it could not be created.
inline bool add_reported_control(HWND parent, const ControlSpec& c, DWORD extra_style = 0) {
  HWND control = CreateWindowEx(c.class_name, c.caption, STYLE_VISIBLE | extra_style | c.style, 0, c.id, c.at.left,
                                c.at.top, c.at.right - c.at.left, c.at.bottom - c.at.top, parent, c.add_data);
  if (control == HWND_INVALID) return false;
  Rect r{};
  GetWindowRect(control, &r);
  ClientToScreen(parent, &r.left, &r.top);
  ClientToScreen(parent, &r.right, &r.bottom);
  report("control %d %d %d %d %d\n", c.id, r.left, r.top, r.right, r.bottom);
  return true;
}

// The "ready" line: the X window and the main window's rectangle.
inline void report_ready(HWND window) {
  Rect r{};
  GetWindowRect(window, &r);
  report("ready %lu %d %d %d %d\n", host_window(), r.left, r.top, r.right, r.bottom);
}

// Until the window quits; then the window goes and the toolkit shuts down.
inline void run(HWND window) {
  Message msg;
  while (GetMessage(&msg, window)) DispatchMessage(&msg);
  if (DestroyMainWindow(window)) MainWindowThreadCleanup(window);
  TerminateGUI(0);
}

}  // namespace x11probe
