// The shutdown dialog: centred with the layout's size, its picture buttons
// inert, cancel closing it, and how it looks.
#include <chrono>
#include <thread>

#include "disks/disk_fixture.h"
#include "support/screen_area.h"
#include "system/shutdown_dialog.h"

namespace {

using testsupport::matches_reference_picture;

class ShutdownTest : public DiskPageTest {};

TEST_F(ShutdownTest, CentredPicturesInertAndCancelCloses) {
  int result = -5;
  in_modal([&] { result = open_shutdown(page()); },
           [&](HWND dialog) {
             Rect r{};
             GetWindowRect(dialog, &r);
             EXPECT_EQ(r.right - r.left, 401);
             EXPECT_EQ(r.left, 311) << "the odd half pixel is dropped";
             for (const int id : {SHUTDOWN_LOCK_ID, SHUTDOWN_POWER_ID, SHUTDOWN_REBOOT_ID}) {
               command(dialog, id);
               EXPECT_TRUE(IsWindow(dialog)) << id;
             }
             EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, 2));
             command(dialog, 2);  // the loop ends here; nothing else closes it
           });
  EXPECT_EQ(result, 0);
}

TEST_F(ShutdownTest, TheDialogAsDrawn) {
  in_modal([&] { open_shutdown(page()); },
           [&](HWND dialog) {
             Rect r{};
             GetWindowRect(dialog, &r);
             testsupport::RgbPicture last;
             for (int i = 0; i < 50; ++i) {
               AwaitDesktopRouted(page());
               pump();
               testsupport::RgbPicture now = testsupport::screen_area(r);
               if (i > 0 && now.rgb == last.rgb) break;
               last = std::move(now);
               std::this_thread::sleep_for(std::chrono::milliseconds(10));
             }
             EXPECT_TRUE(matches_reference_picture("maint_shutdown", last));
             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
           });
}

}  // namespace
