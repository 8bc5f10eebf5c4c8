// The progress bar: its range, step and position, the notifications at the
// ends, and the blocks, bar and percentage it draws.
#include "controls/progressbar.h"

#include <string>

#include "controls/sheet_fixture.h"

namespace controltest {
namespace {

class ProgressbarTest : public ControlTest {
 protected:
  const ProgressBarData& Record(HWND bar) { return *reinterpret_cast<ProgressBarData*>(GetWindowAdditionalData2(bar)); }

  // The row through the middle of a bar at (x, y) of the host, from the
  // left edge, as one letter per pixel: F fill, . empty interior, | frame.
  std::string Row(HWND bar, int width, int height) {
    Rect r{};
    GetWindowRect(bar, &r);
    int x = kHostX + r.left, y = kHostY + r.top + height / 2;
    std::string row;
    for (int i = 0; i < width; ++i) {
      uint32_t c = At(x + i, y);
      if (c == Rgb(WinElementColors[WE_bkc_control_hilite]))
        row += 'F';
      else if (c == Rgb(WinElementColors[WE_bkc_control_disabled]))
        row += '.';
      else
        row += '|';
    }
    return row;
  }
};

TEST_F(ProgressbarTest, TheRangeTakesItsEndsInEitherOrder) {
  HWND bar = Create("progressbar", 0, Rect{20, 20, 220, 40});
  SendMessage(bar, MSG_PB_SET_POS, 30, 0);
  EXPECT_EQ(SendMessage(bar, MSG_PB_SET_RANGE, 0, 0), -1);
  EXPECT_EQ(Record(bar).min, 0) << "the old range stays";
  EXPECT_EQ(Record(bar).max, 100);

  EXPECT_EQ(SendMessage(bar, MSG_PB_SET_RANGE, 200, 50), 0);
  EXPECT_EQ(Record(bar).min, 50);
  EXPECT_EQ(Record(bar).max, 200);
  EXPECT_EQ(Record(bar).position, 50) << "clamped into the new range";

  EXPECT_EQ(SendMessage(bar, MSG_PB_SET_RANGE, 50, 54), 0);
  EXPECT_EQ(Record(bar).step, 4) << "the step shrinks to the range";
  EXPECT_EQ(SendMessage(bar, MSG_PB_SET_STEP, 5, 0), -1);
  EXPECT_EQ(SendMessage(bar, MSG_PB_SET_STEP, 3, 0), 0);
  EXPECT_EQ(Record(bar).step, 3);
}

TEST_F(ProgressbarTest, MovesPastAnEndStopAtItAndTellTheParentEachTime) {
  HWND bar = Create("progressbar", PROGRESSBAR_STYLE_NOTIFY, Rect{20, 20, 220, 40});
  EXPECT_EQ(SendMessage(bar, MSG_PB_SET_STEP, 200, 0), -1);
  struct Step {
    const char* what;
    int message;
    WPARAM w;
    int position;
    std::vector<int> notices;
  } steps[] = {
      {"past the end", MSG_PB_SET_POS, 150, 100, {NOTIFY_PB_REACHED_MAX}},
      {"past the end again", MSG_PB_SET_POS, 150, 100, {NOTIFY_PB_REACHED_MAX}},
      {"the stored position", MSG_PB_SET_POS, 100, 100, {}},
      {"back", MSG_PB_DELTA_POS, WPARAM(-40), 60, {}},
      {"a step", MSG_PB_STEP_IT, 0, 70, {}},
      {"below the start", MSG_PB_DELTA_POS, WPARAM(-90), 0, {NOTIFY_PB_REACHED_MIN}},
      {"onto the start", MSG_PB_SET_POS, 0, 0, {}},
      {"a step from the start", MSG_PB_STEP_IT, 0, 10, {}},
  };
  for (const Step& s : steps) {
    EXPECT_EQ(SendMessage(bar, s.message, s.w, 0), 0) << s.what;
    EXPECT_EQ(Record(bar).position, s.position) << s.what;
    EXPECT_EQ(Notices(bar), s.notices) << s.what;
  }

  HWND quiet = Create("progressbar", 0, Rect{20, 50, 220, 70});
  SendMessage(quiet, MSG_PB_SET_POS, 150, 0);
  EXPECT_EQ(Record(quiet).position, 100);
  EXPECT_TRUE(Notices(quiet).empty()) << "without the notify style";
}

TEST_F(ProgressbarTest, ALongBarIsDrawnAsBlocksWithTheSpareSpreadOverTheFirst) {
  HWND bar = Create("progressbar", 0, Rect{20, 20, 120, 40});
  SendMessage(bar, MSG_PB_SET_POS, 100, 0);
  Pump();
  // 20 blocks of 96 / 20 = 4 pixels; the 16 left over widen the first 16.
  std::string full = "|||";
  for (int i = 0; i < 16; ++i) full += "FFFF.";
  for (int i = 0; i < 3; ++i) full += "FFF.";
  full += "FF|||";  // the last block is cut where the inside ends
  EXPECT_EQ(Row(bar, 100, 20), full);

  // No percentage: above and below the middle the blocks look the same.
  for (int y = 3; y < 17; ++y)
    for (int x = 3; x < 97; ++x) {
      uint32_t c = At(kHostX + 20 + x, kHostY + 20 + y);
      ASSERT_TRUE(c == Rgb(WinElementColors[WE_bkc_control_hilite]) ||
                  c == Rgb(WinElementColors[WE_bkc_control_disabled]))
          << "text or stray pixel at " << x << ", " << y;
    }

  SendMessage(bar, MSG_PB_SET_POS, 12, 0);
  Pump();
  EXPECT_EQ(Row(bar, 100, 20).substr(0, 3 + 5 + 5 + 1), "|||FFFF.FFFF..") << "two blocks of 5 each";
}

TEST_F(ProgressbarTest, AShortRangeCountsEachUnitAsABlock) {
  HWND bar = Create("progressbar", 0, Rect{20, 20, 70, 40});
  SendMessage(bar, MSG_PB_SET_RANGE, 0, 4);
  SendMessage(bar, MSG_PB_SET_POS, 1, 0);
  Pump();
  // 4 blocks of 46 / 4 = 11, the first two 12; one filled.
  EXPECT_EQ(Row(bar, 50, 20), "|||" + std::string(11, 'F') + std::string(33, '.') + "|||");
  SendMessage(bar, MSG_PB_SET_POS, 4, 0);
  Pump();
  EXPECT_EQ(Row(bar, 50, 20), "|||" + std::string(11, 'F') + "." + std::string(11, 'F') + "." + std::string(10, 'F') +
                                  "." + std::string(9, 'F') + "|||");
}

TEST_F(ProgressbarTest, EveryFormLooksAsTheReferenceShows) {
  // Blocks; a bar too short for blocks with its percentage; the same
  // nearly full; vertical blocks; a vertical bar; an empty bar.
  HWND blocks = Create("progressbar", 0, Rect{10, 10, 210, 34});
  HWND half = Create("progressbar", 0, Rect{10, 44, 90, 64});
  HWND most = Create("progressbar", 0, Rect{100, 44, 180, 64});
  HWND tall = Create("progressbar", PROGRESSBAR_STYLE_VERTICAL, Rect{220, 10, 244, 130});
  HWND thin = Create("progressbar", PROGRESSBAR_STYLE_VERTICAL, Rect{254, 10, 270, 60});
  Create("progressbar", 0, Rect{10, 74, 210, 94});
  SendMessage(blocks, MSG_PB_SET_POS, 45, 0);
  SendMessage(half, MSG_PB_SET_POS, 50, 0);
  SendMessage(most, MSG_PB_SET_POS, 85, 0);
  SendMessage(tall, MSG_PB_SET_RANGE, 0, 10);
  SendMessage(tall, MSG_PB_SET_POS, 7, 0);
  SendMessage(thin, MSG_PB_SET_POS, 60, 0);
  Repaint();
  const Rect area{kHostX, kHostY, kHostX + 280, kHostY + 140};
  EXPECT_TRUE(testsupport::matches_reference_picture("progressbar_forms", Capture(area)));
}

}  // namespace
}  // namespace controltest
