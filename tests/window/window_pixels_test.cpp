// What overlapping main windows leave in the off-screen frame as they are
// created, raised, hidden and moved.
#include <gtest/gtest.h>

#include "host/offscreen.h"
#include "support/gui_session.h"

namespace {

constexpr DWORD kRed = 0xAA0000;
constexpr DWORD kBlue = 0x0000AA;

HWND Paint(const Rect& r, DWORD background) {
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "", 0, 0, 0, 0, DefaultWindowProc,
                            r.left, r.top, r.right, r.bottom, background, 0};
  return CreateMainWindow(&info);
}

uint32_t At(int x, int y) { return host::OffscreenBackend::active()->pixel(x, y) & 0xFFFFFF; }

TEST(WindowPixels, OverlappingWindowsPaintWhatIsVisibleOfThem) {
  GuiSession session;
  ASSERT_TRUE(session.started());
  ASSERT_NE(host::OffscreenBackend::active(), nullptr);
  HWND low = Paint(Rect{0, 0, 200, 200}, kRed);
  HWND high = Paint(Rect{100, 100, 300, 300}, kBlue);
  PumpMessages(low);
  EXPECT_EQ(At(50, 50), kRed);
  EXPECT_EQ(At(150, 150), kBlue);
  EXPECT_EQ(At(299, 299), kBlue);
  EXPECT_EQ(At(300, 300), 0u) << "outside both";

  ShowWindow(low, SHOW_CMD_SHOW_ACTIVE);
  PumpMessages(low);
  EXPECT_EQ(At(150, 150), kRed) << "the raised window paints what it had under the other";
  EXPECT_EQ(At(199, 199), kRed);
  EXPECT_EQ(At(250, 250), kBlue);

  ShowWindow(low, SHOW_CMD_HIDE);
  PumpMessages(high);
  EXPECT_EQ(At(150, 150), kBlue) << "the window below repaints the part it gets back";

  MoveWindow(high, 400, 100, 200, 200, 0);
  ShowWindow(low, SHOW_CMD_SHOW);
  PumpMessages(low);
  EXPECT_EQ(At(150, 150), kRed);
  EXPECT_EQ(At(450, 150), kBlue) << "a moved window paints at its new place";
  DestroyAndCleanUp(low);
}

}  // namespace
