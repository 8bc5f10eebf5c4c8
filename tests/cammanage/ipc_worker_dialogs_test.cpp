// The automatic adding with its worker, the network and password dialog of
// an IP channel and the found camera's network dialog.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>

#include "camera/ipc_cameras.h"
#include "cammanage_fixture.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"

namespace {

using IpcWorkerTest = CamManageTest;

// Set by the test to let the worker go on. Both flags are atomic because the test's thread and the
// worker's thread share them.
std::atomic<bool> worker_released{false};
// Set by the worker once it has reached the gate, so a test knows that the worker is really
// running.
std::atomic<bool> worker_waiting{false};
// Installed as ipcadding_worker_gate, this holds the worker until worker_released is set. A test
// that installs it has to release the worker, or the loop goes on for good.
void hold_worker() {
  worker_waiting = true;
  while (!worker_released) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST_F(IpcWorkerTest, AddingEndsWithNoCameraFound) {
  int code = -1;
  in_modal([&] { code = open_ipcadding(page()); },
           [&](HWND dialog) {
             EXPECT_EQ(ipc_notify_window, dialog);
             // The button with id 2 stays hidden while the worker runs, so its appearance serves
             // as the sign that the result has arrived.
             ASSERT_TRUE(pump_until([&] { return visible(dialog, 2); })) << "the worker reports";
             EXPECT_EQ(text_of(dialog, IPCADDING_TEXT_ID), layout_caption("ipcmanage", "unfindipc"));
             EXPECT_TRUE(GetFocusChild(dialog) == GetDlgItem(dialog, 2));
             command(dialog, 2);
           });
  EXPECT_EQ(code, 0);
  EXPECT_EQ(ipcadding_result.load(), -2);
  EXPECT_EQ(ipc_notify_window, HWND_INVALID);
}

TEST_F(IpcWorkerTest, ExitIsIgnoredUntilTheWorkerReported) {
  // Both flags are reset before the gate is installed. A worker_released left true by an earlier
  // run would let the worker straight through.
  worker_released = false;
  worker_waiting = false;
  ipcadding_worker_gate = hold_worker;
  bool stayed = false;
  in_modal([&] { open_ipcadding(page()); },
           [&](HWND dialog) {
             // Waits for the worker to stand at the gate, so the exit command below certainly
             // arrives while it is still busy.
             ASSERT_TRUE(pump_until([&] { return worker_waiting.load(); }));
             command(dialog, 2);
             pump();
             // The window is tested first, so visible is not asked about a dialog that has already
             // gone.
             stayed = IsWindow(dialog) && !visible(dialog, 2);
             EXPECT_EQ(ipcadding_result.load(), -1) << "running";
             worker_released = true;
             ASSERT_TRUE(pump_until([&] { return visible(dialog, 2); }));
             command(dialog, 2);
           });
  EXPECT_TRUE(stayed);
}

TEST_F(IpcWorkerTest, AReportAfterTheDialogClosedIsDropped) {
  // Closed from outside while the worker runs: by a close request, as a
  // closing menu sends, or ended without one.
  for (bool request : {true, false}) {
    worker_released = false;
    worker_waiting = false;
    // A value that is neither the running code -1 nor the end code -2, so the -2 awaited below
    // must come from this round's worker.
    ipcadding_result = 5;
    ipcadding_worker_gate = hold_worker;
    int code = -1;
    in_modal([&] { code = open_ipcadding(page()); },
             [&](HWND dialog) {
               ASSERT_TRUE(pump_until([&] { return worker_waiting.load(); }));
               if (request)
                 SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
               else
                 EndDialog(dialog, 0);
             });
    EXPECT_EQ(code, 0) << request;
    EXPECT_EQ(ipc_notify_window, HWND_INVALID) << request;
    // Released only after the dialog has ended and its slot is cleared, so the report is certain
    // to come too late.
    worker_released = true;
    ASSERT_TRUE(pump_until([] { return ipcadding_result.load() == -2; })) << "the worker ends";
    // Its report finds no dialog: the page carries on.
    pump();
    EXPECT_TRUE(IsWindow(page()));
  }
}

TEST_F(IpcWorkerTest, TheResultTexts) {
  struct Case {
    int result;
    const char* section;
    const char* key;
    int style;
  };
  // Results -1 and 5 share a text but not a style: the unlisted code 5 falls back to fail_add with
  // 16 instead of 64.
  const Case cases[] = {
      {0, "ipcadding", "sucess_add", 64},   {-1, "ipcadding", "fail_add", 64}, {-2, "ipcmanage", "unfindipc", 64},
      {-3, "cameraset", "addmax_hint", 64}, {5, "ipcadding", "fail_add", 16},
  };
  for (const Case& c : cases) {
    char text[256] = "";
    EXPECT_EQ(ipcadding_result_text(c.result, text), c.style) << c.result;
    EXPECT_STREQ(text, layout_caption(c.section, c.key)) << c.result;
  }
}

TEST_F(IpcWorkerTest, TheNetworkAndPasswordTabs) {
  int code = -1;
  in_modal([&] { code = open_ipcadvset(1, page()); },
           [&](HWND dialog) {
             // Fields and buttons belong to the pages of the sheet, so commands go to a page and
             // not to the dialog.
             const HWND net = sheet_page(dialog, 0);
             const HWND pwd = sheet_page(dialog, 1);
             EXPECT_EQ(text_of(net, IPCADV_NET_NUMBER_ID), "D1");
             EXPECT_EQ(text_of(net, IPCADV_ADDRESS_ID), "");
             EXPECT_EQ(text_of(net, IPCADV_PORT_ID), "0");
             EXPECT_EQ(text_of(pwd, IPCADV_PWD_NUMBER_ID), "D1");
             EXPECT_FALSE(enabled(pwd, PAGE_ID_APPLY));
             // Only the notification is sent and no text is typed: the report of a change is
             // enough to enable Apply.
             command(pwd, IPCADV_NEW_ID, NOTIFY_EDIT_CHANGED_SLE);
             EXPECT_TRUE(enabled(pwd, PAGE_ID_APPLY));
             for (int id : {PAGE_ID_APPLY, PAGE_ID_OK})
               EXPECT_TRUE(shows(box_of([&] { command(pwd, id); }), "cameraset", "used_hint")) << id;
             EXPECT_TRUE(IsWindow(dialog)) << "the password's OK keeps the dialog";
             // OK on the network page shows the notice and then ends the dialog with code 1, so no
             // Cancel is needed.
             EXPECT_TRUE(shows(box_of([&] { command(net, PAGE_ID_OK); }), "alarmset", "ipcreboot"));
             EXPECT_EQ(last_box_style, 48) << "the reboot notice is a warning";
           });
  EXPECT_EQ(code, 1);
}

TEST_F(IpcWorkerTest, AChannelBeyondTheLastHidesBothPages) {
  // Channel 1 is the last one and 2 lies beyond it.
  for (int channel : {1, 2}) {
    in_modal([&] { open_ipcadvset(channel, page()); },
             [&](HWND dialog) {
               const HWND sheet = GetDlgItem(dialog, PAGE_PROPSHEET_ID);
               // Hiding a hidden page changes nothing (-1).
               const bool hidden = channel == 2;
               // The message with a last argument of 0 hides the page and tells by its result
               // whether it was still shown: -1 for channel 2, something else for channel 1.
               for (WPARAM page : {0, 1})
                 EXPECT_EQ(SendMessage(sheet, MSG_PS_SHOW_PAGE, page, 0) == -1, hidden) << channel << "/" << page;
               SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
}

// Whether the stack below the caller's frame still holds text: what the
// calls it made, which have returned, left in their frames.
// Reading what returned calls left behind is the point, so the compiler's
// warning about an uninitialised array does not apply.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wuninitialized"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#endif
// It must not be inlined: its array has to lie in a frame of its own, at the depth the returned
// calls used. The address sanitizer is left out because it may place the array away from the real
// stack.
__attribute__((noinline, no_sanitize("address"))) bool stack_below_holds(const char* text) {
  // Volatile makes the compiler carry out the reads instead of assuming anything about an array
  // nobody wrote.
  volatile char below[32768];
  const size_t n = std::strlen(text);
  // The bound keeps the comparison inside the array: for a text of 7 characters the last start is
  // 32761.
  for (size_t i = 0; i + n <= sizeof below; ++i) {
    size_t j = 0;
    while (j < n && below[i + j] == text[j]) ++j;
    if (j == n) return true;
  }
  return false;
}
#pragma GCC diagnostic pop

TEST_F(IpcWorkerTest, AReadPasswordLeavesNoCopyOnTheStack) {
  in_modal([&] { open_ipcdscvset(1, page()); },
           [&](HWND dialog) {
             type(dialog, IPCDSCV_PASSWORD_ID, "Pw4Stack");
             ASSERT_FALSE(stack_below_holds("Pw4Stack")) << "typing left it: nothing to tell";
             // Looked at before anything else runs at that depth.
             const int saved = ipcdscvset_save(dialog);
             const bool left = stack_below_holds("Pw4Stack");
             // Checked only now that both results are held in variables, as the calls behind a
             // check would write over the frames being searched.
             EXPECT_EQ(saved, 0);
             EXPECT_FALSE(left);
             command(dialog, PAGE_ID_CANCEL);
           });
}

TEST_F(IpcWorkerTest, TheFoundCameraDialog) {
  int code = -1;
  in_modal([&] { code = open_ipcdscvset(1, page()); },
           [&](HWND dialog) {
             EXPECT_EQ(ipcdscvset_index, 1);
             EXPECT_EQ(ipcdscvset_save(dialog), 0) << "untouched fields pass";

             type(dialog, IPCDSCV_PASSWORD_ID, "secret");
             // Showing error -1 also empties the password field and puts the focus there, ready
             // for another try.
             EXPECT_TRUE(shows(box_of([&] { ipcdscvset_show_error(dialog, -1); }), "ipcdscvset", "passwdfail"));
             EXPECT_EQ(text_of(dialog, IPCDSCV_PASSWORD_ID), "");
             EXPECT_TRUE(GetFocusChild(dialog) == GetDlgItem(dialog, IPCDSCV_PASSWORD_ID));

             // Without a found camera's record -4 has no port kind: its code is shown.
             ASSERT_EQ(ipcdscvset_camera, nullptr);
             const std::vector<std::string> texts = box_of([&] { ipcdscvset_show_error(dialog, -4); });
             bool code_shown = false;
             // The code may stand in any of the box's texts, so one match among them is enough.
             for (const std::string& text : texts) code_shown |= text.find("-4") != std::string::npos;
             EXPECT_TRUE(code_shown);
             // With the fields valid or empty, OK ends the dialog with code 1.
             command(dialog, PAGE_ID_OK);
           });
  EXPECT_EQ(code, 1);
}

}  // namespace
