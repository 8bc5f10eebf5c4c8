// A running toolkit whose desktop gets input the way the event thread gives
// it: messages posted to the desktop window. The application's view modes
// stick and its logouts are recorded, so the idle handling can be seen.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "support/gui_session.h"

namespace desktop_test {

// The application's services the desktop tests watch.
struct TestApplication {
  static void Install();
  static void Reset();
  static int ViewMode(int output);
  static void SetViewMode(int output, int mode);
  // The outputs logged out, and those whose playback a language change
  // stopped, since the last reset, in call order.
  static std::vector<int> Logouts();
  static std::vector<int> StoppedPlaybacks();
};

inline constexpr int kMarker = kRoutedMarker;
// The A key's code, for the tests that type a letter.
inline constexpr WPARAM kLetterA = 30;

class DesktopTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { Start(1); }
  static void TearDownTestSuite();
  static void Start(int outputs);
  void SetUp() override;
  void TearDown() override;

  HWND Make(const Rect& rect, DWORD style = STYLE_VISIBLE, DWORD ex_style = 0, WNDPROC proc = LoggingProc);
  // Posts input to the desktop as the event thread does.
  static void Input(int message, WPARAM wParam, LPARAM lParam);
  static void Key(int message, WPARAM code, LPARAM status = 0) { Input(message, code, status); }
  static void Pointer(int message, int x, int y, WPARAM status = 0) { Input(message, status, MAKE_POINT_PARAM(x, y)); }
  // Waits until the desktop has routed everything posted to it and the test
  // thread has dispatched what the windows got.
  void Settle();
  // What a window was given (the marker left out).
  std::vector<LoggedMessage> Heard(HWND window);
  std::vector<int> MessagesOf(HWND window);
  bool Got(HWND window, int message);

  static inline GuiSession* session_ = nullptr;
  std::vector<HWND> windows_;
};

}  // namespace desktop_test
