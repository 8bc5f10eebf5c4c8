// Popups in the menu-alpha slots of the current output: an open popup holds
// a slot with its rectangle, a popup inside a slot already shown takes none,
// and hiding gives the slot back.
#include "menu/menu_fixture.h"
#include "support/alpha_slots_view.h"
#include "support/test_app.h"

namespace menutest {
namespace {

MenuAlphaSlots Slots() { return CurrentSlotsCopy(); }

class PopupAlphaSlots : public MenuTest {
 protected:
  void SetUp() override {
    MenuTest::SetUp();
    ClearMenuAlphaSlots(test_app::current_output());
  }
  void TearDown() override {
    ClearMenuAlphaSlots(test_app::current_output());
    MenuTest::TearDown();
  }
};

TEST_F(PopupAlphaSlots, AnOpenPopupHoldsASlotOfItsRectangleUntilItHides) {
  HMENU menu = PopupOf(4);
  ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, owner()), 0);
  std::vector<MenuTrackRecord*> chain = Chain();
  ASSERT_EQ(chain.size(), 1u);
  const int slot = chain[0]->alpha_slot;
  ASSERT_GE(slot, 0);
  MenuAlphaSlots t = Slots();
  EXPECT_TRUE(t.enabled[slot]);
  EXPECT_TRUE(t.changed);
  Rect held = MenuAlphaSlotRect(t, slot), popup = chain[0]->rect;
  EXPECT_TRUE(held.left <= popup.left && held.top <= popup.top && held.right >= popup.right - 1 &&
              held.bottom >= popup.bottom - 1)
      << "the slot is the popup's rectangle, aligned";
  Key(KEY_CODE_ESCAPE);
  Chain();
  EXPECT_EQ(FilledSlots(), 0) << "the closed popup gave its slot back";
  DestroyMenu(menu);
}

TEST_F(PopupAlphaSlots, APopupInsideAShownSlotTakesNone) {
  {
    std::lock_guard guard(MenuAlphaLock());
    ASSERT_TRUE(FillMenuAlphaSlot(CurrentMenuAlphaSlots(), 1, Rect{0, 0, 600, 500}));
  }
  HMENU menu = PopupOf(3);
  ASSERT_EQ(TrackPopupMenu(menu, 0, 40, 40, owner()), 0);
  std::vector<MenuTrackRecord*> chain = Chain();
  ASSERT_EQ(chain.size(), 1u);
  EXPECT_EQ(chain[0]->alpha_slot, -1);
  EXPECT_EQ(FilledSlots(), 1);
  Key(KEY_CODE_ESCAPE);
  Chain();
  EXPECT_EQ(FilledSlots(), 1) << "the page's slot stays";
  DestroyMenu(menu);
}

}  // namespace
}  // namespace menutest
