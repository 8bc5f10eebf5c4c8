// The record menu used the way a person uses it, on the off-screen host:
// pointer presses and moves go through the desktop to the pages, and the
// frame is read back.
#include <gtest/gtest.h>

#include <string>

#include "core/device/device.h"
#include "core/device/schedule_day.h"
#include "core/live/mainmenu.h"
#include "core/pages/language.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "lumgui/listview.h"
#include "record/holiday_page.h"
#include "record/record_fixture.h"
#include "record/record_menu.h"
#include "record/schedule_edit.h"
#include "record/schedule_page.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::matches_reference_picture;

constexpr int kRecordItem = 4;  // the main menu's fifth item

// Sends pointer input through the off-screen host instead of messaging the pages. Positions are
// given in a window's client area, and move_to turns them into screen points.
class RecordMenuEndToEndTest : public RecordPageTest {
 protected:
  void TearDown() override {
    // The switch works on the running application, so it comes before the base TearDown.
    use_language(1);
    RecordPageTest::TearDown();
  }
  static void use_language(int language) {
    // Skips the whole switch when the language is already set. Otherwise the new number must be
    // stored before the two steps that carry the switch out.
    if (app_device_info.language == language) return;
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
  }
  void move_to(HWND window, Point p) {
    ClientToScreen(window, &p.x, &p.y);
    host_->inject_pointer(p.x, p.y);
  }
  void press(bool down) { host_->inject_button(host::kButtonLeft, down); }
  // Gives the client point of a time on a day's row, at half the row's height. With an hour width
  // of 30, 8:10 lies 8 * 30 + 10 * 30 / 60 = 245 pixels right of the bar's left edge.
  Point cell(int day, int hour, int minute) const {
    const schedule_bar_geometry& g = schedule_tabs[SCHEDULE_TAB_RECORD].geometry;
    return Point{g.left + hour * g.hour_width + minute * g.hour_width / 60,
                 g.top + day * g.row_height + g.row_height / 2};
  }
};

TEST_F(RecordMenuEndToEndTest, PaintEditAndVisitTheOtherPages) {
  // The checks sit inside steps that run only if the menus open. This flag makes the test fail
  // when they never ran, instead of passing with nothing checked.
  bool ran = false;
  // The main menu's Record item, clicked as its button reports a click.
  const auto click_record = [] {
    command(mainmenu_window, static_cast<int>(MAINMENU_FIRST_ID) + kRecordItem, NOTIFY_BTN_CLICKED);
  };
  // The record menu's modal loop runs inside the main menu's. Each step closes its own window at
  // its end, the inner one first, so that both loops can return.
  in_modal([&] { open_mainmenu(page()); },
           [&](HWND) {
             in_modal(click_record, [&](HWND) {
               ran = true;
               const HWND menu = recordmenu_window;
               ASSERT_NE(menu, HWND_INVALID);
               const HWND tab = schedule_tabs[SCHEDULE_TAB_RECORD].window;
               pump();
               EXPECT_TRUE(matches_reference_picture("record_schedule_page_en",
                                                     testsupport::screen_area(Rect{0, 0, 1024, 768})));

               const Rect& motion_box = schedule_tabs[SCHEDULE_TAB_RECORD].geometry.legend[1];
               move_to(tab, Point{motion_box.left + 6, motion_box.top + 6});
               press(true);
               press(false);
               // Injected input is handled only as messages are pumped, so each stage waits for
               // its visible effect before the next one starts.
               ASSERT_TRUE(pump_until([] { return schedule_selected_type == 1; }));

               // The drag runs from day 0 at 8:10 to day 2 at 10:50. Painting takes whole hours,
               // so the start goes down to 8:00 and the end up to 11:00 on each of the three rows.
               move_to(tab, cell(0, 8, 10));
               press(true);
               ASSERT_TRUE(pump_until([] { return schedule_drag_state.dragging == 1; }));
               move_to(tab, cell(1, 9, 30));
               move_to(tab, cell(2, 10, 50));
               // Waits until the moves have stretched the drag rectangle. A release handled
               // earlier could end the drag with nothing to paint.
               ASSERT_TRUE(pump_until([] { return schedule_drag_state.rect.bottom > schedule_drag_state.rect.top; }));
               press(false);
               ASSERT_TRUE(pump_until([] { return schedule_drag_state.dragging == 0; }));
               InvalidateRect(tab, nullptr, 1);
               pump();
               const schedule_bar_geometry& g = schedule_tabs[SCHEDULE_TAB_RECORD].geometry;
               const int x0 = g.left + 8 * g.hour_width, x1 = g.left + 11 * g.hour_width;
               // Samples one pixel inside and one pixel outside each end of the bar, which pins
               // both edges to the hour lines at 8 and 11.
               for (int d = 0; d < 3; ++d) {
                 const int y = g.top + d * g.row_height + g.row_height / 2;
                 EXPECT_EQ(pixel_at(tab, x0 + 1, y), 0x74B557u) << d;
                 EXPECT_EQ(pixel_at(tab, x1 - 1, y), 0x74B557u) << d;
                 EXPECT_NE(pixel_at(tab, x1 + 1, y), 0x74B557u) << d;
                 EXPECT_NE(pixel_at(tab, x0 - 1, y), 0x74B557u) << d;
               }
               // Day 3 lies just below the last row dragged over and must stay unpainted.
               EXPECT_NE(pixel_at(tab, x0 + 4, g.top + 3 * g.row_height + g.row_height / 2), 0x74B557u);

               in_modal([&] { command(tab, SCHEDULE_EDIT_ID); },
                        [&](HWND edit) {
                          const int first = SCHEDULE_EDIT_ROW_ID;
                          // Fields 1 to 4 of a time box are start hour, start minute, stop hour
                          // and stop minute, so fields 1 and 3 read back the painted 8 and 11. The
                          // next id is the row's type box, holding 1 as picked on the legend.
                          EXPECT_EQ(send_to(edit, first, MSG_CB_TIME_GET_FIELD, 1), 8);
                          EXPECT_EQ(send_to(edit, first, MSG_CB_TIME_GET_FIELD, 3), 11);
                          EXPECT_EQ(send_to(edit, first + 1, MSG_CB_GET_CUR_VALUE), 1);
                          // Each row takes two ids, the time box and then the type box, so the
                          // second row starts two further on.
                          const int second = first + 2;
                          // 10:30 to 12:00 overlaps the first row's 8:00 to 11:00 by half an hour,
                          // so OK must refuse it with the time error.
                          constexpr int kRow2[4] = {10, 30, 12, 0};
                          for (int field = 1; field <= 4; ++field)
                            send_to(edit, second, MSG_CB_TIME_SET_FIELD, field, kRow2[field - 1]);
                          const SeenBox box = catch_box([&] { command(edit, PAGE_ID_OK); });
                          EXPECT_TRUE(box.has(layout_caption("handleset", "settimeerr")));
                          EXPECT_TRUE(IsWindow(edit)) << "stays open";
                          command(edit, PAGE_ID_CANCEL);
                        });

               command(menu, RECORDMENU_HOLIDAY);
               // A menu command changes the page shown, so the sheet is looked up afresh through
               // recordmenu_page after each command.
               const HWND sheet = GetDlgItem(recordmenu_page, PAGE_PROPSHEET_ID);
               const HWND holidays = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, 0, 0));
               EXPECT_EQ(send_to(holidays, HOLIDAY_LIST_ID, MSG_LV_GET_ITEM_COUNT), 32);
               command(menu, RECORDMENU_ENCODE);
               EXPECT_EQ(SendMessage(GetDlgItem(recordmenu_page, PAGE_PROPSHEET_ID), MSG_PS_GET_PAGE_COUNT, 0, 0), 3);
               SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
             });
             SendMessage(mainmenu_window, MSG_CLOSE_REQUEST, 0, 0);
           });
  EXPECT_TRUE(ran);
}

// A type picked on the legend stays picked while the person ticks
// "Enable Schedule" and goes through the edit dialog: the next drag paints.
TEST_F(RecordMenuEndToEndTest, ThePickedTypeOutlivesTheEnableBoxAndTheEditDialog) {
  bool ran = false;
  in_modal([&] { open_recordmenu(page()); },
           [&](HWND) {
             ran = true;
             const HWND tab = schedule_tabs[SCHEDULE_TAB_RECORD].window;
             pump();
             const auto click = [&](Point p) {
               move_to(tab, p);
               press(true);
               press(false);
               pump();
             };
             // The result is already relative to the tab, which is what click expects, since
             // move_to does the conversion to the screen.
             const auto centre_of = [&](HWND control) {
               Rect r{};
               GetWindowRect(control, &r);  // in the tab's client coordinates
               return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2};
             };
             const Rect& alarm_box = schedule_tabs[SCHEDULE_TAB_RECORD].geometry.legend[2];
             click(Point{alarm_box.left + 6, alarm_box.top + 6});
             ASSERT_TRUE(pump_until([] { return schedule_selected_type == 2; }));

             const HWND enable = GetDlgItem(tab, SCHEDULE_ENABLE_ID);
             // The enable box and its label are separate controls, and a click on either must not
             // disturb the picked type. A layout may lack the label, so a null handle is passed
             // over.
             for (const HWND target : {enable, GetDlgItem(tab, SCHEDULE_ENABLE_ID + LABEL_ID_OFFSET)}) {
               if (!target) continue;
               click(centre_of(target));
               EXPECT_EQ(schedule_selected_type, 2) << "a click on the enable row keeps the type";
             }
             // The dialog is opened by Edit's command, which the modal helper can answer.
             in_modal([&] { command(tab, SCHEDULE_EDIT_ID); }, [&](HWND edit) { command(edit, PAGE_ID_CANCEL); });
             EXPECT_EQ(schedule_selected_type, 2) << "the edit dialog keeps the type";

             move_to(tab, cell(4, 6, 10));
             press(true);
             ASSERT_TRUE(pump_until([] { return schedule_drag_state.dragging == 1; }));
             move_to(tab, cell(4, 7, 30));
             // Handles the last move before the button is released, so the drag ends at 7:30 and
             // not where it began.
             pump();
             press(false);
             ASSERT_TRUE(pump_until([] { return schedule_drag_state.dragging == 0; }));
             // Looks at the stored schedule rather than at pixels. The drag from 6:10 to 7:30
             // widens to whole hours, giving 6 * 60 = 360 and 8 * 60 = 480 minutes in the first
             // segment of day 4.
             const schedule_segment& painted = record_slot(record_schedule_channel)->schedule.segments[4][0];
             EXPECT_EQ(painted.type, 2) << "the drag painted the alarm type";
             EXPECT_EQ(segment_start(painted), 6 * 60);
             EXPECT_EQ(segment_stop(painted), 8 * 60);
             SendMessage(recordmenu_window, MSG_CLOSE_REQUEST, 0, 0);
           });
  EXPECT_TRUE(ran);
}

// The record menu's pages and the holiday edit dialog as drawn, in both
// languages: the schedule page, the encoding page's three tabs, the advanced
// page and the holiday edit dialog by month and by week over the holiday page.
TEST_F(RecordMenuEndToEndTest, PagesAsDrawnInBothLanguages) {
  const Rect screen{0, 0, 1024, 768};
  for (const int language : {1, 2}) {
    // The switch comes before the menu opens, so its windows are built in the language whose
    // pictures they are compared with.
    use_language(language);
    const std::string suffix = language == 1 ? "_en" : "_zh";
    auto same_as = [&](const std::string& name) {
      return matches_reference_picture(name + suffix, testsupport::screen_area(screen));
    };
    bool ran = false;
    in_modal([&] { open_recordmenu(page()); },
             [&](HWND) {
               ran = true;
               const HWND menu = recordmenu_window;
               ASSERT_NE(menu, HWND_INVALID);
               pump();
               EXPECT_TRUE(same_as("record_schedule_page"));
               command(menu, RECORDMENU_ENCODE);
               // Fetched once the encoding page is up. The loop below only changes the active tab
               // of this sheet, so the handle serves for all three.
               const HWND sheet = GetDlgItem(recordmenu_page, PAGE_PROPSHEET_ID);
               const struct {
                 int tab;
                 const char* name;
               } tabs[] = {{0, "record_encode_main"}, {1, "record_encode_substream"}, {2, "record_encode_snapshot"}};
               for (const auto& t : tabs) {
                 SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, t.tab, 0);
                 pump();
                 EXPECT_TRUE(same_as(t.name));
               }
               command(menu, RECORDMENU_ADVANCED);
               pump();
               EXPECT_TRUE(same_as("record_advanced_page"));

               command(menu, RECORDMENU_HOLIDAY);
               const HWND holidays = static_cast<HWND>(
                   SendMessage(GetDlgItem(recordmenu_page, PAGE_PROPSHEET_ID), MSG_PS_GET_PAGE, 0, 0));
               // Set before opening, because the dialog takes its holiday from this global and not
               // from the list's selection.
               holidayedit_index = 0;
               in_modal([&] { open_holidayedit(holidays); },
                        [&](HWND edit) {
                          pump();
                          EXPECT_TRUE(same_as("record_holiday_edit"));
                          const HWND mode = GetDlgItem(edit, HOLIDAY_MODE_ID);
                          // Setting the value by message is followed by the selection notice, on
                          // which the dialog swaps the by-month boxes for the by-week ones.
                          SendMessage(mode, MSG_CB_SET_CUR_VALUE, HOLIDAY_BY_WEEK, 0);
                          command(edit, HOLIDAY_MODE_ID, NOTIFY_CB_SEL_CHANGED);
                          // Gives all six boxes fixed choices so that the picture does not depend
                          // on their defaults. Boxes 0 and 3 are the months and take 11, December
                          // counted from 0, and the other four take 5.
                          for (int i = 0; i < 6; ++i)
                            send_to(edit, HOLIDAY_WEEK_FIRST_ID + i, MSG_CB_SET_CUR_VALUE, i % 3 == 0 ? 11 : 5);
                          pump();
                          EXPECT_TRUE(same_as("record_holiday_edit_week"));
                          command(edit, PAGE_ID_CANCEL);
                        });
               SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
             });
    EXPECT_TRUE(ran) << language;
  }
}

}  // namespace
