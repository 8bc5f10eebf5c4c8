// After an output mode change the live view takes the focus back, the
// popups close and the preview is drawn again.
#include <gtest/gtest.h>

#include "core/device/outputs.h"
#include "liveview/live_view_fixture.h"

namespace {

using OutputRefreshTest = LiveViewTest;

TEST_F(OutputRefreshTest, TheLiveViewIsActiveAndNoPopupStaysOpen) {
  ASSERT_EQ(GetPreviewWindow(current_output), live_view());
  SetActiveWindow(page());
  ASSERT_EQ(GetActiveWindow(), page());
  MenuItemInfo title{};
  title.type_data = const_cast<char*>("menu");
  HMENU menu = CreatePopupMenu(&title);
  MenuItemInfo item{};
  item.mask = MENU_INFO_ID | MENU_INFO_TYPE;
  item.id = 1;
  item.type_data = const_cast<char*>("item");
  InsertMenuItem(menu, 0, MENU_BY_POSITION, &item);
  ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, page()), 0);
  ASSERT_EQ(GetMenuPopup(), menu);

  refresh_output_desktop();

  EXPECT_EQ(GetActiveWindow(), live_view());
  EXPECT_EQ(GetMenuPopup(), 0u);
  EXPECT_EQ(IsMenuPopup(current_output), 0);
  DestroyMenu(menu);
}

TEST_F(OutputRefreshTest, AnActiveLiveViewStaysSo) {
  SetActiveWindow(live_view());
  refresh_output_desktop();
  EXPECT_EQ(GetActiveWindow(), live_view());
  EXPECT_EQ(GetMenuPopup(), 0u);
}

}  // namespace
