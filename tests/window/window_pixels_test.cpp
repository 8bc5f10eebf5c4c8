// What overlapping main windows leave in the off-screen frame as they are
// created, raised, hidden and moved.
#include <gtest/gtest.h>

#include "host/offscreen.h"
#include "support/gui_session.h"

namespace {

constexpr DWORD kRed = 0xAA0000;
constexpr DWORD kBlue = 0x0000AA;
// The tone of the desktop's background picture.
constexpr DWORD kDesktop = 0x1E2228;

// The rect gives edges, not sizes: Rect{100, 100, 300, 300} makes a window of 200 by 200.
HWND Paint(const Rect& r, DWORD background) {
  MainWindowCreateInfo info{STYLE_VISIBLE,     0,      "",    0,       0,        0,          0,
                            DefaultWindowProc, r.left, r.top, r.right, r.bottom, background, 0};
  return CreateMainWindow(&info);
}

// The mask drops the top byte, so a pixel compares equal to the colour constants whatever that
// byte holds. The backend pointer is used unchecked, so a session must be running.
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
  // Right and bottom edges are exclusive: a window from 100 to 300 owns pixel 299 but not 300.
  EXPECT_EQ(At(299, 299), kBlue);
  EXPECT_EQ(At(300, 300), kDesktop) << "outside both";

  ShowWindow(low, SHOW_CMD_SHOW_ACTIVE);
  PumpMessages(low);
  EXPECT_EQ(At(150, 150), kRed) << "the raised window paints what it had under the other";
  EXPECT_EQ(At(199, 199), kRed);
  EXPECT_EQ(At(250, 250), kBlue);

  ShowWindow(low, SHOW_CMD_HIDE);
  PumpMessages(high);
  EXPECT_EQ(At(150, 150), kBlue) << "the window below repaints the part it gets back";

  // These numbers are position and size, so the window now spans x 400 to 599 and no longer meets
  // the low one, which ends at 199.
  MoveWindow(high, 400, 100, 200, 200, 0);
  ShowWindow(low, SHOW_CMD_SHOW);
  PumpMessages(low);
  EXPECT_EQ(At(150, 150), kRed);
  EXPECT_EQ(At(450, 150), kBlue) << "a moved window paints at its new place";
  DestroyAndCleanUp(low);
}

// Paints a window in two colours: the top half green, the rest blue.
LRESULT TwoBands(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != MSG_DRAW_CLIENT) return DefaultWindowProc(window, message, wParam, lParam);
  HDC dc = BeginPaint(window);
  SetBrushColor(dc, 0x00AA00);
  FillBox(dc, 0, 0, 100, 50);
  SetBrushColor(dc, kBlue);
  // A size again: 50 rows from row 50 end at row 99.
  FillBox(dc, 0, 50, 100, 50);
  EndPaint(window, dc);
  return 0;
}

TEST(WindowPixels, ScrollingMovesThePixelsAndInvalidatesTheStripLeftBehind) {
  GuiSession session;
  ASSERT_TRUE(session.started());
  // Wider than the least width of a main window, which the frame keeps.
  MainWindowCreateInfo info{STYLE_VISIBLE, 0, "", 0, 0, 0, 0, TwoBands, 600, 100, 800, 200, 0, 0};
  HWND w = CreateMainWindow(&info);
  PumpMessages(w);
  ASSERT_EQ(At(650, 160), kBlue);
  // Nothing is pumped from here to the last check. A repaint would put the band edge back at y 150
  // and turn (650, 140) green, hiding what the scroll itself moved.
  ScrollWindow(w, 0, -10, nullptr, nullptr);
  Rect invalid;
  ASSERT_TRUE(GetUpdateRect(w, &invalid));
  // In client coordinates: the window is 200 by 100, so moving up by 10 uncovers rows 90 to 99.
  Rect strip{0, 90, 200, 100};
  EXPECT_TRUE(EqualRect(&invalid, &strip))
      << invalid.left << ", " << invalid.top << " .. " << invalid.right << ", " << invalid.bottom;
  EXPECT_EQ(At(650, 139), 0x00AA00u);
  EXPECT_EQ(At(650, 140), kBlue) << "the band edge moved up by 10";
  DestroyAndCleanUp(w);
}

}  // namespace
