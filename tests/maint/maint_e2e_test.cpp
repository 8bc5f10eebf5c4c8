// The maintenance menu and the shutdown dialog used the way a person uses
// them, on the off-screen host: the main menu's items, the pages' buttons
// and the boxes' answers pressed with the pointer, the FTP address typed on
// the keys, and the frame read back.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/live/mainmenu.h"
#include "core/live/submenus.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "host/offscreen.h"
#include "lumgui/propsheet.h"
#include "lumgui/timer.h"
#include "maint/maint_fixture.h"
#include "support/gui_session.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"
#include "system/config_pages.h"
#include "system/logsearch_page.h"
#include "system/shutdown_dialog.h"
#include "system/upgrade_page.h"

namespace {

using namespace std::chrono_literals;
using testsupport::matches_reference_picture;
using Clock = std::chrono::steady_clock;

constexpr LPARAM kMaintenanceItem = MAINMENU_FIRST_ID + 7;
constexpr LPARAM kShutdownItem = MAINMENU_FIRST_ID + 8;
constexpr int kLogItem = 1, kConfigItem = 2, kUpgradeItem = 3;
// Key codes of the keyboard's digit row and full stop.
constexpr int kKeyDigit1 = 2, kKeyDigit0 = 11, kKeyDot = 52;

constexpr int kFirstAddressField = 100;
// Past the toolkit's double-click time of 30 ticks.
constexpr DWORD kDoubleClickTicks = 35;
constexpr int kTick = 1;

// The key that types c: a digit or the full stop.
int key_for(char c) {
  if (c == '.') return kKeyDot;
  return c == '0' ? kKeyDigit0 : kKeyDigit1 + (c - '1');
}

// A step that waits for its moment (see when() below).
struct Watch {
  std::function<bool()> ready;
  std::function<void()> step, late;
  Clock::time_point deadline;
};

std::vector<Watch>& watches() {
  static std::vector<Watch> list;
  return list;
}

// Runs the first watch that is due, taken off the list first: its step may
// run a loop of its own that ticks again.
LRESULT TickerProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message != MSG_TIMER_FIRED || wParam != kTick) return DefaultWindowProc(window, message, wParam, lParam);
  auto& list = watches();
  for (auto it = list.begin(); it != list.end(); ++it) {
    const bool ready = it->ready(), late = !ready && Clock::now() > it->deadline;
    if (!ready && !late) continue;
    Watch due = std::move(*it);
    list.erase(it);
    ready ? due.step() : due.late();
    break;
  }
  return 0;
}

class MaintEndToEndTest : public MaintPageTest {
 protected:
  void SetUp() override {
    MaintPageTest::SetUp();
    ticker_ = MakeMainWindow(Rect{0, 0, 1, 1}, 0, 0, TickerProc);
    SetTimer(ticker_, kTick, 1);
    park_pointer();
  }
  void TearDown() override {
    KillTimer(ticker_, kTick);
    DestroyAndCleanUp(ticker_);
    watches().clear();
    mainmenu_window = HWND_INVALID;
    MaintPageTest::TearDown();
  }

  HWND ticker_ = 0;
  bool pressed_ = false;  // a press went in already

  void park_pointer() {
    host_->inject_pointer(0, 767);
    pump();
  }
  // A press and release of the left button over the middle of the window,
  // once it is drawn as a person would see it before the click.
  void click(HWND window) {
    Rect r{};
    GetClientRect(window, &r);
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    ClientToScreen(window, &x, &y);
    int left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    ClientToScreen(window, &left, &top);
    ClientToScreen(window, &right, &bottom);
    steady(Rect{left, top, right, bottom});
    click_at(x, y, true);
  }
  // Two presses fewer than the double-click time apart make a double click
  // wherever they land. That time is counted in the toolkit's ticks, which
  // lag behind the clock under load, from when the input thread took the
  // last press; the caller has seen what that press did, so it was taken by
  // now: a press waits the double-click ticks from here.
  // A press that a control answers by taking the pointer (a button, an
  // address field) is released only once it holds it, as a hand's release
  // comes well after its press: a release that reaches the control before
  // it took the pointer carries a point it reads wrongly, and the click is
  // lost.
  void click_at(int x, int y, bool taken = false) {
    if (pressed_) {
      const DWORD from = GetTickCount();
      const auto deadline = Clock::now() + 10s;
      while (GetTickCount() - from <= kDoubleClickTicks && Clock::now() < deadline) std::this_thread::sleep_for(5ms);
    }
    pressed_ = true;
    // A window just shown is on the desktop's list once it served what
    // waited before this marker; a press before would go to what lies below.
    AwaitDesktopRouted(page());
    host_->inject_pointer(x, y);
    host_->inject_button(host::kButtonLeft, true);
    if (taken) serve_until([] { return GetCapture() != 0; });
    host_->inject_button(host::kButtonLeft, false);
  }
  // Serves the thread's queue as a dialog's loop does, key presses becoming
  // characters, until done holds. The steps of when() end within their ten
  // seconds, so this waits for them rather than leave them behind with the
  // caller's variables gone; false after twenty seconds.
  bool serve_until(const std::function<bool()>& done) {
    const auto deadline = Clock::now() + 20s;
    Message message;
    while (!done()) {
      if (Clock::now() > deadline) return false;
      while (PeekMessage(&message, page(), 0, 0, 1)) {
        TranslateMessage(&message);
        DispatchMessage(&message);
      }
      std::this_thread::sleep_for(2ms);
    }
    return true;
  }
  void press_key(int code) {
    host_->inject_key(code, true);
    host_->inject_key(code, false);
  }

  // Runs step from whichever loop serves the page's thread once ready()
  // holds, looked at on each tick of a timer; after ten seconds runs late()
  // instead. A timer comes only when nothing else waits, so the loop still
  // serves input and paints meanwhile.
  void when(
      std::function<bool()> ready, std::function<void()> step, std::function<void()> late = [] {}) {
    watches().push_back(Watch{std::move(ready), std::move(step), std::move(late), Clock::now() + 10s});
  }

  // A modal window other than before is active and on the screen, so that
  // a press reaches it.
  static bool shown_over(HWND before) { return another_modal(before) && IsWindowVisible(GetActiveWindow()); }

  // The click on control brings up a box: its text, after a click on its
  // button answer_id took it away; "<no box>" when none came up.
  std::string box_of_click(HWND control, int answer_id = DLG_ID_OK) {
    std::string text = "<no box>";
    bool over = false;
    const HWND before = GetActiveWindow();
    when([before] { return shown_over(before); },
         [&, answer_id] {
           const HWND box = GetActiveWindow();
           const std::vector<std::string> texts = texts_of(box);
           text = texts.empty() ? "" : texts.back();
           const HWND button = GetDlgItem(box, answer_id);
           if (button) click(button);
           when([box] { return !IsWindow(box); }, [&] { over = true; },
                [&, box, answer_id] {
                  ADD_FAILURE() << "the click on the box's button did not answer it";
                  answer(box, answer_id);
                  over = true;
                });
         },
         [&] { over = true; });
    click(control);
    serve_until([&] { return over; });
    return text;
  }

  // Opens the main menu with the pointer resting outside it, runs inside
  // in its loop with the menu, then closes it.
  void with_main_menu(const std::function<void(HWND menu)>& inside) {
    bool ran = false;
    in_modal([&] { open_mainmenu(page()); },
             [&](HWND) {
               ran = mainmenu_window != HWND_INVALID;
               if (ran) inside(mainmenu_window);
               if (mainmenu_window != HWND_INVALID) SendMessage(mainmenu_window, MSG_CLOSE_REQUEST, 0, 0);
             });
    EXPECT_TRUE(ran) << "the main menu came up";
  }
  // A click on the main menu's maintenance item; inside runs in the
  // maintenance menu's loop once its first page is open, then the menu is
  // left through its exit button.
  void in_maintenance(HWND main_menu, const std::function<void(HWND menu)>& inside) {
    bool ran = false, over = false;
    when([] { return maintenancemenu_window != HWND_INVALID && maintenancemenu_page != HWND_INVALID; },
         [&] {
           ran = true;
           const HWND menu = maintenancemenu_window;
           park_pointer();
           inside(menu);
           park_pointer();
           click(GetDlgItem(menu, static_cast<int>(MAINTENANCEMENU_EXIT_ID)));
           when([menu] { return !IsWindow(menu) || !IsWindowVisible(menu); }, [&] { over = true; },
                [&, menu] {
                  ADD_FAILURE() << "the exit button did not close the menu";
                  SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
                  over = true;
                });
         },
         [&] { over = true; });
    click(GetDlgItem(main_menu, static_cast<int>(kMaintenanceItem)));
    serve_until([&] { return over; });
    EXPECT_TRUE(ran) << "the maintenance menu came up";
  }
  // A click on the maintenance menu's item; the first tab of the page it
  // opened once the control id is on it, or 0.
  HWND open_item(HWND menu, int item, int control_id, int tab_index = 0) {
    const HWND before = maintenancemenu_page;
    click(GetDlgItem(menu, static_cast<int>(MAINTENANCEMENU_FIRST_ID) + item));
    HWND tab = 0;
    pump_until([&] {
      if (maintenancemenu_page == HWND_INVALID || maintenancemenu_page == before) return false;
      tab = sheet_tab(tab_index);
      return tab && GetDlgItem(tab, control_id) != 0;
    });
    return tab && GetDlgItem(tab, control_id) ? tab : 0;
  }
  // A click on the maintenance menu's upgrade item, then on the FTP tab's
  // title; the tab, or 0.
  HWND open_ftp_tab(HWND menu) {
    if (!open_item(menu, kUpgradeItem, UPGRADE_LOCAL_ID)) return 0;
    // The FTP tab's title, right of the local tab's in the strip.
    click_at(373, 78);
    const bool shown = pump_until(
        [] { return SendDlgItemMessage(maintenancemenu_page, PAGE_PROPSHEET_ID, MSG_PS_GET_ACTIVE_INDEX, 0, 0) == 1; });
    return shown ? sheet_tab(1) : 0;
  }
  // A click on the address's first number, then the text typed on the keys;
  // false when the click did not reach it.
  bool type_address(HWND ftp, const char* text) {
    const HWND address = GetDlgItem(ftp, UPGRADE_FTP_ADDRESS_ID);
    const HWND first_field = GetDlgItem(address, kFirstAddressField);
    if (!first_field) return false;
    click(first_field);
    // Keys reach the focused control: typed before the click arrived,
    // they would go to the button that held the focus.
    if (!pump_until([&] { return GetFocusChild(ftp) == address && GetFocusChild(address) == first_field; }))
      return false;
    for (const char* c = text; *c; ++c) press_key(key_for(*c));
    return true;
  }
  static HWND sheet_tab(int index) {
    const HWND sheet = GetDlgItem(maintenancemenu_page, PAGE_PROPSHEET_ID);
    const LRESULT tab = sheet ? SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0) : 0;
    return static_cast<HWND>(tab == -1 ? 0 : tab);
  }
  // The area of the frame once what waits is served and two reads agree.
  testsupport::RgbPicture steady(const Rect& area) {
    return testsupport::steady_screen_area(area, [&] {
      AwaitDesktopRouted(page());
      pump();
    });
  }
};

TEST_F(MaintEndToEndTest, InformationAsDrawnAndALogSearchFindsNothing) {
  with_main_menu([&](HWND main_menu) {
    in_maintenance(main_menu, [&](HWND menu) {
      EXPECT_TRUE(matches_reference_picture("maint_e2e_sysinfo", steady(Rect{0, 0, 1024, 768})));
      const HWND log = open_item(menu, kLogItem, LOGSEARCH_SEARCH_ID);
      ASSERT_TRUE(log);
      EXPECT_EQ(box_of_click(GetDlgItem(log, LOGSEARCH_SEARCH_ID)), caption("logsearch", "nologfile"));
    });
  });
}

TEST_F(MaintEndToEndTest, ConfigurationExportSaysNoDeviceIsThere) {
  with_main_menu([&](HWND main_menu) {
    in_maintenance(main_menu, [&](HWND menu) {
      const HWND config = open_item(menu, kConfigItem, CONFIG_EXPORT_ID);
      ASSERT_TRUE(config);
      EXPECT_EQ(box_of_click(GetDlgItem(config, CONFIG_EXPORT_ID)), caption("configuration", "nodevice"));
    });
  });
}

TEST_F(MaintEndToEndTest, UpgradeFromAnFtpAddressTypedOnTheKeys) {
  with_main_menu([&](HWND main_menu) {
    in_maintenance(main_menu, [&](HWND menu) {
      const HWND ftp = open_ftp_tab(menu);
      ASSERT_TRUE(ftp);
      ASSERT_TRUE(type_address(ftp, "10.0.0.1"));
      ASSERT_TRUE(serve_until([&] { return text_of(ftp, UPGRADE_FTP_ADDRESS_ID) == "10.0.0.1"; }))
          << text_of(ftp, UPGRADE_FTP_ADDRESS_ID);

      // After the question every dialog that comes up is noted until the
      // page is back in front; a box would come and go before that.
      const HWND front = GetActiveWindow();
      device_request_result = 0;
      bool progress_seen = false, back = false;
      std::vector<std::string> other_boxes;
      HWND question = 0;
      std::function<void(Clock::time_point)> look = [&](Clock::time_point deadline) {
        then([&, deadline] {
          const HWND active = GetActiveWindow();
          if (active == front && progress_seen) {
            back = true;
            return;
          }
          if (active && active != front && active != question && IsDialog(active)) {
            if (GetDlgItem(active, UPGRADING_PROGRESS_ID)) {
              progress_seen = true;
            } else {
              const std::vector<std::string> texts = texts_of(active);
              other_boxes.push_back(texts.empty() ? "" : texts.back());
              answer(active, DLG_ID_OK);
            }
          }
          if (Clock::now() > deadline) {
            back = true;
            return;
          }
          std::this_thread::sleep_for(1ms);
          look(deadline);
        });
      };
      std::string asked = "<no question>";
      when([front] { return shown_over(front); },
           [&] {
             question = GetActiveWindow();
             const std::vector<std::string> texts = texts_of(question);
             asked = texts.empty() ? "" : texts.back();
             // The look starts after the press went in: its steps keep the
             // queue busy, which the press's wait for the desktop would not
             // outlast. It still comes before the progress dialog's answer.
             click(GetDlgItem(question, DLG_ID_YES));
             look(Clock::now() + 10s);
           },
           [&] { back = true; });
      click(GetDlgItem(ftp, UPGRADE_FTP_ID));
      serve_until([&] { return back; });
      EXPECT_TRUE(progress_seen);
      EXPECT_EQ(GetActiveWindow(), front);
      EXPECT_EQ(asked, caption("upgrade", "reboot_confirm_hint"));
      EXPECT_EQ(device_request_result, 14);
      EXPECT_EQ(other_boxes, std::vector<std::string>{caption("upgrade", "error_noserver")}) << "no server was reached";
      EXPECT_EQ(PowerKeyDownFlag.load(), 0);
    });
  });
}

// The address field holds four numbers of up to three digits and reads
// empty when nothing is typed. A number over 255 is taken back to 255 by the field itself, with
// its range box, before the upgrade button can be pressed: the page's
// refusal sees nothing from this field, and the upgrade asks as for any
// address.
TEST_F(MaintEndToEndTest, ANumberOver255IsTakenBackByTheFieldAndTheUpgradeAsks) {
  with_main_menu([&](HWND main_menu) {
    in_maintenance(main_menu, [&](HWND menu) {
      const HWND ftp = open_ftp_tab(menu);
      ASSERT_TRUE(ftp);
      EXPECT_EQ(text_of(ftp, UPGRADE_FTP_ADDRESS_ID), "") << "the empty address";

      const HWND front = GetActiveWindow();
      std::string range = "<no box>";
      bool over = false;
      when([front] { return shown_over(front); },
           [&] {
             const HWND box = GetActiveWindow();
             range.clear();
             for (const std::string& text : texts_of(box)) range += text + "|";
             click(GetDlgItem(box, DLG_ID_OK));
             when([box] { return !IsWindow(box); }, [&] { over = true; },
                  [&, box] {
                    ADD_FAILURE() << "the click on the box's button did not answer it";
                    answer(box, DLG_ID_OK);
                    over = true;
                  });
           },
           [&] { over = true; });
      EXPECT_TRUE(type_address(ftp, "192.168.1.300"));
      serve_until([&] { return over; });
      char expected[128];
      std::snprintf(expected, sizeof expected, caption("preview", "errorip").c_str(), 300, 0, 255);
      EXPECT_NE(range.find(expected), std::string::npos) << range;
      EXPECT_EQ(text_of(ftp, UPGRADE_FTP_ADDRESS_ID), "192.168.1.255");
      EXPECT_EQ(box_of_click(GetDlgItem(ftp, UPGRADE_FTP_ID), DLG_ID_NO), caption("upgrade", "reboot_confirm_hint"));
    });
  });
}

TEST_F(MaintEndToEndTest, MainMenuShutdownShowsItsDialog) {
  with_main_menu([&](HWND main_menu) {
    bool shown = false, over = false;
    when([main_menu] { return shown_over(main_menu) && GetDlgItem(GetActiveWindow(), SHUTDOWN_POWER_ID); },
         [&] {
           shown = true;
           const HWND dialog = GetActiveWindow();
           park_pointer();
           Rect r{};
           GetWindowRect(dialog, &r);
           EXPECT_TRUE(matches_reference_picture("maint_e2e_shutdown", steady(r)));
           click(GetDlgItem(dialog, DLG_ID_CANCEL));
           when([dialog] { return !IsWindow(dialog); }, [&] { over = true; },
                [&, dialog] {
                  ADD_FAILURE() << "cancel did not close the dialog";
                  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
                  over = true;
                });
         },
         [&] { over = true; });
    click(GetDlgItem(main_menu, static_cast<int>(kShutdownItem)));
    serve_until([&] { return over; });
    EXPECT_EQ(GetActiveWindow(), main_menu);
    EXPECT_TRUE(shown);
  });
}

}  // namespace
