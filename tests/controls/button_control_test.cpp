// The button's answers, state changes and notifications, and the check
// mark it builds.
#include <gtest/gtest.h>

#include "controls/control_conventions.h"
#include "controls/control_fixture.h"
#include "lumgui.h"

namespace {

// Drives button controls with messages and compares three things: the answer to the message, the
// state read back afterwards, and the commands that reached the main window. Most of the tests
// walk a table of cases, making a button for a row and destroying it before the next. Commands and
// Codes serve the pending messages and empty the log, so a call returns just what came since the
// last one, and a call whose result is ignored discards the commands caused by setting up.
class ButtonTest : public ControlTest {
 protected:
  HWND Button(DWORD style, const char* caption = "Apply", const Rect& r = Rect{20, 20, 140, 48}) {
    return Make("button", style, caption, r);
  }
  static int Status(HWND b) { return int(SendMessage(b, MSG_BTN_GET_STATE, 0, 0)); }
  // A left press at a client point and a release at another, as the
  // window manager delivers them to the capturing button.
  void Click(HWND b, Point press, Point release) {
    // ClientToScreen converts in place and the messages carry screen coordinates, y in the high 16
    // bits and x in the low ones. The release point therefore has to be loaded afresh below.
    int x = press.x, y = press.y;
    ClientToScreen(b, &x, &y);
    SendMessage(b, MSG_LEFT_BUTTON_PRESSED, 0, LPARAM(y) << 16 | LPARAM(x));
    x = release.x, y = release.y;
    ClientToScreen(b, &x, &y);
    SendMessage(b, MSG_LEFT_BUTTON_RELEASED, 0, LPARAM(y) << 16 | LPARAM(x));
  }
  // Drops the control and the id, so it suits tests where a single button reports. It empties the
  // log just as Commands does.
  std::vector<int> Codes() {
    std::vector<int> codes;
    for (const Command& c : Commands()) codes.push_back(c.code);
    return codes;
  }
};

// The answer depends on the kind, and the self-toggling and plain variants of a box share it.
// Adding 0x900 to the default push button's style moves its answer from 0x100 to 0x1000.
TEST_F(ButtonTest, KeyHandlingAnswersByKind) {
  struct Case {
    DWORD style;
    LRESULT answer;
  } cases[] = {
      {BUTTON_STYLE_PUSH, 0x200},
      {BUTTON_STYLE_ARROW, 0x200},
      {BUTTON_STYLE_PUSH_HILITE, 0x200},
      {BUTTON_STYLE_DEFAULT_PUSH, 0x100},
      {BUTTON_STYLE_DEFAULT_PUSH | 0x900, 0x1000},
      {BUTTON_STYLE_CHECKBOX, 0x2008},
      {BUTTON_STYLE_AUTO_CHECKBOX, 0x2008},
      {BUTTON_STYLE_ONOFF_THREE_STATE, 0x2008},
      {BUTTON_STYLE_ONOFF, 0x2008},
      {BUTTON_STYLE_RADIO, 0x2400},
      {BUTTON_STYLE_AUTO_RADIO, 0x2400},
      {BUTTON_STYLE_THREE_STATE, 0x800},
      {BUTTON_STYLE_AUTO_THREE_STATE, 0x800},
      {BUTTON_STYLE_PICTURE_PUSH, 0},
      {BUTTON_STYLE_PICTURE_FRAME, 0},
      {BUTTON_STYLE_SKINNED, 0},
  };
  for (const Case& c : cases) {
    HWND b = Button(BUTTON_STYLE_NOTIFY | c.style);
    EXPECT_EQ(SendMessage(b, MSG_QUERY_KEY_HANDLING, 0, 0), c.answer) << std::hex << c.style;
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, SetCheckFollowsTheKindAndTheEnabledState) {
  struct Case {
    const char* name;
    DWORD style;
    int before;
    bool disabled;
    WPARAM asked;
    LRESULT after;
  } cases[] = {
      {"disabled auto check box keeps its state", BUTTON_STYLE_AUTO_CHECKBOX, 1, true, 0, 1},
      {"enabled auto check box", BUTTON_STYLE_AUTO_CHECKBOX, 1, false, 0, 0},
      {"radio takes the low bit", BUTTON_STYLE_RADIO, 0, false, 3, 1},
      {"disabled three-state box changes", BUTTON_STYLE_THREE_STATE, 0, true, 2, 2},
      {"three-state box refuses 3", BUTTON_STYLE_THREE_STATE, 1, false, 3, 1},
      {"auto three-state refuses 3", BUTTON_STYLE_AUTO_THREE_STATE, 2, false, 3, 2},
      {"three-state switch", BUTTON_STYLE_ONOFF_THREE_STATE, 0, false, 2, 2},
      {"push button has none", BUTTON_STYLE_PUSH, 0, false, 1, 0},
  };
  for (const Case& c : cases) {
    HWND b = Button(c.style);
    // The starting value is set while the button is still enabled, because a disabled auto check
    // box would refuse it.
    SendMessage(b, MSG_BTN_SET_CHECK, c.before, 0);
    SendMessage(b, MSG_BTN_SET_PUSHED, 1, 0);
    // Read before the button is disabled, so the comparison below also requires that disabling
    // leaves the status word alone.
    const LRESULT status = Status(b);
    if (c.disabled) SendMessage(b, MSG_SET_ENABLED, 0, 0);
    EXPECT_EQ(SendMessage(b, MSG_BTN_SET_CHECK, c.asked, 0), status) << c.name << ": the old status word";
    // A refused value leaves the old one in place, while a radio button masks what it is given: 3
    // & 1 is 1.
    EXPECT_EQ(SendMessage(b, MSG_BTN_GET_CHECK, 0, 0), c.after) << c.name;
    DestroyWindow(b);
  }
}

// The three-state cycle runs between 0 and 2 and leaves 1 alone. A plain check box keeps its
// value, yet still reports the click, so that its owner can decide.
TEST_F(ButtonTest, ClickCyclesTheSelfTogglingKinds) {
  struct Case {
    const char* name;
    DWORD style;
    int before;
    LRESULT after;
  } cases[] = {
      {"auto three-state at 1 stays", BUTTON_STYLE_AUTO_THREE_STATE, 1, 1},
      {"auto three-state 0 to 2", BUTTON_STYLE_AUTO_THREE_STATE, 0, 2},
      {"auto three-state 2 to 0", BUTTON_STYLE_AUTO_THREE_STATE, 2, 0},
      {"auto check box toggles", BUTTON_STYLE_AUTO_CHECKBOX, 1, 0},
      {"switch toggles", BUTTON_STYLE_ONOFF, 0, 1},
      {"plain check box stays", BUTTON_STYLE_CHECKBOX, 1, 1},
  };
  for (const Case& c : cases) {
    HWND b = Button(c.style);
    SendMessage(b, MSG_BTN_SET_CHECK, c.before, 0);
    // Discards what creation and the set-check message caused, so the comparison below sees the
    // click's commands alone.
    Commands();
    SendMessage(b, MSG_BTN_CLICK, 0, 0);
    EXPECT_EQ(SendMessage(b, MSG_BTN_GET_CHECK, 0, 0), c.after) << c.name;
    // Button passes no id, so 7 is the default id from Make. The click is reported although these
    // styles lack BUTTON_STYLE_NOTIFY.
    EXPECT_EQ(Commands(), (std::vector<Command>{{b, NOTIFY_BTN_CLICKED, 7}})) << c.name;
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, PointerPressAndReleaseNotify) {
  HWND b = Button(BUTTON_STYLE_NOTIFY | BUTTON_STYLE_AUTO_CHECKBOX);
  Click(b, Point{10, 10}, Point{10, 12});
  // With the pointer, the release is reported before the click; the keyboard test expects the
  // opposite order.
  EXPECT_EQ(Codes(), (std::vector<int>{NOTIFY_BTN_PUSHED, NOTIFY_BTN_RELEASED, NOTIFY_BTN_CLICKED}));
  EXPECT_EQ(SendMessage(b, MSG_BTN_GET_CHECK, 0, 0), 1);
  EXPECT_EQ(GetCapture(), 0u);

  // The button is 140 - 20 = 120 wide, so x = 300 lies well outside it, while the release still
  // reaches it because the message is sent to it directly.
  Click(b, Point{10, 10}, Point{300, 10});
  EXPECT_EQ(Codes(), (std::vector<int>{NOTIFY_BTN_PUSHED, NOTIFY_BTN_RELEASED})) << "released outside: no click";
  EXPECT_EQ(SendMessage(b, MSG_BTN_GET_CHECK, 0, 0), 1) << "and no change";
  EXPECT_EQ(Status(b) & BUTTON_STATUS_PUSHED, 0);

  HWND quiet = Button(BUTTON_STYLE_PUSH, "Quiet", Rect{20, 60, 140, 88});
  // Without BUTTON_STYLE_NOTIFY the pushed and released codes stay away and the click alone is
  // told.
  Click(quiet, Point{5, 5}, Point{6, 6});
  EXPECT_EQ(Commands(), (std::vector<Command>{{quiet, NOTIFY_BTN_CLICKED, 7}})) << "only the click without notify";
}

// A press and its release posted by the desktop as raw messages while the
// press travels down to a check box inside a container: the release may
// wait at any window on the way when the box takes the pointer, and still
// ticks the box.
TEST_F(ButtonTest, ARawClickTicksANestedCheckBoxWhereverItsReleaseWaits) {
  RegisterControlClass("holder", 0, 0, DefaultControlProc);  // once for the suite's toolkit
  HWND holder = Make("holder", 0, "", Rect{40, 40, 440, 240});
  HWND box =
      CreateWindowEx("button", "DHCP", STYLE_VISIBLE | BUTTON_STYLE_AUTO_CHECKBOX, 0, 9, 100, 50, 200, 30, holder, 0);
  ASSERT_NE(box, HWND_INVALID);
  // The middle of the 200 by 30 box, in its own client coordinates; the raw messages need the same
  // point on the screen.
  int x = 100, y = 15;
  ClientToScreen(box, &x, &y);
  const LPARAM at = LPARAM(y) << 16 | LPARAM(x);
  struct Case {
    const char* name;
    HWND window;  // 0: the release is queued before anything is served
    int message;  // the last message served before the release is queued
  } cases[] = {
      {"both queued at the page", 0, 0},
      {"the page has taken the raw press", main_, MSG_RAW_LEFT_PRESSED},
      {"the page has passed the press to the container", main_, MSG_LEFT_BUTTON_PRESSED},
      {"the container has passed the press to the box", holder, MSG_LEFT_BUTTON_PRESSED},
  };
  for (const Case& c : cases) {
    // The same box serves all four cases, so the tick from the previous one has to go first.
    SendMessage(box, MSG_BTN_SET_CHECK, 0, 0);
    Pump();
    ASSERT_EQ(PostMessage(main_, MSG_RAW_LEFT_PRESSED, 0, at), 0);
    Message msg{};
    // Serves the queue one message at a time until the case's stopping point. Window 0 skips the
    // loop, which leaves press and release queued together. The limit of 100 ends a case whose
    // message never turns up.
    for (int served = 0; c.window && served < 100 && PeekMessage(&msg, main_, 0, 0, 1); ++served) {
      DispatchMessage(&msg);
      // Compared after dispatching, so the named window has already handled the message when the
      // release is queued.
      if (msg.window == c.window && msg.message == c.message) break;
    }
    ASSERT_EQ(PostMessage(main_, MSG_RAW_LEFT_RELEASED, 0, at), 0);
    Pump();
    EXPECT_EQ(SendMessage(box, MSG_BTN_GET_CHECK, 0, 0), 1) << c.name;
    EXPECT_EQ(GetCapture(), 0u) << c.name;
    // If the capture check fails, the pointer must still be free for the next case.
    ReleaseCapture();
  }
}

TEST_F(ButtonTest, KeyReleaseClicksBeforeItReleases) {
  HWND b = Button(BUTTON_STYLE_NOTIFY | BUTTON_STYLE_ONOFF);
  SendMessage(b, MSG_KEY_PRESSED, KEY_CODE_SPACE, 0);
  EXPECT_EQ(Status(b) & BUTTON_STATUS_PUSHED, BUTTON_STATUS_PUSHED);
  SendMessage(b, MSG_KEY_RELEASED, KEY_CODE_SPACE, 0);
  // The click comes before the release here, so a handler of the click runs before the released
  // code is told.
  EXPECT_EQ(Codes(), (std::vector<int>{NOTIFY_BTN_PUSHED, NOTIFY_BTN_CLICKED, NOTIFY_BTN_RELEASED}));
  EXPECT_EQ(SendMessage(b, MSG_BTN_GET_CHECK, 0, 0), 1);

  HWND push = Button(BUTTON_STYLE_NOTIFY | BUTTON_STYLE_PUSH, "Go", Rect{20, 60, 140, 88});
  // Key 147 goes to a push button, which must ignore both halves of the stroke and report nothing.
  SendMessage(push, MSG_KEY_PRESSED, 147, 0);
  SendMessage(push, MSG_KEY_RELEASED, 147, 0);
  EXPECT_TRUE(Codes().empty()) << "key 147 presses only the self-toggling kinds";
}

TEST_F(ButtonTest, HoveringFocusesWithOneNotification) {
  HWND b = Button(BUTTON_STYLE_NOTIFY | BUTTON_STYLE_PUSH);
  // A first parameter of 1 means the pointer enters and 0 that it leaves. Entering alone moves the
  // focus, with no press needed.
  SendMessage(b, MSG_POINTER_ENTER_LEAVE, 1, 0);
  EXPECT_EQ(GetFocusChild(main_), b);
  EXPECT_EQ(Codes(), (std::vector<int>{NOTIFY_BTN_FOCUS_IN}));
  EXPECT_EQ(Status(b) & BUTTON_STATUS_FOCUSED, BUTTON_STATUS_FOCUSED);
}

// The focus a passing pointer takes never ends up out of sight: the control
// that had it gets it back, and a button that was pressed, or that had the
// focus already, or that has no one to give it back to, keeps it and shows it.
TEST_F(ButtonTest, APassingPointerLeavesOneControlFocusedAndShown) {
  struct Case {
    const char* what;
    bool other_focused_first;
    bool button_focused_first;
    bool pressed;
    bool other_disabled_meanwhile;
    bool button_keeps_focus;
    std::vector<int> codes;  // the hovered button's notifications
  } cases[] = {
      {"passing over", true, false, false, false, false, {NOTIFY_BTN_FOCUS_IN, NOTIFY_BTN_FOCUS_OUT}},
      {"pressed on the way",
       true,
       false,
       true,
       false,
       true,
       {NOTIFY_BTN_FOCUS_IN, NOTIFY_BTN_PUSHED, NOTIFY_BTN_RELEASED, NOTIFY_BTN_CLICKED}},
      {"focused already", false, true, false, false, true, {NOTIFY_BTN_FOCUS_IN}},
      {"nothing focused before", false, false, false, false, true, {NOTIFY_BTN_FOCUS_IN}},
      {"the other disabled meanwhile", true, false, false, true, true, {NOTIFY_BTN_FOCUS_IN}},
  };
  for (const Case& c : cases) {
    // The two buttons do not overlap, and both are made anew for a case, so no focus or status
    // carries over from the row before.
    HWND other = Button(BUTTON_STYLE_PUSH, "Cancel", Rect{20, 60, 140, 88});
    HWND b = Button(BUTTON_STYLE_NOTIFY | BUTTON_STYLE_PUSH);
    if (c.other_focused_first) SetFocusChild(other);
    if (c.button_focused_first) SetFocusChild(b);
    Pump();
    // Throws away the codes from the focus set above. The row "focused already" therefore expects
    // a FOCUS_IN that comes from the pointer entering, not from SetFocusChild.
    Codes();
    SendMessage(b, MSG_POINTER_ENTER_LEAVE, 1, 0);
    if (c.pressed) Click(b, Point{5, 5}, Point{5, 5});
    // Disabled after the pointer has entered, when the focus has already moved. On leaving there
    // is then no enabled control to return it to, and the hovered button keeps it.
    if (c.other_disabled_meanwhile) SendMessage(other, MSG_SET_ENABLED, 0, 0);
    SendMessage(b, MSG_POINTER_ENTER_LEAVE, 0, 0);
    Pump();
    const HWND focused = c.button_keeps_focus ? b : other;
    const HWND unfocused = c.button_keeps_focus ? other : b;
    EXPECT_EQ(GetFocusChild(main_), focused) << c.what;
    // Asks the button's own status as well as the parent's record, since the two could disagree
    // and the user sees the former.
    EXPECT_EQ(Status(focused) & BUTTON_STATUS_FOCUSED, BUTTON_STATUS_FOCUSED) << c.what << ": the focus shows";
    EXPECT_EQ(Status(unfocused) & BUTTON_STATUS_FOCUSED, 0) << c.what;
    std::vector<int> codes;
    // Filters by control instead of calling Codes, because two buttons exist here and the expected
    // list covers the hovered one alone.
    for (const Command& command : Commands())
      if (command.control == b) codes.push_back(command.code);
    EXPECT_EQ(codes, c.codes) << c.what;
    DestroyWindow(b);
    DestroyWindow(other);
  }
}

TEST_F(ButtonTest, EnablingToTheSameStateRepaintsNothing) {
  HWND b = Button(BUTTON_STYLE_PUSH);
  HWND s = Make("static", 0, "Label", Rect{20, 60, 140, 80});
  for (HWND control : {b, s}) {
    // Serves the first paint, so that an update region found later can only come from the enabling
    // messages.
    Pump();
    ASSERT_FALSE(NeedsPaint(control));
    EXPECT_EQ(SendMessage(control, MSG_SET_ENABLED, 1, 0), 0);
    EXPECT_FALSE(NeedsPaint(control)) << GetClassName(control);
    // A real change must leave a region to paint, which shows that the check above would have
    // noticed a repaint.
    SendMessage(control, MSG_SET_ENABLED, 0, 0);
    EXPECT_TRUE(NeedsPaint(control)) << GetClassName(control);
    EXPECT_TRUE(GetWindowStyle(control) & STYLE_DISABLED);
  }
}

TEST_F(ButtonTest, ImageMessagesKeepTheImageUnlessOneIsGiven) {
  HWND b = Button(BUTTON_STYLE_PUSH, "Img", Rect{20, 20, 140, 48});
  const auto image = LRESULT(GetStockBitmap("date", -1, -1));
  ASSERT_NE(image, 0);
  int written = 0;
  // Setting returns the previous image: 0 the first time, then the stored one, even when the new
  // image given is 0 and so ignored.
  EXPECT_EQ(SendMessage(b, MSG_BTN_SET_IMAGE, 1, image), 0);
  EXPECT_EQ(SendMessage(b, MSG_BTN_SET_IMAGE, 0, 0), image) << "0 cannot clear it";
  EXPECT_EQ(SendMessage(b, MSG_BTN_GET_IMAGE, WPARAM(&written), 0), image);
  EXPECT_EQ(written, 1);
  // The pointer for the image type is optional; with 0 the image is still returned.
  EXPECT_EQ(SendMessage(b, MSG_BTN_GET_IMAGE, 0, 0), image);
  SendMessage(b, MSG_BTN_SET_IMAGE, 2, 0);
  // Cleared from the earlier 1, so that the last check can tell that a failed query writes
  // nothing.
  written = 0;
  EXPECT_EQ(SendMessage(b, MSG_BTN_GET_IMAGE, WPARAM(&written), 0), 0) << "without the image style";
  EXPECT_EQ(written, 0);
}

TEST_F(ButtonTest, AutoSizeFollowsThePictures) {
  const Bitmap* strip = GetStockBitmap("pushbutton_hilite", 0, 0);
  const Bitmap* onoff = GetStockBitmap("onoff", -1, -1);
  const Bitmap* arrow = GetStockBitmap("button_arrow", 0, 0);
  ASSERT_TRUE(strip && onoff && arrow);
  HDC dc = GetClientDC(0);
  Size caption{};
  // Measures the caption with the toolkit's own text call, so the expected width follows the font
  // in use instead of a fixed number.
  GetTextExtent(dc, "Motion", -1, &caption);
  ReleaseDC(dc);
  struct Case {
    const char* name;
    DWORD style;
    const char* caption;
    int width, height;
  } cases[] = {
      {"push button: the strip's height", BUTTON_STYLE_PUSH | BUTTON_STYLE_AUTO_SIZE, "Apply", 100, int(strip->height)},
      {"push button without auto-size", BUTTON_STYLE_PUSH, "Apply", 100, 20},
      {"picture button without its picture", BUTTON_STYLE_PICTURE_PUSH | BUTTON_STYLE_AUTO_SIZE, "Rec", 100, 20},
      {"switch: one cell and the caption, always", BUTTON_STYLE_ONOFF, "Motion", int(onoff->width) / 2 + caption.cx + 2,
       int(onoff->height) / 2},
      {"switch without caption", BUTTON_STYLE_ONOFF, "", int(onoff->width) / 2, int(onoff->height) / 2},
      {"framed check box keeps its size", BUTTON_STYLE_CHECKBOX | BUTTON_STYLE_AUTO_SIZE | BUTTON_STYLE_FRAMED,
       "Motion", 100, 20},
      {"arrow: one cell", BUTTON_STYLE_ARROW, "", int(arrow->width) / 3, int(arrow->height) / 2},
  };
  for (const Case& c : cases) {
    // The rectangle is 100 by 20, so rows that expect those numbers mean the size was left alone.
    // The onoff picture is cut into 2 by 2 cells and the arrow into 3 by 2, which explains the
    // divisors in the table.
    HWND b = Button(c.style, c.caption, Rect{20, 20, 120, 40});
    Rect r{};
    GetWindowRect(b, &r);
    EXPECT_EQ(r.right - r.left, c.width) << c.name;
    EXPECT_EQ(r.bottom - r.top, c.height) << c.name;
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, NothingIsToldFromADisabledMainWindow) {
  // Static, because a lambda without captures is what converts to a plain function pointer. It is
  // set to 0 again below, as it would keep its count if the test ran twice in one process.
  static int called = 0;
  called = 0;
  HWND b = Button(BUTTON_STYLE_PUSH);
  SetNotificationCallback(b, [](HWND, LPARAM, int, DWORD) -> LRESULT { return ++called; });
  // The main window is disabled, not the button, so the click is handled but must not reach the
  // callback.
  IncludeWindowStyle(main_, STYLE_DISABLED);
  SendMessage(b, MSG_BTN_CLICK, 0, 0);
  ExcludeWindowStyle(main_, STYLE_DISABLED);
  EXPECT_EQ(called, 0);
  SendMessage(b, MSG_BTN_CLICK, 0, 0);
  EXPECT_EQ(called, 1);
  EXPECT_TRUE(Commands().empty()) << "the callback took it";
}

TEST_F(ButtonTest, TheCheckMarkIsTheKeyedPattern) {
  // Twelve rows of sixteen pixels, '#' for black. The size has to match the captured rectangle and
  // both loop limits below.
  static const char* const kRows[12] = {
      "................", "................", "....####........", ".....####.......",
      "......####......", ".......####.....", ".......####.....", "......####......",
      ".....####.......", "....####........", "................", "................",
  };
  // A frame button draws it at 18 pixels from the right when focused.
  HWND b =
      Make("button", BUTTON_STYLE_PICTURE_FRAME, "", Rect{20, 20, 140, 52}, 7, LPARAM(GetStockBitmap("date", -1, -1)));
  SendMessage(b, MSG_FOCUS_GAINED, 0, 0);
  Pump();
  Rect client{};
  GetClientRect(b, &client);
  // Centres the 12 rows: a client area 32 high would put the first at (32 - 12) / 2 = 10.
  int x0 = client.right - 18, y0 = (client.bottom - 12) / 2;
  ClientToScreen(b, &x0, &y0);
  const testsupport::RgbPicture mark = Capture(Rect{x0, y0, x0 + 16, y0 + 12});
  for (int y = 0; y < 12; ++y)
    for (int x = 0; x < 16; ++x) {
      const uint8_t* p = mark.at(x, y);
      // Pixels that are not '#' may have whatever colour the button has there, as long as it is
      // not pure black.
      const bool black = p[0] == 0 && p[1] == 0 && p[2] == 0;
      EXPECT_EQ(black, kRows[y][x] == '#') << x << ", " << y;
    }
}

}  // namespace
