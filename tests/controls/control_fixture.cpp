/*
 * Gives the control tests a running toolkit with the built-in classes, a main window and helpers
 * to create controls and read back their effects. The session is made once per suite, the main
 * window once per test. Controls made by Make are children of main_, and their commands arrive
 * there, where Commands picks them out of the message log.
 */
#include "controls/control_fixture.h"

#include "controls/builtin_controls.h"
#include "controls/control_conventions.h"
#include "support/screen_area.h"

// The built-in classes register at start-up.
void ControlTest::SetUpTestSuite() {
  session_ = new GuiSession(
      1, [](StartupSteps& steps) { steps.RegisterBuiltinControls = [] { return RegisterBuiltinControls() == 1; }; });
}

void ControlTest::SetUp() {
  GuiSessionTest::SetUp();
  ShowCursor(0);  // kept out of the pictures
  main_ = MakeMainWindow(Rect{0, 0, 1024, 768});
  ASSERT_NE(main_, HWND_INVALID);
  SetWindowBkColor(main_, WinElementColors[WE_bkc_control_normal]);
  InvalidateRect(main_, nullptr, 1);
  Pump();
  // Cleared after pumping, so a test does not see the messages of its own window's creation.
  message_log().clear();
}

void ControlTest::TearDown() {
  DestroyAndCleanUp(main_);
  ShowCursor(1);
}

HWND ControlTest::Make(const char* class_name, DWORD style, const char* caption, const Rect& r, int id, LPARAM data,
                       DWORD ex_style) {
  HWND control = CreateWindowEx(class_name, caption, STYLE_VISIBLE | style, ex_style, id, r.left, r.top,
                                r.right - r.left, r.bottom - r.top, main_, data);
  EXPECT_NE(control, HWND_INVALID) << class_name;
  return control;
}

std::vector<Command> ControlTest::Commands() {
  Pump();
  std::vector<Command> found;
  // take empties the log, so other messages are dropped too. A wParam of 0x00030007 splits into
  // code 3 and id 7.
  for (const LoggedMessage& m : message_log().take())
    if (m.window == main_ && m.message == MSG_ITEM_COMMAND)
      found.push_back(Command{HWND(m.lParam), int(m.wParam >> 16), int(m.wParam & 0xFFFF)});
  return found;
}

bool ControlTest::NeedsPaint(HWND control) {
  Rect r{};
  GetUpdateRect(control, &r);
  return r.right > r.left && r.bottom > r.top;
}

testsupport::RgbPicture ControlTest::CaptureScreen(const Rect& screen) { return testsupport::screen_area(screen); }

Rect ControlTest::ClientOnScreen(int width, int height) const {
  int x = 0, y = 0;
  ClientToScreen(main_, &x, &y);
  return Rect{x, y, x + width, y + height};
}
