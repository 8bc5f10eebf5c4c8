// A whole program on the X11 host for the real-input test: starts the
// toolkit with the real steps, opens one main window and reports on
// standard output, one line each, what that window is given:
//   ready <X window> <client left> <client top> <client right> <client bottom>
//   press <message> <wParam> <client x> <client y>
//   key <message> <key code> <key status>
// The client rectangle is in screen (frame-buffer) coordinates; a press is
// the client message the default procedure makes of the raw one. Escape
// ends the program (status 0); a start that fails ends it with 2, and a run
// that goes on too long is aborted.
#include "probes/x11_probe.h"
#include "support/watchdog.h"

namespace {

using x11probe::report;

constexpr Rect kWindowRect{200, 150, 600, 450};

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

}  // namespace

int main() {
  Watchdog watchdog(std::chrono::seconds(180), "the X11 input probe");
  const unsigned long x_window = x11probe::start_toolkit();
  if (!x_window) return 2;
  MainWindowCreateInfo info{STYLE_VISIBLE,
                            0,
                            "probe",
                            0,
                            0,
                            0,
                            0,
                            ProbeProc,
                            kWindowRect.left,
                            kWindowRect.top,
                            kWindowRect.right,
                            kWindowRect.bottom,
                            0x336699,
                            0};
  HWND window = x11probe::open_main_window(info);
  if (window == HWND_INVALID) return 2;
  Rect client{};
  GetClientRect(window, &client);
  ClientToScreen(window, &client.left, &client.top);
  ClientToScreen(window, &client.right, &client.bottom);
  report("ready %lu %d %d %d %d\n", x_window, client.left, client.top, client.right, client.bottom);
  x11probe::run(window);
  return 0;
}
