// The pictures the live view loads as it starts (the playback page's skins,
// the right menu's items) share the layout's pixels, which the toolkit frees
// when it ends. A process that ends the toolkit and starts it again draws
// its pages in the later session without them: nothing reads freed pixels.
#include <gtest/gtest.h>

#include "core/device/outputs.h"
#include "core/live/right_menus.h"
#include "liveview/live_view_fixture.h"
#include "playback/playback_skins.h"
#include "playback/time_bar.h"

namespace {

constexpr DWORD kPictureButtonStyle = 0x48008007;  // as the playback side bar makes them

class LaterSessionPicturesTest : public LiveViewTest {
 protected:
  void SetUp() override {
    LiveViewTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_NE(playback_picture("playback_search_bmp"), nullptr) << "loaded as the live view starts";
    start_later_session();
  }

  // Closes the live view, ends the toolkit and starts it afresh with a page
  // of its own and no live view.
  void start_later_session() {
    close_live_view();
    AppGuiTest::TearDown();
    TearDownTestSuite();
    SetUpTestSuite();
    AppGuiTest::SetUp();
  }
};

TEST_F(LaterSessionPicturesTest, ThePlaybackBarsOfTheLaterSessionDrawNoFreedPicture) {
  const HDC dc = GetClientDC(page());
  paint_bottom_bar_background(main_output, dc, 0, 0, 200, 100);
  ReleaseDC(dc);
  const HWND button = CreateWindowEx("button", "", kPictureButtonStyle, 0, 100, 20, 20, 120, 60, page(), 0);
  ASSERT_NE(button, HWND_INVALID);
  set_skin(button, "playback_search_bmp", nullptr, nullptr, nullptr);  // the face alone, as the side bar wears it
  InvalidateRect(button, nullptr, 1);
  pump();
  EXPECT_EQ(playback_picture("playback_search_bmp"), nullptr) << "forgotten with the live view";
  DestroyWindow(button);
}

TEST_F(LaterSessionPicturesTest, TheRightMenuOpenedInTheLaterSessionDrawsNoFreedPicture) {
  const HMENU menu = build_main_right_menu();
  ASSERT_NE(menu, 0);
  ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, page()), 0);
  ASSERT_TRUE(AwaitDesktopRouted(page())) << "the desktop drew the open menu";
  SendMessage(__gui_hwnd_desktop, MSG_DESK_CLOSE_MENU, 0, 1);
  DestroyMenu(menu);
}

}  // namespace
