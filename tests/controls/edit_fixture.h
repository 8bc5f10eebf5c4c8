// The edit classes in a running toolkit, with a stand-in soft keyboard: a
// hidden main window that records what the edits send it (342 and 344), and
// fields whose procedure is wrapped to record 40 and 182.
#pragma once
#include <string>
#include <vector>

#include "controls/control_fixture.h"
#include "controls/sledit_data.h"

struct Recorded {
  HWND window;
  int message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const Recorded&) const = default;
};

class EditTest : public ControlTest {
 protected:
  static void SetUpTestSuite();
  static void TearDownTestSuite();
  void SetUp() override;
  void TearDown() override;

  HWND Field(DWORD style, const char* caption = "", const Rect& r = {20, 20, 220, 48}, int id = 7) {
    return Make("sledit", style, caption, r, id);
  }
  static SleditData& Data(HWND edit) { return *SleditOf(edit); }
  static std::string Text(HWND edit);
  static void Type(HWND edit, const std::string& text);
  static LRESULT Key(HWND edit, int code, DWORD status = 0) { return SendMessage(edit, MSG_KEY_PRESSED, code, status); }
  // The notification codes main_ got from the control since the last call.
  std::vector<int> Codes(HWND control);
  // Wraps the window's procedure: 40 and 182 it gets are recorded.
  static void Watch(HWND window);
  // What the keyboard and the watched windows recorded since the last call.
  std::vector<Recorded> TakeRecorded();
  void ShowKeyboard(bool shown) { ShowWindow(keyboard_, shown ? SHOW_CMD_SHOW : SHOW_CMD_HIDE); }

  // The text of the range error box that the next pump opens, which is
  // then closed; empty when none opened.
  std::string PumpAndCloseBox();

  static inline bool rtl_ = false;
  HWND keyboard_ = 0;
};
