// A whole program on the X11 host for the soft keyboard's real-input test:
// Simplified Chinese selected, the soft keyboard started with raw output and
// placement on (as the live view starts it), and one main window with a name
// field that opens the keyboard on Enter as a single-line edit does. Reports
// on standard output, one line each:
//   ready <X window> <field left> <top> <right> <bottom>   (screen coordinates)
//   keyhandling <answer> <keyboard's client left> <top>   (screen coordinates;
//     157 once the keyboard shows)
//   text <the field's bytes in hex>
// The keyboard's hiding (153) after the field got text ends the program
// (status 0); a start that fails ends it with 2.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "probes/x11_probe.h"
#include "support/watchdog.h"

namespace {

constexpr Rect kWindowRect{100, 80, 620, 480};
constexpr Rect kFieldRect{40, 40, 280, 66};
constexpr int kFieldId = 101;
constexpr int kSetKeyHandling = 303;
constexpr int kReadyMessage = 0x6001;

std::string text;

void report_text() {
  std::string hex;
  for (unsigned char c : text) {
    char two[4];
    std::snprintf(two, sizeof two, "%02X", c);
    hex += two;
  }
  x11probe::report("text %s\n", hex.c_str());
}

void paint(HWND field) {
  HDC dc = BeginPaint(field);
  Rect r{};
  GetClientRect(field, &r);
  SetBrushColor(dc, 0xFFFFFF);
  FillBox(dc, 0, 0, r.right, r.bottom);
  EndPaint(field, dc);
}

// Enter opens the keyboard for the field; characters arrive as the keyboard
// posts them (raw output: up to two bytes each).
LRESULT FieldProc(HWND field, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_KEY_PRESSED:
      if (wParam != 28 || !IsWindow(SoftKeyboardWindow) || IsWindowVisible(SoftKeyboardWindow)) break;
      SendNotifyMessage(SoftKeyboardWindow, MSG_SOFT_KEYBOARD_SET, IME_SET_KEYBOARD, KEYBOARD_EN);
      for (int32_t& word : SoftKeyboardState) std::atomic_ref<int32_t>(word).store(0);
      SendNotifyMessage(field, MSG_SHOW_SOFT_KEYBOARD, field, 1);
      return 0;
    case MSG_QUERY_SOFT_KEYBOARD: return SOFT_KEYBOARD_TEXT;
    case MSG_CHARACTER:
      text.push_back(static_cast<char>(wParam & 0xFF));
      if (wParam > 0xFF) text.push_back(static_cast<char>(wParam >> 8 & 0xFF));
      report_text();
      return 0;
    case kSetKeyHandling: {
      // The keyboard gives its answer before it shows itself: the test clicks
      // its keys once it is on the screen, so the answer is told only then.
      if (wParam == 157 && !IsWindowVisible(SoftKeyboardWindow)) {
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
        PostMessage(field, kSetKeyHandling, wParam, lParam);
        return 0;
      }
      int x = 0, y = 0;
      ClientToScreen(SoftKeyboardWindow, &x, &y);
      x11probe::report("keyhandling %d %d %d\n", static_cast<int>(wParam), x, y);
      if (wParam == 153 && !text.empty()) PostQuitMessage(GetMainWindowHandle(field));
      return 0;
    }
    case MSG_DRAW_CLIENT: paint(field); return 0;
    default: break;
  }
  return DefaultWindowProc(field, message, wParam, lParam);
}

LRESULT ProbeProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != kReadyMessage) return DefaultWindowProc(window, message, wParam, lParam);
  HWND field = GetDlgItem(window, kFieldId);
  SetFocusChild(field);
  Rect r{};
  GetWindowRect(field, &r);
  ClientToScreen(window, &r.left, &r.top);
  ClientToScreen(window, &r.right, &r.bottom);
  x11probe::report("ready %lu %d %d %d %d\n", x11probe::host_window(), r.left, r.top, r.right, r.bottom);
  return 0;
}

void select_simplified_chinese() {
  DeviceInfo info{};
  GetAppServices().get_device_info(&info);
  info.language = 2;
  GetAppServices().set_device_info(&info);
}

}  // namespace

int main() {
  Watchdog watchdog(std::chrono::seconds(180), "the X11 soft keyboard probe");
  if (!x11probe::start_toolkit()) return 2;
  WindowClassInfo field_class{"namefield", 0, 0, 0, 0, 0xFFFFFF, FieldProc, 0};
  RegisterWindowClass(&field_class);
  select_simplified_chinese();
  HWND keyboard = GBIMEWindow();
  if (keyboard == HWND_INVALID) {
    x11probe::report("no soft keyboard\n");
    TerminateGUI(0);
    return 2;
  }
  SetIMEStatus(IME_SET_OUTPUT_MODE, IME_OUTPUT_RAW);
  SetIMEStatus(2, 1);
  HWND window = x11probe::open_main_window(MainWindowCreateInfo{STYLE_VISIBLE, 0, "name", 0, 0, 0, 0, ProbeProc,
                                                                kWindowRect.left, kWindowRect.top, kWindowRect.right,
                                                                kWindowRect.bottom, 0x336699, 0});
  if (window == HWND_INVALID) return 2;
  CreateWindowEx("namefield", "", STYLE_VISIBLE | STYLE_TAB_STOP, 0, kFieldId, kFieldRect.left, kFieldRect.top,
                 kFieldRect.right - kFieldRect.left, kFieldRect.bottom - kFieldRect.top, window, 0);
  PostMessage(window, kReadyMessage, 0, 0);
  Message msg;
  while (GetMessage(&msg, window)) DispatchMessage(&msg);
  pthread_t thread = GetMainWinThread(keyboard);
  SendMessage(keyboard, MSG_CLOSE_REQUEST, 0, 0);
  pthread_join(thread, nullptr);
  if (DestroyMainWindow(window)) MainWindowThreadCleanup(window);
  TerminateGUI(0);
  return 0;
}
