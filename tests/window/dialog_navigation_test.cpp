// Modeless dialogs, the items' look-ups and the default dialog procedure's
// keys and default button, on dialogs whose items answer as real controls.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "dialog_fakes.h"

namespace {

// Checks modeless dialogs from creation to destruction, the functions that find an item by id, tab
// order or group order, and how keys and messages move the focus and the default button. Most
// tests open a dialog, send a message straight to its window and read the result back as the id of
// the focus child. dialog_ holds the one dialog open at a time, which TearDown destroys. A test
// that needs another must destroy the old one before it calls open again, since open overwrites
// the handle.
class DialogNavigationTest : public DialogTest {
 protected:
  void TearDown() override {
    if (dialog_) DestroyMainWindowIndirect(dialog_);
    DialogTest::TearDown();
  }

  // A modeless dialog over the controls; items are named by their ids.
  HWND open(const std::vector<ControlTemplate>& controls, WNDPROC proc = ScriptedDialogProc, LPARAM param = 0) {
    DialogTemplate dialog = MakeDialogTemplate(controls);
    dialog_ = CreateMainWindowIndirectParam(&dialog, 0, proc, param);
    EXPECT_NE(dialog_, HWND_INVALID);
    return dialog_;
  }
  HWND item(LPARAM id) const { return GetDlgItem(dialog_, id); }
  // 0 stands for "no item has the focus", so the dialogs here number their items from 1.
  LPARAM focus_id() const {
    HWND focus = GetFocusChild(dialog_);
    return focus ? GetDlgCtrlID(focus) : 0;
  }
  // Goes to the dialog, not to the focused item, and returns once the key is handled, so the focus
  // can be checked on the next line.
  void press(int key, LPARAM status = 0) { SendMessage(dialog_, MSG_KEY_PRESSED, key, status); }

  HWND dialog_ = 0;
};

constexpr DWORD kShown = STYLE_VISIBLE;
constexpr DWORD kTab = STYLE_VISIBLE | STYLE_TAB_STOP;

// The id also sets the row: id 2 covers y 60 to 86 and id 3 starts at 90, so items do not overlap.
// With handling left at 0, the fake button answers as a push button, the default one if the style
// has bit 0x1.
ControlTemplate button(LPARAM id, DWORD style, LPARAM handling = 0) {
  return ControlTemplate{"button", style, 10, static_cast<int>(id) * 30, 80, 26, id, "b", handling, 0};
}

TEST_F(DialogNavigationTest, AModelessDialogIsBuiltStartedAndShown) {
  // Item 1 is shown but is no tab stop, so the first tab item is 2. The 77 has to arrive unchanged
  // as the start message's lParam.
  open({button(1, kShown), button(2, kTab), button(3, kTab)}, ScriptedDialogProc, 77);
  std::vector<LoggedMessage> log = message_log().entries(dialog_);
  auto start =
      std::find_if(log.begin(), log.end(), [](const LoggedMessage& m) { return m.message == MSG_DIALOG_START; });
  ASSERT_NE(start, log.end());
  EXPECT_EQ(start->wParam, item(2)) << "the first tab item";
  EXPECT_EQ(start->lParam, 77u);
  EXPECT_EQ(focus_id(), 2u) << "a non-zero answer gives the first tab item the focus";
  std::vector<LPARAM> ids;
  for (HWND c : ChildrenOf(dialog_)) ids.push_back(GetDlgCtrlID(c));
  EXPECT_EQ(ids, (std::vector<LPARAM>{1, 2, 3}));
  EXPECT_TRUE(GetWindowStyle(dialog_) & STYLE_VISIBLE);
  EXPECT_EQ(GetActiveWindow(), dialog_);
  EXPECT_EQ(IsDialog(dialog_), 1);
  EXPECT_EQ(EndDialog(dialog_, 1), 0) << "a modeless dialog has no result slot";
  EXPECT_TRUE(IsWindow(dialog_));
}

// A modeless dialog answers MSG_QUERY_IS_DIALOG but has no result slot to
// end: it is destroyed with its host rather than left with a freed host.
TEST_F(DialogNavigationTest, AModelessDialogGoesWithItsHost) {
  HWND host = MakeMainWindow(Rect{0, 0, 400, 300});
  std::vector<ControlTemplate> controls = {button(1, kTab)};
  DialogTemplate dialog = MakeDialogTemplate(controls);
  // The handle stays out of dialog_, so TearDown leaves this dialog alone and only the host's
  // destruction can remove it.
  HWND modeless = CreateMainWindowIndirectParam(&dialog, host, ScriptedDialogProc, 0);
  ASSERT_NE(modeless, HWND_INVALID);
  EXPECT_EQ(GetHosting(modeless), host);
  DestroyAndCleanUp(host);
  EXPECT_FALSE(IsWindow(modeless));
  EXPECT_EQ(GetNextMainWindow(0), 0u);
}

TEST_F(DialogNavigationTest, WithoutAProcedureTheMainWindowDefaultServesIt) {
  open({button(1, kTab)}, nullptr);
  EXPECT_EQ(GetWindowCallbackProc(dialog_), __gui_def_proc[0]);
  EXPECT_EQ(focus_id(), 0u) << "the default answers MSG_DIALOG_START with 0";
}

TEST_F(DialogNavigationTest, TabAndShiftTabWalkTheTabStopsAndWrap) {
  // 1 and 3 are tab stops; 2 is not, 4 is disabled, 5 hidden.
  open({button(1, kTab), button(2, kShown), button(3, kTab), button(4, kTab | STYLE_DISABLED),
        button(5, STYLE_TAB_STOP)});
  ASSERT_EQ(focus_id(), 1u);
  struct Step {
    LPARAM status;
    LPARAM focus_after;
  };
  // Each step goes on from where the last one ended. Tab moves from 1 to 3, then wraps to 1.
  // Either Shift key turns the walk round, so from 1 it wraps back to 3.
  const Step steps[] = {{0, 3}, {0, 1}, {KS_LEFT_SHIFT, 3}, {KS_RIGHT_SHIFT, 1}, {KS_LEFT_SHIFT, 3}, {0, 1}};
  for (const Step& s : steps) {
    press(KEY_CODE_TAB, s.status);
    EXPECT_EQ(focus_id(), s.focus_after) << "status " << s.status;
  }
}

// A tall label carries the tab-stop bit as its multi-line mark; Tab passes
// over it both ways.
TEST_F(DialogNavigationTest, TabPassesOverALabelWithTheTabStopBit) {
  open({button(1, kTab), ControlTemplate{"static", kTab, 10, 40, 80, 60, 2, "label", 0, 0}, button(3, kTab)});
  ASSERT_EQ(focus_id(), 1u);
  for (const auto& step : {std::pair{LPARAM{0}, LPARAM{3}}, std::pair{LPARAM{0}, LPARAM{1}},
                           std::pair{LPARAM{KS_LEFT_SHIFT}, LPARAM{3}}, std::pair{LPARAM{KS_LEFT_SHIFT}, LPARAM{1}}}) {
    press(KEY_CODE_TAB, step.first);
    EXPECT_EQ(focus_id(), step.second) << "status " << step.first;
  }
}

// A focused item that greys hands the focus on: a push button to the next
// push button, any other item to the next tab stop.
TEST_F(DialogNavigationTest, AFocusedItemThatGreysHandsTheFocusOn) {
  constexpr LPARAM kPush = KEY_HANDLING_PUSH_BUTTON, kCheck = KEY_HANDLING_CHECK_BOX;
  struct Case {
    const char* what;
    LPARAM first_handling;
    LPARAM focus_after;
  };
  // Item 2 is a check box and item 3 a push button. A push button at 1 therefore passes over 2 and
  // hands the focus to 3, while a check box at 1 hands it to 2, the next tab stop.
  for (const Case& c : {Case{"a push button", kPush, 3}, Case{"a check box", kCheck, 2}}) {
    open({button(1, kTab, c.first_handling), button(2, kTab, kCheck), button(3, kTab, kPush)});
    ASSERT_EQ(focus_id(), 1u) << c.what;
    SendMessage(item(1), MSG_SET_ENABLED, 0, 0);
    EXPECT_EQ(focus_id(), c.focus_after) << c.what;
    DestroyMainWindowIndirect(dialog_);
    // Tells TearDown that nothing is left to destroy. Otherwise it would destroy the last round's
    // dialog a second time.
    dialog_ = 0;
  }
}

TEST_F(DialogNavigationTest, AFocusedItemThatTakesTheKeyKeepsIt) {
  struct Case {
    const char* name;
    ControlTemplate focused;
    int key;
  };
  const Case cases[] = {
      {"takes Tab", button(1, kTab, KEY_HANDLING_TAB), KEY_CODE_TAB},
      {"takes every key", button(1, kTab, KEY_HANDLING_ALL_KEYS), KEY_CODE_DOWN},
      {"takes Enter and Escape", button(1, kTab, KEY_HANDLING_ENTER_ESCAPE), KEY_CODE_ESCAPE},
      {"property sheet", ControlTemplate{"propsheet", kTab, 0, 0, 50, 50, 1, "", 0, 0}, KEY_CODE_ESCAPE},
      {"not a group target", button(1, kTab, KEY_HANDLING_NOT_TARGET), KEY_CODE_RIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The two further tab stops give the key somewhere to go, so a focus still on 1 means that the
    // item held it.
    open({c.focused, button(2, kTab), button(DLG_ID_CANCEL + 10, kTab)});
    ASSERT_EQ(focus_id(), 1u);
    // Set before the key so that a dialog acting on it would show as a changed state.
    SetMsgBoxState(1);
    message_log().clear();
    press(c.key);
    EXPECT_EQ(focus_id(), 1u);
    EXPECT_EQ(GetMsgBoxState(), 1);
    std::vector<int> got = message_log().of(dialog_);
    EXPECT_EQ(std::count(got.begin(), got.end(), MSG_CLOSE_REQUEST), 0);
    // The state is not tied to this dialog, so it is put back before the next round.
    SetMsgBoxState(0);
    DestroyMainWindowIndirect(dialog_);
    dialog_ = 0;
  }
}

TEST_F(DialogNavigationTest, ArrowKeysMoveThroughTheGroupItems) {
  // 2 is skipped by navigation, 4 is disabled; 1, 3 and 5 take part.
  open({button(1, kTab), button(2, kTab, KEY_HANDLING_NOT_TARGET), button(3, kShown),
        button(4, kShown | STYLE_DISABLED), button(5, kShown)});
  struct Step {
    int key;
    LPARAM focus_after;
  };
  // Forward from 1, the focus passes over 2 to 3, over 4 to 5, then wraps to 1. The last three
  // keys walk the same way back: 5, 3, 1. Items 3 and 5 are no tab stops, which the arrows do not
  // ask for.
  const Step steps[] = {{KEY_CODE_DOWN, 3}, {KEY_CODE_RIGHT, 5}, {KEY_CODE_NEXT_ITEM, 1},
                        {KEY_CODE_UP, 5},   {KEY_CODE_LEFT, 3},  {KEY_CODE_PREV_ITEM, 1}};
  for (const Step& s : steps) {
    // Emptied for each step, so that the single focus mark counted below belongs to this move.
    message_log().clear();
    press(s.key);
    EXPECT_EQ(focus_id(), s.focus_after) << "key " << s.key;
    std::vector<LoggedMessage> marks = message_log().entries(item(s.focus_after));
    EXPECT_EQ(std::count_if(marks.begin(), marks.end(),
                            [](const LoggedMessage& m) { return m.message == MSG_KEY_FOCUS_MARK && m.wParam == 1; }),
              1)
        << "the item reached by a key is marked";
  }
}

TEST_F(DialogNavigationTest, TheDefaultPushButtonMoves) {
  open({button(1, kTab | 0x1), button(2, kTab), button(3, kTab, KEY_HANDLING_CHECK_BOX)});
  EXPECT_EQ(GetDlgDefPushButton(dialog_), item(1));
  EXPECT_EQ(SendMessage(dialog_, MSG_GET_DEFAULT_BUTTON_ID, 0, 0), 1);
  // The answer is the handle of the former default button, and style bit 0x1 moves from that
  // button to the new one.
  EXPECT_EQ(static_cast<HWND>(SendMessage(dialog_, MSG_SET_DEFAULT_BUTTON, 2, 0)), item(1));
  EXPECT_FALSE(GetWindowStyle(item(1)) & 0x1);
  EXPECT_TRUE(GetWindowStyle(item(2)) & 0x1);
  EXPECT_EQ(SendMessage(dialog_, MSG_GET_DEFAULT_BUTTON_ID, 0, 0), 2);
  // Item 3 is a check box and 99 matches no item. Both requests answer 0 and leave button 2 as the
  // default.
  for (WPARAM not_a_push_button : {3, 99}) {
    EXPECT_EQ(SendMessage(dialog_, MSG_SET_DEFAULT_BUTTON, not_a_push_button, 0), 0);
    EXPECT_EQ(SendMessage(dialog_, MSG_GET_DEFAULT_BUTTON_ID, 0, 0), 2);
  }
}

TEST_F(DialogNavigationTest, LookUpsOnDialogsWithoutMatchingItems) {
  EXPECT_EQ(GetDlgCtrlID(0), static_cast<LPARAM>(-1));
  for (HWND none : {HWND(0), HWND_INVALID}) {
    EXPECT_EQ(GetDlgItem(none, 1), 0u);
    EXPECT_EQ(GetDlgDefPushButton(none), 0u);
    EXPECT_EQ(GetNextDlgTabItem(none, 0, FALSE), 0u);
    EXPECT_EQ(GetNextDlgGroupItem(none, 0, TRUE), 0u);
  }
  open({});
  EXPECT_EQ(GetNextDlgTabItem(dialog_, 0, TRUE), 0u) << "no children";
  EXPECT_EQ(GetNextDlgGroupItem(dialog_, 0, FALSE), 0u);
  EXPECT_EQ(GetDlgDefPushButton(dialog_), 0u);
  EXPECT_EQ(SendMessage(dialog_, MSG_GET_DEFAULT_BUTTON_ID, 0, 0), 0);
  DestroyMainWindowIndirect(dialog_);
  open({button(1, kShown), button(2, kShown)});
  // The starting item comes back even though it is no tab stop itself, so a result other than 0
  // does not prove that a tab stop exists.
  EXPECT_EQ(GetNextDlgTabItem(dialog_, item(2), FALSE), item(2)) << "no tab stop: the control itself";
  EXPECT_EQ(GetDlgItem(dialog_, 3), 0u);
}

TEST_F(DialogNavigationTest, GroupItemsFromNullStartAtTheEndsAndSeeThemLast) {
  open({button(1, kShown), button(2, kShown), button(3, kShown)});
  struct Case {
    LPARAM from;
    BOOL previous;
    LPARAM expected;
  };
  // From null, a forward search starts at item 1 and a backward one at item 3. The starting end is
  // passed over at first, so both find 2. From a given item the search wraps: forward from 3 gives
  // 1, back from 1 gives 3.
  const Case cases[] = {{0, FALSE, 2}, {0, TRUE, 2}, {1, FALSE, 2}, {3, FALSE, 1}, {1, TRUE, 3}, {2, TRUE, 1}};
  for (const Case& c : cases)
    EXPECT_EQ(GetNextDlgGroupItem(dialog_, c.from ? item(c.from) : 0, c.previous), item(c.expected))
        << "from " << c.from << (c.previous ? " back" : " forward");
  DestroyMainWindowIndirect(dialog_);
  open({button(1, kShown)});
  EXPECT_EQ(GetNextDlgGroupItem(dialog_, 0, FALSE), item(1)) << "the only item, seen on the wrap-around";
  EXPECT_EQ(GetNextDlgGroupItem(dialog_, item(1), TRUE), item(1));
}

}  // namespace
