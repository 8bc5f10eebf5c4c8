// The format dialog's choices and idle lock, and the formatting dialog whose
// worker runs the device operations on its own thread.
#include <atomic>

#include "core/device/outputs.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "disks/disk_fixture.h"

namespace {

// The file system box belongs to the format dialog, the hint and the progress bar to the
// formatting dialog that follows it.
constexpr int kFileSystemBox = 19841;
constexpr int kHint = 19856;
constexpr int kProgress = 19857;

// The device operation is a plain function and cannot carry a gate of its own, so it finds the
// test's gate here.
WorkerGate* expand_gate = nullptr;
// Atomic because the worker thread counts while the test's thread reads.
std::atomic<int> expand_calls{0};

// Holds the worker until the test releases the gate, so the dialog can be examined in the middle
// of a disk. A wait that fails is reported as a device error.
int gated_expand(int) {
  ++expand_calls;
  return expand_gate->wait() ? 0 : -1;
}
int backup_ok(int, int) { return 0; }

class FormatTest : public DiskPageTest {
 protected:
  void request_disks(std::initializer_list<int> disks) {
    disk_format_request = disk_format_request_record{};
    for (int disk : disks) {
      // The count is raised only in the second statement, so both arrays are written at the same
      // index. The disks {1, 3} give disk[0] = 1, disk[1] = 3, each with status 1, and a count of
      // 2.
      disk_format_request.disk[disk_format_request.count] = disk;
      disk_format_request.status[disk_format_request.count++] = 1;
    }
  }
  // Builds the hint of a running step, for example the caption followed by " 1/2:".
  std::string formatting_text(const char* key, int step, int steps) {
    return caption("formating", key) + " " + std::to_string(step) + "/" + std::to_string(steps) + ":";
  }
  // Runs the formatting dialog; inside sees it while it runs and must let it end.
  void run_formatting(const std::function<void(HWND)>& inside) {
    in_modal([&] { open_formating(page()); }, inside);
  }
  // State 2 means the worker has ended. Messages must be pumped while waiting, since the dialog
  // lives on this thread.
  bool worker_done() {
    return pump_until([] { return formatting_state == 2; });
  }
};

TEST_F(FormatTest, ExpandingStepsThroughTheDisksAndRefusesToCloseUntilTheWorkerEnds) {
  WorkerGate gate;
  expand_gate = &gate;
  expand_calls = 0;
  // Operation, kind and disks are all set before the dialog opens, because its worker starts with
  // them.
  format_device.expand_disk = gated_expand;
  format_kind = FORMAT_KIND_EXPAND;
  request_disks({1, 3});
  HWND seen = HWND_INVALID;
  run_formatting([&](HWND dialog) {
    seen = dialog;
    EXPECT_TRUE(pump_until([&] { return text_of(dialog, kHint) == formatting_text("formating_hint_expand", 1, 2); }));
    // While the worker runs, the power key flag is raised and idle handling is off; the same three
    // values are checked for their return at the end.
    EXPECT_EQ(PowerKeyDownFlag.load(), 1);
    EXPECT_EQ(idle_handling_enabled, 0);
    EXPECT_EQ(idle_check_allowed, 0);
    EXPECT_FALSE(visible(dialog, PAGE_ID_CANCEL));
    // Both ways of closing are tried while the worker is held at the gate, and neither may destroy
    // the window it reports to.
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
    command(dialog, PAGE_ID_CANCEL);
    EXPECT_EQ(formatting_window, dialog) << "closed under the running worker";
    // Each release lets one disk through. The worker then stops at the second disk, which makes
    // the hint "2/2" stable enough to check.
    gate.release();
    EXPECT_TRUE(pump_until([&] { return text_of(dialog, kHint) == formatting_text("formating_hint_expand", 2, 2); }));
    EXPECT_EQ(formatting_window, dialog);
    gate.release();
    ASSERT_TRUE(worker_done());
    EXPECT_EQ(text_of(dialog, kHint), caption("formating", "disk") + "1  3  " + caption("formating", "expand_success"));
    EXPECT_TRUE(visible(dialog, PAGE_ID_CANCEL));
    EXPECT_FALSE(visible(dialog, kProgress));
    EXPECT_FALSE(IsTimerInstalled(dialog, TIMER_PROGRESS));
    EXPECT_EQ(PowerKeyDownFlag.load(), 0);
    EXPECT_EQ(idle_handling_enabled, 1);
    EXPECT_EQ(idle_check_allowed, 1);
    command(dialog, PAGE_ID_CANCEL);
  });
  EXPECT_EQ(expand_calls.load(), 2);
  EXPECT_EQ(formatting_window, HWND_INVALID);
  EXPECT_EQ(format_owner_window, HWND_INVALID);
  EXPECT_FALSE(IsWindow(seen));
  // The gate is local to this test, so the pointer must not outlive it.
  expand_gate = nullptr;
}

TEST_F(FormatTest, TheWorkerReportsEveryDiskTheDeviceCouldNotInitialise) {
  format_kind = FORMAT_KIND_INIT;
  request_disks({1});
  run_formatting([&](HWND dialog) {
    ASSERT_TRUE(worker_done());
    EXPECT_EQ(text_of(dialog, kHint), caption("formating", "disk") + "1  " + caption("formating", "format_fail"));
    // The request starts with status 1 for the disk, and the worker sets it to 0 when the device
    // refuses.
    EXPECT_EQ(disk_format_request.status[0], 0);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  });
  EXPECT_EQ(formatting_window, HWND_INVALID);
}

TEST_F(FormatTest, AUsbDeviceTakesOnlyAChosenFileSystem) {
  struct Case {
    const char* name;
    int chosen;  // 0: nothing chosen
    int expected;
  };
  // With nothing chosen the value set before the dialog opened must survive, which is FAT32, or
  // 12. Only a real choice such as NTFS changes it, to 7.
  const Case cases[] = {{"FAT32", FILE_SYSTEM_FAT32, 12}, {"NTFS", FILE_SYSTEM_NTFS, 7}, {"none", 0, 12}};
  for (const Case& c : cases) {
    format_kind = FORMAT_KIND_BACKUP;
    backup_is_disc = 0;
    format_file_system = FILE_SYSTEM_FAT32;
    format_device.format_backup = backup_ok;
    std::string result;
    in_modal([&] { open_format(page()); },
             [&](HWND dialog) {
               // The box starts empty although a file system is already stored, so the stored
               // value is not offered as a choice.
               EXPECT_EQ(text_of(dialog, kFileSystemBox), "") << c.name;
               if (c.chosen) SendDlgItemMessage(dialog, kFileSystemBox, MSG_CB_SET_CUR_VALUE, c.chosen, 0);
               in_modal([&] { command(dialog, PAGE_ID_OK); },
                        [&](HWND formatting) {
                          // EXPECT is used rather than ASSERT because a return here would skip the
                          // close request and leave the modal dialog open.
                          EXPECT_TRUE(worker_done()) << c.name;
                          result = text_of(formatting, kHint);
                          SendMessage(formatting, MSG_CLOSE_REQUEST, 0, 0);
                        });
             });
    EXPECT_EQ(format_file_system, c.expected) << c.name;
    EXPECT_EQ(result, caption("formating", "format_success_usb")) << c.name;
  }
}

TEST_F(FormatTest, ADiscIsErasedWithoutAFileSystemAndFailsOnTheSimulatedDevice) {
  format_kind = FORMAT_KIND_BACKUP;
  backup_is_disc = 1;
  std::string title, warning, result;
  in_modal([&] { open_format(page()); },
           [&](HWND dialog) {
             title = title_of(dialog);
             warning = text_of(dialog, 19840);
             // A disc offers no file system, so the box is not created at all.
             EXPECT_EQ(GetDlgItem(dialog, kFileSystemBox), HWND(0));
             in_modal([&] { command(dialog, PAGE_ID_OK); },
                      [&](HWND formatting) {
                        EXPECT_TRUE(worker_done());
                        result = text_of(formatting, kHint);
                        SendMessage(formatting, MSG_CLOSE_REQUEST, 0, 0);
                      });
           });
  EXPECT_EQ(title, caption("format", "format_type_erase"));
  EXPECT_EQ(warning, caption("format", "format_warn_erase"));
  EXPECT_EQ(result, caption("formating", "format_err_cd"));
  backup_is_disc = 0;
}

TEST_F(FormatTest, CancelGivesTheIdleLockBackAndOkDoesSoOutsidePlayback) {
  struct Case {
    const char* name;
    int button;
    int view_mode;
    int lock_after;
  };
  // The lock comes back in every case but one: OK during playback leaves it at 0.
  const Case cases[] = {{"cancel", PAGE_ID_CANCEL, VIEW_MODE_LIVE, 1},
                        {"cancel in playback", PAGE_ID_CANCEL, VIEW_MODE_PLAYBACK, 1},
                        {"ok", PAGE_ID_OK, VIEW_MODE_LIVE, 1},
                        {"ok in playback", PAGE_ID_OK, VIEW_MODE_PLAYBACK, 0}};
  for (const Case& c : cases) {
    format_kind = FORMAT_KIND_INIT;
    request_disks({1});
    set_output_view_mode(current_output, c.view_mode);
    // Set to 1 first, so that the 0 read inside the dialog can only be the dialog's doing.
    output_copy(output_idle_lock_enabled, current_output) = 1;
    int lock_inside = -1;
    HWND next = HWND_INVALID;
    in_modal([&] { open_format(page()); },
             [&](HWND dialog) {
               lock_inside = output_copy(output_idle_lock_enabled, current_output);
               command(dialog, c.button);
               next = GetActiveWindow();
             });
    EXPECT_EQ(lock_inside, 0) << c.name;
    EXPECT_EQ(output_copy(output_idle_lock_enabled, current_output), c.lock_after) << c.name;
    EXPECT_EQ(formatting_window, HWND_INVALID) << c.name << ": initialising opens no progress";
  }
}

TEST_F(FormatTest, TheFormatDialogDrawsItsWarningPictureAboveTheDarkBand) {
  format_kind = FORMAT_KIND_INIT;
  in_modal([&] { open_format(page()); },
           [&](HWND dialog) {
             // Paints the dialog before its pixels are read.
             UpdateWindow(dialog, 1);
             pump();
             Rect client{};
             GetClientRect(dialog, &client);
             EXPECT_EQ(pixel_at(dialog, 4, client.bottom - 4), 0x1C1A1Bu) << "the bottom band";
             EXPECT_EQ(pixel_at(dialog, 4, 4), pixel_at(dialog, 20, 20)) << "the plain background";
             const ControlLayout* place = layout_item("format", "warn_bmp_pos");
             ASSERT_NE(place, nullptr);
             // More than 40 pixels are asked for, so that a few stray ones of the same colour do
             // not pass for the picture.
             EXPECT_GT(
                 count_pixels(dialog, Rect{place->x, place->y, place->x + place->w, place->y + place->h}, 0xF0A020u),
                 40)
                 << "the warning picture in the warning colour";
             command(dialog, PAGE_ID_CANCEL);
           });
}

}  // namespace
