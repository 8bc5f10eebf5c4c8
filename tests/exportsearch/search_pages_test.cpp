// The export menu's search pages: the conditions each stores, the controls
// each shows, the event page's type groups, and the close button.
#include "playback/search_pages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/device/smart_condition.h"
#include "core/pages/channel_grid.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "exportsearch/exportsearch_fixture.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/propsheet.h"
#include "playback/result_dialogs.h"
#include "support/watchdog.h"

namespace {

// Stands in for the export menu: it counts close requests in the window's second additional data
// and does not pass them on, so the window survives and closes() can read the count.
LRESULT MenuStandIn(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_CLOSE_REQUEST) {
    SetWindowAdditionalData2(window, GetWindowAdditionalData2(window) + 1);
    return 0;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

class SearchPageTest : public ExportSearchTest {
 protected:
  void SetUp() override {
    ExportSearchTest::SetUp();
    saved_caps_ = device_caps;
    menu_ = MakeMainWindow(Rect{0, 0, 1024, 768}, STYLE_VISIBLE, 0, MenuStandIn);
    exportmenu_window = menu_;
  }
  void TearDown() override {
    // A page left open by the test goes first, while the menu it was opened on still exists.
    if (live(exportmenu_page)) SendMessage(exportmenu_page, MSG_CLOSE_REQUEST, 0, 0);
    exportmenu_window = HWND_INVALID;
    DestroyAndCleanUp(menu_);
    device_caps = saved_caps_;
    ExportSearchTest::TearDown();
  }
  // Answers the active tab inside the page, not the page itself, because the search controls live
  // in the tab.
  HWND open(HWND (*opener)(HWND)) {
    const HWND page = opener(menu_);
    pump();
    return static_cast<HWND>(SendDlgItemMessage(page, 4101, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
  }
  // Imitates a control's notification: the code goes in the upper 16 bits of wParam, the id in the
  // lower ones and the control's handle in lParam.
  static void command(HWND tab, int id, int code = 0) {
    SendMessage(tab, MSG_ITEM_COMMAND, static_cast<WPARAM>(code) << 16 | static_cast<WPARAM>(id),
                static_cast<LPARAM>(GetDlgItem(tab, id)));
  }
  // Presses the search button; the result dialog it leads to is closed.
  void search(HWND tab, int id, HWND* result_window) {
    // Queued before the press, since the result dialog opens while the command is still being
    // handled. The pointer is captured rather than the handle, so the condition reads the current
    // value when it is tested.
    when([result_window] { return *result_window != HWND_INVALID; },
         [result_window] { SendMessage(*result_window, MSG_CLOSE_REQUEST, 0, 0); });
    command(tab, id);
    EXPECT_TRUE(steps_done());
  }
  static void check(HWND tab, int id, int state) { SendDlgItemMessage(tab, id, MSG_BTN_SET_CHECK, state, 0); }
  // Setting the value by message is followed by the selection notice, on which the page switches
  // its groups.
  static void choose_type(HWND tab, int type) {
    SendDlgItemMessage(tab, SEARCH_EVENT_TYPE_ID, MSG_CB_SET_CUR_VALUE, type, 0);
    command(tab, SEARCH_EVENT_TYPE_ID, NOTIFY_CB_SEL_CHANGED);
  }
  int closes() const { return static_cast<int>(GetWindowAdditionalData2(menu_)); }

  HWND menu_ = 0;
  DeviceCaps saved_caps_{};
};

TEST_F(SearchPageTest, TheRecordSearchStoresItsChannelsFiltersAndRange) {
  Watchdog watchdog(std::chrono::seconds(60), "record search");
  const HWND tab = open(open_search_gen_page);
  ASSERT_TRUE(live(tab));
  for (int ch = 1; ch <= 16; ++ch) EXPECT_TRUE(visible(tab, GRID_ANALOG_ID + ch - 1)) << "A" << ch;
  EXPECT_TRUE(visible(tab, GRID_IP_ID));
  // All boxes are cleared first, so that only analog 1, analog 3 and the first IP channel are
  // searched. IP channels are numbered after the 16 analog ones, which makes the last of the three
  // 17.
  channel_grid_set_checks(tab, 0, 0);
  check(tab, GRID_ANALOG_ID, 1);
  check(tab, GRID_ANALOG_ID + 2, 1);
  check(tab, GRID_IP_ID, 1);
  search(tab, SEARCH_GEN_SEARCH_ID, &searchresult_window);
  int32_t channels[MAX_CHANNEL_LIST]{};
  ASSERT_EQ(get_search_channels(channels, main_output), 3);
  EXPECT_EQ(channels[0], 1);
  EXPECT_EQ(channels[1], 3);
  EXPECT_EQ(channels[2], 17);
  EXPECT_EQ(get_search_kind(main_output), SEARCH_KIND_RECORD_FILES);
  EXPECT_EQ(playback_table(main_output).draw_frame_option, 0);
  EXPECT_EQ(record_type_filter(main_output), 255);
  EXPECT_EQ(file_status_filter(main_output), 255);
  int64_t start = 0, end = 0;
  get_search_time_range(&start, &end, main_output);
  EXPECT_EQ(end - start, 86399) << "the whole day";
  EXPECT_EQ(output_day_range(main_output).start, start);
  // The chosen array counts from zero, so channel 1 is entry 0 and channel 17 is entry 16.
  EXPECT_EQ(record_condition.chosen[0], 1);
  EXPECT_EQ(record_condition.chosen[1], 0);
  EXPECT_EQ(record_condition.chosen[16], 1);
  EXPECT_TRUE(IsWindowEnabled(menu_)) << "the menu is enabled again";
}

TEST_F(SearchPageTest, ARangeThatEndsBeforeItStartsIsRefusedWithoutASearch) {
  Watchdog watchdog(std::chrono::seconds(60), "reversed ranges");
  struct Case {
    const char* page;
    HWND (*opener)(HWND);
    int search_id;
  } const cases[] = {{"records", open_search_gen_page, SEARCH_GEN_SEARCH_ID},
                     {"events", open_search_event_page, SEARCH_EVENT_SEARCH_ID},
                     {"pictures", open_search_pic_page, SEARCH_PIC_SEARCH_ID}};
  for (const Case& c : cases) {
    const HWND tab = open(c.opener);
    ASSERT_TRUE(live(tab)) << c.page;
    // The same day, from 12:00:00 to 11:00:00.
    SendDlgItemMessage(tab, DATETIME_FROM_LABEL + 2, MSG_CB_TIME_SET_FIELD, 1, 12);
    SendDlgItemMessage(tab, DATETIME_TO_LABEL + 2, MSG_CB_TIME_SET_FIELD, 1, 11);
    // -1 is no search kind, so finding it unchanged afterwards shows that the page stopped before
    // storing its own.
    output_search_state(main_output).kind = -1;
    std::vector<std::string> texts;
    in_modal([&] { command(tab, c.search_id); },
             [&](HWND box) {
               texts = texts_of(box);
               SendMessage(box, MSG_CLOSE_REQUEST, 0, 0);
             });
    EXPECT_NE(std::find(texts.begin(), texts.end(), layout_caption("typecfg", "export_err_time")), texts.end())
        << c.page;
    EXPECT_EQ(get_search_kind(main_output), -1) << c.page << ": nothing searched";
    SendMessage(exportmenu_page, MSG_CLOSE_REQUEST, 0, 0);
    pump();
  }
}

TEST_F(SearchPageTest, WithoutTheDrawFrameFeatureThereIsNoRecordMode) {
  Watchdog watchdog(std::chrono::seconds(60), "record mode");
  // The bit must go before the page opens, because the record mode control is then not created at
  // all, rather than hidden. Without the control the search stores -1, where a page with the
  // feature stores 0.
  device_caps.features &= ~0x40u;
  const HWND tab = open(open_search_gen_page);
  EXPECT_FALSE(live(GetDlgItem(tab, SEARCH_GEN_RECMODE_ID)));
  search(tab, SEARCH_GEN_SEARCH_ID, &searchresult_window);
  EXPECT_EQ(playback_table(main_output).draw_frame_option, -1);
}

TEST_F(SearchPageTest, TheEventPageShowsOnlyTheGroupOfItsType) {
  device_caps.vca_event_types = 0xFF;
  const HWND tab = open(open_search_event_page);
  ASSERT_TRUE(live(tab));
  const HWND list = GetDlgItem(tab, SEARCH_EVENT_LIST_ID);
  struct Case {
    int type;
    bool list, grid, rule;
  };
  // Types 4100 and 4101 have no group and come right after the list type and the rule type, so
  // they prove that a group shown before is hidden again.
  const Case cases[] = {
      {0, false, true, false},  // as it opens: motion
      {4098, true, false, false},  {4100, false, false, false}, {4104, false, false, true},
      {4101, false, false, false}, {4099, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    if (c.type) choose_type(tab, c.type);
    EXPECT_EQ(visible(tab, SEARCH_EVENT_LIST_ID), c.list);
    EXPECT_EQ(visible(tab, GRID_ANALOG_ID), c.grid);
    EXPECT_EQ(visible(tab, SEARCH_EVENT_RULE_ID), c.rule);
    // The rule group has a channel grid of its own, whose ids are the usual grid ids shifted by
    // SEARCH_EVENT_VCA_BASE.
    EXPECT_EQ(visible(tab, SEARCH_EVENT_VCA_BASE + GRID_IP_ID), c.rule);
  }
  // The list is hidden by now, since 4099 was chosen last, but it keeps its 16 rows, all checked
  // from the start.
  ASSERT_EQ(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0), 16);
  for (int row = 0; row < 16; ++row) EXPECT_GT(SendMessage(list, MSG_LV_GET_CHECK, row, 0), 0) << row;
}

TEST_F(SearchPageTest, TheEventSearchStoresItsCondition) {
  Watchdog watchdog(std::chrono::seconds(60), "event search");
  const HWND tab = open(open_search_event_page);
  choose_type(tab, 4098);
  search(tab, SEARCH_EVENT_SEARCH_ID, &eventresult_window);
  EXPECT_EQ(event_search_condition.kind, 4098);
  EXPECT_EQ(event_search_condition.sub_kind, 0);
  uint64_t mask = 0;
  // The alarm inputs are stored as a bit mask in the first eight bytes of the body: 16 checked
  // rows set bits 0 to 15, which is 0xFFFF.
  std::memcpy(&mask, event_search_condition.body.bytes, sizeof mask);
  EXPECT_EQ(mask, 0xFFFFu) << "every alarm input";
  EXPECT_EQ(event_search_condition.end - event_search_condition.start, 86399);
  EXPECT_EQ(get_search_kind(main_output), SEARCH_KIND_EVENT);
  EXPECT_EQ(get_search_channels(nullptr, main_output), 0) << "the event search leaves the channel list";
}

TEST_F(SearchPageTest, KeyToggleChecksTheHighlightedInputOrAsksForOne) {
  const HWND tab = open(open_search_event_page);
  choose_type(tab, 4098);
  const HWND list = GetDlgItem(tab, SEARCH_EVENT_LIST_ID);
  SetFocusChild(list);
  SendMessage(list, MSG_LV_SELECT_ITEM, 2, 0);
  // Key 154 toggles the highlighted row. Rows start checked, so the first press clears row 2 and
  // the second sets it again.
  SendMessage(tab, MSG_KEY_PRESSED, 154, 0);
  EXPECT_EQ(SendMessage(list, MSG_LV_GET_CHECK, 2, 0), 0);
  EXPECT_EQ(SendMessage(list, MSG_LV_GET_HEADER_CHECK, 0, 0), 0) << "clearing a row clears the heading box";
  SendMessage(tab, MSG_KEY_PRESSED, 154, 0);
  EXPECT_GT(SendMessage(list, MSG_LV_GET_CHECK, 2, 0), 0);
  // An empty list has nothing highlighted, which takes the key down its other path, the box asking
  // to select an item.
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  ASSERT_EQ(SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0), 0);
  std::vector<std::string> texts;
  when([&] { return over(tab) != 0 || over(exportmenu_page) != 0; },
       [&] {
         const HWND box = over(tab) ? over(tab) : over(exportmenu_page);
         texts = texts_of(box);
         answer(box, 1);
       });
  SendMessage(tab, MSG_KEY_PRESSED, 154, 0);
  EXPECT_NE(std::find(texts.begin(), texts.end(), layout_caption("commons", "itemselect")), texts.end());
}

TEST_F(SearchPageTest, ThePictureSearchStoresItsCondition) {
  Watchdog watchdog(std::chrono::seconds(60), "picture search");
  const HWND tab = open(open_search_pic_page);
  channel_grid_set_checks(tab, 0, 0);
  check(tab, GRID_ANALOG_ID + 1, 1);
  search(tab, SEARCH_PIC_SEARCH_ID, &picresult_window);
  EXPECT_EQ(picture_condition.picture_type, 255);
  EXPECT_EQ(picture_condition.chosen[0], 0);
  EXPECT_EQ(picture_condition.chosen[1], 1);
  EXPECT_EQ(get_search_kind(main_output), SEARCH_KIND_PICTURE);
}

TEST_F(SearchPageTest, EveryCloseButtonClosesTheMenu) {
  const struct {
    HWND (*open)(HWND);
    int close_id;
  } pages[] = {{open_search_gen_page, PAGE_ID_CLOSE},
               {open_search_event_page, SEARCH_EVENT_CLOSE_ID},
               {open_search_pic_page, PAGE_ID_CANCEL}};
  int expected = 0;
  for (const auto& p : pages) {
    const HWND tab = open(p.open);
    command(tab, p.close_id);
    // The count is not reset between pages, so the running total proves exactly one request from
    // each button.
    EXPECT_EQ(closes(), ++expected);
    SendMessage(exportmenu_page, MSG_CLOSE_REQUEST, 0, 0);
    EXPECT_EQ(exportmenu_page, HWND_INVALID);
  }
}

TEST_F(SearchPageTest, ExportResultTexts) {
  auto text = [](const char* key) { return std::string(layout_caption("typecfg", key)); };
  // For captions that hold a number: the expected texts fill in 4 for 0x300097 and 24 for
  // 0x300099.
  auto formatted = [](const char* key, int value) {
    char out[256];
    std::snprintf(out, sizeof out, layout_caption("typecfg", key), value);
    return std::string(out);
  };
  // The function writes the message and returns the box style. An unknown code such as -1 gets the
  // general failure text and style 16, the same as 0x300093.
  const struct {
    int code;
    int style;
    std::string text;
  } cases[] = {
      {0, 64, text("export_err_ok")},
      {106, 64, text("search_err_nofile")},
      {0x300090, 64, text("export_err_cancel")},
      {0x300091, 32, text("export_err_nospace_and_cancel")},
      {0x300092, 64, text("export_err_nodev")},
      {0x300093, 16, text("export_err_fail")},
      {0x300096, 64, text("export_err_time")},
      {0x300097, 64, formatted("export_err_exceed", 4)},
      {0x300098, 64, text("export_err_nochan")},
      {0x300099, 64, formatted("export_err_timeover", 24)},
      {-1, 16, text("export_err_fail")},
  };
  for (const auto& c : cases) {
    char out[256];
    EXPECT_EQ(export_error_text(out, c.code), c.style) << std::hex << c.code;
    EXPECT_EQ(out, c.text) << std::hex << c.code;
  }
}

}  // namespace
