// What the whole-program probes on the X11 host share: their report lines,
// the start of the toolkit with the real steps of this build (fakes for the
// units not built yet), their one main window and its message loop.
#pragma once
#include <cstdio>

#include "gfx/gal/windib.h"
#include "host/x11_backend.h"
#include "lumgui.h"
#include "support/startup_fakes.h"
#include "support/test_app.h"

namespace x11probe {

inline void report(const char* format, auto... values) {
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

// Until the window quits; then the window goes and the toolkit shuts down.
inline void run(HWND window) {
  Message msg;
  while (GetMessage(&msg, window)) DispatchMessage(&msg);
  if (DestroyMainWindow(window)) MainWindowThreadCleanup(window);
  TerminateGUI(0);
}

}  // namespace x11probe
