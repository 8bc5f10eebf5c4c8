// What the frame leaves in the off-screen frame buffer: border lines in
// their element colours, the arrows where they belong, the thumbs with their
// grips, no thumb where there is no room, the outline helpers, and a whole
// captioned window against a reference picture.
#include <algorithm>
#include <functional>
#include <string>

#include "frame/frame_support.h"
#include "lumgui/metrics.h"
#include "lumgui/sysres.h"
#include "support/reference_picture.h"

namespace frametest {
namespace {

constexpr DWORD kRed = 0xFF0000, kGreen = 0x00FF00, kBlue = 0x0000FF, kGrey = 0x505050;

// The expected pixel from the arrow sheet, in cells of 16 x 16: up, down, left and right from x =
// 0, 16, 32 and 48, with the disabled up arrow below the first at y = 16. The mask drops the top
// byte so that only the colour is compared.
uint32_t ArrowPixel(int x, int y) { return GetPixelInBitmap(&SystemBitmap[1], x, y) & 0xFFFFFF; }

class FramePixels : public FrameTest {
 protected:
  // Draws the frame again after the test changed what it is drawn with.
  static void Redraw(HWND w) {
    // The layout is worked out before drawing, because a test may have changed the width of the
    // border or a bar, and with it the place of the other parts.
    ComputeClientArea(nullptr, Record(w), nullptr);
    DrawWindowFrame(0, w, nullptr);
  }
};

TEST_F(FramePixels, AMainWindowBorderHasItsLinesInTheirColours) {
  // The two outermost lines take WE_wec_frame_border. From a width of 3 on, the innermost line
  // takes WE_wec_frame_border_outer, in spite of its name, and the lines between take
  // WE_wec_frame_border_inner: a width of 5 gives red, red, green, green, blue.
  const struct {
    int n;
    std::vector<DWORD> lines;  // outermost first
  } cases[] = {
      {2, {kRed, kRed}},
      {3, {kRed, kRed, kBlue}},
      {4, {kRed, kRed, kGreen, kBlue}},
      {5, {kRed, kRed, kGreen, kGreen, kBlue}},
  };
  for (const auto& c : cases) {
    HWND w = Main({40, 40, 240, 160}, STYLE_VISIBLE | STYLE_BORDER);
    SetWindowElementColorEx(w, WE_wec_frame_border, kRed);
    SetWindowElementColorEx(w, WE_wec_frame_border_inner, kGreen);
    SetWindowElementColorEx(w, WE_wec_frame_border_outer, kBlue);
    SetWindowElementMetricsEx(w, MWM_border, c.n);
    Redraw(w);
    // The window covers x 40 to 239 and y 40 to 159, so line i is at 40 + i from the left or top
    // and at 239 - i or 159 - i from the other sides.
    for (int i = 0; i < c.n; ++i) {
      const DWORD want = c.lines[size_t(i)];
      const std::string where = "border " + std::to_string(c.n) + ", line " + std::to_string(i);
      EXPECT_EQ(At(40 + 100, 40 + i), want) << where << ", top";
      EXPECT_EQ(At(40 + 100, 159 - i), want) << where << ", bottom";
      EXPECT_EQ(At(40 + i, 40 + 60), want) << where << ", left";
      EXPECT_EQ(At(239 - i, 40 + 60), want) << where << ", right";
      // The top and bottom lines are checked at their first and last pixel outside the n x n
      // corner squares. For a width of 4 these are x = 44 and x = 235.
      EXPECT_EQ(At(40 + c.n, 40 + i), want) << where << ": the top line starts after the corner";
      EXPECT_EQ(At(239 - c.n, 159 - i), want) << where << ": the bottom line ends before the corner";
    }
    EXPECT_EQ(At(40 + 100, 40 + c.n), 0x30302Au) << "the client area starts inside the border";
    DestroyAndCleanUp(w);
  }
}

TEST_F(FramePixels, ControlBordersAndThinFramesUseTheirElementColours) {
  // The parent has no frame, so its client area starts at (40, 40) and the control covers x 60 to
  // 119 and y 60 to 99 on the screen.
  HWND parent = Main({40, 40, 240, 160}, STYLE_VISIBLE);
  HWND control = Control(parent, {20, 20, 80, 60}, STYLE_VISIBLE | STYLE_BORDER);
  SetWindowElementColorEx(control, WE_wec_frame_border, kRed);
  SetWindowElementColorEx(control, WE_wec_frame_border_inner, kGreen);
  // Only colours changed, so the frame is drawn again without a new layout.
  DrawWindowFrame(0, control, nullptr);
  EXPECT_EQ(At(60, 60), kRed) << "outer outline, top left";
  EXPECT_EQ(At(119, 99), kRed) << "outer outline, bottom right";
  EXPECT_EQ(At(61, 80), kGreen) << "inner outline";
  EXPECT_EQ(At(118, 80), kGreen);
  EXPECT_EQ(At(90, 98), kGreen);

  HWND thin = Main({300, 40, 480, 160}, STYLE_VISIBLE | STYLE_THIN_FRAME);
  SetWindowElementColorEx(thin, WE_wec_frame_win_normal, kBlue);
  DrawWindowFrame(0, thin, nullptr);
  // The points lie on both lines drawn along an edge: columns 300 and 301, rows 40 and 41, rows
  // 158 and 159.
  for (auto [x, y] : {std::pair{300, 40}, {301, 100}, {390, 41}, {479, 100}, {390, 158}, {390, 159}})
    EXPECT_EQ(At(x, y), kBlue) << "(" << x << ", " << y << ")";
}

// Window (40, 200)-(240, 380) with a border and a vertical bar: the bar is
// x 182-197 and y 2-177 in window coordinates, arrows 16 high, the thumb at
// position 0 is y 18-37, x 182-196.
TEST_F(FramePixels, TheVerticalBarShowsArrowsTrackAndThumb) {
  HWND w = Main({40, 200, 240, 380}, STYLE_VISIBLE | STYLE_BORDER | STYLE_VSCROLL);
  SetWindowElementColorEx(w, WE_bkc_scroll_hilite, kGrey);
  SetWindowElementColorEx(w, WE_bkc_scroll_spin, kGreen);
  SetWindowElementColorEx(w, WE_bkc_scroll_spin1, kRed);
  SetWindowElementColorEx(w, WE_bkc_scroll_spin2, kBlue);
  Redraw(w);
  const int left = 40 + 182, top = 200 + 2;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      // ASSERT stops at the first wrong pixel; EXPECT could report up to 256 for one misplaced
      // arrow.
      ASSERT_EQ(At(left + x, top + y), ArrowPixel(x, y)) << "up arrow at (" << x << ", " << y << ")";
      ASSERT_EQ(At(left + x, 200 + 162 + y), ArrowPixel(16 + x, y)) << "down arrow at (" << x << ", " << y << ")";
    }
  const int thumb_top = top + 16;
  // The thumb is 15 wide and 20 high, so its outline, one pixel in, runs at x 1 and 13 and y 1 and
  // 18. The first grip is at 20 / 3 = 6 rows down, from x 3 to 11, and its highlight lies one
  // pixel further down and right. Row 143 is 218 + 143 = 361 on the screen, the last one above the
  // down arrow at 362.
  const struct {
    const char* name;
    int x, y;  // from the thumb's top left
    DWORD want;
  } thumb[] = {
      {"fill outside the outline", 0, 5, kGreen},
      {"outline, left", 1, 5, kRed},
      {"outline, top", 7, 1, kRed},
      {"outline, right", 13, 5, kRed},
      {"outline, bottom", 7, 18, kRed},
      {"fill inside", 7, 4, kGreen},
      {"first grip, a third down", 3, 6, kRed},
      {"first grip's end", 11, 6, kRed},
      {"past the grip", 12, 6, kGreen},
      {"its highlight", 12, 7, kBlue},
      {"highlight starts one right", 3, 7, kGreen},
      {"second grip", 7, 8, kRed},
      {"third grip", 7, 11, kRed},
      {"third highlight", 8, 12, kBlue},
      {"the bar's last column is track", 15, 5, kGrey},
      {"track below the thumb", 7, 20, kGrey},
      {"track above the down arrow", 7, 143, kGrey},
  };
  for (const auto& p : thumb) EXPECT_EQ(At(left + p.x, thumb_top + p.y), p.want) << p.name;

  // There is no Redraw from here on: disabling the bar and moving its position must each reach the
  // frame buffer by themselves.
  EnableScrollBar(w, SCROLLBAR_VERT, 0);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(At(left + x, top + y), ArrowPixel(x, 16 + y)) << "disabled up arrow at (" << x << ", " << y << ")";

  SetScrollPos(w, SCROLLBAR_VERT, 100);
  EXPECT_EQ(At(left + 7, thumb_top + 4), kGrey) << "the old thumb's place is track again";
  // The down arrow starts at 362 and the thumb is 20 high, so at the end of the track its top is
  // at 342; four rows further down is fill, clear of outline and grips.
  EXPECT_EQ(At(left + 7, 200 + 162 - 20 + 4), kGreen) << "the thumb at the end of the track";
}

// The window's own metrics are kept with it for drawing; every change of an
// element or of the bar shows in the next frame drawn.
TEST_F(FramePixels, EachChangeOfAnElementShowsInTheNextFrame) {
  HWND w = Main({40, 200, 240, 380}, STYLE_VISIBLE | STYLE_BORDER | STYLE_VSCROLL);
  SetWindowElementColorEx(w, WE_wec_frame_border, kRed);
  SetWindowElementColorEx(w, WE_wec_frame_border_inner, kGreen);
  SetWindowElementColorEx(w, WE_bkc_scroll_hilite, kGrey);
  SetWindowElementColorEx(w, WE_bkc_scroll_spin, kGreen);
  SetWindowElementMetricsEx(w, MWM_border, 2);
  Redraw(w);
  // The steps build on each other and must stay in this order. Row 202 is client area under a
  // border of 2 and the third border line under one of 4. With that border a bar of 16 starts at x
  // 220 and one of 24 at 212, so x = 213 is bar only after the change. The thumb then starts at
  // row 220, so row 224 is on it until it moves.
  const struct {
    const char* change;
    std::function<void()> make;
    int x, y;
    DWORD want;
  } steps[] = {
      {"a wider border", [w] { SetWindowElementMetricsEx(w, MWM_border, 4); }, 140, 202, kGreen},
      {"a new inner colour", [w] { SetWindowElementColorEx(w, WE_wec_frame_border_inner, kBlue); }, 140, 202, kBlue},
      {"a wider bar", [w] { SetWindowElementMetricsEx(w, MWM_cxvscroll, 24); }, 213, 355, kGrey},
      {"the thumb moved away", [w] { SetScrollPos(w, SCROLLBAR_VERT, 100); }, 226, 224, kGrey},
  };
  for (const auto& step : steps) {
    // The point must not have the wanted colour yet, or the check after the change would pass
    // without the change having any effect.
    ASSERT_NE(At(step.x, step.y), step.want) << "before " << step.change;
    step.make();
    Redraw(w);
    EXPECT_EQ(At(step.x, step.y), step.want) << "after " << step.change;
  }
}

// The horizontal thumb is drawn as the vertical one, turned: the same three
// element colours for fill, outline and grips, and their highlights.
TEST_F(FramePixels, TheHorizontalThumbLooksLikeTheVerticalOne) {
  HWND w = Main({40, 200, 280, 380}, STYLE_VISIBLE | STYLE_BORDER | STYLE_HSCROLL);
  SetWindowElementColorEx(w, WE_bkc_scroll_hilite, kGrey);
  SetWindowElementColorEx(w, WE_bkc_scroll_spin, kGreen);
  SetWindowElementColorEx(w, WE_bkc_scroll_spin1, kRed);
  SetWindowElementColorEx(w, WE_bkc_scroll_spin2, kBlue);
  Redraw(w);
  // Bar x 2-237, y 162-177 in window coordinates; thumb at x 18-37.
  const int left = 40 + 18, top = 200 + 162;
  // These are the vertical thumb's points with x and y swapped, for a thumb 20 wide and 15 high.
  // The grips differ slightly in length: here they run from 3 to 10, in the vertical bar from 3 to
  // 11.
  const struct {
    const char* name;
    int x, y;  // from the thumb's top left
    DWORD want;
  } thumb[] = {
      {"fill outside the outline", 5, 0, kGreen},
      {"outline, top", 5, 1, kRed},
      {"outline, left", 1, 7, kRed},
      {"outline, bottom", 5, 13, kRed},
      {"outline, right", 18, 7, kRed},
      {"fill inside", 4, 7, kGreen},
      {"first grip, a third along", 6, 3, kRed},
      {"first grip's end", 6, 10, kRed},
      {"past the grip", 6, 11, kGreen},
      {"its highlight", 7, 11, kBlue},
      {"highlight starts one down", 7, 3, kGreen},
      {"second grip", 8, 7, kRed},
      {"third grip", 11, 7, kRed},
      {"third highlight", 12, 8, kBlue},
      {"the bar's last row is track", 5, 15, kGrey},
      {"track right of the thumb", 20, 7, kGrey},
  };
  for (const auto& p : thumb) EXPECT_EQ(At(left + p.x, top + p.y), p.want) << p.name;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      ASSERT_EQ(At(40 + 2 + x, top + y), ArrowPixel(32 + x, y)) << "left arrow at (" << x << ", " << y << ")";
      ASSERT_EQ(At(40 + 222 + x, top + y), ArrowPixel(48 + x, y)) << "right arrow at (" << x << ", " << y << ")";
    }
}

// A bar exactly two arrows long leaves no track: only the arrows are drawn.
TEST_F(FramePixels, ABarWithoutRoomShowsNoThumb) {
  // The limits are lowered before the window is made, so that it isn't widened. With a least width
  // of 0 and a least bar length of 2, the limit is 0 + 2 * 2 + 2 * 16 = 36, exactly two borders
  // and two arrows.
  WinMainMetrics[MWM_minwidth] = 0;
  WinMainMetrics[MWM_minbarlen] = 2;
  HWND w = Main({40, 200, 40 + 2 * kBorder + 2 * kArrow, 260}, STYLE_VISIBLE | STYLE_BORDER | STYLE_HSCROLL);
  ASSERT_EQ(Record(w)->window_rect.right, 40 + 2 * kBorder + 2 * kArrow);
  EXPECT_EQ(Record(w)->hscroll.thumb_length, 0);
  const int top = 260 - kBorder - kArrow;
  // The left and right arrows lie side by side in the sheet from x = 32, so one block of 32 x 16
  // pixels covers the whole bar, and a thumb or a strip of track anywhere in it would fail.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 32; ++x)
      ASSERT_EQ(At(40 + kBorder + x, top + y), ArrowPixel(32 + x, y)) << "(" << x << ", " << y << ")";
}

TEST_F(FramePixels, OutlinesAndDoubleLines) {
  // Away from the top left corner, where the pointer rests.
  HWND w = Main({40, 40, 240, 140}, STYLE_VISIBLE);
  // Takes client coordinates: the window has no frame, so its client area starts at (40, 40).
  const auto at = [](int x, int y) { return At(40 + x, 40 + y); };
  const HDC dc = GetClientDC(w);
  ASSERT_NE(dc, 0u);
  SetBrushColor(dc, kGrey);
  FillBox(dc, 0, 0, 120, 60);
  SetPenColor(dc, kRed);
  SetBrushColor(dc, kGreen);
  // Right and bottom are exclusive, so the outline covers x 10 to 19 and y 10 to 17.
  EXPECT_EQ(Rectangle2(dc, 10, 10, 20, 18), 0);
  EXPECT_EQ(GetBrushColor(dc) & 0xFFFFFF, kGreen) << "the brush is kept";
  for (int y = 8; y < 20; ++y)
    for (int x = 8; x < 22; ++x) {
      const bool inside = x >= 10 && x < 20 && y >= 10 && y < 18;
      // The ring is two pixels thick: columns 10, 11, 18 and 19, rows 10, 11, 16 and 17. What it
      // encloses must stay grey, which shows that the green brush was not used to fill it.
      const bool ring = inside && (x < 12 || x >= 18 || y < 12 || y >= 16);
      ASSERT_EQ(at(x, y), ring ? kRed : kGrey) << "(" << x << ", " << y << ")";
    }

  SetPenColor(dc, kBlue);
  DrawDoubleLine(dc, 30, 10, 60, 10);  // flat: ticks down, twin 10 below
  DrawDoubleLine(dc, 80, 10, 80, 40);  // steep: ticks right, twin 10 right
  // A line whose two ends are the same point draws nothing, so (100, 50) stays grey.
  DrawDoubleLine(dc, 100, 50, 100, 50);
  const struct {
    int x, y;
    DWORD want;
  } points[] = {
      {30, 10, kBlue}, {60, 10, kBlue}, {30, 15, kBlue},  {60, 19, kBlue}, {45, 20, kBlue},
      {45, 15, kGrey}, {45, 9, kGrey},  {80, 25, kBlue},  {85, 10, kBlue}, {85, 40, kBlue},
      {90, 25, kBlue}, {85, 25, kGrey}, {100, 50, kGrey},
  };
  for (const auto& p : points) EXPECT_EQ(at(p.x, p.y), p.want) << "(" << p.x << ", " << p.y << ")";
  ReleaseDC(dc);
}

// With the generated resources and their own metrics: a page window with a
// caption, both boxes, a border and both bars.
using FrameReference = GuiSessionTest;

TEST_F(FrameReference, ACaptionedWindowWithBothBars) {
  const DWORD style = STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER | STYLE_MAXIMISE_BOX | STYLE_MINIMISE_BOX |
                      STYLE_HSCROLL | STYLE_VSCROLL;
  MainWindowCreateInfo info{style, 0,   "Camera 1 - Record Schedule",   0, 0, 0, 0, FrameProc, 24, 24,
                            344,   264, RGB2Pixel(0, 0x2A, 0x2F, 0x38), 0};
  HWND w = CreateMainWindow(&info);
  ASSERT_NE(w, HWND_INVALID);
  // Range 0 to 99, a page of 25 and position 30, so the thumb lies away from both ends of the
  // track.
  ScrollInfo vertical{sizeof(ScrollInfo), SCROLLINFO_RANGE | SCROLLINFO_PAGE | SCROLLINFO_POS, 0, 99, 25, 30};
  SetScrollInfo(w, SCROLLBAR_VERT, &vertical, 1);
  SetScrollPos(w, SCROLLBAR_HORZ, 60);
  // Waiting messages are handled first, so that the window's contents are in place before the
  // frame is drawn and the picture taken.
  PumpMessages(w);
  DrawWindowFrame(0, w, nullptr);

  // The window's 320 x 240 pixels from (24, 24) with a margin of 8 all round: 24 - 8 = 16 and 320
  // + 16 = 336. Anything drawn just outside the window therefore shows in the comparison.
  constexpr int kLeft = 16, kTop = 16, kWidth = 336, kHeight = 256;
  auto* frame = host::OffscreenBackend::active();
  const std::vector<uint8_t> rgb = frame->rgb();
  const int pitch = frame->format().width * 3;
  testsupport::RgbPicture picture{kWidth, kHeight, {}};
  for (int y = kTop; y < kTop + kHeight; ++y) {
    // The buffer holds three bytes a pixel for the full screen width, so each row of the cut
    // starts at y * pitch + 16 * 3.
    const auto row = rgb.begin() + ptrdiff_t(y) * pitch + kLeft * 3;
    picture.rgb.insert(picture.rgb.end(), row, row + kWidth * 3);
  }
  EXPECT_TRUE(testsupport::matches_reference_picture("frame_captioned_window", picture));
  DestroyAndCleanUp(w);
}

}  // namespace
}  // namespace frametest
