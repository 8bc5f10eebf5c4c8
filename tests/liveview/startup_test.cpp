// The application's start from the simulated device, and the live view's
// start: what it prints when a part of it cannot start, and the order of
// its prompts.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/app_startup.h"
#include "core/live/live_view.h"
#include "core/live/live_view_handlers.h"
#include "core/pages/app_messages.h"
#include "core/pages/formatting.h"
#include "core/pages/live_view_state.h"
#include "core/pages/worker_thread.h"
#include "liveview/live_view_fixture.h"
#include "support/temp_files.h"

namespace {

// The first tests write a record to the simulated device, run app_startup and read back the
// globals it fills: logins, pointer speed and date format. Both the record and the globals outlive
// a test, so TearDown puts them back. The thread test stands alone. The live view tests begin
// after the fixture has run the start-up prompts, so they read its message log or run one part of
// the start again.
class AppStartupTest : public AppGuiTest {
 protected:
  void TearDown() override {
    device_caps.local_outputs = 1;
    const DeviceInfo fresh{};
    set_device_info(&fresh);
    refresh_app_device_info();
    app_device_info.language = 1;
    AppGuiTest::TearDown();
  }
  void start_with(uint16_t scale, uint16_t threshold, uint8_t date_format = 0) {
    DeviceInfo info{};
    // The current record is read first, so that only the three fields set below differ from what
    // the device held.
    get_device_info(&info);
    info.pointer_scale = scale;
    info.pointer_threshold = threshold;
    info.date_format = date_format;
    set_device_info(&info);
    // A failed ASSERT leaves only this helper, not the test that called it, and it needs a
    // function that returns void.
    ASSERT_EQ(app_startup(), 1);
  }
};

TEST_F(AppStartupTest, BothOutputsHoldTheAdministratorWithALocalLogin) {
  device_caps.local_outputs = 2;
  // -2 is neither the user index nor the login id expected below, so the checks pass only if the
  // start really writes both outputs.
  output_login_id = {-2, -2};
  output_user_index = {-2, -2};
  start_with(1, 0);
  for (int output : {3, 1}) {
    EXPECT_EQ(get_output_user_index(output), 0) << output;
    EXPECT_EQ(get_output_login_id(output), -1) << output;
  }
  EXPECT_EQ(output_session[3].login_id, -1);
  EXPECT_STREQ(app_device_config.name,
               [] {
                 // The expected name is read from the device here. The lambda returns a string by
                 // value, and that temporary lives until the comparison is done, so its c_str()
                 // stays valid.
                 DeviceConfig fresh{};
                 get_device_config(&fresh);
                 return std::string(fresh.name);
               }()
                   .c_str());
  EXPECT_EQ(std::string(app_user_table[0].name), "admin");
}

TEST_F(AppStartupTest, APointerSpeedPairIsTakenOnlyWhenValid) {
  struct Case {
    uint16_t scale, threshold;
    int expect_scale, expect_threshold, changed;
  };
  const Case cases[] = {{2, 3, 5, 9, 0}, {4, 7, 4, 7, 1}, {6, 10, 6, 10, 1}, {0, 0, 5, 9, 0}};
  for (const Case& c : cases) {
    // No case carries the pair 5 and 9, so finding it afterwards means the device's pair was
    // refused: {2, 3} leaves 5, 9 and the flag at 0, while {4, 7} replaces both and sets the flag.
    MouseSpeedScale = 5;
    MouseSpeedThreshold = 9;
    MouseSpeedChanged = 0;
    start_with(c.scale, c.threshold);
    EXPECT_EQ(MouseSpeedScale, c.expect_scale) << c.scale << "," << c.threshold;
    EXPECT_EQ(MouseSpeedThreshold, c.expect_threshold) << c.scale << "," << c.threshold;
    EXPECT_EQ(MouseSpeedChanged, c.changed) << c.scale << "," << c.threshold;
  }
  LoadMouseSpeed();
  MouseSpeedChanged = 0;
}

TEST_F(AppStartupTest, TheDateFormatComesFromTheDevice) {
  // Each format differs from the one before it, so a value left over from the previous round would
  // fail.
  for (uint8_t format : {2, 1, 0}) {
    start_with(1, 0, format);
    EXPECT_EQ(current_date_format, format);
  }
}

TEST(DetachedThread, RunsTheRoutineAndSaysWhenNoThreadStarted) {
  // Static because a lambda passed as a plain function pointer cannot capture a local, and because
  // a detached thread may outlive the test body. 0 means not run yet, 1 a null argument, 2 any
  // other.
  static std::atomic<int> ran{0};
  ran = 0;
  EXPECT_EQ(start_detached_thread([](void* argument) -> void* {
              ran = argument == nullptr ? 1 : 2;
              return nullptr;
            }),
            0);
  // A detached thread cannot be joined, so its result is polled for, with up to 5000 sleeps of a
  // millisecond each.
  for (int i = 0; i < 5000 && ran == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  EXPECT_EQ(ran.load(), 1) << "the routine runs with a null argument";
  EXPECT_NE(start_detached_thread(nullptr), 0) << "no routine, no thread: not a success";
}

using LiveViewStartTest = LiveViewTest;

TEST_F(LiveViewStartTest, TheDiskQuestionFollowsTheFinishedFirstStepAndNoEndsThePrompts) {
  int step = -1, disk = -1;
  const auto& log = received();
  for (size_t i = 0; i < log.size(); ++i) {
    if (log[i].message == MSG_APP_STARTUP_STEP && step < 0) step = static_cast<int>(i);
    if (log[i].message == MSG_APP_DISK_CHECK && disk < 0) disk = static_cast<int>(i);
  }
  ASSERT_GE(step, 0);
  // With step at 0 or more, this also proves that the disk message was found, so both indexes
  // below are valid.
  ASSERT_GT(disk, step);
  // The log notes the enabled state before the live view handles the message, so this is the state
  // on arrival.
  EXPECT_FALSE(log[step].enabled) << "the live view is disabled until the first step";
  EXPECT_TRUE(log[disk].enabled);
  EXPECT_TRUE(IsWindowEnabled(live_view()));
  EXPECT_EQ(get_output_view_mode(current_output), VIEW_MODE_LIVE);
  EXPECT_EQ(output_copy(output_idle_lock_enabled, current_output), 1);
  ASSERT_FALSE(box_texts.empty());
  EXPECT_NE(std::find(box_texts.begin(), box_texts.end(), caption("preview", "checkdisk_hint")), box_texts.end());
}

// Yes to the disk question runs a check that finds nothing here, and says so.
TEST_F(LiveViewStartTest, YesToTheDiskQuestionSaysTheCheckFoundNoDisk) {
  with_live_box([&] { start_disk_check(live_view()); }, DLG_ID_OK);
  EXPECT_TRUE(box_seen);
  EXPECT_NE(std::find(box_texts.begin(), box_texts.end(), caption("preview", "checkdisk_none")), box_texts.end());
  EXPECT_EQ(get_output_view_mode(current_output), VIEW_MODE_LIVE);
}

TEST_F(LiveViewStartTest, WithoutASoftKeyboardPictureTheStartSaysSoAndGoesOn) {
  const std::string skb = "../guiRes/tarsaRes/sysres/skb/";
  testsupport::TempDir dir;
  // The pictures are looked up under "../guiRes", relative to the working directory. A bin
  // directory beside the copied tree makes the same path lead to the copy, which lacks one
  // picture.
  std::filesystem::create_directories(dir.file("bin"));
  std::filesystem::create_directories(dir.file("guiRes/tarsaRes/sysres/skb"));
  for (const auto& entry : std::filesystem::directory_iterator(skb))
    if (entry.path().filename() != "en_kdb_bkg.png")
      std::filesystem::copy_file(entry.path(),
                                 dir.file("guiRes/tarsaRes/sysres/skb/" + entry.path().filename().string()));
  if (SoftKeyboardWindow != HWND_INVALID && SoftKeyboardWindow != 0) {
    // The thread is read before the close, while the window still exists; the join makes sure the
    // old keyboard is gone before the start tries to make a new one.
    pthread_t thread = GetMainWinThread(SoftKeyboardWindow);
    SendMessage(SoftKeyboardWindow, MSG_CLOSE_REQUEST, 0, 0);
    pthread_join(thread, nullptr);
  }
  std::string printed;
  {
    // The change of directory lasts until the end of this block, so the checks below run in the
    // original one again.
    testsupport::ScopedChdir in(dir.file("bin"));
    testing::internal::CaptureStdout();
    initMenuMain(live_view());
    printed = testing::internal::GetCapturedStdout();
  }
  EXPECT_NE(printed.find("initMenuMain::GBIMEWindow error\n"), std::string::npos) << printed;
  EXPECT_EQ(printed.find("bubbletipWindow error"), std::string::npos) << printed;
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
  EXPECT_NE(get_right_menu(main_output), 0u) << "the start went on after the message";
}

}  // namespace
