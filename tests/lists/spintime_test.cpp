// The time spinner: stepping a field with wrap, the current field under the
// pointer, the layout's shared width factor, the joined text and its look.
#include "controls/spintime_data.h"
#include "lists/lists_fixture.h"
#include "window/desktop.h"

namespace liststest {
namespace {

class SpintimeTest : public ListsTest {
 protected:
  static SpintimeData& Record(HWND s) { return *reinterpret_cast<SpintimeData*>(GetWindowAdditionalData2(s)); }

  // A spinner of `count` fields laid out in a control of the given width.
  HWND MakeSpinner(int count, int width = 360, HWND parent = 0) {
    HWND s = parent ? CreateWindowEx("spintime", "", STYLE_VISIBLE | STYLE_CHILD, 0, COMBOBOX_SPINNER_ID, 10, 300,
                                     width, 40, parent, 0)
                    : Create("spintime", 0, Rect{10, 300, 10 + width, 340}, "", COMBOBOX_SPINNER_ID);
    EXPECT_NE(s, HWND_INVALID);
    // The count is written straight into the record, so the layout has to be asked for again.
    // Without that, Hover would aim at field rectangles that do not match the new count.
    Record(s).field_count = count;
    SendMessage(s, MSG_ADJUST_CLIENT_RECT, 0, 0);
    return s;
  }
  // Makes a field the current one by moving the pointer two pixels inside its top left corner. The
  // line, page and wheel messages then act on that field.
  static void Hover(HWND s, int field) {
    const Rect& r = Record(s).fields[field].field;
    SendMessage(s, MSG_POINTER_MOVED, 0, LPARAM((r.top + 2) << 16 | (r.left + 2)));
  }
  // Writes the limits and the text directly, which sends no notice. The value is held as text and
  // is cut if it does not fit the buffer.
  static void SetField(HWND s, int field, int low, int high, const char* text) {
    SpintimeField& f = Record(s).fields[field];
    f.minimum = low;
    f.maximum = high;
    std::snprintf(f.value_text, sizeof f.value_text, "%s", text);
  }
};

TEST_F(SpintimeTest, AFieldWrapsAtItsEnds) {
  HWND s = MakeSpinner(1);
  SetField(s, 0, 0, 23, "23");
  Hover(s, 0);
  // The current field counts from 1, because 0 means that there is none.
  EXPECT_EQ(SpintimeState().current_field, 1);
  // A wParam of 0 steps up and 1 steps down. A page is five: 23 goes down to 18 and back up to 23,
  // and the next page up lands on the minimum 00, not on 04.
  struct Step {
    int message;
    WPARAM down;
    const char* text;
  } steps[] = {{MSG_SPINTIME_LINE, 0, "00"},
               {MSG_SPINTIME_LINE, 1, "23"},
               {MSG_SPINTIME_PAGE, 1, "18"},
               {MSG_SPINTIME_PAGE, 0, "23"},
               {MSG_SPINTIME_PAGE, 0, "00"}};
  for (const Step& step : steps) {
    SendMessage(s, step.message, step.down, 0);
    EXPECT_STREQ(Record(s).fields[0].value_text, step.text);
  }
}

TEST_F(SpintimeTest, AStepOntoTheSameValueOrWithoutAFieldDoesNothing) {
  // The spinner is taken from a combo box here because the notice under test comes from its owner.
  HWND combo = Create("combobox", COMBOBOX_KIND_TIME | COMBOBOX_STYLE_NOTIFY, Rect{10, 10, 210, 36});
  ASSERT_NE(combo, HWND_INVALID);
  HWND s = 0;
  SendMessage(combo, MSG_CB_GET_CHILDREN, 0, reinterpret_cast<LPARAM>(&s));
  ASSERT_NE(s, 0u);
  Record(s).field_count = 2;
  SendMessage(s, MSG_ADJUST_CLIENT_RECT, 0, 0);
  // With both limits at 5 a step up wraps onto 5 again, so the value does not change.
  SetField(s, 0, 5, 5, "05");
  SetField(s, 1, 0, 59, "30");
  Pump();
  ClearNotices();
  Hover(s, 0);
  SendMessage(s, MSG_SPINTIME_LINE, 0, 0);
  EXPECT_STREQ(Record(s).fields[0].value_text, "05");
  EXPECT_TRUE(Notices(combo).empty()) << "nothing changed, nothing told";
  Hover(s, 1);
  SendMessage(s, MSG_SPINTIME_LINE, 0, 0);
  EXPECT_STREQ(Record(s).fields[1].value_text, "31");
  EXPECT_EQ(Notices(combo), (std::vector<int>{NOTIFY_CB_SEL_CHANGED})) << "the combo box tells under its own id";

  // Tells the spinner that the pointer has left, which clears the current field.
  SendMessage(s, MSG_POINTER_ENTER_LEAVE, 0, 0);
  EXPECT_EQ(SpintimeState().current_field, 0);
  SendMessage(s, MSG_SPINTIME_LINE, 0, 0);
  EXPECT_STREQ(Record(s).fields[1].value_text, "31") << "no current field";
}

TEST_F(SpintimeTest, TheWheelOutsideTheCurrentFieldAnswersZeroAndStepsNothing) {
  HWND s = MakeSpinner(2);
  SetField(s, 0, 0, 23, "10");
  Hover(s, 0);
  const Rect other = Record(s).fields[1].field;
  // The pointer position of the wheel is compared with the current field. Turning it over field 1
  // does not make that field current: the second turn still steps field 0 without a new Hover.
  EXPECT_EQ(SendMessage(s, MSG_WHEEL_UP, 0, LPARAM((other.top + 2) << 16 | (other.left + 2))), 0);
  EXPECT_STREQ(Record(s).fields[0].value_text, "10");
  const Rect own = Record(s).fields[0].field;
  SendMessage(s, MSG_WHEEL_UP, 0, LPARAM((own.top + 2) << 16 | (own.left + 2)));
  EXPECT_STREQ(Record(s).fields[0].value_text, "11");
}

TEST_F(SpintimeTest, ALayoutThatDoesNotFitNarrowsEverySpinner) {
  // The full widths used below, 370 for the layout and 80 and 150 for a field, belong to a screen
  // 1024 wide.
  ASSERT_EQ(g_rcScr.right - g_rcScr.left, 1024);
  MakeSpinner(4, 200);
  // Four fields need 370 pixels and get 200, a factor of about 0.54. A field of 80 then becomes
  // 43, and the 150 of a two-field layout becomes 81.
  EXPECT_DOUBLE_EQ(SpintimeState().width_factor, 200.0 / 370.0);
  EXPECT_EQ(SpintimeFieldWidth(4), int(80 * 200.0 / 370.0));
  EXPECT_EQ(SpintimeFieldWidth(2), int(150 * 200.0 / 370.0)) << "the factor holds for the next layouts too";
  MakeSpinner(2, 400);
  EXPECT_DOUBLE_EQ(SpintimeState().width_factor, 1.0) << "a new spinner starts afresh";
}

TEST_F(SpintimeTest, RefreshJoinsTheFieldsIntoTheOwnersEdit) {
  HWND combo = Create("combobox", COMBOBOX_KIND_TIME, Rect{10, 10, 210, 36});
  HWND s = 0, edit = 0;
  SendMessage(combo, MSG_CB_GET_CHILDREN, reinterpret_cast<WPARAM>(&edit), reinterpret_cast<LPARAM>(&s));
  Record(s).field_count = 3;
  SetField(s, 0, 0, 23, "08");
  SetField(s, 1, 0, 59, "30");
  SetField(s, 2, 0, 59, "00");
  SendMessage(s, MSG_SPINTIME_REFRESH, 0, 0);
  EXPECT_EQ(Text(edit), "08:30:00");
  // Three fields are joined by colons. A fourth turns the text into two pairs with a dash between
  // them, so the separator after the second field depends on the count.
  Record(s).field_count = 4;
  SetField(s, 3, 0, 59, "15");
  SendMessage(s, MSG_SPINTIME_REFRESH, 0, 0);
  EXPECT_EQ(Text(edit), "08:30-00:15");
}

TEST_F(SpintimeTest, FieldsArrowsAndSeparatorsLookAsTheReferenceShows) {
  HWND s = MakeSpinner(3, 330);
  SetField(s, 0, 0, 23, "08");
  SetField(s, 1, 0, 59, "30");
  SetField(s, 2, 0, 59, "45");
  // The pointer rests on the up arrow of the middle field before the repaint, so the picture
  // includes an arrow in its hot state.
  const Rect up = Record(s).fields[1].up_box;
  SendMessage(s, MSG_POINTER_MOVED, 0, LPARAM((up.top + 1) << 16 | (up.left + 1)));
  Repaint();
  EXPECT_TRUE(Record(s).fields[1].flags & SPINTIME_FIELD_UP_HOT);
  EXPECT_TRUE(testsupport::matches_reference_picture(
      "spintime_fields", Capture(Rect{kHostX + 10, kHostY + 300, kHostX + 340, kHostY + 340})));
}

}  // namespace
}  // namespace liststest
