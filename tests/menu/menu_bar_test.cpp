// The menu bar of a main window: where its items lie, how they are hit,
// drawn and highlighted, and the popups opened from them.
#include "host/offscreen.h"
#include "menu/menu_fixture.h"
#include "window/window_access.h"

namespace menutest {
namespace {

// Each test gets a main window with a bar of four items at positions 0 to 3: File and View with
// submenus, a separator, and Help without one.
class MenuBar : public GuiSessionTest {
 protected:
  void SetUp() override {
    GuiSessionTest::SetUp();
    file_ = Popup("File", {{"Open", 1}, {"Save", 2}});
    view_ = Popup("View", {{"Grid", 3}});
    bar_ = CreateMenu();
    Append(bar_, {{"File", 10, 0, file_}, {"View", 11, 0, view_}, Separator(), {"Help", 12}});
    MainWindowCreateInfo info{STYLE_VISIBLE | STYLE_CAPTION | STYLE_BORDER,
                              0,
                              "bar",
                              bar_,
                              0,
                              0,
                              0,
                              LoggingProc,
                              100,
                              100,
                              500,
                              400,
                              0x123456,
                              0};
    window_ = CreateMainWindow(&info);
    ASSERT_NE(window_, HWND_INVALID);
    PumpMessages(window_);
    // Item boxes are relative to the window's corner, so tests add this rectangle's origin to get
    // screen positions.
    ASSERT_TRUE(GetWindowRect(window_, &window_rect_));
  }
  void TearDown() override {
    // Some tests end with a popup still open; it is closed before the window and the menus it
    // shows are destroyed.
    SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
    PumpMessages(window_);
    DestroyAndCleanUp(window_);
    DestroyMenu(bar_);
  }
  Rect ItemBox(int position) {
    Rect box{};
    EXPECT_NE(GetMenuBarItemRect(window_, position, &box), 0u) << position;
    return box;
  }
  HMENU file_ = 0, view_ = 0, bar_ = 0;
  HWND window_ = 0;
  Rect window_rect_{};
};

TEST_F(MenuBar, ItemsLieSideBySideInTheBandAboveTheClientArea) {
  int client_x = 0, client_y = 0;
  ClientToScreen(window_, &client_x, &client_y);
  const int gap = WinMainMetrics[MWM_intermenuitemx];
  // Each left edge is checked against the right edge before it, so the expected layout follows
  // from the metrics and not from the width of the texts.
  const Rect first = ItemBox(0), second = ItemBox(1), separator = ItemBox(2), last = ItemBox(3);
  EXPECT_EQ(first.left, WinMainMetrics[MWM_menubaroffx] + WinMainMetrics[MWM_border]);
  EXPECT_EQ(second.left, first.right + gap);
  EXPECT_EQ(separator.left, second.right + gap);
  EXPECT_EQ(separator.right - separator.left, WinMainMetrics[MWM_menuseparatorx]);
  EXPECT_EQ(last.left, separator.right + gap);
  EXPECT_EQ(first.bottom - first.top, WinMainMetrics[MWM_menubary]);
  EXPECT_EQ(first.bottom + WinMainMetrics[MWM_menubaroffy], client_y - window_rect_.top)
      << "right above the client area";
  const int y = (first.top + first.bottom) / 2;
  // The right edge is exclusive: first.right - 1 still hits item 0, while first.right is already
  // in the gap and gives -1. A separator is hit like an item, and the last point lies one pixel
  // above the band.
  const struct {
    int x, y, position;
  } hits[] = {
      {first.left, y, 0},    {first.right - 1, y, 0},
      {first.right, y, -1},  {separator.left, y, 2},
      {last.left + 1, y, 3}, {first.left, first.top - WinMainMetrics[MWM_menubaroffy] - 1, -1},
  };
  for (const auto& h : hits)
    EXPECT_EQ(GetMenuBarItemAtPoint(window_, h.x, h.y), h.position) << "(" << h.x << ", " << h.y << ")";
  // Position 4 is the first past the four items.
  EXPECT_EQ(GetMenuBarItemRect(window_, 4, nullptr), 0u);
  EXPECT_EQ(GetMenu(window_), bar_);
}

TEST_F(MenuBar, HighlightingAnswersForItemsThatExist) {
  for (int mode : {0, 1, 2}) {
    EXPECT_EQ(HiliteMenuBarItem(window_, 0, mode), 1) << mode;
    EXPECT_EQ(HiliteMenuBarItem(window_, 2, mode), 1) << "a separator is not drawn but exists";
    EXPECT_EQ(HiliteMenuBarItem(window_, 9, mode), 0) << mode;
  }
}

TEST_F(MenuBar, TheBandIsFilledAndTheItemsDrawn) {
  DrawMenuBar(window_);
  Rect first = ItemBox(0);
  auto* frame = host::OffscreenBackend::active();
  const DWORD band = WinElementColors[WE_bkc_menuitem_selected] & 0xFFFFFF;
  // Takes window coordinates and drops the top byte, so that only the colour is compared.
  auto at = [&](int x, int y) { return frame->pixel(window_rect_.left + x, window_rect_.top + y) & 0xFFFFFF; };
  EXPECT_EQ(at(first.right + 2, first.top), band) << "between items";
  int text_pixels = 0;
  // Counts the pixels in the item's box that differ from the band's colour. Asking for more than
  // ten avoids depending on the exact shape of the glyphs.
  for (int x = first.left; x < first.right; ++x)
    for (int y = first.top; y < first.bottom; ++y) text_pixels += at(x, y) != band;
  EXPECT_GT(text_pixels, 10) << "the first item's text";
}

TEST_F(MenuBar, TrackMenuBarOpensTheItemsSubmenuBelowIt) {
  ASSERT_EQ(TrackMenuBar(window_, 1), 0);
  std::vector<MenuTrackRecord*> chain = Chain();
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(menu_handle(chain[0]->menu), view_);
  const Rect box = ItemBox(1);
  // The popup starts half an item offset to the left of the item's box. Both its corner
  // coordinates are rounded down to even ones, so 135 would become 134.
  const int x = window_rect_.left + box.left - WinMainMetrics[MWM_menuitemoffx] / 2;
  EXPECT_EQ(chain[0]->rect.left, x & ~1);
  EXPECT_EQ(chain[0]->rect.top, (window_rect_.top + box.bottom) & ~1);
  const auto opening = message_log().entries(window_);
  ASSERT_FALSE(opening.empty());
  EXPECT_EQ(opening.back().message, MSG_POPUP_MENU_OPENING);
  // The message carries the position given to TrackMenuBar, not the item's id, which is 11.
  EXPECT_EQ(opening.back().wParam, 1u);
  // Position 3 is Help.
  EXPECT_EQ(TrackMenuBar(window_, 3), -3) << "an item without a submenu";
  EXPECT_EQ(TrackMenuBar(HWND_INVALID, 0), -3);
}

// Right moves on at once, but Left does so only when a row of the popup is highlighted, so Down
// comes before each Left that should move.
TEST_F(MenuBar, RightAndLeftMoveToTheNeighbouringBarItems) {
  ASSERT_EQ(TrackMenuBar(window_, 0), 0);
  Key(KEY_CODE_RIGHT);
  std::vector<MenuTrackRecord*> chain = Chain();
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(menu_handle(chain[0]->menu), view_);
  EXPECT_EQ(chain[0]->bar_index, 1);
  Key(KEY_CODE_LEFT);
  EXPECT_EQ(menu_handle(Chain().at(0)->menu), view_) << "Left wants a highlighted item";
  Key(KEY_CODE_DOWN);
  Key(KEY_CODE_LEFT);
  chain = Chain();
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(menu_handle(chain[0]->menu), file_);
  // The popup of File has just opened and has no highlighted row yet, so Down is needed again.
  // Left from position 0 then wraps to Help at 3, and the chain ends up empty.
  Key(KEY_CODE_DOWN);
  Key(KEY_CODE_LEFT);
  EXPECT_TRUE(Chain().empty()) << "before the first comes the last, which has no menu";
}

}  // namespace
}  // namespace menutest
