// Keys posted to the desktop reach the active window of the current output,
// with the Alt keys, Ctrl+Alt, the power key and a disabled window handled
// on the way.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "desktop/desktop_fixture.h"
#include "lumgui/desktop.h"
#include "support/desktop_check.h"
#include "support/test_app.h"

namespace desktop_test {
namespace {

// Each test makes windows through the fixture, posts keys with Key, waits in Settle until the
// desktop has handled them, and then reads the messages a window logged, cut down to the key
// messages. Settle has to come before any reading of the log, since posting only queues the keys.
// The tests also share process-wide state with the desktop, such as PowerKeyDownFlag, the language
// switch state and the switch-key flag, so they set it before posting and check or restore it
// afterwards.
constexpr WPARAM kEscape = 1;
constexpr WPARAM kBackspaceKey = 14;
constexpr WPARAM kTab = 15;
constexpr WPARAM kLeftAlt = 56;
constexpr WPARAM kRightAlt = 100;
constexpr WPARAM kPower = 120;
constexpr WPARAM kSwitch = 157;
constexpr LPARAM kLeftAltDown = 0x08;
constexpr LPARAM kLeftCtrlDown = 0x20;

// Relies on the message numbering: whatever lies from MSG_KEY_PRESSED to MSG_KEY_REPEATED counts,
// and the tests below expect MSG_CHARACTER and both Alt messages to be inside that range.
bool is_key_message(int message) { return message >= MSG_KEY_PRESSED && message <= MSG_KEY_REPEATED; }

// Keeps the order of arrival, which the tests index into.
std::vector<LoggedMessage> keys_heard(const std::vector<LoggedMessage>& heard) {
  std::vector<LoggedMessage> keys;
  for (const LoggedMessage& m : heard)
    if (is_key_message(m.message)) keys.push_back(m);
  return keys;
}

// Records what the desktop gives the window and keeps the shutdown question
// and the keys from the default handling, which would ask the user and lower
// PowerKeyDownFlag again.
LRESULT RecordOnlyProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  // Logged before the early return, so the messages kept from the default handling still show up
  // in Got and Heard.
  message_log().add(window, message, wParam, lParam);
  if (message == MSG_ASK_SHUTDOWN || is_key_message(message)) return 0;
  return DefaultWindowProc(window, message, wParam, lParam);
}

class KeyRoutingTest : public DesktopTest {
 protected:
  // Posts a full Alt+Tab but does not wait, so callers must Settle. Tab carries the Alt bit both
  // ways, while the release of Alt itself has status 0 because the key is up by then.
  static void AltTab() {
    Key(MSG_KEY_PRESSED, kLeftAlt, kLeftAltDown);
    Key(MSG_KEY_PRESSED, kTab, kLeftAltDown);
    Key(MSG_KEY_RELEASED, kTab, kLeftAltDown);
    Key(MSG_KEY_RELEASED, kLeftAlt, 0);
  }
};

TEST_F(KeyRoutingTest, AKeyReachesTheActiveWindowUnchanged) {
  // This handle is not kept; the end of the test reads it back as windows_[0] to show that the
  // inactive window heard nothing.
  Make(Rect{0, 0, 100, 100});
  HWND active = Make(Rect{200, 0, 300, 100});
  ASSERT_EQ(GetActiveWindow(), active);
  // The status 0x100 serves as a marker: finding it in all three lParams shows that the desktop
  // passed it through.
  Key(MSG_KEY_PRESSED, kLetterA, 0x100);
  Key(MSG_CHARACTER, 'a', 0x100);
  Key(MSG_KEY_RELEASED, kLetterA, 0x100);
  Settle();
  std::vector<LoggedMessage> keys = keys_heard(Heard(active));
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].message, MSG_KEY_PRESSED);
  EXPECT_EQ(keys[1].message, MSG_CHARACTER);
  EXPECT_EQ(keys[2].message, MSG_KEY_RELEASED);
  for (const LoggedMessage& m : keys) EXPECT_EQ(m.lParam, 0x100u);
  EXPECT_TRUE(keys_heard(Heard(windows_[0])).empty());
}

TEST_F(KeyRoutingTest, NoInputReachesAnyWindowWhileTheLanguageSwitches) {
  HWND below = Make(Rect{0, 0, 100, 100});
  HWND active = Make(Rect{200, 0, 300, 100});
  // Stays set until Settle returns. Lowered any earlier, keys still in the queue would be handled
  // with the switch already over and would reach the window.
  SetLangSwitchState(1);
  Key(MSG_KEY_PRESSED, kLetterA);
  Key(MSG_CHARACTER, 'a');
  Key(MSG_KEY_RELEASED, kLetterA);
  // The power key is held back as well, which the flag still being 0 at the end shows.
  Key(MSG_KEY_PRESSED, kPower);
  // The point 50,50 lies in the lower window only, so a press that got through would activate that
  // window and fail the check on the active one.
  for (int message :
       {MSG_POINTER_MOVED, MSG_LEFT_BUTTON_PRESSED, MSG_LEFT_BUTTON_RELEASED, MSG_RIGHT_BUTTON_PRESSED, MSG_WHEEL_DOWN})
    Pointer(message, 50, 50);
  Settle();
  SetLangSwitchState(0);
  for (HWND w : {below, active})
    for (const LoggedMessage& m : Heard(w))
      EXPECT_FALSE(is_key_message(m.message) || (m.message >= MSG_RAW_LEFT_PRESSED && m.message <= MSG_RAW_WHEEL_UP) ||
                   m.message == MSG_CHILD_CLICKED)
          << "window " << (w == below ? "below" : "active") << " got " << m.message;
  EXPECT_EQ(GetActiveWindow(), active) << "the press over the lower window was dropped";
  EXPECT_EQ(PowerKeyDownFlag.load(), 0);
}

TEST_F(KeyRoutingTest, AnAltKeyAloneGivesAltReleasedWithItsCode) {
  HWND active = Make(Rect{0, 0, 100, 100});
  for (WPARAM alt : {kLeftAlt, kRightAlt}) {
    // Cleared for each key, so that a count of one means this Alt key's release alone and not a
    // leftover from the turn before.
    message_log().clear();
    Key(MSG_KEY_PRESSED, alt, kLeftAltDown);
    Key(MSG_KEY_RELEASED, alt, 0);
    Settle();
    std::vector<LoggedMessage> keys = keys_heard(Heard(active));
    ASSERT_EQ(keys.size(), 1u) << alt;
    EXPECT_EQ(keys[0].message, MSG_ALT_KEY_RELEASED);
    EXPECT_EQ(keys[0].wParam, alt);
  }
}

TEST_F(KeyRoutingTest, AKeyWhileAltIsHeldBecomesAnAltKey) {
  HWND active = Make(Rect{0, 0, 100, 100});
  // Alt's press is not delivered by itself. The letter then arrives as an Alt press and an Alt
  // release, and Alt's own release follows as a third message with code 56.
  Key(MSG_KEY_PRESSED, kLeftAlt, kLeftAltDown);
  Key(MSG_KEY_PRESSED, kLetterA, kLeftAltDown);
  Key(MSG_KEY_RELEASED, kLetterA, kLeftAltDown);
  Key(MSG_KEY_RELEASED, kLeftAlt, 0);
  Settle();
  std::vector<LoggedMessage> keys = keys_heard(Heard(active));
  ASSERT_EQ(keys.size(), 3u);
  EXPECT_EQ(keys[0].message, MSG_ALT_KEY_PRESSED);
  EXPECT_EQ(keys[0].wParam, kLetterA);
  EXPECT_EQ(keys[1].message, MSG_ALT_KEY_RELEASED) << "the letter's release ends the Alt state";
  EXPECT_EQ(keys[1].wParam, kLetterA);
  EXPECT_EQ(keys[2].message, MSG_ALT_KEY_RELEASED);
  EXPECT_EQ(keys[2].wParam, kLeftAlt);
}

TEST_F(KeyRoutingTest, AltTabWithNoFurtherWindowDoesNothing) {
  HWND only = Make(Rect{0, 0, 100, 100});
  // All four messages are used up by the desktop even though there is nothing to switch to, so the
  // window must not see a stray Tab or Alt release.
  AltTab();
  Settle();
  EXPECT_EQ(GetActiveWindow(), only);
  EXPECT_TRUE(keys_heard(Heard(only)).empty()) << "Tab and both Alt messages are dropped";
}

TEST_F(KeyRoutingTest, AltTabMovesDownTheListWithoutWrapping) {
  HWND bottom = Make(Rect{0, 0, 100, 100});
  HWND disabled = Make(Rect{0, 0, 100, 100});
  HWND top = Make(Rect{0, 0, 100, 100});
  EnableWindow(disabled, 0);
  // The stack is now top, disabled, bottom. The search starts below the active window, skips the
  // disabled one and finds bottom, which is raised to give bottom, top, disabled.
  SetActiveWindow(top);
  AltTab();
  Settle();
  EXPECT_EQ(GetActiveWindow(), bottom) << "the disabled window is passed over";
  EXPECT_EQ(StackingOrder(), (std::vector<HWND>{bottom, top, disabled})) << "and the window found is raised";
  // Activates top without raising it, so the order stays bottom, top, disabled. Below top there is
  // only the disabled window, and the search ends there instead of going round to bottom.
  SetActiveWindow(top);
  AltTab();
  Settle();
  EXPECT_EQ(GetActiveWindow(), top) << "only the disabled window follows: no wrap to the top";
  EXPECT_EQ(StackingOrder().front(), bottom);
  for (HWND w : windows_) EXPECT_TRUE(keys_heard(Heard(w)).empty());
}

TEST_F(KeyRoutingTest, AltEscapeAsksTheActiveWindowToClose) {
  HWND active = Make(Rect{0, 0, 100, 100});
  Key(MSG_KEY_PRESSED, kLeftAlt, kLeftAltDown);
  // The close request comes from the press of Escape with the Alt bit set; the active window gets
  // it in place of any key message, including the two releases.
  Key(MSG_KEY_PRESSED, kEscape, kLeftAltDown);
  Key(MSG_KEY_RELEASED, kEscape, kLeftAltDown);
  Key(MSG_KEY_RELEASED, kLeftAlt, 0);
  Settle();
  EXPECT_TRUE(Got(active, MSG_CLOSE_REQUEST));
  EXPECT_TRUE(keys_heard(Heard(active)).empty());
}

TEST_F(KeyRoutingTest, CtrlAltWithAnyKeyButBackspaceIsDropped) {
  HWND active = Make(Rect{0, 0, 100, 100});
  // Three pairings of a Ctrl bit with an Alt bit, 0x28, 0x14 and 0x24. The braces give each
  // element the type LPARAM, because the list in a range-for needs one common type.
  for (LPARAM status : {kLeftCtrlDown | kLeftAltDown, LPARAM{0x10 | 0x04}, LPARAM{0x20 | 0x04}}) {
    Key(MSG_KEY_PRESSED, kLetterA, status);
    // Tab and Escape are tried too, since with Alt alone the desktop gives them a meaning of their
    // own.
    Key(MSG_KEY_PRESSED, kTab, status);
    Key(MSG_KEY_PRESSED, kEscape, status);
  }
  Settle();
  EXPECT_TRUE(keys_heard(Heard(active)).empty());
}

TEST_F(KeyRoutingTest, AKeyForADisabledActiveWindowRingsTheBell) {
  HWND active = Make(Rect{0, 0, 100, 100});
  EnableWindow(active, 0);
  // A disabled window can still be made active, and the next line makes sure of it; otherwise the
  // key would be tested against some other target.
  SetActiveWindow(active);
  ASSERT_EQ(GetActiveWindow(), active);
  // The capture has to span Settle, because the bell is written when the desktop handles the key
  // and not when it is posted.
  testing::internal::CaptureStdout();
  Key(MSG_KEY_PRESSED, kLetterA);
  Settle();
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\a");
  EXPECT_TRUE(keys_heard(Heard(active)).empty());
}

TEST_F(KeyRoutingTest, ThePowerKeyAsksThePreviewUnlessAQuestionIsOpen) {
  HWND preview = Make(Rect{0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_PREVIEW, RecordOnlyProc);
  HWND page = Make(Rect{100, 100, 300, 300}, STYLE_VISIBLE, 0, RecordOnlyProc);
  ASSERT_EQ(GetActiveWindow(), page);
  // Stands for a question box that is already open. While the flag is 1, both the press and the
  // release of the power key are dropped.
  SetPowerKeyDownFlag(1);
  Key(MSG_KEY_PRESSED, kPower);
  Key(MSG_KEY_RELEASED, kPower);
  Settle();
  EXPECT_FALSE(Got(preview, MSG_ASK_SHUTDOWN)) << "a question box is open";
  EXPECT_TRUE(keys_heard(Heard(page)).empty());

  // With the flag at 0 the press sends the question to the preview and raises the flag to 1. It
  // stays 1 because RecordOnlyProc keeps the question from the default handling. The log is not
  // cleared here, which works because the first half left no key in the page's log.
  SetPowerKeyDownFlag(0);
  Key(MSG_KEY_PRESSED, kPower);
  Key(MSG_KEY_RELEASED, kPower);
  Settle();
  EXPECT_TRUE(Got(preview, MSG_ASK_SHUTDOWN));
  EXPECT_EQ(PowerKeyDownFlag.load(), 1);
  std::vector<LoggedMessage> keys = keys_heard(Heard(page));
  ASSERT_EQ(keys.size(), 1u) << "the press goes on to the active window, the release is dropped";
  EXPECT_EQ(keys[0].message, MSG_KEY_PRESSED);
  EXPECT_EQ(keys[0].wParam, kPower);
}

TEST_F(KeyRoutingTest, ThePowerKeyWaitsForAPendingResolutionAtStartUp) {
  HWND preview = Make(Rect{0, 0, 1024, 768}, STYLE_VISIBLE, EXSTYLE_PREVIEW);
  TestApplication::SetViewMode(test_app::main_output(), 1);
  // The pending mark must stay up until Settle returns, since the desktop looks at it when it
  // handles the key. The question is then not asked and the flag stays 0.
  test_app::store(*GetAppServices().resolution_change_pending, 1);
  Key(MSG_KEY_PRESSED, kPower);
  Settle();
  test_app::store(*GetAppServices().resolution_change_pending, 0);
  EXPECT_FALSE(Got(preview, MSG_ASK_SHUTDOWN));
  EXPECT_EQ(PowerKeyDownFlag.load(), 0);
}

TEST_F(KeyRoutingTest, TheSwitchKeyOnOneOutputOnlyTellsTheLiveView) {
  HWND active = Make(Rect{0, 0, 100, 100});
  // A plain integer that the desktop changes while the test runs, which is why it is read through
  // atomic_ref and written with store.
  int32_t& pressed = *GetAppServices().switch_key_pressed;
  struct Case {
    int view_mode;
    // In view mode 0 the desktop keeps the key and sets the flag to 1. In view mode 2 the window
    // hears one of the two messages and the flag stays 0.
    bool reaches_window;
  } cases[] = {{0, false}, {2, true}};
  for (const Case& c : cases) {
    message_log().clear();
    test_app::store(pressed, 0);
    TestApplication::SetViewMode(test_app::main_output(), c.view_mode);
    Key(MSG_KEY_PRESSED, kSwitch);
    Key(MSG_KEY_RELEASED, kSwitch);
    Settle();
    EXPECT_EQ(keys_heard(Heard(active)).size(), c.reaches_window ? 1u : 0u) << "view mode " << c.view_mode;
    EXPECT_EQ(std::atomic_ref<int32_t>(pressed).load(), c.reaches_window ? 0 : 1) << "view mode " << c.view_mode;
  }
  Pointer(MSG_LEFT_BUTTON_PRESSED, 50, 50);
  Pointer(MSG_LEFT_BUTTON_RELEASED, 50, 50);
  // Set only after the click, so the wheel message is the one that has to clear it.
  test_app::store(pressed, 1);
  Pointer(MSG_WHEEL_UP, 50, 50);
  Settle();
  EXPECT_EQ(std::atomic_ref<int32_t>(pressed).load(), 0) << "pointer input clears it";
}

TEST_F(KeyRoutingTest, AShownSoftKeyboardTakesTheKeysUntilItIsHidden) {
  HWND active = Make(Rect{0, 0, 100, 100});
  // Made without STYLE_VISIBLE, because the keys go to the keyboard only while it is shown.
  HWND keyboard = Make(Rect{0, 500, 400, 700}, 0, EXSTYLE_ANY_OUTPUT);
  ASSERT_EQ(RegisterIMEWindow(keyboard), 0);
  ShowWindow(keyboard, SHOW_CMD_SHOW);
  Settle();
  // Drops what showing the keyboard logged. From here the first letter goes to the keyboard, 156
  // goes there too and hides it, and the second letter reaches the page.
  message_log().clear();
  Key(MSG_KEY_PRESSED, kLetterA);
  // Hides the keyboard and stays the keyboard's: a page would take it for
  // its next tab.
  Key(MSG_KEY_PRESSED, 156);
  Key(MSG_KEY_PRESSED, kLetterA);
  Settle();
  std::vector<LoggedMessage> to_keyboard = keys_heard(Heard(keyboard));
  ASSERT_EQ(to_keyboard.size(), 2u);
  EXPECT_EQ(to_keyboard[0].wParam, kLetterA);
  EXPECT_EQ(to_keyboard[1].wParam, 156u);
  EXPECT_TRUE(Got(keyboard, MSG_SOFT_KEYBOARD_HIDE));
  EXPECT_FALSE(IsWindowVisible(keyboard));
  const std::vector<LoggedMessage> to_page = keys_heard(Heard(active));
  ASSERT_EQ(to_page.size(), 1u);
  EXPECT_EQ(to_page[0].wParam, kLetterA);
  // Only one keyboard can be registered at a time, so leaving this one in place would make a later
  // registration fail.
  EXPECT_EQ(UnregisterIMEWindow(keyboard), 0);
}

// The shut-down frees the tables the desktop thread runs on, so the process
// has to end with it; a thread still running over them would fail under
// the address sanitizer instead of ending with the status.
TEST(DesktopEmergencyExitDeathTest, CtrlAltBackspaceEndsTheProcessAfterTheShutDown) {
  // Runs the child as a fresh start of the test program instead of a bare fork, which matters in a
  // process that may have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child builds its own GuiSession, which is why this is a plain TEST without the fixture.
  // The sleep is only a deadline: if the key does not end the process within 20 seconds, the child
  // leaves with status 0 and the expected status 1 is missed.
  EXPECT_EXIT(
      {
        GuiSession session;
        PostMessage(__gui_hwnd_desktop, MSG_KEY_PRESSED, kBackspaceKey, kLeftCtrlDown | kLeftAltDown);
        std::this_thread::sleep_for(std::chrono::seconds(20));
        std::_Exit(0);
      },
      testing::ExitedWithCode(1), "");
}

}  // namespace
}  // namespace desktop_test
