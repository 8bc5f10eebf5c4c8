// The message box: its answers, its buttons and their captions, its size
// and place, the state word and what it does to the window under its host.
// Steps run inside the box's loop through the owner, which the box holds
// disabled but whose posted messages still arrive.
#include <gtest/gtest.h>

#include <future>
#include <string>
#include <thread>

#include "dialog_fakes.h"

namespace {

// Opens real message boxes and checks them from inside their own modal loop. Since MessageBox
// blocks its caller, a test first queues a step on the owner with dialog_script().post; the box's
// loop then dispatches kScriptStep, this procedure runs the queued step, and the step finds the
// box, inspects or drives it, and ends it so that the call returns. Results travel back through
// variables captured by reference, which stay valid because the test is still waiting in that
// call. The cross-thread test uses its own procedure and a promise instead of the script.
LRESULT OwnerProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (message == kScriptStep) {
    dialog_script().run_posted(window, wParam);
    return 0;
  }
  return LoggingProc(window, message, wParam, lParam);
}

// Gives 0 when the window hosts nothing, which the tests use to prove that a box is gone. Works
// for a box as well as for a main window, so a box opened over another is found through the outer
// one.
HWND box_of(HWND owner) { return GetFirstHosted(owner); }

class MessageBoxTest : public DialogTest {
 protected:
  // The base fixture comes up first, and the messages left from creating the owner are pumped so
  // that they don't mix with what a test posts later.
  void SetUp() override {
    DialogTest::SetUp();
    owner_ = MakeMainWindow(Rect{100, 100, 700, 500}, STYLE_VISIBLE, 0, OwnerProc);
    ASSERT_NE(owner_, HWND_INVALID);
    PumpMessages(owner_);
  }
  void TearDown() override {
    // The owner goes before the base fixture is torn down, the reverse of the order in SetUp.
    if (owner_) DestroyAndCleanUp(owner_);
    DialogTest::TearDown();
  }

  // Runs the box with the step running inside it (given the box).
  int run(DWORD style, std::function<void(HWND box)> inside, const char* text = "Proceed?",
          const char* caption = nullptr, HWND owner = 0) {
    // 0 stands for the fixture's own owner; the sub-menu tests pass their host_ instead.
    if (!owner) owner = owner_;
    // Must be posted before MessageBox, which doesn't return until the box ends. The box doesn't
    // exist yet at this point, so it is looked up only when the step runs. The step has to end the
    // box, or this call would wait on.
    dialog_script().post(owner, [owner, inside](HWND) { inside(box_of(owner)); });
    return MessageBox(owner, text, caption, style);
  }

  HWND owner_ = 0;
};

// What leaves the box open; the test then ends it with this value.
constexpr int kStaysOpen = 9;

TEST_F(MessageBoxTest, AnswersWithTheButtonThatEndedIt) {
  struct Case {
    const char* name;
    DWORD style;
    int message;
    WPARAM wParam;
    int expected;
  };
  const Case cases[] = {
      {"Yes button", MSGBOX_YES_NO, MSG_ITEM_COMMAND, DLG_ID_YES, DLG_ID_YES},
      {"character y", MSGBOX_YES_NO, MSG_CHARACTER, 'y', DLG_ID_YES},
      {"character Y", MSGBOX_YES_NO, MSG_CHARACTER, 'Y', DLG_ID_YES},
      {"character n", MSGBOX_YES_NO_CANCEL, MSG_CHARACTER, 'n', DLG_ID_NO},
      {"character r", MSGBOX_ABORT_RETRY_IGNORE, MSG_CHARACTER, 'r', DLG_ID_RETRY},
      {"character I", MSGBOX_ABORT_RETRY_IGNORE, MSG_CHARACTER, 'I', DLG_ID_IGNORE},
      {"Abort button", MSGBOX_ABORT_RETRY_IGNORE | MSGBOX_ICON_1, MSG_ITEM_COMMAND, DLG_ID_ABORT, DLG_ID_ABORT},
      {"close: OK", MSGBOX_OK, MSG_CLOSE_REQUEST, 0, DLG_ID_OK},
      {"close: Cancel", MSGBOX_OK_CANCEL, MSG_CLOSE_REQUEST, 0, DLG_ID_CANCEL},
      {"close: No", MSGBOX_YES_NO, MSG_CLOSE_REQUEST, 0, DLG_ID_NO},
      {"close: Cancel before No", MSGBOX_YES_NO_CANCEL, MSG_CLOSE_REQUEST, 0, DLG_ID_CANCEL},
      {"close: Cancel of retry", MSGBOX_RETRY_CANCEL, MSG_CLOSE_REQUEST, 0, DLG_ID_CANCEL},
      {"close: Ignore", MSGBOX_ABORT_RETRY_IGNORE, MSG_CLOSE_REQUEST, 0, DLG_ID_IGNORE},
      {"Escape without a cancel button", MSGBOX_YES_NO, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, DLG_ID_NO},
      {"Escape with one", MSGBOX_OK_CANCEL | MSGBOX_PREVIOUS, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, DLG_ID_CANCEL},
      {"close without buttons", 6, MSG_CLOSE_REQUEST, 0, kStaysOpen},
      {"close without buttons, style 7", 7, MSG_CLOSE_REQUEST, 0, kStaysOpen},
      {"a character without its button", MSGBOX_YES_NO, MSG_CHARACTER, 'a', kStaysOpen},
      {"a command of no button", MSGBOX_OK, MSG_ITEM_COMMAND, DLG_ID_CANCEL, kStaysOpen},
      {"an id outside the answers", MSGBOX_OK, MSG_ITEM_COMMAND, 9, kStaysOpen},
      {"a double click on the caption", MSGBOX_OK, MSG_FRAME_LEFT_DOUBLE_CLICK, 0, kStaysOpen},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int state_inside = -1;
    bool open_after = false;
    int result = run(c.style, [&](HWND box) {
      // Start values of -1 and false mean that a step that never ran fails the checks below.
      state_inside = GetMsgBoxState();
      SendMessage(box, c.message, c.wParam, 0);
      // Sampled before the test ends the box itself. It matters for the case that sends id 9, the
      // same number as kStaysOpen: the result alone would be 9 either way, and only this flag
      // tells an ignored command from one that closed the box.
      open_after = IsWindow(box) && GetMsgBoxState() == 1;
      if (open_after) EndDialog(box, kStaysOpen);
    });
    EXPECT_EQ(result, c.expected);
    EXPECT_EQ(open_after, c.expected == kStaysOpen);
    EXPECT_EQ(state_inside, 1);
    EXPECT_EQ(GetMsgBoxState(), 0);
    // After the call the state word is back at 0 and the owner hosts nothing, so the next case
    // starts from a closed box.
    EXPECT_EQ(box_of(owner_), 0u);
  }
}

TEST_F(MessageBoxTest, ButtonsCaptionsAndFocus) {
  struct Case {
    DWORD style;
    std::vector<std::pair<LPARAM, std::string>> buttons;
  };
  const Case cases[] = {
      {MSGBOX_OK, {{1, "OK"}}},
      {MSGBOX_OK_CANCEL, {{1, "OK"}, {2, "Cancel"}}},
      {MSGBOX_OK_CANCEL | MSGBOX_PREVIOUS, {{1, "OK"}, {2, "Previous"}}},
      {MSGBOX_YES_NO, {{6, "Yes"}, {7, "No"}}},
      {MSGBOX_RETRY_CANCEL, {{4, "Retry"}, {2, "Cancel"}}},
      {MSGBOX_ABORT_RETRY_IGNORE, {{3, "Abort"}, {4, "Retry"}, {5, "Ignore"}}},
      {MSGBOX_YES_NO_CANCEL | MSGBOX_PREVIOUS, {{6, "Yes"}, {7, "No"}, {2, "Previous"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.style);
    run(c.style, [&](HWND box) {
      std::vector<HWND> items = ChildrenOf(box);
      // The children are the buttons in order followed by the text, hence one more than the
      // buttons when the style asks for no icon.
      ASSERT_EQ(items.size(), c.buttons.size() + 1);
      for (size_t i = 0; i < c.buttons.size(); ++i) {
        EXPECT_STREQ(GetClassName(items[i]), "BUTTON");
        // The ids are the answers themselves: Yes is 6 and No is 7, so the pair for Yes/No starts
        // at 6 and not at 1. MSGBOX_PREVIOUS changes the caption of id 2 but not the id.
        EXPECT_EQ(GetDlgCtrlID(items[i]), c.buttons[i].first);
        EXPECT_EQ(GetWindowCaption(items[i]), c.buttons[i].second);
        // The first button's style has the bit 0x00020000 that the later ones lack; the rest is
        // the same for all of them.
        EXPECT_EQ(GetWindowStyle(items[i]), (i == 0 ? 0x08038000u : 0x08018000u) | STYLE_CHILD);
      }
      EXPECT_EQ(GetFocusChild(box), items[0]) << "the first push button";
      // run passes a null caption by default, and the box then shows this title.
      EXPECT_STREQ(GetWindowCaption(box), "LumGUI");
      EXPECT_EQ(GetWindowAdditionalData(box), c.style);
      // The visible bit is masked out so that the comparison covers only the remaining style bits.
      EXPECT_EQ(GetWindowStyle(box) & ~STYLE_VISIBLE, 0xB0400000u | STYLE_NO_RESIZE_BORDER);
      EXPECT_EQ(GetWindowExStyle(box), 0x20000000u);
      EndDialog(box, 1);
    });
  }
  std::string caption;
  run(
      MSGBOX_OK,
      [&](HWND box) {
        caption = GetWindowCaption(box);
        EndDialog(box, 1);
      },
      "text", "Warning");
  EXPECT_EQ(caption, "Warning");
}

struct BoxGeometry {
  Rect box;
  std::vector<Rect> items;
};

// Measures one line with the system font at index 5 and puts the previous font back, since the
// selection on DC 0 outlasts this call. The layout test takes this height as its unit for the text
// item.
int line_height() {
  LogFont* old = SelectFont(0, g_SysLogFont[5]);
  Rect r{0, 0, 320, 768};
  int height = DrawTextEx2(0, "X", -1, &r, 0, TEXTFMT_CALCRECT | TEXTFMT_WORDBREAK | TEXTFMT_EXPANDTABS, nullptr);
  SelectFont(0, old);
  return height;
}

TEST_F(MessageBoxTest, TheBoxIsLaidOutAroundItsText) {
  const int border = WinMainMetrics[MWM_border];
  const int caption_y = WinMainMetrics[MWM_captiony];
  const int line = line_height();
  ASSERT_GT(line, 0);
  std::string long_text;
  // 40 times 10 characters give 400, far too many for one line of 320 pixels. The string must
  // outlive the cases, which keep only its c_str pointer.
  for (int i = 0; i < 40; ++i) long_text += "recording ";
  struct Case {
    const char* name;
    const char* text;
    DWORD style;
    int buttons;
    int icon;
    bool several_lines;
  };
  const Case cases[] = {
      {"short text, two buttons", "Hi", MSGBOX_YES_NO, 2, 0, false},
      {"long text, one button", long_text.c_str(), MSGBOX_OK, 1, 0, true},
      {"short text, icon, three buttons", "Hi", MSGBOX_YES_NO_CANCEL | MSGBOX_ICON_2, 3, 32, false},
      {"no button", "Hi", 6 | MSGBOX_ICON_4, 0, 32, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BoxGeometry g;
    run(
        c.style,
        [&](HWND box) {
          GetWindowRect(box, &g.box);
          for (HWND item : ChildrenOf(box)) {
            Rect r;
            GetWindowRect(item, &r);
            g.items.push_back(r);
          }
          EndDialog(box, 1);
        },
        c.text);
    // The text is one item and an icon adds another, so three buttons with an icon make five
    // children. The text is last, and the icon, if there is one, sits right after the buttons.
    ASSERT_EQ(g.items.size(), static_cast<size_t>(c.buttons + (c.icon ? 2 : 1)));
    const Rect text = g.items.back();
    const int text_height = text.bottom - text.top;
    if (c.several_lines)
      EXPECT_GT(text_height, line);
    else
      EXPECT_EQ(text_height, line);
    EXPECT_EQ(text_height % line, 0);
    // Child rectangles are relative to the box, so these values hold wherever the box is placed.
    // The text starts 20 from the left, or 52 beside a 32 wide icon.
    EXPECT_EQ(text.left, c.icon + 20);
    EXPECT_EQ(text.top, 10);
    EXPECT_EQ(text.right - text.left, 320) << "a narrower text is laid out 320 wide";
    // The taller of icon and text sets the height of the content, and the buttons are placed below
    // it.
    const int content = std::max(c.icon, text_height);
    // Two buttons give 180 and three give 280. Without buttons it is -20, which the maximum with
    // 320 below makes harmless.
    const int span = c.buttons * 100 - 20;
    const int width = std::max(320, span) + 2 * border + c.icon + 40;
    EXPECT_EQ(g.box.right - g.box.left, width);
    // The 56 is made of 10 above the content, 10 between content and buttons, 26 for the buttons
    // and 10 under them, counting from content + 20 as the top of a button.
    EXPECT_EQ(g.box.bottom - g.box.top, content + 2 * border + 56 + caption_y);
    for (int i = 0; i < c.buttons; ++i) {
      // Buttons are 80 wide at a step of 90. With two buttons and no icon the width is 360 + 2 *
      // border, so they start at 90 + border and 180 + border.
      const int x = (width - span) / 2 + 90 * i;
      const Rect expected{x, content + 20, x + 80, content + 46};
      EXPECT_TRUE(EqualRect(&g.items[i], &expected)) << "button " << i;
    }
    if (c.icon) {
      Rect icon = g.items[c.buttons];
      EXPECT_EQ(icon.left, 10);
      EXPECT_EQ(icon.top, 10);
      EXPECT_EQ(icon.right - icon.left, 32);
    }
  }
}

TEST_F(MessageBoxTest, TheIconIsAStaticWithTheLargeSystemIcon) {
  struct Case {
    DWORD icon_bits;
    LPARAM icon;
  };
  const Case cases[] = {{MSGBOX_ICON_1, reinterpret_cast<LPARAM>(LargeSystemIcon[1])},
                        {MSGBOX_ICON_3, reinterpret_cast<LPARAM>(LargeSystemIcon[3])},
                        {0x70, 0}};
  for (const Case& c : cases) {
    run(MSGBOX_OK | c.icon_bits, [&](HWND box) {
      // The box has a single OK button at index 0, so the icon follows at index 1.
      HWND icon = ChildrenOf(box)[1];
      EXPECT_STREQ(GetClassName(icon), "STATIC");
      // With the bits 0x70 the static is still created but holds 0 in place of an icon.
      EXPECT_EQ(GetWindowAdditionalData(icon), c.icon) << "bits " << c.icon_bits;
      EXPECT_STREQ(GetWindowCaption(icon), "Hello");
      EXPECT_EQ(GetWindowStyle(icon), 0x08020003u | STYLE_CHILD);
      EXPECT_TRUE(GetWindowExStyle(icon) & EXSTYLE_TRANSPARENT);
      EndDialog(box, 1);
    });
  }
}

TEST_F(MessageBoxTest, PlacementFlags) {
  Rect screen;
  // The desktop's client area serves as the screen. Its left and top are taken as 0, so the
  // expectations for the screen use only right and bottom.
  GetClientRect(__gui_hwnd_desktop, &screen);
  struct Case {
    const char* name;
    DWORD flags;
    Rect owner;
    // Expected top-left from the area and the box's size.
    Point (*expected)(const Rect& area, const Rect& screen, int w, int h);
    bool on_owner;
  };
  const Case cases[] = {
      {"centred",
       0,
       {100, 100, 700, 500},
       [](const Rect& a, const Rect&, int w, int h) {
         return Point{(a.right - w) / 2, (a.bottom - h) / 2};
       },
       false},
      {"top left",
       MSGBOX_AT_TOP_LEFT,
       {100, 100, 700, 500},
       [](const Rect&, const Rect&, int, int) {
         return Point{0, 0};
       },
       false},
      {"bottom left",
       MSGBOX_AT_BOTTOM_LEFT,
       {100, 100, 700, 500},
       [](const Rect& a, const Rect&, int, int h) {
         return Point{0, a.bottom - h};
       },
       false},
      {"top right",
       MSGBOX_AT_TOP_RIGHT,
       {100, 100, 700, 500},
       [](const Rect& a, const Rect&, int w, int) {
         return Point{a.right - w, 0};
       },
       false},
      {"bottom right",
       MSGBOX_AT_BOTTOM_RIGHT,
       {100, 100, 700, 500},
       [](const Rect& a, const Rect&, int w, int h) {
         return Point{a.right - w, a.bottom - h};
       },
       false},
      {"0x50000",
       0x50000,
       {100, 100, 700, 500},
       [](const Rect&, const Rect&, int, int) {
         return Point{0, 0};
       },
       false},
      {"centred on the owner",
       MSGBOX_ON_OWNER,
       {101, 100, 700, 501},
       [](const Rect& a, const Rect&, int w, int h) {
         return Point{a.left + (a.right - w - a.left) / 2, a.top + (a.bottom - h - a.top) / 2};
       },
       true},
      {"owner's top right",
       MSGBOX_ON_OWNER | MSGBOX_AT_TOP_RIGHT,
       {100, 100, 700, 500},
       [](const Rect& a, const Rect&, int w, int) {
         return Point{a.right - w, a.top};
       },
       true},
      {"kept inside the screen",
       MSGBOX_ON_OWNER | MSGBOX_AT_TOP_LEFT,
       {900, 700, 1020, 760},
       [](const Rect&, const Rect& s, int w, int h) {
         return Point{s.right - w, s.bottom - h};
       },
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Moved before the box opens, because the place is worked out from the owner as it stands
    // then. Cases without MSGBOX_ON_OWNER also have an owner away from 0,0, which shows that they
    // ignore it.
    MoveWindow(owner_, c.owner.left, c.owner.top, c.owner.right - c.owner.left, c.owner.bottom - c.owner.top, 0);
    Rect box{};
    run(MSGBOX_OK | c.flags, [&](HWND b) {
      GetWindowRect(b, &box);
      EndDialog(b, 1);
    });
    const int w = box.right - box.left, h = box.bottom - box.top;
    // The same formula type serves both areas: the owner's rectangle with MSGBOX_ON_OWNER,
    // otherwise the whole screen.
    Point expected = c.expected(c.on_owner ? c.owner : screen, screen, w, h);
    EXPECT_EQ(box.left, expected.x);
    EXPECT_EQ(box.top, expected.y);
  }
}

// The window under the box's host, when it is a sub-menu, is held while
// the box is open and given back when it ends, however it ends.
class MessageBoxGrandHostTest : public MessageBoxTest {
 protected:
  void SetUp() override {
    MessageBoxTest::SetUp();
    grand_ = MakeMainWindow(Rect{0, 0, 800, 600}, STYLE_VISIBLE, EXSTYLE_SUBMENU, OwnerProc);
    // Builds the chain grand_, host_, box: a box opened on host_ has the sub-menu window two
    // levels below it.
    host_ = MakeMainWindow(Rect{50, 50, 750, 550}, STYLE_VISIBLE, 0, OwnerProc, grand_);
    ASSERT_EQ(GetHosting(host_), grand_);
    PumpMessages(host_);
  }
  void TearDown() override {
    // One test destroys host_ itself, hence the check. The hosted window goes before grand_, which
    // hosts it.
    if (IsWindow(host_)) DestroyAndCleanUp(host_);
    DestroyAndCleanUp(grand_);
    MessageBoxTest::TearDown();
  }
  HWND grand_ = 0;
  HWND host_ = 0;
};

TEST_F(MessageBoxGrandHostTest, ASubMenuUnderTheHostIsHeldWhileTheBoxIsOpen) {
  bool held = false;
  EXPECT_EQ(run(
                MSGBOX_OK,
                [&](HWND box) {
                  held = !IsWindowEnabled(grand_);
                  SendMessage(box, MSG_CLOSE_REQUEST, 0, 0);
                },
                "text", nullptr, host_),
            DLG_ID_OK);
  EXPECT_TRUE(held);
  EXPECT_TRUE(IsWindowEnabled(grand_));

  // Same windows, but grand_ is no longer a sub-menu. Starting held at true means that a false
  // afterwards proves the step ran and found grand_ enabled.
  ExcludeWindowExStyle(grand_, EXSTYLE_SUBMENU);
  held = true;
  run(
      MSGBOX_OK,
      [&](HWND box) {
        held = !IsWindowEnabled(grand_);
        EndDialog(box, 1);
      },
      "text", nullptr, host_);
  EXPECT_FALSE(held) << "a window that is no sub-menu is left alone";
}

TEST_F(MessageBoxGrandHostTest, ABoxOverABoxGivesTheSubMenuBackWhenTheFirstEnds) {
  bool held_after_inner = false;
  run(
      MSGBOX_OK,
      [&](HWND outer) {
        // Posted to host_ before the inner MessageBox blocks this step; the inner box's loop
        // delivers it. By then outer hosts the inner box, so box_of(outer) finds it.
        dialog_script().post(host_, [&](HWND) {
          HWND inner = box_of(outer);
          EXPECT_NE(inner, 0u);
          SendMessage(inner, MSG_CLOSE_REQUEST, 0, 0);
        });
        EXPECT_EQ(MessageBox(outer, "inner", nullptr, MSGBOX_OK), DLG_ID_OK);
        // Read between the two closings. Ending the inner box must not enable grand_ early,
        // because the outer box still holds it.
        held_after_inner = !IsWindowEnabled(grand_);
        SendMessage(outer, MSG_CLOSE_REQUEST, 0, 0);
      },
      "outer", nullptr, host_);
  EXPECT_TRUE(held_after_inner);
  EXPECT_TRUE(IsWindowEnabled(grand_));
  EXPECT_EQ(GetMsgBoxState(), 0);
}

TEST_F(MessageBoxGrandHostTest, ABoxEndedByItsHostsDestructionGivesEverythingBack) {
  HWND host = host_;
  int result = run(
      MSGBOX_YES_NO, [host](HWND) { DestroyMainWindow(host); }, "text", nullptr, host_);
  // The Yes/No box has no Cancel button, yet destruction of its host is reported as Cancel, not as
  // one of its own answers.
  EXPECT_EQ(result, DLG_ID_CANCEL);
  EXPECT_EQ(GetMsgBoxState(), 0);
  EXPECT_TRUE(IsWindowEnabled(grand_));
  // The step only destroyed the window; the thread cleanup waits until MessageBox has returned and
  // no longer runs on that window.
  MainWindowThreadCleanup(host_);
}

// A window procedure takes no extra argument, so the promise is reached through this pointer. It
// is set before the thread starts and points to a local of the test, which joins the thread before
// leaving.
std::promise<HWND>* box_shown = nullptr;

LRESULT AnnounceBox(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  // Runs inside the box's loop, so the box already exists when its handle is handed over. The
  // promise can be set only once, so the step must be posted once.
  if (message == kScriptStep) box_shown->set_value(box_of(window));
  return DefaultWindowProc(window, message, wParam, lParam);
}

// A box on one thread, watched and answered from another.
TEST_F(MessageBoxTest, ABoxOnAnotherThreadIsSeenOpenAndClosedFromHere) {
  std::promise<HWND> shown;
  box_shown = &shown;
  int result = 0;
  // The owner is created, used and destroyed on this thread, since its message loop runs here.
  std::thread runner([&] {
    HWND owner = MakeMainWindow(Rect{0, 0, 400, 300}, STYLE_VISIBLE, 0, AnnounceBox);
    PostMessage(owner, kScriptStep, 0, 0);
    result = MessageBox(owner, "Stop?", nullptr, MSGBOX_YES_NO);
    DestroyAndCleanUp(owner);
  });
  // Blocks until the box is up. It then stays open until the key below arrives, so the state read
  // next cannot race with its closing.
  HWND box = shown.get_future().get();
  EXPECT_EQ(GetMsgBoxState(), 1);
  constexpr int kKeyY = 21;  // the box's loop makes the character 'y' of it
  // Posted, not sent, because the key has to pass through the loop of the other thread to become a
  // character.
  EXPECT_EQ(PostMessage(box, MSG_KEY_PRESSED, kKeyY, 0), 0);
  // The join comes before reading result, which the other thread writes without a lock.
  runner.join();
  EXPECT_EQ(result, DLG_ID_YES);
  EXPECT_EQ(GetMsgBoxState(), 0);
}

TEST_F(MessageBoxTest, SystemTextsAndTheBell) {
  EXPECT_EQ(local_SysText, SysText) << "set when the desktop starts";
  const char* cancel = "Cancel";
  // Compares pointers: with the default table the caller's own string comes back.
  EXPECT_EQ(GetSysText(cancel), cancel);
  const char* translated[10] = {"Schliessen", "OK",   "Weiter",  "Abbrechen",   "Zurueck",
                                "Ja",         "Nein", "Abbruch", "Wiederholen", "Ignorieren"};
  // Translations are matched by position: "Cancel" is at index 3 of SysText, so it yields
  // "Abbrechen", the fourth entry here. Text that isn't in the table comes back as it was given.
  local_SysText = translated;
  EXPECT_STREQ(GetSysText("Cancel"), "Abbrechen");
  EXPECT_STREQ(GetSysText("Unknown"), "Unknown");
  // With 0 the replaced table survives, and with 1 the default is restored. The second call also
  // matters for later tests, as translated is a local array that local_SysText must not point to
  // after this test.
  EXPECT_EQ(ReinitDesktopEx(0), 1);
  EXPECT_EQ(local_SysText, translated);
  EXPECT_EQ(ReinitDesktopEx(1), 1);
  EXPECT_EQ(local_SysText, SysText);

  // The bell is a character written to standard output, so it can be captured and compared.
  testing::internal::CaptureStdout();
  MessageBeep(0);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\a");
}

}  // namespace
