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
             EXPECT_EQ(r.right - r.left, 540);
             EXPECT_EQ(r.left, 242);
             for (const int id : {SHUTDOWN_LOCK_ID, SHUTDOWN_POWER_ID, SHUTDOWN_REBOOT_ID}) {
               command(dialog, id);
               EXPECT_TRUE(IsWindow(dialog)) << id;
             }
             EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, 2));
             command(dialog, 2);  // the loop ends here; nothing else closes it
           });
  EXPECT_EQ(result, 0);
}

// Logout, Shutdown and Reboot light up under the pointer; once it moves on,
// one control shows the focus: Cancel again, or the button that was clicked.
TEST_F(ShutdownTest, ThePointerLeavesOneControlFocusedAndShown) {
  in_modal(
      [&] { open_shutdown(page()); },
      [&](HWND dialog) {
        const HWND cancel = GetDlgItem(dialog, 2);
        const std::vector<HWND> controls{GetDlgItem(dialog, SHUTDOWN_LOCK_ID), GetDlgItem(dialog, SHUTDOWN_POWER_ID),
                                         GetDlgItem(dialog, SHUTDOWN_REBOOT_ID), cancel};
        const auto shows_focus = [](HWND b) { return SendMessage(b, MSG_BTN_GET_STATE, 0, 0) & BUTTON_STATUS_FOCUSED; };
        const auto only_focus = [&](HWND b) {
          if (GetFocusChild(dialog) != b) return false;
          for (HWND c : controls)
            if (bool(shows_focus(c)) != (c == b)) return false;
          return true;
        };
        const auto screen_centre = [](HWND b) {
          Rect r{};
          GetClientRect(b, &r);
          Point p{r.right / 2, r.bottom / 2};
          ClientToScreen(b, &p.x, &p.y);
          return p;
        };
        Point away{10, 10};  // above the buttons, on none of them
        ClientToScreen(dialog, &away.x, &away.y);
        for (int i = 0; i < 3; ++i) {
          const Point p = screen_centre(controls[size_t(i)]);
          host_->inject_pointer(p.x, p.y);
          EXPECT_TRUE(pump_until([&] { return only_focus(controls[size_t(i)]); })) << "hovered " << i;
          host_->inject_pointer(away.x, away.y);
          EXPECT_TRUE(pump_until([&] { return only_focus(cancel); })) << "passed over " << i;
        }
        const Point reboot = screen_centre(controls[2]);
        host_->inject_pointer(reboot.x, reboot.y);
        ASSERT_TRUE(pump_until([&] { return only_focus(controls[2]); }));
        host_->inject_button(host::kButtonLeft, true);
        ASSERT_TRUE(pump_until([&] { return GetCapture() == controls[2]; }));
        host_->inject_button(host::kButtonLeft, false);
        ASSERT_TRUE(pump_until([&] { return GetCapture() == 0; }));
        // Over Logout and away again: the leaves are served in order, and
        // the focus goes back to the clicked button, not to Cancel.
        const Point logout = screen_centre(controls[0]);
        for (const Point& p : {away, logout}) host_->inject_pointer(p.x, p.y);
        ASSERT_TRUE(pump_until([&] { return only_focus(controls[0]); }));
        host_->inject_pointer(away.x, away.y);
        EXPECT_TRUE(pump_until([&] { return only_focus(controls[2]); })) << "the clicked button keeps it";
        command(dialog, 2);
      });
}

}  // namespace
