/*
 * Checks the arithmetic that ties message numbers together: subtracting one fixed offset from a
 * raw pointer message gives the client message, and subtracting another gives the frame message.
 * It also keeps the toolkit's numbers out of the application range.
 */
#include <gtest/gtest.h>

#include "lumgui.h"

namespace {

TEST(MessageNumbers, RawPointerMessagesMapToClientAndFrameMessages) {
  struct Case {
    int raw, client, frame;
  } cases[] = {
      {MSG_RAW_LEFT_PRESSED, MSG_LEFT_BUTTON_PRESSED, MSG_FRAME_LEFT_PRESSED},
      {MSG_RAW_LEFT_RELEASED, MSG_LEFT_BUTTON_RELEASED, MSG_FRAME_LEFT_RELEASED},
      {MSG_RAW_LEFT_DOUBLE_CLICK, MSG_LEFT_BUTTON_DOUBLE_CLICK, MSG_FRAME_LEFT_DOUBLE_CLICK},
      {MSG_RAW_POINTER_MOVED, MSG_POINTER_MOVED, MSG_FRAME_POINTER_MOVED},
      {MSG_RAW_RIGHT_PRESSED, MSG_RIGHT_BUTTON_PRESSED, MSG_FRAME_RIGHT_PRESSED},
      {MSG_RAW_RIGHT_RELEASED, MSG_RIGHT_BUTTON_RELEASED, MSG_FRAME_RIGHT_RELEASED},
      {MSG_RAW_RIGHT_DOUBLE_CLICK, MSG_RIGHT_BUTTON_DOUBLE_CLICK, MSG_FRAME_RIGHT_DOUBLE_CLICK},
      {MSG_RAW_WHEEL_DOWN, MSG_WHEEL_DOWN, 0},
      {MSG_RAW_WHEEL_UP, MSG_WHEEL_UP, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.raw - MSG_RAW_TO_CLIENT_OFFSET, c.client) << "raw " << c.raw;
    // A frame number of 0 marks the wheel messages, which have no frame counterpart in this table.
    if (c.frame) {
      EXPECT_EQ(c.raw - MSG_RAW_TO_FRAME_OFFSET, c.frame) << "raw " << c.raw;
    }
  }
}

TEST(MessageNumbers, EveryToolkitNumberIsBelowTheApplicationRange) {
  // The bounds leave 0 free, and an application message starting at the first application number
  // cannot collide with a toolkit one.
  for (int number : lumgui_detail::kToolkitMessages) {
    EXPECT_GT(number, 0);
    EXPECT_LT(number, MSG_FIRST_APP_MESSAGE);
  }
  // These literal values are pinned, so renumbering the constants fails here.
  EXPECT_EQ(MSG_STOP_LOOP, 320);
  EXPECT_EQ(MSG_TIMER_FIRED, 324);
  EXPECT_EQ(MSG_DRAW_CLIENT, 177);
}

}  // namespace
