// The common page functions on a page of a running toolkit.
#include "core/pages/page_framework.h"

#include <gtest/gtest.h>

#include <list>
#include <string>
#include <utility>
#include <vector>

#include "app/recording_control.h"
#include "appsupport/app_fixture.h"
#include "core/device/device.h"
#include "core/pages/language.h"

namespace {

// Runs the shared page functions against real controls on the fixture's page and reads the outcome
// back from the toolkit: positions, styles, captions, pixels and the active tab. Where the exact
// messages to a combo box or list matter, a "recorder" control takes their place and the test
// reads what it stored. Several tests change process-wide state, such as the language number, the
// label share and the soft keyboard flag. The language number and keyboard flag are reset in
// TearDown, before the base class takes the page down; the label share is put back by the test
// that changes it.
class PageFrameworkTest : public AppGuiTest {
 protected:
  void TearDown() override {
    app_device_info.language = 1;
    SoftKeyboardState[0] = 0;
    AppGuiTest::TearDown();
  }
  // Turns the control's screen rectangle into page coordinates by taking away the screen position
  // of the page's client origin. The expected numbers can then be the x, y and width handed to the
  // create functions, wherever the page sits.
  Rect place(HWND control) const {
    Rect r{};
    GetWindowRect(control, &r);
    int x = 0, y = 0;
    ClientToScreen(page(), &x, &y);
    return Rect{r.left - x, r.top - y, r.right - x, r.bottom - y};
  }
};

TEST_F(PageFrameworkTest, LabelledControlSplitsTheRow) {
  const HWND control =
      create_labelled_control(300, 0, "static", "Label", STYLE_CHILD | STYLE_VISIBLE, 50, 10, 20, 26, page(), 0);
  // The label gets the control's id plus 256, so control 50 has label 306. Other ids on a page
  // must keep clear of that second range.
  const HWND label = GetDlgItem(page(), 50 + 256);
  ASSERT_TRUE(label);
  // label_width_tenths is 3 here: of the 300 wide row at x 10 the label takes 90, and the control
  // starts at 100 with the other 210.
  EXPECT_EQ(place(label).left, 10);
  EXPECT_EQ(place(label).right - place(label).left, 90);
  EXPECT_EQ(place(control).left, 100);
  EXPECT_EQ(place(control).right - place(control).left, 210);
  // The mask leaves bits 12 to 15 of the style out of the comparison on both sides.
  EXPECT_EQ(GetWindowStyle(label) & 0xFFFF0FFF, 0x48000105u & 0xFFFF0FFF);
  EXPECT_EQ(GetWindowCaption(label), std::string("Label"));

  // Extended style bits are shared out between the two windows. In the fourth case 0x80001 gives
  // the label 0x11 and leaves 0x80000 on the control, so the 0x1 moves over; in the last, 0x10
  // goes to the label and the control keeps nothing.
  struct Case {
    DWORD given, label, control;
  } cases[] = {{0x100000, 0x500000, 0x100000},
               {0x10000 | 0x80000, 0x11, 0x90000},
               {0x10000, 0x1, 0x10000},
               {0x80000 | 0x1, 0x11, 0x80000},
               {0x10, 0x10, 0}};
  LPARAM id = 60;
  for (const Case& c : cases) {
    const HWND made = create_labelled_control(300, c.given, "static", "", STYLE_CHILD, id, 0, 0, 20, page(), 0);
    // The mask 0x5FEFFF drops bits 12, 21, 23 and above, so a difference there does not fail the
    // case.
    EXPECT_EQ(GetWindowExStyle(GetDlgItem(page(), id + 256)) & 0x5FEFFF, c.label) << std::hex << c.given;
    EXPECT_EQ(GetWindowExStyle(made) & 0x5FEFFF, c.control) << std::hex << c.given;
    // The rows stay on the page together, so a new id per case keeps GetDlgItem from finding an
    // earlier row's windows.
    ++id;
  }
  // With five tenths the label takes 150 of the 300, which puts the control at 150. The variable
  // is global, so it goes back to 3 below for the tests that count on a 90 wide label.
  label_width_tenths = 5;
  const HWND half = create_labelled_control(300, 0, "static", "", STYLE_CHILD, 80, 0, 0, 20, page(), 0);
  EXPECT_EQ(place(half).left, 150);
  label_width_tenths = 3;
}

// A drop-down box (whose picture is lower than a row) and a date box fill
// their row as the label box beside them does: the first and last painted
// rows of a column through each agree.
TEST_F(PageFrameworkTest, DropDownsAndDateBoxesLineUpWithTheirLabels) {
  SetWindowBkColor(page(), RGB2Pixel(0, 40, 170, 60));  // apart from every box
  create_labelled_control(300, 0, "combobox", "Label", 0x4800000B, 60, 10, 20, 30, page(), 0);
  datetime_row_desc row{page(), "search_gen", "starttime_date", "starttime_time", 0, 0x500000, 1};
  // The result is the y below the row, 100 plus a height of 30. The test stops here if it differs,
  // since the pixel scan further down looks for the boxes at 100.
  ASSERT_EQ(create_datetime_row(&row, "starttime_title", 100), 130);
  InvalidateRect(page(), nullptr, TRUE);
  pump();
  const testsupport::RgbPicture shot = capture(480, 160);
  // Gives the first and last row of column x that differ from the page, or -1 twice if none does.
  // The scan runs from 8 rows above top to 37 below it, which leaves a margin of 8 on both sides
  // of a 30 high row; for top 100 that is rows 92 to 137, inside the 160 high picture.
  const auto painted_rows = [&](int x, int top) {
    // Packs the three colour bytes into one number so that two pixels compare with a single ==.
    const auto colour = [&](int y) {
      const uint8_t* p = shot.at(x, y);
      return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
    };
    // The background is sampled 8 rows above the box in the same column, where the page shows
    // through.
    const uint32_t page_colour = colour(top - 8);
    int first = -1, last = -1;
    for (int y = top - 8; y < top + 38; ++y) {
      if (colour(y) == page_colour) continue;
      if (first < 0) first = y;
      last = y;
    }
    return std::pair{first, last};
  };
  struct Case {
    const char* name;
    int label_id, box_id, top;
  };
  // A date-time row numbers its windows in sequence: the label, then the date box at +1 and the
  // time box at +2. Both boxes are therefore held against the same label.
  for (const Case c :
       {Case{"drop-down", 60 + 256, 60, 20}, Case{"date", DATETIME_FROM_LABEL, DATETIME_FROM_LABEL + 1, 100},
        Case{"time", DATETIME_FROM_LABEL, DATETIME_FROM_LABEL + 2, 100}}) {
    const Rect label = place(GetDlgItem(page(), c.label_id)), box = place(GetDlgItem(page(), c.box_id));
    EXPECT_EQ(painted_rows(box.left + 4, c.top), painted_rows(label.left + 2, c.top)) << c.name;
  }
}

TEST_F(PageFrameworkTest, GroupsShowAndHideWithTheirLabel) {
  const HWND group = CreateWindowEx("static", "Group", STYLE_CHILD | STYLE_VISIBLE, 0, 90, 0, 0, 50, 20, page(), 0);
  show_control_range(100, page(), 90, 110, 0);
  EXPECT_FALSE(IsWindowVisible(group)) << "none of the range exists";
  // Control 105 is made without STYLE_VISIBLE, so it can only be seen afterwards if
  // show_control_range showed it. The other ids of the range are still missing, and one existing
  // control is enough to bring the group's label back.
  CreateWindowEx("static", "", STYLE_CHILD, 0, 105, 0, 0, 50, 20, page(), 0);
  show_control_range(100, page(), 90, 110, 1);
  EXPECT_TRUE(IsWindowVisible(group));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page(), 105)));

  // Hiding and disabling reach the label as well as the control. Mind the argument order:
  // show_labelled_control takes its flag before the window, enable_labelled_control after it.
  create_labelled_control(300, 0, "static", "L", STYLE_CHILD | STYLE_VISIBLE, 120, 0, 0, 20, page(), 0);
  show_labelled_control(0, page(), 120);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page(), 120 + 256)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page(), 120)));
  enable_labelled_control(page(), 0, 120);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page(), 120 + 256)));
}

// The words come from the language's texts; a right-to-left language puts
// the number first.
TEST_F(PageFrameworkTest, AnUnknownValueIsNamedInTheLanguagesWords) {
  const value_key_item table[] = {{"Off", 0}};
  const struct {
    int language;
    const char* text;
  } cases[] = {
      {1, "Unknown Type Value: 7"},
      {20, "\xbd\xd5\xd8\xd7\xd2\xd5\xe1\xe2\xdd\xde\xd5 \xd7\xdd\xd0\xe7\xd5\xdd\xd8\xd5: 7"},
      {31, "7 :\xf2\xf8\xea \xee\xf1\xe5\xe2 \xec\xe0 \xe9\xe3\xe5\xf2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    app_device_info.language = c.language;
    // Changing the number alone does not complete a switch: begin_language_switch starts it and
    // finish_language_switch clears the pending state, so the two are called as a pair before the
    // texts are read.
    begin_language_switch();
    finish_language_switch();
    char text[64];
    EXPECT_EQ(value_to_text(table, 1, 7, text, sizeof text), -1);
    EXPECT_STREQ(text, c.text);
  }
  // PageFrameworkTest::TearDown itself sets the number without running a switch, so the switch
  // back to language 1 is made here.
  app_device_info.language = 1;
  begin_language_switch();
  finish_language_switch();
}

TEST_F(PageFrameworkTest, ValueTexts) {
  // The same table serves two readings of its text: value_to_text copies it as it stands, while
  // value_to_layout_text looks it up as an item key on the named layout page.
  const value_key_item table[] = {{"Off", 0}, {"On", 1}, {"disk_status_idle", 5}};
  char text[64];
  EXPECT_EQ(value_to_text(table, 3, 1, text, sizeof text), 0);
  EXPECT_STREQ(text, "On");
  EXPECT_EQ(value_to_text(table, 3, 7, text, sizeof text), -1);
  EXPECT_STREQ(text, "Unknown Type Value: 7");
  // Four bytes hold three characters and the terminator, so the message is cut to "Unk" rather
  // than written past the end.
  char four[4];
  value_to_text(table, 3, 7, four, sizeof four);
  EXPECT_STREQ(four, "Unk");
  // Value 5 finds the key "disk_status_idle", whose caption on "disk_base" is "Idle". Value 0
  // finds "Off", which is no item of that page, and the buffer is emptied instead of keeping the
  // earlier text.
  EXPECT_EQ(value_to_layout_text(text, table, 3, "disk_base", 5, sizeof text), 0);
  EXPECT_STREQ(text, "Idle");
  value_to_layout_text(text, table, 3, "disk_base", 0, sizeof text);
  EXPECT_STREQ(text, "") << "a row whose item is missing";

  // Statuses 17 and 11 carry a two-digit percentage after the word. An unlisted status such as 9
  // still fills the buffer, but answers -1.
  struct Disk {
    int status;
    const char* text;
    int result;
  } disks[] = {{17, "Cloning 00%", 0}, {11, "Formatting 00%", 0}, {0, "Normal", 0}, {9, "Unknown Type Value: 9", -1}};
  for (const Disk& d : disks) {
    EXPECT_EQ(disk_status_text(text, d.status, sizeof text), d.result);
    EXPECT_STREQ(text, d.text);
  }
  // Ten bytes leave nine characters, which cuts "Cloning 00%" after its first zero.
  char short_text[10];
  disk_status_text(short_text, 17, sizeof short_text);
  EXPECT_STREQ(short_text, "Cloning 0");

  // The argument before the number picks the arrow, 0 for "<-" and 1 for "->".
  // format_ipc_alarm_name takes the buffer size first and the buffer last, the reverse of the
  // local variant.
  EXPECT_EQ(format_local_alarm_name(text, sizeof text, 0, 3), 0);
  EXPECT_STREQ(text, "Local<-3");
  format_local_alarm_name(text, sizeof text, 1, 2);
  EXPECT_STREQ(text, "Local->2");
  const ipc_camera_address camera{"192.168.1.64", 8000};
  format_ipc_alarm_name(sizeof text, 0, &camera, 1, text);
  EXPECT_STREQ(text, "192.168.1.64:8000<-1");
  // 3 rather than 1 is passed to show that a nonzero value other than 1 also gives the full 0xFF.
  EXPECT_EQ(bool_to_mask(3), 0xFF);
  EXPECT_EQ(bool_to_mask(0), 0);
  EXPECT_EQ(get_default_ip(text), 0);
  EXPECT_STREQ(text, "0.0.0.0");
  EXPECT_EQ(get_schedule_colour(1), RGB2Pixel(0, 116, 181, 87));
  EXPECT_EQ(get_schedule_colour(7), RGB2Pixel(0, 99, 125, 236));
}

TEST_F(PageFrameworkTest, ValueListsColumnsAndRows) {
  register_recorder_class();
  Recorder combo, list;
  // The recorder's address travels as the control's additional data, which is where the recorder
  // class looks for it.
  CreateWindowEx("recorder", "", STYLE_CHILD, 0, 40, 0, 0, 10, 10, page(), reinterpret_cast<LPARAM>(&combo));
  const HWND lv =
      CreateWindowEx("recorder", "", STYLE_CHILD, 0, 41, 0, 0, 10, 10, page(), reinterpret_cast<LPARAM>(&list));
  const value_key_item table[] = {{"disk_status_idle", 5}, {"disk_status_cloned", 18}};
  // The answer, 5, is the value of the table's first row. Every row is sent as one message with
  // the value in wParam and the looked-up caption as text.
  EXPECT_EQ(fill_value_combobox(2, table, page(), 40, "disk_base", 1), 5);
  ASSERT_EQ(combo.messages.size(), 2u);
  EXPECT_EQ(combo.messages[1].text, "Cloned");
  EXPECT_EQ(combo.messages[1].wParam, 18u);
  // Without a layout page to look the keys up on, or with no rows, nothing can be filled in and
  // the answer is -1.
  EXPECT_EQ(fill_value_combobox(2, table, page(), 40, nullptr, 1), -1);
  EXPECT_EQ(fill_value_combobox(0, table, page(), 40, "disk_base", 0), -1);

  // The third key has no layout item. Its column is still added, with an empty heading and width
  // 0.
  const list_column_def columns[] = {
      {"col_name", 0, compare_rows_text}, {"col_size", 2, compare_rows_size}, {"missing", 0, nullptr}};
  fill_list_columns(columns, 3, page(), 41, "coresample");
  // No language switch is run here: the number by itself decides the alignment. The column's own
  // flags of 0 become 5 for language 56.
  app_device_info.language = 56;
  fill_list_columns(columns, 1, page(), 41, "coresample");
  app_device_info.language = 1;
  const auto added = list.of(MSG_LV_ADD_COLUMN);
  // Three columns from the first call and one from the second; the count must hold before the
  // entries are indexed.
  ASSERT_EQ(added.size(), 4u);
  EXPECT_EQ(added[0].text, "Name");
  EXPECT_EQ(added[0].width, 200);
  EXPECT_EQ(added[1].flags, 2u);
  EXPECT_EQ(added[1].column, 1);
  EXPECT_EQ(added[2].text, "");
  EXPECT_EQ(added[2].width, 0);
  EXPECT_EQ(added[3].flags, 5u) << "right-aligned in right-to-left languages";

  // The cells lie back to back in slots of 128 bytes, and list_add_row gets a pointer to the
  // first, so the slot size must stay in step with the function's stride. The result 0x1000 is the
  // handle the recorder gives its first added item.
  char cells[2][128] = {"Disk 1", "1,000MB"};
  EXPECT_EQ(list_add_row(lv, 7, 2, cells[0]), 0x1000);
  const auto rows = list.of(MSG_LV_ADD_ITEM);
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].position, 7);
  const auto set = list.of(MSG_LV_SET_SUBITEM);
  ASSERT_EQ(set.size(), 2u);
  EXPECT_EQ(set[1].text, "1,000MB");
  EXPECT_EQ(set[1].column, 1);
}

// A column short of its title's width takes the list's free room first,
// then what the columns with the most to spare beyond their own titles give;
// what nobody can give stays wanting.
TEST(FittedColumnWidthsTest, TitlesTakeRoomFromTheWidestSpare) {
  // In the third case the first column lacks 18. The free room gives 2, and the other 16 come from
  // the column with 40 to spare, not the one with 5, so 60 becomes 44. With two equal spares of 30
  // and a want of 30, both give 15 and end at 45.
  const struct {
    const char* name;
    std::vector<int> widths, needs;
    int room;
    std::vector<int> fitted;
  } cases[] = {
      {"every title fits", {40, 50}, {30, 50}, 0, {40, 50}},
      {"the free room suffices", {40, 50}, {46, 20}, 6, {46, 50}},
      {"the widest spare gives first", {40, 60, 50}, {58, 20, 45}, 2, {58, 44, 50}},
      {"spares even out", {40, 60, 60}, {70, 30, 30}, 0, {70, 45, 45}},
      {"no column gives below its title", {40, 60}, {90, 55}, 10, {90, 55}},
      {"negative room counts as none", {40, 60}, {44, 50}, -3, {44, 56}},
  };
  for (const auto& c : cases) EXPECT_EQ(fitted_column_widths(c.widths, c.needs, c.room), c.fitted) << c.name;
}

TEST_F(PageFrameworkTest, SortComparersReadAtMost63BytesOfACell) {
  register_recorder_class();
  Recorder list;
  const HWND lv =
      CreateWindowEx("recorder", "", STYLE_CHILD, 0, 41, 0, 0, 10, 10, page(), reinterpret_cast<LPARAM>(&list));
  // The row pointers are invented handles, never dereferenced here; the recorder uses their
  // numbers as the row half of its cell key.
  auto* a = reinterpret_cast<ListViewRow*>(0x10);
  auto* b = reinterpret_cast<ListViewRow*>(0x20);
  const std::string common(63, 'x');
  list.cells[{0x10, 0}] = common + "A" + std::string(60, 'a');
  list.cells[{0x20, 0}] = common + "B" + std::string(60, 'b');
  // The pairs are chosen so that plain text order would give the opposite answer: "1,234MB" sorts
  // before "12KB" and "42" before "7" as strings, yet both must compare greater.
  list.cells[{0x10, 1}] = "1,234MB";
  list.cells[{0x20, 1}] = "12KB";
  list.cells[{0x10, 2}] = "42";
  list.cells[{0x20, 2}] = "7";
  // The first member selects the column the comparer asks the list for, and the last names the
  // list.
  ListViewSortInfo text{0, 0, lv}, size{1, 0, lv}, number{2, 0, lv};
  EXPECT_EQ(compare_rows_text(lv, a, b, &text), 0) << "the texts differ only after 63 bytes";
  EXPECT_GT(compare_rows_size(lv, a, b, &size), 0);
  EXPECT_GT(compare_rows_number(lv, a, b, &number), 0);
  EXPECT_LT(compare_rows_number(lv, b, a, &number), 0);
  EXPECT_EQ(compare_rows_keep(lv, a, b, &text), 0);
  list.cells[{0x20, 0}] = "short";
  EXPECT_GT(compare_rows_text(lv, a, b, &text), 0);
}

LRESULT MenuProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  return DefaultWindowProc(window, message, wParam, lParam);
}

TEST_F(PageFrameworkTest, TabKeysMoveBetweenTabsAndBackToTheMenu) {
  const HWND sheet =
      CreateWindowEx("propsheet", "", STYLE_CHILD | STYLE_VISIBLE, 0, PAGE_PROPSHEET_ID, 10, 10, 400, 250, page(), 0);
  ASSERT_NE(sheet, HWND_INVALID);
  // A std::list keeps its elements in place as it grows, so the template addresses already sent to
  // the sheet stay valid; a vector could move them.
  std::list<DialogTemplate> templates;
  for (const char* title : {"One", "Two", "Three"}) {
    templates.push_back(DialogTemplate{0, 0, 0, 0, 0, 0, title, 0, 0, 0, nullptr, 0});
    SendMessage(sheet, MSG_PS_ADD_PAGE, reinterpret_cast<WPARAM>(&templates.back()),
                reinterpret_cast<LPARAM>(DefaultPageProc));
  }
  const HWND menu = MakeMainWindow(Rect{500, 0, 700, 200}, STYLE_VISIBLE, 0, MenuProc);
  const HWND item = CreateWindowEx("button", "Item", STYLE_CHILD | STYLE_VISIBLE, 0, 9, 0, 0, 80, 26, menu, 0);
  // Starting on the middle of three tabs leaves room to move both ways, so an unchanged index
  // under the soft keyboard cannot come from being at an end.
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 1, 0);
  auto active = [&] { return SendMessage(sheet, MSG_PS_GET_ACTIVE_INDEX, 0, 0); };

  SoftKeyboardState[0] = 1;
  EXPECT_EQ(propsheet_prev_tab(page(), menu, 9), -1);
  EXPECT_EQ(propsheet_next_tab(page()), -1);
  EXPECT_EQ(active(), 1) << "nothing while the soft keyboard is up";
  SoftKeyboardState[0] = 0;

  EXPECT_EQ(propsheet_next_tab(page()), 0);
  EXPECT_EQ(active(), 2);
  propsheet_next_tab(page());
  EXPECT_EQ(active(), 2) << "the last tab stays";
  // Two steps lead from index 2 back to 0, still without leaving the sheet.
  propsheet_prev_tab(page(), menu, 9);
  propsheet_prev_tab(page(), menu, 9);
  EXPECT_EQ(active(), 0);
  // The page is made active first, so finding the menu active afterwards proves that the call
  // moved there. From the first tab, going back keeps the tab and puts the focus on item 9 of the
  // menu.
  SetActiveWindow(page());
  EXPECT_EQ(propsheet_prev_tab(page(), menu, 9), 0);
  EXPECT_EQ(active(), 0);
  EXPECT_EQ(GetActiveWindow(), menu);
  EXPECT_EQ(GetFocusChild(menu), item);
  // The menu is a main window of its own and not a child of the page, so the test destroys it
  // itself.
  DestroyAndCleanUp(menu);
}

TEST_F(PageFrameworkTest, PolylinesNeedTwoPoints) {
  const Point one[] = {{5, 5}};
  const HDC dc = GetClientDC(page());
  EXPECT_EQ(draw_polyline(1, one, dc), -1);
  const Point two[] = {{5, 5}, {40, 5}};
  EXPECT_EQ(draw_polyline(2, two, dc), 0);
  ReleaseDC(dc);
  // When the layout has none of the row's items, the y passed in comes back unchanged, so a caller
  // stacking rows leaves no gap.
  datetime_row_desc row{page(), "coresample", "nosuchdate", "nosuchtime", 0, 0, 1};
  EXPECT_EQ(create_datetime_row(&row, "nosuchlabel", 40), 40);
}

}  // namespace
