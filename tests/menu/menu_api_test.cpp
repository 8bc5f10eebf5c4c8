// The menu API on bars, headers and lists: where items go, what removing
// keeps, states by position, and the answers for menus that are gone.
#include <cstring>
#include <functional>

#include "menu/menu_fixture.h"

namespace menutest {
namespace {

using MenuApi = GuiSessionTest;

// With by_position 1, where is an index; with 0 it is an item id. So 2 in the last case means the
// item with id 2, and the new item lands at index 1.
TEST_F(MenuApi, InsertingPlacesItems) {
  const struct {
    const char* name;
    int where;
    DWORD by_position;
    std::vector<int> ids;
  } cases[] = {
      {"position past the end appends", 5, 1, {1, 2, 9}}, {"an absent id appends", 7, 0, {1, 2, 9}},
      {"position 0 goes first", 0, 1, {9, 1, 2}},         {"position 1 goes before the second", 1, 1, {1, 9, 2}},
      {"an id goes before its item", 2, 0, {1, 9, 2}},
  };
  for (const auto& c : cases) {
    // A bar and a popup header must place items alike, so each case runs on a fresh one of both
    // kinds.
    for (HMENU menu : {CreateMenu(), Popup("Title", {})}) {
      Append(menu, {{"one", 1}, {"two", 2}});
      MenuItemInfo info = InfoOf(Item{"new", 9});
      EXPECT_EQ(InsertMenuItem(menu, c.where, c.by_position, &info), 0) << c.name;
      EXPECT_EQ(IdsOf(menu), c.ids) << c.name << " in kind " << IsMenu(menu);
      DestroyMenu(menu);
    }
  }
}

// Index 3 lies past the end of a list with no items, so the insertion has no neighbour to go
// before or after and must start the list.
TEST_F(MenuApi, AnEmptyListTakesTheItemWhereverItIsAsked) {
  HMENU menu = Popup("Title", {});
  MenuItemInfo info = InfoOf(Item{"only", 4});
  EXPECT_EQ(InsertMenuItem(menu, 3, 1, &info), 0);
  EXPECT_EQ(IdsOf(menu), std::vector<int>{4});
  DestroyMenu(menu);
}

TEST_F(MenuApi, RemoveKeepsASubmenuAndDeleteFreesIt) {
  const struct {
    const char* name;
    int (*remove)(HMENU, int, DWORD);
    bool submenu_alive;
  } cases[] = {{"RemoveMenu", RemoveMenu, true}, {"DeleteMenu", DeleteMenu, false}};
  for (const auto& c : cases) {
    HMENU sub = Popup("Sub", {{"deep", 30}});
    // Taken while the submenu is alive. This handle to its first item shows later whether the
    // contents shared the fate of the header.
    HMENU deep_item = GetPopupSubMenu(sub);
    HMENU menu = Popup("Top", {{"plain", 1}, {"opens", 2, 0, sub}, {"last", 3}});
    EXPECT_EQ(c.remove(menu, 1, MENU_BY_POSITION), 0) << c.name;
    // Position 1 held id 2, the item that opens the submenu; its neighbours must close up in
    // order.
    EXPECT_EQ(IdsOf(menu), (std::vector<int>{1, 3})) << c.name;
    EXPECT_EQ(IsMenu(sub) != 0, c.submenu_alive) << c.name;
    EXPECT_EQ(IsMenu(deep_item) != 0, c.submenu_alive) << c.name;
    EXPECT_EQ(c.remove(menu, 77, 0), 0) << c.name << ": no such item is no error";
    DestroyMenu(menu);
    // RemoveMenu leaves the submenu to the caller, who has to destroy it separately; after
    // DeleteMenu the handle is already dead.
    if (c.submenu_alive) DestroyMenu(sub);
  }
}

TEST_F(MenuApi, RemovingAPlainItemFreesIt) {
  HMENU menu = Popup("Top", {{"plain", 1}});
  HMENU item = GetPopupSubMenu(menu);
  EXPECT_EQ(IsMenu(item), MENU_KIND_ITEM);
  // Flags of 0 make the 1 an id. As a position it would lie past the end of this list of one.
  EXPECT_EQ(RemoveMenu(menu, 1, 0), 0);
  EXPECT_EQ(IsMenu(item), 0);
  DestroyMenu(menu);
}

TEST_F(MenuApi, EnableByPositionKeepsTheFlagsAsTheState) {
  HMENU menu = Popup("Top", {{"a", 1}, {"b", 2, MENU_STATE_CHECKED | 0x40}});
  const DWORD flags = MENU_BY_POSITION | 1;
  // The answer is the old state cut to its low bits: the item held the checked bit and 0x40, and
  // only the checked bit comes back.
  EXPECT_EQ(EnableMenuItem(menu, 1, flags), static_cast<int>(MENU_STATE_CHECKED));
  MenuItemInfo info = Mask(MENU_INFO_STATE);
  ASSERT_EQ(GetMenuItemInfo(menu, 1, 1, &info), 0);
  // The whole flags value is stored, MENU_BY_POSITION included, beside the 0x40 that was there
  // before.
  EXPECT_EQ(info.state, flags | 0x40) << "the old bits above the low four stay";
  EXPECT_EQ(EnableMenuItem(menu, 5, MENU_BY_POSITION), -1);
  // The answer 1 is the low part of what the call by position stored in this same item, so this
  // check depends on running after it.
  EXPECT_EQ(EnableMenuItem(menu, 2, 0), 1) << "by id";
  DestroyMenu(menu);
}

// Positions 1 to 3 and ids 11 to 13 name the same three items, b to d, so one table of expected
// results serves both cases.
TEST_F(MenuApi, CheckMenuRadioItemChecksOneOfARange) {
  const struct {
    const char* name;
    int first, last, checked;
    DWORD flags;
  } cases[] = {
      {"by position", 1, 3, 2, MENU_BY_POSITION},
      {"by id", 11, 13, 12, 0},
  };
  for (const auto& c : cases) {
    HMENU menu = Popup("Top", {{"a", 10, MENU_STATE_CHECKED},
                               {"b", 11, MENU_STATE_CHECKED},
                               {"c", 12, MENU_STATE_DISABLED},
                               {"d", 13, MENU_STATE_CHECKED},
                               {"e", 14, MENU_STATE_CHECKED}});
    EXPECT_EQ(CheckMenuRadioItem(menu, c.first, c.last, c.checked, c.flags), 0) << c.name;
    // Items a and e lie outside the range and keep their check without becoming radio items.
    // Inside it b and d lose theirs, and c ends with the checked bit alone, its disabled state
    // replaced.
    const struct {
      DWORD state;
      bool radio;
    } want[] = {
        {MENU_STATE_CHECKED, false}, {0, true}, {MENU_STATE_CHECKED, true}, {0, true}, {MENU_STATE_CHECKED, false}};
    for (int i = 0; i < 5; ++i) {
      MenuItemInfo info = Mask(MENU_INFO_STATE | MENU_INFO_TYPE);
      // Asking for MENU_INFO_TYPE brings the text back too, so the query needs a buffer; 8 bytes
      // are ample for one-letter texts.
      char text[8];
      info.type_data = text;
      info.text_length = sizeof text;
      ASSERT_EQ(GetMenuItemInfo(menu, i, 1, &info), 0);
      EXPECT_EQ(info.state, want[i].state) << c.name << " item " << i;
      EXPECT_EQ((info.type & MENU_TYPE_RADIOCHECK) != 0, want[i].radio) << c.name << " item " << i;
    }
    // The menu has neither a position 99 nor an id 99, so the same call fails under both kinds of
    // flags.
    EXPECT_EQ(CheckMenuRadioItem(menu, 99, 100, 99, c.flags), -4) << c.name << ": first not found";
    DestroyMenu(menu);
  }
}

// Both ways of giving an item a submenu are tried: with the insertion, and by a later change of
// the item.
TEST_F(MenuApi, ASeparatorNeverGetsASubmenu) {
  HMENU sub = Popup("Sub", {{"x", 1}});
  HMENU menu = Popup("Top", {});
  MenuItemInfo info{};
  info.type = MENU_TYPE_SEPARATOR;
  info.submenu = sub;
  ASSERT_EQ(InsertMenuItem(menu, 0, 1, &info), 0);
  EXPECT_EQ(GetSubMenu(menu, 0), 0u);
  MenuItemInfo change = Mask(MENU_INFO_SUBMENU);
  change.submenu = sub;
  ASSERT_EQ(SetMenuItemInfo(menu, 0, 1, &change), 0);
  EXPECT_EQ(GetSubMenu(menu, 0), 0u);
  DestroyMenu(menu);
  // The separator never took the submenu, so destroying the menu does not reach it and it is
  // destroyed on its own.
  DestroyMenu(sub);
}

// A text comes back ended within the buffer, even when it fills it.
TEST_F(MenuApi, GetMenuItemInfoEndsTheTextWithinTheBuffer) {
  // "Record" needs 7 bytes with its ending null. A length of 7 just fits, 6 cuts the text to five
  // letters, and 1 leaves room for the null alone.
  const struct {
    int length;
    const char* want;
  } cases[] = {{16, "Record"}, {7, "Record"}, {6, "Recor"}, {1, ""}};
  HMENU menu = Popup("Top", {{"Record", 1}});
  for (const auto& c : cases) {
    char buffer[20];
    // The filler makes a stray write visible. The buffer is larger than the longest length tried,
    // 16, so reading buffer[c.length] stays inside it.
    std::memset(buffer, 'x', sizeof buffer);
    MenuItemInfo info = Mask(MENU_INFO_TYPE);
    info.type_data = buffer;
    info.text_length = c.length;
    ASSERT_EQ(GetMenuItemInfo(menu, 0, 1, &info), 0);
    EXPECT_STREQ(buffer, c.want) << "buffer of " << c.length;
    EXPECT_EQ(buffer[c.length], 'x') << "nothing written past the buffer of " << c.length;
  }
  DestroyMenu(menu);
}

TEST_F(MenuApi, BadInfoAndWrongKindsAreRefused) {
  HMENU menu = Popup("Top", {{"a", 1}});
  MenuItemInfo no_text{};
  EXPECT_EQ(InsertMenuItem(menu, 0, 1, &no_text), -23);
  // InfoOf fills in the text but no picture, and a picture-and-text item without its picture is
  // refused with the same -23 as one without text.
  MenuItemInfo no_picture = InfoOf(Item{"p", 2, 0, 0, MENU_TYPE_BITMAP_TEXT});
  EXPECT_EQ(InsertMenuItem(menu, 0, 1, &no_picture), -23);
  EXPECT_EQ(CreatePopupMenu(&no_text), 0u);
  MenuItemInfo fine = InfoOf(Item{"b", 3});
  EXPECT_EQ(InsertMenuItem(0, 0, 1, &fine), -4);
  EXPECT_EQ(InsertMenuItem(GetPopupSubMenu(menu), 0, 1, &fine), -4) << "an item is no list head";
  // The list has one item, at position 0, so position 1 is the first that does not exist. It also
  // shows that the refused insertions added nothing.
  EXPECT_EQ(GetMenuItemID(menu, 1), -5);
  DestroyMenu(menu);
}

// Every operation on a freed menu answers its error and reads nothing.
TEST_F(MenuApi, AFreedMenuAnswersErrors) {
  for (HMENU menu : {CreateMenu(), Popup("Top", {{"a", 1}})}) {
    // The kind has to be asked before the menu is destroyed. A bar with no items has no item
    // handle to follow, so 0 stands in, which is no menu either.
    HMENU item = LiveMenuKind(menu) == MENU_KIND_POPUP ? GetPopupSubMenu(menu) : 0;
    ASSERT_EQ(DestroyMenu(menu), 0);
    MenuItemInfo fine = InfoOf(Item{"b", 3});
    MenuItemInfo get = Mask(MENU_INFO_ID);
    // The calls are wrapped in lambdas so that each runs in the loop below, after the menu is
    // gone. The error codes differ by function: the two item info calls answer -4, most others -3,
    // and those that return a handle or a kind answer 0.
    const struct {
      const char* name;
      std::function<int()> call;
      int want;
    } cases[] = {
        {"IsMenu", [&] { return IsMenu(menu); }, 0},
        {"InsertMenuItem", [&] { return InsertMenuItem(menu, 0, 1, &fine); }, -3},
        {"RemoveMenu", [&] { return RemoveMenu(menu, 0, MENU_BY_POSITION); }, -3},
        {"DeleteMenu", [&] { return DeleteMenu(menu, 0, MENU_BY_POSITION); }, -3},
        {"DestroyMenu", [&] { return DestroyMenu(menu); }, -3},
        {"GetMenuItemCount", [&] { return GetMenuItemCount(menu); }, -3},
        {"GetMenuItemID", [&] { return GetMenuItemID(menu, 0); }, -3},
        {"GetMenuItemInfo", [&] { return GetMenuItemInfo(menu, 0, 1, &get); }, -4},
        {"SetMenuItemInfo", [&] { return SetMenuItemInfo(menu, 0, 1, &fine); }, -4},
        {"EnableMenuItem", [&] { return EnableMenuItem(menu, 0, MENU_BY_POSITION); }, -3},
        {"CheckMenuRadioItem", [&] { return CheckMenuRadioItem(menu, 0, 0, 0, MENU_BY_POSITION); }, -3},
        {"GetSubMenu", [&] { return static_cast<int>(GetSubMenu(menu, 0)); }, 0},
        {"GetPopupSubMenu", [&] { return static_cast<int>(GetPopupSubMenu(menu)); }, 0},
        {"StripPopupHead", [&] { return static_cast<int>(StripPopupHead(menu)); }, 0},
        {"the freed item", [&] { return IsMenu(item); }, 0},
        {"TrackPopupMenu", [&] { return TrackPopupMenu(menu, 0, 10, 10, 0); }, -3},
    };
    for (const auto& c : cases) EXPECT_EQ(c.call(), c.want) << c.name << " on a freed kind";
  }
}

TEST_F(MenuApi, StripPopupHeadLeavesTheListUsable) {
  HMENU menu = Popup("Top", {{"a", 1}, {"b", 2}});
  // The header is freed here and the handle of the first item stands for the list from now on. It
  // is this handle that must be destroyed at the end, not the old one.
  HMENU list = StripPopupHead(menu);
  EXPECT_EQ(IsMenu(menu), 0);
  EXPECT_EQ(IsMenu(list), MENU_KIND_ITEM);
  EXPECT_EQ(IdsOf(list), (std::vector<int>{1, 2}));
  EXPECT_EQ(DestroyMenu(list), 0);
}

TEST_F(MenuApi, SetMenuItemInfoReplacesTheTextAndKeepsPictureRules) {
  HMENU menu = Popup("Top", {{"old", 1}});
  MenuItemInfo change = InfoOf(Item{"a much longer text", 1});
  // InfoOf leaves the mask at 0, which is enough for inserting, as Append does. A change names the
  // fields it replaces, here the type with its text.
  change.mask = MENU_INFO_TYPE;
  ASSERT_EQ(SetMenuItemInfo(menu, 1, 0, &change), 0);
  char buffer[32];
  MenuItemInfo get = Mask(MENU_INFO_TYPE);
  get.type_data = buffer;
  get.text_length = sizeof buffer;
  ASSERT_EQ(GetMenuItemInfo(menu, 1, 0, &get), 0);
  EXPECT_STREQ(buffer, "a much longer text");
  MenuItemInfo picture_text = InfoOf(Item{"pt", 1, 0, 0, MENU_TYPE_BITMAP_TEXT});
  picture_text.mask = MENU_INFO_TYPE;
  EXPECT_EQ(SetMenuItemInfo(menu, 1, 0, &picture_text), -23) << "a picture-and-text item needs its picture";
  ASSERT_EQ(GetMenuItemInfo(menu, 1, 0, &get), 0);
  EXPECT_STREQ(buffer, "a much longer text") << "a refused change leaves the item as it was";
  DestroyMenu(menu);
}

}  // namespace
}  // namespace menutest
