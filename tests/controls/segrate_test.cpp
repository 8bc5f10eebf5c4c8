// The segment rate bar: its dividers and their limits, the labels they
// rewrite, a drag through the pointer, and what it draws.
#include "controls/segrate.h"

#include <string>

#include "controls/sheet_fixture.h"

namespace controltest {
namespace {

// 304 x 60: the bar is 300 pixels (3 per percent) from x 2, 32 high at y 22.
constexpr Rect kBar{20, 20, 324, 80};
// Measured from the control's top. The bar ends at 54 of 60 rows, and the dividers' marks lie in
// the rows left below it.
constexpr int kBarTop = 22, kBarHeight = 32;

// Tests set the bar up by messages and read dividers back by message, labels from the control's
// own record. A new bar has three segments with dividers at 20 and 70, limited to 0..20 and
// 70..100.
class SegrateTest : public ControlTest {
 protected:
  const SegrateData& Record(HWND seg) { return *reinterpret_cast<SegrateData*>(GetWindowAdditionalData2(seg)); }
  std::string Label(HWND seg, int i) { return Record(seg).segments[i].label; }
  LRESULT Divider(HWND seg, int i) { return SendMessage(seg, MSG_SEG_GET_DIVIDER, WPARAM(i), 0); }
  // Packs y into the high word and x into the low one. The mask matters for a negative x: -30
  // becomes 0xFFE2, and without it the sign bits would overwrite y.
  static LPARAM Position(int x, int y) { return LPARAM(y) << 16 | LPARAM(x & 0xFFFF); }
};

TEST_F(SegrateTest, LimitsClampTheDividerAndTheLabelsFollowIt) {
  HWND seg = Create("segrate", 0, kBar);
  // The minimum is in the low word, the maximum in the high word, and the last parameter is the
  // divider. The default maximum of 20 would not let divider 0 reach 30.
  SendMessage(seg, MSG_SEG_SET_DIVIDER_LIMITS, 20 | 40 << 16, 0);
  SendMessage(seg, MSG_SEG_SET_DIVIDER, 30, 0);
  EXPECT_EQ(Divider(seg, 0), 30);
  EXPECT_EQ(Label(seg, 0), "30%");
  EXPECT_EQ(Label(seg, 1), "40%") << "up to divider 1 at 70";
  EXPECT_EQ(Label(seg, 2), "30%");

  // 55 is cut to 40, and the label of segment 1 follows the clamped value: 70 - 40 gives 30%.
  SendMessage(seg, MSG_SEG_SET_DIVIDER, 55, 0);
  EXPECT_EQ(Divider(seg, 0), 40) << "clamped to the new maximum";
  EXPECT_EQ(Label(seg, 0), "40%");
  EXPECT_EQ(Label(seg, 1), "30%");

  SendMessage(seg, MSG_SEG_SET_DIVIDER, 85, 1);
  EXPECT_EQ(Divider(seg, 1), 85);
  EXPECT_EQ(Label(seg, 1), "45%") << "from divider 0 at 40";
  EXPECT_EQ(Label(seg, 2), "15%") << "up to 100 after the last divider";
}

TEST_F(SegrateTest, RefusedArgumentsChangeNothing) {
  HWND seg = Create("segrate", 0, kBar);
  SendMessage(seg, MSG_SEG_SET_DIVIDER, 50, 0);
  EXPECT_EQ(Divider(seg, 0), 20) << "the default limits 0..20 keep it at 20";
  EXPECT_EQ(Label(seg, 0), "20%");
  EXPECT_EQ(Label(seg, 1), "50%");

  // Each entry breaks one rule on a bar with three segments and therefore two dividers, numbered 0
  // and 1.
  struct Case {
    const char* what;
    int message;
    WPARAM w;
    LPARAM l;
  } refused[] = {
      {"11 segments", MSG_SEG_SET_SEGMENTS, 11, 0},
      {"1 segment", MSG_SEG_SET_SEGMENTS, 1, 0},
      {"limits on divider 2 of three segments", MSG_SEG_SET_DIVIDER_LIMITS, 0 | 100 << 16, 2},
      {"a minimum over 100", MSG_SEG_SET_DIVIDER_LIMITS, 101 | 101 << 16, 1},
      {"a minimum over the maximum", MSG_SEG_SET_DIVIDER_LIMITS, 90 | 80 << 16, 1},
      {"divider 2 of three segments", MSG_SEG_SET_DIVIDER, 90, 2},
      {"a negative divider", MSG_SEG_SET_DIVIDER, 90, LPARAM(-1)},
      {"segment 3 of three", MSG_SEG_SET_SEGMENT_DATA, 0x123456, 3},
  };
  for (const Case& c : refused) {
    // A reply of 0 does not by itself mean refusal, as the accepted MSG_SEG_SET_SEGMENTS further
    // down returns 0 too. Hence the checks of the whole state after each message.
    EXPECT_EQ(SendMessage(seg, c.message, c.w, c.l), 0) << c.what;
    EXPECT_EQ(Record(seg).segment_count, 3) << c.what;
    EXPECT_EQ(Divider(seg, 0), 20) << c.what;
    EXPECT_EQ(Divider(seg, 1), 70) << c.what;
    // -1 is the answer for a divider that does not exist, so this also shows that no segment was
    // added.
    EXPECT_EQ(Divider(seg, 2), -1) << c.what;
  }
  // Reaching 100 shows that neither refused pair of limits was stored: a maximum of 80 would have
  // stopped it there.
  SendMessage(seg, MSG_SEG_SET_DIVIDER, 100, 1);
  EXPECT_EQ(Divider(seg, 1), 100) << "the limits of divider 1 stayed 70..100";
  EXPECT_EQ(Divider(seg, -1), -1);

  EXPECT_EQ(SendMessage(seg, MSG_SEG_SET_SEGMENTS, 4, 0), 0);
  EXPECT_EQ(Divider(seg, 2), 0) << "a fourth segment brings a third divider";
  EXPECT_EQ(Label(seg, 0), "20%") << "labels stay";
}

TEST_F(SegrateTest, EveryDragMoveNotifiesAndTheReleaseEndsTheDrag) {
  HWND seg = Create("segrate", 0, kBar);
  SendMessage(seg, MSG_SEG_SET_DIVIDER_LIMITS, 10 | 40 << 16, 0);
  Pump();  // painting places the dividers' hit rectangles
  // Divider 0 ends the first segment at x 2 + 60; its hit box is 4 pixels left of that.
  SendMessage(seg, MSG_LEFT_BUTTON_PRESSED, 0, Position(60, kBarTop + 5));
  // The moves below count only while the bar holds the pointer, so the test stops here if the
  // press missed the divider.
  ASSERT_EQ(GetCapture(), seg);

  // While captured, positions are on the screen; the control is 304 wide.
  const int screen_x = kHostX + kBar.left, screen_y = kHostY + kBar.top + 30;
  // The percentage is x * 100 / 304, rounded down and then clamped to 10..40: x 91 gives 29 and x
  // 60 gives 19. It uses the control's full width, not the 300 pixels of the bar.
  struct Move {
    int x;
    int divider;
  } moves[] = {
      {91, 29},   // 91 * 100 / 304
      {91, 29},   // the same place again
      {200, 40},  // clamped to the maximum
      {250, 40},  // clamped again: no change, still a notice
      {-30, 10},  // left of the control: 0, clamped to the minimum
      {400, 40},  // right of it: 100
      {152, 40},  // 50, clamped
      {60, 19},
  };
  for (const Move& m : moves) {
    SendMessage(seg, MSG_POINTER_MOVED, 0, Position(screen_x + m.x, screen_y));
    EXPECT_EQ(Divider(seg, 0), m.divider) << "moved to " << m.x;
    // Each check finds exactly one notice, the one from this move, even when the divider stayed
    // where it was.
    EXPECT_EQ(Notices(seg), std::vector<int>{NOTIFY_SEG_CHANGING}) << "moved to " << m.x;
  }
  EXPECT_EQ(Label(seg, 0), "19%");
  // Divider 1 is still at 70, so segment 1 covers 70 - 19.
  EXPECT_EQ(Label(seg, 1), "51%");

  SendMessage(seg, MSG_LEFT_BUTTON_RELEASED, 0, Position(screen_x + 60, screen_y));
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(Notices(seg), std::vector<int>{NOTIFY_SEG_CHANGED});

  // The pointer is free again, so these positions count from the control's corner and not from the
  // screen's.
  SendMessage(seg, MSG_POINTER_MOVED, 0, Position(200, 30));
  SendMessage(seg, MSG_LEFT_BUTTON_RELEASED, 0, Position(200, 30));
  EXPECT_TRUE(Notices(seg).empty()) << "without the capture nothing is dragged";
  EXPECT_EQ(Divider(seg, 0), 19);
}

TEST_F(SegrateTest, APressBesideTheDividersOrOnADisabledBarStartsNoDrag) {
  HWND seg = Create("segrate", 0, kBar);
  HWND off = Create("segrate", STYLE_DISABLED, Rect{20, 100, 324, 160});
  Pump();
  // Segment 1 runs from x 62 to 212, so x 100 is far from both dividers.
  SendMessage(seg, MSG_LEFT_BUTTON_PRESSED, 0, Position(100, kBarTop + 5));
  EXPECT_NE(GetCapture(), seg) << "in the middle of a segment";
  // The same spot starts a drag on an enabled bar in the test before; only the disabled style
  // makes the difference.
  SendMessage(off, MSG_LEFT_BUTTON_PRESSED, 0, Position(60, kBarTop + 5));
  EXPECT_NE(GetCapture(), off) << "disabled";
  // A release without a drag must not report a change.
  SendMessage(seg, MSG_LEFT_BUTTON_RELEASED, 0, 0);
  EXPECT_TRUE(Notices(seg).empty());
}

TEST_F(SegrateTest, TheBarShowsEachSegmentInItsColourWithTheDividersBetween) {
  HWND seg = Create("segrate", 0, kBar);
  SendMessage(seg, MSG_SEG_SET_SEGMENT_DATA, SysPixelIndex[SYSCOLOR_YELLOW], 1);
  Pump();
  const int x0 = kHostX + kBar.left, y = kHostY + kBar.top + kBarTop + kBarHeight - 3;
  // Segment 0 ends at 2 + 20 * 3 = 62 and segment 1 at 2 + 70 * 3 = 212. Each divider line takes
  // the last two pixels before that, 60 and 61 for the first, so the next segment's colour starts
  // right at 62 and 212.
  struct Probe {
    const char* what;
    int x;
    uint32_t pixel;
  } probes[] = {
      {"the margin", 1, WinElementColors[WE_bkc_control_normal]},
      {"segment 0", 4, SysPixelIndex[SYSCOLOR_RED]},
      {"segment 0 before its divider", 59, SysPixelIndex[SYSCOLOR_RED]},
      {"divider 0", 60, WinElementColors[WE_bkc_control_hilite]},
      {"divider 0", 61, WinElementColors[WE_bkc_control_hilite]},
      {"segment 1, recoloured", 62, SysPixelIndex[SYSCOLOR_YELLOW]},
      {"divider 1", 210, WinElementColors[WE_bkc_control_hilite]},
      {"segment 2", 212, SysPixelIndex[SYSCOLOR_BLUE]},
      {"segment 2", 301, SysPixelIndex[SYSCOLOR_BLUE]},
      {"after the bar", 302, WinElementColors[WE_bkc_control_normal]},
  };
  for (const Probe& p : probes) EXPECT_EQ(At(x0 + p.x, y), Rgb(p.pixel)) << p.what << " at x " << p.x;
  EXPECT_EQ(At(x0 + 100, kHostY + kBar.top + kBarTop - 1), Rgb(WinElementColors[WE_bkc_control_normal]))
      << "above the bar";
}

TEST_F(SegrateTest, AMovedDividerTakesItsMarkBelowTheBarAlong) {
  HWND seg = Create("segrate", 0, kBar);
  Pump();
  // Marks are centred under each divider line, in the rows below the bar.
  const int x0 = kHostX + kBar.left, mark_y = kHostY + kBar.top + kBarTop + kBarHeight + 4;
  const uint32_t background = Rgb(WinElementColors[WE_bkc_control_normal]);
  ASSERT_NE(At(x0 + 211, mark_y), background) << "the mark of divider 1 at 70%";
  // The new place has to be blank beforehand, or finding a mark there after the move would prove
  // nothing. At 85% the segment ends at 2 + 255 = 257, which puts the mark around x 256.
  ASSERT_EQ(At(x0 + 256, mark_y), background);
  SendMessage(seg, MSG_SEG_SET_DIVIDER, 85, 1);
  Pump();
  EXPECT_EQ(At(x0 + 211, mark_y), background) << "the old mark is gone";
  EXPECT_NE(At(x0 + 256, mark_y), background) << "the mark at 85%";
}

TEST_F(SegrateTest, PlainFramedAndDisabledBarsLookAsTheReferenceShows) {
  HWND plain = Create("segrate", 0, Rect{10, 10, 250, 60});
  HWND framed = Create("segrate", SEGRATE_STYLE_FRAMED, Rect{10, 70, 250, 120});
  Create("segrate", STYLE_DISABLED, Rect{10, 130, 250, 180});
  // Narrow segments put their labels above the bar.
  HWND narrow = Create("segrate", 0, Rect{10, 190, 250, 240});
  // These limits let divider 0 go down to 4; with divider 1 at 97 the segments are 4, 93 and 3
  // percent wide, so the first and last are the narrow ones.
  SendMessage(narrow, MSG_SEG_SET_DIVIDER_LIMITS, 2 | 20 << 16, 0);
  SendMessage(narrow, MSG_SEG_SET_DIVIDER, 4, 0);
  SendMessage(narrow, MSG_SEG_SET_DIVIDER_LIMITS, 70 | 100 << 16, 1);
  SendMessage(narrow, MSG_SEG_SET_DIVIDER, 97, 1);
  // Two segments leave the framed bar with a single divider.
  SendMessage(framed, MSG_SEG_SET_SEGMENTS, 2, 0);
  SendMessage(plain, MSG_SEG_SET_DIVIDER, 10, 0);
  // The picture is taken from the screen, so all changes must be painted first.
  Repaint();
  // Covers all four bars, the lowest of which ends at 240, so one reference picture checks every
  // form.
  const Rect area{kHostX, kHostY, kHostX + 260, kHostY + 250};
  EXPECT_TRUE(testsupport::matches_reference_picture("segrate_forms", Capture(area)));
}

}  // namespace
}  // namespace controltest
