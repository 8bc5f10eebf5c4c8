// The soft keyboard follows the control the user presses: edits take it
// (and the pointer), most other controls let it go, and ShowImeForControl
// tells the desktop where it should stand.
#include <gtest/gtest.h>

#include <atomic>

#include "lumgui/ime.h"
#include "window/routing_fixture.h"

namespace routing_test {
namespace {

constexpr DWORD kReadOnly = 0x0800;

void SetKeyboardState(int32_t value) {
  for (int32_t& word : SoftKeyboardState) std::atomic_ref<int32_t>(word).store(value);
}

std::vector<int32_t> KeyboardState() {
  std::vector<int32_t> words;
  for (int32_t& word : SoftKeyboardState) words.push_back(std::atomic_ref<int32_t>(word).load());
  return words;
}

class SoftKeyboardHandOffTest : public RoutingTest {
 protected:
  void SetUp() override {
    RoutingTest::SetUp();
    RegisterKeyboard();
    SetIMEStatus(1, 0);
    Pump();
    message_log().clear();
  }
  // What the keyboard was told as a keyboard, in order.
  std::vector<int> KeyboardMessages() {
    std::vector<int> numbers = Numbers(keyboard_);
    std::erase_if(numbers, [](int m) { return m < MSG_SOFT_KEYBOARD_SHOW || m > MSG_SOFT_KEYBOARD_GET_TARGET_INFO; });
    return numbers;
  }
  // A rectangle of the page's client area (moved by the origin of a control
  // in between) on the screen; the page and its controls have no frame.
  static Rect OnScreen(const Rect& r, Point origin = Point{0, 0}) {
    int dx = kLeft + origin.x, dy = kTop + origin.y;
    return Rect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
  }
  // A press in the middle of a screen rectangle.
  void PressAt(const Rect& r) { Raw(MSG_RAW_LEFT_PRESSED, (r.left + r.right) / 2, (r.top + r.bottom) / 2); }
  HWND Edit(const char* class_name, const Rect& r, DWORD style = 0, HWND parent = 0) {
    HWND edit = Control(class_name, r, STYLE_VISIBLE | style, parent);
    SetAnswers(edit, Answers{.soft_keyboard = SOFT_KEYBOARD_TEXT});
    return edit;
  }
  void ShowFor(HWND control) {
    ShowImeForControl(0, control, 1);
    Pump();
    ASSERT_TRUE(IsWindowVisible(keyboard_));
    message_log().clear();
  }
  // The kind-7 settings the keyboard got: their values.
  std::vector<LPARAM> EditKinds() {
    std::vector<LPARAM> values;
    for (const LoggedMessage& m : Got(keyboard_, MSG_SOFT_KEYBOARD_SET))
      if (m.wParam == 7) values.push_back(m.lParam);
    return values;
  }
};

// Each edit, pressed while the keyboard is hidden: whether it takes the
// pointer (not inside a combo box), the kind-7 value it sends (none when
// read-only; an address edit's from its own answer, its style bits meaning
// other things), and the keyboard shown for it.
TEST_F(SoftKeyboardHandOffTest, PressingAnEditHandsItThePointerAndTheKeyboard) {
  struct Case {
    const char* name;
    const char* edit_class;
    DWORD style;
    const char* host_class;  // nullptr: the page itself
    DWORD host_style;
    bool takes_pointer;
    std::vector<LPARAM> edit_kinds;
    LRESULT answer = SOFT_KEYBOARD_TEXT;
  };
  const Case cases[] = {
      {"text entry", "sledit", 0x0200, nullptr, 0, true, {1}},
      {"plain", "sledit", 0, nullptr, 0, true, {0}},
      {"ip edit wanting digits", "ipedit", 0, nullptr, 0, true, {1}, SOFT_KEYBOARD_NUMERIC},
      {"ip edit wanting text", "ipedit", 0x0224, nullptr, 0, true, {0}},
      {"read-only", "sledit", kReadOnly | 0x0020, nullptr, 0, true, {}},
      {"in a combo box", "sledit", 0, "combobox", 0, false, {0}},
      {"in a combo box with bit 4", "sledit", 0, "combobox", 0x0004, false, {0}},
      {"in an ip edit, pressed through it", "sledit", 0x0020, "ipedit", 0, true, {0, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Rect host_rect{10, 10, 210, 60};
    const Rect edit_rect{5, 5, 105, 35};
    HWND host = c.host_class ? Control(c.host_class, host_rect, STYLE_VISIBLE | c.host_style) : 0;
    HWND edit = Edit(c.edit_class, edit_rect, c.style, host);
    SetAnswers(edit, Answers{.soft_keyboard = c.answer});
    const Rect on_screen = OnScreen(edit_rect, host ? Point{host_rect.left, host_rect.top} : Point{0, 0});
    SetKeyboardState(5);
    message_log().clear();

    PressAt(on_screen);
    EXPECT_EQ(GetCapture(), c.takes_pointer ? edit : 0u);
    EXPECT_EQ(EditKinds(), c.edit_kinds);
    EXPECT_EQ(KeyboardState(), (std::vector<int32_t>{0, 0, 0})) << "a hidden keyboard starts afresh";
    std::vector<LoggedMessage> target = Got(keyboard_, MSG_SOFT_KEYBOARD_SET_TARGET);
    ASSERT_FALSE(target.empty());
    EXPECT_EQ(target.back().wParam, WPARAM(edit));
    EXPECT_TRUE(IsWindowVisible(keyboard_));
    EXPECT_EQ(GetIMEStatus(1), 1);
    ImeTargetInfo info{};
    ASSERT_EQ(GetIMETargetInfo(&info), 0);
    EXPECT_EQ(info.kind, c.answer);
    EXPECT_TRUE(EqualRect(&info.target_rect, &on_screen));

    ReleaseCapture();
    SetIMEStatus(1, 0);
    DestroyWindow(host ? host : edit);
    Pump();
  }
}

TEST_F(SoftKeyboardHandOffTest, AShownKeyboardStaysWithItsTargetAndMovesToAnotherEdit) {
  const Rect first_rect{10, 10, 110, 40};
  const Rect second_rect{10, 100, 110, 130};
  HWND first = Edit("sledit", first_rect);
  HWND second = Edit("sledit", second_rect, 0x0200);
  ShowFor(first);
  SetKeyboardState(5);

  PressAt(OnScreen(first_rect));
  EXPECT_EQ(KeyboardMessages(), std::vector<int>{MSG_SOFT_KEYBOARD_GET_TARGET}) << "only the question";
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_TRUE(Heard(first, MSG_LEFT_BUTTON_PRESSED));

  message_log().clear();
  PressAt(OnScreen(second_rect));
  EXPECT_EQ(GetCapture(), second);
  EXPECT_EQ(EditKinds(), std::vector<LPARAM>{1});
  EXPECT_EQ(KeyboardState(), (std::vector<int32_t>{5, 5, 5})) << "a shown keyboard keeps its state";
  std::vector<LoggedMessage> target = Got(keyboard_, MSG_SOFT_KEYBOARD_SET_TARGET);
  ASSERT_EQ(target.size(), 1u);
  EXPECT_EQ(target[0].wParam, WPARAM(second));
  EXPECT_TRUE(IsWindowVisible(keyboard_));
  SetKeyboardState(0);
}

TEST_F(SoftKeyboardHandOffTest, PressingAnotherControlLetsTheKeyboardGoUnlessItKeepsIt) {
  struct Case {
    const char* class_name;
    DWORD style;
    bool keeps;
  };
  const Case cases[] = {
      {"probe", 0, false}, {"static", 0x0003, false}, {"static", 0x000F, true}, {"propsheet", 0, true}};
  HWND edit = Edit("sledit", Rect{10, 10, 110, 40});
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.class_name << " " << c.style);
    const Rect other_rect{10, 100, 110, 130};
    HWND other = Control(c.class_name, other_rect, STYLE_VISIBLE | c.style);
    ShowFor(edit);
    PressAt(OnScreen(other_rect));
    EXPECT_EQ(IsWindowVisible(keyboard_), c.keeps ? 1 : 0);
    EXPECT_TRUE(Heard(other, MSG_LEFT_BUTTON_PRESSED));
    DestroyWindow(other);
  }
}

TEST_F(SoftKeyboardHandOffTest, APressAwayFromEveryControlHidesTheKeyboard) {
  HWND edit = Edit("sledit", Rect{10, 10, 110, 40});
  SetFocusChild(edit);
  ShowFor(edit);
  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 300, kTop + 250);
  EXPECT_FALSE(IsWindowVisible(keyboard_));
  std::vector<LoggedMessage> clicked = Got(edit, MSG_CHILD_CLICKED);
  ASSERT_EQ(clicked.size(), 1u);
  EXPECT_EQ(clicked[0].wParam, WPARAM(HIT_OUTSIDE));
  EXPECT_TRUE(Heard(keyboard_, MSG_SOFT_KEYBOARD_GET_TARGET));
}

TEST_F(SoftKeyboardHandOffTest, ShowImeForControlPlacesTheKeyboardByTheControlsAnswer) {
  const Rect numeric_rect{10, 10, 110, 40};
  HWND numeric = Control("probe", numeric_rect);
  SetAnswers(numeric, Answers{.soft_keyboard = SOFT_KEYBOARD_NUMERIC});
  ShowImeForControl(page_, numeric, 1);
  Pump();
  EXPECT_EQ(KeyboardMessages(),
            (std::vector<int>{MSG_SOFT_KEYBOARD_HIDE, MSG_SOFT_KEYBOARD_SET_TARGET, MSG_SOFT_KEYBOARD_SHOW}));
  ImeTargetInfo info{};
  GetIMETargetInfo(&info);
  EXPECT_EQ(info.kind, SOFT_KEYBOARD_NUMERIC);
  Rect page_rect{kLeft, kTop, 500, 350};
  EXPECT_TRUE(EqualRect(&info.target_rect, &page_rect)) << "placed by the placement window";
  EXPECT_EQ(GetIMEStatus(1), 1);

  HWND none = Control("probe", Rect{10, 100, 110, 130});
  message_log().clear();
  SendMessage(none, MSG_SHOW_SOFT_KEYBOARD, 0, 1);
  Pump();
  EXPECT_FALSE(Heard(keyboard_, MSG_SOFT_KEYBOARD_SET_TARGET)) << "it wants no keyboard";
  EXPECT_EQ(GetIMEStatus(1), 0);
  EXPECT_FALSE(IsWindowVisible(keyboard_));

  message_log().clear();
  SendMessage(numeric, MSG_SHOW_SOFT_KEYBOARD, 0, 1);
  Pump();
  EXPECT_TRUE(IsWindowVisible(keyboard_));
  GetIMETargetInfo(&info);
  Rect own = OnScreen(numeric_rect);
  EXPECT_TRUE(EqualRect(&info.target_rect, &own)) << "placed by the control itself";
}

TEST_F(SoftKeyboardHandOffTest, WindowsThatWantNoKeyboardAreLeftAlone) {
  HWND refusing = MakeMainWindow(Rect{600, 50, 700, 150}, STYLE_VISIBLE, EXSTYLE_NO_SOFT_KEYBOARD, ProbeProc);
  HWND in_refusing = Control("probe", Rect{0, 0, 50, 50}, STYLE_VISIBLE, refusing);
  HWND on_keyboard = Control("probe", Rect{0, 0, 50, 50}, STYLE_VISIBLE, keyboard_);
  for (HWND control : {in_refusing, on_keyboard}) {
    SetAnswers(control, Answers{.soft_keyboard = SOFT_KEYBOARD_TEXT});
    message_log().clear();
    ShowImeForControl(0, control, 1);
    Pump();
    EXPECT_TRUE(KeyboardMessages().empty());
    EXPECT_EQ(GetIMEStatus(1), 0);
  }
  DestroyWindow(on_keyboard);
  DestroyAndCleanUp(refusing);
}

// Another window made active, a main window hidden and one destroyed each
// take the keyboard away; a window that lives on every output hides without
// touching it. The other window is never the active one when it goes, so
// no activation hides the keyboard in its place.
TEST_F(SoftKeyboardHandOffTest, ActivationHidingAndDestructionTakeTheKeyboardAway) {
  HWND edit = Edit("sledit", Rect{10, 10, 110, 40});
  struct Case {
    const char* name;
    DWORD ex_style;
    void (*act)(HWND other);
    bool hides;
  };
  const Case cases[] = {
      {"another window made active", 0, [](HWND other) { SetActiveWindow(other); }, true},
      {"a main window hidden", 0, [](HWND other) { ShowWindow(other, SHOW_CMD_HIDE); }, true},
      {"a main window destroyed", 0, [](HWND other) { EXPECT_EQ(DestroyMainWindow(other), 1); }, true},
      {"a window of every output hidden", EXSTYLE_ANY_OUTPUT, [](HWND other) { ShowWindow(other, SHOW_CMD_HIDE); },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND other = MakeMainWindow(Rect{600, 50, 700, 150}, STYLE_VISIBLE, c.ex_style, ProbeProc);
    SetActiveWindow(page_);
    Pump();
    ShowFor(edit);
    SetKeyboardState(5);
    c.act(other);
    Pump();
    EXPECT_EQ(IsWindowVisible(keyboard_), !c.hides);
    const int32_t left = c.hides ? 0 : 5;
    EXPECT_EQ(KeyboardState(), (std::vector<int32_t>{left, left, left}));
    if (!IsWindow(other)) MainWindowThreadCleanup(other);
    DestroyAndCleanUp(other);
    Pump();
  }
}

TEST_F(SoftKeyboardHandOffTest, HidingAMainWindowHidesTheTipOfAnother) {
  RegisterTip();
  HWND other = MakeMainWindow(Rect{600, 50, 700, 150}, STYLE_VISIBLE, 0, ProbeProc);
  ShowWindow(tip_, SHOW_CMD_SHOW);
  Pump();
  message_log().clear();
  ShowWindow(tip_, SHOW_CMD_HIDE);
  Pump();
  EXPECT_FALSE(Heard(tip_, MSG_TIP_HIDE)) << "the tip hiding itself";
  ShowWindow(tip_, SHOW_CMD_SHOW);
  ShowWindow(other, SHOW_CMD_HIDE);
  Pump();
  EXPECT_FALSE(IsWindowVisible(tip_));
  EXPECT_TRUE(Heard(tip_, MSG_TIP_HIDE));
  DestroyAndCleanUp(other);
}

using NoSoftKeyboardTest = RoutingTest;

TEST_F(NoSoftKeyboardTest, EditsStillTakeThePointerWithoutAKeyboard) {
  HWND edit = Control("sledit", Rect{10, 10, 110, 40});
  SetAnswers(edit, Answers{.soft_keyboard = SOFT_KEYBOARD_TEXT});
  ShowImeForControl(0, edit, 1);
  Raw(MSG_RAW_LEFT_PRESSED, kLeft + 20, kTop + 20);
  EXPECT_EQ(GetCapture(), edit);
  EXPECT_EQ(GetIMEStatus(1), -17) << "no keyboard was ever set";
}

}  // namespace
}  // namespace routing_test
