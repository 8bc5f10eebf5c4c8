// The camera pages over the application fixture: the fixture's page stands
// in for the camera menu, modal dialogs are driven from steps inside their
// loops, and what reaches the device's settings store is recorded.
#pragma once
#include <functional>
#include <string>
#include <vector>

#include "appsupport/app_fixture.h"
#include "core/device/camera_records.h"
#include "core/live/mainmenu.h"

struct StoredSettings {
  int channel;
  camera_settings settings;
};
// What reached the settings store since the fixture started.
extern std::vector<StoredSettings> stored_settings;

class CameraPageTest : public AppGuiTest {
 protected:
  void SetUp() override;
  void TearDown() override;

  // The main menu's item that opens the camera menu.
  static constexpr LPARAM kMainMenuCameraItem = MAINMENU_FIRST_ID + 5;

  // Opens a page with the fixture's page as its menu; the page's tab.
  HWND open(HWND (*opener)(HWND menu));
  void close_page();
  // The box call shows, answered with OK: its texts; empty when none came up.
  std::vector<std::string> catch_box(const std::function<void()>& call);
  static bool enabled(HWND parent, int id);
  static bool visible(HWND parent, int id);
  static LPARAM point(int x, int y) { return static_cast<LPARAM>(y) << 16 | static_cast<LPARAM>(x); }
  // The control's rectangle in its parent's client area.
  static Rect rect_of(HWND parent, int id);

  HWND page_window_ = HWND_INVALID;
};
