// Modal dialogs: how they end and what they answer, what they do to their
// host while they run, and failed creations.
#include <gtest/gtest.h>

#include <algorithm>
#include <future>
#include <thread>

#include "dialog_fakes.h"
#include "window/desktop.h"

namespace {

// Each test runs a dialog over a host main window and checks the number that comes back, then the
// state the host is left in. Most go through the fixture's run, which installs a start step in the
// shared dialog script and blocks in DialogBoxIndirectParam until the dialog has ended. The start
// step usually posts a second step, and that one does the checking or the ending. What the windows
// received is read afterwards from the shared message log, so tests that count messages depend on
// when it was last cleared.
constexpr int kAppMessage = 0x901;

class ModalDialogTest : public DialogTest {
 protected:
  // The host's creation messages are pumped and the log cleared last, so a test starts with a log
  // that holds nothing from the setup.
  void SetUp() override {
    DialogTest::SetUp();
    host_ = MakeMainWindow(Rect{0, 0, 640, 480});
    ASSERT_NE(host_, HWND_INVALID);
    PumpMessages(host_);
    message_log().clear();
  }
  // A test that has destroyed the host itself sets host_ to 0, which keeps it from being destroyed
  // a second time here.
  void TearDown() override {
    if (host_) DestroyAndCleanUp(host_);
    DialogTest::TearDown();
  }

  // The script must be set before the dialog is created, because the start step runs during the
  // call. The call returns only once the dialog has ended, so steps may capture the test's locals
  // by reference.
  int run(const std::vector<ControlTemplate>& controls, DialogScript::Step at_start) {
    dialog_script().reset(std::move(at_start));
    DialogTemplate dialog = MakeDialogTemplate(controls);
    return DialogBoxIndirectParam(&dialog, host_, ScriptedDialogProc, 0);
  }

  HWND host_ = 0;
};

// The style replaces the visible default for both buttons, so passing 0 gives hidden ones and
// STYLE_DISABLED has to be combined with STYLE_VISIBLE. The list has two entries, which the Escape
// test relies on.
std::vector<ControlTemplate> with_cancel_button(DWORD style = STYLE_VISIBLE) {
  return {ControlTemplate{"button", style | STYLE_TAB_STOP, 10, 10, 80, 26, DLG_ID_OK, "OK", 0, 0},
          ControlTemplate{"button", style | STYLE_TAB_STOP, 100, 10, 80, 26, DLG_ID_CANCEL, "Cancel", 0, 0}};
}

// Both the message and its wParam must match; lParam is ignored.
int count_of(const std::vector<LoggedMessage>& log, int message, WPARAM wParam) {
  return static_cast<int>(std::count_if(
      log.begin(), log.end(), [&](const LoggedMessage& m) { return m.message == message && m.wParam == wParam; }));
}

TEST_F(ModalDialogTest, AnswersWhatEndedIt) {
  struct Case {
    const char* name;
    DialogScript::Step ending;
    int expected;
  };
  // The last case reads host_ through this pointer when it runs, so it destroys the host of that
  // moment and not the one that existed when the table was built.
  HWND* host = &host_;
  const Case cases[] = {
      {"EndDialog", [](HWND d) { EndDialog(d, 42); }, 42},
      {"DestroyMainWindow of the dialog", [](HWND d) { DestroyMainWindow(d); }, DLG_ID_CANCEL},
      {"Escape with a usable cancel button", [](HWND d) { SendMessage(d, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0); },
       DLG_ID_CANCEL},
      {"close request with a usable cancel button", [](HWND d) { SendMessage(d, MSG_CLOSE_REQUEST, 0, 0); },
       DLG_ID_CANCEL},
      {"cancel command", [](HWND d) { SendMessage(d, MSG_ITEM_COMMAND, DLG_ID_CANCEL, 0); }, DLG_ID_CANCEL},
      {"EndDialog after a refused one",
       [](HWND d) {
         // The refused call answers 0 and must leave the dialog running, so the result is the 7 of
         // the next call and not 5.
         EXPECT_EQ(EndDialog(GetDlgItem(d, DLG_ID_OK), 5), 0) << "a control is no modal dialog";
         EndDialog(d, 7);
       },
       7},
      {"destroying the host", [host](HWND) { DestroyMainWindow(*host); }, DLG_ID_CANCEL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The case that destroys the host leaves host_ at 0; a case placed after it gets a new host
    // here.
    if (!host_) {
      host_ = MakeMainWindow(Rect{0, 0, 640, 480});
      PumpMessages(host_);
    }
    HWND dialog = 0;
    // The start step only notes the handle and posts the ending, so the dialog is ended after its
    // start and not in the middle of it.
    int result = run(with_cancel_button(), [&](HWND d) {
      dialog = d;
      dialog_script().post(d, c.ending);
    });
    EXPECT_EQ(result, c.expected);
    EXPECT_FALSE(IsWindow(dialog));
    EXPECT_EQ(EndDialog(dialog, 1), 0) << "an ended dialog";
    // A destroyed host still needs its thread cleanup. Clearing host_ then keeps TearDown off the
    // dead handle, and the checks below apply only to a host that lives on.
    if (!IsWindow(host_)) {
      MainWindowThreadCleanup(host_);
      host_ = 0;
      continue;
    }
    EXPECT_TRUE(IsWindowEnabled(host_));
    EXPECT_FALSE(GetWindowExStyle(host_) & EXSTYLE_MODAL_DISABLED);
    EXPECT_EQ(GetActiveWindow(), host_);
  }
}

TEST_F(ModalDialogTest, EscapeAndCloseEndItOnlyThroughAUsableCancelButton) {
  struct Case {
    const char* name;
    std::vector<ControlTemplate> controls;
    bool ends;
  };
  const Case cases[] = {
      {"usable cancel button", with_cancel_button(), true},
      {"disabled cancel button", with_cancel_button(STYLE_VISIBLE | STYLE_DISABLED), false},
      {"hidden cancel button", with_cancel_button(0), false},
      {"no cancel button", {ControlTemplate{"button", STYLE_VISIBLE, 0, 0, 80, 26, DLG_ID_OK, "OK", 0, 0}}, false},
  };
  // The first pass sends Escape and the second a close request, each against all four sets of
  // controls.
  for (int key_or_close = 0; key_or_close < 2; ++key_or_close) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.name) + (key_or_close ? ", close request" : ", Escape"));
      message_log().clear();
      // Set to 1 so that the 0 expected after Escape can only come from the key being handled.
      SetMsgBoxState(1);
      HWND dialog = 0;
      int result = run(c.controls, [&](HWND d) {
        dialog = d;
        if (key_or_close)
          PostMessage(d, MSG_CLOSE_REQUEST, 0, 0);
        else
          PostMessage(d, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
        // This step is queued behind the key or close request. If that one ends the dialog the
        // result is DLG_ID_CANCEL; otherwise this ends it with 42, so a case that ignores the
        // request does not hang.
        dialog_script().post(d, [](HWND d) { EndDialog(d, 42); });
      });
      EXPECT_EQ(result, c.ends ? DLG_ID_CANCEL : 42);
      std::vector<LoggedMessage> log = message_log().entries(dialog);
      if (!key_or_close) {
        EXPECT_EQ(GetMsgBoxState(), 0) << "Escape clears the message-box state";
        // A cancel button that is disabled or hidden still counts here. Escape then logs one
        // cancel command and no close request, although the dialog stays open and answers 42. With
        // the OK button alone it becomes a close request.
        bool has_cancel = c.controls.size() == 2;
        EXPECT_EQ(count_of(log, MSG_ITEM_COMMAND, DLG_ID_CANCEL), has_cancel ? 1 : 0);
        EXPECT_EQ(count_of(log, MSG_CLOSE_REQUEST, 0), has_cancel ? 0 : 1);
      }
    }
  }
  // The message-box state outlives the test, and the close request passes leave it at 1.
  SetMsgBoxState(0);
}

TEST_F(ModalDialogTest, HoldsItsHostWhileItRunsAndGivesItBackActive) {
  HWND dialog = 0;
  int result = run(with_cancel_button(), [&](HWND d) {
    dialog = d;
    // The hold on the host exists only while the dialog runs, so it is checked from a step inside
    // the dialog, before EndDialog.
    dialog_script().post(d, [this](HWND d) {
      EXPECT_FALSE(IsWindowEnabled(host_));
      EXPECT_TRUE(GetWindowExStyle(host_) & EXSTYLE_MODAL_DISABLED);
      EXPECT_EQ(GetActiveWindow(), d);
      EXPECT_EQ(GetHosting(d), host_);
      EXPECT_TRUE(GetWindowStyle(d) & STYLE_VISIBLE);
      EXPECT_TRUE(GetWindowStyle(d) & STYLE_NO_RESIZE_BORDER);
      EXPECT_EQ(GetWindowBkColor(d), WinElementColors[WE_bkc_dlg_normal]);
      EndDialog(d, 3);
    });
  });
  EXPECT_EQ(result, 3);
  EXPECT_TRUE(IsWindowEnabled(host_));
  EXPECT_FALSE(GetWindowExStyle(host_) & EXSTYLE_MODAL_DISABLED);
  EXPECT_EQ(GetActiveWindow(), host_);
  // The host's queue is emptied first, so that a show-state message still waiting there is in the
  // log too.
  PumpMessages(host_);
  std::vector<int> host_log = message_log().of(host_);
  EXPECT_NE(std::find(host_log.begin(), host_log.end(), MSG_SHOW_STATE), host_log.end());
}

// A second dialog over a host the first one holds (a question over the live
// view while the main menu runs) leaves the host to the first: the first is
// active again, with the keys, and the host comes back only when it ends.
LRESULT EndsOnItsOwnProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  // The script belongs to the first dialog, so this one ends itself: it posts a message to its own
  // window at the start and answers 9 when that arrives.
  if (message == MSG_DIALOG_START) {
    PostMessage(dialog, kAppMessage, 0, 0);
    return 1;
  }
  if (message == kAppMessage) {
    EndDialog(dialog, 9);
    return 0;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

TEST_F(ModalDialogTest, ASecondDialogOverAHeldHostLeavesItHeldAndTheFirstActive) {
  int inner_result = 0;
  const int result = run(with_cancel_button(), [&](HWND d) {
    dialog_script().post(d, [&](HWND first) {
      const std::vector<ControlTemplate> controls = with_cancel_button();
      DialogTemplate inner = MakeDialogTemplate(controls);
      // This call returns inside the first dialog's step, when the inner dialog is over and the
      // first still runs. The checks after it therefore see whether the inner one released a host
      // it did not hold.
      inner_result = DialogBoxIndirectParam(&inner, host_, EndsOnItsOwnProc, 0);
      EXPECT_FALSE(IsWindowEnabled(host_));
      EXPECT_TRUE(GetWindowExStyle(host_) & EXSTYLE_MODAL_DISABLED);
      EXPECT_EQ(GetActiveWindow(), first);
      EndDialog(first, 3);
    });
  });
  EXPECT_EQ(inner_result, 9);
  EXPECT_EQ(result, 3);
  EXPECT_TRUE(IsWindowEnabled(host_));
  EXPECT_FALSE(GetWindowExStyle(host_) & EXSTYLE_MODAL_DISABLED);
  EXPECT_EQ(GetActiveWindow(), host_);
}

TEST_F(ModalDialogTest, AHostDisabledBeforehandStaysDisabledAndUnmarked) {
  // The host is disabled before the dialog starts, so the end of the dialog must not enable it,
  // and the modal mark must not stay on it.
  EnableWindow(host_, 0);
  int result = run(with_cancel_button(), [](HWND d) { dialog_script().post(d, [](HWND d) { EndDialog(d, 1); }); });
  EXPECT_EQ(result, 1);
  EXPECT_FALSE(IsWindowEnabled(host_));
  EXPECT_FALSE(GetWindowExStyle(host_) & EXSTYLE_MODAL_DISABLED);
  EnableWindow(host_, 1);
}

TEST_F(ModalDialogTest, InputWaitingAtTheHeadOfTheHostQueueIsDropped) {
  // Keys, characters, client and frame mouse messages and a command are posted first, so they form
  // one unbroken run at the head of the queue.
  const int dropped[][2] = {{MSG_KEY_PRESSED, 30},
                            {MSG_CHARACTER, 'a'},
                            {MSG_KEY_RELEASED, 30},
                            {MSG_LEFT_BUTTON_PRESSED, 0},
                            {MSG_FRAME_RIGHT_DOUBLE_CLICK, 0},
                            {MSG_ITEM_COMMAND, 5}};
  for (const auto& m : dropped) ASSERT_EQ(PostMessage(host_, m[0], m[1], 0), 0);
  // This message ends the run. Command 5 before it is dropped, while command 6 behind it must
  // still arrive.
  ASSERT_EQ(PostMessage(host_, kAppMessage, 0, 0), 0);
  ASSERT_EQ(PostMessage(host_, MSG_ITEM_COMMAND, 6, 0), 0);
  int result = run(with_cancel_button(), [](HWND d) { dialog_script().post(d, [](HWND d) { EndDialog(d, 1); }); });
  EXPECT_EQ(result, 1);
  // The host is not pumped after the dialog, so the two surviving messages must have been
  // delivered before run returned.
  std::vector<LoggedMessage> log = message_log().entries(host_);
  for (const auto& m : dropped) EXPECT_EQ(count_of(log, m[0], m[1]), 0) << "message " << m[0];
  EXPECT_EQ(count_of(log, kAppMessage, 0), 1) << "the runs end at the first other message";
  EXPECT_EQ(count_of(log, MSG_ITEM_COMMAND, 6), 1);
}

LRESULT RefuseCreation(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  // A nonzero answer to the creation message refuses the window, so the dialog fails after its
  // procedure has already been called.
  if (message == MSG_WINDOW_CREATED) return 1;
  return ScriptedDialogProc(window, message, wParam, lParam);
}

TEST_F(ModalDialogTest, AFailedCreationAnswersMinusOneAndLeavesNothing) {
  struct Case {
    const char* name;
    std::vector<ControlTemplate> controls;
    bool null_array;
    WNDPROC proc;
  };
  // A modeless dialog without a procedure takes the default one.
  const Case cases[] = {
      {"controls announced without an array", {}, true, ScriptedDialogProc},
      {"a control of an unknown class",
       {ControlTemplate{"button", STYLE_VISIBLE, 0, 0, 80, 26, 1, "OK", 0, 0},
        ControlTemplate{"nosuchclass", STYLE_VISIBLE, 0, 40, 80, 26, 2, "x", 0, 0}},
       false,
       ScriptedDialogProc},
      {"a procedure that refuses", with_cancel_button(), false, RefuseCreation},
      {"no procedure", with_cancel_button(), false, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    message_log().clear();
    // The first main window is noted so that a dialog left behind by a failed creation would show
    // as a different one.
    HWND top = GetNextMainWindow(0);
    DialogTemplate dialog = MakeDialogTemplate(c.controls);
    // A count of 2 with no array must be refused instead of being read through the null pointer.
    if (c.null_array) {
      dialog.control_count = 2;
      dialog.controls = nullptr;
    }
    EXPECT_EQ(DialogBoxIndirectParam(&dialog, host_, c.proc, 0), -1);
    if (c.proc) {
      EXPECT_EQ(CreateMainWindowIndirectParam(&dialog, host_, c.proc, 0), HWND_INVALID);
    }
    EXPECT_EQ(GetNextMainWindow(0), top);
    EXPECT_EQ(GetFirstHosted(host_), 0u);
    EXPECT_TRUE(IsWindowEnabled(host_));
    EXPECT_FALSE(GetWindowExStyle(host_) & EXSTYLE_MODAL_DISABLED);
    // A window that logged its creation must no longer be a control. In the unknown-class case a
    // valid button stands before the entry that fails.
    for (const LoggedMessage& m : message_log().take())
      if (m.message == MSG_WINDOW_CREATED && IsControl(m.window)) ADD_FAILURE() << "a control was left behind";
  }
  EXPECT_EQ(DialogBoxIndirectParam(nullptr, host_, ScriptedDialogProc, 0), -1);
}

TEST_F(ModalDialogTest, TheControlsEndAtANullClassName) {
  std::vector<ControlTemplate> controls = with_cancel_button();
  // The null name goes between OK and Cancel, so of three entries only OK becomes a child.
  controls.insert(controls.begin() + 1, ControlTemplate{nullptr, STYLE_VISIBLE, 0, 0, 1, 1, 9, "", 0, 0});
  // Starting at -1 tells a start step that never ran from a dialog without children.
  int children = -1;
  run(controls, [&](HWND d) {
    children = static_cast<int>(ChildrenOf(d).size());
    dialog_script().post(d, [](HWND d) { EndDialog(d, 1); });
  });
  EXPECT_EQ(children, 1);
}

// The quit message that ends the nested loop also ends the loop outside it,
// and the dialog does not outlive its loop.
TEST_F(ModalDialogTest, AQuitMessageEndsTheDialogAndReachesTheOuterLoop) {
  HWND dialog = 0;
  int result = run(with_cancel_button(), [&](HWND d) {
    dialog = d;
    dialog_script().post(d, [](HWND d) { PostQuitMessage(d); });
  });
  EXPECT_EQ(result, DLG_ID_CANCEL);
  EXPECT_FALSE(IsWindow(dialog));
  EXPECT_TRUE(IsWindowEnabled(host_));
  Message msg;
  int got = 1;
  while ((got = PeekMessage(&msg, host_, 0, 0, 1)) != 0) DispatchMessage(&msg);
  // The loop above stops at an answer of 0, and msg must then hold the stop message, not an
  // ordinary one.
  EXPECT_EQ(msg.message, MSG_STOP_LOOP);
}

// The dialog procedure is a plain function and cannot capture, so it reaches the test's promise
// through this pointer, which is set before the thread starts.
std::promise<HWND>* started_dialog = nullptr;

LRESULT AnnounceStart(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_DIALOG_START) started_dialog->set_value(dialog);
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// A thread without windows: the dialog is its first window and takes the
// thread's queue with it when it ends; another thread closes it.
TEST_F(ModalDialogTest, ADialogWithoutOwnerOnAThreadOfItsOwn) {
  std::promise<HWND> started;
  started_dialog = &started;
  int result = 0;
  // Starts as true, so only the lookup on the runner can make it false.
  bool record_left = true;
  std::thread runner([&] {
    std::vector<ControlTemplate> controls = with_cancel_button();
    DialogTemplate dialog = MakeDialogTemplate(controls);
    result = DialogBoxIndirectParam(&dialog, 0, AnnounceStart, 0);
    // Looked up on the runner itself, since pthread_self names the calling thread, and only after
    // the dialog has ended.
    record_left = FindThreadRecord(pthread_self()) != nullptr;
  });
  // Waits until the dialog has received its start message, so the close request goes to a window
  // that exists.
  HWND dialog = started.get_future().get();
  EXPECT_EQ(PostMessage(dialog, MSG_CLOSE_REQUEST, 0, 0), 0);
  // After the join, result and record_left can be read without a lock.
  runner.join();
  EXPECT_EQ(result, DLG_ID_CANCEL);
  EXPECT_FALSE(record_left);
  EXPECT_FALSE(IsWindow(dialog));
}

}  // namespace
