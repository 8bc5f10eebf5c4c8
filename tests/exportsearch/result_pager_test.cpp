// The result pager strip: its layout, label, enabling and focus by page,
// the page entry, the time-span text, the selection store and the preview.
#include "core/pages/result_pager.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/device/outputs.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "exportsearch/exportsearch_fixture.h"
#include "support/screen_area.h"

namespace {

constexpr int kSlot = 4;
constexpr Rect kList{16, 16, 520, 416};

// Each test gets a fresh window with the strip built under a list area. The helpers call the pager
// functions directly rather than clicking buttons, and the page state is read back through
// result_slot_at(kSlot).
class ResultPagerTest : public ExportSearchTest {
 protected:
  void SetUp() override {
    ExportSearchTest::SetUp();
    dialog_ = MakeMainWindow(Rect{100, 100, 900, 660}, STYLE_VISIBLE, 0);
    ASSERT_NE(dialog_, HWND_INVALID);
    SetWindowBkColor(dialog_, SystemInfo.background_pixel);
    // The size arguments go height first, then width: kList gives 400 and 504.
    create_result_pager(dialog(), kList.left, kList.top, kList.bottom - kList.top, kList.right - kList.left);
    // Control id 2 is where the focus goes when a search has no results and the whole strip is
    // disabled, so the window needs this button.
    CreateWindowEx("button", "Cancel", 0x48008000, 0, 2, 10, 500, 80, 30, dialog(), 0);
    fills = 0;
  }
  void TearDown() override {
    DestroyAndCleanUp(dialog_);
    ExportSearchTest::TearDown();
  }
  // A dialog-sized window holding the strip under a list.
  HWND dialog() const { return dialog_; }
  HWND dialog_ = 0;
  // Restarts the slot for this many results and then overwrites its page, so a test can land on a
  // page without stepping there. The page has to be set before the two updates, which work from
  // the slot.
  void show(int results, int page_number) {
    start_result_pages(kSlot, results);
    result_slot_at(kSlot).page = page_number;
    update_result_page_label(kSlot, results, dialog());
    update_result_pager_buttons(kSlot, dialog());
  }
  std::string label_for(int count, int page_number, int pages) {
    char text[256];
    std::snprintf(text, sizeof text, layout_caption("searchresult", "result"), count, page_number, pages);
    return text;
  }
  static void fill(int, HWND, WPARAM, LPARAM) { ++fills; }
  void go(const char* entry) {
    SendDlgItemMessage(dialog(), PAGER_ENTRY_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(entry));
    goto_result_page(PAGER_GO_ID, kSlot, dialog(), main_output, 0, fill);
  }
  static inline int fills = 0;
};

TEST_F(ResultPagerTest, TheStripFollowsThePage) {
  struct Case {
    int results, page, pages;
    bool first, prev, next, last, entry;
    int focus;
  };
  // With 100 rows to a page, 250 results give 3 pages, and 0 results still count as one page. A
  // focus of 0 means the focus stays where the loop put it, on the entry.
  const Case cases[] = {
      {0, 1, 1, false, false, false, false, false, 2},
      {250, 1, 3, false, false, true, true, true, PAGER_NEXT_ID},
      {250, 2, 3, true, true, true, true, true, 0},
      {250, 3, 3, true, true, false, false, true, PAGER_PREV_ID},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.results << " results, page " << c.page);
    // The focus starts on the entry in every case, so a different final focus can only come from
    // the update.
    SetFocusChild(GetDlgItem(dialog(), PAGER_ENTRY_ID));
    show(c.results, c.page);
    EXPECT_EQ(result_slot_at(kSlot).page_count, c.pages);
    EXPECT_EQ(text_of(dialog(), PAGER_LABEL_ID), label_for(c.results, c.page, c.pages));
    EXPECT_EQ(enabled(dialog(), PAGER_FIRST_ID), c.first);
    EXPECT_EQ(enabled(dialog(), PAGER_PREV_ID), c.prev);
    EXPECT_EQ(enabled(dialog(), PAGER_NEXT_ID), c.next);
    EXPECT_EQ(enabled(dialog(), PAGER_LAST_ID), c.last);
    EXPECT_EQ(enabled(dialog(), PAGER_ENTRY_ID), c.entry);
    EXPECT_EQ(enabled(dialog(), PAGER_GO_ID), c.entry);
    const HWND expected = c.focus ? GetDlgItem(dialog(), c.focus) : GetDlgItem(dialog(), PAGER_ENTRY_ID);
    EXPECT_EQ(focus_of(dialog()), expected);
  }
}

TEST_F(ResultPagerTest, ANegativeCountReadsZero) {
  show(-1, 1);
  EXPECT_EQ(text_of(dialog(), PAGER_LABEL_ID), label_for(0, 1, 1));
}

TEST_F(ResultPagerTest, TheEntryRefusesPagesOutsideTheResult) {
  show(250, 1);
  for (const char* entry : {"0", "abc", "4", ""}) {
    SCOPED_TRACE(entry);
    std::vector<std::string> texts;
    // Queued before go(), because the message box comes up while goto_result_page is still running
    // and waits for an answer. The texts are copied before the answer takes the box away.
    when([&] { return over(dialog()) != 0; },
         [&] {
           texts = texts_of(over(dialog()));
           answer(over(dialog()), 1);
         });
    go(entry);
    EXPECT_NE(std::find(texts.begin(), texts.end(), layout_caption("searchresult", "searchresult_err_page")),
              texts.end());
    EXPECT_EQ(focus_of(dialog()), GetDlgItem(dialog(), PAGER_ENTRY_ID));
    EXPECT_EQ(result_slot_at(kSlot).page, 1);
  }
  EXPECT_EQ(fills, 0);
  // Page 1 is already shown, so the call ends without a fill; the move to page 2 then runs it
  // once.
  go("1");
  EXPECT_EQ(fills, 0) << "the shown page is not filled again";
  go("2");
  EXPECT_EQ(fills, 1);
  EXPECT_EQ(result_slot_at(kSlot).page, 2);
}

TEST_F(ResultPagerTest, StepsStopAtTheEnds) {
  start_result_pages(kSlot, 250);
  EXPECT_FALSE(step_result_page(kSlot, PAGER_PREV_ID));
  EXPECT_TRUE(step_result_page(kSlot, PAGER_LAST_ID));
  EXPECT_EQ(result_slot_at(kSlot).page, 3);
  EXPECT_FALSE(step_result_page(kSlot, PAGER_NEXT_ID));
  // The last of 3 pages holds what two full pages leave, 250 - 200 = 50 rows, and its first row
  // has the zero-based index (3 - 1) * 100 = 200.
  EXPECT_EQ(result_page_rows(kSlot, 250), 50);
  EXPECT_EQ(result_page_first_index(kSlot), 200);
  EXPECT_TRUE(step_result_page(kSlot, PAGER_FIRST_ID));
  EXPECT_EQ(result_page_rows(kSlot, 250), 100);
}

TEST_F(ResultPagerTest, ANarrowListGetsANarrowEntry) {
  int faces = 0;
  for (const char* key : {"page_fst_bmp", "page_prev_bmp", "page_next_bmp", "page_lst_bmp", "page_go_bmp"})
    faces += static_cast<int>(result_pager_bitmap(key)->width);
  // The five faces take 150 pixels together, so a strip 200 wide has 50 left beside them and the
  // entry shrinks to 36. The fixture's strip, 504 wide, keeps 60. Both widths hold only for faces
  // of this size.
  ASSERT_EQ(faces, 150);
  const HWND narrow = MakeMainWindow(Rect{0, 0, 300, 300}, STYLE_VISIBLE, 0);
  create_result_pager(narrow, 0, 0, 100, 200);
  Rect entry{};
  GetWindowRect(GetDlgItem(narrow, PAGER_ENTRY_ID), &entry);
  EXPECT_EQ(entry.right - entry.left, 36);
  DestroyAndCleanUp(narrow);
  Rect wide{};
  GetWindowRect(GetDlgItem(dialog(), PAGER_ENTRY_ID), &wide);
  EXPECT_EQ(wide.right - wide.left, 60);
}

TEST_F(ResultPagerTest, TheStripAsDrawn) {
  show(250, 2);
  const Bitmap* strip = result_pager_bitmap("page_bkg");
  const HDC dc = GetClientDC(dialog());
  // This paints only the background, straight into the window. The controls are then invalidated
  // and pumped so that they are drawn again on top of it before the capture.
  FillBoxWithBitampCombineEx(dc, kList.left, kList.bottom, kList.right - kList.left, 0, strip, TRUE, TRUE, FALSE,
                             FALSE);
  ReleaseDC(dc);
  for (int id = PAGER_LABEL_ID; id <= PAGER_GO_ID; ++id) InvalidateRect(GetDlgItem(dialog(), id), nullptr, TRUE);
  pump();
  int x = kList.left, y = kList.bottom;
  ClientToScreen(dialog(), &x, &y);
  const auto picture = testsupport::screen_area(Rect{x, y, x + kList.right - kList.left, y + 40});
  EXPECT_TRUE(testsupport::matches_reference_picture("exportsearch_pager_page2", picture));
}

TEST_F(ResultPagerTest, TimeSpansFollowTheDateFormat) {
  const int saved = current_date_format;
  const int64_t start = 1709625662;  // 2024-03-05 08:01:02 UTC
  const int64_t end = 1709629200;    // 09:00:00
  // The span prints the date once, for the start, and only the time for the end. An unknown format
  // such as 7 prints no date but keeps the space before the time.
  const struct {
    int format;
    const char* text;
  } cases[] = {{0, "2024-03-05 08:01:02--09:00:00"},
               {1, "03-05-2024 08:01:02--09:00:00"},
               {2, "05-03-2024 08:01:02--09:00:00"},
               {7, " 08:01:02--09:00:00"}};
  for (const auto& c : cases) {
    current_date_format = c.format;
    char text[128];
    format_time_span(text, start, end);
    EXPECT_STREQ(text, c.text) << "format " << c.format;
  }
  current_date_format = saved;
}

TEST_F(ResultPagerTest, SelectionsAndSlotsOutsideTheTable) {
  EXPECT_EQ(set_result_selection(-5, 0), 0);
  EXPECT_EQ(result_slot_at(0).selected, 0);
  // 9 is a marker: had the call with slot 12 fallen back to slot 0, it would be overwritten with
  // 7.
  result_slot_at(0).selected = 9;
  set_result_selection(7, 12);
  EXPECT_EQ(result_slot_at(0).selected, 9) << "slot 12 stores nothing";
  // Kinds 3 and 7 share slot 3, and kinds with no slot of their own, here 4, 0 and 11, fall back
  // to slot 0.
  const struct {
    int kind, slot;
  } kinds[] = {{1, 5}, {2, 6}, {3, 3}, {7, 3}, {5, 1}, {6, 2}, {8, 8}, {9, 10}, {10, 11}, {4, 0}, {0, 0}, {11, 0}};
  for (const auto& k : kinds) EXPECT_EQ(result_slot_for_type(k.kind), k.slot) << "kind " << k.kind;
}

TEST_F(ResultPagerTest, ThePreviewBoxStaysEmptyAfterAReset) {
  const ControlLayout* item = layout_item("searchresult", "pic_frame_pos");
  ASSERT_NE(item, nullptr);
  const int left = item->x + (item->w - PREVIEW_WIDTH) / 2, top = item->y + (item->h - PREVIEW_HEIGHT) / 2;
  const HDC dc = GetClientDC(dialog());
  unload_picture_preview();
  if (!picture_preview().present) {
    draw_picture_preview(dc, "searchresult", "pic_frame_pos");
    EXPECT_EQ(GetPixel(dc, left + 5, top + 5), WinElementColors[WE_bkc_control_normal]);
  }
  // After a reset the preview counts as present and loaded with its full byte size, but its bitmap
  // has no width. Drawing it must therefore leave the white box below untouched.
  reset_picture_preview(dialog(), "searchresult", "pic_frame_pos");
  EXPECT_EQ(picture_preview().present, 1);
  EXPECT_EQ(picture_preview().loaded, 1);
  EXPECT_EQ(picture_preview().size, PREVIEW_BYTES);
  EXPECT_EQ(picture_preview().bitmap.width, 0u);
  SetBrushColor(dc, RGB2Pixel(dc, 255, 255, 255));
  FillBox(dc, left, top, PREVIEW_WIDTH, PREVIEW_HEIGHT);
  draw_picture_preview(dc, "searchresult", "pic_frame_pos");
  EXPECT_EQ(GetPixel(dc, left + 5, top + 5), RGB2Pixel(dc, 255, 255, 255)) << "an empty picture paints nothing";
  ReleaseDC(dc);
  unload_picture_preview();
  EXPECT_EQ(picture_preview().loaded, 0);
}

}  // namespace
