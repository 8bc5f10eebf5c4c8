// The export-menu searches over the application fixture: steps that run
// inside whatever modal dialog runs next once a condition holds, pointer
// and key input through the off-screen host, and the state the searches
// leave behind put back after each test.
#pragma once
#include <functional>
#include <string>

#include "appsupport/app_fixture.h"
#include "host/offscreen.h"

class ExportSearchTest : public AppGuiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Runs step in the next message loop once ready() holds (checked again
  // and again while other loops run).
  void when(std::function<bool()> ready, std::function<void()> step);
  // Whether every step ran.
  bool steps_done() const;

  // A press in the middle of the control, held until the control captured
  // the pointer, and the release; false when it never did.
  bool click(HWND control);
  void press_key(int code);
  // The text of the dialog's child.
  static std::string text_of(HWND dialog, int id);
  static bool visible(HWND dialog, int id);
  static bool enabled(HWND dialog, int id);
  static HWND focus_of(HWND dialog) { return GetFocusChild(dialog); }
  static bool live(HWND window) { return window != 0 && window != HWND_INVALID && IsWindow(window); }
  // The window a modal dialog over host opened, or 0.
  static HWND over(HWND host);

  host::OffscreenBackend* host_ = nullptr;
};

// The picture at the screen rectangle of a window.
testsupport::RgbPicture window_picture(HWND window);
