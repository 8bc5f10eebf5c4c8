// The dialog-item functions: numbers and texts through an edit, check
// states through buttons, and what they answer without an item.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "dialog_fakes.h"

namespace {

// Checks the functions that reach a dialog's item by its id: numbers and texts through an edit,
// check states through buttons, and the answers when the id or the dialog leads to nothing. SetUp
// builds a fresh modeless dialog with one edit and four buttons for each test. The text tests
// write through one function and read back through another, while the button tests also count
// logged messages, which is why the log is emptied once the dialog stands.
constexpr LPARAM kEdit = 10;
constexpr LPARAM kPush = 20;
constexpr LPARAM kCheckBox = 21;
constexpr LPARAM kRadio1 = 22;
constexpr LPARAM kRadio2 = 23;
// No control in SetUp's template has this id, so a look-up of it finds no item.
constexpr LPARAM kMissing = 99;

class DialogItemsTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    std::vector<ControlTemplate> controls = {
        {"fakeedit", STYLE_VISIBLE, 10, 10, 100, 20, kEdit, "", 0, 0},
        {"button", STYLE_VISIBLE, 10, 40, 80, 26, kPush, "push", 0, 0},
        {"button", STYLE_VISIBLE, 10, 70, 80, 26, kCheckBox, "check", KEY_HANDLING_CHECK_BOX, 0},
        {"button", STYLE_VISIBLE, 10, 100, 80, 26, kRadio1, "one", KEY_HANDLING_RADIO, 0},
        {"button", STYLE_VISIBLE, 10, 130, 80, 26, kRadio2, "two", KEY_HANDLING_RADIO, 0},
    };
    DialogTemplate dialog = MakeDialogTemplate(controls);
    dialog_ = CreateMainWindowIndirectParam(&dialog, 0, ScriptedDialogProc, 0);
    ASSERT_NE(dialog_, HWND_INVALID);
    // Creating the dialog logs messages of its own. They must go, or the test that expects an
    // empty log would see them.
    message_log().clear();
  }
  void TearDown() override {
    DestroyMainWindowIndirect(dialog_);
    DialogTest::TearDown();
  }

  std::string edit_text() const { return GetWindowCaption(GetDlgItem(dialog_, kEdit)); }
  // Adds 1 for each MSG_BTN_SET_CHECK the item received since the log was last cleared. A result
  // of 0 shows that nothing was sent, which the check state alone cannot tell.
  int set_checks(LPARAM id) const {
    int count = 0;
    for (const LoggedMessage& m : message_log().entries(GetDlgItem(dialog_, id)))
      count += m.message == MSG_BTN_SET_CHECK;
    return count;
  }

  HWND dialog_ = 0;
};

TEST_F(DialogItemsTest, GetDlgItemIntReadsBasePrefixes) {
  struct Case {
    const char* text;
    BOOL as_unsigned;
    unsigned value;
    BOOL ok;
  };
  // "0x1F" is 16 + 15 = 31 and "017" is octal, 8 + 7 = 15. Read as unsigned, -5 wraps to
  // 4294967296 - 5 = 4294967291. Numbers out of range stop at the limit of the type asked for,
  // still with ok 1.
  const Case cases[] = {
      {"0x1F", 1, 31, 1},
      {"0x1F", 0, 31, 1},
      {"017", 1, 15, 1},
      {"42", 0, 42, 1},
      {"-5", 0, static_cast<unsigned>(-5), 1},
      {"-5", 1, 4294967291u, 1},
      {"4294967295", 1, 4294967295u, 1},
      {"99999999999", 1, 4294967295u, 1},
      {"99999999999", 0, 2147483647u, 1},
      {"-99999999999", 0, 0x80000000u, 1},
      {"12 apples", 0, 12, 1},
      {"", 0, 0, 0},
      {"apples", 0, 0, 0},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(SetDlgItemText(dialog_, kEdit, c.text), 1);
    // 7 is neither of the expected answers, so a call that left the flag unwritten would show.
    BOOL ok = 7;
    EXPECT_EQ(GetDlgItemInt(dialog_, kEdit, &ok, c.as_unsigned), c.value) << '"' << c.text << '"';
    EXPECT_EQ(ok, c.ok) << '"' << c.text << '"';
    EXPECT_EQ(GetDlgItemInt(dialog_, kEdit, nullptr, c.as_unsigned), c.value) << "without an ok flag";
  }
  BOOL ok = 7;
  EXPECT_EQ(GetDlgItemInt(dialog_, kMissing, &ok, 0), 0u);
  EXPECT_EQ(ok, 0);
}

TEST_F(DialogItemsTest, SetDlgItemIntWritesSignedOrUnsigned) {
  struct Case {
    unsigned value;
    BOOL as_signed;
    const char* text;
  };
  // The last argument asks for signed here, but for unsigned in GetDlgItemInt.
  const Case cases[] = {
      {static_cast<unsigned>(-1), 0, "4294967295"},
      {static_cast<unsigned>(-1), 1, "-1"},
      {0x80000000u, 1, "-2147483648"},
      {42, 0, "42"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SetDlgItemInt(dialog_, kEdit, c.value, c.as_signed), 1);
    EXPECT_EQ(edit_text(), c.text);
  }
  EXPECT_EQ(SetDlgItemInt(dialog_, kMissing, 1, 0), 0);
}

TEST_F(DialogItemsTest, TextsInAndOut) {
  ASSERT_EQ(SetDlgItemText(dialog_, kEdit, "hello world"), 1);
  // Six bytes hold five characters and the terminator, which the returned count leaves out.
  char buffer[6];
  EXPECT_EQ(GetDlgItemText(dialog_, kEdit, buffer, sizeof buffer), 5);
  EXPECT_STREQ(buffer, "hello");
  int length = -1;
  char* whole = GetDlgItemText2(dialog_, kEdit, &length);
  ASSERT_NE(whole, nullptr);
  EXPECT_STREQ(whole, "hello world") << "the whole text, its last character too";
  EXPECT_EQ(length, 11);
  // The caller owns the returned text and releases it with free.
  std::free(whole);

  ASSERT_EQ(SetDlgItemText(dialog_, kEdit, ""), 1);
  length = -1;
  EXPECT_EQ(GetDlgItemText2(dialog_, kEdit, &length), nullptr);
  EXPECT_EQ(length, 0);
  length = -1;
  EXPECT_EQ(GetDlgItemText2(dialog_, kMissing, &length), nullptr);
  EXPECT_EQ(length, 0);
  EXPECT_EQ(GetDlgItemText(dialog_, kMissing, buffer, sizeof buffer), 0);
  EXPECT_EQ(SetDlgItemText(dialog_, kMissing, "x"), 0);
}

TEST_F(DialogItemsTest, CheckStatesByTheKindOfButton) {
  CheckDlgButton(dialog_, kRadio1, 5);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio1), 1) << "a radio button's state is 0 or 1";
  CheckDlgButton(dialog_, kCheckBox, 2);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kCheckBox), 2) << "a check box takes the state as it is";
  CheckDlgButton(dialog_, kPush, 1);
  EXPECT_EQ(set_checks(kPush), 0) << "a push button is left alone";
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kPush), 0);

  message_log().clear();
  // kRadio1 is still checked from above, so its unchanged state shows that only the last id is
  // acted on.
  CheckRadioButton(dialog_, kRadio1, kRadio2, kRadio2);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio2), 1);
  EXPECT_EQ(IsDlgButtonChecked(dialog_, kRadio1), 1) << "nothing else is unchecked";
  EXPECT_EQ(set_checks(kRadio1), 0);
  EXPECT_EQ(set_checks(kCheckBox), 0);
}

TEST_F(DialogItemsTest, WithoutAnItemNothingIsSent) {
  for (HWND dialog : {HWND(0), HWND_INVALID, dialog_}) {
    LPARAM id = dialog == dialog_ ? kMissing : kEdit;
    // -1 tells a missing item from an empty text, whose length would be 0.
    EXPECT_EQ(SendDlgItemMessage(dialog, id, MSG_QUERY_TEXT_LENGTH, 0, 0), -1);
    EXPECT_EQ(IsDlgButtonChecked(dialog, id), -1);
    CheckDlgButton(dialog, id, 1);
    CheckRadioButton(dialog, 0, 0, id);
  }
  EXPECT_TRUE(message_log().take().empty());
  ASSERT_EQ(SetDlgItemText(dialog_, kEdit, "abc"), 1);
  EXPECT_EQ(SendDlgItemMessage(dialog_, kEdit, MSG_QUERY_TEXT_LENGTH, 0, 0), 3);
}

}  // namespace
