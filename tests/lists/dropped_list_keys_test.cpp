// The keys of a dropped list: a list opened with the pointer takes Escape,
// Enter and the arrows before the dialog does, every closing gives the
// dialog its keys back, and the arrows and a new current entry keep that
// entry in view.
#include <algorithm>
#include <string>
#include <vector>

#include "controls/combobox_data.h"
#include "controls/listbox_data.h"
#include "lists/lists_fixture.h"
#include "lumgui/scrolled.h"

namespace liststest {
namespace droppedkeys {
namespace {

// Sends pointer and key messages straight to combo boxes and list boxes and reads their records to
// see what is open, current and in view. The first tests open a list, calendar or spinner, close
// it in several ways and expect the box's answer about its keys to go from kComboListOpen back to
// kComboIdle. A later one changes the rows of a dropped list, gathers its state with ShownBy and
// lets ExpectWholeRowsInView judge it. The last scrolls a plain list away from its current entry
// and expects a key or a repeated selection to bring that entry back.
class DroppedListKeysTest : public ListsTest {
 protected:
  HWND MakeCombo() {
    HWND cb = Create("combobox", COMBOBOX_KIND_DROPDOWN | COMBOBOX_STYLE_NOTIFY, Rect{20, 20, 220, 46}, "", 9, 120);
    EXPECT_NE(cb, HWND_INVALID);
    for (const char* text : {"One", "Two", "Three"})
      SendMessage(cb, MSG_CB_ADD_STRING, 0, reinterpret_cast<LPARAM>(text));
    SendMessage(cb, MSG_CB_SET_CUR_SEL, 0, 0);
    return cb;
  }
  static ComboBoxData& Record(HWND cb) { return *reinterpret_cast<ComboBoxData*>(GetWindowAdditionalData2(cb)); }
  static LRESULT Answer(HWND cb) { return SendMessage(cb, MSG_QUERY_KEY_HANDLING, 0, 0); }
  static void OpenWithThePointer(HWND cb) { Press(cb, 190, 10); }
  // A font a third taller than the screen's, kept for the whole run.
  static LogFont* TallFont() {
    // Made on the first call and handed out again after that. Multiplying comes before dividing,
    // because 4 / 3 on its own is 1 in whole numbers: a size of 16 becomes 64 / 3 = 21.
    static LogFont* font = [] {
      LogFont wanted = *g_SysLogFont[0];
      wanted.size = wanted.size * 4 / 3;
      return CreateLogFontIndirect(&wanted);
    }();
    return font;
  }
  static void ClickFirstRow(HWND, HWND list) {
    const int h = int(SendMessage(list, MSG_LB_GET_ITEM_HEIGHT, 0, 0));
    // y goes in the high half and x in the low one; with rows 18 high that is 9 << 16 | 20. The
    // pointer moves onto the row before it presses.
    SendMessage(list, MSG_POINTER_MOVED, 0, LPARAM(h / 2) << 16 | 20);
    Press(list, 20, h / 2);
  }
};

// A date box's calendar and a time box's spinner drop down as a list does:
// while shown the box takes Escape, which closes only them.
TEST_F(DroppedListKeysTest, EscapeClosesOnlyADroppedCalendarOrSpinner) {
  struct Case {
    const char* name;
    int kind;
    HWND ComboBoxData::*dropped;
  };
  for (const Case& c : {Case{"date", COMBOBOX_KIND_DATE, &ComboBoxData::calendar},
                        Case{"time", COMBOBOX_KIND_TIME, &ComboBoxData::spinner}}) {
    HWND cb = Create("combobox", c.kind | COMBOBOX_STYLE_NOTIFY, Rect{20, 20, 220, 46}, "", 9, 120);
    ASSERT_NE(cb, HWND_INVALID) << c.name;
    SendMessage(cb, MSG_FOCUS_GAINED, 0, 0);
    const Rect arrow = Record(cb).first_arrow;
    Press(cb, (arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2);
    const HWND dropped = Record(cb).*c.dropped;
    ASSERT_TRUE(dropped && IsWindowVisible(dropped)) << c.name;
    EXPECT_EQ(Answer(cb), kComboListOpen) << c.name << ": the dialog leaves Escape to the box";
    Key(cb, KEY_CODE_ESCAPE);
    EXPECT_FALSE(IsWindowVisible(dropped)) << c.name;
    EXPECT_EQ(Answer(cb), kComboIdle) << c.name << ": closed, the box gives the dialog its keys back";
    DestroyWindow(cb);
  }
}

TEST_F(DroppedListKeysTest, AListOpenedWithThePointerTakesTheArrowsAndEscape) {
  HWND cb = MakeCombo();
  SendMessage(cb, MSG_FOCUS_GAINED, 0, 0);
  OpenWithThePointer(cb);
  ASSERT_TRUE(IsWindowVisible(Record(cb).list));
  EXPECT_EQ(Answer(cb), kComboListOpen) << "the dialog leaves Escape and the arrows to the box";
  // MakeCombo leaves One current, so the arrows below go from One to Two, Three and back to Two,
  // and Escape has a different entry to undo.
  const std::string opened = Text(Record(cb).edit);
  struct Step {
    int key;
    const char* shown;
  };
  for (const Step& s : {Step{KEY_CODE_DOWN, "Two"}, Step{KEY_CODE_DOWN, "Three"}, Step{KEY_CODE_UP, "Two"}}) {
    Key(cb, s.key);
    Pump();
    EXPECT_EQ(Text(Record(cb).edit), s.shown);
  }
  // Clears the notices of the three arrow steps, so the first one read after Escape belongs to the
  // closing.
  ClearNotices();
  Key(cb, KEY_CODE_ESCAPE);
  EXPECT_FALSE(IsWindowVisible(Record(cb).list));
  EXPECT_EQ(Answer(cb), kComboIdle);
  // The entry the arrows made current is given back, and the page told so.
  EXPECT_EQ(Text(Record(cb).edit), opened);
  const std::vector<int> told = Notices(cb);
  // Fatal, because begin() + 3 below needs three notices to exist. Only the first three are
  // compared; more may follow.
  ASSERT_GE(told.size(), 3u);
  EXPECT_EQ(std::vector<int>(told.begin(), told.begin() + 3),
            (std::vector<int>{NOTIFY_CB_SEL_CHANGED, NOTIFY_CB_SELECT_CANCEL, NOTIFY_CB_CLOSED}));
}

TEST_F(DroppedListKeysTest, EveryClosingGivesTheDialogItsKeysBack) {
  struct Case {
    const char* name;
    bool by_enter;
    void (*close)(HWND cb, HWND list);
  };
  const Case cases[] = {
      {"opened with Enter, a click in the list", true, ClickFirstRow},
      {"opened with the pointer, a click in the list", false, ClickFirstRow},
      {"the box loses the focus", false, [](HWND cb, HWND) { SendMessage(cb, MSG_FOCUS_LOST, 0, 0); }},
      {"the toolkit hides the list", false,
       [](HWND cb, HWND list) {
         // Plays the toolkit's part: the list is hidden from outside the box, and the message that
         // follows tells the box of it.
         ShowWindow(list, SHOW_CMD_HIDE);
         SendMessage(cb, MSG_FLOATING_CHILD_HIDDEN, 0, 0);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND cb = MakeCombo();
    SendMessage(cb, MSG_FOCUS_GAINED, 0, 0);
    if (c.by_enter)
      Key(cb, KEY_CODE_ENTER);
    else
      OpenWithThePointer(cb);
    // Checked first: a list that never opened could also answer kComboIdle at the end, and the
    // case would pass without closing anything.
    ASSERT_EQ(Answer(cb), kComboListOpen);
    c.close(cb, Record(cb).list);
    Pump();
    EXPECT_FALSE(Record(cb).state & CB_STATE_OPEN);
    EXPECT_EQ(Answer(cb), kComboIdle);
    DestroyWindow(cb);
  }
}

// What an open drop-down shows: whole rows from its top or down to its last
// entry, never empty rows past the end, the current entry among them.
struct Shown {
  int top, rows, current, count, leftover;  // leftover: pixels under the last whole row
};

Shown ShownBy(HWND list) {
  const ListBoxData& d = *reinterpret_cast<ListBoxData*>(GetWindowAdditionalData2(list));
  Rect client{};
  GetClientRect(list, &client);
  return Shown{d.top, d.visible_rows, d.current, d.count(),
               client.bottom - client.top - d.visible_rows * d.entry_height};
}

void ExpectWholeRowsInView(const Shown& s) {
  EXPECT_GT(s.rows, 0);
  // Twelve entries in five rows allow a top of at most 7. When the entries fit, count - rows is
  // zero or less and a top above 0 fails.
  EXPECT_LE(s.top, std::max(s.count - s.rows, 0)) << "empty rows past the end";
  EXPECT_TRUE(s.current >= s.top && s.current < s.top + s.rows) << "current " << s.current << ", top " << s.top;
  // The frame's pixel and the rows' one-pixel offset; a cut row shows more.
  EXPECT_LE(s.leftover, 3) << "part of a row shows under the last whole one; rows " << s.rows << ", top " << s.top;
}

TEST_F(DroppedListKeysTest, AnOpenListShowsWholeRowsWithItsEntryInView) {
  struct Case {
    const char* name;
    int entries;
    void (*act)(HWND cb);  // before and while the list is open
    int current;
  };
  const Case cases[] = {
      {"made current while the list was a row shorter", 3,
       [](HWND cb) {
         const HWND list = Record(cb).list;
         const int h = int(SendMessage(list, MSG_LB_GET_ITEM_HEIGHT, 0, 0));
         // Two rows of room for three entries: making entry 2 current here can scroll the list to
         // top 1. If it then opens with three rows, that top would leave an empty row at the end,
         // so it must return to 0.
         MoveWindow(list, 0, 0, 200, 2 * h + 4, FALSE);
         SendMessage(cb, MSG_CB_SET_CUR_SEL, 2, 0);
         Key(cb, KEY_CODE_ENTER);
       },
       2},
      {"a taller font while open", 12,
       [](HWND cb) {
         Key(cb, KEY_CODE_ENTER);
         SetWindowFont(cb, TallFont());
       },
       0},
      {"a taller font, then Down from the last entry wraps to the first", 12,
       [](HWND cb) {
         Key(cb, KEY_CODE_ENTER);
         // The row height changes while the list is open, so End and Down have to work with the
         // new number of rows: End goes to entry 11, Down wraps to 0 and the top must follow.
         SetWindowFont(cb, TallFont());
         Key(cb, KEY_CODE_END);
         Key(cb, KEY_CODE_DOWN);
       },
       0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND cb = Create("combobox", COMBOBOX_KIND_DROPDOWN | COMBOBOX_STYLE_NOTIFY, Rect{20, 20, 220, 46}, "", 9, 120);
    ASSERT_NE(cb, HWND_INVALID);
    for (int i = 0; i < c.entries; ++i) {
      const std::string text = "Entry " + std::to_string(i);
      SendMessage(cb, MSG_CB_ADD_STRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
    }
    SendMessage(cb, MSG_CB_SET_CUR_SEL, 0, 0);
    SendMessage(cb, MSG_FOCUS_GAINED, 0, 0);
    c.act(cb);
    Pump();
    ASSERT_TRUE(IsWindowVisible(Record(cb).list));
    const Shown shown = ShownBy(Record(cb).list);
    EXPECT_EQ(shown.current, c.current);
    ExpectWholeRowsInView(shown);
    DestroyWindow(cb);
  }
}

class ListInViewTest : public ListsTest {
 protected:
  // Twenty entries, five rows shown.
  HWND MakeList() {
    // Each row is the font height plus 2, and the list is five rows and 2 pixels high: rows of 18
    // give 92.
    const int h = GetFontMaxHeight(0) + 2;
    HWND lb = Create("listbox", 0, Rect{20, 20, 220, 20 + 5 * h + 2});
    EXPECT_NE(lb, HWND_INVALID);
    for (int i = 0; i < 20; ++i) {
      const std::string text = "Entry " + std::to_string(i);
      SendMessage(lb, MSG_LB_ADD_STRING, WPARAM(i + 1), reinterpret_cast<LPARAM>(text.c_str()));
    }
    return lb;
  }
  static const ListBoxData& Record(HWND lb) { return *reinterpret_cast<ListBoxData*>(GetWindowAdditionalData2(lb)); }
  static bool InView(HWND lb) {
    const ListBoxData& d = Record(lb);
    return d.current >= d.top && d.current < d.top + d.visible_rows;
  }
};

TEST_F(ListInViewTest, TheCurrentEntryScrolledAwayComesBackIntoView) {
  struct Case {
    const char* name;
    int scrolled_top;
    void (*act)(HWND lb);
    int current_after;
  };
  // With five rows, top 0 shows entries 0 to 4 and top 15 shows 15 to 19, so entry 10 is out of
  // view in each case. The last row selects the entry that is current already, which must still
  // scroll to it.
  const Case cases[] = {
      {"Down with the list scrolled above it", 0, [](HWND lb) { Key(lb, KEY_CODE_DOWN); }, 11},
      {"Up with the list scrolled below it", 15, [](HWND lb) { Key(lb, KEY_CODE_UP); }, 9},
      {"made current again", 0, [](HWND lb) { SendMessage(lb, MSG_LB_SET_CUR_SEL, 10, 0); }, 10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND lb = MakeList();
    ASSERT_EQ(Record(lb).visible_rows, 5);
    SendMessage(lb, MSG_LB_SET_CUR_SEL, 10, 0);
    // Comes after the selection, which can move the top itself. Scrolling leaves entry 10 current,
    // as the keys then go on to 11 or 9.
    SendMessage(lb, MSG_VERT_SCROLL, SCROLL_THUMB_POSITION, c.scrolled_top);
    ASSERT_EQ(Record(lb).top, c.scrolled_top);
    c.act(lb);
    EXPECT_EQ(Record(lb).current, c.current_after);
    EXPECT_TRUE(InView(lb)) << "top " << Record(lb).top;
    DestroyWindow(lb);
  }
}

}  // namespace
}  // namespace droppedkeys
}  // namespace liststest
