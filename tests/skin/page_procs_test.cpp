// The default procedure of property-sheet pages and the container's
// dialog keys: what each key and message does, and what goes on to the
// default control procedure.
#include <vector>

#include "lumgui/dialog.h"
#include "support/gui_session.h"

namespace {

constexpr int kAskDefault = 0x900;  // a message the default procedure answers with kDefaultAnswer
constexpr LRESULT kDefaultAnswer = 1234;
constexpr DWORD kPushButton = KEY_HANDLING_PUSH_BUTTON;

// Controls answering MSG_QUERY_KEY_HANDLING with their additional data, and
// as the default push button while they have style bit 1.
LRESULT KeyTestProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_QUERY_KEY_HANDLING) {
    DWORD bits = DWORD(GetWindowAdditionalData(window));
    // The default state follows the style bit, so moving the mark changes this answer while the
    // additional data stays as created.
    if ((bits & kPushButton) && (GetWindowStyle(window) & 1)) bits |= KEY_HANDLING_DEFAULT_PUSH;
    return bits;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}

LRESULT PageProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  message_log().add(window, message, wParam, lParam);
  return DefaultPageProc(window, message, wParam, lParam);
}

LRESULT ContainerProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  message_log().add(window, message, wParam, lParam);
  return ContainerDialogKeys(window, message, wParam, lParam);
}

// Main windows that log and leave close requests alone.
LRESULT WindowProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  message_log().add(window, message, wParam, lParam);
  return message == MSG_CLOSE_REQUEST ? 0 : DefaultWindowProc(window, message, wParam, lParam);
}

void Register(const char* name, WNDPROC proc) {
  WindowClassInfo info{name, 0, 0, 0, 0, 0x00AA00, proc, 0};
  RegisterWindowClass(&info);
}

// What reached the default control procedure for the watched window.
std::vector<LoggedMessage> passed_on;
HWND watched = 0;
WNDPROC original_default = nullptr;
// Stands in for the default control procedure while a test runs. Calls for other windows go
// through unrecorded, and kAskDefault is answered here without reaching the original.
LRESULT RecordingDefault(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (window == watched) passed_on.push_back({window, message, wParam, lParam});
  if (message == kAskDefault) return kDefaultAnswer;
  return original_default(window, message, wParam, lParam);
}

class PageProcTest : public GuiSessionTest {
 protected:
  static void SetUpTestSuite() {
    GuiSessionTest::SetUpTestSuite();
    Register("keytest", KeyTestProc);
    Register("pagetest", PageProc);
    Register("containertest", ContainerProc);
    RegisterLoggingClass("sheettest");
  }
  void SetUp() override {
    GuiSessionTest::SetUp();
    // The original must be saved before the slot is overwritten, since RecordingDefault calls it
    // and TearDown puts it back.
    original_default = __gui_def_proc[2];
    __gui_def_proc[2] = RecordingDefault;
    window_ = MakeMainWindow(Rect{100, 100, 500, 400}, STYLE_VISIBLE, 0, WindowProc);
    // The page sits two levels below the main window, by way of the sheet. Escape in a page
    // depends on this depth.
    sheet_ = Child("sheettest", window_, 1000, 0, 0);
    page_ = Child("pagetest", sheet_, 1001, 0, 0);
    watched = page_;
    Settle();
  }
  void TearDown() override {
    // The slot is restored before the windows go, so their destruction runs through the original
    // procedure and is not recorded.
    __gui_def_proc[2] = original_default;
    watched = 0;
    for (HWND w : extra_windows_) DestroyAndCleanUp(w);
    DestroyAndCleanUp(window_);
  }

  // The id also sets the position: 1001 % 20 = 1 puts a child at (10, 10), id 12 at (120, 120).
  // For "keytest" children key_bits is the additional data that KeyTestProc answers with.
  HWND Child(const char* class_name, HWND parent, LPARAM id, DWORD key_bits, DWORD style) {
    int at = 10 * int(id % 20);
    HWND child = CreateWindowEx(class_name, "", STYLE_VISIBLE | style, 0, id, at, at, 40, 20, parent, key_bits);
    EXPECT_NE(child, HWND_INVALID);
    return child;
  }
  // Parent 0 stands for the page, and a control is a tab stop unless the caller passes another
  // style.
  HWND Item(LPARAM id, DWORD key_bits = 0, DWORD style = STYLE_TAB_STOP, HWND parent = 0) {
    return Child("keytest", parent ? parent : page_, id, key_bits, style);
  }
  // Creating controls and moving the focus leave traces in both logs, so tests call this right
  // before the step they measure. Pumping comes first, as it can add entries itself. It also lets
  // pending painting finish, which MoveDefaultMark needs for its check that the old button is
  // valid.
  void Settle() {
    PumpMessages(window_);
    message_log().clear();
    passed_on.clear();
  }
  // Calls the procedure directly, past the message queue and past PageProc. The key itself is thus
  // not in the message log, and what is logged there was sent on by the procedure.
  LRESULT Key(HWND host, int code, LPARAM status = 0) {
    return host == page_ ? DefaultPageProc(host, MSG_KEY_PRESSED, code, status)
                         : ContainerDialogKeys(host, MSG_KEY_PRESSED, code, status);
  }
  std::vector<LoggedMessage> Logged(HWND window, int message) {
    std::vector<LoggedMessage> found;
    for (const LoggedMessage& m : message_log().entries(window))
      if (m.message == message) found.push_back(m);
    return found;
  }
  bool PassedOn(int message, WPARAM wParam) const {
    for (const LoggedMessage& m : passed_on)
      if (m.message == message && m.wParam == wParam) return true;
    return false;
  }
  static bool Invalid(HWND window) {
    Rect r{};
    return GetUpdateRect(window, &r) && !IsRectEmpty(&r);
  }
  // Moves the default mark from the button with id 21 to the one with id 22
  // through the host's procedure; both buttons are left on the host.
  void MoveDefaultMark(HWND host, WNDPROC proc, bool new_one_repainted) {
    HWND old_default = Item(21, kPushButton, STYLE_TAB_STOP | 1, host);
    HWND button = Item(22, kPushButton, STYLE_TAB_STOP, host);
    EXPECT_EQ(proc(host, MSG_GET_DEFAULT_BUTTON_ID, 0, 0), 21);
    // The new buttons must be painted before the mark moves, or an update region left from their
    // creation would pass for a repaint.
    Settle();
    ASSERT_FALSE(Invalid(old_default));
    EXPECT_EQ(proc(host, MSG_SET_DEFAULT_BUTTON, 22, 0), LRESULT(old_default));
    EXPECT_FALSE(GetWindowStyle(old_default) & 1);
    EXPECT_TRUE(GetWindowStyle(button) & 1);
    EXPECT_TRUE(Invalid(old_default));
    EXPECT_EQ(Invalid(button), new_one_repainted);
    EXPECT_EQ(proc(host, MSG_GET_DEFAULT_BUTTON_ID, 0, 0), 22);
  }

  HWND window_ = 0, sheet_ = 0, page_ = 0;
  std::vector<HWND> extra_windows_;
};

// The cancel control is looked for in the main window, not in the page. WindowProc ignores the
// close request, so the window lives on for the second half, where a control with the cancel id
// turns the request into a command.
TEST_F(PageProcTest, EscapeCommandsCancelOrAsksTheWindowOfThePageToClose) {
  Item(1);
  EXPECT_EQ(Key(page_, KEY_CODE_ESCAPE), 0);
  EXPECT_EQ(Logged(window_, MSG_CLOSE_REQUEST).size(), 1u) << "no control with id 2";
  EXPECT_TRUE(Logged(window_, MSG_ITEM_COMMAND).empty());

  Settle();
  Child("keytest", window_, DLG_ID_CANCEL, 0, 0);
  EXPECT_EQ(Key(page_, KEY_CODE_ESCAPE), 0);
  std::vector<LoggedMessage> commands = Logged(window_, MSG_ITEM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, WPARAM(DLG_ID_CANCEL));
  EXPECT_TRUE(Logged(window_, MSG_CLOSE_REQUEST).empty());
  EXPECT_TRUE(passed_on.empty());
}

TEST_F(PageProcTest, EscapeInAWindowHostedByAMenuWindowGoesToTheMenuWindow) {
  // The second round, with a plain host, shows that the extended style decides: there the request
  // stays with the hosted window.
  for (DWORD host_ex_style : {EXSTYLE_SUBMENU, 0u}) {
    HWND host = MakeMainWindow(Rect{600, 100, 700, 200}, STYLE_VISIBLE, host_ex_style, WindowProc);
    HWND hosted = MakeMainWindow(Rect{600, 300, 700, 400}, STYLE_VISIBLE, 0, WindowProc, host);
    HWND page = Child("pagetest", Child("sheettest", hosted, 1, 0, 0), 2, 0, 0);
    Settle();
    EXPECT_EQ(DefaultPageProc(page, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0), 0);
    HWND expected = host_ex_style ? host : hosted;
    EXPECT_EQ(Logged(expected, MSG_CLOSE_REQUEST).size(), 1u) << "host ex style " << host_ex_style;
    EXPECT_EQ(Logged(expected == host ? hosted : host, MSG_CLOSE_REQUEST).size(), 0u);
    // The hosted window goes before the host it was created with.
    DestroyAndCleanUp(hosted);
    DestroyAndCleanUp(host);
  }
}

// Here the page is a direct child of the main window, with no sheet between them. Escape still
// counts as handled and returns 0, but neither a close request nor a command goes out.
TEST_F(PageProcTest, EscapeOfAPageNotTwoLevelsBelowAMainWindowClosesNothing) {
  HWND page = Child("pagetest", window_, 3, 0, 0);
  Settle();
  EXPECT_EQ(DefaultPageProc(page, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0), 0);
  EXPECT_TRUE(Logged(window_, MSG_CLOSE_REQUEST).empty());
  EXPECT_TRUE(Logged(window_, MSG_ITEM_COMMAND).empty());
}

TEST_F(PageProcTest, AFocusedControlThatTakesTheKeysGetsThemThroughTheDefault) {
  struct Case {
    const char* name;
    DWORD bits;
    int key;
  };
  // The first four cases are keys the page would otherwise use itself, to close or to move the
  // focus; the last is a key it has no use for.
  const Case cases[] = {
      {"all keys: Escape", KEY_HANDLING_ALL_KEYS, KEY_CODE_ESCAPE},
      {"Enter and Escape: Escape", KEY_HANDLING_ENTER_ESCAPE, KEY_CODE_ESCAPE},
      {"Enter and Escape: Down", KEY_HANDLING_ENTER_ESCAPE, KEY_CODE_DOWN},
      {"Tab: Tab", KEY_HANDLING_TAB, KEY_CODE_TAB},
      {"nothing: another key", 0, KEY_CODE_SPACE},
  };
  Item(1, kPushButton, STYLE_TAB_STOP | 1);  // a default button Enter would press
  for (const Case& c : cases) {
    HWND focused = Item(10, c.bits);
    // Gives Tab and Down somewhere to go, so that the focus staying put means something.
    Item(11);
    SetFocusChild(focused);
    Settle();
    // The status 0x20 has to arrive unchanged as lParam, which shows that the whole message is
    // handed on.
    Key(page_, c.key, 0x20);
    EXPECT_EQ(passed_on.size(), 1u) << c.name;
    EXPECT_TRUE(PassedOn(MSG_KEY_PRESSED, WPARAM(c.key))) << c.name;
    EXPECT_EQ(passed_on.empty() ? 0 : passed_on[0].lParam, LPARAM(0x20)) << c.name;
    EXPECT_EQ(GetFocusChild(page_), focused) << c.name;
    EXPECT_TRUE(Logged(window_, MSG_CLOSE_REQUEST).empty()) << c.name;
    // Ids 10 and 11 are created anew in each round, so the old pair has to go first.
    DestroyWindow(focused);
    DestroyWindow(GetDlgItem(page_, 11));
  }
}

TEST_F(PageProcTest, TabMovesTheFocusToTheNextTabStopAndShiftBack) {
  HWND a = Item(11), b = Item(12);
  Item(13, 0, 0);  // no tab stop
  HWND c = Item(14);
  SetFocusChild(a);
  struct Step {
    LPARAM status;
    HWND expected;
  };
  // From a, Tab goes to b, skips 13 on the way to c, and wraps round to a. Either Shift key
  // reverses it: back over the start to c, then to b.
  const Step steps[] = {{0, b}, {0, c}, {0, a}, {KS_LEFT_SHIFT, c}, {KS_RIGHT_SHIFT, b}};
  for (const Step& s : steps) {
    EXPECT_EQ(Key(page_, KEY_CODE_TAB, s.status), 0);
    EXPECT_EQ(GetFocusChild(page_), s.expected) << "status " << s.status;
  }
  EXPECT_TRUE(passed_on.empty());
}

TEST_F(PageProcTest, ArrowsMoveThroughTheGroupUnlessTheFocusedControlKeepsThem) {
  HWND a = Item(11), b = Item(12), c = Item(13);
  HWND keeper = Item(14, KEY_HANDLING_NOT_TARGET);
  struct Case {
    HWND from;
    int key;
    HWND expected;
  };
  // keeper is passed over as a target, so the group wraps between a and c: Up from a lands on c,
  // Down from c on a. With the focus on keeper an arrow moves nothing, yet the key is still used
  // up and not passed on.
  const Case cases[] = {
      {b, KEY_CODE_UP, a}, {b, KEY_CODE_LEFT, a}, {b, KEY_CODE_DOWN, c},           {b, KEY_CODE_RIGHT, c},
      {a, KEY_CODE_UP, c}, {c, KEY_CODE_DOWN, a}, {keeper, KEY_CODE_DOWN, keeper},
  };
  for (const Case& k : cases) {
    SetFocusChild(k.from);
    EXPECT_EQ(Key(page_, k.key), 0);
    EXPECT_EQ(GetFocusChild(page_), k.expected) << "key " << k.key << " from " << GetDlgCtrlID(k.from);
  }
  EXPECT_TRUE(passed_on.empty());
}

// Enter is tried in three states: no default button, a default button with the focus on a plain
// control, and the focus on another push button. Just the second sends a command, and it goes to
// the page itself, unlike the one for Escape.
TEST_F(PageProcTest, EnterPressesTheDefaultButtonUnlessAPushButtonHasTheFocus) {
  HWND field = Item(11);
  HWND other_button = Item(12, kPushButton);
  SetFocusChild(field);
  Settle();
  Key(page_, KEY_CODE_ENTER);
  EXPECT_TRUE(PassedOn(MSG_KEY_PRESSED, KEY_CODE_ENTER)) << "no default button: the default procedure";
  EXPECT_TRUE(Logged(page_, MSG_ITEM_COMMAND).empty());

  Item(5, kPushButton, STYLE_TAB_STOP | 1);
  Settle();
  EXPECT_EQ(Key(page_, KEY_CODE_ENTER), 0);
  std::vector<LoggedMessage> commands = Logged(page_, MSG_ITEM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, WPARAM(5));
  EXPECT_FALSE(PassedOn(MSG_KEY_PRESSED, KEY_CODE_ENTER));

  // The command of the step before must be cleared, or the check for no command below would fail.
  Settle();
  SetFocusChild(other_button);
  Key(page_, KEY_CODE_ENTER);
  EXPECT_TRUE(Logged(page_, MSG_ITEM_COMMAND).empty());
  EXPECT_TRUE(PassedOn(MSG_KEY_PRESSED, KEY_CODE_ENTER)) << "the focused push button presses itself";
}

TEST_F(PageProcTest, SetDefaultButtonMovesTheMarkAndRepaintsBoth) {
  MoveDefaultMark(page_, DefaultPageProc, true);
  HWND old_default = GetDlgItem(page_, 21), button = GetDlgItem(page_, 22);
  Item(23);

  // A refused move returns 0, goes on to the default procedure and leaves the mark on 22, where
  // MoveDefaultMark put it.
  EXPECT_EQ(DefaultPageProc(page_, MSG_SET_DEFAULT_BUTTON, 23, 0), 0) << "not a push button";
  EXPECT_TRUE(PassedOn(MSG_SET_DEFAULT_BUTTON, 23));
  EXPECT_TRUE(GetWindowStyle(button) & 1);

  // With the mark taken away by hand there is no old button to report, so the next call returns 0
  // although it succeeds; the id query after it tells the two apart.
  ExcludeWindowStyle(button, 1);
  EXPECT_EQ(DefaultPageProc(page_, MSG_SET_DEFAULT_BUTTON, 21, 0), 0) << "no default button before";
  EXPECT_EQ(DefaultPageProc(page_, MSG_GET_DEFAULT_BUTTON_ID, 0, 0), 21);
  ExcludeWindowStyle(old_default, 1);
  EXPECT_EQ(DefaultPageProc(page_, MSG_GET_DEFAULT_BUTTON_ID, 0, 0), 0);
}

// Drawing ends in the page: the update region is gone and the default procedure hears nothing.
// Destroying does both, removing the child controls and passing the message on.
TEST_F(PageProcTest, DrawingOnlyValidatesAndDestroyingTakesTheControlsAlong) {
  InvalidateRect(page_, nullptr, TRUE);
  ASSERT_TRUE(Invalid(page_));
  EXPECT_EQ(DefaultPageProc(page_, MSG_DRAW_CLIENT, 0, 0), 0);
  EXPECT_FALSE(Invalid(page_));
  EXPECT_FALSE(PassedOn(MSG_DRAW_CLIENT, 0));

  HWND a = Item(11), b = Item(12);
  DefaultPageProc(page_, MSG_WINDOW_DESTROYING, 0, 0);
  EXPECT_FALSE(IsWindow(a));
  EXPECT_FALSE(IsWindow(b));
  EXPECT_TRUE(PassedOn(MSG_WINDOW_DESTROYING, 0));
}

TEST_F(PageProcTest, EverythingElseGoesToTheDefaultControlProcedureWithItsAnswer) {
  EXPECT_EQ(DefaultPageProc(page_, kAskDefault, 5, 6), kDefaultAnswer);
  ASSERT_EQ(passed_on.size(), 1u);
  EXPECT_EQ(passed_on[0].wParam, WPARAM(5));
  EXPECT_EQ(passed_on[0].lParam, LPARAM(6));
}

// The container is a direct child of the main window. Since watched now names it, passed_on
// records its messages instead of the page's.
class ContainerKeysTest : public PageProcTest {
 protected:
  void SetUp() override {
    PageProcTest::SetUp();
    container_ = Child("containertest", window_, 1002, 0, 0);
    watched = container_;
    Settle();
  }
  HWND ContainerItem(LPARAM id, DWORD key_bits = 0, DWORD style = STYLE_TAB_STOP) {
    return Item(id, key_bits, style, container_);
  }
  HWND container_ = 0;
};

TEST_F(ContainerKeysTest, EscapeCommandsTheContainerItself) {
  // A page would send its command to the main window because of this control; the container must
  // take the command itself regardless.
  Child("keytest", window_, DLG_ID_CANCEL, 0, 0);
  Settle();
  EXPECT_EQ(ContainerDialogKeys(container_, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0), 0);
  std::vector<LoggedMessage> commands = Logged(container_, MSG_ITEM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, WPARAM(DLG_ID_CANCEL));
  EXPECT_TRUE(Logged(window_, MSG_ITEM_COMMAND).empty());
  EXPECT_TRUE(Logged(window_, MSG_CLOSE_REQUEST).empty());
}

// One run through the keys: Tab takes the focus from a to b, Up brings it back to a, and Enter
// then presses the default button 5, as a is no push button.
TEST_F(ContainerKeysTest, TabEnterAndArrowsWorkAsInAPage) {
  HWND a = ContainerItem(11), b = ContainerItem(12);
  ContainerItem(5, kPushButton, STYLE_TAB_STOP | 1);
  SetFocusChild(a);
  Settle();
  ContainerDialogKeys(container_, MSG_KEY_PRESSED, KEY_CODE_TAB, 0);
  EXPECT_EQ(GetFocusChild(container_), b);
  ContainerDialogKeys(container_, MSG_KEY_PRESSED, KEY_CODE_UP, 0);
  EXPECT_EQ(GetFocusChild(container_), a);
  ContainerDialogKeys(container_, MSG_KEY_PRESSED, KEY_CODE_ENTER, 0);
  std::vector<LoggedMessage> commands = Logged(container_, MSG_ITEM_COMMAND);
  ASSERT_EQ(commands.size(), 1u);
  EXPECT_EQ(commands[0].wParam, WPARAM(5));
}

// Two differences from a page: drawing is passed on instead of just validated, and the new default
// button gets no repaint.
TEST_F(ContainerKeysTest, DrawingGoesToTheDefaultAndTheNewDefaultButtonIsNotRepainted) {
  ContainerDialogKeys(container_, MSG_DRAW_CLIENT, 0, 0);
  EXPECT_TRUE(PassedOn(MSG_DRAW_CLIENT, 0));

  MoveDefaultMark(container_, ContainerDialogKeys, false);
}

}  // namespace
