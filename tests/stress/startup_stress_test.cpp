// Start-up and shut-down of the system threads, over and over: every thread
// started is stopped by the shut-down, which waits for no time-out.
#include <gtest/gtest.h>

#include "lumgui.h"
#include "support/startup_fakes.h"
#include "support/test_app.h"
#include "window/window_access.h"

namespace {

TEST(StartupStress, StartAndShutDownRepeatedly) {
  startup_fakes::StartupStateGuard guard;
  test_app::caps().local_outputs = 1;
  for (int round = 0; round < 50; ++round) {
    startup_steps = startup_fakes::recording_steps("", true);
    ASSERT_EQ(InitGUI(), 0) << "round " << round;
    for (int i = 0; i < 20; ++i) PostMessage(desktop_window(), MSG_TIMER_FIRED, 0, 0);
    EXPECT_EQ(SendMessage(desktop_window(), MSG_TIMER_FIRED, 0, 0), 0);
    TerminateGUI(0);
  }
}

}  // namespace
