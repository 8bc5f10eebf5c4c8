// Popups taller than the screen: the scroll buttons they show, what the
// pointer over them and the Up and Down keys do to the rows, choosing a
// scrolled row, and what the screen shows.
#include <algorithm>

#include "menu/menu_fixture.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"
#include "window/desktop.h"
#include "window/window_access.h"

namespace menutest {
namespace {

// Three columns whose first one runs well past the bottom of the screen.
constexpr int kItems = 150;

class PopupScrolling : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    menu_ = PopupOf(kItems);
    ASSERT_EQ(TrackPopupMenu(menu_, 0, 40, 40, owner()), 0);
    ASSERT_EQ(Chain().size(), 1u);
    popup_ = Chain()[0];
  }
  void TearDown() override {
    MenuTest::TearDown();
    DestroyMenu(menu_);
  }

  static Point Centre(const Rect& r) { return Point{(r.left + r.right) / 2, (r.top + r.bottom) / 2}; }
  void Hover(const Rect& r) {
    const Point p = Centre(r);
    Pointer(MSG_POINTER_MOVED, p.x, p.y);
    Chain();
  }
  // The id of the first row drawn, 0 for the title row.
  int FirstShown() {
    for (const PopupRow& row : popup_rows(popup_))
      if (row.shown) return row.title ? 0 : row.item->id;
    return -1;
  }
  // Every row drawn lies between the buttons, and none is cut.
  void ExpectShownRowsBetweenButtons() {
    for (const PopupRow& row : popup_rows(popup_)) {
      if (!row.shown) continue;
      EXPECT_GE(row.box.top, popup_->top_button_shown ? popup_->top_button.bottom : popup_->rect.top);
      EXPECT_LE(row.box.bottom, popup_->bottom_button_shown ? popup_->bottom_button.top : g_rcScr.bottom);
    }
  }
  int HilitedId() { return popup_->hilited ? popup_->hilited->id : -1; }
  bool HilitedShown() {
    for (const PopupRow& row : popup_rows(popup_))
      if (!row.title && row.item == popup_->hilited) return row.shown;
    return false;
  }

  HMENU menu_ = 0;
  MenuTrackRecord* popup_ = nullptr;
};

TEST_F(PopupScrolling, ATallPopupShowsTheBottomButtonAndNoRowsBelowIt) {
  const int hf = menu_font()->size;
  EXPECT_GT(popup_->rect.bottom, g_rcScr.bottom) << "the test needs a popup taller than the screen";
  EXPECT_TRUE(popup_->bottom_button_shown);
  EXPECT_FALSE(popup_->top_button_shown);
  const Rect& b = popup_->bottom_button;
  EXPECT_EQ(b.left, popup_->rect.left);
  EXPECT_EQ(b.right, popup_->rect.right);
  EXPECT_EQ(b.top, g_rcScr.bottom - hf);
  EXPECT_EQ(b.bottom, g_rcScr.bottom);
  EXPECT_EQ(FirstShown(), 0) << "unscrolled, the title row comes first";
  ExpectShownRowsBetweenButtons();
  const auto hidden = std::ranges::count_if(popup_rows(popup_), [](const PopupRow& row) { return !row.shown; });
  EXPECT_GT(hidden, 0);

  HMENU small = PopupOf(5);
  ASSERT_EQ(TrackPopupMenu(small, 0, 40, 40, owner()), 0);
  const MenuTrackRecord* fits = Chain().at(0);
  EXPECT_FALSE(fits->bottom_button_shown) << "a popup that fits has no buttons";
  EXPECT_FALSE(fits->top_button_shown);
  for (const PopupRow& row : popup_rows(fits)) EXPECT_TRUE(row.shown);
  SendMessage(desktop_window(), MSG_DESK_CLOSE_MENU, 0, 1);
  DestroyMenu(small);
}

TEST_F(PopupScrolling, ThePointerOverAButtonScrollsOneRowPerMove) {
  const struct {
    bool bottom;  // the button hovered
    int first_shown;
    bool top_button;
  } moves[] = {{true, 1, true},  {true, 2, true},  {true, 3, true},
               {false, 2, true}, {false, 1, true}, {false, 0, false}};
  for (const auto& m : moves) {
    SCOPED_TRACE(m.bottom ? "over the bottom button" : "over the top button");
    Hover(m.bottom ? popup_->bottom_button : popup_->top_button);
    EXPECT_EQ(FirstShown(), m.first_shown);
    EXPECT_EQ(bool(popup_->top_button_shown), m.top_button);
    EXPECT_TRUE(popup_->bottom_button_shown);
    EXPECT_EQ(HilitedId(), -1) << "a button is no row";
    ExpectShownRowsBetweenButtons();
    if (m.top_button) {
      const std::vector<PopupRow> rows = popup_rows(popup_);
      const auto first = std::ranges::find_if(rows, [](const PopupRow& r) { return r.shown; });
      ASSERT_NE(first, rows.end());
      EXPECT_EQ(first->box.top, popup_->top_button.bottom) << "the first row starts below the top button";
    }
  }

  // Scrolled to the end, the last rows come up and the bottom button goes.
  int moves_left = kItems;
  while (popup_->bottom_button_shown && moves_left-- > 0) Hover(popup_->bottom_button);
  EXPECT_FALSE(popup_->bottom_button_shown);
  for (const PopupRow& row : popup_rows(popup_))
    if (row.box.top >= popup_->visible.top) {
      EXPECT_TRUE(row.shown) << "row " << row.item->id;
    }
  const int end = FirstShown();
  Hover(Rect{popup_->rect.left, g_rcScr.bottom - 2, popup_->rect.right, g_rcScr.bottom});
  EXPECT_EQ(FirstShown(), end) << "nothing more to scroll";
}

TEST_F(PopupScrolling, AReleaseChoosesTheRowScrolledUnderThePointerAndNeverAButton) {
  Hover(popup_->bottom_button);
  Hover(popup_->bottom_button);
  Pointer(MSG_LEFT_BUTTON_PRESSED, Centre(popup_->bottom_button).x, Centre(popup_->bottom_button).y);
  Pointer(MSG_LEFT_BUTTON_RELEASED, Centre(popup_->bottom_button).x, Centre(popup_->bottom_button).y);
  ASSERT_EQ(Chain().size(), 1u) << "a click on a button chooses nothing";
  EXPECT_TRUE(Delivered(owner(), MSG_ITEM_COMMAND).empty());

  // Two rows scrolled away, the third item is the second row in view, where
  // the fourth was unscrolled.
  EXPECT_EQ(FirstShown(), 2);
  const Point third = RowCentre(popup_, 3);
  Pointer(MSG_POINTER_MOVED, third.x, third.y);
  EXPECT_EQ(HilitedId(), 3);
  Pointer(MSG_LEFT_BUTTON_RELEASED, third.x, third.y);
  EXPECT_TRUE(Chain().empty());
  const std::vector<LoggedMessage> chosen = Delivered(owner(), MSG_ITEM_COMMAND);
  ASSERT_EQ(chosen.size(), 1u);
  EXPECT_EQ(chosen[0].wParam, WPARAM(3));
}

TEST_F(PopupScrolling, UpAndDownScrollTheHighlightedRowIntoView) {
  // Down past the last row in view scrolls on, one row at a time.
  int last_in_view = 0;
  for (const PopupRow& row : popup_rows(popup_))
    if (row.shown && !row.title && row.box.left == popup_rows(popup_)[1].box.left) last_in_view = row.item->id;
  for (int id = 1; id <= last_in_view + 3; ++id) {
    const int first_before = FirstShown();
    Key(KEY_CODE_DOWN);
    Chain();
    ASSERT_EQ(HilitedId(), id);
    EXPECT_TRUE(HilitedShown()) << "item " << id;
    ExpectShownRowsBetweenButtons();
    if (FirstShown() == first_before) continue;
    EXPECT_GT(id, last_in_view) << "scrolled before it had to";
    const std::vector<PopupRow> rows = popup_rows(popup_);
    EXPECT_FALSE(rows[size_t(id) + 1].shown) << "scrolled further than item " << id << " needs";
  }
  EXPECT_TRUE(popup_->top_button_shown);

  // Up again brings them back; Up on the first item wraps to the last, at
  // the foot of the third column, scrolling as far as it must.
  for (int id = last_in_view + 2; id >= 1; --id) {
    Key(KEY_CODE_UP);
    Chain();
    ASSERT_EQ(HilitedId(), id);
    EXPECT_TRUE(HilitedShown()) << "item " << id;
  }
  Key(KEY_CODE_UP);
  Chain();
  EXPECT_EQ(HilitedId(), kItems);
  EXPECT_TRUE(HilitedShown());
  Key(KEY_CODE_DOWN);
  Chain();
  EXPECT_EQ(HilitedId(), 1);
  EXPECT_TRUE(HilitedShown());
}

TEST_F(PopupScrolling, TheButtonsAndTheRowsBetweenLookAsTheReferenceShows) {
  Hover(popup_->bottom_button);
  Hover(popup_->bottom_button);
  Key(KEY_CODE_DOWN);
  Chain();
  // The popup's top and foot on the screen, one above the other.
  const int right = std::min(popup_->rect.right, g_rcScr.right);
  const Rect top{popup_->rect.left, g_rcScr.top, right, g_rcScr.top + 64};
  const Rect foot{popup_->rect.left, g_rcScr.bottom - 48, right, g_rcScr.bottom};
  testsupport::RgbPicture both = testsupport::screen_area(top);
  const testsupport::RgbPicture bottom = testsupport::screen_area(foot);
  both.height += bottom.height;
  both.rgb.insert(both.rgb.end(), bottom.rgb.begin(), bottom.rgb.end());
  EXPECT_TRUE(testsupport::matches_reference_picture("menu_popup_scrolled", both));
}

}  // namespace
}  // namespace menutest
