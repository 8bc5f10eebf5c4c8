// Tracked popups driven by keys and the pointer as the desktop receives
// them: the highlight, submenus, choices and what the owner hears.
#include <functional>

#include "base/app_services.h"
#include "menu/menu_fixture.h"
#include "window/window_access.h"

namespace menutest {
namespace {

using PopupTracking = MenuTest;

// A failed lookup also gives false. An expectation that an item is not highlighted therefore
// passes for an id the menu does not hold, so use ids that exist.
bool Hilited(HMENU menu, int id) {
  MenuItemInfo info = Mask(MENU_INFO_STATE);
  return GetMenuItemInfo(menu, id, 0, &info) == 0 && (info.state & MENU_STATE_HILITE);
}

TEST_F(PopupTracking, TrackingOpensOnePopupAndTellsTheOwner) {
  HMENU menu = Popup("Top", {{"a", 1}, {"b", 2}});
  ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, owner()), 0);
  ASSERT_EQ(Chain().size(), 1u);
  EXPECT_EQ(GetMenuPopup(), menu);
  EXPECT_EQ(IsMenuPopup(CurrentOutput()), 1);
  const auto opening = message_log().entries(owner());
  ASSERT_FALSE(opening.empty());
  // The opening message has to be the very first one the owner gets, with the menu's handle in
  // lParam.
  EXPECT_EQ(opening.front().message, MSG_POPUP_MENU_OPENING);
  EXPECT_EQ(opening.front().lParam, static_cast<LPARAM>(menu));
  // The first popup is still open here, so a chain of one afterwards means it was replaced and not
  // stacked upon.
  ASSERT_EQ(TrackPopupMenu(menu, 0, 80, 80, owner()), 0);
  EXPECT_EQ(Chain().size(), 1u) << "a new popup closes the open one first";
  SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
  EXPECT_EQ(GetMenuPopup(), 0u);
  for (int output = 0; output < 4; ++output) EXPECT_EQ(IsMenuPopup(output), 0) << "output " << output;
  DestroyMenu(menu);
}

// From no highlight, Down passes the leading separator to item 1, then the middle one to item 2.
// The next Down wraps to the top and passes the separator again, back to 1. Up from 1 wraps the
// other way to 2.
TEST_F(PopupTracking, DownOnTheLastItemWrapsToTheFirstThatIsNoSeparator) {
  HMENU menu = Popup("Top", {Separator(), {"a", 1}, Separator(), {"b", 2}});
  ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, owner()), 0);
  const struct {
    WPARAM key;
    int hilited;
  } steps[] = {{KEY_CODE_DOWN, 1}, {KEY_CODE_DOWN, 2}, {KEY_CODE_DOWN, 1}, {KEY_CODE_UP, 2}, {KEY_CODE_UP, 1}};
  for (const auto& s : steps) {
    Key(s.key);
    Chain();
    EXPECT_TRUE(Hilited(menu, s.hilited)) << "after key " << s.key;
    // The ids are 1 and 2, so 3 minus the expected id is the other item: the old highlight must go
    // when the new one comes.
    EXPECT_FALSE(Hilited(menu, 3 - s.hilited)) << "after key " << s.key;
  }
  DestroyMenu(menu);
}

TEST_F(PopupTracking, EscapeInASubmenuClosesOnlyIt) {
  HMENU sub = Popup("Sub", {{"x", 10}, {"y", 11}});
  HMENU menu = Popup("Top", {{"opens", 1, 0, sub}, {"b", 2}});
  ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, owner()), 0);
  Key(KEY_CODE_DOWN);
  Key(KEY_CODE_RIGHT);
  ASSERT_EQ(Chain().size(), 2u);
  // Opening the submenu with Right highlights nothing in it; otherwise this Down would land on id
  // 11 instead of 10.
  Key(KEY_CODE_DOWN);
  EXPECT_TRUE(Hilited(sub, 10));
  Key(KEY_CODE_ESCAPE);
  EXPECT_EQ(Chain().size(), 1u);
  EXPECT_TRUE(Hilited(menu, 1)) << "the parent keeps its highlight";
  EXPECT_FALSE(Hilited(sub, 10));
  // With the submenu gone, the same key now closes the top popup and ends the chain.
  Key(KEY_CODE_ESCAPE);
  EXPECT_EQ(Chain().size(), 0u);
  DestroyMenu(menu);
  DestroyMenu(sub);
}

TEST_F(PopupTracking, HoveringAnItemWithASubmenuOpensIt) {
  HMENU sub = Popup("Sub", {{"x", 10}});
  HMENU menu = Popup("Top", {{"a", 1}, {"opens", 2, 0, sub}});
  ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, owner()), 0);
  MenuTrackRecord* popup = Chain().at(0);
  // Both points are taken before the pointer moves, while only the top popup is open.
  const Point opens = RowCentre(popup, 2), plain = RowCentre(popup, 1);
  Pointer(MSG_POINTER_MOVED, opens.x, opens.y);
  ASSERT_EQ(Chain().size(), 2u);
  EXPECT_EQ(Chain()[1]->rect.left, popup->rect.right);
  // Moving to a row without a submenu both closes the open one and moves the highlight, with no
  // click needed.
  Pointer(MSG_POINTER_MOVED, plain.x, plain.y);
  EXPECT_EQ(Chain().size(), 1u) << "another row closes the submenu";
  EXPECT_TRUE(Hilited(menu, 1));
  DestroyMenu(menu);
  DestroyMenu(sub);
}

// Releases over items: only a left release over an enabled item without a
// submenu chooses; the rest keeps the menu open.
TEST_F(PopupTracking, ReleasesThatChooseNothingKeepTheMenuOpen) {
  HMENU sub = Popup("Sub", {{"x", 10}});
  HMENU menu = Popup("Top", {{"a", 1}, {"off", 2, MENU_STATE_DISABLED}, {"opens", 3, 0, sub}});
  const struct {
    const char* name;
    int id;
    int release;
  } cases[] = {
      {"right release over an item", 1, MSG_RIGHT_BUTTON_RELEASED},
      {"left release over a disabled item", 2, MSG_LEFT_BUTTON_RELEASED},
      {"left release over an item with a submenu", 3, MSG_LEFT_BUTTON_RELEASED},
  };
  for (const auto& c : cases) {
    ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, owner()), 0);
    const Point p = RowCentre(Chain().at(0), c.id);
    Pointer(MSG_POINTER_MOVED, p.x, p.y);
    Pointer(c.release, p.x, p.y);
    // The chain is only required not to be empty, because in the last case the hover has already
    // opened the submenu and two popups are up.
    EXPECT_FALSE(Chain().empty()) << c.name;
    EXPECT_TRUE(Delivered(owner(), MSG_ITEM_COMMAND).empty()) << c.name;
    SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
    // The owner's queue is drained before the log is cleared, so that late messages from this
    // round cannot be counted in the next.
    PumpMessages(owner());
    message_log().clear();
  }
  DestroyMenu(menu);
  DestroyMenu(sub);
}

TEST_F(PopupTracking, AChoiceSendsTheCommandWithTheId) {
  const struct {
    const char* name;
    DWORD flags;
    int command;
    bool by_key;
  } cases[] = {
      {"left release", 0, MSG_ITEM_COMMAND, false},
      {"Enter", 0, MSG_ITEM_COMMAND, true},
      {"frame command", TRACK_FRAME_COMMAND, MSG_FRAME_COMMAND, false},
  };
  for (const auto& c : cases) {
    // The chosen item is the second one, so a command that carried the first id or a position
    // would not pass as 42.
    HMENU menu = Popup("Top", {{"a", 41}, {"b", 42}});
    ASSERT_EQ(TrackPopupMenu(menu, c.flags, 40, 40, owner()), 0);
    if (c.by_key) {
      // The first Down highlights id 41 and the second id 42; Enter then chooses the highlighted
      // item.
      Key(KEY_CODE_DOWN);
      Key(KEY_CODE_DOWN);
      Key(KEY_CODE_ENTER);
    } else {
      const Point p = RowCentre(Chain().at(0), 42);
      Pointer(MSG_POINTER_MOVED, p.x, p.y);
      Pointer(MSG_LEFT_BUTTON_RELEASED, p.x, p.y);
    }
    EXPECT_TRUE(Chain().empty()) << c.name;
    // The frame case differs only in the tracking flag: the same choice arrives as a frame command
    // instead of an item command.
    const auto commands = Delivered(owner(), c.command);
    ASSERT_EQ(commands.size(), 1u) << c.name;
    EXPECT_EQ(commands[0].wParam, 42u) << c.name;
    const auto closed = Delivered(owner(), MSG_POPUP_MENU_CLOSED);
    // A choice also closes the popup, so the owner hears of the closing exactly once besides the
    // command.
    ASSERT_EQ(closed.size(), 1u) << c.name;
    EXPECT_EQ(closed[0].lParam, static_cast<LPARAM>(menu)) << c.name;
    EXPECT_EQ(IsMenu(menu), MENU_KIND_POPUP) << c.name << ": without the destroy flag the menu stays";
    EXPECT_EQ(TrackPopupMenu(menu, 0, 40, 40, owner()), 0) << c.name << ": and can be tracked again";
    SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
    DestroyMenu(menu);
    PumpMessages(owner());
    message_log().clear();
  }
}

TEST_F(PopupTracking, CloseAllTellsTheOwnerOnce) {
  HMENU sub = Popup("Sub", {{"x", 10}});
  HMENU menu = Popup("Top", {{"opens", 1, 0, sub}});
  ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, owner()), 0);
  Key(KEY_CODE_DOWN);
  Key(KEY_CODE_RIGHT);
  ASSERT_EQ(Chain().size(), 2u);
  // The result tells whether anything was open: 1 here, and 0 when the same message is sent again
  // below.
  EXPECT_EQ(SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1), 1);
  EXPECT_TRUE(Chain().empty());
  const auto closed = Delivered(owner(), MSG_POPUP_MENU_CLOSED);
  ASSERT_EQ(closed.size(), 1u);
  EXPECT_EQ(closed[0].wParam, 0u) << "no menu bar";
  EXPECT_EQ(closed[0].lParam, static_cast<LPARAM>(menu));
  // The end of tracking is reported for each popup, two here, while the closed message comes once
  // for the whole chain and names the top menu.
  EXPECT_EQ(Delivered(owner(), MSG_DESK_END_MENU_TRACKING).size(), 2u) << "each popup's end";
  EXPECT_EQ(SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1), 0) << "nothing left to close";
  EXPECT_FALSE(Hilited(menu, 1)) << "closing clears the highlight";
  DestroyMenu(menu);
  DestroyMenu(sub);
}

TEST_F(PopupTracking, APressOutsideClosesAndGoesOn) {
  HMENU menu = Popup("Top", {{"a", 1}});
  ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, owner()), 0);
  const Point inside = RowCentre(Chain().at(0), 1);
  Pointer(MSG_LEFT_BUTTON_PRESSED, inside.x, inside.y);
  EXPECT_EQ(Chain().size(), 1u) << "a press inside is the menu's";
  // The popup was opened at x 40, so a point at x 5 lies to its left. Releasing there ends the
  // first press without choosing the item.
  Pointer(MSG_LEFT_BUTTON_RELEASED, 5, 700);
  Pointer(MSG_LEFT_BUTTON_PRESSED, 5, 700);
  EXPECT_TRUE(Chain().empty());
  Pointer(MSG_LEFT_BUTTON_RELEASED, 5, 700);
  DestroyMenu(menu);
}

// However the chain ends, a menu tracked with the destroy flag is destroyed
// once, and menus made afterwards (which may reuse its blocks) live on.
TEST_F(PopupTracking, TheDestroyFlagDestroysTheMenuOnce) {
  // Each case ends the chain by another route, and the expectations after it are the same for all.
  const struct {
    const char* name;
    std::function<void()> end;
  } cases[] = {
      {"a choice",
       [] {
         Key(KEY_CODE_DOWN);
         Key(KEY_CODE_ENTER);
       }},
      {"Escape", [] { Key(KEY_CODE_ESCAPE); }},
      {"close-all", [] { SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1); }},
      {"a press outside",
       [] {
         Pointer(MSG_RIGHT_BUTTON_PRESSED, 5, 700);
         Pointer(MSG_RIGHT_BUTTON_RELEASED, 5, 700);
       }},
  };
  for (const auto& c : cases) {
    HMENU sub = Popup("Sub", {{"x", 10}});
    HMENU menu = Popup("Top", {{"a", 1}, {"opens", 2, 0, sub}});
    // The inner handle is fetched while the submenu still exists, because after the chain ends it
    // can no longer be asked for.
    HMENU sub_item = GetPopupSubMenu(sub);
    // The flag hands the menu over to the tracking code, so this test must not destroy the menu or
    // its submenu itself.
    ASSERT_EQ(TrackPopupMenu(menu, TRACK_DESTROY, 40, 40, owner()), 0);
    c.end();
    EXPECT_TRUE(Chain().empty()) << c.name;
    EXPECT_EQ(IsMenu(menu), 0) << c.name;
    EXPECT_EQ(IsMenu(sub_item), 0) << c.name << ": with its submenus";
    // A second, late destruction of the old menu could hit this new one if it got the same memory,
    // hence the check that it is still a popup.
    HMENU after = Popup("After", {{"z", 5}});
    EXPECT_EQ(IsMenu(after), MENU_KIND_POPUP) << c.name;
    DestroyMenu(after);
    PumpMessages(owner());
    message_log().clear();
  }
}

TEST_F(PopupTracking, TheWheelMovesTheHighlight) {
  HMENU menu = Popup("Top", {{"a", 1}, {"b", 2}});
  ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, owner()), 0);
  // Wheel steps act like the Down and Up keys: the first highlights item 1, the second item 2, and
  // one step up returns to item 1.
  Pointer(MSG_WHEEL_DOWN, 50, 50);
  Pointer(MSG_WHEEL_DOWN, 50, 50);
  Chain();
  EXPECT_TRUE(Hilited(menu, 2));
  Pointer(MSG_WHEEL_UP, 50, 50);
  Chain();
  EXPECT_TRUE(Hilited(menu, 1));
  DestroyMenu(menu);
}

}  // namespace
}  // namespace menutest
