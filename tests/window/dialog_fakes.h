// Stand-ins for the "button", "static" and edit controls that dialogs and
// the message box talk to, answering as the real controls do, and a dialog
// procedure that runs a test's steps inside a dialog's own loop.
#pragma once
#include <functional>
#include <vector>

#include "support/gui_session.h"

// Registers "button", "static", "fakeedit" and "propsheet" for the running
// session. A button answers MSG_QUERY_KEY_HANDLING with its additional data,
// or as a push button (default push while style bit 0x1 is set) when that is
// 0, and keeps its check state in its second additional data word. A
// "fakeedit" stores the texts it is given and answers with its additional
// data.
void RegisterFakeDialogControls();

// A dialog's steps: the one run on MSG_DIALOG_START (which then answers 1),
// and steps posted to run later in the dialog's loop.
class DialogScript {
 public:
  using Step = std::function<void(HWND dialog)>;
  // Forgets every step.
  void reset(Step at_start = nullptr);
  // Queues a step behind what the dialog's queue already holds.
  void post(HWND dialog, Step step);
  void run_start(HWND dialog);
  void run_posted(HWND dialog, WPARAM index);

 private:
  Step at_start_;
  std::vector<Step> posted_;
};
DialogScript& dialog_script();

// The message of a posted step; wParam is its index.
inline constexpr int kScriptStep = 0x900;

// Logs every message, runs the script's steps and leaves the rest to
// BaseDialogProc.
LRESULT ScriptedDialogProc(HWND dialog, int message, WPARAM wParam, LPARAM lParam);

// Tests of dialogs: the fake controls registered for the suite's session,
// and a fresh script and log for each test.
class DialogTest : public GuiSessionTest {
 protected:
  static void SetUpTestSuite() {
    GuiSessionTest::SetUpTestSuite();
    RegisterFakeDialogControls();
  }
  void SetUp() override {
    GuiSessionTest::SetUp();
    dialog_script().reset();
  }
  void TearDown() override { dialog_script().reset(); }
};

// The children of a window in sibling order.
std::vector<HWND> ChildrenOf(HWND window);

// A dialog template over the given controls, at (100, 80), 300 x 200.
DialogTemplate MakeDialogTemplate(const std::vector<ControlTemplate>& controls, DWORD style = STYLE_CAPTION);
