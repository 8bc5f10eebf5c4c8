// What the RS-232 page, the hot spare page and the wizard's disk, camera
// and record steps look like, in English and Chinese.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
#include "serialspare/serialspare_fixture.h"
#include "support/screen_area.h"
#include "system/startup_wizard.h"
#include "system/wizard_last_steps.h"

namespace {

using testsupport::matches_reference_picture;

class SerialSparePicturesTest : public SystemPageTest {
 protected:
  // The language, view mode and idle lock are globals that outlive the test, so they are set to
  // fixed values before the base class cleans up. The language goes through set_language, so a
  // test that ended in Chinese switches properly.
  void TearDown() override {
    set_language(1);
    output_view_mode = {0, 0};
    output_idle_lock_enabled = {1, 1};
    SystemPageTest::TearDown();
  }
  static void set_language(int language) {
    // Asking for the current language does nothing, which spares a switch when TearDown follows an
    // English test.
    if (app_device_info.language == language) return;
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
  static const char* suffix(int language) { return language == 1 ? "_en" : "_zh"; }
  // The area once the desktop has routed what waits and two reads agree.
  testsupport::RgbPicture steady(HWND window) {
    // The rectangle is taken once, before waiting, so the window must not move while the reads are
    // compared.
    Rect r{};
    GetWindowRect(window, &r);
    return testsupport::steady_screen_area(r, [&] {
      AwaitDesktopRouted(page());
      settle();
    });
  }
};

TEST_F(SerialSparePicturesTest, Rs232AndHotSparePages) {
  const struct {
    int item;
    const char* name;
  } pages[] = {{3, "serialspare_rs232set"}, {7, "serialspare_spareset"}};
  // Language 1 is English and 2 is Chinese; each page is compared with a picture of its own for
  // each.
  for (int language : {1, 2}) {
    set_language(language);
    for (const auto& p : pages)
      with_item_tab(p.item, [&](HWND) {
        EXPECT_TRUE(matches_reference_picture(std::string(p.name) + suffix(language), steady(systemmenu_page)));
      });
  }
}

TEST_F(SerialSparePicturesTest, WizardDiskCameraAndRecordSteps) {
  const struct {
    // A plain function pointer is enough for all three, since the lambda for open_startrecord
    // captures nothing and just supplies the output.
    int (*open)(HWND);
    const char* name;
  } steps[] = {{open_startdisk, "serialspare_startdisk"},
               {open_startcamera, "serialspare_startcamera"},
               {[](HWND host) { return open_startrecord(main_output, host); }, "serialspare_startrecord"}};
  for (int language : {1, 2}) {
    set_language(language);
    for (const auto& s : steps) {
      // Queued before the step is opened, so that it finds the step as the top modal window. The
      // close request at its end clears the way for the next step.
      then([&] {
        const HWND step = top_modal();
        EXPECT_TRUE(matches_reference_picture(std::string(s.name) + suffix(language), steady(step)));
        SendMessage(step, MSG_CLOSE_REQUEST, 0, 0);
      });
      s.open(page());
    }
  }
}

}  // namespace
