// The quick toolbar's information line, its instant playback and its mouse:
// dragging by the handle, clicks under the strip.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/live/live_view.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/app_messages.h"
#include "core/pages/live_view_state.h"
#include "host/offscreen.h"
#include "liveextra/toolbar_fixture.h"
#include "support/input_waits.h"
#include "support/screen_area.h"

namespace {

// The source is a plain function pointer and cannot carry state of its own, so the readings it
// hands out are kept here and changed by the tests between refreshes.
IpcStreamStats stats_now{};
IpcStreamStats current_stats(int) { return stats_now; }

// Adds a replaceable source of stream statistics and helpers that talk to the toolbar directly.
// The source in force is noted when the fixture is constructed, before a test can replace it.
class ToolbarActionsTest : public ToolbarTest {
 protected:
  void TearDown() override {
    // Put back before the base class takes the toolbar down, so the test's source does not outlive
    // the test.
    ipc_stream_stats = saved_source_;
    ToolbarTest::TearDown();
  }
  // A missing caption becomes an empty text, as a std::string must not be built from a null
  // pointer.
  std::string info_text() const {
    const char* text = GetWindowCaption(control(TB_ID_INFO));
    return text ? text : "";
  }
  // ClientToScreen converts in place; x and y are copies, so the caller's values stay as they are.
  Point screen_of(int x, int y) const {
    ClientToScreen(toolbar(), &x, &y);
    return Point{x, y};
  }
  // The coordinates depend on the state. A press takes client coordinates. Once a press on the
  // handle has begun a drag, moves and the release carry screen coordinates.
  void send(int message, Point p, WPARAM wParam = 0) {
    SendMessage(toolbar(), message, wParam, MAKE_POINT_PARAM(p.x, p.y));
  }
  IpcStreamStats (*saved_source_)(int) = ipc_stream_stats;
};

TEST_F(ToolbarActionsTest, AnalogWindowsShowNotAvailableJoinedByTheOutput) {
  notify(TB_ID_IPCINFO, NOTIFY_BTN_FOCUS_IN);
  EXPECT_EQ(info_text(), "[N/A]    [N/A]    [N/A]");
  // The same three fields without the four spaces between them: the auxiliary output joins them
  // directly.
  show_leftinfo_text(aux_output, toolbar(), 1, 1);
  EXPECT_EQ(info_text(), "[N/A][N/A][N/A]");
}

// The rate is the difference between two byte counts, so the order of the steps matters: each
// expected text depends on the reading before it. The timer message is sent by hand and no real
// time passes.
TEST_F(ToolbarActionsTest, AnIpChannelCountsKilobitsSinceTheLastRefresh) {
  ipc_stream_stats = current_stats;
  set_preview_tile_value(main_output, 17);
  struct Step {
    uint32_t frame_rate;
    uint64_t bytes;
    const char* text;
  };
  // The frame rate packs two halves. With the upper half 0 the lower one is shown as it is, 25; 2
  // above and 1 below reads 1/2, one frame in two seconds. In the last step 1024 bytes x 8 >> 10
  // gives 8.
  const Step steps[] = {
      {25, 5000, "[25fps]    [0Kbps]    [1920x1080]"},                  // first reading after entering
      {25, 5000 + 128 * 1024, "[25fps]    [1024Kbps]    [1920x1080]"},  // ((B - previous) x 8) >> 10
      {25, 5000 + 128 * 1024, "[25fps]    [0Kbps]    [1920x1080]"},     // unchanged counter
      {2u << 16 | 1u, 100, "[1/2fps]    [0Kbps]    [1920x1080]"},       // restarted lower: no wrap
      {2u << 16 | 1u, 100 + 1024, "[1/2fps]    [8Kbps]    [1920x1080]"},
  };
  // Must be set before the focus message, since entering the button already takes the first
  // reading. With nothing to compare against, it shows 0Kbps.
  stats_now = IpcStreamStats{steps[0].frame_rate, steps[0].bytes, 1920, 1080};
  notify(TB_ID_IPCINFO, NOTIFY_BTN_FOCUS_IN);
  EXPECT_EQ(info_text(), steps[0].text);
  for (size_t i = 1; i < std::size(steps); ++i) {
    stats_now = IpcStreamStats{steps[i].frame_rate, steps[i].bytes, 1920, 1080};
    SendMessage(toolbar(), MSG_TIMER_FIRED, TIMER_TOOLBAR_INFO, 0);
    EXPECT_EQ(info_text(), steps[i].text) << "step " << i;
  }
  // Hidden, the line is not refreshed.
  SendMessage(toolbar(), MSG_POINTER_ENTER_LEAVE, 0, 0);
  // Had the line been refreshed, this megabyte would show as 8192Kbps; the text of the last step
  // has to remain.
  stats_now.bytes += 1 << 20;
  SendMessage(toolbar(), MSG_TIMER_FIRED, TIMER_TOOLBAR_INFO, 0);
  EXPECT_EQ(info_text(), steps[4].text);
}

TEST_F(ToolbarActionsTest, OverlongStatisticsStayWithinTheLine) {
  ipc_stream_stats = current_stats;
  // Extreme values for each field, to make the text as long as it can get. The lowest int is
  // written as a subtraction because 2147483648 does not fit an int. Being a first reading, the
  // huge byte count still gives 0Kbps.
  stats_now = IpcStreamStats{0xFFFFFFFFu, ~0ull, -2147483647 - 1, -2147483647 - 1};
  show_leftinfo_text(main_output, toolbar(), 17, 1);
  EXPECT_EQ(info_text(), "[255/65535fps]    [0Kbps]    [-2147483648x-2147483648]");
}

TEST_F(ToolbarActionsTest, InstantPlaybackTakesTheToolbarsPlace) {
  set_preview_tile_value(main_output, 1);
  Rect place{}, tile{};
  // The expected place is worked out before the click, while the toolbar is still there.
  get_toolbar_and_tile_rect(&place, &tile, get_quick_toolbar_tile(main_output));
  Rect seen_rect{};
  int mode = -1, play_mode = -1;
  bool toolbar_hidden = false;
  // The modes and the rectangle are noted while the playback window is open, because its end gives
  // the live view back. Escape closes the window and lets notify() return.
  const bool opened = with_modal([&] { notify(TB_ID_PLAYBACK5M, NOTIFY_BTN_CLICKED); },
                                 [&](HWND window) {
                                   seen_rect = rect_of(window);
                                   mode = get_output_view_mode(main_output);
                                   play_mode = get_playback_mode(main_output);
                                   toolbar_hidden = !IsWindowVisible(toolbar());
                                   SendMessage(window, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
                                 });
  ASSERT_TRUE(opened);
  EXPECT_EQ(mode, VIEW_MODE_PLAYBACK);
  EXPECT_EQ(play_mode, PLAY_MODE_INSTANT);
  EXPECT_TRUE(toolbar_hidden);
  EXPECT_EQ(seen_rect.left, place.left);
  EXPECT_EQ(seen_rect.top, place.top);
  EXPECT_EQ(seen_rect.right, place.right);
  EXPECT_EQ(seen_rect.bottom, place.bottom);
  // The rectangle is also kept in a global, which must agree with where the window really opened.
  EXPECT_EQ(instant_playback_rect.left, place.left);
  EXPECT_EQ(instant_playback_rect.bottom, place.bottom);
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE) << "the window's end gives the live view back";
}

// A tile without a channel gives the start no search channel.
TEST_F(ToolbarActionsTest, AFailedInstantPlaybackBringsTheToolbarBackEnabled) {
  show_toolbar();
  set_preview_tile_value(main_output, 0);
  bool hidden_meanwhile = false;
  // The result is not looked at here: if no box appeared, hidden_meanwhile would stay false and
  // the first check would fail.
  with_modal([&] { notify(TB_ID_PLAYBACK5M, NOTIFY_BTN_CLICKED); },
             [&](HWND box) {
               hidden_meanwhile = !IsWindowVisible(toolbar());
               EndDialog(box, DLG_ID_OK);
             });
  EXPECT_TRUE(hidden_meanwhile);
  EXPECT_TRUE(IsWindowVisible(toolbar()));
  // Visible is not enough. The toolbar and the live view must both accept input again, or the
  // output could no longer be operated by mouse.
  EXPECT_TRUE(IsWindowEnabled(toolbar()));
  EXPECT_TRUE(IsWindowEnabled(live_view()));
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
}

// Each axis is measured by itself: 32, 32 is about 45 pixels along the diagonal and still leaves
// the toolbar, while 33 along one axis moves it. Once it moves, it moves by the full distance and
// not by what exceeds 32.
TEST_F(ToolbarActionsTest, AReleaseWithinThirtyTwoPixelsLeavesTheToolbar) {
  struct Case {
    int dx, dy;
    bool moves;
  };
  const Case cases[] = {{32, 32, false}, {-32, -32, false}, {33, 0, true},
                        {0, -33, true},  {20, 20, false},   {40, -40, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "by " << c.dx << ", " << c.dy);
    show_toolbar();
    const Rect before = rect_of(toolbar());
    // Converted before the press, while the toolbar is still in its old place.
    const Point start = screen_of(10, 10);
    send(MSG_LEFT_BUTTON_PRESSED, Point{10, 10});
    // The point 10, 10 lies on the handle. If no drag began, the cases without movement would pass
    // for the wrong reason.
    ASSERT_EQ(leftmenu_drag.dragging, 1);
    ASSERT_EQ(PointerDragFlag.load(), 1);
    const Point end{start.x + c.dx, start.y + c.dy};
    send(MSG_POINTER_MOVED, end);
    send(MSG_LEFT_BUTTON_RELEASED, end);
    const Rect after = rect_of(toolbar());
    EXPECT_EQ(after.left, before.left + (c.moves ? c.dx : 0));
    // The expected top is limited so that the toolbar stays whole above the screen's foot.
    EXPECT_EQ(after.top, std::min(before.top + (c.moves ? c.dy : 0), screen_height() - (before.bottom - before.top)));
    EXPECT_EQ(leftmenu_drag.dragging, 0);
    EXPECT_EQ(PointerDragFlag.load(), 0);
  }
}

// The third rectangle does not move at all and is still pulled in from -20, so the limits apply to
// the result and not to the movement. For the one wider than the screen the right edge cannot be
// kept too, and the left one wins.
TEST_F(ToolbarActionsTest, TheDragRectangleStaysWholeOnTheScreen) {
  const int W = screen_width(), H = screen_height();
  struct Case {
    Rect from;
    Point by;
    Rect expected;
  };
  const Case cases[] = {
      {{900, 700, 1000, 740}, {100, 100}, {W - 100, H - 40, W, H}},
      {{10, 10, 110, 50}, {-50, -30}, {0, 0, 100, 40}},
      {{-20, 0, 80, 40}, {0, 0}, {0, 0, 100, 40}},
      {{0, 0, W + 10, 40}, {0, 0}, {0, 0, W + 10, 40}},  // wider than the screen: the left edge stays at 0
  };
  for (const Case& c : cases) {
    Rect r = c.from;
    // The movement is the pointer less the start point, so adding the wanted distance to 100, 100
    // yields exactly c.by.
    drag_window_rect(&r, MAKE_POINT_PARAM(100 + c.by.x, 100 + c.by.y), Point{100, 100}, HWND_INVALID);
    EXPECT_EQ(r.left, c.expected.left) << "from " << c.from.left << "," << c.from.top;
    EXPECT_EQ(r.top, c.expected.top) << "from " << c.from.left << "," << c.from.top;
    EXPECT_EQ(r.right, c.expected.right) << "from " << c.from.left << "," << c.from.top;
    EXPECT_EQ(r.bottom, c.expected.bottom) << "from " << c.from.left << "," << c.from.top;
  }
}

TEST_F(ToolbarActionsTest, ARestMovesTheToolbarAndRepaintsTheUncoveredPicture) {
  const Rect before = rect_of(toolbar());
  const int strip = leftmenu_strip_height();
  // The 100 columns that a move of 100 to the right uncovers. Only the strip's height is taken, as
  // the key colour below it covers nothing.
  const Rect band{before.left, before.top, before.left + 100, before.top + strip};
  hide_quick_toolbar(live_view());
  settle();
  // Taken with the toolbar hidden, as the picture that must come back.
  const testsupport::RgbPicture picture = testsupport::screen_area(band);
  show_toolbar();
  // Makes sure that the toolbar changes the band; otherwise the comparison at the end would prove
  // nothing.
  ASSERT_NE(testsupport::screen_area(band).rgb, picture.rgb) << "the strip covers the band";

  const Point start = screen_of(10, 10);
  const Point end{start.x + 100, start.y};
  send(MSG_LEFT_BUTTON_PRESSED, Point{10, 10});
  send(MSG_POINTER_MOVED, end);
  // The tick stands for the pointer resting during the drag. The toolbar must move at this point
  // already, with the button still down.
  SendMessage(toolbar(), MSG_NO_INPUT_TICK, 0, 0);
  EXPECT_EQ(rect_of(toolbar()).left, before.left + 100) << "the rest moves it";
  // The rest step measures on from where it read the pointer; the button
  // comes up there.
  send(MSG_LEFT_BUTTON_RELEASED, leftmenu_drag.start);
  EXPECT_EQ(rect_of(toolbar()).left, before.left + 100);
  settle();
  EXPECT_EQ(testsupport::screen_area(band).rgb, picture.rgb) << "the uncovered band shows the live picture again";
}

// The toolbar follows the pointer's movement since the press through every
// rest, also when the pointer crossed the handle before the press with the
// drag flag still up (a click on the live picture leaves it so).
TEST_F(ToolbarActionsTest, ADiagonalDragWithRestsMovesByThePointersMovement) {
  host::OffscreenBackend* host = host::OffscreenBackend::active();
  ASSERT_NE(host, nullptr);
  // The rest reads where the pointer is.
  const auto pointer_to = [&](Point p) {
    host->inject_pointer(p.x, p.y);
    testsupport::wait_for_pointer_at(p);
    settle();
  };
  show_toolbar();
  const Rect before = rect_of(toolbar());
  const Point start = screen_of(10, 10);
  // Up and to the right, the toolbar (under window 1, at the screen's foot)
  // staying whole on the screen.
  const Point steps[] = {{51, -108}, {201, -308}};
  // Both targets must lie inside the screen, or its edges would shorten the movement and the sums
  // below would not hold.
  ASSERT_LE(before.right + 201, screen_width());
  ASSERT_GE(before.top - 308, 0);
  // The flag is up and a move arrives although no button was pressed on the handle. This point
  // must not count as the start of the drag.
  PointerDragFlag = 1;
  send(MSG_POINTER_MOVED, Point{10, 10});
  pointer_to(start);
  send(MSG_LEFT_BUTTON_PRESSED, Point{10, 10});
  // No movement since the press, so this rest must not shift the toolbar. A start point taken from
  // the earlier move would show up here as a jump.
  SendMessage(toolbar(), MSG_NO_INPUT_TICK, 0, 0);
  EXPECT_EQ(rect_of(toolbar()).left, before.left) << "a rest before any move";
  EXPECT_EQ(rect_of(toolbar()).top, before.top) << "a rest before any move";
  Point at = start;
  for (const Point& by : steps) {
    SCOPED_TRACE(testing::Message() << "by " << by.x << ", " << by.y);
    // Each distance counts from the press and not from the previous step: the second rest moves a
    // further 150, -200. An error made at one rest would therefore still show at the next.
    at = Point{start.x + by.x, start.y + by.y};
    send(MSG_POINTER_MOVED, at);
    pointer_to(at);
    SendMessage(toolbar(), MSG_NO_INPUT_TICK, 0, 0);
    EXPECT_EQ(rect_of(toolbar()).left, before.left + by.x);
    EXPECT_EQ(rect_of(toolbar()).top, before.top + by.y);
  }
  // Released where the last rest already put the toolbar, so nothing is added.
  send(MSG_LEFT_BUTTON_RELEASED, at);
  EXPECT_EQ(rect_of(toolbar()).left, before.left + 201) << "after the release";
  EXPECT_EQ(rect_of(toolbar()).top, before.top - 308) << "after the release";
}

TEST_F(ToolbarActionsTest, AClickUnderTheStripSelectsTheLiveWindowThere) {
  // The live picture is a 4 x 4 split of 256 x 192 windows, numbered row by row.
  const int below = leftmenu_strip_height() + 10;
  const int width = rect_of(toolbar()).right - rect_of(toolbar()).left;
  // Goes to another window and back, so the toolbar has to follow more than once.
  for (int x : {60, 400, 60}) {
    // Converted anew in each round, as the toolbar has moved with the window selected before.
    const Point screen = screen_of(x, below);
    // Row times four plus column, counted from 1: a point at 300, 700 is in row 3 and column 1,
    // which is window 14.
    const int window = screen.y / 192 * 4 + screen.x / 256 + 1;
    send(MSG_LEFT_BUTTON_PRESSED, Point{x, below});
    send(MSG_LEFT_BUTTON_RELEASED, Point{x, below});
    settle();
    EXPECT_EQ(get_preview_tile_value(main_output), window) << "at " << screen.x << "," << screen.y;
    EXPECT_EQ(get_quick_toolbar_tile(main_output), window) << "at " << screen.x << "," << screen.y;
    ASSERT_TRUE(IsWindowVisible(toolbar()));
    const Rect place = rect_of(toolbar());
    // Centred on the window, as far as the screen lets it.
    const int centred = std::clamp(screen.x / 256 * 256 + (254 - width) / 2, 0, 1024 - width);
    EXPECT_EQ(place.left, centred) << "window " << window;
    // One and a half toolbar heights above the window's lower edge.
    EXPECT_EQ(place.top, (screen.y / 192 + 1) * 192 - 3 * (place.bottom - place.top) / 2) << "window " << window;
  }
}

TEST_F(ToolbarActionsTest, ClicksUnderTheStripReachTheLiveViewOrHideTheToolbar) {
  const Point under{60, leftmenu_strip_height() + 10};
  // In this mode the click has no other effect, so the noted point shows whether the live view
  // received it.
  set_output_view_mode(main_output, VIEW_MODE_IDLE_TIMED_OUT);  // the live view only notes the point
  send(MSG_RIGHT_BUTTON_RELEASED, under);
  settle();
  // The click was sent in the toolbar's coordinates; the live view must receive it in its own,
  // which here are the screen's.
  const Point screen = screen_of(under.x, under.y);
  EXPECT_EQ(last_right_click.x, screen.x);
  EXPECT_EQ(last_right_click.y, screen.y);
  set_output_view_mode(main_output, VIEW_MODE_LIVE);

  send(MSG_LEFT_BUTTON_DOUBLE_CLICK, under);
  EXPECT_TRUE(IsWindowVisible(toolbar())) << "the double click acts at its release";
  // The release after the double click hides the toolbar and clears the flag, so a later single
  // release is not taken for a double click.
  send(MSG_LEFT_BUTTON_RELEASED, under);
  EXPECT_FALSE(IsWindowVisible(toolbar()));
  EXPECT_EQ(leftmenu_double_click, 0);
}

}  // namespace
