// A whole program on the X11 host for the real-input test: starts the
// toolkit with the real steps of this build (fakes for the units not built
// yet), opens one main window and reports on standard output, one line each,
// what that window is given:
//   ready <X window> <client left> <client top> <client right> <client bottom>
//   press <message> <wParam> <screen x> <screen y> <client x> <client y>
//   key <message> <key code> <key status>
// The client rectangle is in screen (frame-buffer) coordinates. A press is a
// raw button message; the window's default procedure does not turn raw
// messages into client ones yet, so the probe reports the client position
// itself. Escape ends the program (status 0); a start that fails ends it
// with 2, and a run that goes on too long is aborted.
#include <cstdio>

#include "gfx/gal/windib.h"
#include "host/x11_backend.h"
#include "lumgui.h"
#include "support/startup_fakes.h"
#include "support/test_app.h"
#include "support/watchdog.h"

namespace {

constexpr Rect kWindowRect{200, 150, 600, 450};

void report(const char* format, auto... values) {
  std::printf(format, values...);
  std::fflush(stdout);
}

// The client messages the default procedure makes of the desktop's raw
// pointer messages.
bool is_client_press(int message) {
  return message == MSG_LEFT_BUTTON_PRESSED || message == MSG_RIGHT_BUTTON_PRESSED ||
         message == MSG_LEFT_BUTTON_DOUBLE_CLICK || message == MSG_RIGHT_BUTTON_DOUBLE_CLICK;
}

bool is_key(int message) { return message >= MSG_KEY_PRESSED && message <= MSG_KEY_REPEATED; }

LRESULT ProbeProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (is_client_press(message)) {
    const int x = static_cast<int16_t>(lParam & 0xFFFF), y = static_cast<int16_t>((lParam >> 16) & 0xFFFF);
    report("press %d %lu %d %d\n", message, static_cast<unsigned long>(wParam), x, y);
  } else if (is_key(message)) {
    report("key %d %lu %lu\n", message, static_cast<unsigned long>(wParam), static_cast<unsigned long>(lParam));
    if (message == MSG_KEY_PRESSED && wParam == KEY_CODE_ESCAPE) PostQuitMessage(window);
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

unsigned long host_window() {
  auto* x11 = dynamic_cast<host::X11Backend*>(WindibBackend(CurrentVideoDevice));
  return x11 ? x11->window() : 0;
}

}  // namespace

int main() {
  Watchdog watchdog(std::chrono::seconds(180), "the X11 input probe");
  test_app::caps().local_outputs = 1;
  test_app::caps().pixel_mode = 3;
  startup_steps = startup_fakes::real_steps_over_fakes();
  if (InitGUI() != INITGUI_OK) {
    report("InitGUI failed\n");
    return 2;
  }
  const unsigned long x_window = host_window();
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "probe", 0, 0, 0, 0, ProbeProc,
                            kWindowRect.left, kWindowRect.top, kWindowRect.right, kWindowRect.bottom, 0x336699, 0};
  HWND window = x_window ? CreateMainWindow(&info) : HWND_INVALID;
  if (window == HWND_INVALID) {
    report("no %s\n", x_window ? "main window" : "X11 host window");
    TerminateGUI(0);
    return 2;
  }
  ShowWindow(window, SHOW_CMD_SHOW_ACTIVE);
  Rect client{};
  GetClientRect(window, &client);
  ClientToScreen(window, &client.left, &client.top);
  ClientToScreen(window, &client.right, &client.bottom);
  report("ready %lu %d %d %d %d\n", x_window, client.left, client.top, client.right, client.bottom);
  Message msg;
  while (GetMessage(&msg, window)) DispatchMessage(&msg);
  if (DestroyMainWindow(window)) MainWindowThreadCleanup(window);
  TerminateGUI(0);
  return 0;
}
