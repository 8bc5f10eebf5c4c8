// Typing into combo boxes as a person does: keys injected through the
// off-screen host reach the real single-line edit inside the box, which the
// box reads back, steps and repairs.
#include <algorithm>
#include <chrono>
#include <thread>

#include "controls/builtin_controls.h"
#include "controls/combobox_data.h"
#include "host/offscreen.h"
#include "lists/lists_fixture.h"

namespace liststest {
namespace {

// Feeds combo boxes with key presses injected into the off-screen backend and checks the text,
// state and value that come of them. Press and Type only inject; the messages are dispatched by
// Typed, which Shows and Answers call while they wait, so a test reads a result only after one of
// these two. Shows waits for a text in the box's edit, Answers for what the box says about its key
// handling, and both give up after two seconds. The digit table is indexed by the digit itself, so
// '0' finds 11 and '1' finds 2.
constexpr int kKeyDigit[10] = {11, 2, 3, 4, 5, 6, 7, 8, 9, 10};
constexpr int kKeyHome = 102, kKeyEnd = 107, kKeyDelete = 111;

class RealEditComboTest : public ListsTest {
 protected:
  static void SetUpTestSuite() { StartSuite(RegisterSleditClass); }
  void SetUp() override {
    ListsTest::SetUp();
    host_backend_ = host::OffscreenBackend::active();
    ASSERT_NE(host_backend_, nullptr);
    ShowWindow(host_, SHOW_CMD_SHOW_ACTIVE);
  }
  // The format lives in the shared application services, so a test that sets it to 2 would
  // otherwise change the dates shown in the tests after it.
  void TearDown() override {
    *GetAppServices().current_date_format = 0;
    ListsTest::TearDown();
  }
  // Uses EXPECT rather than ASSERT, since a function that returns a value cannot use the fatal
  // form.
  HWND MakeFocusedCombo(DWORD style) {
    HWND cb = Create("combobox", style, Rect{20, 20, 220, 46}, "", 9);
    EXPECT_NE(cb, HWND_INVALID);
    SetFocusChild(cb);
    Pump();
    return cb;
  }
  static HWND EditOf(HWND cb) { return reinterpret_cast<ComboBoxData*>(GetWindowAdditionalData2(cb))->edit; }
  static HWND SpinnerOf(HWND cb) { return reinterpret_cast<ComboBoxData*>(GetWindowAdditionalData2(cb))->spinner; }
  void Press(int key) {
    host_backend_->inject_key(key, true);
    host_backend_->inject_key(key, false);
  }
  // Takes the characters 0 to 9 only: any other would index outside the ten entries of the table.
  void Type(const char* digits) {
    for (const char* c = digits; *c; ++c) Press(kKeyDigit[*c - '0']);
  }
  // Dispatches as a page's loop does: keys make characters.
  void Typed() {
    Message msg;
    while (PeekMessage(&msg, host_, 0, 0, 1)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }
  // Dispatches until the box's edit shows text, for at most two seconds.
  bool Shows(HWND cb, const std::string& text) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < limit) {
      // Dispatching comes before the comparison, so messages already queued count even on the
      // first pass; the short sleep leaves time for those still to come.
      Typed();
      if (Text(EditOf(cb)) == text) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }
  // Waits for a state instead of a text, so that keys injected next meet a box already editing, or
  // a value is read once editing has ended.
  bool Answers(HWND cb, LRESULT key_handling) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(2);
    while (std::chrono::steady_clock::now() < limit) {
      Typed();
      if (SendMessage(cb, MSG_QUERY_KEY_HANDLING, 0, 0) == key_handling) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
  }

  host::OffscreenBackend* host_backend_ = nullptr;
};

TEST_F(RealEditComboTest, DigitsTypedIntoADateBoxMakeItsDate) {
  HWND cb = MakeFocusedCombo(COMBOBOX_KIND_DATE);
  ASSERT_TRUE(Shows(cb, "2024-03-15"));
  Press(KEY_CODE_ENTER);
  ASSERT_TRUE(Answers(cb, kComboEditing));
  Press(KEY_CODE_BACKSPACE);
  Press(KEY_CODE_BACKSPACE);
  ASSERT_TRUE(Shows(cb, "2024-03-")) << Text(EditOf(cb));
  Press(KEY_CODE_BACKSPACE);
  Type("2");
  EXPECT_TRUE(Shows(cb, "2024-03-2")) << "the separator stays";
  // With the 2 the text is nine characters long, so the 0 makes it ten and the 9 finds no room:
  // 2024-03-20 remains.
  Type("09");
  EXPECT_TRUE(Shows(cb, "2024-03-20")) << "the field is full at ten characters";
  Press(KEY_CODE_ENTER);
  ASSERT_TRUE(Answers(cb, kComboIdle));
  EXPECT_EQ(SendMessage(cb, MSG_CB_DATE_GET_DAY, 0, 0), 20);
}

TEST_F(RealEditComboTest, ADateTypedOutOfTheCalendarFallsBackOnEnter) {
  *GetAppServices().current_date_format = 2;
  HWND cb = MakeFocusedCombo(COMBOBOX_KIND_DATE);
  ASSERT_TRUE(Shows(cb, "15-03-2024"));
  Press(KEY_CODE_ENTER);
  ASSERT_TRUE(Answers(cb, kComboEditing));
  Press(kKeyHome);
  for (int i = 0; i < 10; ++i) Press(kKeyDelete);  // the separators are kept
  // Had the deletes cleared the day alone, 31 would make 31-03-2024, a valid date that would
  // stand. The month must be gone as well for Enter to bring back the 15th.
  Type("31");
  Press(KEY_CODE_ENTER);
  ASSERT_TRUE(Answers(cb, kComboIdle));
  EXPECT_TRUE(Shows(cb, "15-03-2024")) << Text(EditOf(cb));
}

TEST_F(RealEditComboTest, HomeAndUpStepTheHourOfATimeBox) {
  HWND cb = MakeFocusedCombo(COMBOBOX_KIND_TIME);
  SendMessage(cb, MSG_CB_TIME_SET_FIELDS, 3, 0);
  SendMessage(cb, MSG_CB_TIME_SET_FIELD0_RANGE, 0, 23);
  SendMessage(cb, MSG_CB_TIME_SET_FIELD1_RANGE, 0, 59);
  SendMessage(cb, MSG_CB_TIME_SET_FIELD2_RANGE, 0, 59);
  // The field messages count from 1 while the range messages count from 0: field 1, the hour,
  // takes its limits from FIELD0_RANGE.
  SendMessage(cb, MSG_CB_TIME_SET_FIELD, 1, 8);
  SendMessage(cb, MSG_CB_TIME_SET_FIELD, 2, 30);
  SendMessage(cb, MSG_CB_TIME_SET_FIELD, 3, 0);
  ASSERT_TRUE(Shows(cb, "08:30:00"));
  Press(KEY_CODE_ENTER);
  Press(kKeyHome);
  Press(KEY_CODE_UP);
  EXPECT_TRUE(Shows(cb, "09:30:00")) << Text(EditOf(cb));
  Press(kKeyEnd);
  Press(KEY_CODE_BACKSPACE);
  Press(KEY_CODE_BACKSPACE);
  Type("45");
  EXPECT_TRUE(Shows(cb, "09:30:45")) << Text(EditOf(cb));
  Press(KEY_CODE_ENTER);
  ASSERT_TRUE(Answers(cb, kComboIdle));
  EXPECT_EQ(SendMessage(cb, MSG_CB_TIME_GET_FIELD, 1, 0), 9);
}

// A number box takes typed digits as a person expects of it: a number past
// the maximum stops at it, Backspace takes a digit back, and the number
// settles into the range on Enter, telling the page once.
TEST_F(RealEditComboTest, DigitsTypedIntoASpinBoxSettleInItsRange) {
  struct Case {
    const char* what;
    const char* keys;  // digits, or 'b' for Backspace
    const char* typed;
    // Read before Enter, so it may differ from the typed text: after 5 the edit shows 5 while the
    // value is held at the minimum, 18.
    LRESULT value;
    const char* settled;
  } cases[] = {
      {"the largest", "256", "256", 256, "256"}, {"a number past the maximum stops at it", "2579", "256", 256, "256"},
      {"Backspace", "25b0", "20", 20, "20"},     {"Backspace into the shown value", "b", "1", 18, "18"},
      {"below the minimum", "5", "5", 18, "18"},
  };
  for (const Case& c : cases) {
    HWND cb = MakeFocusedCombo(COMBOBOX_KIND_SPIN | COMBOBOX_STYLE_NOTIFY);
    SendMessage(cb, MSG_CB_SPIN_SET_RANGE, 18, 256);
    SendMessage(cb, MSG_CB_SPIN_SET_VALUE, 18, 0);
    // Drops whatever the setup messages above reported, so that the count below covers the typing
    // and Enter alone.
    ClearNotices();
    // The first digit replaces the shown 18 rather than following it: 25b0 goes 2, 25, 2, 20. In
    // 2579 the third digit makes 257, which becomes 256, and the 9 changes nothing more.
    for (const char* k = c.keys; *k; ++k) Press(*k == 'b' ? KEY_CODE_BACKSPACE : kKeyDigit[*k - '0']);
    EXPECT_TRUE(Shows(cb, c.typed)) << c.what << ": " << Text(EditOf(cb));
    EXPECT_EQ(SendMessage(cb, MSG_CB_SPIN_GET_VALUE, 0, 0), c.value) << c.what;
    Press(KEY_CODE_ENTER);
    ASSERT_TRUE(Answers(cb, kComboEditing)) << c.what << ": Enter reached the box";
    EXPECT_TRUE(Shows(cb, c.settled)) << c.what << ": " << Text(EditOf(cb));
    const std::vector<int> notices = Notices(cb);
    EXPECT_EQ(std::count(notices.begin(), notices.end(), NOTIFY_CB_CHANGED), c.value != 18 ? 1 : 0) << c.what;
    SendMessage(cb, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
    DestroyWindow(cb);
  }
}

// A time period box takes digits as typed, whether from the PC keyboard or
// the recorder's digit keys: each digit overwrites the one at the caret, a
// field settles into its range once its last digit is in, Backspace clears
// the digit before the caret, and Enter still starts editing at the end.
TEST_F(RealEditComboTest, DigitsTypedIntoATimePeriodBoxOverwriteItsFields) {
  constexpr int kPanelOne = 131, kPanelZero = 140, kPadFive = 198;
  struct Case {
    const char* what;
    std::vector<int> keys;  // key codes; digits spelled out with Digits()
    const char* typed;
    int fields[4];
  };
  auto digits = [](const char* text) {
    std::vector<int> keys;
    for (const char* c = text; *c; ++c) keys.push_back(*c == 'b' ? KEY_CODE_BACKSPACE : kKeyDigit[*c - '0']);
    return keys;
  };
  auto then = [](std::vector<int> a, const std::vector<int>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  };
  // Without Enter, digits start at the first field while Backspace starts from the end: bb5 clears
  // 45 and puts 5 in the tens place, giving 50. A full field passes the caret on, so 1, 0, 5 from
  // the recorder make the hour 10 and then turn minute 15 into 55. In 99 the hour stops at 24 and
  // the minutes go to 0.
  const Case cases[] = {
      {"the start typed over", digits("0930"), "09:30-17:45", {9, 30, 17, 45}},
      {"the whole period", digits("09301800"), "09:30-18:00", {9, 30, 18, 0}},
      {"an hour past the range stops at 24", digits("99"), "24:00-17:45", {24, 0, 17, 45}},
      {"minutes past the range stop at 59", digits("0799"), "07:59-17:45", {7, 59, 17, 45}},
      {"Backspace clears the last digits", digits("bb5"), "08:15-17:50", {8, 15, 17, 50}},
      {"more digits than fields are dropped", digits("0000000099"), "00:00-00:00", {0, 0, 0, 0}},
      {"the recorder's digits", {kPanelOne, kPanelZero, kPadFive}, "10:55-17:45", {10, 55, 17, 45}},
      {"Enter, then Home and digits", then({KEY_CODE_ENTER, kKeyHome}, digits("1")), "18:15-17:45", {18, 15, 17, 45}},
      {"Enter, then digits from the first field",
       then({KEY_CODE_ENTER}, digits("0930")),
       "09:30-17:45",
       {9, 30, 17, 45}},
  };
  for (const Case& c : cases) {
    HWND cb = MakeFocusedCombo(COMBOBOX_KIND_TIME);
    // Only the two hour fields get a range here; the row with 0799 expects the minutes to stop at
    // 59 without one being set.
    SendMessage(cb, MSG_CB_TIME_SET_FIELDS, 4, 0);
    SendMessage(cb, MSG_CB_TIME_SET_FIELD0_RANGE, 0, 24);
    SendMessage(cb, MSG_CB_TIME_SET_FIELD2_RANGE, 0, 24);
    const int start[4] = {8, 15, 17, 45};
    for (int f = 0; f < 4; ++f) SendMessage(cb, MSG_CB_TIME_SET_FIELD, WPARAM(f + 1), start[f]);
    SendMessage(SpinnerOf(cb), MSG_SPINTIME_REFRESH, 0, 0);
    ASSERT_TRUE(Shows(cb, "08:15-17:45")) << c.what << ": " << Text(EditOf(cb));
    for (int key : c.keys) Press(key);
    Press(KEY_CODE_ENTER);
    EXPECT_TRUE(Answers(cb, kComboIdle)) << c.what << ": Enter ends the typing";
    EXPECT_TRUE(Shows(cb, c.typed)) << c.what << ": " << Text(EditOf(cb));
    for (int f = 0; f < 4; ++f)
      EXPECT_EQ(SendMessage(cb, MSG_CB_TIME_GET_FIELD, WPARAM(f + 1), 0), c.fields[f]) << c.what << ", field " << f + 1;
    DestroyWindow(cb);
  }
}

}  // namespace
}  // namespace liststest
