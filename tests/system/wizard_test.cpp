// The start-up wizard opened over the application: the language dialog and
// what a switch stores, the guide's cancel, the password step's refusals and
// its three-strikes end, and the time step's zone, format and DST handling.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/device/credentials.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/settings_getters.h"
#include "core/live/live_view_handlers.h"
#include "core/pages/formatting.h"
#include "core/pages/language.h"
#include "core/pages/page_visits.h"
#include "system/startup_wizard.h"
#include "system/system_fixture.h"
#include "system/system_test_values.h"
#include "system/time_settings.h"
#include "system/user_table.h"
#include "system/wizard_steps.h"

namespace {

// Control ids of the language, password and time steps. The buttons appear as plain numbers in the
// tests: 0x1010 goes on to the next step and 2 cancels.
constexpr int kLanguageList = 0x4000;
constexpr int kOld = 0x4020, kChange = 0x4021, kNew = 0x4022, kConfirm = 0x4023;
constexpr int kZone = 0x4030, kFormat = 0x4031, kDate = 0x4032, kTime = 0x4033;

// Reads in binary so that the bytes can be compared unchanged. A file that cannot be opened gives
// an empty string.
std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

class WizardTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    use_minimum_credential_limits(true);
    // The clock is fixed so that the time step's date and fields can be compared with constants.
    set_calendar_clock(fixed_clock);
    set_output_login(-1, 0, main_output);
    // View mode 0 and idle lock 1 are the resting values. The wizard turns them to 1 and 0 while
    // it is open, and several tests check that they come back whichever way it ends.
    output_view_mode = {0, 0};
    output_idle_lock_enabled = {1, 1};
    // Zone 27 is deliberately not the zone the time step opens on. The check for 14 in the first
    // time test can then pass only if the step sets the index itself.
    current_timezone_index = 27;
    current_date_format = 0;
  }
  void TearDown() override {
    set_calendar_clock(nullptr);
    set_output_login(-1, 0, main_output);
    output_view_mode = {0, 0};
    output_idle_lock_enabled = {1, 1};
    prepare_simulated_device();
    SystemTest::TearDown();
  }
};

// The whole device record is compared before and after, so a write to any of its fields would be
// noticed, not just one to the language. The list's entries are copied while the dialog is up,
// because the control is gone once open_langsel returns.
TEST_F(WizardTest, ChoosingTheLanguageInUseStoresNothing) {
  DeviceInfo before{};
  get_device_info(&before);
  std::vector<std::string> entries;
  then([&] {
    const HWND dialog = top_modal();
    EXPECT_EQ(startup_prompt_shown, 1);
    EXPECT_EQ(get_output_view_mode(main_output), 1);
    EXPECT_EQ(SendDlgItemMessage(dialog, kLanguageList, MSG_CB_GET_CUR_VALUE, 0, 0), 1) << "English is chosen";
    for (int i = 0; i < SendDlgItemMessage(dialog, kLanguageList, MSG_CB_GET_COUNT, 0, 0); ++i) {
      char text[128] = {};
      SendDlgItemMessage(dialog, kLanguageList, MSG_CB_GET_TEXT, i, reinterpret_cast<LPARAM>(text));
      entries.push_back(text);
    }
    command(dialog, 0x1010);
  });
  EXPECT_EQ(open_langsel(page()), 0);
  DeviceInfo after{};
  get_device_info(&after);
  EXPECT_EQ(std::memcmp(&before, &after, sizeof before), 0);
  EXPECT_EQ(LangSwitchState.load(), 0);
  EXPECT_EQ(app_device_info.language, 1);
  ASSERT_FALSE(entries.empty());
  EXPECT_EQ(entries[0], "English");
  EXPECT_EQ(std::find(entries.begin(), entries.end(), "Simplified Chinese"), entries.end())
      << "simplified Chinese is not offered";
  EXPECT_GE(entries.size(), 2u) << "the string files' languages follow";
}

TEST_F(WizardTest, NextWithNoLanguageChosenKeepsTheLanguage) {
  then([&] {
    const HWND dialog = top_modal();
    // No entry has the value 999, so the dialog has no choice to act on. Next must then keep
    // language 1 and start no switch.
    SendDlgItemMessage(dialog, kLanguageList, MSG_CB_SET_CUR_VALUE, 999, 0);  // nothing chosen
    command(dialog, 0x1010);
  });
  open_langsel(page());
  EXPECT_EQ(app_device_info.language, 1);
  EXPECT_EQ(LangSwitchState.load(), 0);
}

// The configuration file is a copy, so that a switch that wrote it would
// leave the build's tree as made.
class LanguageFileTest : public WizardTest {
 protected:
  void SetUp() override {
    WizardTest::SetUp();
    // The path has to be saved before ETCFILEPATH is overwritten, because TearDown restores it
    // from here. The process id in the copy's name keeps test processes that run at the same time
    // from sharing one file.
    saved_path_ = ETCFILEPATH;
    copy_ = (std::filesystem::temp_directory_path() / ("lumgui_langsel_" + std::to_string(getpid()) + ".cfg")).string();
    std::filesystem::copy_file(saved_path_, copy_, std::filesystem::copy_options::overwrite_existing);
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", copy_.c_str());
  }
  // The language is switched back while ETCFILEPATH still names the copy, so the original file is
  // not involved. Only then is the path restored and the copy deleted.
  void TearDown() override {
    app_device_info.language = 1;
    begin_language_switch();
    finish_language_switch();
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", saved_path_.c_str());
    std::filesystem::remove(copy_);
    WizardTest::TearDown();
  }
  std::string saved_path_, copy_;
};

TEST_F(LanguageFileTest, ANewLanguageIsStoredInTheDeviceRecordAndNoFileIsWritten) {
  const std::string original = read_file(copy_);
  int switching = -1;
  then([&] {
    const HWND dialog = top_modal();
    // The list's value is a position counted from 1, not the language number the device keeps.
    // Value 3 is the entry at index 2, and choosing it stores language 20.
    SendDlgItemMessage(dialog, kLanguageList, MSG_CB_SET_CUR_VALUE, 3, 0);  // index 2, Russian
    then([&] { switching = LangSwitchState.load(); });
    command(dialog, 0x1010);
  });
  open_langsel(page());
  // The new language must reach three places: the running settings, the stored device record and
  // SystemInfo. The switch must also be over by the time the dialog has returned, with neither the
  // state nor the pending flag left set.
  EXPECT_EQ(app_device_info.language, 20);
  DeviceInfo stored{};
  get_device_info(&stored);
  EXPECT_EQ(stored.language, 20);
  EXPECT_EQ(SystemInfo.language, 20);
  EXPECT_EQ(LangSwitchState.load(), 0) << "finished once the dialog closed";
  EXPECT_EQ(language_switch_pending, 0);
  EXPECT_EQ(read_file(copy_), original) << "the configuration stays as made";
}

// Cancel puts the same question twice. Answer 7 is no and must leave the guide open, which is why
// it is tried first; answer 6 is yes and ends the wizard, with the view mode and idle lock back at
// rest.
TEST_F(WizardTest, GuideCancelAsksAndYesEndsTheWizard) {
  std::string question;
  then([&] {
    const HWND guide = top_modal();
    EXPECT_EQ(SendDlgItemMessage(guide, 0x4010, MSG_BTN_GET_CHECK, 0, 0), 1);
    EXPECT_NE(boxed(guide, 2, 7).find(caption("commons", "guideexit")), std::string::npos);
    EXPECT_TRUE(IsMainWindow(guide)) << "no keeps the guide";
    question = boxed(guide, 2, 6);
  });
  EXPECT_EQ(open_startguide(page()), 0);
  EXPECT_NE(question.find(caption("commons", "guideexit")), std::string::npos);
  EXPECT_EQ(get_output_view_mode(main_output), 0);
  EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 1);
}

TEST_F(WizardTest, APowerKeyQuestionDuringTheLanguageDialogSkipsTheGuide) {
  bool guide_opened = false;
  then([&] {
    EXPECT_EQ(get_output_view_mode(current_output), 1);
    EXPECT_EQ(output_copy(output_idle_lock_enabled, current_output), 0);
    // The flag is raised while the language dialog is still open, just before next is pressed. The
    // start-up step therefore finds it set when the dialog closes and does not go on to the guide.
    PowerKeyDownFlag = 1;
    command(top_modal(), 0x1010);
  });
  // This callback is there in case the guide does open: it records the fact and cancels the guide,
  // so that the test fails instead of waiting on a dialog. With only the page on top it does
  // nothing.
  then([&] {
    const HWND guide = top_modal();
    if (guide == page() || !IsMainWindow(guide)) return;
    guide_opened = true;
    boxed(guide, 2, 6);
  });
  on_startup_step(page());
  // Pending work is run before the flag is cleared, so a guide that opened late would still be
  // recorded. The flag is cleared by hand because TearDown does not touch it.
  settle();
  PowerKeyDownFlag = 0;
  EXPECT_FALSE(guide_opened);
  EXPECT_EQ(get_output_view_mode(current_output), 0);
  EXPECT_EQ(output_copy(output_idle_lock_enabled, current_output), 1);
}

TEST_F(WizardTest, ThreeWrongPasswordsCloseTheWizardWithoutLogout) {
  // Login id 5 differs from the -1 that SetUp gives, so a logout or a fresh login would show in
  // the last check.
  set_output_login(5, 0, main_output);
  int failures_seen = 0;
  then([&] {
    const HWND step = top_modal();
    EXPECT_EQ(get_output_view_mode(main_output), 1);
    for (int i = 0; i < 3; ++i) {
      SetDlgItemText(step, kOld, "11111");
      EXPECT_NE(boxed(step, 0x1010).find(caption("startpasswd", "setpasswd_clue2")), std::string::npos) << i;
      EXPECT_EQ(text_of(GetDlgItem(step, kOld)), "") << i;
      // The counter is read inside the dialog after each refusal, so the value kept at the end is
      // the one after the third try.
      failures_seen = startpasswd_failures;
    }
  });
  open_startpasswd(main_output, page());
  EXPECT_EQ(failures_seen, 3);
  EXPECT_EQ(get_output_view_mode(main_output), 0);
  EXPECT_EQ(output_copy(output_idle_lock_enabled, main_output), 1);
  EXPECT_EQ(get_output_login_id(main_output), 5) << "nobody was logged out";
}

// Two wrong passwords bring the count to 2. The right old password with an empty new one is
// refused, but it neither adds to the count nor clears it, so one more wrong entry makes 3 and
// ends the wizard. Had the count been cleared, that last entry would only have made it 1.
TEST_F(WizardTest, ARefusedNewPasswordKeepsTheCount) {
  then([&] {
    const HWND step = top_modal();
    for (int i = 0; i < 2; ++i) {
      SetDlgItemText(step, kOld, "wrong");
      boxed(step, 0x1010);
    }
    SetDlgItemText(step, kOld, "70914");
    SendDlgItemMessage(step, kChange, MSG_BTN_SET_CHECK, 1, 0);
    // It is the command, not the check message, that makes the dialog enable the new password
    // field.
    command(step, kChange);
    EXPECT_EQ(GetWindowStyle(GetDlgItem(step, kNew)) & STYLE_DISABLED, 0u);
    EXPECT_NE(boxed(step, 0x1010).find(caption("startpasswd", "passwdnull")), std::string::npos);
    EXPECT_EQ(GetFocusChild(step), GetDlgItem(step, kNew));
    SetDlgItemText(step, kOld, "wrong");
    boxed(step, 0x1010);
  });
  open_startpasswd(main_output, page());
  EXPECT_EQ(startpasswd_failures, 3);
  EXPECT_EQ(get_output_view_mode(main_output), 0) << "the third wrong one ended the wizard";
}

TEST_F(WizardTest, APasswordChangeAndTheLoginOfAnUnloggedOutput) {
  // Capturing starts before anything is typed, so the search at the end covers both runs of the
  // password step.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  // -2 for both the login id and the user index stands for an output nobody is logged in on.
  // Passing the password step must log it in as user 0 with login id -1.
  set_output_login(-2, -2, main_output);
  bool time_step = false;
  then([&] {
    const HWND step = top_modal();
    SetDlgItemText(step, kOld, "70914");
    SetDlgItemText(step, kNew, "ignored");  // the box is not ticked
    // This callback waits for the time step that next opens, and must be queued before the command
    // is sent. It notes the caption and closes the time step, after which the password step can be
    // inspected.
    then([&] {
      time_step = GetWindowCaption(top_modal()) == caption("starttime", "win_starttime");
      SendMessage(top_modal(), MSG_CLOSE_REQUEST, 0, 0);
    });
    command(step, 0x1010);
    EXPECT_TRUE(credential_matches(user_table[0].password, "70914"));
    SendMessage(step, MSG_CLOSE_REQUEST, 0, 0);
  });
  open_startpasswd(main_output, page());
  EXPECT_TRUE(time_step);
  EXPECT_EQ(get_output_login_id(main_output), -1);
  EXPECT_EQ(get_output_user_index(main_output), 0);
  EXPECT_EQ(startpasswd_failures, 0);

  // The first run left the password alone, so "70914" is still the old one here. The mismatch of
  // "abc" and "abd" empties both new fields, and the sixteen-character password then goes through
  // and is checked at its full length.
  then([&] {
    const HWND step = top_modal();
    SetDlgItemText(step, kOld, "70914");
    SendDlgItemMessage(step, kChange, MSG_BTN_SET_CHECK, 1, 0);
    command(step, kChange);
    SetDlgItemText(step, kNew, "abc");
    SetDlgItemText(step, kConfirm, "abd");
    EXPECT_NE(boxed(step, 0x1010).find(caption("startpasswd", "setpasswd_clue")), std::string::npos);
    EXPECT_EQ(text_of(GetDlgItem(step, kNew)), "");
    EXPECT_EQ(text_of(GetDlgItem(step, kConfirm)), "");
    SetDlgItemText(step, kNew, "0123456789abcdef");
    SetDlgItemText(step, kConfirm, "0123456789abcdef");
    then([] { SendMessage(top_modal(), MSG_CLOSE_REQUEST, 0, 0); });
    command(step, 0x1010);
    EXPECT_TRUE(credential_matches(user_table[0].password, "0123456789abcdef"));
    SendMessage(step, MSG_CLOSE_REQUEST, 0, 0);
  });
  open_startpasswd(main_output, page());
  const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  for (const char* secret : {"70914", "0123456789abcdef", "abd"})
    EXPECT_EQ(printed.find(secret), std::string::npos) << "nothing typed is printed";
}

// This test uses no fixture, so it sets the credential limits itself. Two credentials made from
// one password must differ as text, yet each must accept that password and refuse one with a
// different last digit.
TEST(CredentialTest, TwoCredentialsOfOnePasswordDifferAndBothVerify) {
  use_minimum_credential_limits(true);
  char a[USER_CREDENTIAL_SIZE], b[USER_CREDENTIAL_SIZE];
  ASSERT_EQ(make_credential("70914", a), 0);
  ASSERT_EQ(make_credential("70914", b), 0);
  EXPECT_STRNE(a, b) << "salted";
  EXPECT_TRUE(credential_matches(a, "70914"));
  EXPECT_TRUE(credential_matches(b, "70914"));
  EXPECT_FALSE(credential_matches(a, "70915"));
  EXPECT_FALSE(credential_matches(a, ""));
  EXPECT_EQ(std::string(a).find("70914"), std::string::npos);
  char empty[USER_CREDENTIAL_SIZE] = {};
  EXPECT_FALSE(credential_matches(empty, "")) << "an empty credential matches nothing";
  UserRecord table[USER_COUNT];
  get_user_table(table);
  // The string is built with an explicit length so that the search covers every byte of the table
  // and does not end at the first zero.
  const std::string bytes(reinterpret_cast<const char*>(table), sizeof table);
  EXPECT_EQ(bytes.find("70914"), std::string::npos) << "the user table holds no password";
}

// ---- Time step

class TimeStepTest : public WizardTest {
 protected:
  static std::string date_text(HWND step) { return text_of(GetDlgItem(step, kDate)); }
  // Field 1 is the hour, 2 the minute and 3 the second.
  static int field(HWND step, int n) {
    return static_cast<int>(SendDlgItemMessage(step, kTime, MSG_CB_TIME_GET_FIELD, n, 0));
  }
  // Setting the value does not notify the step. The command with code 1 is what makes it recompute
  // the date and time shown.
  static void choose(HWND step, int id, int value) {
    SendDlgItemMessage(step, id, MSG_CB_SET_CUR_VALUE, value, 0);
    command(step, id, 1);
  }
  // Runs the time step with inside.
  void with_time_step(const std::function<void(HWND)>& inside) {
    then([&] { inside(top_modal()); });
    open_starttime(page());
  }
  // Next opens the network step, whose next, with nothing changed, opens the
  // disk step, whose OK ends the wizard.
  void next(HWND step) {
    // The callbacks are nested in the order the steps open, and each is queued before the command
    // that opens its step. The step being left is still running its command when the following one
    // appears, so the answer has to be waiting already.
    then([this] {
      then([] { command(top_modal(), 4097); });
      command(top_modal(), 0x1010);
    });
    command(step, 0x1010);
  }
};

// The fixed clock reads 10:20:30 on UTC, which is zone index 14. Zone 23 adds 5:45, giving
// 16:05:30 on the same day, so the minutes have to carry into the hour. The preview leaves
// current_timezone_index alone until the step is confirmed.
TEST_F(TimeStepTest, OpensOnUtcAndShiftsTheClockByTheChosenZone) {
  with_time_step([&](HWND step) {
    EXPECT_EQ(current_timezone_index, 14);
    EXPECT_EQ(SendDlgItemMessage(step, kZone, MSG_CB_GET_CUR_VALUE, 0, 0), 14);
    EXPECT_EQ(date_text(step), "2026-03-14");
    EXPECT_EQ(field(step, 1), 10);
    choose(step, kZone, 23);  // +5:45
    EXPECT_EQ(date_text(step), "2026-03-14");
    EXPECT_EQ(field(step, 1), 16);
    EXPECT_EQ(field(step, 2), 5);
    EXPECT_EQ(field(step, 3), 30);
    EXPECT_EQ(current_timezone_index, 14) << "not yet chosen";
    SendMessage(step, MSG_CLOSE_REQUEST, 0, 0);
  });
}

TEST_F(TimeStepTest, SameUnderAnIndianHostZone) {
  const char* old = std::getenv("TZ");
  // The value is copied because the pointer from getenv may no longer be valid once setenv has
  // changed the variable. The old pointer then serves only to tell an unset variable from an empty
  // one.
  const std::string saved = old ? old : "";
  setenv("TZ", "Asia/Kolkata", 1);
  // The C library picks up the changed variable through tzset. If the step used the host's local
  // time, the first hour would be 15 (10:20 plus 5:30) and not 10.
  tzset();
  with_time_step([&](HWND step) {
    EXPECT_EQ(field(step, 1), 10);
    choose(step, kZone, 23);
    EXPECT_EQ(field(step, 1), 16);
    EXPECT_EQ(field(step, 2), 5);
    SendMessage(step, MSG_CLOSE_REQUEST, 0, 0);
  });
  if (old)
    setenv("TZ", saved.c_str(), 1);
  else
    unsetenv("TZ");
  tzset();
}

// The record is seeded with nines and a bias of 30, so a field that was left alone can be told
// from one that was written. Zone 8 has no daylight saving: the enabled flag is cleared and the
// rest stays. Zone 15 brings its own start, end and a bias of 60.
TEST_F(TimeStepTest, AutomaticDstFollowsTheNewZone) {
  const struct {
    int zone;
    uint8_t enabled;
    uint8_t start[4], end[4];
    uint32_t bias;
  } cases[] = {
      {8, 0, {9, 9, 9, 9}, {9, 9, 9, 9}, 30},
      {15, 1, {3, 5, 0, 2}, {10, 5, 0, 3}, 60},
  };
  for (const auto& c : cases) {
    dst_block dst{};
    dst.automatic = 1;
    dst.enabled = 1;
    dst.bias = 30;
    std::memset(dst.start, 9, 4);
    std::memset(dst.end, 9, 4);
    write_dst(app_device_info, dst);
    // The stored record is read after the seed has gone into app_device_info, which is a separate
    // copy. Comparing it again after next shows that the new zone and its rules reached the
    // running settings only.
    DeviceInfo stored_before{};
    get_device_info(&stored_before);
    with_time_step([&](HWND step) {
      choose(step, kZone, c.zone);
      next(step);
    });
    const dst_block after = read_dst(app_device_info);
    EXPECT_EQ(after.enabled, c.enabled) << c.zone;
    EXPECT_EQ(std::memcmp(after.start, c.start, 4), 0) << c.zone;
    EXPECT_EQ(std::memcmp(after.end, c.end, 4), 0) << c.zone;
    EXPECT_EQ(after.bias, c.bias) << c.zone;
    EXPECT_EQ(current_timezone_index, c.zone);
    DeviceInfo stored_after{};
    get_device_info(&stored_after);
    EXPECT_EQ(std::memcmp(&stored_before, &stored_after, sizeof stored_after), 0)
        << "a zone change alone stores nothing";
  }
}

// Choosing a format changes current_date_format and the date shown at once, before anything is
// confirmed. Next stores format 2. The second run previews format 1 and cancels, and must come
// back to the stored 2, not to the 0 that SetUp began with.
TEST_F(TimeStepTest, OnlyAFormatChangeStoresAndCancelRestoresIt) {
  with_time_step([&](HWND step) {
    choose(step, kFormat, 2);
    EXPECT_EQ(date_text(step), "14-03-2026");
    EXPECT_EQ(current_date_format, 2);
    next(step);
  });
  DeviceInfo stored{};
  get_device_info(&stored);
  EXPECT_EQ(stored.date_format, 2);

  with_time_step([&](HWND step) {
    choose(step, kFormat, 1);
    EXPECT_EQ(date_text(step), "03-14-2026");
    then([] { answer(top_modal(), 6); });
    command(step, 2);
  });
  EXPECT_EQ(current_date_format, 2) << "cancel restores the stored format";
  EXPECT_EQ(app_device_info.date_format, 2);
  EXPECT_EQ(get_output_view_mode(main_output), 0);
}

}  // namespace
