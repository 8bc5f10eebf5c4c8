/*
 * Checks a toolbar's buttons from outside: the command a click sends, the picture each pointer
 * state shows, and what happens when a picture cannot be loaded. Tests add items by message, send
 * pointer messages and then read either the recorded commands or pixels of the screen. A press
 * takes client coordinates, while moves and the release that follow it take screen coordinates.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "controls/control_fixture.h"

namespace {

using ToolbarTest = ControlTest;

constexpr const char* kPicture = "../guiRes/tarsaRes/skin/1024x768/button.png";
#define SKIN "../guiRes/tarsaRes/skin/1024x768/"
constexpr const char* kNormal = SKIN "framebutton.png";
constexpr const char* kHover = SKIN "framebutton_hilite.png";
// The picture named for the disabled look serves as the pressed one in these tests.
constexpr const char* kPressed = SKIN "framebutton_disable.png";
#undef SKIN

// The structure starts zeroed and each copy stops one byte short of its array, so the names stay
// terminated even when they are cut.
void Add(HWND toolbar, int id, const char* normal, const char* hover = "", const char* pressed = "") {
  ToolbarItemInfo info{};
  info.id = id;
  std::strncpy(info.normal, normal, sizeof info.normal - 1);
  std::strncpy(info.hover, hover, sizeof info.hover - 1);
  std::strncpy(info.pressed, pressed, sizeof info.pressed - 1);
  SendMessage(toolbar, MSG_TOOLBAR_ADD_ITEM, 0, LPARAM(&info));
}

LPARAM At(int x, int y) { return LPARAM(y << 16 | x); }

TEST_F(ToolbarTest, AClickOnOneButtonReportsItsId) {
  // The last argument packs the button size, width in the high word: 40 by 30 here, so the second
  // button covers x 40 to 79.
  HWND toolbar = Make("toolbar", 0, "", {20, 20, 200, 50}, 7, 40 << 16 | 30);
  Add(toolbar, 11, kPicture);
  Add(toolbar, 12, kPicture);
  Commands();
  int x = 0, y = 0;
  ClientToScreen(toolbar, &x, &y);
  SendMessage(toolbar, MSG_LEFT_BUTTON_PRESSED, 0, At(10, 10));
  SendMessage(toolbar, MSG_LEFT_BUTTON_RELEASED, 0, At(x + 10, y + 10));
  // The command carries the item's id, 11, and the toolbar's own id, 7.
  EXPECT_EQ(Commands(), (std::vector<Command>{{toolbar, 11, 7}}));
  SendMessage(toolbar, MSG_LEFT_BUTTON_PRESSED, 0, At(10, 10));
  SendMessage(toolbar, MSG_LEFT_BUTTON_RELEASED, 0, At(x + 50, y + 10));
  EXPECT_TRUE(Commands().empty()) << "released over the other button";
}

// The framebutton pictures are 24 x 32 with blended edges: the inside tells
// which is shown, whatever lay under it.
TEST_F(ToolbarTest, TheHoveredAndThePressedButtonShowTheirPictures) {
  const Rect client = ClientOnScreen(1024, 768);
  // Reads the 16 by 24 inside of a button at client x, leaving 4 pixels off each side. The button
  // must have its top at y 20, and pending painting is done first.
  auto shown = [&](int x) {
    Pump();
    return Capture(Rect{client.left + x + 4, client.top + 24, client.left + x + 20, client.top + 48}).rgb;
  };
  // Shows the picture on a toolbar of its own, clear of the one under test, to get the pixels to
  // compare with.
  const auto picture_of = [&](const char* path) {
    HWND alone = Make("toolbar", 0, "", {300, 20, 324, 52}, 9, 24 << 16 | 32);
    Add(alone, 1, path);
    auto rgb = shown(300);
    DestroyWindow(alone);
    return rgb;
  };
  const auto normal = picture_of(kNormal), hover = picture_of(kHover), pressed = picture_of(kPressed);
  // Unless the three pictures differ, the comparisons below could not tell the states apart.
  ASSERT_NE(hover, normal);
  ASSERT_NE(pressed, normal);
  ASSERT_NE(pressed, hover);

  HWND toolbar = Make("toolbar", 0, "", {20, 20, 100, 52}, 7, 24 << 16 | 32);
  Add(toolbar, 11, kNormal, kHover, kPressed);
  Add(toolbar, 12, kNormal);
  EXPECT_EQ(shown(20), normal);
  SendMessage(toolbar, MSG_POINTER_MOVED, 0, At(10, 10));
  EXPECT_EQ(shown(20), hover);
  // With buttons 24 wide, x 30 is on the second one.
  SendMessage(toolbar, MSG_POINTER_MOVED, 0, At(30, 10));
  EXPECT_EQ(shown(20), normal) << "the pointer moved on to the next button";
  EXPECT_EQ(shown(44), normal) << "without a hover picture the normal one";
  SendMessage(toolbar, MSG_LEFT_BUTTON_PRESSED, 0, At(10, 10));
  EXPECT_EQ(shown(20), pressed);
  int x = 70, y = 10;  // beside the two buttons
  ClientToScreen(toolbar, &x, &y);
  SendMessage(toolbar, MSG_POINTER_MOVED, 0, At(x, y));
  EXPECT_EQ(shown(20), normal) << "held off the button";
  SendMessage(toolbar, MSG_POINTER_MOVED, 0, At(x - 60, y));
  EXPECT_EQ(shown(20), pressed) << "held back over it";
  SendMessage(toolbar, MSG_POINTER_ENTER_LEAVE, 0, 0);
  EXPECT_EQ(shown(20), normal) << "the pointer left";
}

TEST_F(ToolbarTest, APictureThatDidNotLoadLeavesItsButtonUndrawn) {
  HWND toolbar = Make("toolbar", 0, "", {20, 20, 200, 50}, 7, 40 << 16 | 30);
  // Every byte of the name is filled, leaving no terminator. The item is sent directly because Add
  // would end the string.
  ToolbarItemInfo unterminated{};
  std::memset(unterminated.normal, 'x', sizeof unterminated.normal);
  SendMessage(toolbar, MSG_TOOLBAR_ADD_ITEM, 0, LPARAM(&unterminated));
  Add(toolbar, 12, "no/such/picture.png");
  Pump();
  const Rect client = ClientOnScreen(1024, 768);
  const testsupport::RgbPicture drawn =
      Capture(Rect{client.left + 20, client.top + 20, client.left + 100, client.top + 50});
  // A toolbar of the same size without items gives the bare look that the two undrawn buttons must
  // match.
  HWND empty = Make("toolbar", 0, "", {20, 60, 200, 90}, 8, 40 << 16 | 30);
  Pump();
  EXPECT_EQ(Capture(Rect{client.left + 20, client.top + 60, client.left + 100, client.top + 90}).rgb, drawn.rgb)
      << "nothing drawn for either";
  DestroyWindow(empty);
}

}  // namespace
