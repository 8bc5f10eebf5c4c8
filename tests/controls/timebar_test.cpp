/*
 * Drives track bars with the time-bar styles through window messages and checks how pixels map to
 * times of day, how the hour window moves and zooms, and what is reported. The window spans 24, 6
 * or 1 hours, which are zoom levels 0, 1 and 2, and the tick-frequency query returns that level.
 * The fixture's helpers pack pointers into message parameters and read the answers back. Codes()
 * empties the notification record shared by the tests, so a test calls it after its set-up to drop
 * what the set-up sent.
 */
#include <gtest/gtest.h>

#include <string>

#include "trackbar_fixture.h"

namespace {

using CodeList = std::vector<int>;

constexpr DWORD kBottom = TRACKBAR_STYLE_TIMEBAR_BOTTOM;
constexpr DWORD kZoomRight = kBottom | TRACKBAR_STYLE_ZOOM_RIGHT;

class TimebarBehaviour : public TrackbarTest {
 protected:
  // The text starts as "unset" so that a message which writes nothing shows up in the comparison.
  // The check is an EXPECT because a gtest ASSERT cannot be used in a function that returns a
  // value.
  std::string Time(HWND bar, int* seconds = nullptr) {
    char text[32] = "unset";
    EXPECT_EQ(Send(bar, MSG_TB_GET_TIME, reinterpret_cast<WPARAM>(text), reinterpret_cast<LPARAM>(seconds)), 32);
    return text;
  }
  // Both hours start at -1, since 0 is a valid hour and would hide an answer that was never
  // written.
  std::pair<int, int> HourSpan(HWND bar) {
    int start = -1, end = -1;
    Send(bar, MSG_TB_GET_HOUR_SPAN, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  LRESULT SetSpan(HWND bar, const char* start, const char* end) {
    return Send(bar, MSG_TB_SET_HOUR_SPAN, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
  }
  // A text goes in wParam; with wParam 0 the same message takes seconds since midnight from
  // lParam.
  LRESULT SetTime(HWND bar, const char* text) { return Send(bar, MSG_TB_SET_TIME, reinterpret_cast<WPARAM>(text), 0); }
  static bool Enabled(HWND button) { return !(GetWindowStyle(button) & STYLE_DISABLED); }
};

// Width left over after the buttons and the multiple of 120 is split between both sides. For 650
// pixels, 650 % 120 = 50 leaves 25 on each side, so the scale runs from 23 to 623. As 120 divides
// by 24 and by 6, an hour covers a whole number of pixels at every zoom level.
TEST_F(TimebarBehaviour, TheScaleIsAWholeMultipleOf120Pixels) {
  const int zoom = int(GetStockBitmap("zoom_bk_normal", -1, -1)->width);
  // Room taken by the two zoom buttons and 2 more pixels. Buttons at the left also shift min by
  // this amount; buttons at the right only shorten the scale.
  const int z = 2 * zoom + 2;
  struct Case {
    const char* name;
    DWORD style;
    int width;
    int min, max;
  } cases[] = {
      {"600 without zoom buttons", kBottom, 600, -2, 598},
      {"650 without zoom buttons", kBottom, 650, 25 - 2, 25 - 2 + 600},
      {"zoom buttons at the right", kZoomRight, 600, (600 - z) % 120 / 2 - 2,
       (600 - z) % 120 / 2 - 2 + 600 - z - (600 - z) % 120},
      {"zoom buttons at the left", kBottom | TRACKBAR_STYLE_ZOOM_LEFT, 600, (600 - z) % 120 / 2 + z - 2,
       (600 - z) % 120 / 2 + z - 2 + 600 - z - (600 - z) % 120},
  };
  for (const Case& c : cases) {
    HWND bar = Make(c.style, c.width, 48);
    EXPECT_EQ(Send(bar, MSG_TB_GET_MIN), c.min) << c.name;
    EXPECT_EQ(Send(bar, MSG_TB_GET_MAX), c.max) << c.name;
    EXPECT_EQ((c.max - c.min) % 120, 0) << c.name;
    // Each case creates its bar at the same default place in the main window, so the previous one
    // has to go first.
    DestroyWindow(bar);
  }
}

TEST_F(TimebarBehaviour, TheHourMarkIsTwoPixelsWide) { EXPECT_EQ(GetStockBitmap("timebar_hour", -1, -1)->width, 2u); }

// Narrower than 120 pixels beside its zoom buttons: a scale of one point.
TEST_F(TimebarBehaviour, ATimeBarTooNarrowForItsScaleStaysAtTheStartHour) {
  for (DWORD style : {kBottom, kZoomRight}) {
    HWND bar = Make(style, style == kBottom ? 100 : 150, 48);
    const LRESULT min = Send(bar, MSG_TB_GET_MIN);
    EXPECT_EQ(Send(bar, MSG_TB_GET_MAX), min);
    // A 6-hour span still takes effect on a scale without length: min then stands for 07:00, and a
    // press at any of the three x values reads as that hour.
    SetSpan(bar, "7", "13");
    for (int x : {0, 50, 99}) {
      Send(bar, MSG_LEFT_BUTTON_PRESSED, 0, PointAt(x, 10));
      Send(bar, MSG_LEFT_BUTTON_RELEASED);
      EXPECT_EQ(Send(bar, MSG_TB_GET_POS), min);
      EXPECT_EQ(Time(bar), "07:00:00") << "x " << x;
    }
    // The time lies inside the window, but there is no second pixel for the cursor to move to.
    SetTime(bar, "09:30:00");
    EXPECT_EQ(Send(bar, MSG_TB_GET_POS), min);
    // Nothing is compared here; the call runs the painting code with max equal to min.
    Paint();
    DestroyWindow(bar);
  }
}

TEST_F(TimebarBehaviour, AValidHourSpanSetsTheLevelAndTheZoomButtons) {
  HWND bar = Make(kZoomRight, 600, 48);
  HWND zoom_in = GetDlgItem(bar, TRACKBAR_ZOOM_IN_ID), zoom_out = GetDlgItem(bar, TRACKBAR_ZOOM_OUT_ID);
  ASSERT_TRUE(zoom_in && zoom_out);
  EXPECT_TRUE(Enabled(zoom_in));
  EXPECT_FALSE(Enabled(zoom_out)) << "level 0 cannot zoom out";

  // From 3 to 9 is 6 hours, so level 1, where zooming is possible both ways.
  EXPECT_EQ(SetSpan(bar, "3", "9"), 0);
  EXPECT_EQ(Send(bar, MSG_TB_GET_TICK_FREQ), 1);
  EXPECT_TRUE(Enabled(zoom_in));
  EXPECT_TRUE(Enabled(zoom_out));

  // Five hours match no level, so the call fails and the level stays 1. The hour query answers
  // from the stored texts, so it returns 3 and 8 although the span was refused.
  EXPECT_EQ(SetSpan(bar, "3", "8"), -1);
  EXPECT_EQ(Send(bar, MSG_TB_GET_TICK_FREQ), 1) << "a refused span keeps the level";
  EXPECT_EQ(HourSpan(bar), std::make_pair(3, 8)) << "the texts stay stored";

  EXPECT_EQ(SetSpan(bar, "10", "11"), 0);
  EXPECT_FALSE(Enabled(zoom_in)) << "level 2 cannot zoom in";
  EXPECT_TRUE(Enabled(zoom_out));
}

TEST_F(TimebarBehaviour, TheTickFrequencyMessageLeavesTheZoomLevel) {
  HWND bar = Make(kZoomRight, 600, 48);
  SetSpan(bar, "6", "12");
  // The level stays 1 for each value, including 0, which would otherwise read as the full-day
  // level.
  for (WPARAM frequency : {0u, 5u, 3u, 600u}) {
    EXPECT_EQ(Send(bar, MSG_TB_SET_TICK_FREQ, frequency), -1);
    EXPECT_EQ(Send(bar, MSG_TB_GET_TICK_FREQ), 1);
  }
  // On a plain slider the same message pair does set and return a tick frequency.
  HWND slider = Make(0, 160, 30, 10, 100);
  EXPECT_EQ(Send(slider, MSG_TB_SET_TICK_FREQ, 3), 0);
  EXPECT_EQ(Send(slider, MSG_TB_GET_TICK_FREQ), 3);
}

// The window keeps its length and moves to begin at the hour of the new time, unless it would run
// past 24. For 23:30 a 6-hour window from 23 would end at 29, so it becomes 18 to 24; 02:10 with a
// 1-hour window gives 2 to 3. A move forward reports the max end, a move back the min end.
TEST_F(TimebarBehaviour, ATimePastTheWindowMovesItAndReportsTheEnd) {
  struct Case {
    const char* name;
    const char* start;
    const char* end;
    const char* time;
    std::pair<int, int> window;
    CodeList codes;
  } cases[] = {
      {"after a 6-hour window", "0", "6", "23:30:00", {18, 24}, {NOTIFY_TB_CHANGED, NOTIFY_TB_REACHED_MAX}},
      {"after, near the start", "0", "1", "02:10:00", {2, 3}, {NOTIFY_TB_CHANGED, NOTIFY_TB_REACHED_MAX}},
      {"before a 6-hour window", "12", "18", "09:15:00", {9, 15}, {NOTIFY_TB_CHANGED, NOTIFY_TB_REACHED_MIN}},
      {"before, near the day's end", "23", "24", "22:59:00", {22, 23}, {NOTIFY_TB_CHANGED, NOTIFY_TB_REACHED_MIN}},
      {"inside", "0", "6", "05:00:00", {0, 6}, {}},
  };
  for (const Case& c : cases) {
    HWND bar = Make(kBottom | TRACKBAR_STYLE_NOTIFY, 600, 48);
    SetSpan(bar, c.start, c.end);
    // Drops whatever setting the span reported, so that only the time change is compared.
    Codes();
    EXPECT_EQ(SetTime(bar, c.time), 0);
    EXPECT_EQ(HourSpan(bar), c.window) << c.name;
    EXPECT_EQ(Codes(), c.codes) << c.name;
    EXPECT_EQ(Time(bar), c.time) << c.name;
    DestroyWindow(bar);
  }
}

// Jumping from the first second of the day to the last reports NOTIFY_TB_DAY_START, and the jump
// back reports NOTIFY_TB_DAY_END. An ordinary change to 03:25:07 reports nothing without the
// notify style.
TEST_F(TimebarBehaviour, TheDayWrapIsReportedWithoutTheNotifyStyle) {
  HWND bar = Make(kBottom, 600, 48);
  EXPECT_EQ(SetTime(bar, "23:59:59"), 0);
  EXPECT_EQ(Codes(), (CodeList{NOTIFY_TB_DAY_START}));
  EXPECT_EQ(Send(bar, MSG_TB_SET_TIME, 0, 0), 0);
  EXPECT_EQ(Codes(), (CodeList{NOTIFY_TB_DAY_END}));
  int seconds = -1;
  Send(bar, MSG_TB_SET_TIME, 0, 3 * 3600 + 25 * 60 + 7);
  EXPECT_EQ(Time(bar, &seconds), "03:25:07");
  EXPECT_EQ(seconds, 3 * 3600 + 25 * 60 + 7);
  EXPECT_TRUE(Codes().empty());
}

TEST_F(TimebarBehaviour, PositionsReadAsTimesAndOutsidePixelsAreClampedFirst) {
  HWND bar = Make(kBottom, 600, 48);  // -2 .. 598: 24 hours over 600 pixels
  struct Case {
    int pixel;
    int position;
    const char* time;
  } cases[] = {
      {598, 598, "23:59:59"}, {5000, 598, "23:59:59"}, {-2, -2, "00:00:00"},
      {-400, -2, "00:00:00"}, {298, 298, "12:00:00"},  {23, 23, "01:00:00"},
  };
  // One pixel is 86400 / 600 = 144 seconds, counted from -2. Pixel 23 is 25 pixels in, 3600
  // seconds, so 01:00:00. Pixel 598 would be 24:00:00 and reads as 23:59:59.
  for (const Case& c : cases) {
    EXPECT_EQ(Send(bar, MSG_TB_SET_POS, WPARAM(c.pixel)), 0);
    EXPECT_EQ(Send(bar, MSG_TB_GET_POS), c.position) << "pixel " << c.pixel;
    EXPECT_EQ(Time(bar), c.time) << "pixel " << c.pixel;
  }
  EXPECT_TRUE(Codes().empty()) << "time bars send no end notifications";
}

TEST_F(TimebarBehaviour, APressPutsTheCursorAndItsTimeUnderThePointer) {
  HWND bar = Make(kBottom, 600, 48);
  Send(bar, MSG_LEFT_BUTTON_PRESSED, 0, PointAt(298, 20));
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 298);
  EXPECT_EQ(Time(bar), "12:00:00");
  // The press takes client coordinates, but moves during the drag take screen coordinates, hence
  // the conversion.
  int x = 700, y = 20;
  ClientToScreen(bar, &x, &y);
  Send(bar, MSG_POINTER_MOVED, 0, PointAt(x, y));
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 598) << "the pixel is clamped to the scale";
  EXPECT_EQ(Time(bar), "23:59:59");
  Send(bar, MSG_LEFT_BUTTON_RELEASED);
  EXPECT_EQ(Codes(), (CodeList{NOTIFY_TB_DRAG_START, NOTIFY_TB_DRAG_END}));
}

TEST_F(TimebarBehaviour, ZoomingKeepsTheCursorHourInsideTheDay) {
  HWND bar = Make(kZoomRight, 600, 48);
  SetTime(bar, "22:10:00");
  Codes();
  Send(bar, MSG_ITEM_COMMAND, TRACKBAR_ZOOM_IN_ID, 0);
  EXPECT_EQ(Send(bar, MSG_TB_GET_TICK_FREQ), 1);
  // An hour window centred on or starting at 22 would pass midnight, so it is held at 18 to 24.
  EXPECT_EQ(HourSpan(bar), std::make_pair(18, 24));
  ASSERT_EQ(Sent().size(), 1u);
  EXPECT_EQ(Sent()[0].code, NOTIFY_TB_ZOOM_CHANGED);
  // The end hour is in the high word and the start hour in the low word.
  EXPECT_EQ(Sent()[0].data, DWORD(24 << 16 | 18));
  const LRESULT min = Send(bar, MSG_TB_GET_MIN), max = Send(bar, MSG_TB_GET_MAX);
  // 22:10 lies 4 hours 10 minutes, or 15000 of 21600 seconds, into the window from 18 to 24.
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), min + (4 * 3600 + 600) * (max - min) / (6 * 3600));
  Codes();

  Send(bar, MSG_ITEM_COMMAND, TRACKBAR_ZOOM_IN_ID, 0);
  EXPECT_EQ(HourSpan(bar), std::make_pair(22, 23));
  // A third zoom-in at level 2 must send no notification either, which the single code below
  // confirms.
  Send(bar, MSG_ITEM_COMMAND, TRACKBAR_ZOOM_IN_ID, 0);
  EXPECT_EQ(Send(bar, MSG_TB_GET_TICK_FREQ), 2) << "no level past 2";
  EXPECT_EQ(Codes(), (CodeList{NOTIFY_TB_ZOOM_CHANGED}));

  Send(bar, MSG_ITEM_COMMAND, TRACKBAR_ZOOM_OUT_ID, 0);
  Send(bar, MSG_ITEM_COMMAND, TRACKBAR_ZOOM_OUT_ID, 0);
  EXPECT_EQ(HourSpan(bar), std::make_pair(0, 24));
  EXPECT_FALSE(Enabled(GetDlgItem(bar, TRACKBAR_ZOOM_OUT_ID)));
  EXPECT_TRUE(Enabled(GetDlgItem(bar, TRACKBAR_ZOOM_IN_ID)));
}

TEST_F(TimebarBehaviour, TheWheelZoomsOnlyWhileThePointerIsOver) {
  HWND bar = Make(kZoomRight, 600, 48);
  Send(bar, MSG_WHEEL_UP);
  EXPECT_EQ(Send(bar, MSG_TB_GET_TICK_FREQ), 0);
  Send(bar, MSG_POINTER_ENTER_LEAVE, 1);
  Send(bar, MSG_WHEEL_UP);
  EXPECT_EQ(Send(bar, MSG_TB_GET_TICK_FREQ), 1);
  Send(bar, MSG_WHEEL_DOWN);
  // The second step down finds level 0 already reached and changes nothing.
  Send(bar, MSG_WHEEL_DOWN);
  EXPECT_EQ(Send(bar, MSG_TB_GET_TICK_FREQ), 0);
}

TEST_F(TimebarBehaviour, TheZoomButtonsSitBesideTheScale) {
  HWND bar = Make(kZoomRight, 600, 48);
  const Bitmap* background = GetStockBitmap("zoom_bk_normal", -1, -1);
  const int w = int(background->width), h = int(background->height);
  const int max = int(Send(bar, MSG_TB_GET_MAX));
  Rect in{}, out{};
  GetWindowRect(GetDlgItem(bar, TRACKBAR_ZOOM_IN_ID), &in);
  GetWindowRect(GetDlgItem(bar, TRACKBAR_ZOOM_OUT_ID), &out);
  // The first button starts 12 pixels after the scale, or further left if both would not fit in
  // the 600 pixels. The second follows after a gap of 4, with the same kind of limit.
  const int in_x = std::min(max + 12, 600 - 2 * w);
  EXPECT_EQ(in.left, in_x);
  EXPECT_EQ(in.top, 48 - h);
  EXPECT_EQ(in.right - in.left, w);
  EXPECT_EQ(out.left, std::min(in_x + w + 4, 600 - w));

  const LRESULT position = Send(bar, MSG_TB_GET_POS);
  Send(bar, MSG_LEFT_BUTTON_PRESSED, 0, PointAt(in.left + 1, in.top + 1));
  EXPECT_NE(GetCapture(), bar) << "a press on a zoom button starts no drag";
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), position);
  EXPECT_TRUE(Codes().empty());
}

}  // namespace
