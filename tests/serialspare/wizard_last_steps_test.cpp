// The wizard's last steps: the road from the network step with and without
// the disk-mode capability, the disk step's row and refusals, the empty
// camera list, the record step's end and question, the disk-mode step's
// restart question, and a whole run from the start-up step to the live view
// by clicks.
#include "system/wizard_last_steps.h"

#include <gtest/gtest.h>

#include <chrono>
#include <thread>
#include <vector>

#include "core/device/device.h"
#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/live_view_handlers.h"
#include "core/pages/allday_record.h"
#include "core/pages/page_visits.h"
#include "host/offscreen.h"
#include "lumgui/listview.h"
#include "record/disk_menu.h"
#include "serialspare/serialspare_fixture.h"
#include "system/startnetset.h"
#include "system/startup_wizard.h"
#include "system/wizard_steps.h"

namespace {

constexpr int kOk = 4097;
constexpr int kPasswordOld = 0x4020;

// Kinds passed to the all-day setter, in call order. SetUp empties it, so a test can compare the
// whole list with what its own clicks sent.
std::vector<int> allday_calls;
// Stands in for set_allday_record through the allday_record_setter pointer. It notes the kind,
// drops the first argument and answers 1, so nothing reaches the real setter during a test.
int record_allday_call(int, int kind) {
  allday_calls.push_back(kind);
  return 1;
}

// Puts the output into wizard mode with a login of -1 before each test, so that a step can be
// opened on its own, without the steps that come before it in a run.
class WizardStepTest : public SystemPageTest {
 protected:
  void SetUp() override {
    SystemPageTest::SetUp();
    set_output_login(-1, 0, main_output);
    enter_wizard_mode(main_output);
    allday_calls.clear();
    allday_record_setter = record_allday_call;
  }
  // The setter, view modes, idle locks and power flag are globals that outlive the fixture, so
  // they are put back here; otherwise one test's wizard state would leak into the next.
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
    // Set inside the callback and checked after open returns. Without it a step that never came up
    // would skip the expectations in inside and the test would still pass.
    bool ran = false;
    // Queued before open, because open runs the step's modal loop and comes back when the step has
    // closed. The reference captures stay valid for the same reason: this frame is still there
    // while the callback runs.
    then([&] {
      const HWND step = top_modal();
      inside(step);
      ran = true;
      // A step that inside has already ended, for example by OK, is no window any more and gets no
      // second close. For the others this close is what lets open return.
      if (IsWindow(step)) SendMessage(step, MSG_CLOSE_REQUEST, 0, 0);
    });
    open(page());
    EXPECT_TRUE(ran);
  }
  // A window without a caption gives an empty string, since building a std::string from a null
  // pointer is undefined.
  static std::string caption_of(HWND window) {
    const char* text = GetWindowCaption(window);
    return text ? text : "";
  }
  // The wizard counts as ended once the main output's view mode is live, whichever step ended it.
  static bool wizard_ended() { return get_output_view_mode(main_output) == VIEW_MODE_LIVE; }
};

TEST_F(WizardStepTest, TheNetworkStepGoesOnToTheDiskStepOrFirstToTheDiskMode) {
  for (bool disk_mode : {false, true}) {
    // Visit counts start afresh for each pass, so the expectations below are plain numbers and not
    // differences from the pass before.
    init_page_visit_table();
    // The plain pass comes first and replaces the flags with 6; the second pass then adds the
    // disk-mode bit to what is there.
    device_caps.storage_flags = disk_mode ? (device_caps.storage_flags | EXTRA_DISK_MODE) : 6;
    std::vector<std::string> seen;
    // Each callback is queued before the command that opens the window it waits for, as that
    // command runs the new window's loop. The nesting therefore follows the stack: network, then
    // disk mode or disk, then disk on top of disk mode.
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
          // Next opens the disk step, where the callback above presses Previous. That lands back
          // on the disk-mode step, so first is still there to take its own Previous on the
          // following line.
          command(first, STARTDISKMODE_NEXT);
          command(first, STARTDISKMODE_PREV);
        } else {
          command(first, WIZARD_PREVIOUS_ID);
        }
      });
      command(network, WIZARD_NEXT_ID);
      // Both passes are back on the network step by now. Closing it ends the loop that
      // open_startnetset runs.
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
    // Opening the network step counts one visit and coming back to it by Previous counts the
    // second, in either pass.
    EXPECT_EQ(visits_of(main_output, STARTNETSET_VISIT), 2) << "the network step's own and the way back";
    EXPECT_EQ(visits_of(main_output, STARTDISK_VISIT), 1);
  }
}

TEST_F(WizardStepTest, TheDiskStepShowsTheSimulatedDiskAndRefusesToInitialiseIt) {
  with_step(open_startdisk, [&](HWND step) {
    // While the disk step is open, both globals name its window; the checks after with_step see
    // them go back to HWND_INVALID on closing.
    EXPECT_EQ(diskmenu_page, step);
    EXPECT_EQ(device_notice_window, step);
    const HWND list = GetDlgItem(step, STARTDISK_LIST);
    // A failed ASSERT returns from this lambda alone. with_step then still marks the callback as
    // run and closes the step, so the test does not hang in the modal loop.
    ASSERT_EQ(row_count(list), 1);
    const std::string expected[] = {
        "1", "0MB", caption("disk_base", "disk_status_normal"), caption("disk_base", "disk_attr_readonly"), "-", "0MB"};
    for (int column = 0; column < 6; ++column) EXPECT_EQ(cell_text(list, 0, column), expected[column]) << column;
    // No row is checked yet, so the init button answers with the request to select an item.
    EXPECT_NE(box_of(step, STARTDISK_INIT).find(caption("commons", "itemselect")), std::string::npos);
    // Key 154 on the list checks the highlighted row.
    SetFocusChild(list);
    SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
    SendMessage(step, MSG_KEY_PRESSED, 154, 0);
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 0, 0), 1);
    // With the row checked, the refusal changes to the read-only message, in line with the
    // read-only attribute in the row's fourth column.
    EXPECT_NE(box_of(step, STARTDISK_INIT).find(caption("disk_base", "readonlydisk")), std::string::npos);
    // The same key on the same row takes the check away again, so it works as a toggle.
    SendMessage(step, MSG_KEY_PRESSED, 154, 0);
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK_BY_INDEX, 0, 0), 0);
  });
  EXPECT_EQ(diskmenu_page, HWND_INVALID);
  EXPECT_EQ(device_notice_window, HWND_INVALID);
  EXPECT_EQ(visits_of(main_output, STARTDISK_VISIT), 1);
}

TEST_F(WizardStepTest, WithoutDiskInitialisationTheStepHasNoInitButton) {
  // Set before the step opens, because the expectation is that the button is not created at all,
  // not that it is greyed out. The list keeps its row either way.
  device_caps.features |= FEATURE_NO_DISK_INIT;
  with_step(open_startdisk, [&](HWND step) {
    EXPECT_EQ(GetDlgItem(step, STARTDISK_INIT), 0u);
    EXPECT_EQ(row_count(GetDlgItem(step, STARTDISK_LIST)), 1);
  });
}

TEST_F(WizardStepTest, TheDiskStepsOkEndsTheWizardAndCancelAsksFirst) {
  with_step(open_startdisk, [&](HWND step) {
    // The question is answered with No, which must leave both the step and the wizard as they
    // were; the OK below needs the step still open.
    EXPECT_NE(box_of(step, DLG_ID_CANCEL, 0, DLG_ID_NO).find(caption("commons", "guideexit")), std::string::npos);
    EXPECT_TRUE(IsWindow(step));
    EXPECT_FALSE(wizard_ended());
    // box_of gives an empty string when no message box came up, so this checks that OK leaves
    // without asking.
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
    // The search brings up no box and finds no camera, so Add must still be disabled afterwards.
    EXPECT_EQ(box_of(step, STARTCAMERA_SEARCH), "");
    EXPECT_FALSE(enabled(step, STARTCAMERA_ADD));
    EXPECT_EQ(box_of(step, STARTCAMERA_ADD), "") << "nothing found, nothing to add";
    EXPECT_EQ(GetFocusChild(step), GetDlgItem(step, WIZARD_NEXT_ID));
  });
  EXPECT_EQ(visits_of(main_output, STARTCAMERA_VISIT), 1);
}

TEST_F(WizardStepTest, RecordOkEndsWithoutAQuestionAndCancelAsks) {
  // Adapts the two-argument opener to the one-argument form with_step takes, with the main output
  // fixed.
  auto open_record = [](HWND host) { return open_startrecord(main_output, host); };
  with_step(open_record, [&](HWND step) {
    // The mode differs from live while the step is open, which is what makes the wizard_ended
    // checks below meaningful.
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
    // Answering No to the motion question must leave allday_calls empty. The timing question that
    // follows is answered Yes and adds a single 0, so the final list shows that the motion switch
    // sent nothing.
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
    // The check box starts checked because the disk-mode bit was set in the capabilities before
    // the step was opened.
    EXPECT_EQ(SendDlgItemMessage(step, STARTDISKMODE_ENABLE, MSG_BTN_GET_CHECK, 0, 0), 1);
    // Clearing the box makes the setting differ from the one the step opened with, and Next then
    // asks about the restart.
    SendDlgItemMessage(step, STARTDISKMODE_ENABLE, MSG_BTN_SET_CHECK, 0, 0);
    EXPECT_NE(box_of(step, STARTDISKMODE_NEXT, 0, DLG_ID_NO).find(caption("startdiskmode", "param_reboot")),
              std::string::npos);
    EXPECT_TRUE(IsWindow(step));
    EXPECT_EQ(top_modal(), step);
    // No keeps the step open with the box as the user left it: the change is neither undone nor
    // carried out, and the power flag stays 0.
    EXPECT_EQ(SendDlgItemMessage(step, STARTDISKMODE_ENABLE, MSG_BTN_GET_CHECK, 0, 0), 0);
    EXPECT_EQ(PowerKeyDownFlag.load(), 0);
  });
  EXPECT_EQ(visits_of(main_output, STARTDISKMODE_VISIT), 1);
}

// From the start-up step through every step to the live view, each button
// clicked through the off-screen host's input: the language kept, the guide,
// the built-in password, the time and network steps unchanged, the disk and
// camera steps passed, all-day timing recording agreed to, and OK.
class WizardRunTest : public WizardStepTest {
 protected:
  void SetUp() override {
    WizardStepTest::SetUp();
    host_ = host::OffscreenBackend::active();
    ASSERT_NE(host_, nullptr);
    // The parent's SetUp has already entered wizard mode. Zeroing the view modes lets the run
    // begin at the start-up step instead of in the middle of a wizard.
    output_view_mode = {0, 0};
  }
  void click(HWND window, int id) {
    const HWND button = GetDlgItem(window, id);
    Rect r{};
    GetClientRect(button, &r);
    // Clicks alternate sides of the middle, so that one where the last one
    // was is no double click.
    int x = (r.left + r.right) / 2 + (++clicks_ % 2 ? 8 : -8), y = (r.top + r.bottom) / 2;
    // The point is worked out in the button's client coordinates, while the host takes screen
    // coordinates. For a button 80 wide the first click is at x 40 + 8 = 48, the second at 40 - 8
    // = 32.
    ClientToScreen(button, &x, &y);
    host_->inject_pointer(x, y);
    host_->inject_button(host::kButtonLeft, true);
    host_->inject_button(host::kButtonLeft, false);
  }
  // Runs act on the newest modal window once it has the caption; the click
  // before it travels through the input thread, so the step waits its turn.
  void when_shown(const std::string& wanted, const std::function<void(HWND)>& act, int tries = 3000) {
    // wanted, act and tries are captured by value: the callback runs after when_shown has
    // returned, when references to its parameters could dangle.
    then([this, wanted, act, tries] {
      const HWND window = top_modal();
      if (caption_of(window) == wanted) {
        // The desktop routes the pointer by the stack it knows: let it learn
        // of the new window first.
        AwaitDesktopRouted(page());
        // Noted before act runs, because act may open further windows. The list thus keeps the
        // order in which the windows appeared.
        shown.push_back(wanted);
        act(window);
        return;
      }
      // With the default 3000 tries the window is looked at 3001 times with a pause of at least 1
      // ms between, so a missing step is reported after three seconds or more. The wizard is then
      // ended instead of being left waiting for a click.
      if (tries == 0) {
        ADD_FAILURE() << "waited for \"" << wanted << "\", shown: \"" << caption_of(window) << "\"";
        end_startup_wizard();
        return;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
      // Queues itself again instead of looping here, so that the window loop can handle input and
      // open the awaited window between two tries.
      when_shown(wanted, act, tries - 1);
    });
  }
  // The step with the caption of (section, win_key): its next button clicked
  // once the following step is awaited.
  void pass(const char* section, const char* win_key, int next_id, const std::function<void()>& following,
            const std::function<void(HWND)>& before = nullptr) {
    when_shown(caption(section, win_key), [this, next_id, following, before](HWND step) {
      // The order matters: first the step's own input, then the wait for the following step, and
      // the click last, so that the waiter is in place before the next window can open.
      if (before) before(step);
      following();
      click(step, next_id);
    });
  }
  host::OffscreenBackend* host_ = nullptr;
  int clicks_ = 0;
  std::vector<std::string> shown;
};

TEST_F(WizardRunTest, AWholeRunFromTheStartUpStepEndsInTheLiveView) {
  const std::string question = caption("commons", "attention");
  // The steps are defined from last to first, because each lambda hands the next one to pass. They
  // capture by reference, which holds since the test pumps messages to the end of the wizard while
  // these locals are alive.
  std::function<void()> record = [&] {
    when_shown(caption("startrecord", "win_startrecord"), [&](HWND step) {
      when_shown(question, [&](HWND box) {
        EXPECT_NE(box_text(box).find(caption("preview", "startrec_timing_hint")), std::string::npos);
        // After Yes the record step is on top again under the same caption, so it is awaited a
        // second time. That is why its caption stands in the expected list both before and after
        // the question.
        when_shown(caption("startrecord", "win_startrecord"), [&](HWND again) { click(again, kOk); });
        click(box, DLG_ID_YES);
      });
      click(step, STARTRECORD_TIMING);
    });
  };
  auto camera = [&] { pass("startcamera", "win_startcamera", WIZARD_NEXT_ID, record); };
  auto disk = [&] { pass("startdisk", "win_startdisk", WIZARD_NEXT_ID, camera); };
  auto network = [&] { pass("startnetset", "win_startnetset", WIZARD_NEXT_ID, disk); };
  auto time = [&] { pass("starttime", "win_starttime", WIZARD_NEXT_ID, network); };
  auto password = [&] {
    // The password step is the one step of the run that needs input before its Next button; the
    // text goes straight into the edit control, not through the host.
    pass("startpasswd", "win_startpasswd", WIZARD_NEXT_ID, time, [](HWND step) {
      SendDlgItemMessage(step, kPasswordOld, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("70914"));
    });
  };
  auto guide = [&] { pass("startguide", "win_startguide", WIZARD_NEXT_ID, password); };
  pass("langsel", "win_langsel", WIZARD_NEXT_ID, guide);
  on_startup_step(page());
  // The injected clicks arrive through the input thread, so messages are pumped until the view
  // mode turns live, before anything is compared.
  ASSERT_TRUE(pump_until([] { return wizard_ended(); }));
  settle();
  // Ten entries: the eight steps, the question over the record step, and the record step once
  // more. A step shown out of turn or left out would make the lists differ.
  const std::vector<std::string> expected = {caption("langsel", "win_langsel"),
                                             caption("startguide", "win_startguide"),
                                             caption("startpasswd", "win_startpasswd"),
                                             caption("starttime", "win_starttime"),
                                             caption("startnetset", "win_startnetset"),
                                             caption("startdisk", "win_startdisk"),
                                             caption("startcamera", "win_startcamera"),
                                             caption("startrecord", "win_startrecord"),
                                             question,
                                             caption("startrecord", "win_startrecord")};
  EXPECT_EQ(shown, expected);
  EXPECT_EQ(allday_calls, std::vector<int>{0});
  EXPECT_EQ(output_idle_lock_enabled.main_copy, 1);
  EXPECT_EQ(get_output_login_id(main_output), -1) << "the wizard's login ends with it";
  EXPECT_EQ(top_modal(), page()) << "every step closed";
}

}  // namespace
