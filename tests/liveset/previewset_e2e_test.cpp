// The live-view settings page reached the way a person reaches it on the
// off-screen host: a right click on the live view, its menu's first row, the
// main menu and the system menu by pointer;
// then both tabs as painted, an order edit by pointer and the way back to
// the main menu.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "appsupport/step_script.h"
#include "core/device/outputs.h"
#include "core/device/preview_order.h"
#include "core/live/live_view.h"
#include "core/live/mainmenu.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_pager.h"
#include "host/offscreen.h"
#include "liveview/live_view_fixture.h"
#include "lumgui/combine.h"
#include "lumgui/listview.h"
#include "support/png_read.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"
#include "system/previewset_page.h"
#include "system/previewset_view.h"
#include "system/systemmenu.h"

namespace {

using namespace std::chrono_literals;
using testsupport::held;
using testsupport::is_open;
using testsupport::screen_settled;

// Whether the page's part of the screen (right of the menu's divider, where
// the pointer's traces on the menu's buttons do not reach) equals that part
// of the reference picture. The menu's rounded corner lets through the live
// view, which the reference's fixture did not have.
bool page_area_matches(const testsupport::RgbPicture& shot, const std::string& name) {
  const auto reference =
      testsupport::read_png(testsupport::PictureFolders::from_environment().data + "/" + name + ".png");
  if (!reference || reference->width != shot.width || reference->height != shot.height) return false;
  for (int y = 34; y < shot.height; ++y)
    for (int x = 210; x < shot.width; ++x) {
      const bool corner = x == shot.width - 1 && y == shot.height - 1;
      if (!corner && !std::equal(shot.at(x, y), shot.at(x, y) + 3, reference->at(x, y))) return false;
    }
  return true;
}

void close_menus() {
  for (HWND* slot : {&systemmenu_window, &mainmenu_window})
    if (*slot != HWND_INVALID) SendMessage(*slot, MSG_CLOSE_REQUEST, 0, 0);
}

class PreviewsetEndToEndTest : public LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    if (HasFatalFailure()) return;
    host::OffscreenBackend* host = host::OffscreenBackend::active();
    ASSERT_NE(host, nullptr);
    script_ = std::make_unique<testsupport::StepScript>(*host, close_menus);
  }
  void TearDown() override {
    script_.reset();
    LiveViewTest::TearDown();
  }
  void next_step(std::string what, std::function<bool()> ready, std::function<void()> act) {
    script_->next_step(std::move(what), std::move(ready), std::move(act));
  }
  void move_to(Point p) { script_->move_to(p); }
  void click_at(Point p) { script_->click_at(p); }
  void click_control(HWND control) { script_->click_control(control); }
  static Point on_screen(HWND window, Point p) {
    ClientToScreen(window, &p.x, &p.y);
    return p;
  }
  static HWND tab(int index) {
    return static_cast<HWND>(
        SendDlgItemMessage(systemmenu_page, PAGE_PROPSHEET_ID, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0));
  }
  static int value_of(HWND window, int id) {
    return static_cast<int>(SendDlgItemMessage(window, id, MSG_CB_GET_CUR_VALUE, 0, 0));
  }
  static void choose(HWND window, int id, int value) {
    SendDlgItemMessage(window, id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(value), 0);
    SendMessage(window, MSG_ITEM_COMMAND, static_cast<WPARAM>(NOTIFY_CB_SEL_CHANGED << 16 | id), 0);
  }
  static bool enabled(HWND window, int id) { return IsWindowEnabled(GetDlgItem(window, id)) != 0; }
  static std::string shown(HWND view, int k) {
    char text[64] = {};
    SendDlgItemMessage(view, PREVIEWSET_ORDER_CELL + k, MSG_COMBINE_GET_VALUE_TEXT, sizeof text - 1,
                       reinterpret_cast<LPARAM>(text));
    return text;
  }
  // Finds the channel's row by clicks down the name column (which place
  // nothing), then double-clicks it.
  void double_click_row(HWND view, int channel, int y) {
    const HWND list = GetDlgItem(view, PREVIEWSET_ORDER_LIST);
    Rect r{};
    GetWindowRect(list, &r);
    if (y >= r.bottom) return;
    const Point p = on_screen(view, Point{r.left + 100, y});
    click_at(p);
    const auto clicked = std::chrono::steady_clock::now();
    script_->first_step(
        "row of the channel",
        [=] { return std::chrono::steady_clock::now() - clicked > 150ms && GetCapture() != list; },
        [=, this] {
          int position = -1;
          SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position));
          if (position != channel) {
            double_click_row(view, channel, y + get_output_font_height(current_output) / 2);
            return;
          }
          std::this_thread::sleep_for(600ms);  // no double click with the finding click
          click_at(p);
          click_at(p);
        });
  }

  std::unique_ptr<testsupport::StepScript> script_;
};

TEST_F(PreviewsetEndToEndTest, FromARightClickOnTheLiveViewToAnOrderAndBack) {
  bool base_as_painted = false, view_as_painted = false, kept = false, applied = false;
  std::string cell_text, emptied;
  int moved_from = -1;
  bool second_placed = true, menu_returned = false;
  const Point blank{700, 500}, beside_cells{1015, 700};

  script_->through_main_menu_to(MAINMENU_FIRST_ID + 6);
  next_step("system menu", held([] { return is_open(systemmenu_window) && systemmenu_page != HWND_INVALID; }),
            [&] { click_control(GetDlgItem(systemmenu_window, SYSTEMMENU_FIRST_ITEM_ID + 4)); });
  next_step(
      "live-view page",
      [] { return systemmenu_page != HWND_INVALID && tab(0) && GetDlgItem(tab(0), PREVIEWSET_OUTPUT); },
      [&] { move_to(blank); });
  auto shot = std::make_shared<testsupport::RgbPicture>();
  next_step("base tab painted", screen_settled(shot), [&, shot] {
    base_as_painted = page_area_matches(*shot, "liveset_base_tab");
    const HWND base = tab(0);
    choose(base, PREVIEWSET_LAYOUT, 2);
    choose(base, PREVIEWSET_OUTPUT, 2);
    choose(base, PREVIEWSET_OUTPUT, 3);
    kept = value_of(base, PREVIEWSET_LAYOUT) == 2;
    click_control(GetDlgItem(base, PAGE_ID_APPLY));
  });
  next_step(
      "apply done", [] { return !enabled(tab(0), PAGE_ID_APPLY); },
      [&] {
        applied = true;
        SendDlgItemMessage(systemmenu_page, PAGE_PROPSHEET_ID, MSG_PS_SET_ACTIVE_INDEX, 1, 0);
        move_to(beside_cells);
      });
  next_step("view tab painted", screen_settled(shot), [&, shot] {
    view_as_painted = page_area_matches(*shot, "liveset_view_tab");
    Rect cell{};
    GetWindowRect(GetDlgItem(tab(1), PREVIEWSET_ORDER_CELL + 1), &cell);
    click_at(on_screen(tab(1), Point{cell.left + 10, cell.bottom - 10}));
  });
  next_step(
      "cell 2 marked",
      [] { return SendDlgItemMessage(tab(1), PREVIEWSET_ORDER_CELL + 1, MSG_COMBINE_GET_MARKED, 0, 0) == 1; },
      [&] {
        Rect list{};
        GetWindowRect(GetDlgItem(tab(1), PREVIEWSET_ORDER_LIST), &list);
        double_click_row(tab(1), 4, list.top + 4);
      });
  next_step(
      "placed", [] { return previewset_view_order()[1] == 4; },
      [&] {
        cell_text = shown(tab(1), 1);
        emptied = shown(tab(1), 4);
        moved_from = previewset_view_order()[4];
        second_placed = false;
        for (int i = 0; i < 64; ++i) second_placed = second_placed || previewset_view_order()[i] == 1;
        click_control(GetDlgItem(tab(1), PAGE_ID_APPLY));
      });
  next_step(
      "view applied", [] { return !enabled(tab(1), PAGE_ID_APPLY); },
      [&] { click_control(GetDlgItem(tab(1), PAGE_ID_CLOSE)); });
  next_step(
      "back in the main menu", [] { return systemmenu_window == HWND_INVALID && is_open(mainmenu_window); },
      [&] {
        menu_returned = true;
        SendMessage(mainmenu_window, MSG_CLOSE_REQUEST, 0, 0);
      });

  script_->start_from_live_view();
  EXPECT_TRUE(pump_until([&] { return script_->done() && mainmenu_window == HWND_INVALID; }));
  EXPECT_TRUE(script_->done());
  EXPECT_EQ(mainmenu_window, HWND_INVALID);

  EXPECT_EQ(script_->stuck_at(), "");
  EXPECT_TRUE(base_as_painted);
  EXPECT_TRUE(kept) << "4 windows again after HDMI and back";
  EXPECT_TRUE(applied);
  EXPECT_TRUE(view_as_painted);
  EXPECT_EQ(cell_text, "A5");
  EXPECT_EQ(emptied, "X");
  EXPECT_EQ(moved_from, ORDER_ENTRY_EMPTY);
  EXPECT_FALSE(second_placed) << "A2 is in no window: its row shows the stop picture";
  EXPECT_TRUE(menu_returned);
}

// The strip under the order cells and the live view's own buttons draw
// pictures the live view loads as it starts. They share the layout's pixels,
// which the toolkit frees when it ends: the live view forgets them as it
// closes, so that no page of a later session draws freed pixels.
using LiveViewPicturesTest = LiveViewTest;

TEST_F(LiveViewPicturesTest, ClosingTheLiveViewForgetsThePicturesItLoaded) {
  ASSERT_NE(result_pager_bitmap("page_bkg")->pixels, nullptr) << "loaded as the live view starts";
  ASSERT_NE(add_ipc_bitmap.pixels, nullptr);
  SendMessage(live_view(), MSG_CLOSE_REQUEST, 0, 0);
  Message message;
  while (PeekMessage(&message, page(), 0, 0, 1)) DispatchMessage(&message);  // the close's quit
  for (const char* key : {"page_bkg", "page_fst_bmp", "page_go_disable_bmp"})
    EXPECT_EQ(result_pager_bitmap(key)->pixels, nullptr) << key;
  EXPECT_EQ(add_ipc_bitmap.pixels, nullptr);
  EXPECT_EQ(commons_list_pictures[0].pixels, nullptr);
}

}  // namespace
