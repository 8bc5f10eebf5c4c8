// Tab on a property-sheet page whose items are not tab stops, and on an
// item that takes the other keys itself.
#include "controls/sheet_fixture.h"

namespace controltest {
namespace {

// Answers the key-handling query with its additional data.
LRESULT TabItemProc(HWND item, int message, WPARAM wParam, LPARAM lParam) {
  // Item passes this answer as its last creation argument, so each item can claim different keys
  // without a class of its own.
  if (message == MSG_QUERY_KEY_HANDLING) return GetWindowAdditionalData(item);
  return DefaultWindowProc(item, message, wParam, lParam);
}

class PageTabTest : public ControlTest {
 protected:
  // Hides the base class's static function of the same name, so that one has to be called by hand,
  // and first.
  static void SetUpTestSuite() {
    ControlTest::SetUpTestSuite();
    WindowClassInfo item{"tabitem", 0, 0, 0, 0, 0x00AA00, TabItemProc, 0};
    RegisterWindowClass(&item);
    WindowClassInfo page{"tabpage", 0, 0, 0, 0, 0x0000AA, DefaultPageProc, 0};
    RegisterWindowClass(&page);
  }
  void SetUp() override {
    ControlTest::SetUp();
    page_ = Create("tabpage", STYLE_VISIBLE, Rect{10, 10, 300, 300});
  }
  HWND Item(LPARAM id, DWORD style, LPARAM handling = 0) {
    // Items are 26 pixels high and 30 apart, so they don't overlap; item 4 lies at y 120.
    const int y = int(id) * 30;
    return CreateWindowEx("tabitem", "", STYLE_CHILD | style, 0, id, 10, y, 80, 26, page_, handling);
  }
  // Returns 0 when no item has the focus, so item ids must start at 1.
  LPARAM FocusId() const {
    HWND focus = GetFocusChild(page_);
    return focus && focus != HWND_INVALID ? GetDlgCtrlID(focus) : 0;
  }
  void Tab(LPARAM status = 0) { SendMessage(page_, MSG_KEY_PRESSED, KEY_CODE_TAB, status); }

  HWND page_ = HWND_INVALID;
};

TEST_F(PageTabTest, WithoutTabStopsTabWalksTheArrowItems) {
  Item(1, STYLE_VISIBLE);
  Item(2, STYLE_VISIBLE, KEY_HANDLING_NOT_TARGET);
  Item(3, STYLE_VISIBLE | STYLE_DISABLED);
  SetFocusChild(Item(4, STYLE_VISIBLE));
  struct Step {
    LPARAM status;
    LPARAM focus_after;
  };
  // Item 2 refuses to be a target and item 3 is disabled, which leaves 1 and 4. Tab from 4 wraps
  // to 1, and Shift+Tab from 1 wraps back to 4; either Shift key counts.
  const Step steps[] = {{0, 1}, {0, 4}, {KS_LEFT_SHIFT, 1}, {KS_RIGHT_SHIFT, 4}};
  for (const Step& s : steps) {
    Tab(s.status);
    EXPECT_EQ(FocusId(), s.focus_after) << "status " << s.status;
  }
}

TEST_F(PageTabTest, TabLeavesAnItemThatTakesTheOtherKeys) {
  struct Case {
    const char* name;
    LPARAM handling;
    LPARAM focus_after;
  };
  const Case cases[] = {
      {"takes every key", KEY_HANDLING_ALL_KEYS, 2},
      {"takes Enter and Escape", KEY_HANDLING_ENTER_ESCAPE, 2},
      {"takes Tab", KEY_HANDLING_TAB, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND first = Item(1, STYLE_VISIBLE | STYLE_TAB_STOP, c.handling);
    HWND second = Item(2, STYLE_VISIBLE | STYLE_TAB_STOP);
    SetFocusChild(first);
    Tab();
    EXPECT_EQ(FocusId(), c.focus_after);
    // Both items go before the next case, which uses the same ids and places again.
    DestroyWindow(first);
    DestroyWindow(second);
  }
}

}  // namespace
}  // namespace controltest
