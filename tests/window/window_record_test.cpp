// The full window records under the message layer's registry.
#include "window/window_record.h"

#include <gtest/gtest.h>

#include "lumgui.h"

namespace {

LRESULT answer_with_style(HWND window, int message, WPARAM, LPARAM) {
  auto* record = registered_window(window);
  return message == MSG_FIRST_APP_MESSAGE ? static_cast<int>(record->style & 0xFFFF) : 0;
}

// A main window with one control, registered as live for the test's length.
class WindowRecordTest : public ::testing::Test {
 protected:
  void SetUp() override {
    CreateThreadMap();
    thread_ = CreateThreadMsgQueue();
    ASSERT_NE(thread_, nullptr);
    main_.type = kWindowLive;
    main_.style = STYLE_VISIBLE | 0x11;
    main_.proc = answer_with_style;
    main_.queue = thread_->queue;
    main_.thread = thread_->thread;
    control_.type = kWindowLive;
    control_.style = STYLE_CHILD | STYLE_VISIBLE | 0x22;
    control_.proc = answer_with_style;
    control_.parent = &main_;
    control_.main_window = &main_;
    main_.first_child = &control_;
    register_window(&main_);
    register_window(&control_);
  }
  void TearDown() override {
    unregister_window(&control_);
    unregister_window(&main_);
    FreeThreadMsgQueue(thread_);
    DestroyThreadMap();
  }

  GuiThreadRecord* thread_ = nullptr;
  MainWindow main_;
  ControlWindow control_;
};

TEST_F(WindowRecordTest, RecordsAreReachedThroughTheirHandles) {
  EXPECT_EQ(main_.kind, kKindMainWindow);
  EXPECT_EQ(control_.kind, kKindControl);
  EXPECT_EQ(main_.clip_info, main_.own_clip_info.get());
  EXPECT_EQ(main_.menu_alpha_slot, -1);
  EXPECT_EQ(SendMessage(handle_of(&main_), MSG_FIRST_APP_MESSAGE, 0, 0), 0x11);
  EXPECT_EQ(SendMessage(handle_of(&control_), MSG_FIRST_APP_MESSAGE, 0, 0), 0x22);
  WindowRoute route;
  ASSERT_TRUE(window_route(handle_of(&control_), &route));
  EXPECT_EQ(route.main_window, handle_of(&main_));
  EXPECT_EQ(route.queue, thread_->queue);
}

TEST_F(WindowRecordTest, OnlyLiveRecordsAreValid) {
  WindowRoute route;
  EXPECT_FALSE(window_route(0, &route));
  EXPECT_FALSE(window_route(HWND_INVALID, &route));
  EXPECT_EQ(SendMessage(HWND_INVALID, MSG_FIRST_APP_MESSAGE, 0, 0), -1);

  // A destroyed main window keeps its record but is no longer valid.
  main_.type = kWindowDestroyed;
  EXPECT_FALSE(window_route(handle_of(&main_), &route));
  EXPECT_EQ(SendMessage(handle_of(&main_), MSG_FIRST_APP_MESSAGE, 0, 0), -1);
  main_.type = kWindowLive;

  // A record that left the registry is a stale handle, whatever it holds.
  unregister_window(&control_);
  EXPECT_EQ(SendMessage(handle_of(&control_), MSG_FIRST_APP_MESSAGE, 0, 0), -1);
  register_window(&control_);
}

// A record registered again at the same address, as a new window in the
// memory of a destroyed one is, answers only to its new handle.
TEST_F(WindowRecordTest, ARecordRegisteredAgainAnswersOnlyToItsNewHandle) {
  HWND first = handle_of(&control_);
  for (int round = 0; round < 3; ++round) {
    const HWND old = handle_of(&control_);
    unregister_window(&control_);
    register_window(&control_);
    const HWND now = handle_of(&control_);
    EXPECT_NE(now, old);
    EXPECT_NE(now, first);
    EXPECT_EQ(SendMessage(old, MSG_FIRST_APP_MESSAGE, 0, 0), -1) << "round " << round;
    EXPECT_EQ(SendMessage(now, MSG_FIRST_APP_MESSAGE, 0, 0), 0x22);
    EXPECT_FALSE(IsWindow(old));
  }
  EXPECT_EQ(SendMessage(first, MSG_FIRST_APP_MESSAGE, 0, 0), -1);
}

}  // namespace
