// What the frame tests share: a running toolkit with metrics fixed by the
// test, windows whose procedure draws the frame and logs what it gets, and
// the frame's pointer messages delivered as the default procedure does.
#pragma once
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "host/offscreen.h"
#include "lumgui.h"
#include "lumgui/nonclient.h"
#include "support/gui_session.h"
#include "window/window_frame.h"

namespace frametest {

// The metrics every frame test works with (the generated ones may change).
inline constexpr int kBorder = 2, kArrow = 16, kBarWidth = 16, kMinBar = 12, kDefBar = 20;
inline constexpr int kBoxWidth = 16, kBoxHeight = 16, kBoxGap = 2, kMinWidth = 160, kIcon = 16;

// Logs every message and draws the frame on MSG_DRAW_FRAME, then leaves the
// rest to the default procedure.
LRESULT FrameProc(HWND window, int message, WPARAM wParam, LPARAM lParam);

// A running toolkit; the metric table is set to the constants above for each
// test and put back afterwards.
class FrameTest : public GuiSessionTest {
 protected:
  void SetUp() override;
  void TearDown() override;
  // Windows made here are destroyed after the test.
  HWND Main(const Rect& rect, DWORD style, DWORD ex_style = 0, const char* caption = "test", HMENU menu = 0,
            HICON icon = 0);
  HWND Control(HWND parent, const Rect& rect, DWORD style);
  // Height of the caption picture: the caption bar's height.
  static int CaptionHeight();

 private:
  std::array<int, MAINWINMETRICS_COUNT> saved_{};
  std::vector<HWND> mains_;
};

WindowFields* Record(HWND window);
// A frame message as the default procedure hands it on, at a point of the
// window rectangle's coordinates.
void FrameMessage(HWND window, int message, int x, int y);
// The scroll messages (MSG_HORZ_SCROLL, MSG_VERT_SCROLL) the window got
// since the log was last cleared, as (message, code, lParam).
struct Scroll {
  int message;
  WPARAM code;
  LPARAM value;
  bool operator==(const Scroll&) const = default;
};
std::vector<Scroll> ScrollsOf(HWND window);

// The off-screen frame: a pixel without its unused byte.
uint32_t At(int x, int y);

}  // namespace frametest
