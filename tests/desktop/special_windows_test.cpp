// The special windows the desktop knows by name and the soft-keyboard
// settings it relays.
#include <gtest/gtest.h>

#include "desktop/desktop_fixture.h"

namespace desktop_test {
namespace {

// Answers the relayed settings with numbers that show kind and direction.
LRESULT KeyboardProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  // Logged first, so the relayed settings are recorded although the next two lines answer them
  // without the default handling.
  message_log().add(window, message, wParam, lParam);
  // The base tells a set from a get and the rest is the kind, so setting kind 4 gives 1004 and
  // reading kind 5 gives 2005. Such an answer proves that the call went through to the keyboard.
  if (message == MSG_SOFT_KEYBOARD_SET) return 1000 + static_cast<LRESULT>(wParam);
  if (message == MSG_SOFT_KEYBOARD_GET) return 2000 + static_cast<LRESULT>(wParam);
  return DefaultWindowProc(window, message, wParam, lParam);
}

// The calls are made while an array of these is being filled, and a braced list is evaluated from
// left to right. The order of the rows is therefore the order of the calls, and later rows may
// depend on earlier ones.
struct Answer {
  const char* call;
  int result;
  int expected;
};

using SpecialWindowsTest = DesktopTest;

// With no keyboard registered the answer is -17, even for kinds such as 40 that are refused with
// another number once there is one. Reading kind 0 is the exception: it answers 0, meaning that no
// keyboard is there.
TEST_F(SpecialWindowsTest, WithoutASoftKeyboardTheSettingsAnswerTheirErrors) {
  ImeTargetInfo info{1, 10, 20, Rect{1, 2, 3, 4}};
  const Answer answers[] = {
      {"set kind 0", SetIMEStatus(0, 0), -17},      {"set kind 1", SetIMEStatus(1, 1), -17},
      {"set kind 5", SetIMEStatus(5, 1), -17},      {"get kind 0", GetIMEStatus(0), 0},
      {"get kind 1", GetIMEStatus(1), -17},         {"get kind 40", GetIMEStatus(40), -17},
      {"set target", SetIMETargetInfo(&info), -17}, {"get target", GetIMETargetInfo(&info), -17},
  };
  for (const Answer& a : answers) EXPECT_EQ(a.result, a.expected) << a.call;
}

TEST_F(SpecialWindowsTest, TheDesktopKeepsTheKeyboardStateAndRelaysTheRest) {
  HWND keyboard = Make(Rect{0, 500, 400, 700}, 0, EXSTYLE_ANY_OUTPUT, KeyboardProc);
  HWND other = Make(Rect{0, 0, 100, 100});
  ASSERT_EQ(RegisterIMEWindow(keyboard), 0);
  // Kinds 0, 1 and 2 are answered by the desktop itself, so none of the 1000 or 2000 numbers
  // appear for them. Kinds 4 and 32 are relayed, while -1, 33 and the setting of kind 5 are
  // refused with -13. The last rows leave the keyboard shown and kind 2 at 7, which the forwarding
  // check below builds on.
  const Answer answers[] = {
      {"second keyboard", RegisterIMEWindow(other), -15},
      {"set kind 0", SetIMEStatus(0, 3), 0},
      {"set kind 5", SetIMEStatus(5, 1), -13},
      {"set kind 33", SetIMEStatus(33, 1), -13},
      {"set kind -1", SetIMEStatus(-1, 1), -13},
      {"set kind 4", SetIMEStatus(4, 9), 1004},
      {"set kind 32", SetIMEStatus(32, 9), 1032},
      {"get kind 0", GetIMEStatus(0), 1},
      {"get kind 5", GetIMEStatus(5), 2005},
      {"get kind 33", GetIMEStatus(33), -13},
      {"show", SetIMEStatus(1, 1), 0},
      {"shown", GetIMEStatus(1), 1},
      {"store", SetIMEStatus(2, 7), 0},
      {"stored", GetIMEStatus(2), 7},
  };
  for (const Answer& a : answers) EXPECT_EQ(a.result, a.expected) << a.call;
  Settle();
  EXPECT_TRUE(Got(keyboard, MSG_SOFT_KEYBOARD_SHOW));

  ImeTargetInfo info{1, 10, 20, Rect{1, 2, 3, 4}};
  ASSERT_EQ(SetIMETargetInfo(&info), 0);
  ImeTargetInfo read{};
  ASSERT_EQ(GetIMETargetInfo(&read), 0);
  EXPECT_EQ(std::memcmp(&read, &info, sizeof info), 0);
  Settle();
  std::vector<LoggedMessage> forwarded;
  for (const LoggedMessage& m : Heard(keyboard))
    if (m.message == MSG_SOFT_KEYBOARD_SET_TARGET_INFO) forwarded.push_back(m);
  ASSERT_EQ(forwarded.size(), 1u) << "forwarded while the stored value is set";
  // The message carries a pointer, so the target is read through lParam and compared by content,
  // not by address.
  EXPECT_EQ(std::memcmp(reinterpret_cast<const ImeTargetInfo*>(forwarded[0].lParam), &info, sizeof info), 0);

  message_log().clear();
  // Setting kind 2 back to 0 stops the forwarding, so the same call that was forwarded above now
  // leaves no message. Setting kind 1 to 0 hides the keyboard.
  SetIMEStatus(2, 0);
  SetIMETargetInfo(&info);
  SetIMEStatus(1, 0);
  Settle();
  EXPECT_FALSE(Got(keyboard, MSG_SOFT_KEYBOARD_SET_TARGET_INFO));
  EXPECT_TRUE(Got(keyboard, MSG_SOFT_KEYBOARD_HIDE));
  // Tried while the real keyboard is still registered, so -16 means the wrong window and not an
  // empty place.
  EXPECT_EQ(UnregisterIMEWindow(other), -16);
  EXPECT_EQ(UnregisterIMEWindow(keyboard), 0);
}

TEST_F(SpecialWindowsTest, OneExtraWindowAtATime) {
  HWND extra = Make(Rect{0, 0, 100, 100});
  HWND other = Make(Rect{0, 0, 100, 100});
  // The answer is narrowed to int so that -1 compares equal to the expected value.
  auto send = [](int message, HWND window) {
    return static_cast<int>(SendMessage(__gui_hwnd_desktop, message, window, 0));
  };
  // A register call fails for a handle that is no window and while the place is taken. An
  // unregister call fails unless it names the window held, so repeating it gives -1. Once the
  // place is free, the window refused earlier is accepted.
  const Answer answers[] = {
      {"not a window", send(MSG_DESK_REGISTER_EXTRA_WINDOW, 12345), -1},
      {"register", send(MSG_DESK_REGISTER_EXTRA_WINDOW, extra), 0},
      {"a second one", send(MSG_DESK_REGISTER_EXTRA_WINDOW, other), -1},
      {"not the registered one", send(MSG_DESK_UNREGISTER_EXTRA_WINDOW, other), -1},
      {"unregister", send(MSG_DESK_UNREGISTER_EXTRA_WINDOW, extra), 0},
      {"again", send(MSG_DESK_UNREGISTER_EXTRA_WINDOW, extra), -1},
      {"the other now", send(MSG_DESK_REGISTER_EXTRA_WINDOW, other), 0},
      {"and away", send(MSG_DESK_UNREGISTER_EXTRA_WINDOW, other), 0},
  };
  for (const Answer& a : answers) EXPECT_EQ(a.result, a.expected) << a.call;
}

}  // namespace
}  // namespace desktop_test
