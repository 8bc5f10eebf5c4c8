// The record menu run over the fixture's page: the first item marked and its
// page opened, the no-channel hint, the exit row, the content rectangle and
// the parameter right every creator checks.
#include "record/record_menu.h"

#include <gtest/gtest.h>

#include "core/device/device.h"
#include "core/pages/layout_text.h"
#include "record/advrecord_page.h"
#include "record/encode_page.h"
#include "record/holiday_page.h"
#include "record/record_fixture.h"
#include "record/schedule_page.h"

namespace {

// The tests need the menu to be running while they check it, so their checks are passed in as a
// callback. By the time with_menu returns, the menu has been asked to close.
class RecordMenuTest : public RecordPageTest {
 protected:
  // Runs the menu; inside sees it once its first page is open.
  void with_menu(const std::function<void(HWND menu)>& inside) {
    // The menu handle is read from recordmenu_window, and the handle in_modal passes in is
    // ignored. A failed ASSERT within inside leaves only that lambda, so the close request that
    // follows is still sent.
    in_modal([&] { open_recordmenu(page()); },
             [&](HWND) {
               const HWND menu = recordmenu_window;
               ASSERT_NE(menu, HWND_INVALID);
               inside(menu);
               SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
  static bool button_enabled(HWND menu, int id) { return enabled(menu, id); }
};

TEST_F(RecordMenuTest, StartsOnTheSchedulePageWithTheExitFocused) {
  // Guards against a vacuous pass: the expectations live in a callback, and if it never ran none
  // of them could fail.
  bool seen = false;
  with_menu([&](HWND menu) {
    seen = true;
    EXPECT_EQ(menu, recordmenu_window);
    EXPECT_EQ(recordmenu_current_item, RECORDMENU_SCHEDULE);
    EXPECT_FALSE(button_enabled(menu, RECORDMENU_SCHEDULE)) << "the current item looks disabled";
    EXPECT_TRUE(button_enabled(menu, RECORDMENU_ENCODE));
    ASSERT_NE(recordmenu_page, HWND_INVALID);
    EXPECT_EQ(GetWindowCallbackProc(recordmenu_page), scheduleset_proc);
    EXPECT_EQ(GetFocusChild(menu), GetDlgItem(menu, RECORDMENU_EXIT));

    Rect client{}, exit{};
    GetClientRect(menu, &client);
    GetWindowRect(GetDlgItem(menu, RECORDMENU_EXIT), &exit);  // in the menu's client area
    // The row is measured up from the bottom edge of the client area, so the check holds for any
    // menu height.
    EXPECT_EQ(exit.top, client.bottom - 40) << "the exit row ignores the layout's y";
  });
  EXPECT_TRUE(seen);
  // These two can be checked only after with_menu returns, because both globals hold live windows
  // while the callback runs.
  EXPECT_EQ(recordmenu_window, HWND_INVALID);
  EXPECT_EQ(recordmenu_page, HWND_INVALID) << "the menu closes its page";
}

TEST_F(RecordMenuTest, EachItemReplacesThePageAndMovesTheMark) {
  // The menu already stands on the schedule page, so the table starts with encoding and ends with
  // schedule. That way each step is a real change of page, including the way back to the first
  // one.
  struct Case {
    int id;
    WNDPROC proc;
  } cases[] = {{RECORDMENU_ENCODE, encodeset_proc},
               {RECORDMENU_ADVANCED, advrecordset_proc},
               {RECORDMENU_HOLIDAY, holidayset_proc},
               {RECORDMENU_SCHEDULE, scheduleset_proc}};
  with_menu([&](HWND menu) {
    for (const auto& c : cases) {
      // The handle has to be taken before the command, which overwrites recordmenu_page. IsWindow
      // on the old handle then shows that the former page was destroyed, not merely covered.
      const HWND before = recordmenu_page;
      command(menu, c.id);
      EXPECT_FALSE(IsWindow(before)) << c.id;
      EXPECT_EQ(GetWindowCallbackProc(recordmenu_page), c.proc) << c.id;
      EXPECT_EQ(recordmenu_current_item, c.id);
      EXPECT_FALSE(button_enabled(menu, c.id));
      // Walks the item ids as one unbroken range from schedule to holiday. An item whose id lies
      // outside that range would not be checked here.
      for (int other = RECORDMENU_SCHEDULE; other <= RECORDMENU_HOLIDAY; ++other) {
        if (other != c.id) {
          EXPECT_TRUE(button_enabled(menu, other)) << other;
        }
      }
    }
  });
}

TEST_F(RecordMenuTest, WithoutAnalogChannelsEncodingGivesTheAddCameraHint) {
  // Set before the menu opens, so the choice of the first page is also made with no analog
  // channels.
  device_caps.analog_channels = 0;
  with_menu([&](HWND menu) {
    EXPECT_EQ(recordmenu_current_item, RECORDMENU_SCHEDULE) << "feature 11 counts the IP channel";
    // A refused item must leave the old page in place. The same handle afterwards shows it was not
    // closed and replaced on the way to the hint.
    const HWND page_before = recordmenu_page;
    const SeenBox box = catch_box([&] { command(menu, RECORDMENU_ENCODE); });
    EXPECT_TRUE(box.shown);
    EXPECT_TRUE(box.has(layout_caption("mainmenu", "addipc_hint")));
    EXPECT_EQ(recordmenu_page, page_before);
    EXPECT_EQ(recordmenu_current_item, RECORDMENU_SCHEDULE);
  });
}

TEST_F(RecordMenuTest, LeftIsConsumedAndRightActivatesThePage) {
  with_menu([&](HWND menu) {
    // Both keys return 0, so the return value alone does not tell them apart. What RIGHT adds is
    // the page becoming the active window.
    EXPECT_EQ(SendMessage(menu, MSG_KEY_PRESSED, KEY_CODE_LEFT, 0), 0);
    EXPECT_EQ(SendMessage(menu, MSG_KEY_PRESSED, KEY_CODE_RIGHT, 0), 0);
    EXPECT_EQ(GetActiveWindow(), recordmenu_page);
  });
}

TEST_F(RecordMenuTest, ContentRectangleBeginsRightOfTheDivider) {
  with_menu([&](HWND menu) {
    const ControlLayout* line = layout_item("recordmenu", "divline");
    ASSERT_NE(line, nullptr);
    Rect content{}, client{};
    // The rectangle comes back in screen coordinates. It is converted to the menu's client area
    // before being compared with the divider, whose position is a layout coordinate.
    ASSERT_EQ(get_record_page_rect(&content, menu), 0);
    GetClientRect(menu, &client);
    int x = content.left, y = content.top;
    ScreenToClient(menu, &x, &y);
    EXPECT_EQ(x, line->x + line->w + 4);
    EXPECT_EQ(y, client.top + 4);
    Rect page_rect{};
    GetWindowRect(recordmenu_page, &page_rect);
    // No conversion here: the page's rectangle and content are compared as they are, both in
    // screen coordinates.
    EXPECT_EQ(page_rect.left, content.left);
    EXPECT_EQ(page_rect.top, content.top);
  });
  Rect unused{};
  // The two arguments are tested separately: first a usable rectangle with an invalid window, then
  // a null rectangle with a valid one.
  EXPECT_EQ(get_record_page_rect(&unused, HWND_INVALID), -1);
  EXPECT_EQ(get_record_page_rect(nullptr, page()), -1);
}

TEST_F(RecordMenuTest, EveryCreatorRefusesAUserWithoutTheParameterRight) {
  log_in_as(1);  // the guest
  const std::function<void()> creators[] = {
      [&] { open_recordmenu(page()); },   [&] { open_scheduleset(page()); }, [&] { open_encodeset(page()); },
      [&] { open_advrecordset(page()); }, [&] { open_holidayset(page()); },
  };
  // The index printed on failure is the position in the table: 0 is the menu, 1 schedule, 2
  // encoding, 3 advanced, 4 holiday.
  for (size_t i = 0; i < std::size(creators); ++i) {
    const SeenBox box = catch_box(creators[i]);
    EXPECT_TRUE(box.has(layout_caption("commons", "permission"))) << i;
    // Showing the message is not enough. A refused creator must also leave both globals unset, or
    // later code would take a page or menu to be open.
    EXPECT_EQ(recordmenu_page, HWND_INVALID) << i;
    EXPECT_EQ(recordmenu_window, HWND_INVALID) << i;
  }
}

}  // namespace
