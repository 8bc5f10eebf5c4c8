/*
 * Checks how an edit's host and style bits decide what kind of edit it is. The windows are bare
 * records built by TestWindows, without a running toolkit: a main window, a host control in it and
 * the edit in the host. The tests set class entries and styles on these records directly and then
 * ask the query functions through handles.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "lumgui.h"
#include "support/window_records.h"
#include "window/control_class.h"

namespace {

ControlClassEntry ClassNamed(const char* name) {
  // The entry starts zeroed and the copy stops one byte short, so the name is terminated even when
  // it is cut.
  ControlClassEntry entry{};
  std::strncpy(entry.name, name, sizeof entry.name - 1);
  return entry;
}

class EditHostTest : public ::testing::Test {
 protected:
  // An edit inside a control of the given class and style, in a main window.
  HWND EditIn(ControlClassEntry* host_class, DWORD host_style, DWORD edit_style = 0) {
    ControlWindow* host = windows.Control(main, {0, 0, 50, 20}, {0, 0, 50, 20});
    // May be null, which stands for a host without a class.
    host->class_entry = host_class;
    host->style |= host_style;
    ControlWindow* edit = windows.Control(host, {0, 0, 40, 20}, {0, 0, 40, 20});
    edit->class_entry = &sledit;
    edit->style |= edit_style;
    return Handle(edit);
  }

  // The entries are declared before the windows that point at them and so outlive them. main comes
  // after windows because it is made from it.
  ControlClassEntry combobox = ClassNamed("COMBOBOX");
  ControlClassEntry ipedit = ClassNamed("IPEDIT");
  ControlClassEntry container = ClassNamed("CONTAINER");
  ControlClassEntry sledit = ClassNamed("SLEDIT");
  TestWindows windows;
  MainWindow* main = windows.Main({0, 0, 100, 100}, {0, 0, 100, 100});
};

TEST_F(EditHostTest, HostKindsAndStyleTestsOfAnEdit) {
  // A combobox host gives kind 1 with style 0x4 and 3 without it, an ipedit gives 2 and the others
  // 0. In the last row 0x324 is 0x200, 0x100, 0x20 and 0x4 together, so the digits, no-pinyin and
  // password answers are 1 at once.
  struct Case {
    ControlClassEntry* host;
    DWORD host_style;
    DWORD edit_style;
    int kind, plain, digits, no_pinyin, password;
  } cases[] = {
      {&combobox, 0x4, 0, 1, 0, 0, 0, 0},      {&combobox, 0x0, 0, 3, 0, 0, 0, 0},
      {&ipedit, 0x0, 0x200, 2, 0, 1, 0, 0},    {&ipedit, 0x4, 0x1000, 2, 1, 0, 0, 0},
      {&container, 0x4, 0x100, 0, 1, 0, 1, 0}, {nullptr, 0x0, 0x4, 0, 1, 0, 1, 0},
      {nullptr, 0x0, 0x20, 0, 1, 0, 0, 1},     {&combobox, 0x0, 0x324, 3, 0, 1, 1, 1},
  };
  for (const Case& c : cases) {
    HWND edit = EditIn(c.host, c.host_style, c.edit_style);
    const char* name = c.host ? c.host->name : "no class";
    SCOPED_TRACE(::testing::Message() << name << " style " << c.host_style << ", edit style " << c.edit_style);
    EXPECT_EQ(GetEditHostKind(edit), c.kind);
    EXPECT_EQ(IsPlainEdit(edit), c.plain);
    EXPECT_EQ(IsDigitsOnlyEdit(edit), c.digits);
    EXPECT_EQ(IsNoPinyinEdit(edit), c.no_pinyin);
    EXPECT_EQ(IsPasswordEdit(edit), c.password);
  }
  // The style queries must answer 0 for handles without a window behind them.
  for (HWND invalid : {HWND(0), HWND_INVALID}) {
    EXPECT_EQ(IsDigitsOnlyEdit(invalid), 0);
    EXPECT_EQ(IsNoPinyinEdit(invalid), 0);
    EXPECT_EQ(IsPasswordEdit(invalid), 0);
  }
}

TEST_F(EditHostTest, ClassNamesMatchWithoutRegardToCase) {
  ControlClassEntry mixed = ClassNamed("ComboBox");
  EXPECT_EQ(GetEditHostKind(EditIn(&mixed, 0)), 3);
}

// Inside a combobox of style 0x4 an edit is otherwise not plain, as the table above shows; its own
// 0x1000 outweighs the host.
TEST_F(EditHostTest, AnEditOfItsOwnStyleIsPlainWhereverItSits) {
  EXPECT_EQ(IsPlainEdit(EditIn(&combobox, 0x4, 0x1000)), 1);
}

TEST_F(EditHostTest, NoHostForMainWindowsInvalidHandlesAndStaleParents) {
  ControlWindow* direct = windows.Control(main, {0, 0, 10, 10}, {0, 0, 10, 10});
  EXPECT_EQ(GetEditHostKind(Handle(direct)), 0) << "parent is a main window";
  EXPECT_EQ(GetEditHostKind(Handle(main)), 0) << "parent is 0";
  EXPECT_EQ(GetEditHostKind(0), 0);
  EXPECT_EQ(GetEditHostKind(HWND_INVALID), 0);

  HWND edit = EditIn(&combobox, 0);
  // The host is fetched through the edit before it goes. The edit's handle is asked again
  // afterwards, when its parent is no longer a live window.
  ControlWindow* host = static_cast<ControlWindow*>(registered_window(edit)->parent);
  windows.Destroy(host);
  EXPECT_EQ(GetEditHostKind(edit), 0) << "a destroyed host is no host";
}

}  // namespace
