// The combo box's list kinds through their messages: values shown in the
// edit, deleting, the drop-down's size and place, the wheel; the spin kind's
// range and steps. Typing into the edit waits for the real edit class.
#include "controls/combobox_data.h"
#include "lists/lists_fixture.h"
#include "support/screen_area.h"
#include "window/frame_geometry.h"

namespace liststest {
namespace {

// The tests fill a box by messages and then look at it from several sides: the text in its edit,
// its answers, the list window it opens, and the notices its parent received.
class ComboboxTest : public ListsTest {
 protected:
  // The list height goes in as the last creation argument; it decides how tall the drop-down is
  // while the box has never held an entry.
  HWND MakeCombo(DWORD style, const Rect& r = Rect{20, 20, 220, 46}, LPARAM list_height = 120) {
    HWND cb = Create("combobox", style, r, "", 9, list_height);
    EXPECT_NE(cb, HWND_INVALID);
    return cb;
  }
  // Refers to the live record inside the window, so it is fetched anew where needed and is of no
  // use after DestroyWindow.
  static ComboBoxData& Record(HWND cb) { return *reinterpret_cast<ComboBoxData*>(GetWindowAdditionalData2(cb)); }
  // The message decides whether the entry can be chosen: the default adds an enabled one,
  // MSG_CB_ADD_STRING_DISABLED a disabled one.
  static void Add(HWND cb, int value, const char* text, int message = MSG_CB_ADD_STRING) {
    SendMessage(cb, message, WPARAM(value), reinterpret_cast<LPARAM>(text));
  }
  static std::string Shown(HWND cb) { return Text(Record(cb).edit); }
  // The pointer is put at 5, 5, with y in the high word and x in the low word.
  static LRESULT Wheel(HWND cb, int message) { return SendMessage(cb, message, 0, LPARAM(5 << 16 | 5)); }
};

TEST_F(ComboboxTest, ValuesSelectEntriesAndTheEditShowsThem) {
  HWND cb = MakeCombo(COMBOBOX_KIND_DROPDOWN);
  Add(cb, 10, "Ten");
  Add(cb, 20, "Twenty");
  Add(cb, 30, "Thirty", MSG_CB_ADD_STRING_DISABLED);
  EXPECT_EQ(SendMessage(cb, MSG_CB_SET_CUR_VALUE, 20, 0), 0);
  EXPECT_EQ(Shown(cb), "Twenty");
  // A refused value does not leave the old choice standing: the edit is blanked.
  EXPECT_EQ(SendMessage(cb, MSG_CB_SET_CUR_VALUE, 30, 0), -4) << "a disabled entry";
  EXPECT_EQ(Shown(cb), "");
  // Brings a text back into the edit, so that the blank after the unknown value is not simply left
  // over from the disabled one.
  SendMessage(cb, MSG_CB_SET_CUR_VALUE, 10, 0);
  EXPECT_EQ(SendMessage(cb, MSG_CB_SET_CUR_VALUE, 99, 0), -3) << "a value no entry has";
  EXPECT_EQ(Shown(cb), "");

  SendMessage(cb, MSG_CB_SET_CUR_SEL, 1, 0);
  EXPECT_EQ(Shown(cb), "Twenty");
  // Written into the edit past the box, so the text and the current entry disagree. The box then
  // looks for an entry with the shown text: "Eleven" is not found and 20 stays, while "Ten" is
  // found and gives 10.
  SendMessage(Record(cb).edit, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("Eleven"));
  EXPECT_EQ(SendMessage(cb, MSG_CB_GET_CUR_VALUE, 0, 0), 20) << "an unknown text keeps the current entry";
  SendMessage(Record(cb).edit, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("Ten"));
  EXPECT_EQ(SendMessage(cb, MSG_CB_GET_CUR_VALUE, 0, 0), 10) << "the entry with the shown text";
  EXPECT_EQ(SendMessage(cb, MSG_CB_SELECT_EDIT_TEXT, 0, 0), 0);

  // These messages are answered with -1 and not with 0, which elsewhere means success.
  for (int unsupported : {MSG_CB_UNSUPPORTED_F145, MSG_CB_UNSUPPORTED_F14D, MSG_CB_UNSUPPORTED_F18A})
    EXPECT_EQ(SendMessage(cb, unsupported, 0, 0), -1) << std::hex << unsupported;
}

TEST_F(ComboboxTest, DeletingByValueNeedsAnEntryWithTheValue) {
  HWND cb = MakeCombo(COMBOBOX_KIND_DROPDOWN);
  Add(cb, 1, "One");
  Add(cb, 2, "Two");
  Add(cb, 3, "Three");
  // Makes "Two" current, so that the deletion below hits the shown entry and the box has to choose
  // another.
  SendMessage(cb, MSG_CB_SET_CUR_SEL, 1, 0);
  EXPECT_EQ(SendMessage(cb, MSG_CB_DELETE_VALUE, 7, 0), -3);
  EXPECT_EQ(SendMessage(cb, MSG_CB_GET_COUNT, 0, 0), 3) << "nothing deleted";
  EXPECT_EQ(SendMessage(cb, MSG_CB_DELETE_VALUE, 2, 0), 0);
  EXPECT_EQ(SendMessage(cb, MSG_CB_GET_COUNT, 0, 0), 2);
  // "Three" has moved down to index 1, where the deleted entry stood.
  EXPECT_EQ(Shown(cb), "Three") << "the neighbour becomes current";
  // The record keeps its own count, which must follow the deletion just as the answered one does.
  EXPECT_EQ(Record(cb).entry_count, 2);
}

TEST_F(ComboboxTest, AnEmptyDropDownOpensAtItsLayoutHeightAndShrinksWhenEmptiedAgain) {
  HWND cb = MakeCombo(COMBOBOX_KIND_DROPDOWN, Rect{20, 20, 220, 46}, 90);
  // With no entry to be current, the box answers -3 and not a value.
  EXPECT_EQ(SendMessage(cb, MSG_CB_GET_CUR_VALUE, 0, 0), -3);
  Rect drop{};
  SendMessage(cb, MSG_CB_GET_DROP_RECT, 0, reinterpret_cast<LPARAM>(&drop));
  EXPECT_EQ(drop.bottom - drop.top, 90);
  Press(cb, 190, 10);
  EXPECT_TRUE(Record(cb).state & CB_STATE_OPEN);
  Rect list{};
  GetWindowRect(Record(cb).list, &list);
  EXPECT_EQ(list.bottom - list.top, 90) << "the list opens at that height";
  Press(cb, 190, 10);

  Add(cb, 1, "One");
  Add(cb, 2, "Two");
  SendMessage(cb, MSG_CB_GET_DROP_RECT, 0, reinterpret_cast<LPARAM>(&drop));
  // A row is the font's height plus 2, and the drop-down adds 4 around its rows: with a font 14
  // high, a row is 16 and two rows need 36.
  const int rh = GetFontMaxHeight(0) + 2;
  EXPECT_EQ(drop.bottom - drop.top, 2 * rh + 4) << "two rows";
  SendMessage(cb, MSG_CB_SET_CUR_SEL, 1, 0);
  SendMessage(cb, MSG_CB_DELETE_STRING, 1, 0);
  EXPECT_EQ(Shown(cb), "One");
  SendMessage(cb, MSG_CB_DELETE_STRING, 0, 0);
  EXPECT_EQ(Shown(cb), "") << "the last entry gone";
  SendMessage(cb, MSG_CB_GET_DROP_RECT, 0, reinterpret_cast<LPARAM>(&drop));
  // A list that has held entries keeps room for one row when emptied; it does not go back to the
  // 90 it was created with.
  EXPECT_EQ(drop.bottom - drop.top, rh + 4) << "one row";
  EXPECT_EQ(SendMessage(cb, MSG_CB_DELETE_STRING, 0, 0), -3);
}

TEST_F(ComboboxTest, ADropDownThatDoesNotFitBelowOpensAbove) {
  // The two boxes get the same entries and differ only in place: one stands low in the host, the
  // other near its top.
  HWND low = MakeCombo(COMBOBOX_KIND_DROPDOWN, Rect{20, 480, 220, 506});
  HWND high = MakeCombo(COMBOBOX_KIND_DROPDOWN, Rect{240, 20, 440, 46});
  char text[16];
  for (int i = 0; i < 8; ++i) {
    std::snprintf(text, sizeof text, "Entry %d", i);
    Add(low, i, text);
    Add(high, i, text);
  }
  Rect drop{};
  SendMessage(low, MSG_CB_GET_DROP_RECT, 0, reinterpret_cast<LPARAM>(&drop));
  // The rectangle is in the box's own coordinates, with 0 at the box's top edge, so a list above
  // it has a negative bottom.
  EXPECT_EQ(drop.bottom, -2) << "ends two pixels above the box";
  EXPECT_LT(drop.top, drop.bottom);
  SendMessage(high, MSG_CB_GET_DROP_RECT, 0, reinterpret_cast<LPARAM>(&drop));
  // The box is 26 high, and the same gap of two pixels is kept below it.
  EXPECT_EQ(drop.top, 26 + 2) << "below the box";
}

// A list filled while its drop-down is closed is sized once, when it is
// needed; it must open exactly as one that grew with every entry in view.
TEST_F(ComboboxTest, AListFilledWhileClosedOpensAsOneFilledWhileOpen) {
  // At 46 characters this entry is meant to be wider than the box, which is 200 pixels wide.
  const std::string wide = "Entry " + std::string(40, 'W');
  // Each row is run twice, once with the entries added before opening and once after, and both
  // runs must end alike.
  struct Case {
    const char* what;
    int entries;
    bool wide_entry;
    int refilled;  // entries after emptying and filling again, or 0
    bool by_key;   // opened with Down instead of a press
    bool vertical_bar;
    DWORD style = 0;
  } cases[] = {
      {"a few entries, opened by a press", 3, false, 0, false, false},
      {"more entries than the room has rows: a scroll bar", 60, false, 0, false, true},
      {"opened with the Down key", 60, false, 0, true, true},
      {"a wide entry widens it", 5, true, 0, false, false},
      {"emptied and filled again with fewer", 60, false, 4, true, false},
      {"a grid of six to a row", 17, false, 0, false, false, COMBOBOX_STYLE_GRID},
  };
  // Values run from 1, and the wide entry takes the next free one, so no two entries share a
  // value.
  auto fill = [&](HWND cb, int entries, bool wide_entry) {
    for (int i = 0; i < entries; ++i) Add(cb, i + 1, ("Entry " + std::to_string(i)).c_str());
    if (wide_entry) Add(cb, entries + 1, wide.c_str());
  };
  // For the refill case the long list goes in first and is then thrown away, so a size or scroll
  // bar kept from the 60 entries would show with the 4 that follow.
  auto fill_case = [&](HWND cb, const Case& c) {
    fill(cb, c.entries, c.wide_entry);
    if (!c.refilled) return;
    SendMessage(cb, MSG_CB_RESET_CONTENT, 0, 0);
    fill(cb, c.refilled, false);
  };
  // Down is sent only after the focus has been given; the press needs no such step. Either way the
  // messages are run to the end before anything is measured.
  auto open = [&](HWND cb, bool by_key) {
    if (by_key) {
      SendMessage(cb, MSG_FOCUS_GAINED, 0, 0);
      Key(cb, KEY_CODE_DOWN);
    } else {
      Press(cb, 190, 10);
    }
    Pump();
  };
  // The open list's place (a floating child's rectangle is in its box's
  // coordinates), its entries and its bar.
  struct Opened {
    Rect drop, list;
    LRESULT count;
    bool bar;
  };
  // Both boxes stand in one place, where the room decides their size.
  auto opened = [&](const Case& c, bool filled_open) {
    HWND cb = MakeCombo(COMBOBOX_KIND_DROPDOWN | c.style, Rect{420, 300, 620, 326});
    // Just one of the two calls to open runs, before or after the filling; nothing else differs
    // between the two runs.
    if (filled_open) open(cb, c.by_key);
    fill_case(cb, c);
    if (!filled_open) open(cb, c.by_key);
    Opened o{};
    HWND list = Record(cb).list;
    EXPECT_TRUE(IsWindowVisible(list));
    // The list as it opened, before asking the box for its drop-down.
    GetWindowRect(list, &o.list);
    o.count = SendMessage(list, MSG_LB_GET_COUNT, 0, 0);
    Frame f;
    // The frame is asked for its bar only if it could be loaded; otherwise the bar counts as not
    // shown.
    o.bar = load_frame(list, &f) && f.vbar_shown();
    SendMessage(cb, MSG_CB_GET_DROP_RECT, 0, reinterpret_cast<LPARAM>(&o.drop));
    // The box is removed before the next is made, since that one takes the same place.
    DestroyWindow(cb);
    Pump();
    return o;
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // First the box filled while closed, then the one filled while open.
    const Opened a = opened(c, false), b = opened(c, true);
    EXPECT_TRUE(EqualRect(&a.drop, &b.drop)) << "the drop-down";
    EXPECT_TRUE(EqualRect(&a.list, &b.list)) << "the list's place";
    EXPECT_TRUE(EqualRect(&a.list, &a.drop)) << "the list stands where it drops down";
    // Checks that the entries are all there: 5 and the wide one give 6, and 60 replaced by 4 give
    // 4.
    EXPECT_EQ(a.count, c.refilled ? c.refilled : c.entries + (c.wide_entry ? 1 : 0));
    EXPECT_EQ(a.bar, c.vertical_bar);
    EXPECT_EQ(b.bar, c.vertical_bar);
    if (c.wide_entry) {
      // 200 is the box's own width, from 420 to 620.
      EXPECT_GT(a.drop.right - a.drop.left, 200) << "wider than the box";
    }
  }
}

TEST_F(ComboboxTest, TheWheelOverTheEditSkipsDisabledEntriesAndWraps) {
  HWND cb = MakeCombo(COMBOBOX_KIND_DROPDOWN);
  Add(cb, 1, "One");
  Add(cb, 2, "Two", MSG_CB_ADD_STRING_DISABLED);
  Add(cb, 3, "Three");
  Add(cb, 4, "Four", MSG_CB_ADD_STRING_DISABLED);
  SendMessage(cb, MSG_FOCUS_GAINED, 0, 0);
  SendMessage(cb, MSG_CB_SET_CUR_SEL, 0, 0);
  ClearNotices();
  // Each turn starts where the last one ended. Down from "One" passes over "Two" to "Three"; the
  // next passes over "Four" and wraps to "One". Up goes the same way back, so both the skipping
  // and the wrapping are met in either direction.
  struct Step {
    int message;
    const char* shown;
  } steps[] = {{MSG_WHEEL_DOWN, "Three"}, {MSG_WHEEL_DOWN, "One"}, {MSG_WHEEL_UP, "Three"}, {MSG_WHEEL_UP, "One"}};
  for (const Step& s : steps) {
    Wheel(cb, s.message);
    EXPECT_EQ(Shown(cb), s.shown);
  }
  // Four turns with two notices each.
  EXPECT_EQ(Notices(cb).size(), 8u) << "select-ok and sel-changed each time, without the notify style";

  // Here the search for the next enabled entry comes round to where it started, and must end
  // there.
  HWND alone = MakeCombo(COMBOBOX_KIND_DROPDOWN, Rect{20, 60, 220, 86});
  Add(alone, 1, "Only");
  Add(alone, 2, "Off", MSG_CB_ADD_STRING_DISABLED);
  SendMessage(alone, MSG_FOCUS_GAINED, 0, 0);
  SendMessage(alone, MSG_CB_SET_CUR_SEL, 0, 0);
  Wheel(alone, MSG_WHEEL_DOWN);
  EXPECT_EQ(Shown(alone), "Only") << "no other enabled entry: it stays";
}

TEST_F(ComboboxTest, APressOpensAndEnterClosesWithItsNotifications) {
  HWND cb = MakeCombo(COMBOBOX_KIND_DROPDOWN | COMBOBOX_STYLE_NOTIFY);
  Add(cb, 1, "One");
  Add(cb, 2, "Two");
  // The second entry is chosen, so that the list's current row is not just the first one by
  // default.
  SendMessage(cb, MSG_CB_SET_CUR_SEL, 1, 0);
  ClearNotices();
  Press(cb, 190, 10);
  EXPECT_TRUE(IsWindowVisible(Record(cb).list));
  EXPECT_EQ(SendMessage(Record(cb).list, MSG_LB_GET_CUR_SEL, 0, 0), 1) << "the shown entry is current";
  Key(cb, KEY_CODE_ENTER);
  EXPECT_FALSE(IsWindowVisible(Record(cb).list));
  // Closing gives the edit the focus, and with it the box.
  EXPECT_EQ(Notices(cb),
            (std::vector<int>{NOTIFY_CB_DROPDOWN, NOTIFY_CB_SELECT_OK, NOTIFY_CB_CLOSED, NOTIFY_CB_FOCUS_IN}));
  // On a closed box Enter opens the list, where on an open one it accepts and closes.
  Key(cb, KEY_CODE_ENTER);
  EXPECT_EQ(SendMessage(cb, MSG_QUERY_KEY_HANDLING, 0, 0), kComboListOpen);
  Key(cb, KEY_CODE_ESCAPE);
  EXPECT_EQ(SendMessage(cb, MSG_QUERY_KEY_HANDLING, 0, 0), kComboIdle);
  // Notices starts anew after each reading: the opening with Enter comes first here, and not the
  // notices compared above.
  const std::vector<int> cancelled = Notices(cb);
  // Must stop the test when it fails, or the first three notices would be read past the end of the
  // vector.
  ASSERT_GE(cancelled.size(), 3u);
  // Only the first three are compared, so what follows the closing is left open.
  EXPECT_EQ(std::vector<int>(cancelled.begin(), cancelled.begin() + 3),
            (std::vector<int>{NOTIFY_CB_DROPDOWN, NOTIFY_CB_SELECT_CANCEL, NOTIFY_CB_CLOSED}));
}

TEST_F(ComboboxTest, AClickInTheOpenListChoosesTheEntryAndCloses) {
  HWND cb = MakeCombo(COMBOBOX_KIND_DROPDOWN | COMBOBOX_STYLE_NOTIFY);
  Add(cb, 1, "One");
  Add(cb, 2, "Two");
  Add(cb, 3, "Three");
  SendMessage(cb, MSG_CB_SET_CUR_SEL, 0, 0);
  Press(cb, 190, 10);
  HWND list = Record(cb).list;
  // Needed to aim at the middle of a row: with rows 16 high, the third one is met at y 2 * 16 + 8
  // = 40.
  const int h = int(SendMessage(list, MSG_LB_GET_ITEM_HEIGHT, 0, 0));
  // Drops the notices from choosing and opening, so that only those of the click remain.
  ClearNotices();
  // The pointer crosses the list to the third entry, then presses it.
  for (int row = 0; row < 3; ++row) SendMessage(list, MSG_POINTER_MOVED, 0, LPARAM(row * h + h / 2) << 16 | 20);
  Press(list, 20, 2 * h + h / 2);
  const std::vector<int> told = Notices(cb);
  EXPECT_EQ(Shown(cb), "Three");
  EXPECT_FALSE(IsWindowVisible(list));
  // The change is told last, after the closing, so a parent that acts on the closing has not yet
  // heard of the change.
  EXPECT_EQ(told, (std::vector<int>{NOTIFY_CB_SELECT_OK, NOTIFY_CB_CLOSED, NOTIFY_CB_SEL_CHANGED}));
  EXPECT_EQ(SendMessage(cb, MSG_CB_GET_CUR_VALUE, 0, 0), 3);
}

// The arrow's inside, clear of the focus frame, as the screen shows it.
testsupport::RgbPicture arrow_of(HWND cb, const ComboBoxData& d) {
  // A copy, because ClientToScreen changes the coordinates in place and the box's record must stay
  // as it is.
  Rect a = d.first_arrow;
  ClientToScreen(cb, &a.left, &a.top);
  ClientToScreen(cb, &a.right, &a.bottom);
  return testsupport::screen_area(Rect{a.left + 2, a.top + 2, a.right - 2, a.bottom - 2});
}

TEST_F(ComboboxTest, TheArrowIsLitOnlyWhileTheListIsOpen) {
  // The closing action is a plain function pointer; the lambdas below capture nothing and so
  // convert to it.
  struct Case {
    const char* how;
    void (*close)(HWND cb);
  };
  const Case cases[] = {
      {"Enter", [](HWND cb) { Key(cb, KEY_CODE_ENTER); }},
      {"Escape", [](HWND cb) { Key(cb, KEY_CODE_ESCAPE); }},
  };
  const DWORD style = COMBOBOX_KIND_DROPDOWN;
  // Has the same size, style and entry as the box under test and is never opened, so its arrow
  // shows how one at rest looks. It stands at y 90, away from the tested box.
  HWND untouched = MakeCombo(style, Rect{10, 90, 190, 116});
  Add(untouched, 1, "One");
  SendMessage(untouched, MSG_CB_SET_CUR_SEL, 0, 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    HWND cb = MakeCombo(style, Rect{10, 10, 190, 36});
    Add(cb, 1, "One");
    SendMessage(cb, MSG_CB_SET_CUR_SEL, 0, 0);
    Repaint();
    const testsupport::RgbPicture at_rest = arrow_of(untouched, Record(untouched));
    // Both arrows must match before anything is pressed; otherwise the later comparisons would say
    // nothing about the open list.
    ASSERT_EQ(arrow_of(cb, Record(cb)).rgb, at_rest.rgb);
    // The press lands in the middle of the box and not on the arrow, so the arrow's look comes
    // from the open list and not from being pressed itself.
    Press(cb, 100, 10);
    ASSERT_TRUE(IsWindowVisible(Record(cb).list));
    Repaint();
    EXPECT_NE(arrow_of(cb, Record(cb)).rgb, at_rest.rgb) << "lit while open";
    c.close(cb);
    ASSERT_FALSE(IsWindowVisible(Record(cb).list));
    // Drawn again before the pixels are read, as the comparison is made on the screen and not on
    // the box's state.
    Repaint();
    EXPECT_EQ(arrow_of(cb, Record(cb)).rgb, at_rest.rgb);
    DestroyWindow(cb);
  }
}

TEST_F(ComboboxTest, ABoxIsAsTallAsAnEditField) {
  const Bitmap* arrow = GetStockBitmap("downarrow", -1, -1);
  const Bitmap* spin = GetStockBitmap("spin_updown_arrow", -1, -1);
  // Stops here if either picture is missing, since their heights are read through these pointers
  // at the end.
  ASSERT_TRUE(arrow && spin);
  // Each kind asks for a height of 40, from 20 to 60, and must still come out 26 high.
  for (int kind : {COMBOBOX_KIND_DROPDOWN, COMBOBOX_KIND_DATE, COMBOBOX_KIND_FIXED_DROPDOWN, COMBOBOX_KIND_SPIN,
                   COMBOBOX_KIND_SPIN_LIST}) {
    HWND cb = MakeCombo(DWORD(kind), Rect{20, 20, 220, 60});
    Rect r{};
    GetWindowRect(cb, &r);
    EXPECT_EQ(r.bottom - r.top, 26) << "kind " << kind;
    DestroyWindow(cb);
  }
  // Compares in whole pixels: the division drops the odd one, so a spin picture 17 high goes with
  // an arrow of 8.
  EXPECT_EQ(int(arrow->height), int(spin->height) / 2);
}

// ---- the spin kind ---------------------------------------------------------------

class SpinComboTest : public ComboboxTest {};

TEST_F(SpinComboTest, ValuesWrapAroundTheRange) {
  HWND cb = MakeCombo(COMBOBOX_KIND_SPIN);
  // The style was not asked for in MakeCombo; the spin kind brings it along.
  EXPECT_TRUE(GetWindowStyle(cb) & COMBOBOX_STYLE_WRAP);
  // The steps build on each other, so their order matters. For line and page messages 0 means up
  // and 1 means down, and a page is 5. A step that would leave the range lands on the opposite
  // end: a page down from 0 gives 100, not 95, and only the next one gives 95.
  struct Step {
    const char* what;
    int message;
    WPARAM w;
    const char* shown;
  } steps[] = {
      {"set", MSG_CB_SPIN_SET_VALUE, 100, "100"},
      {"one up from the top", MSG_CB_SPIN_LINE, 0, "0"},
      {"a page down from the bottom", MSG_CB_SPIN_PAGE, 1, "100"},
      {"a page down", MSG_CB_SPIN_PAGE, 1, "95"},
      {"cleared", MSG_CB_SPIN_CLEAR, 0, ""},
      {"a page up counts the empty text as 0", MSG_CB_SPIN_PAGE, 0, "5"},
  };
  for (const Step& s : steps) {
    SendMessage(cb, s.message, s.w, 0);
    EXPECT_EQ(Shown(cb), s.shown) << s.what;
  }
  SendMessage(cb, MSG_CB_SPIN_CLEAR, 0, 0);
  EXPECT_EQ(SendMessage(cb, MSG_CB_SPIN_GET_VALUE, 0, 0), 0) << "an unreadable text reads as 0";
}

TEST_F(SpinComboTest, ANewRangePullsTheShownValueIn) {
  HWND cb = MakeCombo(COMBOBOX_KIND_SPIN);
  // A value outside the new range goes to the nearer end: 5 becomes 10 and 25 becomes 20 for 10 to
  // 20. A reversed range is refused with -3 and changes nothing, while a range of one value is
  // allowed.
  struct Case {
    int shown;
    int low, high;
    LRESULT result;
    const char* after;
  } cases[] = {{5, 10, 20, 0, "10"}, {25, 10, 20, 0, "20"}, {15, 20, 10, -3, "15"}, {15, 15, 15, 0, "15"}};
  for (const Case& c : cases) {
    // The wide range is put back first; under the 10 to 20 left by an earlier case, a value such
    // as 5 or 25 would be refused.
    SendMessage(cb, MSG_CB_SPIN_SET_RANGE, 0, 100);
    SendMessage(cb, MSG_CB_SPIN_SET_VALUE, WPARAM(c.shown), 0);
    EXPECT_EQ(SendMessage(cb, MSG_CB_SPIN_SET_RANGE, WPARAM(c.low), LPARAM(c.high)), c.result);
    EXPECT_EQ(Shown(cb), c.after) << c.shown << " in " << c.low << ".." << c.high;
  }
  // The last case left the value at 15, which lies inside this range and so stays.
  SendMessage(cb, MSG_CB_SPIN_SET_RANGE, 10, 20);
  EXPECT_EQ(SendMessage(cb, MSG_CB_SPIN_SET_VALUE, 21, 0), -3);
  EXPECT_EQ(Shown(cb), "15") << "a value outside changes nothing";
}

TEST_F(SpinComboTest, AFormatMustReadAndWriteExactlyOneInteger) {
  HWND cb = MakeCombo(COMBOBOX_KIND_SPIN);
  // Accepted are formats with one %d or %i, which may have a zero-padded width as in %02d, and
  // text around it, where %% stands for a percent sign. Refused are a second number, other
  // conversions, the size, star, minus and precision forms, and a lone percent sign.
  struct Case {
    const char* format;
    LRESULT result;
    const char* shown;  // of 7 afterwards
  } cases[] = {
      {"%02d", 0, "07"},  {"Ch %i", 0, "Ch 7"}, {"%d%%", 0, "7%"}, {"%s", -3, "7"},   {"%d %d", -3, "7"},
      {"%ld", -3, "7"},   {"%n%d", -3, "7"},    {"%*d", -3, "7"},  {"%-3d", -3, "7"}, {"%.2d", -3, "7"},
      {"value", -3, "7"}, {"%", -3, "7"},       {"%d%", -3, "7"},
  };
  for (const Case& c : cases) {
    // Each case starts from the plain format, so a refused one must show a bare "7" and not the
    // look of the case before.
    ASSERT_EQ(SendMessage(cb, MSG_CB_SPIN_SET_FORMAT, 0, reinterpret_cast<LPARAM>("%d")), 0);
    EXPECT_EQ(SendMessage(cb, MSG_CB_SPIN_SET_FORMAT, 0, reinterpret_cast<LPARAM>(c.format)), c.result) << c.format;
    SendMessage(cb, MSG_CB_SPIN_SET_VALUE, 7, 0);
    EXPECT_EQ(Shown(cb), c.shown) << c.format;
    // The value is read back out of the shown text, so the format has to work in both directions:
    // "Ch 7" must give 7 again.
    EXPECT_EQ(SendMessage(cb, MSG_CB_SPIN_GET_VALUE, 0, 0), 7) << c.format;
  }
}

TEST_F(SpinComboTest, HoldingTheFirstArrowRepeatsPageSteps) {
  HWND cb = MakeCombo(COMBOBOX_KIND_SPIN | COMBOBOX_STYLE_NOTIFY);
  SendMessage(cb, MSG_CB_SPIN_SET_VALUE, 10, 0);
  const Rect first = Record(cb).first_arrow;
  ClearNotices();
  // The press itself makes one line step, from 10 to 11.
  Press(cb, first.left + 2, first.top + 2);
  EXPECT_EQ(Shown(cb), "11");
  // The repeat is driven by a tick sent to the host window, so the test need not wait for time to
  // pass. While the button is held, a tick adds a page: 11 + 5 = 16.
  SendMessage(host_, MSG_NO_INPUT_TICK, 0, 0);
  Pump();
  EXPECT_EQ(Shown(cb), "16") << "a page step";
  SendMessage(cb, MSG_LEFT_BUTTON_RELEASED, 0, 0);
  // The same tick again, now with the button up, must change nothing; the notices below confirm
  // that it reported no third change.
  SendMessage(host_, MSG_NO_INPUT_TICK, 0, 0);
  Pump();
  EXPECT_EQ(Shown(cb), "16") << "released: no more steps";
  EXPECT_EQ(Notices(cb), (std::vector<int>{NOTIFY_CB_CHANGED, NOTIFY_CB_CHANGED, NOTIFY_CB_BUTTON_UP}));
}

TEST_F(ComboboxTest, EveryKindLooksAsTheReferenceShows) {
  HWND drop = MakeCombo(COMBOBOX_KIND_DROPDOWN, Rect{10, 10, 190, 36});
  Add(drop, 1, "Camera 01");
  SendMessage(drop, MSG_CB_SET_CUR_SEL, 0, 0);
  // Gives this box the focus, so the picture holds a focused box beside ones that were not given
  // it.
  SendMessage(drop, MSG_FOCUS_GAINED, 0, 0);
  HWND spin = MakeCombo(COMBOBOX_KIND_SPIN, Rect{200, 10, 300, 36});
  SendMessage(spin, MSG_CB_SPIN_SET_VALUE, 42, 0);
  // Gets no text of its own, so the picture shows the date the box starts with and depends on the
  // test clock and on date format 0.
  HWND date = MakeCombo(COMBOBOX_KIND_DATE, Rect{10, 50, 190, 76});
  HWND time = MakeCombo(COMBOBOX_KIND_TIME, Rect{200, 50, 380, 76});
  // Sent to the box itself, where the date and time tests write to its edit.
  SendMessage(time, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>("12:30:00"));
  // The lowest box ends at 116, inside the 126 rows captured below.
  HWND steps = MakeCombo(COMBOBOX_KIND_SPIN_LIST | COMBOBOX_STYLE_ARROWS_SIDES, Rect{10, 90, 190, 116});
  Add(steps, 1, "Auto");
  SendMessage(steps, MSG_CB_SET_CUR_SEL, 0, 0);
  (void)date;
  Repaint();
  EXPECT_TRUE(testsupport::matches_reference_picture(
      "combobox_kinds", Capture(Rect{kHostX + 0, kHostY + 0, kHostX + 390, kHostY + 126})));
}

}  // namespace
}  // namespace liststest
