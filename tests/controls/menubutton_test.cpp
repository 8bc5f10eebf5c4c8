/*
 * Drives the menu button by messages and checks its item order, its current item, what it draws
 * and what it reports. Add and TextOf put items in and read them back by index, while CodesOf
 * picks one control's notifications out of the recorded commands. Some tests call Commands() and
 * drop the result first, so that earlier notifications do not mix with those of the step under
 * test.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/control_fixture.h"

namespace {

using MenubuttonTest = ControlTest;

// Returns the index the item was given, which the tests compare directly. A position of -1 puts an
// item at the end of an unsorted button.
LRESULT Add(HWND button, const char* text, long position = -1) {
  MenuButtonItemInfo info{MENUBUTTON_INFO_TEXT, text, nullptr, 0};
  return SendMessage(button, MSG_MENUBTN_ADD_ITEM, WPARAM(position), LPARAM(&info));
}

// The control fills in the text pointer, and the text is copied into the string before returning.
std::string TextOf(HWND button, int index) {
  MenuButtonItemInfo info{MENUBUTTON_INFO_TEXT, nullptr, nullptr, 0};
  if (SendMessage(button, MSG_MENUBTN_GET_ITEM, index, LPARAM(&info)) != 0) return "(none)";
  return info.text;
}

std::vector<int> CodesOf(const std::vector<Command>& commands, HWND control) {
  std::vector<int> codes;
  for (const Command& c : commands)
    if (c.control == control) codes.push_back(c.code);
  return codes;
}

TEST_F(MenubuttonTest, SortedItemsFindTheirPlaces) {
  HWND button = Make("menubutton", MENUBUTTON_STYLE_SORTED, "Pick", {20, 20, 200, 50});
  EXPECT_EQ(Add(button, "b"), 0);
  EXPECT_EQ(Add(button, "a"), 0);
  EXPECT_EQ(Add(button, "c"), 2);
  EXPECT_EQ(TextOf(button, 0) + TextOf(button, 1) + TextOf(button, 2), "abc");
  EXPECT_EQ(SendMessage(button, MSG_MENUBTN_SET_COMPARE, 0, LPARAM(&strncmp)), -1) << "not once items exist";
}

// A position means "after that item", except 0, which means first. The list grows as x, then yx,
// then yxz, and "w" after item 1, the x, gives yxwz.
TEST_F(MenubuttonTest, PositionsPlaceUnsortedItems) {
  HWND button = Make("menubutton", 0, "Pick", {20, 20, 200, 50});
  EXPECT_EQ(Add(button, "x"), 0);
  EXPECT_EQ(Add(button, "y", 0), 0) << "0 inserts first";
  EXPECT_EQ(Add(button, "z", 5), 2) << "after an item that is not there: the end";
  EXPECT_EQ(Add(button, "w", 1), 2) << "after item 1";
  EXPECT_EQ(TextOf(button, 0) + TextOf(button, 1) + TextOf(button, 2) + TextOf(button, 3), "yxwz");
}

TEST_F(MenubuttonTest, TheCurrentItemOrTheCaptionIsShown) {
  HWND button = Make("menubutton", 0, "Pick", {20, 20, 200, 50});
  Add(button, "One");
  Add(button, "Two");
  Pump();
  const Rect client = ClientOnScreen(1024, 768);
  const Rect area{client.left + 20, client.top + 20, client.left + 200, client.top + 50};
  const testsupport::RgbPicture caption = Capture(area);
  // Setting the current item returns the one before it, and -2 means there was none, in which case
  // the caption shows.
  EXPECT_EQ(SendMessage(button, MSG_MENUBTN_SET_CUR, 1, 0), -2);
  EXPECT_EQ(SendMessage(button, MSG_MENUBTN_SET_CUR, 2, 0), 1) << "an index past the items changes nothing";
  EXPECT_EQ(SendMessage(button, MSG_MENUBTN_GET_CUR, 0, 0), 1);
  Pump();
  EXPECT_TRUE(testsupport::matches_reference_picture("menubutton_current", Capture(area)));
  EXPECT_EQ(SendMessage(button, MSG_MENUBTN_DEL_ITEM, 1, 0), 0);
  EXPECT_EQ(SendMessage(button, MSG_MENUBTN_GET_CUR, 0, 0), -2);
  Pump();
  EXPECT_EQ(Capture(area).rgb, caption.rgb) << "the caption again";
  EXPECT_EQ(SendMessage(button, MSG_MENUBTN_DEL_ITEM, 5, 0), -2);
}

TEST_F(MenubuttonTest, AChoiceFromTheMenuIsReportedThenTheMenusEnd) {
  HWND button = Make("menubutton", 0, "Pick", {20, 20, 200, 50});
  Add(button, "One");
  Add(button, "Two");
  // Starts from item 0 so that choosing item 1 is a real change and is reported.
  SendMessage(button, MSG_MENUBTN_SET_CUR, 0, 0);
  Commands();
  SendMessage(button, MSG_CHARACTER, ' ', 0);
  EXPECT_EQ(CodesOf(Commands(), button), std::vector<int>{NOTIFY_MENUBTN_MENU_OPENED});
  // Command 101 stands for the item at index 1. It is sent before the menu's end, as the expected
  // order of the notifications shows.
  SendMessage(button, MSG_ITEM_COMMAND, 101, 0);
  SendMessage(button, MSG_DESK_END_MENU_TRACKING, 0, 0);
  EXPECT_EQ(CodesOf(Commands(), button),
            (std::vector<int>{NOTIFY_MENUBTN_SEL_CHANGED, NOTIFY_MENUBTN_MENU_CLOSED, NOTIFY_MENUBTN_MENU_CANCELLED}));
  EXPECT_EQ(SendMessage(button, MSG_MENUBTN_GET_CUR, 0, 0), 1);
}

TEST_F(MenubuttonTest, AReleaseOutsideReportsNothing) {
  HWND button = Make("menubutton", 0, "Pick", {20, 20, 200, 50});
  Commands();
  int x = 30, y = 15;
  ClientToScreen(button, &x, &y);
  SendMessage(button, MSG_LEFT_BUTTON_PRESSED, 0, (15 << 16) | 30);
  // The press uses client coordinates and the release screen coordinates. Adding 200 puts the
  // release far below the 30-pixel-high button.
  SendMessage(button, MSG_LEFT_BUTTON_RELEASED, 0, LPARAM((y + 200) << 16 | x));
  EXPECT_TRUE(CodesOf(Commands(), button).empty());
  SendMessage(button, MSG_LEFT_BUTTON_PRESSED, 0, (15 << 16) | 30);
  SendMessage(button, MSG_LEFT_BUTTON_RELEASED, 0, LPARAM(y << 16 | x));
  EXPECT_EQ(CodesOf(Commands(), button), std::vector<int>{NOTIFY_MENUBTN_CLICKED});
}

}  // namespace
