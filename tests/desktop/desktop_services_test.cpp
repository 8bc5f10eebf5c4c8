// The desktop's services: moving, enabling, floating controls, the
// background picture and the painting of what windows leave uncovered.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "desktop/desktop_fixture.h"
#include "host/offscreen.h"
#include "support/desktop_check.h"
#include "window/desktop_handlers.h"

namespace desktop_test {
namespace {

constexpr DWORD kPagePixel = 0x123456;  // what MakeMainWindow pages are filled with
constexpr DWORD kListPixel = 0x00AA00;  // the logging class's background
constexpr int kApp = MSG_FIRST_APP_MESSAGE + 1;

// Masks the pixel to its low 24 bits, so that it compares equal to the colour constants above
// whatever the top byte holds.
uint32_t At(int x, int y) { return host::OffscreenBackend::active()->pixel(x, y) & 0xFFFFFF; }

std::vector<LoggedMessage> Only(const std::vector<LoggedMessage>& heard, int message) {
  std::vector<LoggedMessage> got;
  for (const LoggedMessage& m : heard)
    if (m.message == message) got.push_back(m);
  return got;
}

using DesktopServicesTest = DesktopTest;

TEST_F(DesktopServicesTest, AMoveDropsThePointerMovesAtTheHeadOfTheQueue) {
  HWND page = Make(Rect{100, 100, 300, 300});
  Settle();
  message_log().clear();
  // The posting order is the point: two moves, then kApp, then a third move. MoveWindow discards
  // the run of moves up to the first message of another kind, so moves 1 and 2 go while kApp and
  // move 3 are still delivered.
  PostMessage(page, MSG_POINTER_MOVED, 1, MAKE_POINT_PARAM(10, 10));
  PostMessage(page, MSG_POINTER_MOVED, 2, MAKE_POINT_PARAM(20, 20));
  PostMessage(page, kApp, 0, 0);
  PostMessage(page, MSG_POINTER_MOVED, 3, MAKE_POINT_PARAM(30, 30));
  MoveWindow(page, 400, 100, 200, 200, 0);
  Settle();
  std::vector<LoggedMessage> moves = Only(Heard(page), MSG_POINTER_MOVED);
  ASSERT_EQ(moves.size(), 1u) << "the two stale moves at the head are gone";
  EXPECT_EQ(moves[0].wParam, 3u) << "a move behind another message stays";
  EXPECT_EQ(Only(Heard(page), kApp).size(), 1u);
}

TEST_F(DesktopServicesTest, DisablingLeavesNoActiveWindowAndEnablingActivatesNothing) {
  // Both cases expect no active window after the disabling, even when the disabled page lay below
  // the active one.
  struct Case {
    const char* name;
    bool disable_the_active_one;
  } cases[] = {{"the active page", true}, {"a page below it", false}};
  for (const Case& c : cases) {
    HWND lower = Make(Rect{0, 0, 200, 200});
    HWND upper = Make(Rect{100, 100, 300, 300});
    ASSERT_EQ(GetActiveWindow(), upper) << c.name;
    HWND target = c.disable_the_active_one ? upper : lower;
    // EnableWindow returns the state before the call: 1 for the first disabling, 0 when the page
    // is already disabled, and 0 again when it is enabled from there.
    EXPECT_EQ(EnableWindow(target, 0), 1) << c.name << ": it was enabled";
    EXPECT_EQ(GetActiveWindow(), 0u) << c.name;
    EXPECT_EQ(EnableWindow(target, 0), 0) << c.name << ": already disabled";
    EXPECT_EQ(EnableWindow(target, 1), 0) << c.name;
    EXPECT_EQ(IsWindowEnabled(target), 1) << c.name;
    EXPECT_EQ(GetActiveWindow(), 0u) << c.name << ": enabling activates nothing";
    // Destroys this case's two pages, so that the next case starts with none and its own upper
    // page becomes the active one.
    TearDown();
  }
}

TEST_F(DesktopServicesTest, AFloatingControlShowsAboveEveryWindowAndTakesItsPagesPointer) {
  HWND page = Make(Rect{100, 100, 400, 400});
  HWND over = Make(Rect{300, 300, 600, 600});
  RegisterLoggingClass("floatlist");
  // Reaches out of its page, under the other page.
  HWND list = CreateWindowEx("floatlist", "", STYLE_CHILD, EXSTYLE_FLOATING, 1, 150, 250, 250, 200, page, 0);
  ASSERT_NE(list, HWND_INVALID);
  Settle();
  // The list was created at (150, 250) inside a page at (100, 100) and measures 250 by 200, so on
  // screen it spans x 250 to 500 and y 350 to 550. The point (450, 500) lies in both the list and
  // the other page; (260, 540) lies in the list but outside both pages. The list has no visible
  // style yet, so the other page still shows.
  ASSERT_EQ(At(450, 500), kPagePixel) << "the other page is on top before";

  ShowWindow(list, SHOW_CMD_SHOW);
  Settle();
  EXPECT_EQ(StackingOrder().front(), list);
  EXPECT_EQ(At(450, 500), kListPixel) << "over the other page";
  EXPECT_EQ(At(260, 540), kListPixel) << "outside its page";
  EXPECT_EQ(GetActiveWindow(), over) << "showing a list activates nothing";
  EXPECT_EQ(RegionsFault(), "");

  message_log().clear();
  Pointer(MSG_LEFT_BUTTON_PRESSED, 450, 500, 0x1000);
  Pointer(MSG_LEFT_BUTTON_RELEASED, 450, 500);
  Settle();
  // With the list's corner at (250, 350) on screen, the press at (450, 500) must arrive as (200,
  // 150).
  std::vector<LoggedMessage> presses = Only(Heard(list), MSG_LEFT_BUTTON_PRESSED);
  ASSERT_EQ(presses.size(), 1u);
  EXPECT_EQ(presses[0].lParam, MAKE_POINT_PARAM(450 - 250, 500 - 350)) << "in the list's client coordinates";
  for (const LoggedMessage& m : Heard(over))
    EXPECT_FALSE(m.message <= MSG_WHEEL_UP || (m.message >= MSG_RAW_LEFT_PRESSED && m.message <= MSG_RAW_WHEEL_UP))
        << "the page under the list hears no pointer: " << m.message;

  ShowWindow(list, SHOW_CMD_HIDE);
  Settle();
  EXPECT_EQ(At(450, 500), kPagePixel) << "the page under it paints again";
  EXPECT_NE(At(260, 540), kListPixel) << "the desktop paints again";
  EXPECT_EQ(RegionsFault(), "");
}

TEST_F(DesktopServicesTest, PixelsAHiddenWindowUncoversShowTheDesktopAgain) {
  auto* frame = host::OffscreenBackend::active();
  ASSERT_NE(frame, nullptr);
  // The desktop is painted before the reference picture is taken, so that the picture holds the
  // bare desktop to compare with later.
  SendMessage(__gui_hwnd_desktop, MSG_DESK_ERASE, 0, 0);
  const std::vector<uint8_t> desktop = frame->rgb();
  const int width = frame->format().width;
  HWND page = Make(Rect{200, 200, 400, 300});
  Settle();
  ASSERT_EQ(At(300, 250), kPagePixel);
  ShowWindow(page, SHOW_CMD_HIDE);
  Settle();
  const std::vector<uint8_t> after = frame->rgb();
  int differing = 0;
  // The scan reaches ten pixels past the page on each side, so leftovers just outside its edges
  // are found as well.
  for (int y = 190; y < 310; ++y)
    for (int x = 190; x < 410; ++x) {
      // The picture has three bytes per pixel and rows that follow each other without padding.
      size_t at = (size_t(y) * width + x) * 3;
      // The counter is raised only for a pixel that differs, and its old value is 0 only once. The
      // first stale pixel is reported by position and the rest are just counted, instead of one
      // failure for each.
      if (std::memcmp(&after[at], &desktop[at], 3) != 0 && differing++ == 0)
        ADD_FAILURE() << "first stale pixel at " << x << "," << y;
    }
  EXPECT_EQ(differing, 0);
}

TEST_F(DesktopServicesTest, AScreenRepaintRedrawsTheWindowsItMeetsOrAllForEqualEdges) {
  HWND left = Make(Rect{0, 0, 200, 200});
  HWND right = Make(Rect{400, 0, 600, 200});
  // The last two rows have no area and touch neither page, yet both pages are redrawn: a request
  // whose opposite edges are equal means the whole screen. The third row does have an area,
  // between x 250 and 350, and since it meets no page it redraws none.
  struct Case {
    const char* name;
    Rect request;
    bool left_redrawn, right_redrawn;
  } cases[] = {
      {"a corner of the left page", {10, 10, 100, 100}, true, false},
      {"across both", {150, 50, 450, 60}, true, true},
      {"between them", {250, 0, 350, 300}, false, false},
      {"equal left and right", {300, 10, 300, 20}, true, true},
      {"equal top and bottom", {700, 500, 800, 500}, true, true},
  };
  for (const Case& c : cases) {
    Settle();
    message_log().clear();
    const Rect& r = c.request;
    // The rectangle travels as two packed points, left and top in wParam, right and bottom in
    // lParam. It is sent and not posted, which is what keeps the rectangle.
    SendMessage(__gui_hwnd_desktop, MSG_DRAW_CLIENT, MAKE_POINT_PARAM(r.left, r.top),
                MAKE_POINT_PARAM(r.right, r.bottom));
    Settle();
    EXPECT_EQ(Got(left, MSG_DRAW_FRAME), c.left_redrawn) << c.name;
    EXPECT_EQ(Got(right, MSG_DRAW_FRAME), c.right_redrawn) << c.name;
  }
  // Posted, the request is the paint flag, which carries no rectangle.
  Settle();
  message_log().clear();
  // This rectangle would meet the left page alone, so the redraw of the right one shows that it
  // was lost on the way.
  PostMessage(__gui_hwnd_desktop, MSG_DRAW_CLIENT, MAKE_POINT_PARAM(10, 10), MAKE_POINT_PARAM(100, 100));
  // The paint flag comes after posted messages: the desktop takes it before
  // the settling marker only once nothing else waits in its queue.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (HavePendingMessage(__gui_hwnd_desktop) && std::chrono::steady_clock::now() < deadline)
    std::this_thread::yield();
  Settle();
  EXPECT_TRUE(Got(left, MSG_DRAW_FRAME));
  EXPECT_TRUE(Got(right, MSG_DRAW_FRAME));
}

TEST(BackgroundPicturePlacement, EachPositionWordPutsThePictureInItsPlace) {
  // The odd picture size makes the centring inexact: (1024 - 101) / 2 is 461.5 and (768 - 51) / 2
  // is 358.5, which the table expects as 461 and 358.
  constexpr int W = 1024, H = 768, w = 101, h = 51;
  struct Case {
    const char* position;
    int code;
    Point at;
  } cases[] = {
      {nullptr, 0, {461, 358}},  // a missing key means the centre; halves rounded down
      {"center", 0, {461, 358}},
      {"upleft", 1, {0, 0}},
      {"downleft", 2, {0, H - h}},
      {"upright", 3, {W - w, 0}},
      {"downright", 4, {W - w, H - h}},
      {"upcenter", 5, {461, 0}},
      {"downcenter", 6, {461, H - h}},
      {"vcenterleft", 7, {0, 358}},
      {"vcenterright", 8, {W - w, 358}},
      {"none", -1, {}},
      {"tiled", -1, {}},
  };
  for (const Case& c : cases) {
    const char* name = c.position ? c.position : "(missing)";
    // Starts from a point no row expects, so a call that returns the right code without writing
    // the position still fails. For a negative code the position is not looked at.
    Point at{-99, -99};
    EXPECT_EQ(BackgroundPicturePlacement(c.position, W, H, w, h, &at), c.code) << name;
    if (c.code < 0) continue;
    EXPECT_EQ(at.x, c.at.x) << name;
    EXPECT_EQ(at.y, c.at.y) << name;
  }
  Point at{};
  // A picture larger than the screen gives negative halves: (1024 - 1027) / 2 is -1.5 and must
  // become -2, and (768 - 769) / 2 is -0.5 and must become -1. Plain integer division would give
  // -1 and 0.
  BackgroundPicturePlacement("center", W, H, W + 3, H + 1, &at);
  EXPECT_EQ(at.x, -2) << "toward minus infinity";
  EXPECT_EQ(at.y, -1);
}

}  // namespace
}  // namespace desktop_test
