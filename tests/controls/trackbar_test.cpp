/*
 * Checks the plain slider and the block bar, the track bar forms without a time scale: ranges,
 * notifications, dragging, wheel, focus, keys, and sizes too small for the range. Tests send
 * messages to a fresh control, then compare its position, its invalid area or the codes it sent. A
 * new bar runs from 0 to 10 unless a test changes the range. Codes() returns and clears the shared
 * record, so each check sees only what came after the previous call.
 */
#include <gtest/gtest.h>

#include "trackbar_fixture.h"

namespace {

using CodeList = std::vector<int>;

constexpr DWORD kNotify = TRACKBAR_STYLE_NOTIFY;

class TrackbarBehaviour : public TrackbarTest {};

TEST_F(TrackbarBehaviour, AnEmptyRangeIsRefusedAndAReversedOneSwapped) {
  HWND bar = Make(0, 160, 30);
  Send(bar, MSG_TB_SET_POS, 7);
  // Refusal leaves range and position as they were, which the next three checks confirm.
  EXPECT_EQ(Send(bar, MSG_TB_SET_RANGE, 5, 5), -1);
  EXPECT_EQ(Send(bar, MSG_TB_GET_MIN), 0);
  EXPECT_EQ(Send(bar, MSG_TB_GET_MAX), 10);
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 7);

  EXPECT_EQ(Send(bar, MSG_TB_SET_RANGE, 9, 2), 0);
  EXPECT_EQ(Send(bar, MSG_TB_GET_MIN), 2);
  EXPECT_EQ(Send(bar, MSG_TB_GET_MAX), 9);
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 7);
  // The pair is swapped to 12 and 20 first; the old position 7 then lies below min and becomes 12.
  EXPECT_EQ(Send(bar, MSG_TB_SET_RANGE, 20, 12), 0);
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 12) << "the position is clamped into the new range";

  // The range 12 to 20 spans 8, so 8 is the largest step accepted and 9 is refused.
  EXPECT_EQ(Send(bar, MSG_TB_SET_LINE_SIZE, 9), -1) << "a step larger than the range";
  EXPECT_EQ(Send(bar, MSG_TB_SET_LINE_SIZE, 8), 0);
  EXPECT_EQ(Send(bar, MSG_TB_GET_LINE_SIZE), 8);
  EXPECT_EQ(Send(bar, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("x")), -1);
}

// The change is reported first, then the day code, then the end that was reached. The position is
// clamped before it is stored: 50 becomes 10 and -5 becomes 0.
TEST_F(TrackbarBehaviour, PositionsAtTheEndsSendTheirNotificationsInOrder) {
  struct Case {
    const char* name;
    int position;
    int stored;
    std::vector<int> codes;
  } cases[] = {
      {"past max", 50, 10, {NOTIFY_TB_CHANGED, NOTIFY_TB_DAY_END, NOTIFY_TB_REACHED_MAX}},
      {"below min", -5, 0, {NOTIFY_TB_CHANGED, NOTIFY_TB_DAY_START, NOTIFY_TB_REACHED_MIN}},
      {"inside", 4, 4, {NOTIFY_TB_CHANGED}},
  };
  for (const Case& c : cases) {
    HWND bar = Make(kNotify, 160, 30);
    // Starting from 5 makes every case a real change, as setting the same position again would
    // send nothing.
    Send(bar, MSG_TB_SET_POS, 5);
    Codes();
    EXPECT_EQ(Send(bar, MSG_TB_SET_POS, WPARAM(c.position)), 0) << c.name;
    EXPECT_EQ(Send(bar, MSG_TB_GET_POS), c.stored) << c.name;
    EXPECT_EQ(Codes(), c.codes) << c.name;
    DestroyWindow(bar);
  }
}

TEST_F(TrackbarBehaviour, TheSamePositionAgainDoesNothingButABlockBarRepaints) {
  struct Case {
    const char* name;
    DWORD style;
    bool repaints;
  } cases[] = {{"slider", kNotify, false}, {"blocks", kNotify | TRACKBAR_STYLE_BLOCKS, true}};
  for (const Case& c : cases) {
    HWND bar = Make(c.style, 160, 30);
    Send(bar, MSG_TB_SET_POS, 6);
    // Painting clears the invalid area left by the first change, so that any area found later
    // comes from the repeated position.
    Paint();
    Codes();
    ASSERT_FALSE(Invalid(bar)) << c.name;
    Send(bar, MSG_TB_SET_POS, 6);
    EXPECT_TRUE(Codes().empty()) << c.name;
    EXPECT_EQ(Invalid(bar), c.repaints) << c.name;
    DestroyWindow(bar);
  }
}

TEST_F(TrackbarBehaviour, APressAndItsReleaseAreReportedWithoutTheNotifyStyle) {
  HWND bar = Make(0, 160, 30);
  // The thumb moves from 0 to 10, yet only the start of the drag is reported: without the notify
  // style no change code is sent.
  Send(bar, MSG_LEFT_BUTTON_PRESSED, 0, PointAt(150, 15));
  EXPECT_EQ(GetCapture(), bar);
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 10) << "the press moves the thumb under the pointer";
  EXPECT_EQ(Codes(), (CodeList{NOTIFY_TB_DRAG_START}));
  Send(bar, MSG_LEFT_BUTTON_RELEASED);
  EXPECT_NE(GetCapture(), bar);
  EXPECT_EQ(Codes(), (CodeList{NOTIFY_TB_DRAG_END}));
}

TEST_F(TrackbarBehaviour, ADragWithTheNotifyStyleReportsEachStep) {
  HWND bar = Make(kNotify, 160, 30);
  // This close to the left edge the pointer gives position 0, so NOTIFY_TB_CHANGED is missing
  // while the drag codes still come.
  Send(bar, MSG_LEFT_BUTTON_PRESSED, 0, PointAt(6, 15));
  EXPECT_EQ(Codes(), (CodeList{NOTIFY_TB_DRAG_START, NOTIFY_TB_DRAGGING})) << "already at min: no change";
  // Moves during a drag take screen coordinates. Client x 80 is the middle of the 160 pixels and
  // so gives 5.
  int x = 80, y = 15;
  ClientToScreen(bar, &x, &y);
  Send(bar, MSG_POINTER_MOVED, 0, PointAt(x, y));
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 5);
  EXPECT_EQ(Codes(), (CodeList{NOTIFY_TB_CHANGED, NOTIFY_TB_DRAGGING}));
  Send(bar, MSG_LEFT_BUTTON_RELEASED);
  Send(bar, MSG_POINTER_MOVED, 0, PointAt(x + 50, y));
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 5) << "no drag after the release";
  EXPECT_EQ(Codes(), (CodeList{NOTIFY_TB_DRAG_END}));
}

// A step down adds one to the position and a step up takes one away: from 5 to 6, then two steps
// back to 4.
TEST_F(TrackbarBehaviour, TheWheelActsOnlyWhileThePointerIsOver) {
  HWND bar = Make(0, 160, 30);
  Send(bar, MSG_TB_SET_POS, 5);
  Send(bar, MSG_WHEEL_DOWN);
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 5) << "before the pointer entered";
  Send(bar, MSG_POINTER_ENTER_LEAVE, 1);
  Send(bar, MSG_WHEEL_DOWN);
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 6);
  Send(bar, MSG_WHEEL_UP);
  Send(bar, MSG_WHEEL_UP);
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 4);
  Send(bar, MSG_POINTER_ENTER_LEAVE, 0);
  Send(bar, MSG_WHEEL_DOWN);
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 4) << "after the pointer left";
}

TEST_F(TrackbarBehaviour, EnteringTakesTheFocusFromTheSibling) {
  HWND first = Make(kNotify, 160, 30, 10, 10);
  HWND second = Make(kNotify, 160, 30, 10, 60);
  Send(first, MSG_POINTER_ENTER_LEAVE, 1);
  EXPECT_EQ(GetFocusChild(main_), first);
  // Drops what the first bar's focus change reported.
  Codes();
  Send(second, MSG_POINTER_ENTER_LEAVE, 1);
  EXPECT_EQ(GetFocusChild(main_), second);
  // The style bit 0x1000 is tested as the control's own focus mark, which has to agree with the
  // focused child of the main window.
  EXPECT_FALSE(GetWindowStyle(first) & 0x1000) << "the sibling lost its focus mark";
  EXPECT_TRUE(GetWindowStyle(second) & 0x1000);
}

// The steps run on one bar, so each expected position depends on the one before. Keys 106 and 108
// add a line and 105 and 103 take one away; 104 adds a page of 5 and 109 takes it back; 102 goes
// to min and 107 to max.
TEST_F(TrackbarBehaviour, KeysStepByLineAndPageAndJumpToTheEnds) {
  HWND bar = Make(kNotify, 160, 30);
  Send(bar, MSG_TB_SET_POS, 5);
  Codes();
  struct Step {
    int key;
    int position;
  } steps[] = {{106, 6}, {105, 5}, {104, 10}, {109, 5}, {103, 4}, {108, 5}, {102, 0}, {107, 10}};
  for (const Step& s : steps) {
    Send(bar, MSG_KEY_PRESSED, WPARAM(s.key));
    EXPECT_EQ(Send(bar, MSG_TB_GET_POS), s.position) << "key " << s.key;
  }
  // The key code comes last, after any change and end codes of the same key press.
  EXPECT_EQ(Codes().back(), NOTIFY_TB_KEY_MOVE);
  IncludeWindowStyle(bar, STYLE_DISABLED);
  // From 10 this key would jump to 0 if the bar were still enabled.
  Send(bar, MSG_KEY_PRESSED, 102);
  EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 10) << "disabled: keys do nothing";
}

TEST_F(TrackbarBehaviour, ABlockBarTakesTheCellBeforeABoundary) {
  // 102 pixels over 0..10: cells of 10 pixels.
  HWND bar = Make(TRACKBAR_STYLE_BLOCKS, 102, 20);
  // On a multiple of 10 the cell before counts: x 30 gives 2 and x 70 gives 6. Between boundaries
  // the result depends on the direction: x 31 coming from 0 rounds up to 4, while x 35 coming from
  // 7 rounds down to 3. Both ends are clamped, so x 0 gives 0 and x 101 gives 10.
  struct Click {
    int x;
    int from;
    int position;
  } clicks[] = {{30, 0, 2}, {31, 0, 4}, {35, 7, 3}, {70, 0, 6}, {0, 5, 0}, {101, 0, 10}};
  for (const Click& c : clicks) {
    Send(bar, MSG_TB_SET_POS, WPARAM(c.from));
    Send(bar, MSG_LEFT_BUTTON_PRESSED, 0, PointAt(c.x, 10));
    Send(bar, MSG_LEFT_BUTTON_RELEASED);
    EXPECT_EQ(Send(bar, MSG_TB_GET_POS), c.position) << "x " << c.x << " from " << c.from;
  }
}

// Controls no larger than their thumb, or with cells narrower than a pixel,
// have nothing to divide by: every point gives min and nothing is drawn.
TEST_F(TrackbarBehaviour, ControlsTooSmallForTheirRangeTakeMinEverywhere) {
  struct Case {
    const char* name;
    DWORD style;
    int w, h;
    int range_max;
  } cases[] = {
      {"slider narrower than its thumb", 0, 8, 30, 10},
      {"slider as wide as its thumb", 0, 12, 30, 10},
      {"vertical shorter than its thumb", TRACKBAR_STYLE_VERTICAL, 30, 10, 10},
      {"blocks narrower than the range", TRACKBAR_STYLE_BLOCKS, 50, 20, 200},
      {"ticks narrower than the thumb", TRACKBAR_STYLE_TICKS, 10, 30, 10},
  };
  for (const Case& c : cases) {
    HWND bar = Make(c.style, c.w, c.h);
    // For the block bar, 50 pixels over 200 steps leave a quarter of a pixel for a cell; the other
    // cases keep the range 0 to 10.
    Send(bar, MSG_TB_SET_RANGE, 0, WPARAM(c.range_max));
    Send(bar, MSG_TB_SET_POS, 3);
    // The left edge, the middle and the last pixel must all give min.
    for (int x : {0, c.w / 2, c.w - 1}) {
      Send(bar, MSG_LEFT_BUTTON_PRESSED, 0, PointAt(x, c.h / 2));
      Send(bar, MSG_LEFT_BUTTON_RELEASED);
      EXPECT_EQ(Send(bar, MSG_TB_GET_POS), 0) << c.name << " at x " << x;
    }
    // A position away from min is set before painting, so the drawing code also has to cope with
    // one on a bar without room for it.
    Send(bar, MSG_TB_SET_POS, 5);
    InvalidateRect(bar, nullptr, 1);
    Paint();
    DestroyWindow(bar);
  }
}

// The area is filled with one colour and the bar is then repainted. A cell drawn over it would
// leave a pixel that differs from the first.
TEST_F(TrackbarBehaviour, ABlockBarTooNarrowForItsCellsDrawsNone) {
  HWND bar = Make(TRACKBAR_STYLE_BLOCKS, 50, 20);
  Send(bar, MSG_TB_SET_RANGE, 0, 200);
  // Halfway through the range there would be cells to fill if they had any width.
  Send(bar, MSG_TB_SET_POS, 100);
  HDC dc = GetClientDC(bar);
  SetBrushColor(dc, 0x123456);
  FillBox(dc, 0, 0, 50, 20);
  ReleaseDC(dc);
  // The last argument 0 asks for a repaint without erasing the background.
  InvalidateRect(bar, nullptr, 0);
  Paint();
  const testsupport::RgbPicture picture = Capture(bar);
  const uint8_t* first = picture.at(0, 0);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      ASSERT_TRUE(std::equal(first, first + 3, picture.at(x, y))) << "drawn at " << x << ", " << y;
}

}  // namespace
