// The list model, the scrolled-window support and the scroll view.
#include "lumgui/scrollview.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "controls/control_fixture.h"
#include "controls/item_list_sort.h"
#include "controls/notice_recorder.h"

namespace {

// Items own a number; the list is a plain model without a window.
struct Model {
  ItemList list{};
  // The list links these elements by address, so the vector gets its final size in the constructor
  // and must not grow afterwards: a reallocation would leave the list pointing at freed items.
  std::vector<ListItem> items;
  // Numbers the items from 0 to n - 1 but adds none of them, so each test chooses its own flags,
  // hooks and order of insertion first.
  explicit Model(int n) : items(size_t(n)) {
    mglist_init(&list, 0);
    // The number itself is stored in the pointer field; it is cast back when read and never
    // dereferenced.
    for (int i = 0; i < n; ++i) items[size_t(i)].add_data = reinterpret_cast<void*>(intptr_t(i));
  }
  // Walks the links from the front, where nullptr asks for the first item, and collects the
  // numbers until nullptr comes back. An empty list gives an empty vector.
  std::vector<int> order() {
    std::vector<int> out;
    for (ListItem* x = mglist_get_next_item(&list, nullptr); x; x = mglist_get_next_item(&list, x))
      out.push_back(int(reinterpret_cast<intptr_t>(x->add_data)));
    return out;
  }
};

// Dropping the last digit makes different numbers compare equal: 11, 12 and 13 all have key 1,
// while 5 has key 0. The digit still tells the equals apart in order().
int key_of(const ListItem* item) { return int(reinterpret_cast<intptr_t>(item->add_data)) / 10; }
int by_tens(ListItem* a, ListItem* b) { return key_of(a) - key_of(b); }
// An init hook that returns -1, which makes mglist_add_item fail and leave the item out.
int refuse(HWND, ListItem*) { return -1; }

TEST(ItemList, InsertionKeepsOrderOfEqualsAndReportsIndexes) {
  Model m(4);
  m.list.flags = ITEMLIST_SORTED;
  m.list.compare = by_tens;
  m.items[0].add_data = reinterpret_cast<void*>(intptr_t(11));
  m.items[1].add_data = reinterpret_cast<void*>(intptr_t(12));
  m.items[2].add_data = reinterpret_cast<void*>(intptr_t(5));
  m.items[3].add_data = reinterpret_cast<void*>(intptr_t(13));
  int index = -7;
  // The items go in as 11, 12, 5, 13 and come out as 5, 11, 12, 13: the 5 moves to the front, and
  // each equal lands behind those already there. The index is overwritten by each call, so the 3
  // checked below belongs to the 13.
  for (ListItem& item : m.items) ASSERT_EQ(mglist_add_item(&m.list, &item, nullptr, nullptr, -1, &index), 0);
  EXPECT_EQ(index, 3);
  EXPECT_EQ(m.order(), (std::vector<int>{5, 11, 12, 13}));

  // Without the sorted flag the position argument decides: -1 appends and 0 inserts in front, so
  // item 2 ends up before items 0 and 1.
  Model plain(3);
  mglist_add_item(&plain.list, &plain.items[0], nullptr, nullptr, -1, &index);
  mglist_add_item(&plain.list, &plain.items[1], nullptr, nullptr, -1, &index);
  EXPECT_EQ(index, 1);  // appended: the old count
  mglist_add_item(&plain.list, &plain.items[2], nullptr, nullptr, 0, &index);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(plain.order(), (std::vector<int>{2, 0, 1}));
  // Index 3 is one past the end of three items and gives null instead of the last item.
  EXPECT_EQ(mglist_getitem_byindex(&plain.list, 3), nullptr);
  EXPECT_EQ(mglist_getitem_byindex(&plain.list, 2), &plain.items[1]);
}

TEST(ItemList, RefusalsChangeNothing) {
  Model m(2);
  mglist_add_item(&m.list, &m.items[0], nullptr, nullptr, -1, nullptr);
  // The hook is set after the first item is in, so only the second addition is refused.
  m.list.ops.init = refuse;
  // A value the call would not report here: still finding 9 shows that a refused addition leaves
  // the caller's index unwritten.
  int index = 9;
  EXPECT_EQ(mglist_add_item(&m.list, &m.items[1], nullptr, nullptr, -1, &index), -1);
  EXPECT_EQ(index, 9);
  EXPECT_EQ(m.list.count, 1);
  EXPECT_EQ(m.order(), (std::vector<int>{0}));
  // Sorting with a comparison function and a last argument of 0 works in the next test. Here a 2
  // in that place, and then a missing function, are each refused with -1.
  EXPECT_EQ(mglist_sort_items(&m.list, reinterpret_cast<void*>(by_tens), 2), -1);
  EXPECT_EQ(mglist_sort_items(&m.list, nullptr, 0), -1);
}

// The fast sort must give the reference insertion sort's order.
TEST(ItemList, StableSortMatchesInsertionSortOnRandomLists) {
  // Each run draws new lists; the seed goes to the output and into every failure message, so that
  // a failing run can be repeated with it.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::printf("item list sort seed %u\n", seed);
  std::mt19937 random(seed);
  for (int round = 0; round < 30; ++round) {
    // From 0 to 59 items, so empty and single-item lists come up as well.
    const int n = int(random() % 60);
    Model fast(n), reference(n);
    for (int i = 0; i < n; ++i) {
      const intptr_t value = intptr_t(random() % 100);
      // The value goes into the thousands and the insertion index below them: value 42 added as
      // number 7 becomes 42007. Both lists get the same numbers in the same order.
      fast.items[size_t(i)].add_data = reinterpret_cast<void*>(value * 1000 + i);
      reference.items[size_t(i)].add_data = reinterpret_cast<void*>(value * 1000 + i);
      mglist_add_item(&fast.list, &fast.items[size_t(i)], nullptr, nullptr, -1, nullptr);
      mglist_add_item(&reference.list, &reference.items[size_t(i)], nullptr, nullptr, -1, nullptr);
    }
    // Compares the thousands only, so 42007 and 42013 are equal here, yet order() still shows if a
    // sort swapped them. That is how the test sees stability.
    auto thousands = [](ListItem* a, ListItem* b) {
      return int(reinterpret_cast<intptr_t>(a->add_data) / 1000 - reinterpret_cast<intptr_t>(b->add_data) / 1000);
    };
    // A lambda without captures converts to a plain function pointer; the cast to void* needs that
    // pointer and cannot be applied to the lambda itself.
    ItemCompareFunc compare = thousands;
    ASSERT_EQ(mglist_sort_items(&fast.list, reinterpret_cast<void*>(compare), 0), 0);
    ASSERT_EQ(mglist_insertion_sort_items(&reference.list, reinterpret_cast<void*>(compare), 0), 0);
    ASSERT_EQ(fast.order(), reference.order());
  }
}

// Gives each test a 200 by 110 scroll view with both scroll bar styles. Tests drive it by messages
// or direct calls and read the results from the control's own record through d_.
class ScrollViewTest : public ControlTest {
 protected:
  void SetUp() override {
    ControlTest::SetUp();
    notices.clear();
    view_ = Make("scrollview", STYLE_VSCROLL | STYLE_HSCROLL, "", Rect{20, 20, 220, 130});
    SetNotificationCallback(view_, record_notice);
    d_ = reinterpret_cast<ScrollViewData*>(GetWindowAdditionalData2(view_));
    // A fatal failure in SetUp keeps the test body from running, so the tests can use d_ without
    // checking it again.
    ASSERT_NE(d_, nullptr);
    Pump();
  }
  // Appends an item, as index -1 asks for the end. The control writes the new item's address
  // through the first parameter before SendMessage returns, so both locals live long enough; item
  // stays null if nothing is written.
  ListItem* Add(int height) {
    ScrollViewItemInfo info{-1, height, nullptr};
    ListItem* item = nullptr;
    SendMessage(view_, MSG_SV_ADD_ITEM, reinterpret_cast<WPARAM>(&item), reinterpret_cast<LPARAM>(&info));
    return item;
  }
  int Hilight() { return int(SendMessage(view_, MSG_SV_GET_HILIGHT_INDEX, 0, 0)); }
  void Key(int code) { SendMessage(view_, MSG_KEY_PRESSED, WPARAM(code), 0); }
  // A reference to the live state, so every S() read after a call sees what that call changed.
  ScrollData& S() { return d_->scroll; }

  HWND view_ = 0;
  ScrollViewData* d_ = nullptr;
};

TEST_F(ScrollViewTest, RefreshSwitchAndFreezeDecideWhatIsRepainted) {
  for (int i = 0; i < 3; ++i) Add(20);
  Pump();
  // The switch is a global, not part of this view, so it has to be set back to 1 before the test
  // goes on. The hilight itself still moves while it is off; only the repaint is left out.
  ListRefreshEnabled = 0;
  mglist_hilight_item(&d_->list, mglist_getitem_byindex(&d_->list, 1));
  EXPECT_FALSE(NeedsPaint(view_));
  ListRefreshEnabled = 1;
  EXPECT_EQ(Hilight(), 1);

  SendMessage(view_, MSG_FREEZE_ITEMS, 1, 0);
  mglist_refresh_item(&d_->list, mglist_getitem_byindex(&d_->list, 0));
  EXPECT_FALSE(NeedsPaint(view_));
  // Thawing invalidates the whole visible area inside the margins, not just the item refreshed
  // while frozen, which is what the four checks below measure.
  SendMessage(view_, MSG_FREEZE_ITEMS, 0, 0);
  Rect r{};
  GetUpdateRect(view_, &r);
  EXPECT_EQ(r.left, S().left_margin);
  EXPECT_EQ(r.top, S().top_margin);
  EXPECT_EQ(r.right - r.left, S().visible_width);
  EXPECT_EQ(r.bottom - r.top, S().visible_height);
}

TEST_F(ScrollViewTest, PressBelowTheItemsClearsTheSelection) {
  Add(20);
  // The position has y in the high word and x in the low one. The only item is 20 high, so y 10
  // hits it, while the later press at y 80 falls below it.
  SendMessage(view_, MSG_LEFT_BUTTON_PRESSED, 0, LPARAM(10 << 16 | 10));
  EXPECT_EQ(Hilight(), 0);
  notices.clear();
  SendMessage(view_, MSG_LEFT_BUTTON_PRESSED, 0, LPARAM(80 << 16 | 10));
  ASSERT_EQ(notices.size(), 1u);
  EXPECT_EQ(notices[0].code, NOTIFY_SV_SEL_CHANGED);
  // With no item under the pointer the notice carries 0 as its data.
  EXPECT_EQ(notices[0].data, 0u);
  EXPECT_EQ(Hilight(), -1);
}

TEST_F(ScrollViewTest, ScrollRequestsKeepTheContentInBounds) {
  SendMessage(view_, MSG_SCROLLED_SET_CONT_SIZE, 1000, 1000);
  // Tracking the thumb leaves the content where it is; only the final thumb position below moves
  // it.
  SendMessage(view_, MSG_HORZ_SCROLL, SCROLL_THUMB_TRACK, 300);
  EXPECT_EQ(S().content_x, 0);
  SendMessage(view_, MSG_HORZ_SCROLL, SCROLL_THUMB_POSITION, 300);
  EXPECT_EQ(S().content_x, 300);

  // A negative width is refused with 0 and the old width stays. A width that is merely too small,
  // such as the 10 below, is raised to the visible width instead.
  EXPECT_EQ(scrolled_set_cont_width(view_, &S(), -5), 0);
  EXPECT_EQ(S().content_width, 1000);
  scrolled_set_cont_width(view_, &S(), 400);
  // Position 300 lies beyond the end of content 400 wide, so the view is pulled back until its
  // right edge meets the content's.
  EXPECT_EQ(S().content_x, 400 - S().visible_width);
  scrolled_set_cont_width(view_, &S(), 10);
  EXPECT_EQ(S().content_width, S().visible_width);
  EXPECT_EQ(S().content_x, 0);

  scrolled_set_cont_width(view_, &S(), 1000);
  SendMessage(view_, MSG_HORZ_SCROLL, SCROLL_THUMB_POSITION, 120);
  scrolled_make_pos_visible(view_, &S(), -1, 900);
  EXPECT_EQ(S().content_x, 120);
  EXPECT_EQ(S().content_y, 900 - S().visible_height + 1);

  // Left and Right scroll by a step of 0 outside list views.
  SendMessage(view_, MSG_KEY_PRESSED, KEY_CODE_RIGHT, 0);
  SendMessage(view_, MSG_KEY_PRESSED, KEY_CODE_LEFT, 0);
  EXPECT_EQ(S().content_x, 120);
}

// The bar's requests move an item view by whole rows: its top row shows
// whole but on the last page, which ends with the last row however it is
// reached (a thumb let go past the track's end included), and the content
// never grows for it.
TEST_F(ScrollViewTest, ScrollRequestsMoveByWholeRowsWithinTheContent) {
  constexpr int kRow = 30;
  for (int i = 0; i < 30; ++i) Add(kRow);
  const int h = S().visible_height, whole = h / kRow * kRow;  // the rows wholly shown from a row's top
  // If whole rows filled the view exactly, the last page would also start at a row's top, or one
  // line off it, and the cases below would not tell the two rules apart.
  ASSERT_NE(h % kRow, 0) << "the fixture's view shows a part of a row";
  const int height = S().content_height, end = height - h;
  ASSERT_EQ(height, 30 * kRow + 1);
  // For a visible height of 100, the content of 901 gives an end of 801 and a cut of 780: the last
  // page starts 21 pixels into the row at 780.
  const int cut = end / kRow * kRow;  // the top of the row cut at the top of the last page
  // Each case starts at a row's top or at the end, since other positions are not kept. The thumb
  // request 47 gives 30 although 60 is nearer, so thumb positions round down to a row.
  struct Case {
    int from, code, value, to;
  } cases[] = {
      {0, SCROLL_LINE_DOWN, 0, 30},
      {30, SCROLL_LINE_DOWN, 0, 60},
      {60, SCROLL_LINE_UP, 0, 30},
      {0, SCROLL_LINE_UP, 0, 0},
      {0, SCROLL_PAGE_DOWN, 0, whole},
      {whole, SCROLL_PAGE_UP, 0, 0},
      {150, SCROLL_PAGE_UP, 0, 150 - whole},
      {0, SCROLL_THUMB_POSITION, 47, 30},
      {0, SCROLL_THUMB_POSITION, height - 1, end},
      {end, SCROLL_THUMB_POSITION, -50, 0},
      {cut, SCROLL_LINE_DOWN, 0, end},
      {end, SCROLL_LINE_DOWN, 0, end},
      {cut - kRow, SCROLL_PAGE_DOWN, 0, end},
      {end, SCROLL_PAGE_DOWN, 0, end},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("from " + std::to_string(c.from) + ", code " + std::to_string(c.code));
    SendMessage(view_, MSG_VERT_SCROLL, SCROLL_THUMB_POSITION, c.from);
    // Stops the test if the starting position was not reached; otherwise the result of the request
    // would be measured from the wrong place.
    ASSERT_EQ(S().content_y, c.from);
    SendMessage(view_, MSG_VERT_SCROLL, WPARAM(c.code), c.value);
    EXPECT_EQ(S().content_y, c.to);
    EXPECT_EQ(S().content_height, height) << "the content grew";
    // The last page is exempt because it is aligned with the last row's bottom, not with a row's
    // top.
    if (c.to != end) EXPECT_EQ(S().content_y % kRow, 0) << "a row cut at the top";
  }
}

// From the last page the up arrow moves at least half a row: a top row cut
// by a few pixels gives way to the row above it, one cut by most of it
// comes whole.
TEST_F(ScrollViewTest, TheUpArrowFromTheLastPageMovesAtLeastHalfARow) {
  constexpr int kRow = 30;
  for (int i = 0; i < 30; ++i) Add(kRow);
  ListItem* last = mglist_getitem_byindex(&d_->list, 29);
  // Each extra pixel on the last row moves the end of the content by one, so the 30 rounds go
  // through every possible cut of the top row.
  for (int stretch = 0; stretch < kRow; ++stretch) {
    SCOPED_TRACE("the last row " + std::to_string(kRow + stretch) + " high");
    scrollview_set_item_height(view_, last, kRow + stretch);
    const int end = S().content_height - S().visible_height;
    // A thumb position past the last page is clamped to it, which puts the view at the end again
    // after each change of height.
    SendMessage(view_, MSG_VERT_SCROLL, SCROLL_THUMB_POSITION, S().content_height - 1);
    ASSERT_EQ(S().content_y, end);
    const int cut = end / kRow * kRow;  // the top row's top
    SendMessage(view_, MSG_VERT_SCROLL, SCROLL_LINE_UP, 0);
    // With the end 10 pixels into a row, stopping at that row's top would move only 10, so the
    // view goes on to the row above and moves 40. At 21 pixels in, it stops at the row's own top.
    EXPECT_EQ(S().content_y, end - cut < kRow / 2 ? cut - kRow : cut);
    EXPECT_GE(end - S().content_y, kRow / 2);
  }
}

TEST_F(ScrollViewTest, ModeOneShowsABarOnlyForLargerContent) {
  // Content exactly as wide as the view needs no horizontal bar, so any change of the client area
  // comes from the vertical one.
  scrolled_set_cont_width(view_, &S(), S().visible_width);
  scrolled_set_hscrollinfo(view_, &S());
  Rect before{};
  GetClientRect(view_, &before);
  // Items filling the view exactly leave one more content line: a bar.
  const int rows = S().visible_height / 10;
  for (int i = 0; i < rows; ++i) Add(10);
  const int rest = S().visible_height - rows * 10;
  // A remainder of 0 must be skipped, because an item added with height 0 would get the default
  // height and overfill the view.
  if (rest) Add(rest);
  EXPECT_EQ(S().content_height, int(S().visible_height) + 1);
  Rect after{};
  GetClientRect(view_, &after);
  EXPECT_LT(after.right - after.left, before.right - before.left);  // the vertical bar took room
  EXPECT_EQ(before.bottom - before.top, after.bottom - after.top);  // no horizontal bar
}

TEST_F(ScrollViewTest, RandomCallsKeepTheInvariants) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::printf("scrolled invariants seed %u\n", seed);
  std::mt19937 random(seed);
  // Gives values from -200 to 1199: negative ones, ones smaller than the view and ones well past
  // the content.
  auto any = [&] { return int(random() % 1400) - 200; };
  for (int step = 0; step < 400; ++step) {
    switch (random() % 6) {
      case 0: scrolled_set_cont_width(view_, &S(), any()); break;
      case 1: scrolled_set_cont_height(view_, &S(), any()); break;
      case 2: scrolled_set_cont_pos(view_, &S(), any(), any()); break;
      case 3: scrolled_make_pos_visible(view_, &S(), any(), any()); break;
      case 4: scrolled_hscroll(view_, &S(), int(random() % 14), any()); break;
      // The areas may shrink to nothing or grow beyond the window, and the bounds have to hold
      // after that too.
      case 5: scrolled_recalc_areas(view_, &S(), int(random() % 300), int(random() % 200)); break;
    }
    // After every call the content is at least as large as the visible area, and the position lies
    // between 0 and content minus visible. The step number in the message tells which call broke
    // it.
    ASSERT_GE(S().content_width, S().visible_width) << step;
    ASSERT_GE(S().content_height, S().visible_height) << step;
    ASSERT_GE(S().content_x, 0) << step;
    ASSERT_GE(S().content_y, 0) << step;
    ASSERT_LE(S().content_x, S().content_width - S().visible_width) << step;
    ASSERT_LE(S().content_y, S().content_height - S().visible_height) << step;
  }
}

TEST_F(ScrollViewTest, KeysWrapUpAndDownSkippingEmptyItems) {
  // Asking for height 0 gives the default height; set afterwards it stays.
  ListItem* empty[] = {Add(20), nullptr, nullptr, nullptr};
  Add(20);
  Add(20);
  empty[1] = Add(20);
  // Items 0 and 3 become empty, which leaves 1 and 2 as the only ones the keys can reach.
  for (ListItem* item : empty)
    if (item) scrollview_set_item_height(view_, item, 0);
  Key(KEY_CODE_DOWN);
  EXPECT_EQ(Hilight(), 1);
  Key(KEY_CODE_DOWN);
  EXPECT_EQ(Hilight(), 2);
  Key(KEY_CODE_DOWN);  // only an empty item follows: the search ends there
  EXPECT_EQ(Hilight(), 2);
  // The first Up goes from 2 to 1; the second finds only the empty item 0 above and stays.
  Key(KEY_CODE_UP);
  Key(KEY_CODE_UP);
  EXPECT_EQ(Hilight(), 1);
  Key(KEY_CODE_END);
  EXPECT_EQ(Hilight(), 2);
  Key(KEY_CODE_HOME);
  EXPECT_EQ(Hilight(), 1);
  Key(KEY_CODE_HOME);  // no wrap
  EXPECT_EQ(Hilight(), 1);

  // Height-0 items are not drawn.
  int drawn = 0;
  // The draw callback has to be a plain function pointer, so the lambda cannot capture drawn and
  // reaches it through this static pointer.
  static int* counter;
  counter = &drawn;
  mglist_set_itemdraw(&d_->list, [](HWND, ListItem* item, HDC, Rect*) {
    EXPECT_GT(item->height, 0);
    ++*counter;
  });
  InvalidateRect(view_, nullptr, 1);
  Pump();
  // One repaint of the whole view draws items 1 and 2 once each.
  EXPECT_EQ(drawn, 2);
}

TEST_F(ScrollViewTest, DownOnTheLastWrapsToTheFirstAndUpBack) {
  for (int i = 0; i < 3; ++i) Add(20);
  Key(KEY_CODE_END);
  EXPECT_EQ(Hilight(), 2);
  // Item 2 is the very last here, so Down wraps. In the test before, an empty item still followed
  // the hilighted one and the hilight stayed.
  Key(KEY_CODE_DOWN);
  EXPECT_EQ(Hilight(), 0);
  Key(KEY_CODE_UP);
  EXPECT_EQ(Hilight(), 2);
  Key(KEY_CODE_END);  // End does not wrap
  EXPECT_EQ(Hilight(), 2);
}

TEST_F(ScrollViewTest, DeletingAndResizingItems) {
  ListItem* first = Add(20);
  Add(20);
  mglist_hilight_item(&d_->list, first);
  // Setting the height an item already has returns -1; a real change returns the old height, 20 in
  // the next line.
  EXPECT_EQ(scrollview_set_item_height(view_, first, 20), -1);
  EXPECT_EQ(scrollview_set_item_height(view_, first, 30), 20);
  EXPECT_EQ(d_->list.total_height, 50);
  SendMessage(view_, MSG_SV_DEL_ITEM, 0, 0);
  // Deleting the hilighted item leaves no hilight; it does not pass to the item that takes over
  // index 0.
  EXPECT_EQ(Hilight(), -1);
  EXPECT_EQ(d_->list.count, 1);
  EXPECT_EQ(d_->list.total_height, 20);
}

}  // namespace
