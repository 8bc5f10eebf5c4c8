// A running toolkit with the segment rate, progress bar and property sheet
// classes registered (and a "static" for the sheet's pages when the real
// one is not there), a host window at the top left of the screen, the
// notifications its controls send, and the frame read back.
#pragma once
#include <gtest/gtest.h>

#include <vector>

#include "support/gui_session.h"
#include "support/reference_picture.h"

namespace controltest {

struct Notice {
  HWND control;
  int code;
};

class ControlTest : public GuiSessionTest {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A visible child of the host window whose notifications are recorded.
  HWND Create(const char* class_name, DWORD style, const Rect& r, const char* caption = "", LPARAM id = 100);
  // Dispatches what waits for the host window and its controls (paints too).
  void Pump() { PumpMessages(host_); }
  // Repaints the host window and all its controls, as when it is shown.
  void Repaint() {
    InvalidateRect(host_, nullptr, TRUE);
    Pump();
  }
  // The codes a control sent since the last call, in order.
  std::vector<int> Notices(HWND control);

  // The frame inside r, screen coordinates.
  static testsupport::RgbPicture Capture(const Rect& r);
  // The colour of one screen pixel as 0xRRGGBB, and of a pixel value.
  static uint32_t At(int x, int y);
  static uint32_t Rgb(uint32_t pixel);

  HWND host_ = HWND_INVALID;
};

// The host window's place: controls sit at these client coordinates plus
// this offset on the screen, clear of the pointer at the top left corner.
inline constexpr int kHostX = 60, kHostY = 60;

}  // namespace controltest
