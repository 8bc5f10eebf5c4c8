// The scroll-bar interface: ranges, pages and positions kept consistent,
// refusals, and what enabling and showing a bar change.
#include <algorithm>

#include "frame/frame_support.h"

namespace frametest {
namespace {

// Each test gets a fresh window with a 2-pixel border and two 16-pixel bars. Its client area is
// therefore x 102-381 and y 102-281, with the vertical bar at x 382-397 and the horizontal one at
// y 282-297.
class ScrollBarApi : public FrameTest {
 protected:
  static constexpr DWORD kBars = STYLE_VISIBLE | STYLE_BORDER | STYLE_HSCROLL | STYLE_VSCROLL;
  void SetUp() override {
    FrameTest::SetUp();
    w = Main({100, 100, 400, 300}, kBars);
    ASSERT_NE(w, HWND_INVALID);
  }
  // Reads all three groups of fields at once. It uses EXPECT because a fatal ASSERT returns
  // without a value, which a function returning ScrollInfo cannot do.
  ScrollInfo Info(int bar) {
    ScrollInfo info{sizeof(ScrollInfo), SCROLLINFO_RANGE | SCROLLINFO_PAGE | SCROLLINFO_POS, 0, 0, 0, 0};
    EXPECT_EQ(GetScrollInfo(w, bar, &info), 1);
    return info;
  }
  // Only the page is in the mask, so the zeros given for range and position are not applied. The
  // stored position may still move when the new page lowers the last allowed one.
  void SetPage(int bar, int page) {
    ScrollInfo info{sizeof(ScrollInfo), SCROLLINFO_PAGE, 0, 0, page, 0};
    ASSERT_EQ(SetScrollInfo(w, bar, &info, 1), 1);
  }
  HWND w = 0;
};

TEST_F(ScrollBarApi, ANewBarRunsFromZeroToAHundred) {
  for (int bar : {SCROLLBAR_HORZ, SCROLLBAR_VERT}) {
    const ScrollInfo info = Info(bar);
    EXPECT_EQ(info.min, 0);
    EXPECT_EQ(info.max, 100);
    EXPECT_EQ(info.page, 0);
    EXPECT_EQ(info.position, 0);
  }
}

TEST_F(ScrollBarApi, AReversedRangeIsStoredInOrder) {
  for (int bar : {SCROLLBAR_HORZ, SCROLLBAR_VERT}) {
    ASSERT_EQ(SetScrollRange(w, bar, 50, 10), 1);
    int min = 0, max = 0;
    ASSERT_EQ(GetScrollRange(w, bar, &min, &max), 1);
    EXPECT_EQ(min, 10) << "bar " << bar;
    EXPECT_EQ(max, 50) << "bar " << bar;
    int position = 0;
    // The new bar stood at 0, which lies below the range 10..50, so storing the range has to move
    // the position too.
    GetScrollPos(w, bar, &position);
    EXPECT_EQ(position, 10) << "the position is raised to the new minimum";
  }
}

TEST_F(ScrollBarApi, APageLimitsTheLastPosition) {
  // The last position is max - page + 1, so that the page ends exactly at max: page 20 gives 100 -
  // 20 + 1 = 81 and page 2 gives 99. Pages 0 and 1 both leave 100 reachable. A wanted position
  // outside the limits is moved to the nearest one and the call still answers 1.
  const struct {
    int page;
    int wanted;
    int stored;
  } cases[] = {
      {20, 100, 81}, {20, 81, 81},  {20, 80, 80},   {20, -5, 0},
      {1, 100, 100}, {0, 100, 100}, {0, 1000, 100}, {2, 100, 99},
  };
  for (const auto& c : cases) {
    SetPage(SCROLLBAR_VERT, c.page);
    ASSERT_EQ(SetScrollPos(w, SCROLLBAR_VERT, c.wanted), 1);
    int position = -1;
    GetScrollPos(w, SCROLLBAR_VERT, &position);
    EXPECT_EQ(position, c.stored) << "page " << c.page << ", wanted " << c.wanted;
  }
}

TEST_F(ScrollBarApi, ANewRangeKeepsPageAndPositionInsideIt) {
  // Over 0..100 a page of 30 allows positions up to 71, so 60 is stored unchanged. The range 0..9
  // then holds only 10 positions: the page shrinks from 30 to 10 and the last position becomes 9 -
  // 10 + 1 = 0.
  SetPage(SCROLLBAR_HORZ, 30);
  SetScrollPos(w, SCROLLBAR_HORZ, 60);
  ASSERT_EQ(SetScrollRange(w, SCROLLBAR_HORZ, 0, 9), 1);
  ScrollInfo info = Info(SCROLLBAR_HORZ);
  EXPECT_EQ(info.page, 10) << "the page is at most the range";
  EXPECT_EQ(info.position, 0) << "a page of the whole range leaves only the first position";
  ASSERT_EQ(SetScrollRange(w, SCROLLBAR_HORZ, 100, 200), 1);
  info = Info(SCROLLBAR_HORZ);
  // The position left at 0 by the previous range is below the new minimum and is raised to 100.
  EXPECT_EQ(info.position, 100);

  ScrollInfo negative{sizeof(ScrollInfo), SCROLLINFO_PAGE, 0, 0, -4, 0};
  ASSERT_EQ(SetScrollInfo(w, SCROLLBAR_HORZ, &negative, 1), 1);
  EXPECT_EQ(Info(SCROLLBAR_HORZ).page, 0) << "a page below 1 means none";
}

TEST_F(ScrollBarApi, SetScrollInfoAppliesOnlyTheMaskedFields) {
  // The minimum 80 and maximum 20 are given in reverse, so this also shows that SetScrollInfo
  // orders a range as SetScrollRange does. The page 7 is a value that must not turn up in the bar.
  ScrollInfo info{sizeof(ScrollInfo), SCROLLINFO_RANGE | SCROLLINFO_POS, 80, 20, 7, 50};
  ASSERT_EQ(SetScrollInfo(w, SCROLLBAR_VERT, &info, 1), 1);
  ScrollInfo now = Info(SCROLLBAR_VERT);
  EXPECT_EQ(now.min, 20);
  EXPECT_EQ(now.max, 80);
  EXPECT_EQ(now.page, 0) << "page was not in the mask";
  EXPECT_EQ(now.position, 50);

  ScrollInfo only_position{sizeof(ScrollInfo), SCROLLINFO_POS, 0, 0, 0, 500};
  ASSERT_EQ(SetScrollInfo(w, SCROLLBAR_VERT, &only_position, 0), 1);
  EXPECT_EQ(Info(SCROLLBAR_VERT).position, 80) << "kept within the range";

  // The fields start at -1, a value the bar does not hold, so a field written despite the mask
  // would show.
  ScrollInfo asked{sizeof(ScrollInfo), SCROLLINFO_POS, -1, -1, -1, -1};
  ASSERT_EQ(GetScrollInfo(w, SCROLLBAR_VERT, &asked), 1);
  EXPECT_EQ(asked.position, 80);
  EXPECT_EQ(asked.min, -1) << "fields outside the mask are left alone";
  EXPECT_EQ(asked.page, -1);
}

TEST_F(ScrollBarApi, EveryOperationRefusesWhatIsNoBar) {
  HWND vertical_only = Main({100, 100, 400, 300}, STYLE_VISIBLE | STYLE_VSCROLL);
  // Covers three kinds of refusal: a window that has no bars to offer, a bar number that is
  // neither of the two constants, and a valid bar that the window's style leaves out. Each must
  // answer 0 from all eight functions.
  const struct {
    const char* name;
    HWND window;
    int bar;
  } cases[] = {
      {"no window", 0, SCROLLBAR_VERT},
      {"invalid handle", HWND_INVALID, SCROLLBAR_VERT},
      {"the desktop", desktop_window(), SCROLLBAR_VERT},
      {"unknown bar", w, 3},
      {"bar number 0", w, 0},
      {"bar the style lacks", vertical_only, SCROLLBAR_HORZ},
  };
  ScrollInfo info{sizeof(ScrollInfo), SCROLLINFO_POS, 0, 0, 0, 5};
  int value = 0;
  for (const auto& c : cases) {
    EXPECT_EQ(GetScrollPos(c.window, c.bar, &value), 0) << c.name;
    EXPECT_EQ(GetScrollRange(c.window, c.bar, &value, &value), 0) << c.name;
    EXPECT_EQ(SetScrollPos(c.window, c.bar, 5), 0) << c.name;
    EXPECT_EQ(SetScrollRange(c.window, c.bar, 0, 5), 0) << c.name;
    EXPECT_EQ(SetScrollInfo(c.window, c.bar, &info, 1), 0) << c.name;
    EXPECT_EQ(GetScrollInfo(c.window, c.bar, &info), 0) << c.name;
    EXPECT_EQ(EnableScrollBar(c.window, c.bar, 0), 0) << c.name;
    EXPECT_EQ(ShowScrollBar(c.window, c.bar, 0), 0) << c.name;
  }
  EXPECT_EQ(SetScrollInfo(w, SCROLLBAR_VERT, nullptr, 1), 0);
  EXPECT_EQ(GetScrollInfo(w, SCROLLBAR_VERT, nullptr), 0);
  // Status 3 is bit 1, disabled, together with bit 2, hidden. The refused calls above must leave
  // both set.
  EXPECT_EQ(Record(vertical_only)->hscroll.status, 3) << "a bar the window was made without";
}

// The answer is 1 only when the state changes. A 0 can therefore mean "already so" as well as a
// refusal, and a caller cannot tell the two apart from the result alone.
TEST_F(ScrollBarApi, EnablingAndShowingAnswerWhetherAnythingChanged) {
  EXPECT_EQ(EnableScrollBar(w, SCROLLBAR_VERT, 1), 0) << "already enabled";
  EXPECT_EQ(EnableScrollBar(w, SCROLLBAR_VERT, 0), 1);
  EXPECT_EQ(Record(w)->vscroll.status & 1, 1);
  EXPECT_EQ(EnableScrollBar(w, SCROLLBAR_VERT, 0), 0);
  EXPECT_EQ(EnableScrollBar(w, SCROLLBAR_VERT, 1), 1);
  EXPECT_EQ(ShowScrollBar(w, SCROLLBAR_VERT, 1), 0) << "already shown";
  EXPECT_EQ(ShowScrollBar(w, SCROLLBAR_VERT, 0), 1);
  EXPECT_EQ(ShowScrollBar(w, SCROLLBAR_VERT, 0), 0);
  EXPECT_EQ(ShowScrollBar(w, SCROLLBAR_VERT, 1), 1);
}

TEST_F(ScrollBarApi, HidingABarGivesItsStripToTheClientAreaAndRepaintsIt) {
  ASSERT_EQ(Record(w)->client_rect.right, 398 - kBarWidth);
  PumpMessages(w);
  // Frame draws from creating the window are delivered and dropped first, so the one found below
  // must come from hiding the bar.
  message_log().clear();
  ASSERT_EQ(ShowScrollBar(w, SCROLLBAR_VERT, 0), 1);
  EXPECT_EQ(Record(w)->client_rect.right, 398);
  EXPECT_EQ(Record(w)->client_rect.bottom, 298 - kBarWidth) << "the other bar stays";
  // No pump runs after the hide, so the frame draw has to be in the log by the time ShowScrollBar
  // returns.
  const std::vector<int> got = message_log().of(w);
  EXPECT_NE(std::find(got.begin(), got.end(), MSG_DRAW_FRAME), got.end());
  Rect invalid{};
  ASSERT_TRUE(GetUpdateRect(w, &invalid));
  // The bar's strip grown by 1, in client coordinates: x 381-398, y -1 to 281.
  EXPECT_LE(invalid.left, 398 - kBarWidth - 1 - 102);
  // The screen edge 398 less the client origin 102 is 296. This is a bound, so a wider invalid
  // area passes too.
  EXPECT_GE(invalid.right, 398 - 102);

  ASSERT_EQ(ShowScrollBar(w, SCROLLBAR_VERT, 1), 1);
  EXPECT_EQ(Record(w)->client_rect.right, 398 - kBarWidth);
}

TEST_F(ScrollBarApi, AnEmptyRangeHidesTheBar) {
  ASSERT_EQ(SetScrollRange(w, SCROLLBAR_HORZ, 7, 7), 1);
  EXPECT_EQ(Record(w)->hscroll.status & 2, 2);
  // The point lies in the horizontal bar's strip, y 282-297, which client_rect still leaves out at
  // this moment.
  EXPECT_EQ(HitTestFrame(Record(w), 200, 290), HIT_NONE) << "a hidden bar is not hit";
  // The next computation of the client area leaves the strip to the client.
  ComputeClientArea(nullptr, Record(w), nullptr);
  EXPECT_EQ(Record(w)->client_rect.bottom, 298);
  EXPECT_EQ(Record(w)->vscroll.status & 2, 0) << "the other bar stays shown";
}

TEST_F(ScrollBarApi, TheThumbFollowsPositionPageAndRange) {
  // Horizontal track: bar 102..382 less two arrows = 248 pixels.
  constexpr int kTrack = 382 - 102 - 2 * kArrow;
  // With page 0 the thumb has the default length, 20. Position 50 of 101 gives 50 x 248 / 101 =
  // 122.8, rounded to 123 by the doubled formula. Position 100 would give 246, but the thumb has
  // to end with the track, so the offset is 248 - 20 = 228. A page of 50 in 100 positions takes
  // half the track, 124. One in 10000 comes to less than a pixel and is raised to the minimum, 12.
  const struct {
    int min, max, page, position;
    int length, offset;
  } cases[] = {
      {0, 100, 0, 0, kDefBar, 0},
      {0, 100, 0, 50, kDefBar, (50 * kTrack * 2 + 101) / 202},
      {0, 100, 0, 100, kDefBar, kTrack - kDefBar},
      {0, 99, 50, 0, kTrack / 2, 0},
      {0, 99, 50, 50, kTrack / 2, kTrack / 2},
      {0, 9999, 1, 0, kMinBar, 0},
  };
  for (const auto& c : cases) {
    ScrollInfo info{sizeof(ScrollInfo), SCROLLINFO_RANGE | SCROLLINFO_PAGE | SCROLLINFO_POS, c.min, c.max, c.page,
                    c.position};
    ASSERT_EQ(SetScrollInfo(w, SCROLLBAR_HORZ, &info, 1), 1);
    const ScrollBarInfo& bar = Record(w)->hscroll;
    EXPECT_EQ(bar.thumb_length, c.length) << c.min << ".." << c.max << " page " << c.page << " at " << c.position;
    EXPECT_EQ(bar.thumb_offset, c.offset) << c.min << ".." << c.max << " page " << c.page << " at " << c.position;
  }
}

}  // namespace
}  // namespace frametest
