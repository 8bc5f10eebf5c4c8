// What the maintenance pages and dialogs look like, in both languages: the
// whole screen while a page of the maintenance menu is open, and each
// dialog's own area, compared with reference pictures.
#include <chrono>
#include <cstdint>
#include <functional>
#include <iterator>
#include <string>
#include <thread>

#include "core/device/device.h"
#include "core/live/submenus.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_pager.h"
#include "core/pages/result_slots.h"
#include "disks/disk_fixture.h"
#include "lumgui/combobox.h"
#include "lumgui/propsheet.h"
#include "support/screen_area.h"
#include "system/logdetail_dialog.h"
#include "system/logresult_dialog.h"
#include "system/shutdown_dialog.h"
#include "system/upgrade_page.h"

namespace {

using testsupport::matches_reference_picture;

class MaintPicturesTest : public DiskPageTest {
 protected:
  void TearDown() override {
    use_language(1);
    maintenancemenu_window = HWND_INVALID;
    maintenancemenu_page = HWND_INVALID;
    DiskPageTest::TearDown();
  }
  static std::string suffix(int language) { return language == 1 ? "_en" : "_zh"; }
  // The area of the screen once what waits is served and two reads agree.
  testsupport::RgbPicture screen(const Rect& area = Rect{0, 0, 1024, 768}) {
    return testsupport::steady_screen_area(area, [&] {
      AwaitDesktopRouted(page());
      pump();
    });
  }
  // Runs inside with the maintenance menu open and its first page shown.
  void with_menu(const std::function<void(HWND menu)>& inside) {
    with_box([&] { return open_maintenancemenu(page()); },
             [&](HWND menu) {
               if (pump_until([] { return maintenancemenu_page != HWND_INVALID; })) inside(menu);
               SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
  void use_language(int language) {
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
  // Opens the menu's item and shows the tab of its page.
  bool show_item(HWND menu, int item, int tab = 0) {
    SendMessage(menu, MSG_ITEM_COMMAND, MAINTENANCEMENU_FIRST_ID + item, 0);
    if (!pump_until([] { return maintenancemenu_page != HWND_INVALID; })) return false;
    show_tab(tab);
    return true;
  }
  static void show_tab(int index) {
    SendDlgItemMessage(maintenancemenu_page, PAGE_PROPSHEET_ID, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(index), 0);
  }
};

// Every tab of the system information page, in both languages.
TEST_F(MaintPicturesTest, SystemInformationTabs) {
  const char* const tabs[] = {"device", "camera", "record", "alarm", "network", "hdd"};
  for (const int language : {1, 2}) {
    use_language(language);
    with_menu([&](HWND) {
      for (int tab = 0; tab < static_cast<int>(std::size(tabs)); ++tab) {
        show_tab(tab);
        EXPECT_TRUE(matches_reference_picture(std::string("maint_sysinfo_") + tabs[tab] + suffix(language), screen()));
      }
    });
  }
}

TEST_F(MaintPicturesTest, LogSearchPage) {
  for (const int language : {1, 2}) {
    use_language(language);
    with_menu([&](HWND menu) {
      ASSERT_TRUE(show_item(menu, 1));
      const HWND tab =
          static_cast<HWND>(SendDlgItemMessage(maintenancemenu_page, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, 0, 0));
      for (const int date : {4641, 4644}) {
        const HWND box = GetDlgItem(tab, date);
        SendMessage(box, MSG_CB_DATE_SET_YEAR, 2026, 0);
        SendMessage(box, MSG_CB_DATE_SET_MONTH, 3, 0);
        SendMessage(box, MSG_CB_DATE_SET_DAY, 14, 0);
        InvalidateRect(box, nullptr, 1);
      }
      EXPECT_TRUE(matches_reference_picture("maint_logsearch" + suffix(language), screen()));
    });
  }
}

// The pages with the longest captions, in both languages: configuration,
// restore defaults and both upgrade tabs.
TEST_F(MaintPicturesTest, ConfigurationDefaultsAndUpgradePages) {
  struct Shot {
    int item, tab;
    const char* name;
  };
  const Shot shots[] = {{2, 0, "maint_configuration"},
                        {4, 0, "maint_defaults"},
                        {3, 0, "maint_upgrade_local"},
                        {3, 1, "maint_upgrade_ftp"}};
  for (const int language : {1, 2}) {
    use_language(language);
    with_menu([&](HWND menu) {
      for (const Shot& s : shots) {
        ASSERT_TRUE(show_item(menu, s.item, s.tab)) << s.name;
        EXPECT_TRUE(matches_reference_picture(s.name + suffix(language), screen()));
      }
    });
  }
}

// The maintenance dialogs as drawn, in both languages. The progress dialog
// is held open as the upgrade holds it while it runs: the device's at-once
// answer then cannot close it.
TEST_F(MaintPicturesTest, Dialogs) {
  load_result_pager_bitmaps();  // the live view loads them as it starts
  struct Shot {
    const char* name;
    std::function<void()> open;
    int32_t* hold;  // set while the picture is taken, when not null
  };
  const Shot shots[] = {
      {"maint_logresult", [&] { open_logresult(page()); }, nullptr},
      {"maint_logdetail", [&] { open_logdetail(page()); }, nullptr},
      {"maint_upgrading", [&] { open_upgrading("10.0.0.1", page()); }, &upgrade_in_progress},
      {"maint_shutdown", [&] { open_shutdown(page()); }, nullptr},
  };
  for (const int language : {1, 2}) {
    use_language(language);
    for (const Shot& s : shots) {
      log_result_count = 250;
      result_slot_at(LOGRESULT_PAGER_SLOT).selected = 0;
      bool shown = false;
      in_modal(s.open, [&](HWND dialog) {
        if (s.hold) *s.hold = 1;
        Rect r{};
        GetWindowRect(dialog, &r);
        shown = true;
        EXPECT_TRUE(matches_reference_picture(s.name + suffix(language), screen(r)));
        if (s.hold) *s.hold = 0;
        SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
      });
      EXPECT_TRUE(shown) << s.name;
    }
  }
  log_result_count = 0;
  device_request_result = 0;
}

}  // namespace
