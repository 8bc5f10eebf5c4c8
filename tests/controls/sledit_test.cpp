/*
 * Drives an edit control through messages and simulated keys, and checks its text, caret,
 * selection, buffer, notifications and drawn pixels. A typical test makes a field with the
 * fixture's Field, acts on it with SendMessage, Type or Key, then compares the control's answers
 * or the record that Data gives. Where notifications count, Commands runs just before the step
 * under test, so that Codes is compared with what that step alone sent. Some tests also change
 * state shared by the whole process, such as a system font slot, the loaded layout texts and the
 * key handling mode, and have to restore it or set it afresh for each case.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <utility>

#include "controls/edit_fixture.h"

namespace {

constexpr int kHome = 102, kEnd = 107, kInsert = 110, kDelete = 111;
constexpr DWORD kShift = KS_LEFT_SHIFT;

using SleditTest = EditTest;

// A 32-byte block holds at most 30 bytes of text: the 31st byte already doubles the buffer to 64,
// although 31 bytes and a zero would fit in 32. Deleting back to 30 gives the second block up
// again.
TEST_F(SleditTest, TheBufferGrowsAndShrinksInWholeBlocks) {
  HWND edit = Field(0, std::string(30, 'x').c_str());
  EXPECT_EQ(Data(edit).buffer_size, 32u) << "30 bytes";
  SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 30);
  Type(edit, "y");
  EXPECT_EQ(Data(edit).buffer_size, 64u) << "31 bytes";
  Type(edit, "\b");
  EXPECT_EQ(Data(edit).text_length, 30);
  EXPECT_EQ(Data(edit).buffer_size, 32u) << "back to 30 bytes";
}

TEST_F(SleditTest, ALimitCutsTheTextAndKeepsCaretAndSelectionInside) {
  HWND edit = Field(0, "abcdef");
  SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 6);
  // The selection now runs from 2 to 6. A limit of 4 cuts the text under its end, so the end has
  // to come back to 4 or less, while the start at 2 is inside already and must not move.
  SendMessage(edit, MSG_EDIT_SELECT_TO, 0, 2);
  Commands();
  EXPECT_EQ(SendMessage(edit, MSG_EDIT_SET_LIMIT, 4, 0), 0);
  EXPECT_EQ(Text(edit), "abcd");
  EXPECT_EQ(Codes(edit), std::vector<int>{NOTIFY_EDIT_MAX_TEXT});
  const SleditData& d = Data(edit);
  EXPECT_LE(d.caret, 4);
  EXPECT_LE(d.selection_end, 4);
  EXPECT_EQ(d.selection_start, 2);
  EXPECT_EQ(d.buffer_size, 32u);
  Key(edit, kEnd);
  Type(edit, "z");
  EXPECT_EQ(Text(edit), "abcd") << "the limit holds";

  // The cast makes -1 a huge unsigned number, so the control has to read it as signed; taken as it
  // stands it would lift the limit of 4.
  EXPECT_EQ(SendMessage(edit, MSG_EDIT_SET_LIMIT, WPARAM(-1), 0), 0);
  EXPECT_EQ(SendMessage(edit, MSG_EDIT_GET_LIMIT, 0, 0), 4) << "a negative limit changes nothing";
}

// The field measures in the caption font; for this test it reads UTF-8.
class Utf8CaptionFont {
 public:
  // The swap leaves the slot's former font in font_. From then on font_ holds what has to be put
  // back, not the font made here.
  Utf8CaptionFont() : font_(CreateLogFont("ttf", "sans", "UTF-8", 'r', 'r', 'n', 'c', 'n', 'n', 16, 0)) {
    if (font_) std::swap(g_SysLogFont[3], font_);
  }
  // The swap comes first: it returns the former font to its slot and brings the created one back
  // into font_. Destroying before swapping would free the system's own font.
  ~Utf8CaptionFont() {
    if (!font_) return;
    std::swap(g_SysLogFont[3], font_);
    DestroyLogFont(font_);
  }
  explicit operator bool() const { return font_ != nullptr; }

 private:
  LogFont* font_;
};

TEST_F(SleditTest, ALimitNeverSplitsAMultiByteCharacter) {
  Utf8CaptionFont utf8;
  ASSERT_TRUE(utf8);
  // The last letter takes two bytes, four in all. A limit of 3 falls between them, so the cut has
  // to step back to 2 bytes and drop the whole letter.
  HWND edit = Field(0, "ab\xC3\xA9");
  ASSERT_EQ(SleditCharCount(Data(edit)), 3) << "the field reads UTF-8";
  SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 3);
  SendMessage(edit, MSG_EDIT_SET_LIMIT, 3, 0);
  EXPECT_EQ(Text(edit), "ab");
  EXPECT_EQ(Data(edit).caret, 2);
  // The field measures in the borrowed font, so it has to go before the destructor of utf8 takes
  // that font out of its slot and destroys it.
  DestroyWindow(edit);
}

// The text is the same for both alignments, as a full field takes no more; they differ in the
// notice, which only the right-aligned field sends.
TEST_F(SleditTest, TypingAtTheLimitIsRefusedOrCutByAlignment) {
  struct Case {
    const char* name;
    DWORD style;
    std::vector<int> codes;
  } cases[] = {
      {"plain", 0, {}},
      {"right-aligned", EDIT_STYLE_RIGHT, {NOTIFY_EDIT_MAX_TEXT}},
  };
  for (const Case& c : cases) {
    HWND edit = Field(c.style, "abcd");
    SendMessage(edit, MSG_EDIT_SET_LIMIT, 4, 0);
    SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 4);
    Commands();
    Type(edit, "e");
    EXPECT_EQ(Text(edit), "abcd") << c.name;
    EXPECT_EQ(Codes(edit), c.codes) << c.name;
    DestroyWindow(edit);
  }
}

TEST_F(SleditTest, OverwriteReplacesBytesAndGrowsPastTheEnd) {
  HWND edit = Field(0, "abcd");
  SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 2);
  // Insert switches to overwriting: x and y replace c and d. The z then stands at the end with
  // nothing to replace, so the text grows to five bytes.
  Key(edit, kInsert);
  Type(edit, "xy");
  EXPECT_EQ(Text(edit), "abxy");
  Type(edit, "z");
  EXPECT_EQ(Text(edit), "abxyz");
}

TEST_F(SleditTest, ArrowKeysMoveTheCaretAndShiftExtendsTheSelection) {
  HWND edit = Field(0, "abcde");
  SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 0);
  EXPECT_EQ(Key(edit, KEY_CODE_LEFT), -1) << "Left at the start";
  SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 5);
  EXPECT_EQ(Key(edit, KEY_CODE_RIGHT), -1) << "Right at the end";
  EXPECT_EQ(Data(edit).caret, 5);

  // The selection is anchored at 3. Left twice widens it to 1..3, and Right then shrinks it to
  // 2..3 from the moving end instead of pushing the anchor on.
  SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 3);
  struct Step {
    int key;
    int start, end;
  } steps[] = {{KEY_CODE_LEFT, 2, 3}, {KEY_CODE_LEFT, 1, 3}, {KEY_CODE_RIGHT, 2, 3}};
  for (const Step& s : steps) {
    Key(edit, s.key, kShift);
    EXPECT_EQ(Data(edit).selection_start, s.start) << "key " << s.key;
    EXPECT_EQ(Data(edit).selection_end, s.end) << "key " << s.key;
  }
}

TEST_F(SleditTest, HomeShiftEndAndDeleteEmptyTheField) {
  HWND edit = Field(0);
  Type(edit, "hello");
  Key(edit, kHome);
  Key(edit, kEnd, kShift);
  EXPECT_EQ(Data(edit).selection_end - Data(edit).selection_start, 5);
  Key(edit, kDelete);
  EXPECT_EQ(Text(edit), "");
}

TEST_F(SleditTest, ADoubleClickOnAnEmptyFieldReportsWithoutSelecting) {
  HWND edit = Field(0);
  Commands();
  SendMessage(edit, MSG_LEFT_BUTTON_DOUBLE_CLICK, 0, (10 << 16) | 10);
  const std::vector<int> codes = Codes(edit);
  // Looks the code up instead of comparing the whole list, so other notifications may come with
  // it.
  EXPECT_NE(std::find(codes.begin(), codes.end(), NOTIFY_EDIT_DBLCLK), codes.end());
  EXPECT_FALSE(Data(edit).has_selection());
}

TEST_F(SleditTest, FocusSelectsAllUnlessTheStyleOrTheKeyboardSaysNo) {
  struct Case {
    const char* name;
    DWORD style;
    bool keyboard_shown;
    bool selected;
  } cases[] = {
      {"plain", 0, false, true},
      {"no auto select", EDIT_STYLE_NO_AUTO_SELECT, false, false},
      {"keyboard shown", 0, true, false},
  };
  for (const Case& c : cases) {
    ShowKeyboard(c.keyboard_shown);
    HWND edit = Field(c.style, "text");
    SendMessage(edit, MSG_FOCUS_GAINED, 0, 0);
    EXPECT_EQ(Data(edit).has_selection(), c.selected) << c.name;
    SendMessage(edit, MSG_FOCUS_LOST, 0, 0);
    EXPECT_FALSE(Data(edit).has_selection()) << c.name << ": focus loss collapses it";
    DestroyWindow(edit);
  }
}

TEST_F(SleditTest, APasswordStoresPrintableBytesAndShowsItsCharacter) {
  HWND password = Field(EDIT_STYLE_PASSWORD, "", {20, 20, 220, 48});
  HWND plain = Field(0, "***", {20, 60, 220, 88});
  // The tab is not printable and is stored as a star, not dropped, so the text keeps its three
  // bytes.
  SendMessage(password, MSG_REPLACE_TEXT, 0, LPARAM("a\tb"));
  EXPECT_EQ(Text(password), "a*b");
  SendMessage(password, MSG_REPLACE_TEXT, 0, LPARAM("xyz"));
  // The stars can only match pixel for pixel if both fields draw in the same font. The two are
  // also equally large, 200 by 28, so that their pictures can be compared whole.
  SetWindowFont(plain, g_SysLogFont[0]);
  Pump();
  Rect first = ClientOnScreen(1024, 768), second = first;
  first = {first.left + 20, first.top + 20, first.left + 220, first.top + 48};
  second = {second.left + 20, second.top + 60, second.left + 220, second.top + 88};
  EXPECT_EQ(Capture(first).rgb, Capture(second).rgb) << "xyz drawn as ***";
  EXPECT_EQ(SendMessage(password, MSG_FONT_ABOUT_TO_CHANGE, 0, 0), -1);
}

// Takes a size because a leftover may stand behind the text's terminating zero, where a search in
// a C string would stop.
bool BlockHolds(const char* bytes, size_t size, std::string_view needle) {
  return std::string_view(bytes, size).find(needle) != std::string_view::npos;
}

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
// The test is nested since a compiler without __has_feature could not parse the call in the same
// condition. GCC announces the sanitizer with the macro below instead.
#define LUMGUI_KEEPS_FREED_BLOCKS 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define LUMGUI_KEEPS_FREED_BLOCKS 1
#endif

// A copy of a freed block's bytes. The address sanitizer keeps freed blocks
// unused for a while and writes only their first bytes; without it the
// block may be in use again, and nothing is looked at.
#ifdef LUMGUI_KEEPS_FREED_BLOCKS
__attribute__((no_sanitize("address"))) std::string FreedBlockBytes(const char* block, size_t size) {
  std::string copy(size, '\0');
  // Copies byte by byte through volatile so that the loop does not become a memcpy: the sanitizer
  // checks that call itself and would report the freed block despite the attribute.
  for (size_t i = 0; i < size; ++i) copy[i] = static_cast<const volatile char*>(block)[i];
  return copy;
}
#endif

TEST_F(SleditTest, ATypedPasswordIsLeftNowhereAfterItIsDeletedOrFreed) {
  // The sanitizer writes over the first bytes of a freed block: the secret
  // stands after them.
  const std::string head(16, 'x'), secret = "PASSWORD1234";
  HWND edit = Field(EDIT_STYLE_PASSWORD);
  Type(edit, head + secret);
  // Raw addresses are kept because the blocks are examined after the field has let go of them.
  const char* first_block = Data(edit).text.get();
  const size_t first_size = Data(edit).buffer_size;
  ASSERT_EQ(first_size, 32u);
  // "PASSWORD" selected and deleted: what followed it moves down.
  SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 24);
  SendMessage(edit, MSG_EDIT_SELECT_TO, 0, 16);
  Type(edit, "\b");
  ASSERT_EQ(Data(edit).text_length, 20);
  EXPECT_EQ(Data(edit).text.get(), first_block) << "deleting kept the block";
  // "PASSWORD" stood at 16 to 23. "1234" moves down to 16 to 19 and the zero goes to 20, so an
  // unwiped tail would still show "ORD" at 21 to 23.
  EXPECT_FALSE(BlockHolds(first_block, first_size, "ORD")) << "deleted characters stay in the buffer";
  // The caret is at 16, so the secret goes in before "1234". The 20 bytes grow to 42, and the
  // first block is outgrown at the 31st, when it holds the whole word again.
  Type(edit, secret + std::string(10, 'y'));
  ASSERT_EQ(Data(edit).buffer_size, 64u) << "42 bytes";
  [[maybe_unused]] const char* second_block = Data(edit).text.get();
  DestroyWindow(edit);
#ifdef LUMGUI_KEEPS_FREED_BLOCKS
  // The search leaves out the first two letters, so a leftover is still found if the sanitizer's
  // own writing reached them.
  EXPECT_FALSE(BlockHolds(FreedBlockBytes(first_block, first_size).data(), first_size, "SSWORD"))
      << "the outgrown buffer";
  EXPECT_FALSE(BlockHolds(FreedBlockBytes(second_block, 64).data(), 64, "SSWORD"))
      << "the buffer of the destroyed field";
#endif
}

TEST_F(SleditTest, ADigitsFieldTakesDigitsOnly) {
  HWND edit = Field(EDIT_STYLE_DIGITS);
  Type(edit, "-a!. ,x5");
  EXPECT_EQ(Text(edit), "5");
}

TEST_F(SleditTest, HintTextsKeepAtMost63Bytes) {
  HWND edit = Field(EDIT_STYLE_HINT);
  const std::string long_text(100, 'h');
  // The first size is larger than the text itself, the second gives no length at all; both have to
  // end at the same 63 bytes.
  for (WPARAM size : {WPARAM(200), WPARAM(-1)}) {
    EXPECT_EQ(SendMessage(edit, MSG_EDIT_SET_TIP_TEXT, size, LPARAM(long_text.c_str())), 63);
    char out[100] = {};
    EXPECT_EQ(SendMessage(edit, MSG_EDIT_GET_TIP_TEXT, sizeof out, LPARAM(out)), 63);
    EXPECT_EQ(std::strlen(out), 63u);
  }
  EXPECT_EQ(SendMessage(Field(0), MSG_EDIT_SET_TIP_TEXT, 5, LPARAM("hint")), -1) << "without the hint style";
}

TEST_F(SleditTest, QueryTextWritesItsZeroOnlyWhenThereIsRoom) {
  HWND edit = Field(0, "abcd");
  char out[8];
  // The filler makes a zero written past the given size visible: with size 4 the fifth byte must
  // still be '#'. The answer is 4 both times, as the zero is not counted.
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(SendMessage(edit, MSG_QUERY_TEXT, 4, LPARAM(out)), 4);
  EXPECT_EQ(std::string(out, 5), "abcd#");
  EXPECT_EQ(SendMessage(edit, MSG_QUERY_TEXT, 5, LPARAM(out)), 4);
  EXPECT_EQ(out[4], 0);
}

TEST_F(SleditTest, ReplacingTheTextPlacesTheCaretAndNotifies) {
  HWND edit = Field(EDIT_STYLE_SELECT_ON_SET, "");
  Commands();
  // A wParam of 1 leaves the caret behind the new text, 0 leaves it at the start, here with the
  // text selected.
  SendMessage(edit, MSG_REPLACE_TEXT, 1, LPARAM("abc"));
  EXPECT_EQ(Data(edit).caret, 3);
  SendMessage(edit, MSG_REPLACE_TEXT, 0, LPARAM("xy"));
  EXPECT_EQ(Data(edit).caret, 0);
  EXPECT_EQ(Data(edit).selection_end, 2) << "selected on set";
  EXPECT_EQ(Codes(edit), (std::vector<int>{NOTIFY_EDIT_CHANGED, NOTIFY_EDIT_CHANGED}));
  EXPECT_EQ(SendMessage(edit, MSG_REPLACE_TEXT, 0, 0), -1);
}

// ---- the range check ----

TEST_F(SleditTest, AValueOutOfRangeIsCorrectedBeforeItIsDrawnAndReportedOnce) {
  struct Case {
    const char* name;
    int minimum, maximum;
    const char* typed;
    bool rtl;
    const char* shown;
    const char* box;  // its message; empty: no box
  } cases[] = {
      {"above", 0, 255, "300", false, "255", "300 is out of range (0 to 255)."},
      {"right to left", 0, 255, "300", true, "255", "255 is out of range (0 to 300)."},
      {"below", 1, 100, "0", false, "1", "0 is out of range (1 to 100)."},
      {"inside", 0, 255, "42", false, "42", ""},
      {"empty", 1, 100, "", false, "", ""},
      {"no range: minimum not below maximum", 5, 5, "300", false, "300", ""},
  };
  for (const Case& c : cases) {
    // Right to left, the value and the maximum change places in the message, so 300 against 0 to
    // 255 is expected as "255 ... (0 to 300)". The correction itself stays the same.
    rtl_ = c.rtl;
    RangeErrorShown = 0;
    HWND edit = Field(EDIT_STYLE_DIGITS);
    Watch(edit);
    SendMessage(edit, MSG_EDIT_SET_RANGE, c.minimum, c.maximum);
    Type(edit, c.typed);
    const std::string box = PumpAndCloseBox();
    if (*c.box) {
      // A search backwards from position 0 can only match at the start, so this asks whether the
      // box's text begins with "Error|".
      EXPECT_EQ(box.rfind("Error|", 0), 0u) << c.name << ": " << box;
      EXPECT_NE(box.find(c.box), std::string::npos) << c.name << ": " << box;
    } else {
      EXPECT_EQ(box, "") << c.name;
    }
    EXPECT_EQ(Text(edit), c.shown) << c.name;
    EXPECT_EQ(RangeErrorShown, *c.box ? 1 : 0) << c.name;
    // Painting again must not bring the box back, since the corrected value is now in range.
    InvalidateRect(edit, nullptr, 1);
    EXPECT_EQ(PumpAndCloseBox(), "") << c.name << ": the box shows once per correction";
    DestroyWindow(edit);
  }
}

TEST_F(SleditTest, WithoutItsTextsTheRangeCheckCorrectsSilently) {
  HWND edit = Field(EDIT_STYLE_DIGITS);
  Watch(edit);
  SendMessage(edit, MSG_EDIT_SET_RANGE, 0, 255);
  FreeLayout();
  Type(edit, "300");
  const std::string box = PumpAndCloseBox();
  // Loaded again before anything is checked, so that a failing check cannot leave later tests
  // without their texts.
  ASSERT_EQ(LoadLayout(), 1);
  EXPECT_EQ(box, "");
  EXPECT_EQ(Text(edit), "255");
  EXPECT_EQ(RangeErrorShown, 0);
}

// A format with other than three integer conversions comes out unchanged: a fourth %d would read
// an argument that was not passed, and %n would write through an integer taken as an address. "%%"
// does not count as a conversion.
TEST(FormatThreeIntegers, TakesExactlyThreeIntegerConversions) {
  struct Case {
    const char* format;
    const char* expected;
  } cases[] = {
      {"%d is out of range (%d to %d).", "300 is out of range (0 to 255)."},
      {"%i-%3d-%-2d|", "300-  0-255|"},
      {"100%% %d %d %d", "100% 300 0 255"},
      {"%s %d %d", "%s %d %d"},
      {"%d %d", "%d %d"},
      {"%d %d %d %d", "%d %d %d %d"},
      {"%n%d%d", "%n%d%d"},
      {"%d %d %x", "%d %d %x"},
  };
  for (const Case& c : cases) {
    char out[64];
    FormatThreeIntegers(out, sizeof out, c.format, 300, 0, 255);
    EXPECT_STREQ(out, c.expected) << c.format;
  }
}

// ---- Enter and the soft keyboard ----

TEST_F(SleditTest, EnterInAReadOnlyFieldOnlyTakesTheKeysThenReports) {
  HWND edit = Field(EDIT_STYLE_READONLY, "abc");
  Commands();
  // The first Enter only changes the key handling mode and sends nothing; the second, in that
  // mode, sends the notification.
  Key(edit, KEY_CODE_ENTER);
  EXPECT_EQ(SendMessage(edit, MSG_QUERY_KEY_HANDLING, 0, 0), EDIT_KEYS_SOFT_KEYBOARD);
  EXPECT_TRUE(Codes(edit).empty());
  EXPECT_TRUE(TakeRecorded().empty());
  Key(edit, KEY_CODE_ENTER);
  EXPECT_EQ(Codes(edit), std::vector<int>{NOTIFY_EDIT_ENTER});
}

TEST_F(SleditTest, EnterInsideAComboBoxOpensNoKeyboard) {
  HWND combo = Make("combobox", 0, "", {20, 20, 220, 48}, 9);
  HWND edit = CreateWindowEx("sledit", "abc", STYLE_VISIBLE, 0, 8, 0, 0, 150, 28, combo, 0);
  ASSERT_NE(edit, HWND_INVALID);
  Watch(edit);
  Key(edit, KEY_CODE_ENTER);
  EXPECT_TRUE(TakeRecorded().empty());
}

TEST_F(SleditTest, EnterOpensTheKeyboardOfTheFieldsKind) {
  struct Case {
    const char* name;
    DWORD style;
    LPARAM keyboard;
  } cases[] = {
      {"plain", 0, 0},
      {"digits", EDIT_STYLE_DIGITS, 1},
      {"password", EDIT_STYLE_PASSWORD, 1},
      {"numeric keyboard", EDIT_STYLE_NUM_KEYBOARD, 1},
  };
  for (const Case& c : cases) {
    // The mode outlasts a field, and the previous case left it at the soft keyboard, where Enter
    // would not open one anew.
    SleditKeyHandling = EDIT_KEYS_NORMAL;
    HWND edit = Field(c.style, "123");
    Watch(edit);
    // The caret starts inside the text so that its move to the end, 3, can be seen.
    SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 1);
    SoftKeyboardState[0] = 0;
    Key(edit, KEY_CODE_ENTER);
    const std::vector<Recorded> expected = {{keyboard_, MSG_SOFT_KEYBOARD_SET, 7, c.keyboard},
                                            {edit, MSG_SHOW_SOFT_KEYBOARD, WPARAM(edit), 1}};
    std::vector<Recorded> got = TakeRecorded();
    // Checked before the resize, which would fill up a shorter list with blank entries. Messages
    // after the first two are left open.
    ASSERT_GE(got.size(), 2u) << c.name;
    got.resize(2);
    EXPECT_EQ(got, expected) << c.name;
    EXPECT_EQ(SoftKeyboardState[0], 1) << c.name;
    EXPECT_EQ(Data(edit).caret, 3) << c.name;
    EXPECT_EQ(SendMessage(edit, MSG_QUERY_KEY_HANDLING, 0, 0), EDIT_KEYS_SOFT_KEYBOARD) << c.name;
    DestroyWindow(edit);
  }
}

}  // namespace

namespace {

bool HasColour(const testsupport::RgbPicture& picture, DWORD pixel) {
  uint8_t r = 0, g = 0, b = 0;
  // The picture holds RGB bytes, so the device pixel is converted first. Only an exact match
  // counts, not a shade blended at the edge of a glyph.
  Pixel2RGB(HDC(0), pixel, &r, &g, &b);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x)
      if (picture.at(x, y)[0] == r && picture.at(x, y)[1] == g && picture.at(x, y)[2] == b) return true;
  return false;
}

TEST_F(SleditTest, EachStateIsDrawnInItsOwnLook) {
  struct Form {
    DWORD style;
    const char* text;
  } forms[] = {
      {0, "Camera 01"},
      {EDIT_STYLE_RIGHT, "192"},
      {EDIT_STYLE_CENTER, "centred"},
      {EDIT_STYLE_PASSWORD, "secret"},
      {EDIT_STYLE_HINT, ""},
      {STYLE_DISABLED, "disabled"},
      {EDIT_STYLE_FLAT, "flat"},
      {0, "selected text"},
  };
  // Fields stand on a page's background.
  SetWindowBkColor(main_, WinElementColors[WE_bkc_caption_disabled]);
  InvalidateRect(main_, nullptr, 1);
  HWND last = 0;
  int y = 10;
  for (const Form& f : forms) {
    // Fields are 28 high and stand 34 apart. After eight of them y is 282, the top of the field
    // with the hint text, and last is still the one before it.
    last = Field(f.style, f.text, {10, y, 190, y + 28});
    y += 34;
  }
  SendMessage(Field(EDIT_STYLE_HINT, "", {10, y, 190, y + 28}), MSG_EDIT_SET_TIP_TEXT, 10, LPARAM("Enter name"));
  SetFocusChild(last);
  Pump();
  const Rect client = ClientOnScreen(1024, 768);
  const Rect area{client.left, client.top, client.left + 200, client.top + y + 38};
  const testsupport::RgbPicture picture = Capture(area);
  EXPECT_TRUE(testsupport::matches_reference_picture("sledit_states", picture));

  // The field in last, one step above y: from 282 - 34 = 248 to 282 - 6 = 276. It has the focus,
  // which selects its text, so both colours must appear there.
  const Rect focused{client.left + 10, client.top + y - 34, client.left + 190, client.top + y - 6};
  EXPECT_TRUE(HasColour(Capture(focused), GetWindowElementColorEx(last, WE_bkc_defcontrol_selected)))
      << "the selection box";
  EXPECT_TRUE(HasColour(Capture(focused), GetWindowElementColorEx(last, WE_wec_frame_control_hilite)))
      << "the focus frame";
}

}  // namespace
