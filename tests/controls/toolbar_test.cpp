#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "controls/control_fixture.h"

namespace {

using ToolbarTest = ControlTest;

constexpr const char* kPicture = "../guiRes/tarsaRes/skin/1024x768/button.png";

void Add(HWND toolbar, int id, const char* normal) {
  ToolbarItemInfo info{};
  info.id = id;
  std::strncpy(info.normal, normal, sizeof info.normal - 1);
  SendMessage(toolbar, MSG_TOOLBAR_ADD_ITEM, 0, LPARAM(&info));
}

LPARAM At(int x, int y) { return LPARAM(y << 16 | x); }

TEST_F(ToolbarTest, AClickOnOneButtonReportsItsId) {
  HWND toolbar = Make("toolbar", 0, "", {20, 20, 200, 50}, 7, 40 << 16 | 30);
  Add(toolbar, 11, kPicture);
  Add(toolbar, 12, kPicture);
  Commands();
  int x = 0, y = 0;
  ClientToScreen(toolbar, &x, &y);
  SendMessage(toolbar, MSG_LEFT_BUTTON_PRESSED, 0, At(10, 10));
  SendMessage(toolbar, MSG_LEFT_BUTTON_RELEASED, 0, At(x + 10, y + 10));
  EXPECT_EQ(Commands(), (std::vector<Command>{{toolbar, 11, 7}}));
  SendMessage(toolbar, MSG_LEFT_BUTTON_PRESSED, 0, At(10, 10));
  SendMessage(toolbar, MSG_LEFT_BUTTON_RELEASED, 0, At(x + 50, y + 10));
  EXPECT_TRUE(Commands().empty()) << "released over the other button";
}

TEST_F(ToolbarTest, APictureThatDidNotLoadLeavesItsButtonUndrawn) {
  HWND toolbar = Make("toolbar", 0, "", {20, 20, 200, 50}, 7, 40 << 16 | 30);
  ToolbarItemInfo unterminated{};
  std::memset(unterminated.normal, 'x', sizeof unterminated.normal);
  SendMessage(toolbar, MSG_TOOLBAR_ADD_ITEM, 0, LPARAM(&unterminated));
  Add(toolbar, 12, "no/such/picture.png");
  Pump();
  const Rect client = ClientOnScreen(1024, 768);
  const testsupport::RgbPicture drawn = Capture(Rect{client.left + 20, client.top + 20, client.left + 100,
                                                     client.top + 50});
  HWND empty = Make("toolbar", 0, "", {20, 60, 200, 90}, 8, 40 << 16 | 30);
  Pump();
  EXPECT_EQ(Capture(Rect{client.left + 20, client.top + 60, client.left + 100, client.top + 90}).rgb, drawn.rgb)
      << "nothing drawn for either";
  DestroyWindow(empty);
}

}  // namespace
