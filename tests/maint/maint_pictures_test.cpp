// What the maintenance pages look like in the maintenance menu: the whole
// screen while a page is open, compared with reference pictures.
#include <chrono>
#include <string>
#include <thread>

#include "core/device.h"
#include "core/language.h"
#include "core/menu_page_slots.h"
#include "core/submenus.h"
#include "disks/disk_fixture.h"
#include "lumgui/combobox.h"
#include "lumgui/propsheet.h"
#include "playback/result_pager.h"
#include "support/screen_area.h"
#include "system/logresult_dialog.h"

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
  // The screen once what waits is served and two reads agree.
  testsupport::RgbPicture screen() {
    const Rect whole{0, 0, 1024, 768};
    testsupport::RgbPicture last;
    for (int i = 0; i < 100; ++i) {
      AwaitDesktopRouted(page());
      pump();
      testsupport::RgbPicture now = testsupport::screen_area(whole);
      if (i > 0 && now.rgb == last.rgb) return now;
      last = std::move(now);
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return last;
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

// The device tab is the maintenance menu's own picture test.
TEST_F(MaintPicturesTest, SystemInformationRecordTab) {
  with_menu([&](HWND) {
    show_tab(2);
    EXPECT_TRUE(matches_reference_picture("maint_sysinfo_record", screen()));
  });
}

TEST_F(MaintPicturesTest, LogSearchPage) {
  with_menu([&](HWND menu) {
    SendMessage(menu, MSG_ITEM_COMMAND, MAINTENANCEMENU_FIRST_ID + 1, 0);
    ASSERT_TRUE(pump_until([] { return maintenancemenu_page != HWND_INVALID; }));
    const HWND tab = static_cast<HWND>(SendDlgItemMessage(maintenancemenu_page, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, 0, 0));
    for (const int date : {4641, 4644}) {
      const HWND box = GetDlgItem(tab, date);
      SendMessage(box, MSG_CB_DATE_SET_YEAR, 2026, 0);
      SendMessage(box, MSG_CB_DATE_SET_MONTH, 3, 0);
      SendMessage(box, MSG_CB_DATE_SET_DAY, 14, 0);
      InvalidateRect(box, nullptr, 1);
    }
    EXPECT_TRUE(matches_reference_picture("maint_logsearch", screen()));
  });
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
    const std::string suffix = language == 1 ? "_en" : "_zh";
    with_menu([&](HWND menu) {
      for (const Shot& s : shots) {
        ASSERT_TRUE(show_item(menu, s.item, s.tab)) << s.name;
        EXPECT_TRUE(matches_reference_picture(s.name + suffix, screen()));
      }
    });
  }
}

TEST_F(MaintPicturesTest, LogResultDialog) {
  load_result_pager_bitmaps();  // the live view loads them as it starts
  log_result_count = 250;
  in_modal([&] { open_logresult(page()); },
           [&](HWND dialog) {
             EXPECT_TRUE(matches_reference_picture("maint_logresult", screen()));
             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
           });
  log_result_count = 0;
}

}  // namespace
