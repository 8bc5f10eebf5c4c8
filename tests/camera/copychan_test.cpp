// The copy-to-channels dialog: the source's box disabled, the IP box only on
// request, and the mask OK leaves.
#include "core/pages/copychan.h"

#include <gtest/gtest.h>

#include "camera_fixture.h"
#include "core/pages/channel_grid.h"
#include "core/pages/page_framework.h"

namespace {

using CopyChanTest = CameraPageTest;

// The second argument of 1 leaves the IP box out of the dialog. The box ids run by channel: 4194
// is channel 3, so 4193 is channel 2 and stays usable.
TEST_F(CopyChanTest, AnalogOnlyDisablesTheSourceAndHasNoIpBox) {
  // A value no mask in this test would give, so the 0 checked at the end must have been written by
  // the dialog.
  copychan_result = 99;
  in_modal([&] { open_copychan(3, 1, page()); },
           [&](HWND dialog) {
             EXPECT_FALSE(enabled(dialog, 4194)) << "channel 3's box";
             EXPECT_TRUE(enabled(dialog, 4193));
             EXPECT_EQ(GetDlgItem(dialog, COPYCHAN_IP_BOX_ID), 0u);
             EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, PAGE_ID_CANCEL));
             SendMessage(dialog, MSG_ITEM_COMMAND, PAGE_ID_OK, 0);
           });
  EXPECT_EQ(copychan_result, 0u) << "OK with nothing checked";
}

TEST_F(CopyChanTest, OkLeavesTheCheckedChannelsAndCancelNothing) {
  in_modal([&] { open_copychan(1, 0, page()); },
           [&](HWND dialog) {
             send_to(dialog, COPYCHAN_FIRST_BOX_ID + 1, MSG_BTN_SET_CHECK, 1);
             send_to(dialog, COPYCHAN_IP_BOX_ID, MSG_BTN_SET_CHECK, 1);
             SendMessage(dialog, MSG_ITEM_COMMAND, PAGE_ID_OK, 0);
           });
  // The box after the first is channel 2, which is bit 1, and the IP box is bit 16, giving
  // 0x10002.
  EXPECT_EQ(copychan_result, uint64_t{1} << 1 | uint64_t{1} << 16);
  in_modal([&] { open_copychan(1, 0, page()); },
           [&](HWND dialog) {
             send_to(dialog, COPYCHAN_FIRST_BOX_ID + 1, MSG_BTN_SET_CHECK, 1);
             SendMessage(dialog, MSG_ITEM_COMMAND, PAGE_ID_CANCEL, 0);
           });
  // The earlier OK left a mask that was not zero, so this also shows that a cancelled dialog does
  // not leave an old choice behind.
  EXPECT_EQ(copychan_result, 0u);
}

TEST_F(CopyChanTest, AnIpSourceDisablesTheIpBox) {
  in_modal([&] { open_copychan(17, 0, page()); },
           [&](HWND dialog) {
             // Asserted first, since the check for a disabled box means something only if the box
             // exists.
             ASSERT_NE(GetDlgItem(dialog, COPYCHAN_IP_BOX_ID), 0u);
             EXPECT_FALSE(enabled(dialog, COPYCHAN_IP_BOX_ID));
             EXPECT_TRUE(enabled(dialog, COPYCHAN_FIRST_BOX_ID));
             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
           });
}

}  // namespace
