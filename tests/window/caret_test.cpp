// The caret: its record, its even placement, its exclusive-or drawing and
// the desktop's blink tick.
#include "window/caret.h"

#include <gtest/gtest.h>

#include <limits>
#include <utility>

#include "host/offscreen.h"
#include "support/gui_session.h"
#include "window/window_access.h"

namespace {

constexpr DWORD kGrey = 0x404040;
// Each inverted colour is the plain one exclusive-or 0xFFFFFF: 0x404040 becomes 0xBFBFBF, and
// 0xC00000 becomes 0x3FFFFF.
constexpr DWORD kInverted = 0xBFBFBF;
constexpr DWORD kRed = 0xC00000;
constexpr DWORD kRedInverted = 0x3FFFFF;

uint32_t At(int x, int y) { return host::OffscreenBackend::active()->pixel(x, y) & 0xFFFFFF; }

class CaretTest : public GuiSessionTest {
 protected:
  void SetUp() override {
    GuiSessionTest::SetUp();
    // The edges 100, 100, 300, 200 give a client area of 200 by 100 whose origin is screen (100,
    // 100); the pixel positions in the tests rest on this.
    MainWindowCreateInfo info{STYLE_VISIBLE, 0, "", 0, 0, 0, 0, LoggingProc, 100, 100, 300, 200, kGrey, 0};
    window_ = CreateMainWindow(&info);
    ASSERT_NE(window_, HWND_INVALID);
    PumpMessages(window_);
  }
  void TearDown() override { DestroyAndCleanUp(window_); }
  // Desktop timer ticks of 100 ms; the caret ticks that reached the window.
  int ticks_after(int timer_ticks) {
    // Clearing first keeps caret ticks of earlier calls out of the count.
    message_log().clear();
    for (int i = 0; i < timer_ticks; ++i) SendMessage(desktop_window(), MSG_TIMER_FIRED, 0, 0);
    PumpMessages(window_);
    int count = 0;
    for (int m : message_log().of(window_)) count += m == MSG_CARET_TICK;
    return count;
  }
  // Timer ticks of this test until the caret ticks once (the desktop's
  // counter is then at 0). The tick thread may add one tick of its own.
  int ticks_until_blink() {
    // Counts the tick that blinks as well, so a blink on the first tick gives 1. The result 50
    // means that 49 ticks passed without a blink.
    int n = 1;
    while (n < 50 && ticks_after(1) == 0) ++n;
    return n;
  }
  // Paints the client area in one colour, with a band of another over
  // client rows band_top to band_top + 10.
  void paint(DWORD colour, DWORD band = 0, int band_top = -100) {
    // Without an invalid area there would be nothing for BeginPaint to open for drawing.
    InvalidateRect(window_, nullptr, FALSE);
    HDC dc = BeginPaint(window_);
    ASSERT_NE(dc, 0u);
    // Read after BeginPaint and before the first fill, so it shows whether the caret was taken off
    // before the window draws.
    during_paint_ = At(110, 112);
    SetBrushColor(dc, colour);
    FillBox(dc, 0, 0, 300, 200);
    SetBrushColor(dc, band);
    // The default band_top of -100 puts the band above the client area, where it leaves no trace.
    FillBox(dc, 0, band_top, 300, 10);
    EndPaint(window_, dc);
  }
  HWND window_ = 0;
  DWORD during_paint_ = 0;  // the pixel at the caret's corner while the window paints
};

TEST_F(CaretTest, AWindowWithoutACaretAnswersZeroEverywhere) {
  Point p{};
  EXPECT_EQ(ShowCaret(window_), 0);
  EXPECT_EQ(HideCaret(window_), 0);
  EXPECT_EQ(SetCaretPos(window_, 4, 4), 0);
  EXPECT_EQ(GetCaretPos(window_, &p), 0);
  EXPECT_EQ(ChangeCaretSize(window_, 2, 2), 0);
  EXPECT_EQ(GetCaretBlinkTime(window_), 0);
  EXPECT_EQ(SetCaretBlinkTime(window_, 300), 0);
  EXPECT_EQ(ActiveCaret(window_), 0);
  EXPECT_EQ(DestroyCaret(window_), 0);
  EXPECT_EQ(CreateCaret(HWND_INVALID, nullptr, 2, 14), 0);
}

TEST_F(CaretTest, CreationMakesAnEvenBlockCentredAndASecondCreationKeepsIt) {
  ASSERT_EQ(CreateCaret(window_, nullptr, 2, 15), 1);
  Point p{};
  ASSERT_EQ(GetCaretPos(window_, &p), 1);
  EXPECT_EQ(p.x, 2);
  // The client area is 100 high, so the caret starts at row 43. Creation centres it and does not
  // round to an even row as SetCaretPos does.
  EXPECT_EQ(p.y, (100 - 14) / 2) << "height 15 becomes 14";
  EXPECT_EQ(GetCaretBlinkTime(window_), 500);
  EXPECT_EQ(ChangeCaretSize(window_, 2, 15), 0) << "above the created height";
  EXPECT_EQ(ChangeCaretSize(window_, 2, 0), 0);
  EXPECT_EQ(ChangeCaretSize(window_, 2, 14), 1) << "the same size";
  // The second creation answers 1 although it changes nothing; the refused width of 8 below shows
  // that the limit is still the first caret's 2.
  ASSERT_EQ(CreateCaret(window_, nullptr, 8, 40), 1);
  EXPECT_EQ(ChangeCaretSize(window_, 8, 14), 0) << "the first caret stays, with its created size";
  EXPECT_EQ(SetCaretBlinkTime(window_, 50), 1);
  // 50 is raised to 100, the length of one desktop tick.
  EXPECT_EQ(GetCaretBlinkTime(window_), 100);
  EXPECT_EQ(DestroyCaret(window_), 1);
  EXPECT_EQ(GetCaretBlinkTime(window_), 0);
}

// A caret whose buffers would not fit the sizes they are kept in is not made.
TEST_F(CaretTest, ACaretTooLargeForItsBuffersIsRefused) {
  // 65536 times 65536 is 2 to the power of 32, which wraps to 0 in 32 bits; the second pair is in
  // range for each side, but its product exceeds a signed int.
  for (const auto& [width, height] : {std::pair{65536, 65536}, {std::numeric_limits<int>::max(), 2}}) {
    EXPECT_EQ(CreateCaret(window_, nullptr, width, height), 0) << width << " x " << height;
    EXPECT_EQ(ShowCaret(window_), 0) << "no caret was kept";
  }
}

TEST_F(CaretTest, PositionsGoToEvenScreenCoordinatesTwoPixelsLower) {
  ASSERT_EQ(CreateCaret(window_, nullptr, 2, 14), 1);
  // Two is added to y, then both screen coordinates are rounded up to even. Client (5, 5) is
  // screen (105, 107) after the shift, becomes (106, 108) and is stored as (6, 8); x of -1 is
  // screen 99, becomes 100 and is stored as 0.
  const struct { int x, y, stored_x, stored_y; } cases[] = {{5, 5, 6, 8}, {6, 6, 6, 8}, {0, 0, 0, 2}, {-1, 3, 0, 6}};
  for (const auto& c : cases) {
    SetCaretPos(window_, c.x, c.y);
    Point p{};
    GetCaretPos(window_, &p);
    EXPECT_EQ(p.x, c.stored_x) << c.x << "," << c.y;
    EXPECT_EQ(p.y, c.stored_y) << c.x << "," << c.y;
  }
  DestroyCaret(window_);
}

TEST_F(CaretTest, ItIsDrawnInvertedAndEachFlipOrHidePutsTheScreenBack) {
  ASSERT_EQ(CreateCaret(window_, nullptr, 4, 6), 1);
  SetCaretPos(window_, 10, 10);  // stored (10, 12): client origin (100, 100)
  const int sx = 110, sy = 112;
  EXPECT_EQ(At(sx, sy), kGrey);
  ASSERT_EQ(ShowCaret(window_), 1);
  EXPECT_EQ(ShowCaret(window_), 0) << "already shown";
  EXPECT_EQ(At(sx, sy), kInverted);
  // The last pixel inside the caret, which covers columns 110 to 113 and rows 112 to 117.
  EXPECT_EQ(At(sx + 3, sy + 5), kInverted);
  EXPECT_EQ(At(sx + 4, sy), kGrey) << "4 pixels wide";
  EXPECT_EQ(At(sx, sy + 6), kGrey) << "6 pixels high";
  EXPECT_EQ(FlipCaret(window_), 1);
  EXPECT_EQ(At(sx, sy), kGrey) << "a flip takes it off";
  // The flip has already taken the image off, so hiding must not invert again; a second
  // exclusive-or would leave the caret on the screen.
  EXPECT_EQ(HideCaret(window_), 1) << "hiding an undrawn caret";
  EXPECT_EQ(At(sx, sy), kGrey);
  ASSERT_EQ(ShowCaret(window_), 1);
  SetCaretPos(window_, 30, 10);
  EXPECT_EQ(At(sx, sy), kGrey) << "the old place is restored";
  EXPECT_EQ(At(130, sy), kInverted);
  // Shrinking a drawn caret has to restore the pixels it no longer covers: columns 132 and 133,
  // and rows 114 to 117.
  ASSERT_EQ(ChangeCaretSize(window_, 2, 2), 1);
  EXPECT_EQ(At(131, sy + 1), kInverted);
  EXPECT_EQ(At(132, sy), kGrey);
  EXPECT_EQ(At(130, sy + 2), kGrey);
  EXPECT_EQ(HideCaret(window_), 1);
  EXPECT_EQ(At(130, sy), kGrey);
  DestroyCaret(window_);
}

// The caret at client (10, 12), 4 x 6, is screen (110, 112) onwards.
TEST_F(CaretTest, APaintTakesTheCaretOffAndDrawsItAgainOverTheNewPixels) {
  ASSERT_EQ(CreateCaret(window_, nullptr, 4, 6), 1);
  SetCaretPos(window_, 10, 10);
  ASSERT_EQ(ShowCaret(window_), 1);
  ASSERT_EQ(At(110, 112), kInverted);
  paint(kRed, kRed);
  EXPECT_EQ(during_paint_, kGrey) << "off the screen while the window paints";
  EXPECT_EQ(At(110, 112), kRedInverted) << "drawn again over what was painted";
  EXPECT_EQ(At(114, 112), kRed);
  // Red rather than grey here proves that the pixels kept under the caret were taken anew after
  // the paint.
  EXPECT_EQ(FlipCaret(window_), 1);
  EXPECT_EQ(At(110, 112), kRed) << "a blink shows what was painted under it";
  // Puts the image back, so that the hide that follows has something to remove.
  EXPECT_EQ(FlipCaret(window_), 1);
  EXPECT_EQ(HideCaret(window_), 1);
  paint(kGrey, kGrey);
  EXPECT_EQ(At(110, 112), kGrey) << "a hidden caret stays hidden";
  EXPECT_EQ(ShowCaret(window_), 1);
  EXPECT_EQ(At(110, 112), kInverted);
  DestroyCaret(window_);
}

TEST_F(CaretTest, ScrollingMovesThePixelsUnderTheCaretButNotTheCaret) {
  ASSERT_EQ(CreateCaret(window_, nullptr, 4, 6), 1);
  SetCaretPos(window_, 10, 10);
  // The red band covers client rows 20 to 29, screen rows 120 to 129, just below the caret's rows
  // 112 to 117.
  paint(kGrey, kRed, 20);
  ASSERT_EQ(ShowCaret(window_), 1);
  // The band moves up to screen rows 110 to 119 and so lies under the caret. What was at row 112
  // lands at row 102, where a caret not taken off first would leave an inverted copy.
  ScrollWindow(window_, 0, -10, nullptr, nullptr);
  EXPECT_EQ(At(110, 102), kGrey) << "the caret's image did not move up with the pixels";
  EXPECT_EQ(At(110, 112), kRedInverted) << "drawn over the band that moved under it";
  EXPECT_EQ(FlipCaret(window_), 1);
  EXPECT_EQ(At(110, 112), kRed);
  ASSERT_EQ(HideCaret(window_), 1);
  // Scrolling back returns the band to rows 120 to 129, so row 112 is grey again and an inverted
  // pixel there could only be the caret.
  ScrollWindow(window_, 0, 10, nullptr, nullptr);
  EXPECT_EQ(At(110, 112), kGrey) << "a hidden caret stays hidden after a scroll";
  EXPECT_EQ(ShowCaret(window_), 1) << "it was still hidden";
  DestroyCaret(window_);
}

TEST_F(CaretTest, TheDesktopTicksOnlyTheActiveWindowsCaretAtItsBlinkTime) {
  ASSERT_EQ(CreateCaret(window_, nullptr, 2, 14), 1);
  SetActiveWindow(window_);
  // The first call only brings the desktop's counter to 0 from an unknown state; the second
  // measures a whole period. At 500 ms that is 5 ticks, or 4 if the tick thread added one.
  ticks_until_blink();
  int n = ticks_until_blink();
  EXPECT_TRUE(n == 5 || n == 4) << n << " ticks for 500 ms";
  SetCaretBlinkTime(window_, 200);
  ticks_until_blink();
  n = ticks_until_blink();
  EXPECT_TRUE(n == 2 || n == 1) << n << " ticks for 200 ms";

  HWND other = MakeMainWindow({400, 100, 500, 200});
  SetActiveWindow(other);
  // Six ticks are three periods of 200 ms, enough for a caret that still blinked to show it.
  EXPECT_EQ(ticks_after(6), 0) << "its main window is not the active one";
  SetActiveWindow(window_);
  EXPECT_LT(ticks_until_blink(), 50);
  DestroyCaret(window_);
  EXPECT_EQ(ticks_after(6), 0) << "no caret blinks after one is destroyed";
  DestroyAndCleanUp(other);
}

TEST_F(CaretTest, AListViewsCaretNeverBlinks) {
  RegisterLoggingClass("listview");
  HWND list = CreateWindowEx("ListView", "", STYLE_VISIBLE, 0, 1, 0, 0, 50, 50, window_, 0);
  ASSERT_NE(list, HWND_INVALID);
  ASSERT_EQ(CreateCaret(list, nullptr, 2, 14), 1);
  // The list's main window is made active, so an inactive window cannot be the reason that no tick
  // arrives.
  SetActiveWindow(window_);
  message_log().clear();
  // Twenty ticks stand for 2 seconds, four periods of the 500 ms a new caret starts with.
  for (int i = 0; i < 20; ++i) SendMessage(desktop_window(), MSG_TIMER_FIRED, 0, 0);
  PumpMessages(window_);
  for (int m : message_log().of(list)) EXPECT_NE(m, MSG_CARET_TICK);
  DestroyWindow(list);
}

}  // namespace
