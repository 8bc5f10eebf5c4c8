// The wizard's last steps: the road from the network step with and without
// the disk-mode capability, the disk step's row and refusals, the empty
// camera list, the record step's end and question, the disk-mode step's
// restart question, and a whole run from the start-up step to the live view.
#include <gtest/gtest.h>

#include <vector>

#include "core/device.h"
#include "core/live_view_handlers.h"
#include "core/outputs.h"
#include "core/page_visits.h"
#include "core/rights.h"
#include "lumgui/listview.h"
#include "network/startnetset.h"
#include "record/disk_list.h"
#include "record/disk_menu.h"
#include "record/manual_record_page.h"
#include "serialspare/serialspare_fixture.h"
#include "system/startup_wizard.h"
#include "system/wizard_last_steps.h"
#include "system/wizard_steps.h"

namespace {

constexpr int kOk = 4097;
constexpr int kPasswordOld = 0x4020;

std::vector<int> allday_calls;
int record_allday_call(int, int kind) {
  allday_calls.push_back(kind);
  return 1;
}

class WizardStepTest : public SystemPageTest {
 protected:
  void SetUp() override {
    SystemPageTest::SetUp();
    set_output_login(-1, 0, main_output);
    enter_wizard_mode(main_output);
    allday_calls.clear();
    allday_record_setter = record_allday_call;
  }
  void TearDown() override {
    allday_record_setter = set_allday_record;
    output_view_mode = {0, 0};
    output_idle_lock_enabled = {1, 1};
    PowerKeyDownFlag = 0;
    SystemPageTest::TearDown();
  }
  // Opens a step over the page and runs inside in its loop; the step is
  // closed afterwards unless inside ended it.
  void with_step(const std::function<int(HWND)>& open, const std::function<void(HWND step)>& inside) {
    bool ran = false;
    then([&] {
      const HWND step = top_modal();
      inside(step);
      ran = true;
      if (IsWindow(step)) SendMessage(step, MSG_CLOSE_REQUEST, 0, 0);
    });
    open(page());
    EXPECT_TRUE(ran);
  }
  static std::string caption_of(HWND window) {
    const char* text = GetWindowCaption(window);
    return text ? text : "";
  }
  static bool wizard_ended() { return get_output_view_mode(main_output) == VIEW_MODE_LIVE; }
};

TEST_F(WizardStepTest, TheNetworkStepGoesOnToTheDiskStepOrFirstToTheDiskMode) {
  for (bool disk_mode : {false, true}) {
    init_page_visit_table();
    device_caps.storage_flags = disk_mode ? (device_caps.storage_flags | EXTRA_DISK_MODE) : 6;
    std::vector<std::string> seen;
    then([&] {
      const HWND network = top_modal();
      then([&] {
        const HWND first = top_modal();
        seen.push_back(caption_of(first));
        if (disk_mode) {
          then([&] {
            seen.push_back(caption_of(top_modal()));
            command(top_modal(), WIZARD_PREVIOUS_ID);
          });
          command(first, STARTDISKMODE_NEXT);
          command(first, STARTDISKMODE_PREV);
        } else {
          command(first, WIZARD_PREVIOUS_ID);
        }
      });
      command(network, WIZARD_NEXT_ID);
      SendMessage(network, MSG_CLOSE_REQUEST, 0, 0);
    });
    open_startnetset(page());
    if (disk_mode) {
      EXPECT_EQ(seen, (std::vector<std::string>{caption("startdiskmode", "win_startdiskmode"),
                                                caption("startdisk", "win_startdisk")}));
      EXPECT_EQ(visits_of(main_output, 6), 1) << "the disk step's previous";
      EXPECT_EQ(visits_of(main_output, STARTDISKMODE_VISIT), 1);
    } else {
      EXPECT_EQ(seen, (std::vector<std::string>{caption("startdisk", "win_startdisk")}));
      EXPECT_EQ(visits_of(main_output, 6), 0);
      EXPECT_EQ(visits_of(main_output, STARTDISKMODE_VISIT), 0);
    }
    EXPECT_EQ(visits_of(main_output, STARTNETSET_VISIT), 2) << "the network step's own and the way back";
    EXPECT_EQ(visits_of(main_output, STARTDISK_VISIT), 1);
  }
}

TEST_F(WizardStepTest, TheDiskStepShowsTheSimulatedDiskAndRefusesToInitialiseIt) {
  with_step(open_startdisk, [&](HWND step) {
    EXPECT_EQ(diskmenu_page, step);
    EXPECT_EQ(device_notice_window, step);
    const HWND list = GetDlgItem(step, STARTDISK_LIST);
    ASSERT_EQ(row_count(list), 1);
    const std::string expected[] = {"1",
                                    "0MB",
                                    caption("disk_base", "disk_status_normal"),
                                    caption("disk_base", "disk_attr_readonly"),
                                    "Unknown Type Value: 0",
                                    "0MB"};
    for (int column = 0; column < 6; ++column) EXPECT_EQ(cell_text(list, 0, column), expected[column]) << column;
    EXPECT_NE(box_of(step, STARTDISK_INIT).find(caption("commons", "itemselect")), std::string::npos);
    // Key 154 on the list checks the highlighted row.
    SetFocusChild(list);
    SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
    SendMessage(step, MSG_KEY_PRESSED, 154, 0);
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 0, 0), 1);
    EXPECT_NE(box_of(step, STARTDISK_INIT).find(caption("disk_base", "readonlydisk")), std::string::npos);
    SendMessage(step, MSG_KEY_PRESSED, 154, 0);
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 0, 0), 0);
  });
  EXPECT_EQ(diskmenu_page, HWND_INVALID);
  EXPECT_EQ(device_notice_window, HWND_INVALID);
  EXPECT_EQ(visits_of(main_output, STARTDISK_VISIT), 1);
}

TEST_F(WizardStepTest, WithoutDiskInitialisationTheStepHasNoInitButton) {
  device_caps.features |= FEATURE_NO_DISK_INIT;
  with_step(open_startdisk, [&](HWND step) {
    EXPECT_EQ(GetDlgItem(step, STARTDISK_INIT), 0u);
    EXPECT_EQ(row_count(GetDlgItem(step, STARTDISK_LIST)), 1);
  });
}

TEST_F(WizardStepTest, TheDiskStepsOkEndsTheWizardAndCancelAsksFirst) {
  with_step(open_startdisk, [&](HWND step) {
    EXPECT_NE(box_of(step, DLG_ID_CANCEL, 0, DLG_ID_NO).find(caption("commons", "guideexit")), std::string::npos);
    EXPECT_TRUE(IsWindow(step));
    EXPECT_FALSE(wizard_ended());
    EXPECT_EQ(box_of(step, kOk), "") << "no question";
  });
  EXPECT_TRUE(wizard_ended());
}

TEST_F(WizardStepTest, TheCameraListIsEmptyAndAddStaysDisabled) {
  with_step(open_startcamera, [&](HWND step) {
    const HWND list = GetDlgItem(step, STARTCAMERA_LIST);
    EXPECT_EQ(row_count(list), 0);
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_COLUMN_COUNT, 0, 0), 10);
    EXPECT_FALSE(enabled(step, STARTCAMERA_ADD));
    EXPECT_EQ(box_of(step, STARTCAMERA_SEARCH), "");
    EXPECT_FALSE(enabled(step, STARTCAMERA_ADD));
    EXPECT_EQ(box_of(step, STARTCAMERA_ADD), "") << "nothing found, nothing to add";
    EXPECT_EQ(GetFocusChild(step), GetDlgItem(step, WIZARD_NEXT_ID));
  });
  EXPECT_EQ(visits_of(main_output, STARTCAMERA_VISIT), 1);
}

TEST_F(WizardStepTest, RecordOkEndsWithoutAQuestionAndCancelAsks) {
  auto open_record = [](HWND host) { return open_startrecord(main_output, host); };
  with_step(open_record, [&](HWND step) {
    EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_STARTUP_PROMPT);
    EXPECT_NE(GetDlgItem(step, STARTRECORD_TIMING), 0u);
    EXPECT_NE(GetDlgItem(step, STARTRECORD_MOTION), 0u);
    EXPECT_GT(startrecord_handle_bitmap.width, 0u);
    EXPECT_NE(box_of(step, DLG_ID_CANCEL, 0, DLG_ID_NO).find(caption("commons", "guideexit")), std::string::npos);
    EXPECT_FALSE(wizard_ended());
    EXPECT_EQ(box_of(step, kOk), "");
  });
  EXPECT_TRUE(wizard_ended());
  EXPECT_GT(startrecord_handle_bitmap.width, 0u) << "the pictures stay loaded";
  EXPECT_EQ(visits_of(main_output, STARTRECORD_VISIT), 1);
}

TEST_F(WizardStepTest, TheAllDaySwitchesAskAndSendOnlyOnYes) {
  auto open_record = [](HWND host) { return open_startrecord(main_output, host); };
  with_step(open_record, [&](HWND step) {
    EXPECT_NE(box_of(step, STARTRECORD_MOTION, 0, DLG_ID_NO).find(caption("preview", "startrec_motion_hint")),
              std::string::npos);
    EXPECT_TRUE(allday_calls.empty());
    EXPECT_NE(box_of(step, STARTRECORD_TIMING, 0, DLG_ID_YES).find(caption("preview", "startrec_timing_hint")),
              std::string::npos);
  });
  EXPECT_EQ(allday_calls, std::vector<int>{0});
}

TEST_F(WizardStepTest, LeavingTheDiskModeAsksForARestartAndNoStays) {
  device_caps.storage_flags |= EXTRA_DISK_MODE;
  with_step(open_startdiskmode, [&](HWND step) {
    EXPECT_EQ(SendDlgItemMessage(step, STARTDISKMODE_ENABLE, MSG_BTN_GET_CHECK, 0, 0), 1);
    SendDlgItemMessage(step, STARTDISKMODE_ENABLE, MSG_BTN_SET_CHECK, 0, 0);
    EXPECT_NE(box_of(step, STARTDISKMODE_NEXT, 0, DLG_ID_NO).find(caption("startdiskmode", "param_reboot")),
              std::string::npos);
    EXPECT_TRUE(IsWindow(step));
    EXPECT_EQ(top_modal(), step);
    EXPECT_EQ(SendDlgItemMessage(step, STARTDISKMODE_ENABLE, MSG_BTN_GET_CHECK, 0, 0), 0);
    EXPECT_EQ(PowerKeyDownFlag.load(), 0);
  });
  EXPECT_EQ(visits_of(main_output, STARTDISKMODE_VISIT), 1);
}

// From the start-up step through every step to the live view: the language
// kept, the guide, the built-in password, the time and network steps
// unchanged, the disk and camera steps passed, all-day timing recording
// agreed to, and OK.
TEST_F(WizardStepTest, AWholeRunFromTheStartUpStepEndsInTheLiveView) {
  output_view_mode = {0, 0};
  std::vector<std::string> steps;
  auto next_from = [&](int next_id) {
    const HWND step = top_modal();
    steps.push_back(caption_of(step));
    command(step, next_id);
  };
  // Each step queues the next before it presses the button that opens it.
  std::function<void()> record = [&] {
    const HWND step = top_modal();
    steps.push_back(caption_of(step));
    then([&] {
      const HWND box = top_modal();
      const std::string text = box_text(box);
      steps.push_back(text.find(caption("preview", "startrec_timing_hint")) != std::string::npos ? "timing question" : text);
      answer(box, DLG_ID_YES);
    });
    command(step, STARTRECORD_TIMING);
    then([&, step] { command(step, kOk); });
  };
  std::function<void()> camera = [&] { then(record), next_from(WIZARD_NEXT_ID); };
  std::function<void()> disk = [&] { then(camera), next_from(WIZARD_NEXT_ID); };
  std::function<void()> network = [&] { then(disk), next_from(WIZARD_NEXT_ID); };
  std::function<void()> time = [&] { then(network), next_from(WIZARD_NEXT_ID); };
  std::function<void()> password = [&] {
    then(time);
    SendDlgItemMessage(top_modal(), kPasswordOld, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("70914"));
    next_from(WIZARD_NEXT_ID);
  };
  std::function<void()> guide = [&] { then(password), next_from(WIZARD_NEXT_ID); };
  then([&] {
    // The language step closes itself; the guide follows it.
    then(guide);
    next_from(WIZARD_NEXT_ID);
  });
  on_startup_step(page());
  settle();
  const std::vector<std::string> expected = {caption("langsel", "win_langsel"),
                                             caption("startguide", "win_startguide"),
                                             caption("startpasswd", "win_startpasswd"),
                                             caption("starttime", "win_starttime"),
                                             caption("startnetset", "win_startnetset"),
                                             caption("startdisk", "win_startdisk"),
                                             caption("startcamera", "win_startcamera"),
                                             caption("startrecord", "win_startrecord"),
                                             "timing question"};
  EXPECT_EQ(steps, expected);
  EXPECT_EQ(allday_calls, std::vector<int>{0});
  EXPECT_TRUE(wizard_ended());
  EXPECT_EQ(output_idle_lock_enabled.main_copy, 1);
  EXPECT_EQ(get_output_login_id(main_output), -1) << "the wizard's login ends with it";
}

}  // namespace
