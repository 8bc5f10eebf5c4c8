// The alarm pages used the way a person uses them, on the off-screen host:
// pointer presses go through the desktop to the menus, pages and dialogs,
// and the frame is read back.
#include <gtest/gtest.h>

#include "alarms/alarm_fixture.h"
#include "core/device/outputs.h"
#include "core/live/submenus.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "network/alarmset_page.h"
#include "network/handleset_dialog.h"
#include "network/manualalarm_page.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"
#include "system/systemmenu.h"

namespace {

// Each helper works out a point in client coordinates, converts it to the screen, injects a move,
// a press and a release into the host, and passes on the answer of pump_until. The tests can
// therefore assert that a click had its effect, not merely that it was sent.
class AlarmEndToEndTest : public AlarmPageTest {
 protected:
  // Presses and releases the left button over the middle of the control,
  // then waits until done holds.
  bool click(HWND control, const std::function<bool()>& done) {
    Rect r{};
    GetClientRect(control, &r);
    // The middle is taken in client coordinates and converted afterwards: a client rectangle of 0,
    // 0, 80, 24 gives (40, 12).
    int x = (r.left + r.right) / 2, y = (r.top + r.bottom) / 2;
    ClientToScreen(control, &x, &y);
    host_->inject_pointer(x, y);
    host_->inject_button(host::kButtonLeft, true);
    host_->inject_button(host::kButtonLeft, false);
    return pump_until(done);
  }
  // The same over the middle of a list's row: rows of 1.5 font heights
  // under the heading picture.
  bool click_row(HWND list, int row, const std::function<bool()>& done) {
    const Bitmap* heading = GetStockBitmap("listv_head", -1, -1);
    const int height = list_row_height(current_output);
    // With a heading 30 high and rows of 24, row 1 is hit at 30 + 24 + 12 = 66. A missing heading
    // counts as 0. No scroll offset is added, so the list must stand at its top, and it must be
    // wider than 60.
    int x = 60, y = (heading ? static_cast<int>(heading->height) : 0) + row * height + height / 2;
    ClientToScreen(list, &x, &y);
    host_->inject_pointer(x, y);
    host_->inject_button(host::kButtonLeft, true);
    host_->inject_button(host::kButtonLeft, false);
    return pump_until(done);
  }
};

TEST_F(AlarmEndToEndTest, SystemMenuAlarmPageLinkageAndRuleTab) {
  // A failed ASSERT inside a callback leaves only that callback, so this flag shows that the inner
  // one was entered.
  bool ran = false;
  in_modal(
      [&] { open_systemmenu(page()); },
      [&](HWND) {
        const HWND menu = systemmenu_window;
        ASSERT_NE(menu, HWND_INVALID);
        // Waiting for the status tab's window ensures that the page is there before
        // systemmenu_page is read.
        ASSERT_TRUE(
            click(GetDlgItem(menu, SYSTEMMENU_FIRST_ITEM_ID + 2), [] { return IsWindow(alarmset_status_tab); }));
        const HWND page = systemmenu_page;
        SendMessage(GetDlgItem(page, PAGE_PROPSHEET_ID), MSG_PS_SET_ACTIVE_INDEX, 1, 0);
        pump();
        const HWND input = sheet_page(page, 1);
        // This modal call runs inside the callback of the first one, so the dialog opens while the
        // menu is still up.
        in_modal(
            [&] { command(input, ALARMSET_INPUT_LINKAGE_ID); },
            [&](HWND dialog) {
              ran = true;
              // Pending messages are handled first, because the comparison reads whatever the
              // frame holds at that moment.
              pump();
              Rect r{};
              GetWindowRect(dialog, &r);  // a main window's rectangle is on the screen
              EXPECT_TRUE(testsupport::matches_reference_picture("alarms_e2e_linkage", testsupport::screen_area(r)));
              const HWND sheet = GetDlgItem(dialog, PAGE_PROPSHEET_ID);
              SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 2, 0);
              pump();
              const HWND rule = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
              const HWND list = GetDlgItem(rule, HANDLESET_OUTPUT_LIST_ID);
              ASSERT_NE(list, 0u);
              // The list must start hidden, or its being visible after the click would prove
              // nothing.
              EXPECT_FALSE(IsWindowVisible(list));
              EXPECT_TRUE(click(GetDlgItem(rule, HANDLESET_TRIGGER_ID), [&] { return IsWindowVisible(list); }));
              // The dialog is closed before the menu gets its exit command, so the nested modal
              // calls end innermost first.
              SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
            });
        SendMessage(menu, MSG_ITEM_COMMAND, SYSTEMMENU_EXIT_ID, 0);
      });
  EXPECT_TRUE(ran);
}

// Clicks on the rows move the button's caption with them; the button
// triggers the second output and then clears it again.
TEST_F(AlarmEndToEndTest, ManualMenuTriggerAndClearTheSecondOutput) {
  bool ran = false;
  in_modal([&] { open_manualmenu(page()); },
           [&](HWND) {
             const HWND menu = manualmenu_window;
             ASSERT_NE(menu, HWND_INVALID);
             // The order of the two tests matters: the sheet is asked for its list only once the
             // page is a window.
             ASSERT_TRUE(click(GetDlgItem(menu, MANUALMENU_FIRST_ID + 2), [] {
               return IsWindow(manualmenu_page) && GetDlgItem(sheet_page(manualmenu_page, 0), MANUALALARM_LIST_ID) != 0;
             }));
             const HWND tab = sheet_page(manualmenu_page, 0);
             const HWND list = GetDlgItem(tab, MANUALALARM_LIST_ID);
             const HWND button = GetDlgItem(tab, MANUALALARM_TRIGGER_ID);
             const std::string yes = caption("commons", "yes"), no = caption("commons", "no");
             const std::string clear = caption("manualalarm", "clear_single");
             const std::string trigger = caption("manualalarm", "trigger");
             const auto caption_is = [&](const std::string& text) {
               // The predicate runs after caption_is has returned, so it keeps its own copy of the
               // text.
               return [&, text] { return text_of(tab, MANUALALARM_TRIGGER_ID) == text; };
             };
             // Rows count from 0, so row 1 is the second output. The selection must have arrived
             // before the button is pressed.
             ASSERT_TRUE(click_row(
                 list, 1, [&] { return SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0) == row_handle(list, 1); }));
             ASSERT_TRUE(click(button, [&] { return cell_text(list, 1, 2) == yes; }));
             EXPECT_EQ(cell_text(list, 0, 2), no);
             EXPECT_TRUE(caption_is(clear)());
             EXPECT_TRUE(click_row(list, 0, caption_is(trigger))) << "the caption follows the clicked row";
             EXPECT_TRUE(click_row(list, 1, caption_is(clear)));
             // The flag takes the click's result, so the final check fails both when this step is
             // not reached and when the output stays triggered.
             ran = click(button, [&] { return cell_text(list, 1, 2) == no; });
             EXPECT_TRUE(caption_is(trigger)());
             SendMessage(menu, MSG_ITEM_COMMAND, MANUALMENU_EXIT_ID, 0);
           });
  EXPECT_TRUE(ran);
}

}  // namespace
