// The list box: adding, finding and replacing entries, the current entry
// under keys and the pointer, the grid of numbered cells, its notifications
// and what it draws.
#include "controls/listbox_data.h"
#include "lists/lists_fixture.h"
#include "window/frame_geometry.h"

namespace liststest {
namespace {

// Builds list boxes with the styles under test, sends them messages for entries, keys, pointer and
// focus, and compares the returned codes, the notices and the list's own record. In these tests -3
// answers a missing entry or a refused request, and -4 a disabled entry. Tests of state read it
// straight after a message; those about drawing repaint or pump first and then look at single
// pixels, a reference picture or two captures. Reading Notices also empties it, which the tests
// that read it more than once rely on.
class ListboxTest : public ListsTest {
 protected:
  HWND MakeList(DWORD style, const std::vector<const char*>& texts, const Rect& r = Rect{20, 20, 220, 220}) {
    HWND lb = Create("listbox", style, r);
    EXPECT_NE(lb, HWND_INVALID);
    for (size_t i = 0; i < texts.size(); ++i)
      SendMessage(lb, MSG_LB_ADD_STRING, WPARAM(i + 1), reinterpret_cast<LPARAM>(texts[i]));
    return lb;
  }
  static const ListBoxData& Record(HWND lb) { return *reinterpret_cast<ListBoxData*>(GetWindowAdditionalData2(lb)); }
  static std::string EntryText(HWND lb, int index) {
    // The size has one place more for the closing zero, which pop_back takes off again. The index
    // must name an entry: an answer of -3 would turn into a huge size.
    std::string text(size_t(SendMessage(lb, MSG_LB_GET_TEXT_LEN, WPARAM(index), 0)) + 1, '\0');
    SendMessage(lb, MSG_LB_GET_TEXT, WPARAM(index), reinterpret_cast<LPARAM>(text.data()));
    text.pop_back();
    return text;
  }
};

TEST_F(ListboxTest, EntriesAreAddedFoundAndReplacedByWholeText) {
  HWND lb = MakeList(0, {"1", "10", "2"});
  struct Case {
    const char* what;
    int message;
    // Its meaning depends on the message: the value of a new entry, the index a search starts
    // from, or the index of the entry to replace.
    WPARAM w;
    const char* text;
    LRESULT result;
  } cases[] = {
      {"an empty text", MSG_LB_ADD_STRING, 5, "", -3},
      {"no text", MSG_LB_ADD_STRING, 5, nullptr, -3},
      {"a find of 1 from 1 skips 10", MSG_LB_FIND_STRING, 1, "1", -3},
      {"a find of 1 from the start", MSG_LB_FIND_STRING, 0, "1", 0},
      {"a start out of range counts as 0", MSG_LB_FIND_STRING, 99, "2", 2},
      {"an exact find", MSG_LB_FIND_STRING_EXACT, 0, "10", 1},
      {"an empty find", MSG_LB_FIND_STRING, 0, "", -3},
      {"a replaced text still answers -3", MSG_LB_SET_TEXT, 1, "eleven", -3},
      {"a replacement of no entry", MSG_LB_SET_TEXT, 7, "x", -3},
  };
  // The rows share one list and run in order, so 10 must be found before it is replaced. The find
  // of 1 from index 1 passes 10, which only begins with 1, then 2, and does not come round to
  // index 0.
  for (const Case& c : cases)
    EXPECT_EQ(SendMessage(lb, c.message, c.w, reinterpret_cast<LPARAM>(c.text)), c.result) << c.what;
  EXPECT_EQ(SendMessage(lb, MSG_LB_GET_COUNT, 0, 0), 3) << "nothing empty was added";
  EXPECT_EQ(EntryText(lb, 1), "eleven");
  EXPECT_EQ(SendMessage(lb, MSG_LB_GET_TEXT_LEN, 3, 0), -3);

  // Turns the order of strncmp round. The plus sign below converts the lambda to a plain function
  // pointer, which can then be cast into the message's parameter.
  auto reversed = [](const char* a, const char* b, size_t n) { return -std::strncmp(a, b, n); };
  EXPECT_EQ(SendMessage(lb, MSG_LB_SET_COMPARE, 0, reinterpret_cast<LPARAM>(+reversed)), -3) << "the list has entries";
  SendMessage(lb, MSG_LB_RESET, 0, 0);
  EXPECT_EQ(SendMessage(lb, MSG_LB_SET_COMPARE, 0, 0), -3) << "no function";
  EXPECT_EQ(SendMessage(lb, MSG_LB_SET_COMPARE, 0, reinterpret_cast<LPARAM>(+reversed)), 0);
}

// Language names are written in their own script: entry value v (index + 1)
// must take that language's font, not its neighbour's.
TEST_F(ListboxTest, ALanguageEntryTakesItsOwnLanguagesFont) {
  // langbox_font is global, so its three entries are put back at the end. The checks in between
  // are not fatal, so a failed one still reaches that line.
  LogFont* const saved[3] = {langbox_font[3], langbox_font[4], langbox_font[5]};
  langbox_font[3] = g_SysLogFont[0];
  langbox_font[4] = g_SysLogFont[1];
  langbox_font[5] = nullptr;
  HWND lb = MakeList(LISTBOX_STYLE_LANGUAGES, {});
  SendMessage(lb, MSG_LB_ADD_STRING, 4, reinterpret_cast<LPARAM>("index 3"));
  SendMessage(lb, MSG_LB_ADD_STRING, 5, reinterpret_cast<LPARAM>("index 4"));
  // A third font on the parent makes a change visible, since reading an entry's text also sets the
  // parent's font. Value 4 must take langbox_font[4], which is g_SysLogFont[1]; counting by index
  // would take langbox_font[3] and g_SysLogFont[0]. Value 5 meets the null entry and changes
  // nothing.
  SetWindowFont(host_, g_SysLogFont[2]);
  char text[16] = "";
  SendMessage(lb, MSG_LB_GET_TEXT, 0, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(GetWindowFont(host_), g_SysLogFont[1]);
  SetWindowFont(host_, g_SysLogFont[2]);
  SendMessage(lb, MSG_LB_GET_TEXT, 1, reinterpret_cast<LPARAM>(text));
  EXPECT_EQ(GetWindowFont(host_), g_SysLogFont[2]) << "a language without a font leaves the parent's";
  DestroyWindow(lb);
  std::copy(std::begin(saved), std::end(saved), langbox_font + 3);
}

TEST_F(ListboxTest, SortedInsertionUsesTheCompareFunction) {
  HWND lb = MakeList(LISTBOX_STYLE_SORTED, {"m", "c", "x", "a", "n"});
  std::string order;
  for (int i = 0; i < 5; ++i) order += EntryText(lb, i);
  EXPECT_EQ(order, "acmnx");
  EXPECT_EQ(SendMessage(lb, MSG_LB_INSERT_STRING, 0, reinterpret_cast<LPARAM>("b")), 1) << "sorted, not at 0";
}

TEST_F(ListboxTest, ValuesSelectEntriesAndDisabledOnesRefuse) {
  HWND lb = MakeList(0, {"one", "two"});
  SendMessage(lb, MSG_LB_ADD_STRING_DISABLED, 3, reinterpret_cast<LPARAM>("three"));
  // The list now holds values 1, 2, 3 and 0 at indexes 0 to 3, with index 2 disabled. The value 0
  // makes the last entry answer its index, 3, when asked for its value.
  SendMessage(lb, MSG_LB_ADD_STRING, 0, reinterpret_cast<LPARAM>("zero"));
  EXPECT_EQ(SendMessage(lb, MSG_LB_GET_CUR_VALUE, 0, 0), -3) << "nothing selected";
  SendMessage(lb, MSG_LB_SET_CUR_VALUE, 2, 0);
  EXPECT_EQ(SendMessage(lb, MSG_LB_GET_CUR_VALUE, 0, 0), 2);
  EXPECT_EQ(SendMessage(lb, MSG_LB_SET_CUR_VALUE, 3, 0), -4);
  EXPECT_EQ(SendMessage(lb, MSG_LB_SET_CUR_SEL, 2, 0), -4);
  EXPECT_EQ(SendMessage(lb, MSG_LB_GET_CUR_SEL, 0, 0), 1) << "a disabled entry is never made current";
  SendMessage(lb, MSG_LB_SET_CUR_SEL, 3, 0);
  EXPECT_EQ(SendMessage(lb, MSG_LB_GET_CUR_VALUE, 0, 0), 3) << "a value below 1 answers the index";
  // A missing value and a disabled one differ: the disabled entry was refused with -4 and left the
  // selection alone, while this answers -3 and clears it.
  EXPECT_EQ(SendMessage(lb, MSG_LB_SET_CUR_VALUE, 42, 0), -3);
  EXPECT_EQ(SendMessage(lb, MSG_LB_GET_CUR_SEL, 0, 0), -3) << "a missing value selects nothing";
}

TEST_F(ListboxTest, DownOnTheLastEntryWrapsToTheFirstEnabledOneAtTheTop) {
  HWND lb = Create("listbox", LISTBOX_STYLE_NOTIFY, Rect{20, 20, 220, 100});
  SendMessage(lb, MSG_LB_ADD_STRING_DISABLED, 1, reinterpret_cast<LPARAM>("off"));
  for (const char* t : {"b", "c", "d", "e", "f", "g", "h"})
    SendMessage(lb, MSG_LB_ADD_STRING, 2, reinterpret_cast<LPARAM>(t));
  const int rows = Record(lb).visible_rows;
  ASSERT_LT(rows, 8) << "the list must scroll";
  SendMessage(lb, MSG_LB_SET_CUR_SEL, 7, 0);
  // The last screenful: with four rows in view the top is 8 - 4 = 4 and entry 7 is the bottom row.
  EXPECT_EQ(Record(lb).top, 8 - rows);
  ClearNotices();
  Key(lb, KEY_CODE_DOWN);
  EXPECT_EQ(Record(lb).current, 1) << "the disabled first entry is skipped";
  // Entry 1 is current but the list goes up to 0, so the disabled first entry is in view too.
  EXPECT_EQ(Record(lb).top, 0);
  EXPECT_EQ(Notices(lb), (std::vector<int>{NOTIFY_LB_SEL_CHANGED}));
  Key(lb, KEY_CODE_UP);
  EXPECT_EQ(Record(lb).current, 7) << "Up wraps the other way, skipping it too";
  EXPECT_EQ(Record(lb).top, 8 - rows);
}

TEST_F(ListboxTest, LosingTheFocusClearsTheCheckBeforeSayingSo) {
  HWND lb = MakeList(LISTBOX_STYLE_NOTIFY, {"a"});
  ClearNotices();
  SendMessage(lb, MSG_FOCUS_GAINED, 0, 0);
  // A second gain of the focus is not reported again: the expected notices hold a single
  // NOTIFY_LB_FOCUS_IN.
  SendMessage(lb, MSG_FOCUS_GAINED, 0, 0);
  SendMessage(lb, MSG_FOCUS_LOST, 0, 0);
  EXPECT_EQ(Notices(lb), (std::vector<int>{NOTIFY_LB_FOCUS_IN, NOTIFY_LB_CHECK_CLEARED, NOTIFY_LB_FOCUS_OUT}));
  HWND quiet = MakeList(0, {"a"});
  SendMessage(quiet, MSG_FOCUS_LOST, 0, 0);
  EXPECT_TRUE(Notices(quiet).empty()) << "without the notify style";
}

TEST_F(ListboxTest, APressSelectsAndAClickOnTheMarkTogglesIt) {
  ListBoxItemInfo infos[] = {{"first", 0, nullptr}, {"second", LBIF_CHECKED, nullptr}};
  HWND lb =
      Create("listbox", LISTBOX_STYLE_NOTIFY | LISTBOX_STYLE_CHECKS | LISTBOX_STYLE_AUTO_CHECK, Rect{20, 20, 220, 220});
  // With the check style an entry is passed here as a ListBoxItemInfo, not as bare text, and
  // brings its first check state with it.
  for (auto& info : infos) SendMessage(lb, MSG_LB_ADD_STRING, 1, reinterpret_cast<LPARAM>(&info));
  const int h = Record(lb).entry_height;
  ClearNotices();
  Press(lb, 40, h + h / 2);
  EXPECT_EQ(Notices(lb), (std::vector<int>{NOTIFY_LB_CLICKED, NOTIFY_LB_SEL_CHANGED}));
  EXPECT_EQ(Record(lb).current, 1);
  // x = 5 falls on the mark, x = 40 beside it. The second entry began checked, so this click
  // clears it and adds NOTIFY_LB_CHECK_CLEARED.
  Press(lb, 5, h + h / 2);
  EXPECT_EQ(Notices(lb), (std::vector<int>{NOTIFY_LB_CHECK_CLICKED, NOTIFY_LB_CHECK_CLEARED}));
  EXPECT_EQ(SendMessage(lb, MSG_LB_GET_CHECK, 1, 0), 0);
  // Checking an entry gives only NOTIFY_LB_CHECK_CLICKED; no selection change is reported,
  // although row 0 was not current.
  Press(lb, 5, h / 2);
  EXPECT_EQ(SendMessage(lb, MSG_LB_GET_CHECK, 0, 0), 1);
  EXPECT_EQ(Notices(lb), (std::vector<int>{NOTIFY_LB_CHECK_CLICKED}));
}

TEST_F(ListboxTest, TheGridIgnoresTheSeventhColumnAndTheWheel) {
  std::vector<const char*> texts(14, "ch");
  HWND lb = MakeList(LISTBOX_STYLE_GRID | LISTBOX_STYLE_NOTIFY, texts, Rect{20, 20, 320, 120});
  const int w = 300, h = Record(lb).entry_height;
  SendMessage(lb, MSG_LB_SET_CUR_SEL, 0, 0);
  ClearNotices();
  // 300 / 6 + 1 = 51 pixels. The press at 307 would divide into column 6, and index 6 is the first
  // cell of the second row, so the list has to refuse columns past the sixth.
  const int column_width = w / 6 + 1;
  Press(lb, column_width * 6 + 1, h / 2);
  EXPECT_EQ(Record(lb).current, 0) << "a press right of the sixth column";
  EXPECT_TRUE(Notices(lb).empty());
  // 257 / 51 is column 5 and h + 2 lies in row 1, so the index is 1 * 6 + 5 = 11.
  Press(lb, column_width * 5 + 2, h + 2);
  EXPECT_EQ(Record(lb).current, 11) << "second row, sixth column";
  EXPECT_EQ(SendMessage(lb, MSG_WHEEL_DOWN, 0, 0), 0);
  EXPECT_EQ(SendMessage(lb, MSG_VERT_SCROLL, SCROLL_LINE_DOWN, 0), 0);
  EXPECT_EQ(Record(lb).top, 0);
}

TEST_F(ListboxTest, AListShowsTheSelectedRowAndItsCheckMarks) {
  ListBoxItemInfo infos[] = {
      {"checked", LBIF_CHECKED, nullptr}, {"clear", 0, nullptr}, {"partly", LBIF_PARTLY, nullptr}};
  HWND lb = Create("listbox", LISTBOX_STYLE_CHECKS, Rect{20, 20, 180, 120});
  for (auto& info : infos) SendMessage(lb, MSG_LB_ADD_STRING, 1, reinterpret_cast<LPARAM>(&info));
  SendMessage(lb, MSG_LB_SET_CUR_SEL, 1, 0);
  Repaint();
  const int h = Record(lb).entry_height;
  const int x0 = kHostX + 20, y0 = kHostY + 20;
  // The selected row is filled from its second line to two lines before its end.
  const uint32_t fill = Rgb(WinElementColors[WE_bkc_defcontrol_selected]);
  const int row1 = 1 + h;
  EXPECT_EQ(At(x0 + 150, y0 + row1 + 1), fill);
  EXPECT_EQ(At(x0 + 150, y0 + row1 + h - 2), fill);
  EXPECT_NE(At(x0 + 150, y0 + row1), fill);
  EXPECT_NE(At(x0 + 150, y0 + row1 + h - 1), fill);
  EXPECT_EQ(At(x0 + 150, y0 + 1 + h / 2), Rgb(szExtraColors[EC_listbox_bkgnd_fill])) << "an unselected row";
  // Each row's mark is the part of "checkmark" for its state.
  EXPECT_TRUE(testsupport::matches_reference_picture("listbox_checks", Capture(Rect{x0, y0, x0 + 160, y0 + 100})));
}

TEST_F(ListboxTest, TheAllCellShowsItsCaptionAndTheCellsAfterItRenumber) {
  HWND lb = Create("listbox", LISTBOX_STYLE_GRID, Rect{10, 10, 370, 110});
  SendMessage(lb, MSG_LB_ADD_STRING_ALL, 0, reinterpret_cast<LPARAM>("All channels"));
  for (const char* t : {"Camera 1", "Camera 2", "Camera 3"})
    SendMessage(lb, MSG_LB_ADD_STRING, 1, reinterpret_cast<LPARAM>(t));
  SendMessage(lb, MSG_LB_ADD_STRING_STATE8, 1, reinterpret_cast<LPARAM>("Camera 4"));
  SendMessage(lb, MSG_LB_ADD_STRING_DISABLED, 1, reinterpret_cast<LPARAM>("Camera 5"));
  SendMessage(lb, MSG_LB_ADD_STRING_STATE80, 1, reinterpret_cast<LPARAM>("Camera 6"));
  SendMessage(lb, MSG_LB_SET_CUR_SEL, 2, 0);
  Repaint();
  EXPECT_TRUE(Record(lb).flags & kListBoxAllDrawn);
  EXPECT_TRUE(testsupport::matches_reference_picture(
      "listbox_grid", Capture(Rect{kHostX + 10, kHostY + 10, kHostX + 370, kHostY + 110})));
}

// A list filled, emptied in part and selected while hidden shows, once
// shown, what the same list shows when all of it happened in view: the
// same entries, scroll bars, client area and pixels.
TEST_F(ListboxTest, AListFilledWhileHiddenShowsAsOneFilledInView) {
  const std::string wide(60, 'W');
  struct Case {
    const char* what;
    // Relative to the rows the list shows, so the cases need no fixed font height. In the last
    // case, rows + 1 entries less the deleted one is exactly the number of rows.
    int beyond_rows;  // entries less the rows the list shows
    bool wide_entry;
    int deleted;  // the index deleted after filling, or -1
    int selected;
    bool vertical_bar, horizontal_bar;
  } cases[] = {
      {"fewer entries than rows: no bars", -3, false, -1, 1, false, false},
      {"more entries than rows: a vertical bar, scrolled to the selection", 20, false, -1, 22, true, false},
      {"a wide entry: a horizontal bar", -4, true, -1, 0, false, true},
      {"the wide entry deleted: its bar goes", -4, true, 0, 0, false, false},
      {"one entry deleted down to the rows: the vertical bar goes", 1, false, 0, 2, false, false},
  };
  auto fill = [&](HWND lb, const Case& c) {
    const int entries = Record(lb).visible_rows + c.beyond_rows;
    for (int i = 0; i < entries; ++i) {
      const std::string text = "Entry " + std::to_string(i);
      SendMessage(lb, MSG_LB_ADD_STRING, WPARAM(i + 1), reinterpret_cast<LPARAM>(text.c_str()));
    }
    // The wide text goes in at index 0, so the case that deletes index 0 removes that entry and,
    // with it, the need for a horizontal bar.
    if (c.wide_entry) SendMessage(lb, MSG_LB_INSERT_STRING, 0, reinterpret_cast<LPARAM>(wide.c_str()));
    if (c.deleted >= 0) SendMessage(lb, MSG_LB_DELETE_STRING, WPARAM(c.deleted), 0);
    SendMessage(lb, MSG_LB_SET_CUR_SEL, WPARAM(c.selected), 0);
  };
  // A hidden bar keeps whatever numbers it last had; only a shown one counts.
  auto bar = [](HWND lb, int which) {
    Frame f;
    if (!load_frame(lb, &f) || !(which == SCROLLBAR_VERT ? f.vbar_shown() : f.hbar_shown())) return std::vector<int>{};
    ScrollInfo info{sizeof(ScrollInfo), SCROLLINFO_RANGE | SCROLLINFO_PAGE | SCROLLINFO_POS, -1, -1, -1, -1};
    GetScrollInfo(lb, which, &info);
    return std::vector<int>{info.min, info.max, info.page, info.position};
  };
  auto on_screen = [](const Rect& r) {
    return Rect{r.left + kHostX, r.top + kHostY, r.right + kHostX, r.bottom + kHostY};
  };
  // Both are 180 by 140 and lie side by side; the comparisons of client area and pixels need equal
  // sizes.
  const Rect in_view{20, 20, 200, 160}, hidden_first{220, 20, 400, 160};
  for (const Case& c : cases) {
    HWND shown = Create("listbox", STYLE_VSCROLL | STYLE_HSCROLL, in_view);
    HWND later = Create("listbox", STYLE_VSCROLL | STYLE_HSCROLL, hidden_first);
    ShowWindow(later, SHOW_CMD_HIDE);
    fill(shown, c);
    fill(later, c);
    Pump();
    ShowWindow(later, SHOW_CMD_SHOW);
    Pump();
    for (int which : {SCROLLBAR_VERT, SCROLLBAR_HORZ}) {
      const char* name = which == SCROLLBAR_VERT ? ": vertical" : ": horizontal";
      EXPECT_EQ(bar(later, which), bar(shown, which)) << c.what << name;
      // Two lists wrong in the same way would still compare equal, so the bars are also held
      // against what the case expects.
      EXPECT_EQ(!bar(later, which).empty(), which == SCROLLBAR_VERT ? c.vertical_bar : c.horizontal_bar)
          << c.what << name;
    }
    Rect a{}, b{};
    GetClientRect(shown, &a);
    GetClientRect(later, &b);
    EXPECT_TRUE(EqualRect(&a, &b)) << c.what << ": the bars take other room";
    EXPECT_EQ(Record(later).widest, Record(shown).widest) << c.what;
    EXPECT_EQ(Record(later).top, Record(shown).top) << c.what;
    const auto seen = Capture(on_screen(in_view));
    const auto seen_later = Capture(on_screen(hidden_first));
    EXPECT_TRUE(seen.rgb == seen_later.rgb) << c.what << ": the pixels differ";
    DestroyWindow(shown);
    DestroyWindow(later);
    Pump();
  }
}

}  // namespace
}  // namespace liststest
