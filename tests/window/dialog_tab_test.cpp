// Tab in dialogs whose items are not tab stops, and Tab on an item that
// takes the other keys itself.
#include <gtest/gtest.h>

#include "dialog_fakes.h"

namespace dialogtab {
namespace {

// Checks where Tab takes the focus when no item has the tab-stop style, and when the focused item
// takes other keys itself. Each test opens a dialog, puts the focus on item 1 by hand, sends Tab
// to the dialog window and compares the id of the focus child.
constexpr DWORD kShown = STYLE_VISIBLE;

ControlTemplate item(LPARAM id, DWORD style, LPARAM handling = 0) {
  return ControlTemplate{"button", style, 10, static_cast<int>(id) * 30, 80, 26, id, "b", handling, 0};
}

class DialogTabTest : public DialogTest {
 protected:
  void TearDown() override {
    if (dialog_) DestroyMainWindowIndirect(dialog_);
    DialogTest::TearDown();
  }
  void open(const std::vector<ControlTemplate>& controls) {
    DialogTemplate dialog = MakeDialogTemplate(controls);
    dialog_ = CreateMainWindowIndirectParam(&dialog, 0, ScriptedDialogProc, 0);
    ASSERT_NE(dialog_, HWND_INVALID);
  }
  void focus(LPARAM id) { SetFocusChild(GetDlgItem(dialog_, id)); }
  LPARAM focus_id() const {
    HWND focus = GetFocusChild(dialog_);
    return focus ? GetDlgCtrlID(focus) : 0;
  }
  void tab(LPARAM status = 0) { SendMessage(dialog_, MSG_KEY_PRESSED, KEY_CODE_TAB, status); }

  HWND dialog_ = 0;
};

TEST_F(DialogTabTest, WithoutTabStopsTabWalksTheArrowItems) {
  // 2 is a label, 4 disabled: Tab and Shift+Tab pass them as the arrows do.
  open({item(1, kShown), item(2, kShown, KEY_HANDLING_NOT_TARGET), item(3, kShown), item(4, kShown | STYLE_DISABLED),
        item(5, kShown)});
  focus(1);
  struct Step {
    LPARAM status;
    LPARAM focus_after;
  };
  // Tab goes from 1 over 2 to 3, over 4 to 5, then wraps to 1. Shift+Tab takes the same way back:
  // 5, 3, 1.
  const Step steps[] = {{0, 3}, {0, 5}, {0, 1}, {KS_LEFT_SHIFT, 5}, {KS_RIGHT_SHIFT, 3}, {KS_LEFT_SHIFT, 1}};
  for (const Step& s : steps) {
    message_log().clear();
    tab(s.status);
    EXPECT_EQ(focus_id(), s.focus_after) << "status " << s.status;
  }
}

TEST_F(DialogTabTest, TabLeavesAnItemThatTakesTheOtherKeys) {
  struct Case {
    const char* name;
    LPARAM handling;
    LPARAM focus_after;
  };
  // Only KEY_HANDLING_TAB holds Tab. KEY_HANDLING_ALL_KEYS alone lets the focus go on to 2, and
  // both flags together keep it on 1.
  const Case cases[] = {
      {"takes every key", KEY_HANDLING_ALL_KEYS, 2},
      {"takes Enter and Escape", KEY_HANDLING_ENTER_ESCAPE, 2},
      {"takes every key and Tab", KEY_HANDLING_ALL_KEYS | KEY_HANDLING_TAB, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    open({item(1, kShown, c.handling), item(2, kShown)});
    focus(1);
    tab();
    EXPECT_EQ(focus_id(), c.focus_after);
    DestroyMainWindowIndirect(dialog_);
    // Keeps TearDown from destroying the last round's dialog again.
    dialog_ = 0;
  }
}

}  // namespace
}  // namespace dialogtab
