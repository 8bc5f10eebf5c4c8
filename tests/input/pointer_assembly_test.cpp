// Pointer input from the off-screen host window to the desktop's queue:
// moves, presses, releases, double clicks by the test clock, wheel turns.
#include <gtest/gtest.h>

#include <vector>

#include "support/input_rig.h"
#include "window/timer_internal.h"

namespace {

using Messages = std::vector<DesktopMessage>;

// The messages other than moves.
std::vector<int> ButtonMessages(const Messages& messages) {
  std::vector<int> buttons;
  // Wheel messages pass this filter too, since moves alone are dropped.
  for (const DesktopMessage& m : messages)
    if (m.message != MSG_POINTER_MOVED) buttons.push_back(m.message);
  return buttons;
}

struct Press {
  DWORD tick;
  int move = 0;  // pixels the pointer moves right just before the press
};

// Presses and releases the button at each press's tick, after its move; the
// button messages that arrive.
std::vector<int> Click(InputRig& rig, int button, const std::vector<Press>& presses) {
  int x = 100;
  rig.host().inject_pointer(x, 100);
  std::vector<int> seen;
  for (const Press& p : presses) {
    if (p.move) rig.host().inject_pointer(x += p.move, 100);
    SetTickCount(p.tick);
    rig.host().inject_button(button, true);
    rig.host().inject_button(button, false);
    // Taking the messages inside the loop lets each press be handled while the clock still shows
    // its own tick; the next pass sets a later one.
    for (int m : ButtonMessages(rig.take_all())) seen.push_back(m);
  }
  return seen;
}

constexpr int kLeftDown = MSG_LEFT_BUTTON_PRESSED, kLeftUp = MSG_LEFT_BUTTON_RELEASED,
              kLeftDouble = MSG_LEFT_BUTTON_DOUBLE_CLICK;
constexpr int kRightDown = MSG_RIGHT_BUTTON_PRESSED, kRightUp = MSG_RIGHT_BUTTON_RELEASED,
              kRightDouble = MSG_RIGHT_BUTTON_DOUBLE_CLICK;

// Ticks are 10 ms; the double-click time is 300 ms.
TEST(ClickAssembly, PressesBecomeDoubleClicksByTimeAndPlace) {
  // With 10 ms ticks, 1000 to 1025 is 250 ms and within the limit, while 1000 to 1040 is 400 ms
  // and past it. A double click uses up its pair, so the left press at 1035 is a plain one again.
  // The left button forgives 2 pixels between presses but not 3, the right button not even 1.
  // After a late press the buttons differ: left at 1040 and 1050 pairs up, right at the same ticks
  // stays two plain presses.
  const struct {
    const char* what;
    int button;
    std::vector<Press> presses;
    std::vector<int> expected;
  } cases[] = {
      {"left 250 ms apart, a third 100 ms later",
       host::kButtonLeft,
       {{1000}, {1025}, {1035}},
       {kLeftDown, kLeftUp, kLeftDouble, kLeftUp, kLeftDown, kLeftUp}},
      {"left with a 3-pixel move between",
       host::kButtonLeft,
       {{1000}, {1025, 3}},
       {kLeftDown, kLeftUp, kLeftDown, kLeftUp}},
      {"left with a 2-pixel move between",
       host::kButtonLeft,
       {{1000}, {1025, 2}},
       {kLeftDown, kLeftUp, kLeftDouble, kLeftUp}},
      {"left 400 ms apart: the late press starts a new double click",
       host::kButtonLeft,
       {{1000}, {1040}, {1050}},
       {kLeftDown, kLeftUp, kLeftDown, kLeftUp, kLeftDouble, kLeftUp}},
      {"right 250 ms apart", host::kButtonRight, {{1000}, {1025}}, {kRightDown, kRightUp, kRightDouble, kRightUp}},
      {"right with any move between",
       host::kButtonRight,
       {{1000}, {1025, 1}},
       {kRightDown, kRightUp, kRightDown, kRightUp}},
      {"right 400 ms apart, a third 100 ms later: the late press ends the double click",
       host::kButtonRight,
       {{1000}, {1040}, {1050}},
       {kRightDown, kRightUp, kRightDown, kRightUp, kRightDown, kRightUp}},
  };
  for (const auto& c : cases) {
    // Each case starts again at tick 1000 and pixel 100, so a rig shared between cases could pair
    // a press with one left over from the case before.
    InputRig rig;
    ASSERT_TRUE(rig.started());
    EXPECT_EQ(Click(rig, c.button, c.presses), c.expected) << c.what;
  }
}

TEST(ClickAssembly, TheConfiguredDoubleClickTimeCountsOnlyFromOneTo999Milliseconds) {
  // The limit itself still counts: with 300 a gap of 30 ticks pairs and 31 does not. Values out of
  // range and a missing key are expected to act like 300, which is why "1000" pairs at 30 ticks
  // but not at 50, although 500 ms is less than 1000.
  const struct {
    const char* dblclicktime;  // empty: no key
    DWORD gap;                 // ticks between the presses
    bool double_click;
  } cases[] = {
      {"300", 30, true},  {"300", 31, false},  {"100", 10, true}, {"100", 11, false}, {"999", 99, true},
      {"1000", 30, true}, {"1000", 50, false}, {"0", 30, true},   {"-5", 31, false},  {"", 30, true},
  };
  for (const auto& c : cases) {
    InputRig rig(InputConfig(c.dblclicktime));
    ASSERT_TRUE(rig.started());
    const std::vector<int> seen = Click(rig, host::kButtonLeft, {{2000}, {2000 + c.gap}});
    // Two clicks give four messages, so index 2 is the second press; the size must hold before the
    // vector is indexed.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[2], c.double_click ? kLeftDouble : kLeftDown)
        << "dblclicktime=" << c.dblclicktime << ", " << c.gap * 10 << " ms";
  }
}

class PointerAssembly : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(rig.started());
    // The tests below do not move the clock again, so repeated presses of one button in one place
    // lie 0 ms apart and can pair as double clicks.
    SetTickCount(5000);
  }
  host::OffscreenBackend& host() { return rig.host(); }
  InputRig rig;
};

// A button message is preceded by a move to its place unless the last such
// move was there already.
TEST_F(PointerAssembly, AButtonMessageAtANewPlaceFollowsAMoveThere) {
  // The move that comes with a press already carries the button's bit, so (30, 40) is reported
  // twice with different status words. The release happens at the same place and gets no move. At
  // (60, 40) the pattern starts over for the right button.
  host().inject_pointer(30, 40);
  host().inject_button(host::kButtonLeft, true);
  host().inject_button(host::kButtonLeft, false);
  host().inject_pointer(60, 40);
  host().inject_button(host::kButtonRight, true);
  host().inject_button(host::kButtonRight, false);
  const Messages expected = {
      {MSG_POINTER_MOVED, 0, At(30, 40)},
      {MSG_POINTER_MOVED, KS_LEFT_BUTTON, At(30, 40)},
      {MSG_LEFT_BUTTON_PRESSED, KS_LEFT_BUTTON, At(30, 40)},
      {MSG_LEFT_BUTTON_RELEASED, 0, At(30, 40)},
      {MSG_POINTER_MOVED, 0, At(60, 40)},
      {MSG_POINTER_MOVED, KS_RIGHT_BUTTON, At(60, 40)},
      {MSG_RIGHT_BUTTON_PRESSED, KS_RIGHT_BUTTON, At(60, 40)},
      {MSG_RIGHT_BUTTON_RELEASED, 0, At(60, 40)},
  };
  EXPECT_EQ(rig.take_all(), expected);
}

// Toward the user is a turn down. Each turn counts, with or without a move
// between; a move after a turn is only a move, and a move that goes nowhere
// (outside the window) turns nothing again.
TEST_F(PointerAssembly, WheelTurnsBecomeWheelMessagesWithTheWheelBit) {
  // The turn away at (200, 150) gets no move of its own, because the turn before it already sent
  // one there with the wheel bit. The move to (210, 150) has status 0: the bit does not linger,
  // and the next turn has to send a move with it again.
  host().inject_pointer(200, 150);
  host().inject_button(host::kWheelToward, true);
  host().inject_button(host::kWheelToward, false);  // the host has no release of a turn
  host().inject_button(host::kWheelAway, true);
  host().inject_pointer(210, 150);
  host().inject_button(host::kWheelToward, true);
  host().inject_button(host::kWheelToward, true);
  host().inject_pointer(-1, 150);
  const Messages expected = {
      {MSG_POINTER_MOVED, 0, At(200, 150)},     {MSG_POINTER_MOVED, KS_WHEEL, At(200, 150)},
      {MSG_WHEEL_DOWN, KS_WHEEL, At(200, 150)}, {MSG_WHEEL_UP, KS_WHEEL, At(200, 150)},
      {MSG_POINTER_MOVED, 0, At(210, 150)},     {MSG_POINTER_MOVED, KS_WHEEL, At(210, 150)},
      {MSG_WHEEL_DOWN, KS_WHEEL, At(210, 150)}, {MSG_WHEEL_DOWN, KS_WHEEL, At(210, 150)},
  };
  EXPECT_EQ(rig.take_all(), expected);
}

// Exactly one release is expected and no wheel message: the turn must not be reported as a turn,
// and letting go of the button afterwards must not add a second release.
TEST_F(PointerAssembly, AWheelTurnWhileTheLeftButtonIsHeldEndsThePress) {
  host().inject_pointer(10, 10);
  host().inject_button(host::kButtonLeft, true);
  host().inject_button(host::kWheelToward, true);
  host().inject_button(host::kButtonLeft, false);
  EXPECT_EQ(ButtonMessages(rig.take_all()), (std::vector<int>{kLeftDown, kLeftUp}));
}

// Each of the four outside points crosses one edge of the 1024 by 768 area; 1024 and 768 are the
// first coordinates past the far edges, 1023 and 767 the last ones inside. None of the four may
// leave a message, and the press is reported where the pointer last was.
TEST_F(PointerAssembly, APointerOutsideTheWindowKeepsItsLastPlaceInside) {
  host().inject_pointer(100, 120);
  ASSERT_EQ(rig.take_all(), (Messages{{MSG_POINTER_MOVED, 0, At(100, 120)}}));
  for (const Point outside : {Point{-5, 50}, Point{1024, 50}, Point{500, 768}, Point{500, -1}})
    host().inject_pointer(outside.x, outside.y);
  host().inject_button(host::kButtonLeft, true);
  const Messages expected = {
      {MSG_POINTER_MOVED, KS_LEFT_BUTTON, At(100, 120)},
      {MSG_LEFT_BUTTON_PRESSED, KS_LEFT_BUTTON, At(100, 120)},
  };
  EXPECT_EQ(rig.take_all(), expected);
  Point cursor{};
  GetCursorPos(&cursor);
  EXPECT_EQ(cursor.x, 100);
  EXPECT_EQ(cursor.y, 120);
  host().inject_pointer(1023, 767);
  EXPECT_EQ(rig.take_all(), (Messages{{MSG_POINTER_MOVED, KS_LEFT_BUTTON, At(1023, 767)}}));
}

// A press and its release written before the event thread reads either.
TEST_F(PointerAssembly, FastPressesAndReleasesAllArrive) {
  host().inject_pointer(300, 300);
  constexpr int kClicks = 10;
  for (int i = 0; i < kClicks; ++i) {
    host().inject_button(host::kButtonRight, true);
    host().inject_button(host::kButtonRight, false);
  }
  std::vector<int> expected;
  for (int i = 0; i < kClicks; ++i) {
    // A double click uses up its pair, so the presses alternate: 0 plain, 1 double, 2 plain, and
    // so on to 9, a double.
    expected.push_back(i % 2 ? kRightDouble : kRightDown);
    expected.push_back(kRightUp);
  }
  EXPECT_EQ(ButtonMessages(rig.take_all()), expected);
}

TEST_F(PointerAssembly, TheButtonsReadAsKeyStatus) {
  host().inject_pointer(5, 5);
  host().inject_button(host::kButtonLeft, true);
  // The messages are thrown away; taking them lets the injected press be handled before the key
  // status is read.
  rig.take_all();
  EXPECT_NE(GetKeyStatus(KEY_CODE_LEFT_BUTTON), 0);
  EXPECT_EQ(GetKeyStatus(KEY_CODE_RIGHT_BUTTON), 0);
  host().inject_button(host::kButtonRight, true);  // the host's one value: the right one only
  rig.take_all();
  EXPECT_EQ(GetKeyStatus(KEY_CODE_LEFT_BUTTON), 0);
  EXPECT_NE(GetKeyStatus(KEY_CODE_RIGHT_BUTTON), 0);
  host().inject_button(host::kButtonRight, false);
  rig.take_all();
  EXPECT_EQ(GetKeyStatus(KEY_CODE_LEFT_BUTTON | KEY_CODE_RIGHT_BUTTON | KEY_CODE_MIDDLE_BUTTON), 0);
}

// Calibration maps the engine's position before the clamp to the screen.
TEST_F(PointerAssembly, ACalibrationMapsEveryPositionFromSourceToDestination) {
  const Point source[5] = {{0, 0}, {1000, 0}, {1000, 700}, {0, 700}, {500, 350}};
  // x' = x / 2 + 10, y' = y / 2 + 20
  const Point halved[5] = {{10, 20}, {510, 20}, {510, 370}, {10, 370}, {260, 195}};
  // With y at 0 in all five points nothing tells how y should map, so no calibration can be worked
  // out from them.
  const Point on_a_line[5] = {{0, 0}, {100, 0}, {200, 0}, {300, 0}, {150, 0}};
  ASSERT_EQ(SetMouseCalibrationParameters(source, halved), 1);
  host().inject_pointer(200, 100);
  EXPECT_EQ(rig.take_all(), (Messages{{MSG_POINTER_MOVED, 0, At(110, 70)}}));
  host().inject_pointer(1000, 700);
  EXPECT_EQ(rig.take_all(), (Messages{{MSG_POINTER_MOVED, 0, At(510, 370)}}));
  EXPECT_EQ(SetMouseCalibrationParameters(on_a_line, source), 0) << "the source points lie on one line";
  host().inject_pointer(400, 300);
  // 400 / 2 + 10 = 210 and 300 / 2 + 20 = 170, so the refused call must neither clear nor replace
  // the mapping in force.
  EXPECT_EQ(rig.take_all(), (Messages{{MSG_POINTER_MOVED, 0, At(210, 170)}})) << "the first calibration stays";
  ASSERT_EQ(SetMouseCalibrationParameters(source, source), 1);  // leave identity behind
  host().inject_pointer(401, 301);
  EXPECT_EQ(rig.take_all(), (Messages{{MSG_POINTER_MOVED, 0, At(401, 301)}}));
}

}  // namespace
