// Per-window element data (metric and colour overrides) and the extended
// style setter, on main-window and control records.
#include <gtest/gtest.h>

#include "lumgui.h"
#include "support/window_records.h"
#include "window/control_classes.h"

namespace {

class WindowElementDataTest : public ::testing::Test {
 protected:
  void TearDown() override {
    FreeWindowElementData(Handle(control));
    FreeWindowElementData(Handle(main));
  }

  // A record that is not a live main window or control.
  HWND Desktop() {
    MainWindow* record = windows.Main({0, 0, 10, 10}, {0, 0, 10, 10});
    record->kind = kKindDesktop;
    return Handle(record);
  }
  HWND Destroyed() {
    MainWindow* record = windows.Main({0, 0, 10, 10}, {0, 0, 10, 10});
    windows.Destroy(record);
    return Handle(record);
  }
  HWND Unregistered() {
    ControlWindow* record = windows.Control(main, {0, 0, 5, 5}, {0, 0, 5, 5});
    windows.Destroy(record);
    return Handle(record);
  }

  TestWindows windows;
  MainWindow* main = windows.Main({0, 0, 100, 100}, {0, 0, 100, 100});
  ControlWindow* control = windows.Control(main, {10, 10, 50, 30}, {0, 0, 40, 20});
};

TEST_F(WindowElementDataTest, StoreAddsThenKeepsThenReplaces) {
  HWND window = Handle(control);
  DWORD old_value = 0xDEAD;
  EXPECT_EQ(StoreWindowElementData(window, 0x123456, kElementColor, 23, &old_value), 1);
  EXPECT_EQ(StoreWindowElementData(window, 0x123456, kElementColor, 23, &old_value), 2);
  EXPECT_EQ(StoreWindowElementData(window, 0x654321, kElementColor, 23, &old_value), 0);
  EXPECT_EQ(old_value, 0x123456u);

  DWORD value = 0;
  EXPECT_EQ(FindWindowElementData(window, 23, kElementColor, &value), 0);
  EXPECT_EQ(value, 0x654321u);
}

TEST_F(WindowElementDataTest, NodesAreKeptByKindAndIndex) {
  HWND window = Handle(main);
  EXPECT_EQ(StoreWindowElementData(window, 7, kElementMetric, 5, nullptr), 1);
  EXPECT_EQ(StoreWindowElementData(window, 0xFF00FF, kElementColor, 5, nullptr), 1);
  EXPECT_EQ(StoreWindowElementData(window, 9, kElementMetric, 30, nullptr), 1);
  EXPECT_EQ(StoreWindowElementData(window, 11, kElementMetric, 5, nullptr), 0);

  struct Case {
    int kind, index, code;
    DWORD value;
  } cases[] = {
      {kElementMetric, 5, 0, 11},      {kElementColor, 5, 0, 0xFF00FF}, {kElementMetric, 30, 0, 9},
      {kElementColor, 30, -3, 0xBEEF}, {kElementMetric, 6, -3, 0xBEEF}, {kElementColor, 97, -3, 0xBEEF},
  };
  for (const Case& c : cases) {
    DWORD value = 0xBEEF;
    EXPECT_EQ(FindWindowElementData(window, c.index, c.kind, &value), c.code) << c.kind << "/" << c.index;
    EXPECT_EQ(value, c.value) << c.kind << "/" << c.index;
  }
  // Each window has a list of its own.
  DWORD value = 0;
  EXPECT_EQ(FindWindowElementData(Handle(control), 5, kElementMetric, &value), -2);
}

TEST_F(WindowElementDataTest, AWindowThatNeverStoredHasNoList) {
  DWORD value = 0xBEEF;
  EXPECT_EQ(FindWindowElementData(Handle(main), 0, kElementMetric, &value), -2);
  EXPECT_EQ(FindWindowElementData(Handle(control), 23, kElementColor, &value), -2);
  EXPECT_EQ(value, 0xBEEFu);
}

TEST_F(WindowElementDataTest, FreeDropsTheListAndANewStoreStartsAnother) {
  HWND window = Handle(control);
  ASSERT_EQ(StoreWindowElementData(window, 1, kElementColor, 3, nullptr), 1);
  ASSERT_EQ(StoreWindowElementData(window, 2, kElementMetric, 4, nullptr), 1);
  EXPECT_EQ(FreeWindowElementData(window), 0);
  EXPECT_EQ(control->element_data, nullptr);
  DWORD value = 0;
  EXPECT_EQ(FindWindowElementData(window, 3, kElementColor, &value), -2);
  EXPECT_EQ(FreeWindowElementData(window), 0);

  EXPECT_EQ(StoreWindowElementData(window, 1, kElementColor, 3, nullptr), 1);
  EXPECT_EQ(FindWindowElementData(window, 4, kElementMetric, &value), -3);
}

TEST_F(WindowElementDataTest, EveryCallAnswersNoWindowForAnInvalidHandle) {
  struct Case {
    const char* what;
    HWND window;
  } cases[] = {
      {"none", 0},
      {"invalid", HWND_INVALID},
      {"desktop", Desktop()},
      {"destroyed main window", Destroyed()},
      {"unregistered control", Unregistered()},
  };
  for (const Case& c : cases) {
    DWORD value = 0;
    EXPECT_EQ(StoreWindowElementData(c.window, 1, kElementColor, 1, &value), -1) << c.what;
    EXPECT_EQ(FindWindowElementData(c.window, 1, kElementColor, &value), -1) << c.what;
    EXPECT_EQ(FreeWindowElementData(c.window), -1) << c.what;
  }
}

TEST_F(WindowElementDataTest, ExtendedStyleIsReplacedOnMainWindowsAndControlsOnly) {
  main->ex_style = EXSTYLE_OWN_DC | EXSTYLE_TRANSPARENT;
  EXPECT_EQ(SetWindowExStyle(Handle(main), EXSTYLE_ANY_OUTPUT), 1);
  EXPECT_EQ(main->ex_style, EXSTYLE_ANY_OUTPUT);
  EXPECT_EQ(SetWindowExStyle(Handle(control), EXSTYLE_TRANSPARENT | EXSTYLE_FLOATING), 1);
  EXPECT_EQ(control->ex_style, EXSTYLE_TRANSPARENT | EXSTYLE_FLOATING);
  EXPECT_EQ(SetWindowExStyle(Handle(control), 0), 1);
  EXPECT_EQ(control->ex_style, 0u);

  HWND desktop = Desktop();
  for (HWND window : {HWND{0}, HWND_INVALID, desktop, Destroyed(), Unregistered()})
    EXPECT_EQ(SetWindowExStyle(window, EXSTYLE_PREVIEW), 0) << window;
  EXPECT_EQ(registered_window(desktop)->ex_style, 0u);
}

}  // namespace
