// The pointer on the scroll bars: which scroll codes arrows, track and thumb
// send, when they refuse, the repeat of a held arrow, and a bar with no room
// for its thumb.
#include "frame/frame_support.h"
#include "lumgui/desktop.h"
#include "window/scroll_bars.h"

namespace frametest {
namespace {

// Window (100, 100)-(400, 300) with a border and both bars. Horizontal bar
// (102, 282)-(382, 298): arrows x 102-117 and 366-381, track 118-365 (248).
// Vertical bar (382, 102)-(398, 282): arrows y 102-117 and 266-281, track
// 118-265 (148).
class ScrollPointer : public FrameTest {
 protected:
  // One fixed coordinate inside each bar's strip, y 282-297 and x 382-397, so the cases only vary
  // the place along the bar.
  static constexpr int kHBarY = 290, kVBarX = 390;
  static constexpr int kHTrack = 248, kVTrack = 148;
  void SetUp() override {
    FrameTest::SetUp();
    w = Main({100, 100, 400, 300}, STYLE_VISIBLE | STYLE_BORDER | STYLE_HSCROLL | STYLE_VSCROLL);
    ASSERT_NE(w, HWND_INVALID);
    // The drag flag is global rather than kept in the window, so it is reset before each test.
    PointerDragFlag = 0;
  }
  void TearDown() override {
    // A test that stops at a failed assertion can leave an arrow held. The repeat is cancelled
    // before the base class destroys the window it is meant for.
    SetAutoRepeatMessage(0, 0, 0, 0);
    PointerDragFlag = 0;
    FrameTest::TearDown();
  }
  // The range is always 0..100, that is 101 positions; the cases choose only position and page.
  void Set(int bar, int position, int page) {
    ScrollInfo info{sizeof(ScrollInfo), SCROLLINFO_RANGE | SCROLLINFO_PAGE | SCROLLINFO_POS, 0, 100, page, position};
    ASSERT_EQ(SetScrollInfo(w, bar, &info, 1), 1);
  }
  // The desktop clears the drag flag when it sees the button go up.
  void Release(int x, int y) {
    PointerDragFlag = 0;
    FrameMessage(w, MSG_FRAME_LEFT_RELEASED, x, y);
  }
  // Reading also empties the whole log, so each call gives just the scroll messages since the last
  // one. Some calls below ignore the result and serve only to drop what a release sent.
  std::vector<Scroll> Take() {
    std::vector<Scroll> got = ScrollsOf(w);
    message_log().clear();
    return got;
  }
  HWND w = 0;
};

TEST_F(ScrollPointer, ArrowsAndTrackSendTheirCodeUnlessAtTheEnd) {
  // An all-zero Scroll marks the cases in which the press must send nothing.
  const Scroll none{};
  // The value sent is the pointer's coordinate along the bar, x for horizontal and y for vertical.
  // With a page of 20 the two bars stop at different positions: the right arrow is refused once
  // position + page reaches max, 80 + 20 = 100, while the down arrow still works at 80 and is
  // refused at 100 - 20 + 1 = 81. At position 50 the horizontal thumb covers x 241-260, which puts
  // 150 and 350 on either side of it.
  const struct {
    const char* name;
    int bar, position, page;
    int x, y;
    Scroll sent;
  } cases[] = {
      {"left arrow at min", SCROLLBAR_HORZ, 0, 0, 105, kHBarY, none},
      {"left arrow", SCROLLBAR_HORZ, 50, 0, 105, kHBarY, {MSG_HORZ_SCROLL, SCROLL_LINE_LEFT, 105}},
      {"right arrow at max", SCROLLBAR_HORZ, 100, 0, 375, kHBarY, none},
      {"right arrow before max", SCROLLBAR_HORZ, 99, 0, 375, kHBarY, {MSG_HORZ_SCROLL, SCROLL_LINE_RIGHT, 375}},
      {"right arrow, page reaching max", SCROLLBAR_HORZ, 80, 20, 375, kHBarY, none},
      {"right arrow, page short of max",
       SCROLLBAR_HORZ,
       79,
       20,
       375,
       kHBarY,
       {MSG_HORZ_SCROLL, SCROLL_LINE_RIGHT, 375}},
      {"track left of the thumb", SCROLLBAR_HORZ, 50, 0, 150, kHBarY, {MSG_HORZ_SCROLL, SCROLL_PAGE_LEFT, 150}},
      {"track right of the thumb", SCROLLBAR_HORZ, 50, 0, 350, kHBarY, {MSG_HORZ_SCROLL, SCROLL_PAGE_RIGHT, 350}},
      {"up arrow at min", SCROLLBAR_VERT, 0, 0, kVBarX, 105, none},
      {"up arrow", SCROLLBAR_VERT, 50, 0, kVBarX, 105, {MSG_VERT_SCROLL, SCROLL_LINE_UP, 105}},
      {"down arrow at max", SCROLLBAR_VERT, 100, 1, kVBarX, 275, none},
      {"down arrow, page at the last position", SCROLLBAR_VERT, 81, 20, kVBarX, 275, none},
      {"down arrow, page before it", SCROLLBAR_VERT, 80, 20, kVBarX, 275, {MSG_VERT_SCROLL, SCROLL_LINE_DOWN, 275}},
      {"track above the thumb", SCROLLBAR_VERT, 100, 0, kVBarX, 120, {MSG_VERT_SCROLL, SCROLL_PAGE_UP, 120}},
      {"track below the thumb", SCROLLBAR_VERT, 0, 0, kVBarX, 250, {MSG_VERT_SCROLL, SCROLL_PAGE_DOWN, 250}},
  };
  for (const auto& c : cases) {
    Set(c.bar, c.position, c.page);
    PumpMessages(w);
    message_log().clear();
    FrameMessage(w, MSG_FRAME_LEFT_PRESSED, c.x, c.y);
    const std::vector<Scroll> pressed = Take();
    if (c.sent == none)
      EXPECT_TRUE(pressed.empty()) << c.name << ": the press sends nothing";
    else
      EXPECT_EQ(pressed, std::vector<Scroll>{c.sent}) << c.name;
    Release(c.x, c.y);
    const int message = c.bar == SCROLLBAR_HORZ ? MSG_HORZ_SCROLL : MSG_VERT_SCROLL;
    // SCROLL_END comes even after a press that was refused at the end of the range.
    EXPECT_EQ(Take(), (std::vector<Scroll>{{message, SCROLL_END, 0}})) << c.name << ": the release ends the action";
  }
}

TEST_F(ScrollPointer, ADisabledBarTakesNoPress) {
  Set(SCROLLBAR_HORZ, 50, 0);
  EnableScrollBar(w, SCROLLBAR_HORZ, 0);
  message_log().clear();
  FrameMessage(w, MSG_FRAME_LEFT_PRESSED, 105, kHBarY);
  Release(105, kHBarY);
  // Unlike an arrow refused at the end of its range, a disabled bar does not send SCROLL_END
  // either.
  EXPECT_TRUE(Take().empty());
}

TEST_F(ScrollPointer, PressingAndReleasingTheThumbWithoutMovingSendsNothing) {
  // Position 0: the thumb covers x 118-138 and y 118-138.
  for (auto [x, y] : {std::pair{125, kHBarY}, std::pair{kVBarX, 125}}) {
    message_log().clear();
    FrameMessage(w, MSG_FRAME_LEFT_PRESSED, x, y);
    FrameMessage(w, MSG_FRAME_POINTER_MOVED, x, y);
    Release(x, y);
    // A thumb let go where it was pressed reports neither a position nor SCROLL_END.
    EXPECT_TRUE(Take().empty()) << "at (" << x << ", " << y << ")";
  }
}

TEST_F(ScrollPointer, DraggingTheThumbReportsOnlyWhereItWasLetGo) {
  // The division truncates: 100 pixels give 10100 / 248 = 40, and 60 pixels down give 6060 / 148 =
  // 40. Dragging by 270 would give 109 and is held at 100; dragging back by 25 is held at 0.
  const struct {
    const char* name;
    int press_x, press_y, release_x, release_y;
    Scroll sent;
  } cases[] = {
      // new position = min + offset x range / track, range 101.
      {"right by 100", 125, kHBarY, 225, kHBarY, {MSG_HORZ_SCROLL, SCROLL_THUMB_POSITION, 101 * 100 / kHTrack}},
      {"past the end", 125, kHBarY, 395, kHBarY, {MSG_HORZ_SCROLL, SCROLL_THUMB_POSITION, 100}},
      {"down by 60", kVBarX, 125, kVBarX, 185, {MSG_VERT_SCROLL, SCROLL_THUMB_POSITION, 101 * 60 / kVTrack}},
      {"back past the start", kVBarX, 125, kVBarX, 100, {MSG_VERT_SCROLL, SCROLL_THUMB_POSITION, 0}},
  };
  // Every case presses at 125 again, which is on the thumb only while the bar stands at 0. This
  // relies on a drag reporting its position without storing it in the bar.
  for (const auto& c : cases) {
    message_log().clear();
    FrameMessage(w, MSG_FRAME_LEFT_PRESSED, c.press_x, c.press_y);
    // Moves in quarters, for instance to x 150, 175, 200 and 225; the last step is exactly the
    // release point.
    for (int step = 1; step <= 4; ++step)
      FrameMessage(w, MSG_FRAME_POINTER_MOVED, c.press_x + (c.release_x - c.press_x) * step / 4,
                   c.press_y + (c.release_y - c.press_y) * step / 4);
    EXPECT_TRUE(Take().empty()) << c.name << ": nothing while the button is held";
    Release(c.release_x, c.release_y);
    EXPECT_EQ(Take(), std::vector<Scroll>{c.sent}) << c.name;
  }
}

TEST_F(ScrollPointer, AThumbDragEndsWhenTheButtonWentUpElsewhere) {
  FrameMessage(w, MSG_FRAME_LEFT_PRESSED, 125, kHBarY);
  // Clears the flag without a release message, as when the button goes up over another window. The
  // next move finds it cleared and ends the drag with SCROLL_END instead of a thumb position.
  PointerDragFlag = 0;
  FrameMessage(w, MSG_FRAME_POINTER_MOVED, 200, kHBarY);
  EXPECT_EQ(Take(), (std::vector<Scroll>{{MSG_HORZ_SCROLL, SCROLL_END, 0}}));
  FrameMessage(w, MSG_FRAME_POINTER_MOVED, 250, kHBarY);
  Release(250, kHBarY);
  EXPECT_TRUE(Take().empty()) << "the drag is over";
}

TEST_F(ScrollPointer, AHeldArrowRepeatsAndARefusedOneDoesNot) {
  // Sending the tick by hand makes a repeat happen at once, so the test does not depend on elapsed
  // time.
  const auto tick = [&] {
    SendMessage(w, MSG_NO_INPUT_TICK, 0, 0);
    PumpMessages(w);
  };
  Set(SCROLLBAR_HORZ, 0, 0);
  FrameMessage(w, MSG_FRAME_LEFT_PRESSED, 105, kHBarY);
  tick();
  EXPECT_TRUE(Take().empty()) << "a press refused at min sets no repeat";
  Release(105, kHBarY);
  Take();

  Set(SCROLLBAR_HORZ, 50, 0);
  FrameMessage(w, MSG_FRAME_LEFT_PRESSED, 105, kHBarY);
  tick();
  tick();
  // The repeats carry the coordinate of the original press, 105.
  const Scroll left{MSG_HORZ_SCROLL, SCROLL_LINE_LEFT, 105};
  EXPECT_EQ(Take(), (std::vector<Scroll>{left, left, left})) << "the press and two repeats";
  Release(105, kHBarY);
  Take();
  tick();
  EXPECT_TRUE(Take().empty()) << "the release stops the repeat";
}

// A bar whose arrows take its whole length has no track: no thumb, and a
// drag that was under way when the track vanished is dropped rather than
// divided by a zero track.
TEST_F(ScrollPointer, ABarWithoutRoomForAThumbHasNoneAndIgnoresDrags) {
  Set(SCROLLBAR_HORZ, 50, 0);
  // The offset is 123 here, so the press below lands at x 246, inside the thumb at 241-260.
  const int offset = Record(w)->hscroll.thumb_offset;
  ASSERT_GT(offset, 0);
  FrameMessage(w, MSG_FRAME_LEFT_PRESSED, 118 + offset + 5, kHBarY);  // on the thumb
  // Arrows of half the bar's length each: 280 = 2 x 140.
  ASSERT_EQ(SetWindowElementMetricsEx(w, MWM_cxhscroll, 140), 140);
  // Recomputes the thumb with the new arrows. The track is now 280 - 2 x 140 = 0, while the drag
  // begun above is still under way.
  ComputeClientArea(nullptr, Record(w), nullptr);
  EXPECT_EQ(Record(w)->hscroll.thumb_length, 0);
  EXPECT_EQ(Record(w)->hscroll.thumb_offset, 0);
  FrameMessage(w, MSG_FRAME_POINTER_MOVED, 300, kHBarY);
  Release(300, kHBarY);
  // The dropped drag sends no position and no SCROLL_END.
  EXPECT_TRUE(Take().empty());

  // Loaded after the metric change, so the hit test sees the long arrows. They meet at 102 + 140 =
  // 242, with no pixel left for track or thumb.
  Frame f;
  ASSERT_TRUE(load_frame(w, &f));
  for (int x = 102; x < 382; ++x) {
    const int part = HitTestHScrollBar(f, x, kHBarY);
    EXPECT_EQ(part, x < 242 ? kBarLeftArrow : kBarRightArrow) << "x " << x;
  }
  // Setting a position computes the thumb again, so this path has to cope with a zero track too.
  SetScrollPos(w, SCROLLBAR_HORZ, 80);
  EXPECT_EQ(Record(w)->hscroll.thumb_length, 0) << "the thumb stays away when the position moves";
}

}  // namespace
}  // namespace frametest
