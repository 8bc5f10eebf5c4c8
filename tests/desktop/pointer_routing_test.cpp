// Pointer input posted to the desktop reaches the capture window, the
// window that got the press, or the window under the pointer.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <utility>
#include <vector>

#include "desktop/desktop_fixture.h"
#include "lumgui/desktop.h"
#include "support/desktop_check.h"

namespace desktop_test {
namespace {

// Posts pointer messages at chosen screen points and checks which of two overlapping pages
// receives them, and in what form. Ordinary routing delivers raw messages, which raw_of picks out,
// while a captured pointer and a stray right release arrive under their posted numbers with an
// extra bit in wParam. Each test posts, waits in Settle and then reads the log. Capture, enabled
// state and the mouse hook outlive a single message, so the tests change them only after Settle
// and put them back at the end.
constexpr WPARAM kLeftDown = 0x1000;
// The bit the desktop adds to wParam when it hands a message to a window for a reason other than
// the pointer being over it.
constexpr WPARAM kRoutedOutside = 0x400;

// Depends on the raw messages being numbered without a gap for others, from the left press up to
// the wheel.
bool is_raw(int message) { return message >= MSG_RAW_LEFT_PRESSED && message <= MSG_RAW_WHEEL_UP; }

// The raw pointer messages a window got, in order.
std::vector<LoggedMessage> raw_of(const std::vector<LoggedMessage>& heard) {
  std::vector<LoggedMessage> raw;
  for (const LoggedMessage& m : heard)
    if (is_raw(m.message)) raw.push_back(m);
  return raw;
}

// Gives one number per message in the same order, so a position found in the result is also valid
// in the input.
std::vector<int> numbers_of(const std::vector<LoggedMessage>& messages) {
  std::vector<int> numbers;
  for (const LoggedMessage& m : messages) numbers.push_back(m.message);
  return numbers;
}

// The points used below follow from the two rectangles: 20,20 and 50,60 lie in the lower page
// only, 250,250 in the upper only, and 150,150 in both, where the upper page wins.
class PointerRoutingTest : public DesktopTest {
 protected:
  // Two overlapping pages; the upper one is active.
  void SetUp() override {
    // The base class goes first because Make and Settle need the desktop it starts.
    DesktopTest::SetUp();
    lower_ = Make(Rect{0, 0, 200, 200});
    upper_ = Make(Rect{100, 100, 300, 300});
    Settle();
    message_log().clear();
  }
  HWND lower_ = 0;
  HWND upper_ = 0;
};

TEST_F(PointerRoutingTest, APressRaisesAndActivatesTheWindowAndReachesItInScreenCoordinates) {
  ASSERT_EQ(GetActiveWindow(), upper_);
  Pointer(MSG_LEFT_BUTTON_PRESSED, 50, 60, kLeftDown);
  Settle();
  EXPECT_EQ(GetActiveWindow(), lower_);
  EXPECT_EQ(StackingOrder().front(), lower_);
  std::vector<LoggedMessage> heard = Heard(lower_);
  std::vector<int> numbers = numbers_of(heard);
  auto clicked = std::ranges::find(numbers, MSG_CHILD_CLICKED);
  auto raw = std::ranges::find(numbers, MSG_RAW_LEFT_PRESSED);
  ASSERT_NE(clicked, numbers.end());
  ASSERT_NE(raw, numbers.end());
  EXPECT_LT(clicked, raw) << "the activation notice comes first";
  // The distance into numbers is used as an index into heard, which works because numbers_of keeps
  // one entry per message.
  const LoggedMessage& press = heard[raw - numbers.begin()];
  EXPECT_EQ(press.wParam, kLeftDown);
  EXPECT_EQ(press.lParam, MAKE_POINT_PARAM(50, 60));
  EXPECT_TRUE(raw_of(Heard(upper_)).empty());

  // The first press is still held at this point, so its release heads the three raw messages
  // expected below.
  message_log().clear();
  Pointer(MSG_LEFT_BUTTON_RELEASED, 50, 60);
  Pointer(MSG_LEFT_BUTTON_PRESSED, 50, 60, kLeftDown);
  Pointer(MSG_LEFT_BUTTON_RELEASED, 50, 60);
  Settle();
  EXPECT_FALSE(Got(lower_, MSG_CHILD_CLICKED)) << "it was already the active window";
  EXPECT_EQ(numbers_of(raw_of(Heard(lower_))),
            (std::vector<int>{MSG_RAW_LEFT_RELEASED, MSG_RAW_LEFT_PRESSED, MSG_RAW_LEFT_RELEASED}));
}

TEST_F(PointerRoutingTest, TheOwnerOfAPressKeepsThePointerUntilItsLastButtonIsUp) {
  Pointer(MSG_LEFT_BUTTON_PRESSED, 150, 150, kLeftDown);  // upper
  Pointer(MSG_POINTER_MOVED, 20, 20, kLeftDown);          // over lower only
  // The second button is pressed over the lower page, yet it goes to the upper one, which owns the
  // pointer since the left press. The left release that follows does not end this, as the right
  // button is still down.
  Pointer(MSG_RIGHT_BUTTON_PRESSED, 20, 20);
  Pointer(MSG_LEFT_BUTTON_RELEASED, 20, 20);
  Pointer(MSG_POINTER_MOVED, 25, 25);
  Pointer(MSG_RIGHT_BUTTON_RELEASED, 25, 25);
  // Both buttons are up now, so this move is routed by position again and reaches the lower page.
  // The button messages between the moves also keep the queue from merging them.
  Pointer(MSG_POINTER_MOVED, 30, 30);
  Settle();
  EXPECT_EQ(numbers_of(raw_of(Heard(upper_))),
            (std::vector<int>{MSG_RAW_LEFT_PRESSED, MSG_RAW_POINTER_MOVED, MSG_RAW_RIGHT_PRESSED, MSG_RAW_LEFT_RELEASED,
                              MSG_RAW_POINTER_MOVED, MSG_RAW_RIGHT_RELEASED}));
  EXPECT_EQ(numbers_of(raw_of(Heard(lower_))), std::vector<int>{MSG_RAW_POINTER_MOVED})
      << "only the move after both buttons are up";
  EXPECT_EQ(GetActiveWindow(), upper_);
}

// Owning the pointer is not enough for a release to be delivered: the desktop tracks which button
// the window saw pressed. Here that was the right one, so the left release between the two right
// messages disappears.
TEST_F(PointerRoutingTest, AReleaseWithOnlyTheOtherButtonHeldIsDropped) {
  Pointer(MSG_RIGHT_BUTTON_PRESSED, 150, 150);
  Pointer(MSG_LEFT_BUTTON_RELEASED, 150, 150);
  Pointer(MSG_RIGHT_BUTTON_RELEASED, 150, 150);
  Settle();
  EXPECT_EQ(numbers_of(raw_of(Heard(upper_))), (std::vector<int>{MSG_RAW_RIGHT_PRESSED, MSG_RAW_RIGHT_RELEASED}));
}

TEST_F(PointerRoutingTest, ACapturedPointerGoesToTheCaptureWindowMarked) {
  SetCapture(lower_);
  Pointer(MSG_POINTER_MOVED, 250, 250);
  Pointer(MSG_LEFT_BUTTON_PRESSED, 250, 250, kLeftDown);
  Pointer(MSG_LEFT_BUTTON_RELEASED, 250, 250);
  Settle();
  // Released only after Settle; done sooner, messages still queued would be routed by position and
  // land in the upper page.
  ReleaseCapture();
  std::vector<LoggedMessage> pointer;
  // Selects by number, taking everything up to MSG_WHEEL_UP. These are the posted pointer messages
  // themselves, not their raw forms.
  for (const LoggedMessage& m : Heard(lower_))
    if (m.message <= MSG_WHEEL_UP) pointer.push_back(m);
  ASSERT_EQ(numbers_of(pointer),
            (std::vector<int>{MSG_POINTER_MOVED, MSG_LEFT_BUTTON_PRESSED, MSG_LEFT_BUTTON_RELEASED}));
  // The press keeps its own button state and gains the mark: 0x1000 and 0x400 give 0x1400.
  EXPECT_EQ(pointer[1].wParam, kLeftDown | kRoutedOutside);
  for (const LoggedMessage& m : pointer) EXPECT_EQ(m.lParam, MAKE_POINT_PARAM(250, 250)) << "screen coordinates";
  EXPECT_TRUE(Heard(upper_).empty());
  EXPECT_EQ(GetActiveWindow(), upper_) << "a captured press activates nothing";
}

TEST_F(PointerRoutingTest, TheCaptureOfADisabledWindowIsDroppedWithTheMessage) {
  SetCapture(lower_);
  EnableWindow(lower_, 0);
  ASSERT_EQ(GetCapture(), 0u) << "disabling takes the capture away";
  // Capturing again after the disabling brings about the state under test, a disabled window that
  // holds the capture. The press then clears the capture and is lost; it is not passed on to the
  // upper page, although 250,250 lies inside that one.
  SetCapture(lower_);
  Pointer(MSG_LEFT_BUTTON_PRESSED, 250, 250, kLeftDown);
  Settle();
  EXPECT_EQ(GetCapture(), 0u);
  for (HWND w : {lower_, upper_})
    for (const LoggedMessage& m : Heard(w)) EXPECT_FALSE(m.message <= MSG_WHEEL_UP || is_raw(m.message)) << m.message;
  ReleaseCapture();
  EnableWindow(lower_, 1);
}

TEST_F(PointerRoutingTest, APressOnADisabledWindowRingsTheBellAndGoesNowhere) {
  EnableWindow(lower_, 0);
  // Fixes the active window before the presses, so the check at the end shows that a press on a
  // disabled window does not move the activation.
  SetActiveWindow(upper_);
  testing::internal::CaptureStdout();
  Pointer(MSG_LEFT_BUTTON_PRESSED, 20, 20, kLeftDown);
  // A double click counts as a press of its own here, hence two bells.
  Pointer(MSG_LEFT_BUTTON_DOUBLE_CLICK, 20, 20, kLeftDown);
  Settle();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\a\a");
  EXPECT_TRUE(raw_of(Heard(lower_)).empty());
  EXPECT_EQ(GetActiveWindow(), upper_);
  EnableWindow(lower_, 1);
}

TEST_F(PointerRoutingTest, CrossingTellsTheWindowLeftAndTheWindowEntered) {
  // Enters the lower page, which gives it the first enter notice with wParam 1. The second move
  // then gives it a leave notice with wParam 0 that names the upper page.
  Pointer(MSG_POINTER_MOVED, 20, 20);
  Settle();  // the desktop's queue merges moves that follow each other
  Pointer(MSG_POINTER_MOVED, 250, 250);
  Settle();
  // The window's default turns its raw move into a frame move with the
  // client hit; only the desktop's frame move tells it the pointer left.
  std::vector<LoggedMessage> left;
  for (const LoggedMessage& m : Heard(lower_))
    if (m.message == MSG_POINTER_ENTER_LEAVE || (m.message == MSG_FRAME_POINTER_MOVED && m.wParam == 1) ||
        is_raw(m.message))
      left.push_back(m);
  ASSERT_EQ(numbers_of(left), (std::vector<int>{MSG_POINTER_ENTER_LEAVE, MSG_RAW_POINTER_MOVED, MSG_POINTER_ENTER_LEAVE,
                                                MSG_FRAME_POINTER_MOVED}));
  EXPECT_EQ(left[0].wParam, 1u);
  EXPECT_EQ(left[2].wParam, 0u);
  EXPECT_EQ(left[2].lParam, upper_) << "the window left hears where the pointer went";
  EXPECT_EQ(left[3].wParam, 1u) << "outside";
  std::vector<LoggedMessage> entered;
  for (const LoggedMessage& m : Heard(upper_))
    if (m.message == MSG_POINTER_ENTER_LEAVE) entered.push_back(m);
  ASSERT_EQ(entered.size(), 1u);
  EXPECT_EQ(entered[0].wParam, 1u);
  // The window entered is told where the pointer came from, the mirror of what the window left
  // hears.
  EXPECT_EQ(entered[0].lParam, lower_);
}

// The enter and leave notices a window got, as (wParam, lParam) pairs.
std::vector<std::pair<WPARAM, LPARAM>> crossings_of(const std::vector<LoggedMessage>& heard) {
  std::vector<std::pair<WPARAM, LPARAM>> crossings;
  for (const LoggedMessage& m : heard)
    if (m.message == MSG_POINTER_ENTER_LEAVE) crossings.emplace_back(m.wParam, m.lParam);
  return crossings;
}

// A window that held the pointer heard every move meanwhile, so the desktop
// does not lose it when it lets go: the next move elsewhere tells it the
// pointer left (its hover child and tip go with that), and a move that stays
// on it announces nothing.
TEST_F(PointerRoutingTest, AWindowThatLetGoOfThePointerHearsItLeave) {
  using Crossings = std::vector<std::pair<WPARAM, LPARAM>>;
  // In the middle case the pointer is already over the upper page while the lower one holds it.
  // The lower page still counts as the one under the pointer, so the move to 260,260 yields a
  // leave naming the upper page and an enter naming the lower.
  const struct {
    const char* name;
    Point while_held;  // where the pointer goes while the window holds it
    Point after;       // the first move after it let go
    Crossings lower_hears;
    Crossings upper_hears;
  } cases[] = {
      {"let go where it was pressed, then off onto the other window",
       {20, 20},
       {250, 250},
       {{0, LPARAM(upper_)}},
       {{1, LPARAM(lower_)}}},
      {"moved off while held and let go there", {250, 250}, {260, 260}, {{0, LPARAM(upper_)}}, {{1, LPARAM(lower_)}}},
      {"let go and moved on inside it", {20, 20}, {30, 30}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // Puts the pointer inside the lower page before the capture, so that the desktop already knows
    // it as the window entered.
    Pointer(MSG_POINTER_MOVED, 10, 10);
    Settle();
    SetCapture(lower_);
    Pointer(MSG_POINTER_MOVED, c.while_held.x, c.while_held.y);
    // The move has to be handled while the capture is in place; without this wait it could be
    // routed after the release.
    Settle();
    ReleaseCapture();
    // Cleared after the release, so only the first free move is judged.
    message_log().clear();
    Pointer(MSG_POINTER_MOVED, c.after.x, c.after.y);
    Settle();
    EXPECT_EQ(crossings_of(Heard(lower_)), c.lower_hears);
    EXPECT_EQ(crossings_of(Heard(upper_)), c.upper_hears);
    const bool left = !c.lower_hears.empty();
    EXPECT_EQ(std::ranges::any_of(
                  Heard(lower_),
                  [](const LoggedMessage& m) { return m.message == MSG_FRAME_POINTER_MOVED && m.wParam == 1; }),
              left)
        << "the frame move outside goes with the leave";
    // Back where the next case starts, with nothing held.
    Pointer(MSG_POINTER_MOVED, 10, 10);
    Settle();
  }
}

TEST_F(PointerRoutingTest, ARightReleaseWithoutItsPressReachesTheMainOutputsActivePage) {
  HWND preview = Make(Rect{400, 400, 600, 600}, STYLE_VISIBLE, EXSTYLE_PREVIEW);
  SetActiveWindow(lower_);
  Settle();
  message_log().clear();
  // The point is over the preview, but no press came before, so the release goes to the active
  // page. It keeps its posted number and carries only the added bit, 0x400.
  Pointer(MSG_RIGHT_BUTTON_RELEASED, 500, 500);
  Settle();
  std::vector<LoggedMessage> released;
  for (const LoggedMessage& m : Heard(lower_))
    if (m.message == MSG_RIGHT_BUTTON_RELEASED) released.push_back(m);
  ASSERT_EQ(released.size(), 1u);
  EXPECT_EQ(released[0].wParam, kRoutedOutside);
  EXPECT_TRUE(raw_of(Heard(preview)).empty());

  // With a preview active there is no page to give the release to, and the upper page under
  // 150,150 does not get it in its place.
  SetActiveWindow(preview);
  Settle();
  message_log().clear();
  Pointer(MSG_RIGHT_BUTTON_RELEASED, 150, 150);
  Settle();
  EXPECT_FALSE(Got(preview, MSG_RIGHT_BUTTON_RELEASED)) << "never to a preview window";
  EXPECT_TRUE(raw_of(Heard(upper_)).empty());
}

// Atomic because the hook runs while the desktop handles input and the test reads the count from
// its own side.
std::atomic<int> swallowed_count{0};
int SwallowingHook(void*, HWND, int, WPARAM, LPARAM) {
  ++swallowed_count;
  return 1;
}

TEST_F(PointerRoutingTest, AMouseHookAnsweringOneSwallowsTheMessage) {
  swallowed_count = 0;
  // The earlier hook is kept and registered again after Settle. Left in place, the swallowing hook
  // would take the pointer input of the tests that follow.
  MSGHOOK previous = RegisterMouseMsgHook(nullptr, SwallowingHook);
  Pointer(MSG_LEFT_BUTTON_PRESSED, 20, 20, kLeftDown);
  Pointer(MSG_LEFT_BUTTON_RELEASED, 20, 20);
  Settle();
  RegisterMouseMsgHook(reinterpret_cast<void*>(__gui_hwnd_desktop), previous);
  EXPECT_EQ(swallowed_count.load(), 2);
  EXPECT_TRUE(raw_of(Heard(lower_)).empty());
  EXPECT_EQ(GetActiveWindow(), upper_);
}

}  // namespace
}  // namespace desktop_test
