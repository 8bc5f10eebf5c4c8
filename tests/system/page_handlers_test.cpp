// The handlers every settings page shares: the erasers' colours and band,
// the tab keys walking a property sheet and handing the focus to the menu,
// and the destroyers clearing the menu's page slot.
#include "core/pages/page_handlers.h"

#include <gtest/gtest.h>

#include "core/pages/menu_page_slots.h"
#include "support/gui_session.h"
#include "support/screen_area.h"
#include "system/system_fixture.h"

namespace {

using testsupport::RgbPicture;

struct Rgb {
  int r, g, b;
  bool operator==(const Rgb&) const = default;
};

// x and y count from the corner of the captured picture, not of the screen. The captures here
// start at screen (600, 100), so at(p, 0, y) reads screen column 600.
Rgb at(const RgbPicture& p, int x, int y) {
  const uint8_t* c = p.at(x, y);
  return {c[0], c[1], c[2]};
}

// Turns the current background pixel back into RGB components, so it compares directly with
// captured pixels and follows whatever layout colour is in force at the time of the call.
Rgb window_colour() {
  uint8_t r, g, b;
  Pixel2RGB(0, SystemInfo.background_pixel, &r, &g, &b);
  return {r, g, b};
}

// Swallows the erase message so that DefaultWindowProc paints no background of its own. The pixels
// a test then reads come from the eraser it called by hand.
LRESULT QuietProc(HWND w, int m, WPARAM wp, LPARAM lp) {
  if (m == MSG_ERASE_BACKGROUND) return 0;
  return DefaultWindowProc(w, m, wp, lp);
}

class PageHandlersTest : public SystemTest {};

TEST_F(PageHandlersTest, DialogEraserPaintsTheWindowColourAboveAGreyBand) {
  const Rgb grey{34, 34, 34};
  // If both colours were equal, every row would match whichever side of the band it lay on, and
  // the loop below would prove nothing.
  ASSERT_NE(window_colour(), grey) << "the layout's window colour must differ from the band";
  // The band is the bottom 50 rows. At height 300 it starts at row 250; at 50 and 40 the limit is
  // 0 and -10, so the whole dialog must be grey.
  for (int height : {300, 50, 40}) {
    const HWND dialog = MakeMainWindow(Rect{600, 100, 800, 100 + height}, STYLE_VISIBLE, 0, QuietProc);
    erase_dialog_background(dialog, 0, nullptr);
    const RgbPicture p = testsupport::screen_area(Rect{600, 100, 800, 100 + height});
    for (int y = 0; y < height; ++y) {
      const Rgb expected = y < height - 50 ? window_colour() : grey;
      // Columns 0 and 199 are the first and last of the 200-pixel width, which shows that the fill
      // reaches both sides.
      ASSERT_EQ(at(p, 0, y), expected) << "height " << height << " row " << y;
      ASSERT_EQ(at(p, 199, y), expected) << "height " << height << " row " << y;
    }
    DestroyAndCleanUp(dialog);
  }
}

TEST_F(PageHandlersTest, AnUpdateRectangleLimitsEveryEraser) {
  const Rect screen{600, 100, 800, 400};
  // Both rectangles name the same square of the window: its corner is at (600, 100), so 650 - 600
  // and 150 - 100 give the client point (50, 50). That lets one set of pixel checks serve all four
  // erasers.
  const Rect inside_screen{650, 150, 700, 200};  // screen coordinates for the dialog eraser
  const Rect inside_client{50, 50, 100, 100};    // client coordinates for the others
  using Eraser = void (*)(HWND, HDC, const Rect*);
  const struct {
    const char* name;
    Eraser erase;
    const Rect* update;
  } cases[] = {
      {"dialog", erase_dialog_background, &inside_screen},
      {"page", erase_page_background, &inside_client},
      {"tab", erase_tab_background, &inside_client},
      {"linkage tab", erase_handleset_tab_background, &inside_client},
  };
  for (const auto& c : cases) {
    const HWND window = MakeMainWindow(screen, STYLE_VISIBLE, 0, QuietProc);
    const HDC dc = GetClientDC(window);
    // Red covers the full 200 by 300 area first, so a pixel the eraser skipped can be told from
    // one it painted.
    SetBrushColor(dc, RGB2Pixel(dc, 200, 0, 0));
    FillBox(dc, 0, 0, 200, 300);
    ReleaseDC(dc);
    c.erase(window, 0, c.update);
    const RgbPicture p = testsupport::screen_area(screen);
    // The update square covers pixels 50 to 99 in both directions. (49, 49) and (100, 100) lie
    // just outside it, (50, 50) and (99, 99) are its extreme corners.
    EXPECT_EQ(at(p, 49, 49), (Rgb{200, 0, 0})) << c.name << ": outside is untouched";
    EXPECT_EQ(at(p, 100, 100), (Rgb{200, 0, 0})) << c.name << ": the right and bottom edges are exclusive";
    EXPECT_EQ(at(p, 50, 50), window_colour()) << c.name;
    EXPECT_EQ(at(p, 99, 99), window_colour()) << c.name;
    DestroyAndCleanUp(window);
  }
}

// A page with a property sheet of three tabs, and a menu with its exit button.
class TabKeysTest : public SystemTest {
 protected:
  void SetUp() override {
    SystemTest::SetUp();
    menu_ = MakeMainWindow(Rect{0, 0, 200, 300}, STYLE_VISIBLE, 0, QuietProc);
    exit_ = CreateWindowEx("button", "Exit", STYLE_VISIBLE | STYLE_CHILD, 0, SYSTEMMENU_EXIT_ID, 10, 250, 100, 30,
                           menu_, 0);
    sheet_page_ = MakeMainWindow(Rect{210, 0, 700, 400}, STYLE_VISIBLE, 0, DefaultWindowProc);
    sheet_ = CreateWindowEx("propsheet", "", 0x08000002 | STYLE_CHILD, 0, 4101, 0, 0, 490, 400, sheet_page_, 0);
    for (const char* title : {"One", "Two", "Three"}) {
      DialogTemplate tab{};
      tab.caption = title;
      SendMessage(sheet_, MSG_PS_ADD_PAGE, reinterpret_cast<WPARAM>(&tab), reinterpret_cast<LPARAM>(DefaultPageProc));
    }
    // Pins the starting tab to index 0, which the tests count from, whatever adding the pages left
    // active.
    SendMessage(sheet_, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
    // The key handler receives only a key and the page window, so it has to learn from this global
    // which menu to focus.
    systemmenu_window = menu_;
  }
  // The keyboard flag and the menu slot are globals that outlive the test, also one that failed
  // midway. The slot is cleared before menu_ is destroyed, so it does not name a dead window.
  void TearDown() override {
    SoftKeyboardState[0] = 0;
    systemmenu_window = HWND_INVALID;
    DestroyAndCleanUp(sheet_page_);
    DestroyAndCleanUp(menu_);
    SystemTest::TearDown();
  }
  LRESULT active() const { return SendMessage(sheet_, MSG_PS_GET_ACTIVE_INDEX, 0, 0); }

  HWND menu_ = 0, exit_ = 0, sheet_page_ = 0, sheet_ = 0;
};

// With three tabs the index goes 0, 1, 2 and stays at 2 on the third Right; two Lefts bring it
// back to 0 and the third leaves the sheet. A result of 0 means the key was consumed, -1 that the
// handler left it to the caller.
TEST_F(TabKeysTest, RightWalksToTheLastTabAndLeftBackToTheMenu) {
  constexpr int kLeft = 105, kRight = 106;
  EXPECT_EQ(systemmenu_page_tab_key(kRight, sheet_page_), 0);
  EXPECT_EQ(active(), 1);
  EXPECT_EQ(systemmenu_page_tab_key(kRight, sheet_page_), 0);
  EXPECT_EQ(systemmenu_page_tab_key(kRight, sheet_page_), 0) << "Right on the last tab is consumed";
  EXPECT_EQ(active(), 2) << "and does nothing";
  EXPECT_EQ(systemmenu_page_tab_key(kLeft, sheet_page_), 0);
  EXPECT_EQ(systemmenu_page_tab_key(kLeft, sheet_page_), 0);
  EXPECT_EQ(active(), 0);
  EXPECT_EQ(systemmenu_page_tab_key(kLeft, sheet_page_), 0);
  EXPECT_EQ(GetActiveWindow(), menu_);
  EXPECT_EQ(GetFocusChild(menu_), exit_) << "Left on the first tab focuses the menu's exit button";
  EXPECT_TRUE(IsWindowVisible(sheet_page_)) << "and leaves the page open";
}

TEST_F(TabKeysTest, KeysTheHandlersLeaveAlone) {
  constexpr int kEscape = 1, kEnter = 28, kUp = 103, kDown = 108, kLeft = 105, kRight = 106;
  for (int key : {kEscape, kEnter, kUp, kDown}) EXPECT_EQ(systemmenu_page_tab_key(key, sheet_page_), -1) << key;
  // A nonzero first element makes the handler decline even the arrows it would otherwise act on,
  // so the active tab must still be 0 afterwards.
  SoftKeyboardState[0] = 1;
  EXPECT_EQ(systemmenu_page_tab_key(kLeft, sheet_page_), -1) << "the soft keyboard keeps the arrows";
  EXPECT_EQ(systemmenu_page_tab_key(kRight, sheet_page_), -1);
  EXPECT_EQ(active(), 0);
  SoftKeyboardState[0] = 0;
  systemmenu_window = HWND_INVALID;
  // Makes the page active beforehand, so that the last check can tell a focus that stayed from one
  // that was moved.
  SetActiveWindow(sheet_page_);
  EXPECT_EQ(systemmenu_page_tab_key(kLeft, sheet_page_), 0) << "no menu: consumed";
  EXPECT_EQ(GetActiveWindow(), sheet_page_) << "and nothing moves";
}

TEST_F(TabKeysTest, EveryMenuHandsTheFocusToItsOwnExitButton) {
  constexpr int kLeft = 105;
  const struct {
    const char* name;
    int (*handler)(int, HWND);
    HWND* slot;
    int exit_id;
  } menus[] = {
      {"record", recordmenu_page_tab_key, &recordmenu_window, 0x480F},
      {"manual", manual_page_tab_key, &manualmenu_window, 0x460F},
      {"maintenance", maintenance_page_tab_key, &maintenancemenu_window, 0x510F},
  };
  // One window, menu_, plays all three menus in turn, so only the exit id tells them apart. The
  // button from SetUp with SYSTEMMENU_EXIT_ID is still there, and a handler using that id would
  // focus the wrong one. TearDown resets only the system menu's slot, so each round clears its
  // own.
  for (const auto& m : menus) {
    const HWND button =
        CreateWindowEx("button", "Exit", STYLE_VISIBLE | STYLE_CHILD, 0, m.exit_id, 120, 250, 60, 30, menu_, 0);
    *m.slot = menu_;
    // The previous round ended with the focus in the menu; each round has to start from the page
    // again.
    SetActiveWindow(sheet_page_);
    EXPECT_EQ(m.handler(kLeft, sheet_page_), 0) << m.name;
    EXPECT_EQ(GetFocusChild(menu_), button) << m.name;
    *m.slot = HWND_INVALID;
    DestroyWindow(button);
  }
}

TEST_F(PageHandlersTest, DestroyersClearTheirMenusPageSlot) {
  const struct {
    const char* name;
    void (*destroy)(HWND);
    HWND* slot;
  } cases[] = {
      {"system", destroy_systemmenu_page, &systemmenu_page},
      {"record", destroy_recordmenu_page, &recordmenu_page},
      {"manual", destroy_manual_page, &manualmenu_page},
      {"maintenance", destroy_maintenance_page, &maintenancemenu_page},
  };
  for (const auto& c : cases) {
    // The local variable page is already in scope inside its own initializer and hides the
    // fixture's method, hence this->page().
    const HWND page = MakeMainWindow(Rect{300, 300, 400, 400}, STYLE_VISIBLE, 0, QuietProc, this->page());
    *c.slot = page;
    // A destroyer has two duties, checked separately below: resetting the slot to HWND_INVALID and
    // destroying the window itself.
    c.destroy(page);
    EXPECT_EQ(*c.slot, HWND_INVALID) << c.name;
    EXPECT_FALSE(IsMainWindow(page)) << c.name << ": the record is released";
  }
}

}  // namespace
