// The real "static" and "button" classes in a running toolkit: one main
// window for the controls of a test, their notifications recorded through
// the parent's queue, and pictures of the off-screen frame.
#pragma once
#include <string>
#include <vector>

#include "support/gui_session.h"
#include "support/reference_picture.h"

struct Command {
  HWND control;
  int code;
  int id;
  bool operator==(const Command&) const = default;
};

class ControlTest : public GuiSessionTest {
 protected:
  static void SetUpTestSuite();
  void SetUp() override;
  void TearDown() override;

  // A visible control of the main window.
  HWND Make(const char* class_name, DWORD style, const char* caption, const Rect& r, int id = 7, LPARAM data = 0,
            DWORD ex_style = 0);
  // Dispatches what is waiting, paints included.
  void Pump() { PumpMessages(main_); }
  // The MSG_ITEM_COMMANDs the main window got since the last call.
  std::vector<Command> Commands();
  // Whether the control has something left to paint.
  static bool NeedsPaint(HWND control);
  // The screen area as a picture (screen coordinates).
  static testsupport::RgbPicture Capture(const Rect& screen) { return CaptureScreen(screen); }

 public:
  static testsupport::RgbPicture CaptureScreen(const Rect& screen);

 protected:
  // The main window's client area in screen coordinates.
  Rect ClientOnScreen(int width, int height) const;

  HWND main_ = 0;
};
