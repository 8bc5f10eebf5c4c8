// The shutdown dialog: centred with the layout's size, its picture buttons
// inert and cancel closing it. How it looks is among the maintenance
// pictures.
#include "disks/disk_fixture.h"
#include "system/shutdown_dialog.h"

namespace {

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

}  // namespace
