// A running toolkit with the built-in control classes, an edit under the
// name "sledit" that keeps the text it is given (or the real one), a host window whose
// controls' notifications are recorded, a pinned calendar clock and the
// frame read back.
#pragma once
#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "support/gui_session.h"
#include "support/reference_picture.h"

namespace liststest {

class ListsTest : public GuiSessionTest {
 protected:
  static void SetUpTestSuite();
  // Starts the toolkit with the given registrar for the "sledit" class.
  static void StartSuite(int (*register_sledit)());
  void SetUp() override;
  void TearDown() override;

  // A visible child of the host window whose notifications are recorded.
  HWND Create(const char* class_name, DWORD style, const Rect& r, const char* caption = "", LPARAM id = 7,
              LPARAM data = 0, DWORD ex_style = 0);
  // Dispatches what waits for the host window and its controls (paints too).
  void Pump() { PumpMessages(host_); }
  void Repaint() {
    InvalidateRect(host_, nullptr, TRUE);
    Pump();
  }
  // The codes a control sent since the last call, in order (after a pump).
  std::vector<int> Notices(HWND control);
  void ClearNotices();
  // A control's text through MSG_QUERY_TEXT.
  static std::string Text(HWND control);
  // The text limit the stand-in edit was last given (-1 none).
  static int EditLimit(HWND edit);
  static LRESULT Key(HWND control, int key) { return SendMessage(control, MSG_KEY_PRESSED, WPARAM(key), 0); }
  static LRESULT Press(HWND control, int x, int y) {
    return SendMessage(control, MSG_LEFT_BUTTON_PRESSED, 0, LPARAM(y) << 16 | LPARAM(x & 0xFFFF));
  }

  static testsupport::RgbPicture Capture(const Rect& r);
  static uint32_t At(int x, int y);
  static uint32_t Rgb(uint32_t pixel);
  // The calendar clock's "now" for the next creations (local time, TZ pinned to UTC).
  static void SetToday(int year, int month, int day);

  HWND host_ = HWND_INVALID;
};

inline constexpr int kHostX = 40, kHostY = 40;

}  // namespace liststest
