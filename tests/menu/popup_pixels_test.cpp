// An open popup menu with its submenu open, drawn with the generated
// resources on the off-screen frame, against a reference picture.
#include "menu/menu_fixture.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"
#include "window/window_access.h"

namespace menutest {
namespace {

using PopupPixels = MenuTest;

TEST_F(PopupPixels, APopupWithItsSubmenuOpen) {
  HMENU sub = Popup("Record", {{"Schedule", 20}, {"Manual", 21}, {"Motion", 22}});
  // Positions 0 to 2 form the radio group and position 1, Manual, gets the mark.
  CheckMenuRadioItem(sub, 0, 2, 1, MENU_BY_POSITION);
  HMENU menu = Popup("Camera 1", {{"Live View", 1, MENU_STATE_CHECKED},
                                  {"Playback", 2},
                                  Separator(),
                                  {"Record", 3, 0, sub},
                                  {"Unavailable", 4, MENU_STATE_DISABLED},
                                  {"Settings", 5}});
  ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, owner()), 0);
  // Three Downs reach Record, since the separator is passed over, and Right opens its submenu. The
  // last Down highlights Schedule, so the picture holds a highlight in both popups.
  Key(KEY_CODE_DOWN);
  Key(KEY_CODE_DOWN);
  Key(KEY_CODE_DOWN);
  Key(KEY_CODE_RIGHT);
  Key(KEY_CODE_DOWN);
  const std::vector<MenuTrackRecord*> chain = Chain();
  ASSERT_EQ(chain.size(), 2u);
  // The submenu opens on the right, so the right edge comes from it, while either popup may reach
  // lower.
  Rect both{chain[0]->rect.left, chain[0]->rect.top, chain[1]->rect.right,
            std::max(chain[0]->rect.bottom, chain[1]->rect.bottom)};
  // The margin of 8 pixels brings the surroundings into the picture, so drawing outside the popups
  // shows up as well.
  both = Rect{both.left - 8, both.top - 8, both.right + 8, both.bottom + 8};
  EXPECT_TRUE(testsupport::matches_reference_picture("menu_popup_with_submenu", testsupport::screen_area(both)));
  SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
  DestroyMenu(menu);
  DestroyMenu(sub);
}

}  // namespace
}  // namespace menutest
