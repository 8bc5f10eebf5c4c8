// The list view: rows in a tree, columns, checks, keys, sorting and the
// editors over cells.
#include "lumgui/listview.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/control_fixture.h"
#include "controls/notice_recorder.h"
#include "lumgui/trackbar.h"

namespace {

// The helpers reach the control through window messages alone, so the tests see what an
// application would see. Notifications of lists made by MakeList go through record_notice into the
// shared notices, which SetUp empties so that one test's events are not counted in the next.
class ListViewTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    notices.clear();
  }
  // The default width of 80 pixels is relied on further down: pixel positions such as 1 + 80 for
  // the first border, or x = 170 for the empty part of the heading, are worked out from it.
  HWND MakeList(DWORD style = 0, int columns = 3) {
    HWND lv = Make("ListView", style, "", Rect{20, 20, 420, 300}, 50);
    SetNotificationCallback(lv, record_notice);
    // The temporary string lives until the end of the whole statement, so its c_str() stays valid
    // while AddColumn sends the message.
    for (int i = 0; i < columns; ++i) AddColumn(lv, 80, ("Col" + std::to_string(i)).c_str());
    return lv;
  }
  // ASSERT_EQ needs a function that returns void, and a failure leaves just this helper: the
  // calling test still runs on.
  static void AddColumn(HWND lv, int width, const char* text, ListViewRowCompare compare = nullptr,
                        uint32_t flags = 0) {
    ListViewColumnInfo c{-1, width, const_cast<char*>(text), 0, 0, compare, flags};
    ASSERT_EQ(SendMessage(lv, MSG_LV_ADD_COLUMN, 0, reinterpret_cast<LPARAM>(&c)), 0);
  }
  // Gives back the control's own row pointer, which the other messages take as a handle until the
  // row is deleted. A failed add is reported with EXPECT because ASSERT cannot be used where a
  // value is returned; the -1 then comes back cast to a pointer.
  static ListViewRow* AddRow(HWND lv, ListViewRow* parent, int position, uint32_t flags = 0, int height = 20) {
    ListViewItemInfo info{position, height, 0, flags};
    LRESULT r = SendMessage(lv, MSG_LV_ADD_ITEM, reinterpret_cast<WPARAM>(parent), reinterpret_cast<LPARAM>(&info));
    EXPECT_NE(r, -1);
    return reinterpret_cast<ListViewRow*>(r);
  }
  static void SetText(HWND lv, ListViewRow* row, int column, const char* text, uint32_t flags = 0) {
    ListViewSubItemInfo s{flags, 0, column, const_cast<char*>(text), 0, 0, 0, 0, 0, nullptr};
    // The row is named twice, by pointer in wParam and by index here. Looking the index up at each
    // call keeps it right after inserts have moved the rows.
    s.row = RowIndex(lv, row);
    ASSERT_EQ(SendMessage(lv, MSG_LV_SET_SUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&s)), 0);
  }
  static std::string Text(HWND lv, int index, int column) {
    char buffer[64] = {};
    ListViewSubItemInfo s{0, index, column, buffer, 0, 0, 0, 0, 0, nullptr};
    if (SendMessage(lv, MSG_LV_GET_SUBITEM_TEXT, 0, reinterpret_cast<LPARAM>(&s)) != 0) return "<none>";
    return buffer;
  }
  static ListViewRow* At(HWND lv, int index) {
    return reinterpret_cast<ListViewRow*>(SendMessage(lv, MSG_LV_GET_ITEM_BY_INDEX, WPARAM(index), 0));
  }
  // The loop has no count to stop it; it ends because At gives null for an index past the last
  // row. The result is -1 for a row that is not in the list.
  static int RowIndex(HWND lv, ListViewRow* row) {
    for (int i = 0;; ++i) {
      ListViewRow* r = At(lv, i);
      if (!r) return -1;
      if (r == row) return i;
    }
  }
  // Reports 0 for a row hidden under a folded parent, whatever height it was added with. The
  // structure is zeroed first so that the height never starts out undefined.
  static int ItemHeight(HWND lv, ListViewRow* row) {
    ListViewItemInfo info{};
    SendMessage(lv, MSG_LV_GET_ITEM_INFO, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&info));
    return info.height;
  }
  // Reads from index 0 upwards, so comparing the result with a vector checks the order of the rows
  // as well as their texts.
  static std::vector<std::string> Column(HWND lv, int column) {
    std::vector<std::string> out;
    const int n = int(SendMessage(lv, MSG_LV_GET_ITEM_COUNT, 0, 0));
    for (int i = 0; i < n; ++i) out.push_back(Text(lv, i, column));
    return out;
  }
  static void Key(HWND lv, int code) { SendMessage(lv, MSG_KEY_PRESSED, WPARAM(code), 0); }
  static int Count(int code) {
    int n = 0;
    for (const Notice& x : notices) n += x.code == code;
    return n;
  }
};

// The first three children land in the order of their positions 1, 2, 3. The later one asks for
// position 0 but ends up at index 2, behind "a", because a parent's first child keeps its place.
TEST_F(ListViewTest, ChildrenFollowTheirParentInPositionOrder) {
  HWND lv = MakeList();
  ListViewRow* parent = AddRow(lv, nullptr, 0);
  SetText(lv, parent, 0, "P");
  ListViewRow* a = AddRow(lv, parent, 1);
  SetText(lv, a, 0, "a");
  ListViewRow* b = AddRow(lv, parent, 2);
  SetText(lv, b, 0, "b");
  ListViewRow* c = AddRow(lv, parent, 3);
  SetText(lv, c, 0, "c");
  EXPECT_EQ(Column(lv, 0), (std::vector<std::string>{"P", "a", "b", "c"}));
  ListViewRow* x = AddRow(lv, parent, 0);  // never before the first child
  SetText(lv, x, 0, "x");
  EXPECT_EQ(Column(lv, 0), (std::vector<std::string>{"P", "a", "x", "b", "c"}));
  // The list was made with style 0: adding a row under a parent is what turned the tree style on.
  EXPECT_TRUE(GetWindowStyle(lv) & LVS_TREE);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_RELATED_ITEM, LV_RELATED_FIRST_CHILD, reinterpret_cast<LPARAM>(parent)),
            reinterpret_cast<LRESULT>(a));
  // Checks the sibling links as well as the order: "x" was put between "a" and "b", so it must now
  // be what "b" finds before it.
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_RELATED_ITEM, LV_RELATED_PREV_SIBLING, reinterpret_cast<LPARAM>(b)),
            reinterpret_cast<LRESULT>(x));
}

// A hidden row reports height 0, and being hidden depends on all its ancestors: unfolding one
// level shows the next one, but nothing below a row that is itself folded.
TEST_F(ListViewTest, RowsUnderAFoldedParentStayHiddenUntilItUnfolds) {
  HWND lv = MakeList();
  ListViewRow* parent = AddRow(lv, nullptr, 0, LVIF_FOLDED);
  ListViewRow* child = AddRow(lv, parent, 1);
  ListViewRow* grandchild = AddRow(lv, child, 1);
  EXPECT_EQ(ItemHeight(lv, child), 0);
  EXPECT_EQ(ItemHeight(lv, grandchild), 0);
  // wParam 1 folds and 0 unfolds. The child is folded while it is hidden itself, and that state
  // must survive until its parent opens.
  SendMessage(lv, MSG_LV_FOLD_ITEM, 1, reinterpret_cast<LPARAM>(child));
  SendMessage(lv, MSG_LV_FOLD_ITEM, 0, reinterpret_cast<LPARAM>(parent));
  EXPECT_EQ(ItemHeight(lv, child), 20);
  EXPECT_EQ(ItemHeight(lv, grandchild), 0);  // its own parent is folded
  SendMessage(lv, MSG_LV_FOLD_ITEM, 0, reinterpret_cast<LPARAM>(child));
  EXPECT_EQ(ItemHeight(lv, grandchild), 20);
}

// Deleting a parent frees the rows below it too (the sanitizer sees any
// row left linked to freed memory).
TEST_F(ListViewTest, DeletingAParentDeletesItsSubtree) {
  HWND lv = MakeList();
  ListViewRow* top = AddRow(lv, nullptr, 0);
  ListViewRow* parent = AddRow(lv, top, 1);
  ListViewRow* child = AddRow(lv, parent, 1);
  AddRow(lv, child, 1);
  AddRow(lv, parent, 2);
  ListViewRow* after = AddRow(lv, top, 2);
  SetText(lv, after, 0, "after");
  // Six rows: top, parent, child, the row under child, parent's second child, and after. Deleting
  // parent takes four of them, itself and three below, which leaves top and after.
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_ITEM_COUNT, 0, 0), 6);
  EXPECT_EQ(SendMessage(lv, MSG_LV_DEL_ITEM, 0, reinterpret_cast<LPARAM>(parent)), 0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_ITEM_COUNT, 0, 0), 2);
  EXPECT_EQ(Text(lv, 1, 0), "after");
  // The deleted row was top's first child, so top must now point to the next sibling instead of
  // the freed row.
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_RELATED_ITEM, LV_RELATED_FIRST_CHILD, reinterpret_cast<LPARAM>(top)),
            reinterpret_cast<LRESULT>(after));
  AddRow(lv, top, 1);  // the tree still links correctly
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_ITEM_COUNT, 0, 0), 3);
  // Destroying the list here makes it free the remaining rows inside the test, so a bad link left
  // by the deletion would show up now.
  DestroyWindow(lv);
}

// A width of 0 asks for the default, 62, and a width of 3 is raised to the minimum, 10. With the
// 600 of the third column the content is 62 + 10 + 600 = 672 pixels wide.
TEST_F(ListViewTest, ColumnWidthsAndDeletion) {
  HWND lv = MakeList(0, 0);
  AddColumn(lv, 0, "a");
  AddColumn(lv, 3, "b");
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_COLUMN_WIDTH, 0, 0), 62);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_COLUMN_WIDTH, 1, 0), 10);
  AddColumn(lv, 600, "c");
  for (int i = 0; i < 3; ++i) AddRow(lv, nullptr, i);
  const LRESULT width = SendMessage(lv, MSG_SCROLLED_GET_CONT_WIDTH, 0, 0);
  EXPECT_EQ(width, 672);
  // Removing all rows must leave the columns alone, and with them the content width, which comes
  // from the columns and not from the rows.
  SendMessage(lv, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_ITEM_COUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_COLUMN_COUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(lv, MSG_SCROLLED_GET_CONT_WIDTH, 0, 0), width);
  for (int i = 0; i < 3; ++i) AddRow(lv, nullptr, i);
  // Index 0 is deleted three times because the remaining columns move down. Once the last column
  // has gone the rows are gone too, and a fourth deletion fails with -1.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(SendMessage(lv, MSG_LV_DEL_COLUMN, 0, 0), 0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_ITEM_COUNT, 0, 0), 0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_DEL_COLUMN, 0, 0), -1);
}

// The BY_INDEX messages look for a row whose position value is the number, and fall back to the
// row at that index if there is none. The plain messages take the index directly.
TEST_F(ListViewTest, ChecksByNumberAndRowsThatCannotBeChecked) {
  HWND lv = MakeList();
  // The position values are 100, 101, 5, 103 and so on up to 107. So number 5 means the third row,
  // at index 2, while 6 matches no position and means index 6.
  for (int i = 0; i < 8; ++i) AddRow(lv, nullptr, i == 2 ? 5 : 100 + i, i == 7 ? LVIF_NOT_CHECKABLE : 0);
  SendMessage(lv, MSG_LV_SET_CHECK_BY_INDEX, 5, 0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_CHECK, 2, 0), 1);  // position value 5
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_CHECK, 5, 0), 0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_CHECK_BY_INDEX, 6, 0), 0);  // no position 6: the seventh row
  SendMessage(lv, MSG_LV_SET_CHECK, 6, 0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_CHECK_BY_INDEX, 6, 0), 1);
  // The last row was added as not checkable, so the request leaves it unchecked.
  SendMessage(lv, MSG_LV_SET_CHECK, 7, 0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_CHECK, 7, 0), 0);
  // 99 is neither a position value nor an index here, and the answer is -1, distinct from the 0 of
  // an unchecked row.
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_CHECK_BY_INDEX, 99, 0), -1);
}

// Adding rows highlights nothing, but the first cell that is set highlights its row. Tests that
// look at colours or at the selection have to allow for this, since SetText has that effect.
TEST_F(ListViewTest, SettingACellHighlightsItsRowWhenNothingIs) {
  HWND lv = MakeList();
  AddRow(lv, nullptr, 0);
  ListViewRow* second = AddRow(lv, nullptr, 1);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_SELECTED_ITEM, 0, 0), 0);
  SetText(lv, second, 1, "x");
  int position = -1;
  // The row comes back as the result, and its position is written through the pointer in lParam;
  // the call above shows that lParam may be 0.
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)),
            reinterpret_cast<LRESULT>(second));
  EXPECT_EQ(position, 1);
}

// The fifth field is the size of the buffer, terminator included: with 5, "abcdefghij" is cut to
// "abcd" plus the zero byte.
TEST_F(ListViewTest, CellTextCopiesStayInsideTheGivenBuffer) {
  HWND lv = MakeList();
  ListViewRow* row = AddRow(lv, nullptr, 0);
  SetText(lv, row, 0, "abcdefghij");
  char buffer[8];
  std::memset(buffer, 'Z', sizeof buffer);
  ListViewSubItemInfo s{0, 0, 0, buffer, 5, 0, 0, 0, 0, nullptr};
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_SUBITEM_TEXT, 0, reinterpret_cast<LPARAM>(&s)), 0);
  EXPECT_STREQ(buffer, "abcd");
  // The buffer was filled with 'Z' beforehand, so this byte shows that nothing was written past
  // the five that were allowed.
  EXPECT_EQ(buffer[5], 'Z');
  // The length is that of the whole text, 10, and is not limited by the buffer size of 5 still in
  // the structure.
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_SUBITEM_TEXT_LEN, 0, reinterpret_cast<LPARAM>(&s)), 10);
  s.column = 1;  // never set: no text
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_SUBITEM_TEXT, 0, reinterpret_cast<LPARAM>(&s)), -1);
}

TEST_F(ListViewTest, HeadingCheckBoxAndLocks) {
  HWND lv = MakeList(0, 0);
  AddColumn(lv, 100, "All", nullptr, LVCOL_HEAD_CHECKBOX);
  AddColumn(lv, 100, "B");
  for (int i = 0; i < 3; ++i) AddRow(lv, nullptr, i, LVIF_CHECK_BY_PRESS | (i == 2 ? LVIF_NOT_CHECKABLE : 0));
  const int head = int(SendMessage(lv, MSG_SCROLLED_GET_TOP_MARGIN, 0, 0)) - 1;
  // Mouse messages carry y in the upper 16 bits and x in the lower ones. This point is 10 pixels
  // from the left, halfway down the heading.
  const LPARAM on_box = LPARAM((head / 2) << 16 | 10);
  // A press takes client coordinates but a release takes screen coordinates. Without the
  // conversion the release would land somewhere else and the click would not count.
  auto click = [&](LPARAM at) {
    SendMessage(lv, MSG_LEFT_BUTTON_PRESSED, 0, at);
    int x = int(at & 0xFFFF), y = int(at >> 16);
    ClientToScreen(lv, &x, &y);
    SendMessage(lv, MSG_LEFT_BUTTON_RELEASED, 0, LPARAM(y << 16 | x));
  };
  SendMessage(lv, MSG_LV_SET_CHECK_LOCK, 1, 0);
  click(on_box);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_HEADER_CHECK, 0, 0), 2);  // locked: not checked
  SendMessage(lv, MSG_LV_SET_CHECK_LOCK, 0, 0);
  click(on_box);
  // Checking the heading checks the rows below it, except row 2, which was added as not checkable.
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_HEADER_CHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_CHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_CHECK, 2, 0), 0);
  // The second lock is set while the heading is checked, so this click has to uncheck it, and the
  // rows follow.
  SendMessage(lv, MSG_LV_SET_CHECK_LOCK2, 1, 0);
  click(on_box);  // unchecking is always allowed
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_HEADER_CHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_CHECK, 0, 0), 0);

  // A press on a row's first column: lock 2 stops it, lock 1 does not.
  const LPARAM on_row0 = LPARAM((head + 1 + 10) << 16 | 30);
  // The point is 10 pixels into the first 20-pixel row and inside its first column.
  // LVIF_CHECK_BY_PRESS is what lets a press there change the check.
  click(on_row0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_CHECK, 0, 0), 0);
  SendMessage(lv, MSG_LV_SET_CHECK_LOCK2, 0, 0);
  SendMessage(lv, MSG_LV_SET_CHECK_LOCK, 1, 0);
  click(on_row0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_CHECK, 0, 0), 1);
  // Counted over the whole test: the heading clicks changed rows too but sent no such notice, nor
  // did the press that was stopped. The one notice belongs to the last press.
  EXPECT_EQ(Count(NOTIFY_LV_ITEM_CHECKED), 1);
}

// Enter starts the mode in which the arrow keys move between columns, and Escape ends it. The list
// shows the mode in its answer about key handling, 29 inside and 25 outside, and in
// InnerKeyModeIdle, 0 inside and 1 outside.
TEST_F(ListViewTest, ColumnModeKeys) {
  HWND lv = MakeList(0, 4);
  SetFocusChild(lv);
  // Position 7 differs from the row's index 0, so the notice's data of 7 proves that the position
  // is what gets reported.
  ListViewRow* row = AddRow(lv, nullptr, 7);
  SendMessage(lv, MSG_LV_SELECT_ITEM, 0, reinterpret_cast<LPARAM>(row));
  Key(lv, KEY_CODE_ENTER);
  EXPECT_EQ(SendMessage(lv, MSG_QUERY_KEY_HANDLING, 0, 0), 29);
  EXPECT_EQ(InnerKeyModeIdle, 0);
  Key(lv, KEY_CODE_RIGHT);
  Key(lv, KEY_CODE_RIGHT);
  // Drops whatever the earlier keys reported, so that the single notice expected below must come
  // from the select key.
  notices.clear();
  Key(lv, KEY_CODE_SELECT);
  ASSERT_EQ(notices.size(), 1u);
  // The code is 19 plus the key column. Two steps to the right reach column 3, so the mode starts
  // at column 1, and the code is 22.
  EXPECT_EQ(notices[0].code, 19 + 3);  // key column 3
  EXPECT_EQ(notices[0].data, 7u);
  Key(lv, KEY_CODE_ESCAPE);
  EXPECT_EQ(SendMessage(lv, MSG_QUERY_KEY_HANDLING, 0, 0), 25);
  EXPECT_EQ(InnerKeyModeIdle, 1);
}

// Calls every pair equal, which leaves the order to the list's own rule for ties.
int compare_nothing(HWND, ListViewRow*, ListViewRow*, ListViewSortInfo*) { return 0; }
// Compares one letter, so "a1" and "a2" are a tie. The two rows are named by pointer in wParam,
// and the column to read comes from the sort information.
int compare_first_letter(HWND lv, ListViewRow* a, ListViewRow* b, ListViewSortInfo* info) {
  char ta[32] = {}, tb[32] = {};
  ListViewSubItemInfo sa{0, 0, info->column, ta, 32, 0, 0, 0, 0, nullptr};
  ListViewSubItemInfo sb{0, 0, info->column, tb, 32, 0, 0, 0, 0, nullptr};
  SendMessage(lv, MSG_LV_GET_SUBITEM_TEXT, reinterpret_cast<WPARAM>(a), reinterpret_cast<LPARAM>(&sa));
  SendMessage(lv, MSG_LV_GET_SUBITEM_TEXT, reinterpret_cast<WPARAM>(b), reinterpret_cast<LPARAM>(&sb));
  return ta[0] - tb[0];
}

// The rows start as (b1, z), (a1, y), (b2, x), (a2, w). Sorting by first letter ties the a rows
// and the b rows, and the second column breaks the ties: w comes before y, so a2 goes first, and x
// before z, so b2 goes before b1.
TEST_F(ListViewTest, SortingByMessage) {
  HWND lv = MakeList();
  const char* first[] = {"b1", "a1", "b2", "a2"};
  const char* second[] = {"z", "y", "x", "w"};
  for (int i = 0; i < 4; ++i) {
    ListViewRow* row = AddRow(lv, nullptr, i);
    SetText(lv, row, 0, first[i]);
    SetText(lv, row, 1, second[i]);
  }
  EXPECT_EQ(SendMessage(lv, MSG_LV_SORT_ITEMS, 0, reinterpret_cast<LPARAM>(compare_first_letter)), 0);
  EXPECT_EQ(Column(lv, 0), (std::vector<std::string>{"a2", "a1", "b2", "b1"}));  // ties: column 1 decides
  EXPECT_EQ(SendMessage(lv, MSG_LV_SORT_ITEMS, 0, reinterpret_cast<LPARAM>(compare_nothing)), 0);
  EXPECT_EQ(Column(lv, 1), (std::vector<std::string>{"w", "x", "y", "z"}));
  // No column here has a compare function, so the column is sorted by its full text and a1 comes
  // before a2.
  EXPECT_EQ(SendMessage(lv, MSG_LV_SORT_BY_COLUMN, 0, 0), 0);
  EXPECT_EQ(Column(lv, 0), (std::vector<std::string>{"a1", "a2", "b1", "b2"}));
  EXPECT_EQ(SendMessage(lv, MSG_LV_SORT_BY_COLUMN, 9, 0), -1);

  // One child row is enough to make the list a tree, and a tree refuses both kinds of sorting with
  // -1. The order is saved after the insert, so the last check can show that a refused sort moved
  // nothing.
  AddRow(lv, At(lv, 0), 1);  // now a tree
  const std::vector<std::string> before = Column(lv, 0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_SORT_BY_COLUMN, 1, 0), -1);
  EXPECT_EQ(SendMessage(lv, MSG_LV_SORT_ITEMS, 0, reinterpret_cast<LPARAM>(compare_nothing)), -1);
  EXPECT_EQ(Column(lv, 0), before);
}

TEST_F(ListViewTest, HeadingClicksSortDescendingThenAscending) {
  HWND lv = MakeList(0, 0);
  AddColumn(lv, 100, "Sorted", compare_first_letter);
  AddColumn(lv, 100, "Plain");
  // The starting order b, c, a is neither ascending nor descending, so both clicks have to move
  // rows to pass.
  const char* texts[] = {"b", "c", "a"};
  for (int i = 0; i < 3; ++i) SetText(lv, AddRow(lv, nullptr, i), 0, texts[i]);
  const int head = int(SendMessage(lv, MSG_SCROLLED_GET_TOP_MARGIN, 0, 0)) - 1;
  auto click = [&](int x) {
    SendMessage(lv, MSG_LEFT_BUTTON_PRESSED, 0, LPARAM((head / 2) << 16 | x));
    int sx = x, sy = head / 2;
    ClientToScreen(lv, &sx, &sy);
    SendMessage(lv, MSG_LEFT_BUTTON_RELEASED, 0, LPARAM(sy << 16 | sx));
  };
  click(50);
  EXPECT_EQ(Column(lv, 0), (std::vector<std::string>{"c", "b", "a"}));
  click(50);
  EXPECT_EQ(Column(lv, 0), (std::vector<std::string>{"a", "b", "c"}));
  // With columns 100 pixels wide, x = 150 falls in the second heading, while x = 50 was in the
  // first.
  click(150);  // no compare function: nothing moves
  EXPECT_EQ(Column(lv, 0), (std::vector<std::string>{"a", "b", "c"}));
}

// The cell is set with the column in wParam and the row in lParam. Reading it returns the row and
// writes the column and the flag through the two pointers, both of which may be 0. The list has no
// rows at all, so row 17 is kept without being checked against them.
TEST_F(ListViewTest, EditCellStateWithoutCaret) {
  HWND lv = MakeList();
  SendMessage(lv, MSG_LV_SET_EDIT_CELL, 2, 17);
  int column = -1, flag = -1;
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_EDIT_CELL, reinterpret_cast<WPARAM>(&column), reinterpret_cast<LPARAM>(&flag)),
            17);
  EXPECT_EQ(column, 2);
  EXPECT_EQ(flag, 0);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_EDIT_CELL, 0, 0), 17);
}

// Starts at 0 to get the first child, then passes each child to get the next. Both a null handle
// and HWND_INVALID end the walk; the second is tested explicitly because it is not null.
int CountChildren(HWND window, const char* class_name) {
  int n = 0;
  for (HWND c = GetNextChild(window, 0); c && c != HWND_INVALID; c = GetNextChild(window, c))
    n += IsControlOfClass(c, class_name) ? 1 : 0;
  return n;
}

// A cell has at most one combo box: setting the same cell twice still gives one. With four cells
// set there are four; deleting row a leaves the two of row b, deleting column 2 leaves one, and
// emptying the list leaves none.
TEST_F(ListViewTest, OneComboEditorPerCellGoesWithItsRowColumnAndList) {
  HWND lv = MakeList();
  ListViewRow* a = AddRow(lv, nullptr, 0);
  ListViewRow* b = AddRow(lv, nullptr, 1);
  SetText(lv, a, 1, "one", LVCF_COMBO_EDITOR);
  SetText(lv, a, 1, "two", LVCF_COMBO_EDITOR);
  EXPECT_EQ(CountChildren(lv, "combobox"), 1);
  SetText(lv, a, 2, "x", LVCF_COMBO_EDITOR);
  SetText(lv, b, 1, "y", LVCF_COMBO_EDITOR);
  SetText(lv, b, 2, "z", LVCF_COMBO_EDITOR);
  EXPECT_EQ(CountChildren(lv, "combobox"), 4);
  SendMessage(lv, MSG_LV_DEL_ITEM, 0, reinterpret_cast<LPARAM>(a));
  EXPECT_EQ(CountChildren(lv, "combobox"), 2);
  SendMessage(lv, MSG_LV_DEL_COLUMN, 2, 0);
  EXPECT_EQ(CountChildren(lv, "combobox"), 1);
  SendMessage(lv, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  EXPECT_EQ(CountChildren(lv, "combobox"), 0);
}

TEST_F(ListViewTest, WheelScrollsOnlyWithoutATip) {
  HWND tip = bubbletipWindow();
  ASSERT_NE(tip, HWND_INVALID);
  // The thread is asked for while the window still exists, since the handle cannot be used for
  // that once the tip has closed.
  const pthread_t tip_thread = GetMainWinThread(tip);
  struct Case {
    bool tip_shown;
    int scrolled_to;
  } cases[] = {{false, 20}, {true, 0}};  // one notch, one 20-pixel row
  for (const Case& c : cases) {
    // A new list for each case starts unscrolled. Its 40 rows of 20 pixels make 800 pixels, far
    // more than the 280-pixel window, so there is room to scroll.
    HWND lv = MakeList();
    for (int i = 0; i < 40; ++i) AddRow(lv, nullptr, i);
    ShowWindow(tip, c.tip_shown ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
    // Makes sure the tip really is in the state the case needs; otherwise the scroll position
    // would be judged against the wrong expectation.
    ASSERT_EQ(IsWindowVisible(tip) != 0, c.tip_shown);
    SendMessage(lv, MSG_WHEEL_DOWN, 0, 0);
    EXPECT_EQ(SendMessage(lv, MSG_SCROLLED_GET_CONT_Y, 0, 0), c.scrolled_to) << "tip shown: " << c.tip_shown;
    DestroyWindow(lv);
  }
  // The tip runs on its own thread. Waiting for that thread to end keeps it from running on into
  // the next test.
  SendMessage(tip, MSG_CLOSE_REQUEST, 0, 0);
  pthread_join(tip_thread, nullptr);
}

TEST_F(ListViewTest, ColumnBordersResizeAndFit) {
  HWND lv = MakeList(0, 2);
  SetText(lv, AddRow(lv, nullptr, 0), 0, "ab");
  const int head = int(SendMessage(lv, MSG_SCROLLED_GET_TOP_MARGIN, 0, 0)) - 1;
  const int border = 1 + 80;  // left margin + width
  // The press is one pixel left of the border, near enough to take hold of it. The column stays at
  // 80 although "ab" needs less room.
  SendMessage(lv, MSG_LEFT_BUTTON_DOUBLE_CLICK, 0, LPARAM((head / 2) << 16 | (border - 1)));
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_COLUMN_WIDTH, 0, 0), 80);

  // The press is in client coordinates, but the move and the release are in screen coordinates. It
  // grabs the border where it stands at width 80, so it works a second time only because the first
  // drag changes nothing.
  auto drag = [&](int to) {
    SendMessage(lv, MSG_LEFT_BUTTON_PRESSED, 0, LPARAM((head / 2) << 16 | (border - 1)));
    int sx = to, sy = head / 2;
    ClientToScreen(lv, &sx, &sy);
    SendMessage(lv, MSG_POINTER_MOVED, 0, LPARAM(sy << 16 | sx));
    SendMessage(lv, MSG_LEFT_BUTTON_RELEASED, 0, LPARAM(sy << 16 | sx));
  };
  drag(5);  // narrower than 11 pixels: ignored
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_COLUMN_WIDTH, 0, 0), 80);
  // The pointer goes from 80 to 150, which is 70 pixels, and the width grows from 80 to 150 with
  // it. The content must then be at least 150 + 80 = 230 pixels wide.
  drag(150);
  EXPECT_EQ(SendMessage(lv, MSG_LV_GET_COLUMN_WIDTH, 0, 0), 150);
  EXPECT_EQ(SendMessage(lv, MSG_SCROLLED_GET_CONT_WIDTH, 0, 0) >= 230, true);
}

TEST_F(ListViewTest, StripedRowsAndTheAreaBelowThem) {
  HWND lv = MakeList(LVS_STRIPED, 2);
  for (int i = 0; i < 3; ++i) SetText(lv, AddRow(lv, nullptr, i), 0, "");
  // There are just three rows, so index 5 matches none. The highlight from SetText has to go
  // because its colour would hide the stripe.
  SendMessage(lv, MSG_LV_SELECT_ITEM, 5, 0);  // nothing highlighted
  InvalidateRect(lv, nullptr, 1);
  Pump();
  const int top = int(SendMessage(lv, MSG_SCROLLED_GET_TOP_MARGIN, 0, 0));
  const DWORD stripe = szExtraColors[EC_bkc_control_fill0_lv];
  const DWORD background = GetWindowBkColor(lv);
  // If the two colours were the same, the pixel checks below would pass whatever was drawn.
  ASSERT_NE(stripe, background);
  HDC dc = GetClientDC(lv);
  // The first row was highlighted by setting its cell; look at rows 1 and 2
  // and below.
  EXPECT_EQ(GetPixel(dc, 100, top + 20 + 10), background);
  // Each y is the middle of a 20-pixel row, and x = 100 lies in the second column, which has no
  // text.
  EXPECT_EQ(GetPixel(dc, 100, top + 40 + 10), stripe);
  // The rows end at top + 60. If the stripes went on below them, this point would be in the middle
  // of a fifth, striped row, so plain background shows that they stop with the last row.
  EXPECT_EQ(GetPixel(dc, 100, top + 60 + 30), background);
  ReleaseDC(dc);
}

// An empty list shows its focus by the frame other focused controls draw;
// its heading band stays as it is, not lit as if it were a selected row.
TEST_F(ListViewTest, AFocusedEmptyListKeepsItsHeadingAsItWas) {
  HWND lv = MakeList(0, 2);
  Pump();
  const int head = int(SendMessage(lv, MSG_SCROLLED_GET_TOP_MARGIN, 0, 0));
  // The samples are taken at half this height, which must stay clear of the edge where the focus
  // frame is drawn.
  ASSERT_GT(head, 4);
  auto heading = [&] {
    std::vector<DWORD> band;
    HDC dc = GetClientDC(lv);
    // Past the two 80-px columns' headings, where no text is.
    for (int x = 170; x < 390; x += 7) band.push_back(GetPixel(dc, x, head / 2));
    ReleaseDC(dc);
    return band;
  };
  const std::vector<DWORD> unfocused = heading();
  SetFocusChild(lv);
  Pump();
  EXPECT_EQ(heading(), unfocused);
}

}  // namespace

namespace {

// The pictures in both writing directions.
class ListViewPictures : public ListViewTest, public ::testing::WithParamInterface<bool> {
 protected:
  // The language function is installed once for the suite, before the base class sets up, but it
  // reads rtl_ at each call. Changing rtl_ is therefore enough to switch the direction between
  // tests.
  static void SetUpTestSuite() {
    AppServices services{};
    services.is_rtl_language = [] { return rtl_; };
    InstallAppServices(&services);
    ListViewTest::SetUpTestSuite();
  }
  // Undoes the setup in reverse order, so the language function stays in place while the base
  // class shuts down.
  static void TearDownTestSuite() {
    ListViewTest::TearDownTestSuite();
    InstallAppServices(nullptr);
  }
  // The direction has to be set before the base class runs, so that everything made from there on
  // already sees the right one.
  void SetUp() override {
    rtl_ = GetParam();
    ListViewTest::SetUp();
  }
  // Static because the language function is a lambda without captures and the suite setup has no
  // test object to read from.
  static inline bool rtl_ = false;
};

// Two tables side by side: a striped tree with check boxes and a bar, and a
// plain table with a picture cell and the framed key column.
TEST_P(ListViewPictures, StripedTreeAndPlainTableLookAsTheReferenceShows) {
  HWND striped = Make("ListView", LVS_STRIPED, "", Rect{10, 10, 330, 190}, 60);
  AddColumn(striped, 110, "Select", nullptr, LVCOL_HEAD_CHECKBOX);
  AddColumn(striped, 100, "Name");
  AddColumn(striped, 100, "Load", nullptr, LVCOL_HEAD_CENTER);
  ListViewRow* parent = AddRow(striped, nullptr, 0);
  SetText(striped, parent, 0, "Site", LVCF_CHECKBOX);
  SetText(striped, parent, 1, "Camera group");
  ListViewRow* child = AddRow(striped, parent, 1);
  SetText(striped, child, 0, "Cam 1", LVCF_CHECKBOX);
  SetText(striped, child, 1, "A very long camera name");
  ListViewSubItemInfo bar{LVCF_BAR, 0, 2,      const_cast<char*>("60%"), 0, szExtraColors[EC_bkc_record_normal], 4,
                          64,       0, nullptr};
  SendMessage(striped, MSG_LV_SET_SUBITEM, reinterpret_cast<WPARAM>(child), reinterpret_cast<LPARAM>(&bar));
  SendMessage(striped, MSG_LV_SET_CHECK, 0, reinterpret_cast<LPARAM>(child));
  // This row has a check box but cannot be checked, so the picture covers that look beside the
  // checked child and the unchecked parent.
  ListViewRow* locked = AddRow(striped, nullptr, 1, LVIF_NOT_CHECKABLE);
  SetText(striped, locked, 0, "Locked", LVCF_CHECKBOX);
  SetText(striped, locked, 1, "Not checkable");
  ListViewRow* folded = AddRow(striped, nullptr, 2, LVIF_FOLDED);
  SetText(striped, folded, 0, "Folded", LVCF_CHECKBOX);
  // Gives the folded row something to hide. This child must not appear in the picture.
  AddRow(striped, folded, 1);

  HWND plain = Make("ListView", 0, "", Rect{340, 10, 640, 190}, 61);
  AddColumn(plain, 90, "Picture");
  AddColumn(plain, 100, "Channel", nullptr, LVCOL_HEAD_RIGHT);
  AddColumn(plain, 100, "State", nullptr, LVCOL_RIGHT);
  for (int i = 0; i < 3; ++i) {
    ListViewRow* row = AddRow(plain, nullptr, i);
    ListViewSubItemInfo picture{LVCF_BITMAP, i, 0, const_cast<char*>("Pic"),          0, 0,
                                0,           0, 0, GetStockBitmap("lvunfold", -1, -1)};
    SendMessage(plain, MSG_LV_SET_SUBITEM, reinterpret_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&picture));
    SetText(plain, row, 1, i == 1 ? "CH 2" : "CH");
    SetText(plain, row, 2, "On");
  }
  SetFocusChild(plain);
  SendMessage(plain, MSG_LV_SELECT_ITEM, 1, 0);
  // Enter and one step to the right put the frame on key column 2. The keys come after the focus
  // and the selection, as the mode works on the selected row.
  Key(plain, KEY_CODE_ENTER);
  Key(plain, KEY_CODE_RIGHT);
  // Lets the pending painting happen before the screen is captured.
  Pump();
  const std::string name = GetParam() ? "listview_forms_rtl" : "listview_forms";
  EXPECT_TRUE(testsupport::matches_reference_picture(name, Capture(ClientOnScreen(650, 200))));
  // Leaves column mode again. InnerKeyModeIdle is kept outside the list, so the run for the other
  // direction would otherwise start with the mode still on.
  Key(plain, KEY_CODE_ESCAPE);
}

// The last argument names the two runs, so a failure shows which writing direction it belongs to.
INSTANTIATE_TEST_SUITE_P(Directions, ListViewPictures, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "RightToLeft" : "LeftToRight"; });

}  // namespace
