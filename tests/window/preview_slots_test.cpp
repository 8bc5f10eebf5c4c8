// The menu-alpha slots as pages paint, hide, move and go, and as the
// preview window is invalidated; the live-video area's key colour.
#include <gtest/gtest.h>

#include <array>

#include "host/offscreen.h"
#include "support/alpha_slots_view.h"
#include "support/gui_session.h"
#include "support/test_app.h"

namespace {

// Main windows are created as pages and driven through painting, hiding, moving and destruction,
// and after each step the tests read which alpha slot a window holds and how many are filled. An
// ordinary page claims its slot when it paints, so a test has to pump messages before it looks; a
// window with the preview style claims one only through PrevInvalidateRect. The slots are state
// shared by the windows of an output, so the fixture clears them before and after each test. Most
// checks read a copy of the slots, while those that use the shared data directly hold its lock.
MenuAlphaSlots Slots() { return CurrentSlotsCopy(); }

// Takes a new copy on each call, so a rectangle fetched before a move does not follow it.
Rect SlotRect(int i) { return MenuAlphaSlotRect(Slots(), i); }

class PreviewSlotsTest : public GuiSessionTest {
 protected:
  void SetUp() override {
    GuiSessionTest::SetUp();
    // The tests expect fixed slot numbers, so each one has to start with no slot taken.
    ClearMenuAlphaSlots(CurrentOutput());
  }
  void TearDown() override {
    // The thread's first window goes last: its queue goes with it.
    for (auto w = windows_.rbegin(); w != windows_.rend(); ++w) {
      ExcludeWindowExStyle(*w, EXSTYLE_PREVIEW);
      DestroyAndCleanUp(*w);
    }
    ClearMenuAlphaSlots(CurrentOutput());
  }
  static int CurrentOutput() { return test_app::current_output(); }
  // A page that has painted once, so that it has made its claim.
  HWND Page(const Rect& r, DWORD ex_style = 0) {
    // Pumping lets the page paint before the handle is returned. The window is also recorded for
    // TearDown, so a test that destroys it must take it off the list.
    HWND w = MakeMainWindow(r, STYLE_VISIBLE, ex_style);
    EXPECT_NE(w, HWND_INVALID);
    windows_.push_back(w);
    PumpMessages(w);
    return w;
  }
  std::vector<HWND> windows_;
};

TEST_F(PreviewSlotsTest, SliversLeftByTheAlignmentClaimNoSlot) {
  struct Case {
    Rect page;
    bool claims;
    Rect slot;
  } cases[] = {
      // Pages reaching off the screen keep only a strip on it.
      {{1016, 100, 1176, 200}, false, {}},                     // 8 columns
      {{1015, 100, 1175, 200}, true, {1014, 100, 1024, 200}},  // 9, widened to 10 from the even column
      {{100, 764, 260, 864}, false, {}},                       // 4 lines
      {{100, 763, 260, 863}, true, {100, 762, 260, 768}},
      {{101, 101, 261, 201}, true, {100, 100, 262, 202}},
  };
  // On the 1024 by 768 screen the visible part is widened to even edges: 101 to 261 becomes 100 to
  // 262. A left edge of 1015 leaves 9 columns, widened to 10, and gets a slot; 1016 leaves 8 and
  // gets none. For lines, 763 leaves 5, widened to 6, while 764 leaves only 4.
  for (const Case& c : cases) {
    HWND page = Page(c.page);
    Rect real;
    GetWindowRect(page, &real);
    // If creation had moved or resized the page, the expected slot would belong to another
    // rectangle.
    ASSERT_TRUE(EqualRect(&real, &c.page))
        << "the page keeps its rectangle " << c.page.left << "," << c.page.top << ": " << real.left << "," << real.top
        << " .. " << real.right << "," << real.bottom;
    int slot = WindowMenuAlphaSlot(page);
    EXPECT_EQ(slot >= 0, c.claims) << c.page.left << "," << c.page.top << " .. " << c.page.right << ","
                                   << c.page.bottom;
    if (slot >= 0) {
      Rect got = SlotRect(slot);
      EXPECT_TRUE(EqualRect(&got, &c.slot)) << got.left << "," << got.top << " .. " << got.right << "," << got.bottom;
    }
    EXPECT_EQ(FilledSlots(), c.claims ? 1 : 0);
    DestroyAndCleanUp(page);
    // The page is already destroyed, so it comes off the list before TearDown walks it.
    windows_.pop_back();
    EXPECT_EQ(FilledSlots(), 0) << "the page's slot goes with it";
  }
}

TEST_F(PreviewSlotsTest, AFourthPageFindsNoSlotWhenThreePagesHoldThem) {
  // Main windows are 160 wide at least.
  HWND pages[] = {Page({0, 0, 160, 100}), Page({200, 0, 360, 100}), Page({400, 0, 560, 100})};
  // Slots are handed out from the lowest number, in the order in which the pages painted.
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WindowMenuAlphaSlot(pages[i]), i);
  HWND fourth = Page({600, 0, 760, 100});
  EXPECT_EQ(WindowMenuAlphaSlot(fourth), -1);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(WindowMenuAlphaSlot(pages[i]), i) << "nobody lost a slot";

  ShowWindow(pages[1], SHOW_CMD_HIDE);
  EXPECT_EQ(WindowMenuAlphaSlot(pages[1]), -1) << "hiding frees the slot";
  EXPECT_TRUE(MenuAlphaSlotFree(Slots(), 1));
  // A freed slot is not passed on by itself; the waiting page has to paint again to claim it.
  InvalidateRect(fourth, nullptr, 1);
  PumpMessages(fourth);
  EXPECT_EQ(WindowMenuAlphaSlot(fourth), 1) << "the next paint takes the freed slot";

  MoveWindow(fourth, 600, 200, 160, 100, 1);
  EXPECT_EQ(WindowMenuAlphaSlot(fourth), -1) << "a move frees the slot until the next paint";
  PumpMessages(fourth);
  Rect moved = SlotRect(WindowMenuAlphaSlot(fourth));
  // The move keeps the size of 160 by 100, and the edges are already even, so the slot equals the
  // window's new rectangle.
  Rect expected{600, 200, 760, 300};
  EXPECT_TRUE(EqualRect(&moved, &expected))
      << moved.left << "," << moved.top << " .. " << moved.right << "," << moved.bottom;
}

TEST_F(PreviewSlotsTest, ASlotEqualToTheScreenRaisesTheFullScreenFlag) {
  // This page takes a slot first, so that the page covering the screen has one to displace.
  Page({0, 0, 160, 100});
  ASSERT_EQ(FilledSlots(), 1);
  EXPECT_EQ(IsFullScreenPreview(CurrentOutput()), 0);
  HWND whole = Page({0, 0, 1024, 768});
  EXPECT_GE(WindowMenuAlphaSlot(whole), 0);
  EXPECT_EQ(IsFullScreenPreview(CurrentOutput()), 1);
  EXPECT_EQ(FilledSlots(), 1) << "the slot inside the whole screen was given up";
  ShowWindow(whole, SHOW_CMD_HIDE);
  EXPECT_EQ(IsFullScreenPreview(CurrentOutput()), 0);
  // The small page does not get its slot back when the large one hides, since it has not painted
  // again.
  EXPECT_EQ(FilledSlots(), 0);
}

TEST_F(PreviewSlotsTest, OnlyAPreviewWindowsInvalidationClaimsASlot) {
  HWND page = Page({100, 100, 300, 300});
  // Page has already made its claim by painting; it is cleared so that a slot found later could
  // only come from PrevInvalidateRect.
  ClearMenuAlphaSlots(CurrentOutput());
  message_log().clear();
  Rect before, update;
  // Whether an update rectangle was pending is noted first, because the refused call must leave
  // that answer and the rectangle as they were.
  int had = GetUpdateRect(page, &before);
  Rect r{10, 10, 50, 50};
  EXPECT_EQ(PrevInvalidateRect(page, &r, 1), 0);
  EXPECT_EQ(GetUpdateRect(page, &update), had)
      << before.left << "," << before.top << " .. " << before.right << "," << before.bottom;
  if (had) {
    EXPECT_TRUE(EqualRect(&update, &before));
  }
  PumpMessages(page);
  EXPECT_TRUE(message_log().of(page).empty()) << "nothing invalidated, nothing posted";
  EXPECT_EQ(FilledSlots(), 0);

  HWND preview = Page({0, 0, 1024, 768}, EXSTYLE_PREVIEW);
  EXPECT_EQ(FilledSlots(), 0) << "a preview window claims nothing when it paints";
  // The edges are even, so the slot and the update rectangle can be compared with the box
  // unchanged.
  Rect box{96, 64, 400, 300};
  EXPECT_EQ(PrevInvalidateRect(preview, &box, 1), 1);
  ASSERT_EQ(WindowMenuAlphaSlot(preview), 0);
  MenuAlphaSlots t = Slots();
  EXPECT_EQ(t.preview_owned[0], 1);
  EXPECT_EQ(t.changed, 0);
  EXPECT_EQ(IsFullScreenPreview(CurrentOutput()), 0);
  Rect got = SlotRect(0);
  EXPECT_TRUE(EqualRect(&got, &box));
  ASSERT_TRUE(GetUpdateRect(preview, &update));
  EXPECT_TRUE(EqualRect(&update, &box));

  // A null rectangle stands for the whole window, here the full 1024 by 768, so the window's one
  // slot grows to the screen and raises the flag.
  EXPECT_EQ(PrevInvalidateRect(preview, nullptr, 1), 1);
  EXPECT_EQ(IsFullScreenPreview(CurrentOutput()), 1) << "the whole preview window";
  EXPECT_EQ(FilledSlots(), 1);
  // This gives up the preview's slot and lowers the full-screen flag, although the window itself
  // stays.
  ClosePrevScrShow();
  EXPECT_EQ(WindowMenuAlphaSlot(preview), -1);
  EXPECT_EQ(FilledSlots(), 0);
  EXPECT_EQ(IsFullScreenPreview(CurrentOutput()), 0);
}

TEST_F(PreviewSlotsTest, APageTakesThePreviewsSlotWhenNoneIsFree) {
  // The preview window comes first but claims nothing by painting, so the two pages get slots 0
  // and 1 and its box gets 2.
  HWND preview = Page({0, 0, 1024, 768}, EXSTYLE_PREVIEW);
  Page({0, 0, 160, 100});
  Page({200, 0, 360, 100});
  Rect box{400, 400, 600, 600};
  PrevInvalidateRect(preview, &box, 1);
  ASSERT_EQ(WindowMenuAlphaSlot(preview), 2);
  HWND page = Page({600, 0, 760, 100});
  // Unlike a slot held by another page, one held by the preview is given up to a page that finds
  // none free.
  EXPECT_EQ(WindowMenuAlphaSlot(page), 2);
  EXPECT_EQ(WindowMenuAlphaSlot(preview), -1);
}

TEST_F(PreviewSlotsTest, RefreshedAlphaKeepsItsLowByte) {
  // Only the low eight bits count: 0x1FF becomes 0xFF, the 255 expected in every slot of both
  // outputs.
  RefreshMenuAlpha(0x1FF);
  // The slots are read by reference below and not from a copy, so the lock is held for the whole
  // loop.
  std::lock_guard guard(MenuAlphaLock());
  for (int output : {test_app::main_output(), test_app::aux_output()}) {
    const MenuAlphaSlots& t = MenuAlphaSlotsOf(output);
    for (int i = 0; i < kMenuAlphaSlotCount; ++i) EXPECT_EQ(t.alpha[i], 255) << output << " slot " << i;
    EXPECT_EQ(t.changed, 1);
  }
}

TEST_F(PreviewSlotsTest, TheLiveVideoAreaIsPaintedWithTheKeyColour) {
  auto* frame = host::OffscreenBackend::active();
  ASSERT_NE(frame, nullptr);
  PaintPreviewArea(40, 30, 16, 8, 0);
  // The scan covers the area and a border of one pixel around it. With x 40 and width 16 the last
  // painted column is 55, so 39 and 56 must not have the key colour.
  for (int y = 29; y <= 38; ++y)
    for (int x = 39; x <= 56; ++x) {
      bool inside = x >= 40 && x < 56 && y >= 30 && y < 38;
      // The top byte is masked off, so only the colour is compared.
      uint32_t pixel = frame->pixel(x, y) & 0xFFFFFF;
      if (inside)
        EXPECT_EQ(pixel, 0xFF00FFu) << x << "," << y;
      else
        EXPECT_NE(pixel, 0xFF00FFu) << x << "," << y;
    }
  // The area is shared state read by reference, and it must hold the position and size just
  // painted.
  std::lock_guard guard(MenuAlphaLock());
  const LiveVideoArea& area = TheLiveVideoArea();
  EXPECT_EQ((std::array<int, 4>{area.x, area.y, area.w, area.h}), (std::array<int, 4>{40, 30, 16, 8}));
}

}  // namespace
