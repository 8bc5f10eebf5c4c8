// The camera menu over the fixture's page: the first page it opens, the
// refusal of an item without its right over the open page, the PTZ flag, the
// content rectangle and the close of a page that shares its host's queue.
#include "camera/cameramenu.h"

#include <gtest/gtest.h>

#include "camera/area_pages.h"
#include "camera_fixture.h"
#include "config/layout_store.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/live/ptz_control.h"
#include "core/pages/app_messages.h"
#include "core/pages/layout_text.h"
#include "core/pages/ptz_state.h"

namespace {

// Opens the camera menu in a modal loop, or calls its functions directly, and checks the menu's
// globals: its window, the open page and the current item. with_menu runs a test's checks inside
// the loop and then closes the menu, which is what lets the loop end. Window handles read there
// are good only inside that step, as closing the menu also closes its page. Changes to users and
// outputs are undone by the fixture's tear-down, and a renamed layout item by the end of its
// scope.
class CameraMenuTest : public CameraPageTest {
 protected:
  void with_menu(const std::function<void(HWND menu)>& inside) {
    in_modal([&] { open_cameramenu(page()); },
             [&](HWND) {
               const HWND menu = cameramenu_window;
               ASSERT_NE(menu, HWND_INVALID);
               inside(menu);
               SendMessage(menu, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
};

// Renames a layout item for the test's life so that its key is not found.
class HiddenItem {
 public:
  HiddenItem(const char* section, const char* key) {
    // When the key is missing, item_ stays null and the destructor has nothing to put back.
    if (!GetControlLayout(section, key, &item_)) return;
    name_ = item_->name;
    // Formatted from the saved copy, since snprintf must not read from the buffer it writes;
    // divline becomes divline_hidden. The indexes are rebuilt afterwards so that lookups follow
    // the new name.
    std::snprintf(item_->name, sizeof item_->name, "%s_hidden", name_.c_str());
    layout::loaded_store()->build_indexes();
  }
  ~HiddenItem() {
    if (!item_) return;
    std::snprintf(item_->name, sizeof item_->name, "%s", name_.c_str());
    layout::loaded_store()->build_indexes();
  }

 private:
  ControlLayout* item_ = nullptr;
  std::string name_;
};

TEST_F(CameraMenuTest, TheAdministratorStartsOnCameraManagement) {
  with_menu([&](HWND menu) {
    EXPECT_EQ(cameramenu_current_item, CAMERAMENU_CAMERASET);
    EXPECT_FALSE(enabled(menu, CAMERAMENU_CAMERASET)) << "the open item's button is disabled";
    EXPECT_TRUE(enabled(menu, CAMERAMENU_MOTIONSET));
    EXPECT_EQ(GetDlgItem(menu, CAMERAMENU_DIAGNOSISSET), 0u) << "the diagnosis item has no button";
    ASSERT_NE(cameramenu_page, HWND_INVALID);
    EXPECT_EQ(title_of(cameramenu_page), layout_caption("cameraset", "win_cameraset"));
    EXPECT_EQ(GetFocusChild(menu), GetDlgItem(menu, CAMERAMENU_EXIT));
    Rect client{}, exit{};
    GetClientRect(menu, &client);
    GetWindowRect(GetDlgItem(menu, CAMERAMENU_EXIT), &exit);
    EXPECT_EQ(exit.top, client.bottom - 40);

    command(menu, CAMERAMENU_MOTIONSET);
    EXPECT_EQ(cameramenu_current_item, CAMERAMENU_MOTIONSET);
    EXPECT_TRUE(enabled(menu, CAMERAMENU_CAMERASET));
    EXPECT_FALSE(enabled(menu, CAMERAMENU_MOTIONSET));
    EXPECT_EQ(GetWindowCallbackProc(cameramenu_page), motionset_proc);
  });
  EXPECT_EQ(cameramenu_window, HWND_INVALID);
  EXPECT_EQ(cameramenu_page, HWND_INVALID) << "closing the menu closes its page";
}

TEST_F(CameraMenuTest, AnItemWithoutItsRightShowsPermissionOverTheOpenPage) {
  UserRecord users[USER_COUNT] = {};
  get_user_table(users);
  // User 1 is left with the local camera right alone, enough for camera management but not for the
  // motion page, and then becomes the output's user. The rest of the table stays as it was read.
  users[1].rights = RIGHT_LOCAL_CAMERA;
  set_user_table_override(users);
  output_copy(output_user_index, current_output) = 1;
  with_menu([&](HWND menu) {
    const HWND open_page = cameramenu_page;
    ASSERT_NE(open_page, HWND_INVALID);
    const std::vector<std::string> texts = catch_box([&] { command(menu, CAMERAMENU_MOTIONSET); });
    ASSERT_FALSE(texts.empty());
    EXPECT_NE(std::find(texts.begin(), texts.end(), layout_caption("commons", "permission")), texts.end());
    EXPECT_EQ(cameramenu_page, open_page) << "the open page stays";
    EXPECT_EQ(cameramenu_current_item, CAMERAMENU_CAMERASET);
  });
}

TEST_F(CameraMenuTest, ThePtzFlagOnlyForOutputsZeroToThree) {
  // The handler is called without a running menu, so the fixture's page stands in as the menu
  // window and is taken out again at the end.
  cameramenu_window = page();
  for (int output : {3, 4, 9}) {
    std::fill(std::begin(ptz_opened_from_menu), std::end(ptz_opened_from_menu), 0);
    cameramenu_on_command(output, CAMERAMENU_PTZSET);
    // Output 3 sets flag 3 alone; 4 and 9 match no index from 0 to 3, so no flag may be set.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ptz_opened_from_menu[i], i == output ? 1 : 0) << output;
    if (cameramenu_page != HWND_INVALID) SendMessage(cameramenu_page, MSG_CLOSE_REQUEST, 0, 0);
  }
  cameramenu_window = HWND_INVALID;
}

TEST_F(CameraMenuTest, ContentRectangleStartsRightOfTheDivider) {
  const ControlLayout* line = layout_item("cameramenu", "divline");
  ASSERT_NE(line, nullptr);
  Rect rect{-7, -7, -7, -7};
  ASSERT_EQ(cameramenu_content_rect(page(), &rect), 0);
  int x = 0, y = 0;
  ClientToScreen(page(), &x, &y);
  EXPECT_EQ(rect.left, x + line->x + line->w + 4) << "a 1024-wide screen scales nothing";
  EXPECT_EQ(rect.top, y + 4);
  EXPECT_EQ(cameramenu_content_rect(HWND_INVALID, &rect), -1);
  EXPECT_EQ(cameramenu_content_rect(page(), nullptr), -1);
  // From here to the end of the test the divider cannot be found, so the call must fail and leave
  // the rectangle as it was.
  HiddenItem hidden("cameramenu", "divline");
  const Rect before = rect;
  EXPECT_EQ(cameramenu_content_rect(page(), &rect), -1);
  EXPECT_EQ(rect.left, before.left) << "the rectangle is left alone";
}

TEST_F(CameraMenuTest, ClosingAPageKeepsTheSharedQueue) {
  const HWND tab = open(open_videotamperset);
  ASSERT_NE(tab, HWND_INVALID);
  close_page();
  EXPECT_EQ(cameramenu_page, HWND_INVALID);
  // The page ran on the fixture's thread queue; that queue must still deliver.
  bool delivered = false;
  page_command_handler() = [&](WPARAM) { delivered = true; };
  // Posted rather than sent, so it arrives only if the shared queue still works after the page has
  // closed.
  PostMessage(page(), MSG_ITEM_COMMAND, 1, 0);
  EXPECT_TRUE(pump_until([&] { return delivered; }));
}

}  // namespace
