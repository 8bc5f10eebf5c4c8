// The view tab of the live-view settings page: the cells and pages of each
// split, placing channels in windows, the refusals of an order that shows a
// channel twice, and the tab as painted.
#include "system/previewset_view.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/device/device.h"
#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/device/preview_order.h"
#include "core/pages/caption_format.h"
#include "core/pages/language.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/result_pager.h"
#include "liveset/previewset_fixture.h"
#include "lumgui/combine.h"
#include "lumgui/listview.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"
#include "system/previewset_page.h"
#include "system/systemmenu.h"

namespace {

// Each test opens the page on its second tab and acts inside the callback, sending the tab the
// commands its controls would send. Results are read from two sides: the controls, for what the
// user sees, and previewset_view_order(), for the order being edited. A command goes straight to
// the tab, so it arrives even when the control it names is disabled, hidden or not there at all.
class PreviewsetViewTest : public PreviewsetPageTest {
 protected:
  void with_view_tab(const std::function<void(HWND tab)>& inside) { with_tab(1, inside); }
  // Cell ids run on from PREVIEWSET_ORDER_CELL. k counts from 0 on the page shown, so the same k
  // stands for another entry after a page step.
  static HWND cell(HWND tab, int k) { return GetDlgItem(tab, PREVIEWSET_ORDER_CELL + k); }
  // A cell holding a channel reads "A" and the channel's number from 1, an empty one reads "X".
  // The buffer starts zeroed and one byte is held back, so the text stays terminated.
  static std::string shown(HWND tab, int k) {
    char text[64] = {};
    SendMessage(cell(tab, k), MSG_COMBINE_GET_VALUE_TEXT, sizeof text - 1, reinterpret_cast<LPARAM>(text));
    return text;
  }
  // The caption is the entry's number over all pages, counted from 1: the first cell of the second
  // page of sixteen reads 17.
  static std::string caption_of(HWND tab, int k) {
    char text[64] = {};
    SendMessage(cell(tab, k), MSG_COMBINE_GET_CAPTION, sizeof text - 1, reinterpret_cast<LPARAM>(text));
    return text;
  }
  static bool visible(HWND tab, int k) { return IsWindowVisible(cell(tab, k)) != 0; }
  static bool enabled(HWND tab, int id) { return IsWindowEnabled(GetDlgItem(tab, id)) != 0; }
  // The edges are relative to the tab, not the screen, so a caller that needs screen positions
  // must convert them with ClientToScreen.
  static Rect rect_of(HWND control) {
    Rect r{};
    GetWindowRect(control, &r);
    return r;
  }
  static std::string order_text(HWND tab) { return text_of(GetDlgItem(tab, PREVIEWSET_ORDER_TEXT)); }
  // total counts the entries of the order, not the pages: four pages of sixteen give 64. "dd"
  // tells format_caption that two integers follow.
  static std::string expected_order_text(int page, int total) {
    char text[256];
    format_caption(text, sizeof text, caption("previewset", "ordertext_hint").c_str(), "dd", page, total);
    return text;
  }
  static void click(HWND tab, int id) { command(tab, id, NOTIFY_BTN_CLICKED); }
  // Modes 7 to 9 have no button on this device, yet their commands still reach the tab; the paging
  // test uses mode 9 this way.
  static void layout(HWND tab, int mode) { click(tab, PREVIEWSET_LAYOUT_BUTTON + mode); }
  // Makes cell k the target of the next channel placed, so it has to come before double_click_row.
  static void mark(HWND tab, int k) { command(tab, PREVIEWSET_ORDER_CELL + k, NOTIFY_COMBINE_CHANGED); }
  // Rows count from 0, so row 2 is channel A3.
  static void highlight(HWND tab, int row) {
    SendDlgItemMessage(tab, PREVIEWSET_ORDER_LIST, MSG_LV_SELECT_ITEM, static_cast<WPARAM>(row), 0);
  }
  // The channel list's double click on its highlighted row.
  static void double_click_row(HWND tab) {
    // The notification carries no row, only 0, so highlight() must have chosen one in the list
    // beforehand.
    order_list_notify(GetDlgItem(tab, PREVIEWSET_ORDER_LIST), PREVIEWSET_ORDER_LIST, NOTIFY_LV_ITEM_DBLCLK, 0);
  }
  // The texts of the cells the page shows, in cell order.
  static std::vector<std::string> page_cells(HWND tab, int count) {
    std::vector<std::string> texts;
    // A hidden cell gives "-", which names() never produces, so a comparison of the two also fails
    // when a cell is missing from the page.
    for (int k = 0; k < count; ++k) texts.push_back(visible(tab, k) ? shown(tab, k) : "-");
    return texts;
  }
  // The first row band of the channel list as painted.
  testsupport::RgbPicture first_row(HWND tab) {
    // Pending paints must reach the screen first, or the picture would show the row as it was
    // before the last command.
    settle();
    Rect r = rect_of(GetDlgItem(tab, PREVIEWSET_ORDER_LIST));
    // Only the left and top edges are converted. The right and bottom ones stay relative to the
    // tab, which is why the area below is built from left and top alone.
    ClientToScreen(tab, &r.left, &r.top);
    return testsupport::screen_area(Rect{r.left, r.top, r.left + 60, r.top + 56});
  }
  // What the box shown by act said, answered with OK.
  std::string boxed_by(const std::function<void()>& act) {
    std::string text;
    // The answer has to be arranged before act runs, because a modal box holds act until it is
    // answered. The text stays empty if this step does not run, and a search for a caption in it
    // then fails.
    then([&text] {
      const HWND box = top_modal();
      text = box_text(box);
      answer(box, 1);
    });
    act();
    return text;
  }
};

// The expected cell texts for entries first to last in the default order: channels 1 to 16, then
// empty windows. names(15, 18) gives A15, A16, X, X, and a range wholly above 16 stands for a
// cleared page.
std::vector<std::string> names(int first, int last) {
  std::vector<std::string> out;
  for (int c = first; c <= last; ++c) out.push_back(c <= 16 ? "A" + std::to_string(c) : "X");
  return out;
}

TEST_F(PreviewsetViewTest, OpensInSixteenWindowsOnFourPages) {
  with_view_tab([&](HWND tab) {
    EXPECT_EQ(cell(tab, 15) != 0, true);
    EXPECT_EQ(cell(tab, 16), 0u) << "16 cells on this device";
    EXPECT_EQ(order_text(tab), expected_order_text(1, 64));
    for (int k = 0; k < 16; ++k) {
      EXPECT_EQ(caption_of(tab, k), std::to_string(k + 1));
      EXPECT_EQ(shown(tab, k), "A" + std::to_string(k + 1));
    }
    // Modes 1 to 6 have a button and 7 to 9 must not.
    for (int mode = 1; mode <= 9; ++mode)
      EXPECT_EQ(GetDlgItem(tab, PREVIEWSET_LAYOUT_BUTTON + mode) != 0, mode <= 6) << "layout button " << mode;
    EXPECT_FALSE(enabled(tab, PREVIEWSET_ORDER_PREV));
    EXPECT_TRUE(enabled(tab, PREVIEWSET_ORDER_NEXT));
    EXPECT_FALSE(enabled(tab, kApply));
    // Three steps lead from page 1 to page 4, where the last cell is entry 3 * 16 + 16 = 64.
    for (int page = 2; page <= 4; ++page) click(tab, PREVIEWSET_ORDER_NEXT);
    EXPECT_EQ(order_text(tab), expected_order_text(4, 64));
    EXPECT_EQ(caption_of(tab, 15), "64");
    EXPECT_FALSE(enabled(tab, PREVIEWSET_ORDER_NEXT));
    EXPECT_TRUE(enabled(tab, PREVIEWSET_ORDER_PREV));
  });
  // The order's length follows this limit, two entries for each tile, so 16 gives 32. The tab is
  // opened anew to take the changed value.
  device_caps.max_live_tiles = 16;
  with_view_tab([&](HWND tab) { EXPECT_EQ(order_text(tab), expected_order_text(1, 32)); });
}

TEST_F(PreviewsetViewTest, EightWindowsFollowTheLiveViewSplit) {
  with_view_tab([&](HWND tab) {
    const Rect first = rect_of(cell(tab, 0));
    layout(tab, 4);
    const Rect big = rect_of(cell(tab, 0));
    // The big window spans three by three cells of a four by four grid, so a third of its sides is
    // the size of a small window.
    const int cw = (big.right - big.left) / 3, ch = (big.bottom - big.top) / 3;
    EXPECT_EQ(big.left, first.left);
    EXPECT_EQ(big.top, first.top);
    struct Place {
      int column, row;
    };
    // Windows 2 to 4 go down the right column and 5 to 8 along the bottom row, in grid columns and
    // rows counted from 0. Window k + 1 is at places[k - 1].
    const Place places[] = {{3, 0}, {3, 1}, {3, 2}, {0, 3}, {1, 3}, {2, 3}, {3, 3}};
    for (int k = 1; k <= 7; ++k) {
      const Rect r = rect_of(cell(tab, k));
      EXPECT_EQ(r.left, big.left + places[k - 1].column * cw) << k;
      EXPECT_EQ(r.top, big.top + places[k - 1].row * ch) << k;
      EXPECT_EQ(r.right - r.left, cw) << k;
      EXPECT_TRUE(visible(tab, k));
    }
    for (int k = 8; k < 16; ++k) EXPECT_FALSE(visible(tab, k)) << k;
    EXPECT_TRUE(enabled(tab, kApply)) << "a layout change is an edit";
  });
}

TEST_F(PreviewsetViewTest, PagesStepThroughEveryEntryAndNoFurther) {
  struct Case {
    // The page counts come from 64 entries: nine windows fill seven pages with 63 and leave one
    // for the eighth, while 36 windows leave 28 for the second page, of which 16 cells can show
    // the first 16.
    int mode, pages, last_page_cells;
  };
  // One window per page: all 64 entries; nine windows: the last page holds
  // entry 64 alone; 36 windows on 16 cells: the cells that exist only.
  const Case cases[] = {{1, 64, 1}, {5, 8, 1}, {9, 2, 16}};
  for (const Case& c : cases) {
    with_view_tab([&](HWND tab) {
      layout(tab, c.mode);
      std::vector<std::string> seen;
      for (int page = 1; page <= c.pages; ++page) {
        if (page > 1) click(tab, PREVIEWSET_ORDER_NEXT);
        const int windows = layout_window_count(c.mode);
        // A split may have more windows than the tab has cells, so the loop stops at whichever
        // runs out first.
        for (int k = 0; k < std::min(windows, 16); ++k) {
          if (!visible(tab, k)) continue;
          // Pages advance by the windows of the split, not by the cells shown: with 36 windows the
          // first cell of page 2 is entry 36 from 0, captioned 37.
          const int entry = (page - 1) * windows + k;
          EXPECT_EQ(caption_of(tab, k), std::to_string(entry + 1)) << "mode " << c.mode << " page " << page;
          seen.push_back(shown(tab, k));
        }
      }
      EXPECT_EQ(order_text(tab), expected_order_text(c.pages, 64)) << c.mode;
      EXPECT_FALSE(enabled(tab, PREVIEWSET_ORDER_NEXT)) << c.mode;
      int last = 0;
      for (int k = 0; k < 16; ++k) last += visible(tab, k);
      EXPECT_EQ(last, c.last_page_cells) << "mode " << c.mode;
      // The button is disabled here, but the command is sent regardless, so the tab itself has to
      // hold at the last page.
      click(tab, PREVIEWSET_ORDER_NEXT);
      EXPECT_EQ(order_text(tab), expected_order_text(c.pages, 64)) << "no page past the last";
      if (c.mode == 1) {
        EXPECT_EQ(seen, names(1, 64));
      }
      // A mark-area click on a cell with no entry on this page writes nothing.
      if (c.mode == 5) {
        // On the eighth page of nine windows this cell would be entry 7 * 9 + 3 = 66, past the 64
        // there are.
        command(tab, PREVIEWSET_ORDER_CELL + 3, NOTIFY_COMBINE_MARK_CLICKED);
        EXPECT_FALSE(visible(tab, 3));
      }
    });
  }
}

TEST_F(PreviewsetViewTest, PlacingAChannelEmptiesItsOldWindow) {
  with_view_tab([&](HWND tab) {
    click(tab, PREVIEWSET_ORDER_NEXT);
    // Cell 0 of the second page is entry 16 of the order, counted from 0, hence the caption 17 and
    // the index 16 below.
    mark(tab, 0);
    EXPECT_EQ(caption_of(tab, 0), "17");
    highlight(tab, 2);
    double_click_row(tab);
    EXPECT_EQ(shown(tab, 0), "A3");
    // The order stores channels from 0, so A3 is 2. Its default window, entry 2, must be empty
    // afterwards, as a channel may have one window at most.
    EXPECT_EQ(previewset_view_order()[16], 2);
    EXPECT_EQ(previewset_view_order()[2], ORDER_ENTRY_EMPTY);
    EXPECT_TRUE(enabled(tab, kApply));
    click(tab, PREVIEWSET_ORDER_PREV);
    EXPECT_EQ(shown(tab, 2), "X");
    EXPECT_EQ(shown(tab, 3), "A4");
  });
}

TEST_F(PreviewsetViewTest, GivingACellItsOwnChannelEmptiesIt) {
  with_view_tab([&](HWND tab) {
    // Clearing and then restoring the order gives one picture of A1's row for each state. If the
    // two were alike, the comparison at the end would prove nothing, so the test stops there.
    click(tab, PREVIEWSET_ORDER_CLEAR);
    const testsupport::RgbPicture unplaced = first_row(tab);
    click(tab, PREVIEWSET_ORDER_DEFAULT);
    const testsupport::RgbPicture placed = first_row(tab);
    ASSERT_NE(unplaced.rgb, placed.rgb) << "the pictures tell placed from not placed";
    // After the default order cell 0 already holds A1, so placing row 0 there takes the channel
    // out instead of writing it again.
    mark(tab, 0);
    highlight(tab, 0);
    double_click_row(tab);
    EXPECT_EQ(shown(tab, 0), "X");
    EXPECT_EQ(first_row(tab).rgb, unplaced.rgb) << "A1's row shows the stop picture";
  });
}

TEST_F(PreviewsetViewTest, AMarkAreaClickEmptiesAFullCellAndOnlyMovesTheMarkOnAnEmptyOne) {
  with_view_tab([&](HWND tab) {
    command(tab, PREVIEWSET_ORDER_CELL + 4, NOTIFY_COMBINE_MARK_CLICKED);
    EXPECT_EQ(SendMessage(cell(tab, 4), MSG_COMBINE_GET_MARKED, 0, 0), 1);
    EXPECT_EQ(SendMessage(cell(tab, 0), MSG_COMBINE_GET_MARKED, 0, 0), 0);
    EXPECT_EQ(previewset_view_order()[4], ORDER_ENTRY_EMPTY);
    EXPECT_TRUE(enabled(tab, kApply));
    // Applying puts the button back to disabled, so that if it is enabled later, an edit made
    // after this point is the cause.
    command(tab, kApply);
    EXPECT_FALSE(enabled(tab, kApply));
    command(tab, PREVIEWSET_ORDER_CELL + 4, NOTIFY_COMBINE_MARK_CLICKED);
    // The mark is moved to another cell first; otherwise cell 4 would still carry it from the
    // click before and the check below could not fail.
    command(tab, PREVIEWSET_ORDER_CELL + 6, NOTIFY_COMBINE_CHANGED);
    command(tab, PREVIEWSET_ORDER_CELL + 4, NOTIFY_COMBINE_MARK_CLICKED);
    EXPECT_EQ(SendMessage(cell(tab, 4), MSG_COMBINE_GET_MARKED, 0, 0), 1);
    EXPECT_FALSE(enabled(tab, kApply)) << "an empty cell only takes the mark";
  });
}

TEST_F(PreviewsetViewTest, TheAssignKeyWithoutARowAsksForOne) {
  // Set before the tab opens, so that its channel list comes up with no analog channel to
  // highlight.
  device_caps.analog_channels = 0;
  with_view_tab([&](HWND tab) {
    SetFocusChild(GetDlgItem(tab, PREVIEWSET_ORDER_LIST));
    const std::string text = boxed_by([&] { SendMessage(tab, MSG_KEY_PRESSED, ORDER_KEY_ASSIGN, 0); });
    EXPECT_NE(text.find(caption("commons", "itemselect")), std::string::npos) << text;
    EXPECT_FALSE(enabled(tab, kApply));
  });
}

TEST_F(PreviewsetViewTest, DefaultAndClearFillAndEmptyEveryWindow) {
  with_view_tab([&](HWND tab) {
    click(tab, PREVIEWSET_ORDER_CLEAR);
    // Entries 17 to 32 of the default order are all empty, so this range serves as sixteen "X"
    // texts.
    EXPECT_EQ(page_cells(tab, 16), names(17, 32));
    // The cells show only the first 16 entries; the order itself is read to cover the other pages
    // too.
    for (int i = 0; i < 64; ++i) EXPECT_EQ(previewset_view_order()[i], ORDER_ENTRY_EMPTY) << i;
    click(tab, PREVIEWSET_ORDER_DEFAULT);
    EXPECT_EQ(page_cells(tab, 16), names(1, 16));
    for (int i = 0; i < 64; ++i) EXPECT_EQ(previewset_view_order()[i], i < 16 ? i : ORDER_ENTRY_EMPTY) << i;
  });
}

TEST_F(PreviewsetViewTest, AChannelInTwoWindowsIsRefused) {
  const std::string same = caption("previewset", "ordersame_hint");
  with_view_tab([&](HWND tab) {
    // Written into the order directly, since placing a channel through the tab empties its old
    // window and could not leave it in two.
    previewset_view_order()[20] = 0;  // A1 in windows 1 and 21
    // The box is set before the notification, as when a user picks an item: it already shows
    // output 2 when the tab is told, so a refusal has to set it back to 3.
    SendDlgItemMessage(tab, PREVIEWSET_VIEW_OUTPUT, MSG_CB_SET_CUR_VALUE, 2, 0);
    EXPECT_NE(boxed_by([&] { command(tab, PREVIEWSET_VIEW_OUTPUT, NOTIFY_CB_SEL_CHANGED); }).find(same),
              std::string::npos);
    EXPECT_EQ(SendDlgItemMessage(tab, PREVIEWSET_VIEW_OUTPUT, MSG_CB_GET_CUR_VALUE, 0, 0), 3) << "the old output";
    EXPECT_NE(boxed_by([&] { layout(tab, 2); }).find(same), std::string::npos);
    EXPECT_TRUE(visible(tab, 15)) << "the layout stays";
    EXPECT_NE(boxed_by([&] { command(tab, kApply); }).find(same), std::string::npos);
    // With the duplicate gone the same change goes through, which shows that the order alone
    // caused the refusal.
    previewset_view_order()[20] = ORDER_ENTRY_EMPTY;
    SendDlgItemMessage(tab, PREVIEWSET_VIEW_OUTPUT, MSG_CB_SET_CUR_VALUE, 2, 0);
    command(tab, PREVIEWSET_VIEW_OUTPUT, NOTIFY_CB_SEL_CHANGED);
    EXPECT_EQ(SendDlgItemMessage(tab, PREVIEWSET_VIEW_OUTPUT, MSG_CB_GET_CUR_VALUE, 0, 0), 2);
  });
}

TEST_F(PreviewsetViewTest, OutputsKeepTheirOrdersUntilApply) {
  with_view_tab([&](HWND tab) {
    click(tab, PREVIEWSET_ORDER_CLEAR);
    SendDlgItemMessage(tab, PREVIEWSET_VIEW_OUTPUT, MSG_CB_SET_CUR_VALUE, 2, 0);
    // Output 3's cleared order has not been applied yet when the output changes, so the tab has to
    // hold it until the switch back.
    command(tab, PREVIEWSET_VIEW_OUTPUT, NOTIFY_CB_SEL_CHANGED);
    EXPECT_EQ(shown(tab, 0), "A1") << "output 2 shows the device's order";
    SendDlgItemMessage(tab, PREVIEWSET_VIEW_OUTPUT, MSG_CB_SET_CUR_VALUE, 3, 0);
    command(tab, PREVIEWSET_VIEW_OUTPUT, NOTIFY_CB_SEL_CHANGED);
    EXPECT_EQ(shown(tab, 0), "X") << "the kept order of output 3";
    command(tab, kApply);
    EXPECT_FALSE(enabled(tab, kApply));
  });
}

TEST_F(PreviewsetViewTest, ReportsFormatTheirNumbersSafely) {
  struct Case {
    int code;
    std::string expected;
  };
  char ipc[256], code[256];
  // The limit and the code are formatted into the captions the same way the report should do it,
  // giving the whole expected text.
  format_caption(ipc, sizeof ipc, caption("previewset", "maxipc_hint").c_str(), "d", 16);
  format_caption(code, sizeof code, caption("commons", "savefailed_code").c_str(), "d", 77);
  // The last two cases differ in the number: -1 gives the plain failure text, 77 the one that
  // names the code.
  const Case cases[] = {{PREVIEWSET_PARAM_ERROR, caption("previewset", "paramerror_hint")},
                        {PREVIEWSET_ORDER_SAME, caption("previewset", "ordersame_hint")},
                        {PREVIEWSET_MAX_IPC, ipc},
                        {-1, caption("commons", "savefailed")},
                        {77, code}};
  for (const Case& c : cases) {
    const std::string text = boxed_by([&] { previewset_report_error(page(), c.code); });
    EXPECT_NE(text.find(c.expected), std::string::npos) << c.code << ": " << text;
  }
  // Guards the expected text itself: without the number in it, the comparison above would pass on
  // a bare caption.
  EXPECT_NE(std::string(ipc).find("16"), std::string::npos);
}

void switch_language(int language) {
  // Skips both switching steps when the language is already set. Otherwise the new value must be
  // stored before the switch begins.
  if (app_device_info.language == language) return;
  app_device_info.language = language;
  begin_language_switch();
  finish_language_switch();
}

// With the strip pictures the live view loads as it starts, as the page is
// always seen: the strip under the cells shows them.
TEST_F(PreviewsetViewTest, ViewTabAsPainted) {
  load_result_pager_bitmaps();
  with_view_tab([&](HWND) { EXPECT_TRUE(testsupport::matches_reference_picture("liveset_view_tab", screen())); });
  switch_language(2);
  with_view_tab([&](HWND) { EXPECT_TRUE(testsupport::matches_reference_picture("liveset_view_tab_zh", screen())); });
  // The language is shared by the whole process, so it is set back for the tests that follow, and
  // the pictures loaded above are dropped.
  switch_language(1);
  forget_result_pager_bitmaps();
}

// Stepping the pages leaves the tab as a whole repaint draws it: the page
// text is written over its erased place, not over the last one.
TEST_F(PreviewsetViewTest, SteppingPagesLeavesWhatAWholeRepaintDraws) {
  with_view_tab([&](HWND tab) {
    for (int page = 2; page <= 3; ++page) click(tab, PREVIEWSET_ORDER_NEXT);
    // Taken after the steps' own painting, before the whole tab is invalidated with its background
    // erased.
    const testsupport::RgbPicture stepped = screen();
    InvalidateRect(tab, nullptr, TRUE);
    EXPECT_TRUE(screen().rgb == stepped.rgb);
  });
}

// A bubble tip closing over the page buttons gives back what it covered:
// the buttons and the tab's background around them.
TEST_F(PreviewsetViewTest, ATipClosedOverThePageButtonsLeavesThemAsTheyWere) {
  with_view_tab([&](HWND tab) {
    const testsupport::RgbPicture before = screen();
    Rect prev = rect_of(GetDlgItem(tab, PREVIEWSET_ORDER_PREV));
    ClientToScreen(tab, &prev.left, &prev.top);
    // The tip is 130 by 42 and reaches from 70 left of the button to 60 right of its left edge, so
    // it covers both background and button.
    const HWND tip = MakeMainWindow(Rect{prev.left - 70, prev.top - 30, prev.left + 60, prev.top + 12});
    // The tip has to be drawn before it is hidden, or there would be nothing to give back.
    settle();
    ShowWindow(tip, SHOW_CMD_HIDE);
    DestroyAndCleanUp(tip);
    EXPECT_TRUE(screen().rgb == before.rgb);
  });
}

}  // namespace
