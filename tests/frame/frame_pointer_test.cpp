// The pointer on the frame outside the scroll bars: caption boxes act on a
// press and release over the same box, a double click on the caption asks
// to close, moves set the frame's pointer shape, and leaving the window lets
// the hover child know.
#include <algorithm>

#include "frame/frame_support.h"

namespace frametest {
namespace {

// (100, 100)-(400, 300), caption, border and both boxes: close x 380-395,
// maximise 360-375, minimise 342-357.
class FramePointer : public FrameTest {
 protected:
  static constexpr DWORD kBoxes =
      STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER | STYLE_MAXIMISE_BOX | STYLE_MINIMISE_BOX;
  void SetUp() override {
    FrameTest::SetUp();
    w = Main({100, 100, 400, 300}, kBoxes);
    ASSERT_NE(w, HWND_INVALID);
    // Five rows below the top of the boxes: with a caption 20 high, 100 + 2 + 3 + 5 = 110.
    row = 100 + kBorder + (kBorder + CaptionHeight() - kBoxHeight) / 2 + 5;
    // Making the window logs messages too; they are dropped so that each test sees only what its
    // own input caused.
    message_log().clear();
  }
  // Returns the requests logged for the window in their order and empties the log, so each call
  // covers only what came since the last one.
  std::vector<int> Requests() {
    std::vector<int> found;
    for (int m : message_log().of(w))
      if (m == MSG_CLOSE_REQUEST || m == MSG_MAXIMISE_REQUEST || m == MSG_MINIMISE_REQUEST) found.push_back(m);
    message_log().clear();
    return found;
  }
  HWND w = 0;
  int row = 0;
};

TEST_F(FramePointer, ABoxActsWhenPressedAndReleasedOverIt) {
  // Press and release must be over the same box: pressing close and releasing on maximise asks for
  // neither, and a release on close counts for nothing after a press on the caption.
  const struct {
    const char* name;
    int press_x, release_x;
    std::vector<int> requests;
  } cases[] = {
      {"close", 388, 388, {MSG_CLOSE_REQUEST}},
      {"maximise", 368, 368, {MSG_MAXIMISE_REQUEST}},
      {"minimise", 350, 350, {MSG_MINIMISE_REQUEST}},
      {"close, released on maximise", 388, 368, {}},
      {"caption", 200, 200, {}},
      {"released on close, pressed on the caption", 200, 388, {}},
  };
  for (const auto& c : cases) {
    FrameMessage(w, MSG_FRAME_LEFT_PRESSED, c.press_x, row);
    FrameMessage(w, MSG_FRAME_POINTER_MOVED, c.release_x, row);
    FrameMessage(w, MSG_FRAME_LEFT_RELEASED, c.release_x, row);
    EXPECT_EQ(Requests(), c.requests) << c.name;
  }
  FrameMessage(w, MSG_FRAME_LEFT_RELEASED, 388, row);
  EXPECT_TRUE(Requests().empty()) << "a release without its press";
}

TEST_F(FramePointer, ADoubleClickOnTheCaptionAsksToClose) {
  FrameMessage(w, MSG_FRAME_LEFT_DOUBLE_CLICK, 200, 110);
  EXPECT_EQ(Requests(), std::vector<int>{MSG_CLOSE_REQUEST});
  // x = 100 is the left border, where a double click must not ask to close.
  FrameMessage(w, MSG_FRAME_LEFT_DOUBLE_CLICK, 100, 200);
  EXPECT_TRUE(Requests().empty()) << "on the border";
}

TEST_F(FramePointer, AMoveOverTheFrameAsksForTheFramePointerShape) {
  FrameMessage(w, MSG_FRAME_POINTER_MOVED, 250, 100);
  const std::vector<LoggedMessage> got = message_log().entries(w);
  // The log may hold other messages from the same move, so the shape request is searched for.
  auto shape = std::find_if(got.begin(), got.end(),
                            [](const LoggedMessage& m) { return m.message == MSG_SET_FRAME_POINTER_SHAPE; });
  ASSERT_NE(shape, got.end());
  EXPECT_EQ(shape->wParam, WPARAM(HIT_BORDER_TOP));
  EXPECT_EQ(shape->lParam, MAKE_POINT_PARAM(250, 100));

  message_log().clear();
  FrameMessage(w, MSG_FRAME_LEFT_PRESSED, 388, row);
  FrameMessage(w, MSG_FRAME_POINTER_MOVED, 250, 100);
  const std::vector<int> held = message_log().of(w);
  EXPECT_EQ(std::count(held.begin(), held.end(), MSG_SET_FRAME_POINTER_SHAPE), 0) << "not while a box is held";
  // Released over the border and not over the close box, which ends the press.
  FrameMessage(w, MSG_FRAME_LEFT_RELEASED, 250, 100);
}

TEST_F(FramePointer, LeavingTheWindowTellsTheHoverChild) {
  HWND child = Control(w, {10, 10, 60, 40}, STYLE_VISIBLE);
  ASSERT_NE(child, HWND_INVALID);
  PumpMessages(w);
  // The hover child is set by hand, so the test doesn't depend on an earlier pointer move over the
  // child.
  Record(w)->hover_child = Record(child);
  message_log().clear();
  // The handler is called directly with HIT_OUTSIDE, as (500, 20) lies outside the window.
  HandleFrameMouseMessage(Record(w), MSG_FRAME_POINTER_MOVED, HIT_OUTSIDE, 500, 20);
  // The child's messages are only logged once they are handled, so the queue is run before the log
  // is read.
  PumpMessages(w);
  // The child's own default answers the frame move with a shape request.
  std::vector<LoggedMessage> got = message_log().entries(child);
  std::erase_if(got, [](const LoggedMessage& m) { return m.message == MSG_SET_FRAME_POINTER_SHAPE; });
  // The order matters: first the leave, with wParam 0, then the move with the code and point the
  // parent was given. After that the parent holds no hover child, so a later move outside has none
  // to tell.
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0].message, MSG_POINTER_ENTER_LEAVE);
  EXPECT_EQ(got[0].wParam, 0u);
  EXPECT_EQ(got[1].message, MSG_FRAME_POINTER_MOVED);
  EXPECT_EQ(got[1].wParam, WPARAM(HIT_OUTSIDE));
  EXPECT_EQ(got[1].lParam, MAKE_POINT_PARAM(500, 20));
  EXPECT_EQ(Record(w)->hover_child, nullptr);
}

}  // namespace
}  // namespace frametest
