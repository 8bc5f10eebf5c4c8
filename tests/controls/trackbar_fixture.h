// A running toolkit with the "trackbar" and "button" classes, a main window to hold
// track bars, the notifications each control sent, and its pixels read
// from the off-screen frame.
#pragma once
#include <string>
#include <vector>

#include "support/gui_session.h"
#include "support/png_read.h"

struct Notification {
  int code;
  DWORD data;
};

class TrackbarTest : public GuiSessionTest {
 public:
  static std::vector<Notification>& Sent();

 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A visible track bar of that style at (x, y) in the main window, painted.
  HWND Make(DWORD style, int w, int h, int x = 10, int y = 10);
  // The codes sent since the last call, and they are forgotten.
  static std::vector<int> Codes();
  // Paints what is invalid.
  void Paint();
  // The control's area of the frame.
  testsupport::RgbPicture Capture(HWND control, int width = -1) const;
  LRESULT Send(HWND control, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
    return SendMessage(control, message, wParam, lParam);
  }
  bool Invalid(HWND control) {
    Rect r{};
    return GetUpdateRect(control, &r) && r.right > r.left && r.bottom > r.top;
  }

  HWND main_ = 0;
};

// The pointer messages' lParam.
inline LPARAM PointAt(int x, int y) { return MAKE_POINT_PARAM(x, y); }
