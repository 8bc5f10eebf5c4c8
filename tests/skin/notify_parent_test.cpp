/*
 * Checks how a control's notice travels through NotifyParentEx: either as a queued
 * MSG_ITEM_COMMAND to the direct parent, or straight to a callback set on the control. The windows
 * are nested main_, control_, inner_, so that a parent can be a main window or another control.
 * Queued commands reach the message log once PumpMessages runs, and callback notices land in the
 * shared notices list; SetUp empties both.
 */
#include <vector>

#include "support/gui_session.h"

namespace {

struct Notice {
  HWND control;
  LPARAM id;
  int code;
  DWORD data;
  bool operator==(const Notice&) const = default;
};
std::vector<Notice> notices;
// The answer depends on the code, 43 for code 3, so a test can tell that it came from here.
LRESULT RecordNotice(HWND control, LPARAM id, int code, DWORD data) {
  notices.push_back({control, id, code, data});
  return 40 + code;
}

class NotifyParentTest : public GuiSessionTest {
 protected:
  void SetUp() override {
    GuiSessionTest::SetUp();
    RegisterLoggingClass("notifytest");
    main_ = MakeMainWindow(Rect{100, 100, 300, 250});
    control_ = CreateWindowEx("notifytest", "", STYLE_VISIBLE, 0, 7, 10, 10, 100, 80, main_, 0);
    inner_ = CreateWindowEx("notifytest", "", STYLE_VISIBLE, 0, 8, 5, 5, 20, 20, control_, 0);
    ASSERT_NE(inner_, HWND_INVALID);
    // Creating the windows may leave messages behind; they are pumped out before the logs are
    // cleared.
    PumpMessages(main_);
    message_log().clear();
    notices.clear();
  }
  void TearDown() override { DestroyAndCleanUp(main_); }

  // The case loop calls this twice a round and relies on take() leaving the log empty for the next
  // count.
  std::vector<LoggedMessage> Commands() {
    std::vector<LoggedMessage> found;
    for (const LoggedMessage& m : message_log().take())
      if (m.message == MSG_ITEM_COMMAND) found.push_back(m);
    return found;
  }

  HWND main_ = 0, control_ = 0, inner_ = 0;
};

TEST_F(NotifyParentTest, TheParentGetsAQueuedCommandWithCodeAndId) {
  struct Case {
    const char* name;
    HWND* control;
    LPARAM id;
    int code;
    HWND* parent;
    WPARAM wParam;
  };
  // The code goes into the high word and the id into the low one: code 2 with id 0x12345 gives
  // 0x20000 + 0x2345 = 0x22345.
  const Case cases[] = {
      {"control in the main window", &control_, 7, 3, &main_, 0x30007},
      {"control in a control", &inner_, 8, 0x700, &control_, 0x7000008},
      {"the id keeps its low 16 bits", &control_, 0x12345, 2, &main_, 0x22345},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NotifyParentEx(*c.control, c.id, c.code, 99), 0) << c.name;
    EXPECT_TRUE(Commands().empty()) << c.name << ": queued, not sent";
    PumpMessages(main_);
    std::vector<LoggedMessage> commands = Commands();
    ASSERT_EQ(commands.size(), 1u) << c.name;
    EXPECT_EQ(commands[0].window, *c.parent) << c.name;
    EXPECT_EQ(commands[0].wParam, c.wParam) << c.name;
    EXPECT_EQ(commands[0].lParam, LPARAM(*c.control)) << c.name << ": the control, not the data";
  }
}

TEST_F(NotifyParentTest, ACallbackTakesTheNoticeWithItsDataInsteadOfTheParent) {
  SetNotificationCallback(control_, RecordNotice);
  EXPECT_EQ(NotifyParentEx(control_, 7, 3, 99), 43) << "the callback's answer";
  EXPECT_EQ(notices, (std::vector<Notice>{{control_, 7, 3, 99}}));
  PumpMessages(main_);
  EXPECT_TRUE(Commands().empty());
}

TEST_F(NotifyParentTest, NothingLeavesAControlOfADisabledMainWindow) {
  SetNotificationCallback(inner_, RecordNotice);
  IncludeWindowStyle(main_, STYLE_DISABLED);
  NotifyParentEx(control_, 7, 3, 99);
  // inner_ sits two levels below the disabled window, so looking at its direct parent would not be
  // enough.
  EXPECT_EQ(NotifyParentEx(inner_, 8, 3, 99), 0);
  ExcludeWindowStyle(main_, STYLE_DISABLED);
  PumpMessages(main_);
  EXPECT_TRUE(Commands().empty());
  EXPECT_TRUE(notices.empty()) << "not even the callback";

  IncludeWindowStyle(control_, STYLE_DISABLED);
  NotifyParentEx(inner_, 8, 3, 99);
  EXPECT_EQ(notices.size(), 1u) << "a disabled parent control does not stop it";
}

TEST_F(NotifyParentTest, HandlesThatAreNoControlNotifyNobody) {
  for (HWND nobody : {HWND(0), HWND_INVALID}) NotifyParentEx(nobody, 1, 1, 1);
  PumpMessages(main_);
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
