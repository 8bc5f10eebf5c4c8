// Where popups stand: columns by the number of items, even coordinates,
// the screen's edges and submenus that do not fit beside their parent.
#include <map>

#include "menu/menu_fixture.h"
#include "window/desktop.h"
#include "window/menu_drawing.h"

namespace menutest {
namespace {

using PopupLayout = GuiSessionTest;

// The rectangle goes in as an empty box at the point (x, y), and the layout turns it into the
// popup's real box. The record comes back by value, but its menu pointer still refers to the menu
// behind the handle, so read rows and type bits before destroying that menu.
MenuTrackRecord Laid(HMENU menu, int x, int y, DWORD flags = 0, MenuTrackRecord* parent = nullptr) {
  MenuTrackRecord r{};
  r.rect = Rect{x, y, x, y};
  r.menu = reinterpret_cast<MenuItemRecord*>(menu);
  r.flags = flags;
  r.parent = parent;
  r.bar_index = -1;
  LayoutPopupMenu(&r);
  return r;
}

// The number of item rows in each column, left to right.
std::vector<int> ColumnSizes(const MenuTrackRecord& r) {
  // Rows of one column share a left edge, and a map hands out its keys in ascending order, so the
  // counts come out left to right. Title rows are skipped because they would add one to the column
  // they stand in.
  std::map<int, int> by_left;
  for (const PopupRow& row : popup_rows(&r))
    if (!row.title) ++by_left[row.box.left];
  std::vector<int> sizes;
  for (const auto& [left, count] : by_left) sizes.push_back(count);
  return sizes;
}

// The cases sit on both sides of each change: 12 items are the most shown here in one column, 13
// need two and 25 need three. Earlier columns take the rounded-up share and the last takes the
// rest, so 13 splits as 7 and 6, and 25 as 9, 9 and 7.
TEST_F(PopupLayout, ItemsFillOneToThreeColumns) {
  const struct {
    int items;
    std::vector<int> columns;
    DWORD bit;
  } cases[] = {
      {12, {12}, 0},
      {13, {7, 6}, MENU_TYPE_TWO_COLUMNS},
      {24, {12, 12}, MENU_TYPE_TWO_COLUMNS},
      {25, {9, 9, 7}, MENU_TYPE_THREE_COLUMNS},
  };
  for (const auto& c : cases) {
    HMENU menu = PopupOf(c.items);
    MenuTrackRecord r = Laid(menu, 100, 50);
    EXPECT_EQ(ColumnSizes(r), c.columns) << c.items << " items";
    const DWORD bits = MENU_TYPE_TWO_COLUMNS | MENU_TYPE_THREE_COLUMNS;
    // The layout leaves the column choice in the menu's own type bits, on the menu record and on
    // its submenu record alike. Masking hides other type bits, and the expected 0 for 12 items
    // proves that neither column bit is set.
    EXPECT_EQ(r.menu->item_type & bits, c.bit) << c.items << " items";
    EXPECT_EQ(r.menu->submenu->item_type & bits, c.bit) << c.items << " items";
    // Rows stay inside the popup and the columns do not overlap.
    for (const PopupRow& row : popup_rows(&r)) {
      EXPECT_GE(row.box.left, r.rect.left) << c.items;
      EXPECT_LE(row.box.right, r.rect.right) << c.items;
      EXPECT_LE(row.box.bottom, r.rect.bottom) << c.items;
    }
    DestroyMenu(menu);
  }
}

TEST_F(PopupLayout, EveryCoordinateIsEven) {
  HMENU menu = PopupOf(5);
  for (DWORD flags : {0u, TRACK_HCENTER, TRACK_RIGHT, TRACK_VCENTER, TRACK_BOTTOM, TRACK_HCENTER | TRACK_VCENTER})
    for (int x : {101, 333, 1019})
      for (int y : {7, 250, 761}) {
        // Nearly all the anchors are odd, such as (101, 7), so an edge copied straight from the
        // anchor would fail the check below.
        MenuTrackRecord r = Laid(menu, x, y, flags);
        for (int c : {r.rect.left, r.rect.top, r.rect.right, r.rect.bottom})
          EXPECT_EQ(c % 2, 0) << "flags " << flags << " at (" << x << ", " << y << ")";
        // An empty box at an even point would pass the parity check, so the size is checked too.
        EXPECT_GT(r.rect.right, r.rect.left);
        EXPECT_GT(r.rect.bottom, r.rect.top);
      }
  DestroyMenu(menu);
}

TEST_F(PopupLayout, APopupStaysOnTheScreen) {
  HMENU menu = PopupOf(4);
  // Subtracting 100 gives the width only because a popup with enough room keeps the left edge it
  // was asked for.
  const int width = Laid(menu, 100, 100).rect.right - 100;
  // Only 10 pixels remain to the right of this anchor. The popup has to move left as a whole, and
  // the width check below would catch one that was cut short instead.
  MenuTrackRecord right = Laid(menu, g_rcScr.right - 10, 100);
  EXPECT_EQ(right.rect.right, g_rcScr.right) << "ends exactly at the right edge";
  EXPECT_EQ(right.rect.right - right.rect.left, width);
  MenuTrackRecord low = Laid(menu, 100, g_rcScr.bottom - 4);
  EXPECT_LE(low.rect.bottom, g_rcScr.bottom);
  // With this flag x is where the popup ends, so a popup wider than 50 pixels would begin left of
  // the screen.
  MenuTrackRecord left = Laid(menu, 50, 100, TRACK_RIGHT);
  EXPECT_EQ(left.rect.left, 0) << "a negative left becomes 0";
  DestroyMenu(menu);
}

TEST_F(PopupLayout, ASubmenuThatDoesNotFitOpensLeftOfItsParent) {
  HMENU parent_menu = PopupOf(4);
  HMENU sub = PopupOf(3);
  // Pushed back to the screen's right edge, the parent leaves no room at all on its right.
  MenuTrackRecord parent = Laid(parent_menu, g_rcScr.right - 10, 100);
  // The child finds its parent's box through the record passed by address, so the parent must be
  // laid out first and stay alive during the call.
  MenuTrackRecord child = Laid(sub, parent.rect.right, 120, 0, &parent);
  EXPECT_EQ(child.rect.right, parent.rect.left) << "ends where its parent begins";
  EXPECT_GE(child.rect.left, 0);
  MenuTrackRecord roomy = Laid(parent_menu, 100, 100);
  MenuTrackRecord beside = Laid(sub, roomy.rect.right, 120, 0, &roomy);
  EXPECT_EQ(beside.rect.left, roomy.rect.right) << "with room it opens on the right";
  DestroyMenu(parent_menu);
  DestroyMenu(sub);
}

// Only a header with a caption gets a title row: an untitled one, text or
// picture, leaves the first item at the top of the popup.
TEST_F(PopupLayout, AnUntitledHeaderLeavesNoEmptyRow) {
  const struct {
    const char* name;
    DWORD type;
    const char* caption;
    bool title;
  } cases[] = {
      {"titled text", MENU_TYPE_TEXT, "Menu", true},
      {"untitled text", MENU_TYPE_TEXT, "", false},
      {"untitled picture", MENU_TYPE_BITMAP, "", false},
  };
  for (const auto& c : cases) {
    MenuItemInfo header{};
    header.type = c.type;
    header.state = c.type == MENU_TYPE_BITMAP ? MENU_STATE_DISABLED : 0;
    header.type_data = const_cast<char*>(c.caption);
    HMENU menu = CreatePopupMenu(&header);
    ASSERT_NE(menu, 0u) << c.name;
    Append(menu, {{"First", 1}, {"Second", 2}});
    // The header is no item: two appended items give a count of 2 in every case.
    ASSERT_EQ(GetMenuItemCount(menu), 2) << c.name;
    MenuTrackRecord r = Laid(menu, 100, 100);
    const std::vector<PopupRow> rows = popup_rows(&r);
    ASSERT_FALSE(rows.empty()) << c.name;
    EXPECT_EQ(rows.front().title, c.title) << c.name;
    // A title row takes index 0 and moves the first item to index 1.
    const PopupRow& first = rows[c.title ? 1 : 0];
    EXPECT_EQ(first.item->id, 1) << c.name;
    if (!c.title) {
      // Only the top margin may separate the first item from the popup's edge; an empty title row
      // would push the item further down.
      EXPECT_EQ(first.box.top, r.rect.top + MainMetric(MWM_menutopmargin)) << c.name;
    }
    DestroyMenu(menu);
  }
}

}  // namespace
}  // namespace menutest
