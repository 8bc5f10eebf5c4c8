/*
 * Drives the address edit and the simple "edit" class through messages and reads the results back
 * as text. An address edit is a row of child fields with separators between them; characters sent
 * to it go to its current field, and a field asks it to move on or back with
 * MSG_IPEDIT_FIELD_DONE. Tests of those moves watch the windows first and then compare what was
 * recorded. Where typing can open a range error box, PumpAndCloseBox has to run before the text is
 * read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "controls/edit_fixture.h"

namespace {

using IpeditTest = EditTest;
using SimpleEditTest = EditTest;

// The children are counted with their separators: 0, 2, 4 and 6 are the fields of an IPv4 address,
// 1, 3 and 5 the dots between them.
HWND FieldOf(HWND ipedit, int child) { return GetDlgItem(ipedit, 100 + child); }

TEST_F(IpeditTest, AnAddressIsSplitIntoItsFieldsAndReadBack) {
  HWND ip = Make("ipedit", IPEDIT_STYLE_IPV4, "192.168.1.1", {20, 20, 260, 48});
  const char* parts[] = {"192", "168", "1", "1"};
  // Field 1 is child 2 and holds "168".
  for (int f = 0; f < 4; ++f) EXPECT_EQ(Text(FieldOf(ip, 2 * f)), parts[f]) << "field " << f;
  EXPECT_EQ(Text(ip), "192.168.1.1");
  // Empty fields stay empty, so an incomplete address never reads as a whole one.
  const struct {
    const char* typed;
    const char* read;
  } cases[] = {{"10..7", "10..7."},    {"1.2.3", "1.2.3."},     {"119.2", "119.2.."}, {"", ""},
               {"0.0.0.0", "0.0.0.0"}, {"007.1.2.3", "7.1.2.3"}};
  for (const auto& c : cases) {
    SendMessage(ip, MSG_REPLACE_TEXT, 0, LPARAM(c.typed));
    EXPECT_EQ(Text(ip), c.read) << '"' << c.typed << '"';
  }

  // A MAC address differs here: each part is filled up to two digits and an empty one reads as
  // "00", also the two that the text leaves out.
  HWND mac = Make("ipedit", IPEDIT_STYLE_MAC, "a:0b::1", {20, 60, 300, 88}, 8);
  EXPECT_EQ(Text(mac), "0a:0b:00:01:00:00");
}

TEST_F(IpeditTest, QueryTextNeverWritesPastItsBuffer) {
  HWND ip = Make("ipedit", IPEDIT_STYLE_IPV4, "192.168.100.200", {20, 20, 260, 48});
  char out[20];
  std::memset(out, '#', sizeof out);
  // The size counts bytes. Four of them are filled with "192." and no terminator follows, so the
  // fifth still holds its '#'.
  EXPECT_EQ(SendMessage(ip, MSG_QUERY_TEXT, 4, LPARAM(out)), 4);
  EXPECT_EQ(std::string(out, 5), "192.#");
  std::memset(out, '#', sizeof out);
  EXPECT_EQ(SendMessage(ip, MSG_QUERY_TEXT, 0, LPARAM(out)), 15) << "0 keeps the 16 bytes of an address";
  // The 15 characters are followed by a terminator at index 15, and the byte after it is
  // untouched.
  EXPECT_EQ(out[15], 0);
  EXPECT_EQ(out[16], '#');
}

TEST_F(IpeditTest, AnIpv4AddressAsksForTheKeyboardWithTheDot) {
  struct Case {
    DWORD style;
    LRESULT wanted;
  };
  const Case cases[] = {
      {IPEDIT_STYLE_IPV4, SOFT_KEYBOARD_NUMERIC},
      {IPEDIT_STYLE_IPV4 | IPEDIT_STYLE_HOST_ADDRESS, SOFT_KEYBOARD_NUMERIC},
      {IPEDIT_STYLE_MAC, SOFT_KEYBOARD_TEXT},
      {IPEDIT_STYLE_IPV4 | IPEDIT_STYLE_READONLY, 2},
  };
  for (const Case& c : cases) {
    HWND ip = Make("ipedit", c.style, "", {20, 20, 260, 48});
    EXPECT_EQ(SendMessage(ip, MSG_QUERY_SOFT_KEYBOARD, 0, 0), c.wanted) << std::hex << c.style;
    // The next case is made at the same place with the same id, so this one goes first.
    DestroyWindow(ip);
  }
}

TEST_F(IpeditTest, MacFieldsTakeHexDigitsInLowerCase) {
  HWND mac = Make("ipedit", IPEDIT_STYLE_MAC, "", {20, 20, 300, 48});
  // The 'g' is no hex digit and is dropped; the 'A' goes in as 'a'.
  Type(FieldOf(mac, 0), "gA");
  EXPECT_EQ(Text(FieldOf(mac, 0)), "a");
}

TEST_F(IpeditTest, AHostAddressKeepsItsFirstFieldWithin1To223) {
  for (const char* typed : {"0", "224"}) {
    HWND ip = Make("ipedit", IPEDIT_STYLE_IPV4 | IPEDIT_STYLE_HOST_ADDRESS, "", {20, 20, 260, 48});
    // Needed for more than recording: the watching procedure also sees the range error and posts
    // the message that closes its box.
    Watch(FieldOf(ip, 0));
    Type(FieldOf(ip, 0), typed);
    PumpAndCloseBox();
    // A value out of range goes to the nearer end: 0 becomes 1 and 224 becomes 223.
    EXPECT_EQ(Text(FieldOf(ip, 0)), std::string(typed) == "0" ? "1" : "223") << typed;
    DestroyWindow(ip);
  }
}

// The moves the fields asked their address edit for.
std::vector<Recorded> Moves(std::vector<Recorded> recorded) {
  // Watched windows and the keyboard share one list, so the other messages and those to windows
  // that are no address edit are dropped.
  std::erase_if(recorded, [](const Recorded& r) {
    return r.message != MSG_IPEDIT_FIELD_DONE || !IsControlOfClass(r.window, "ipedit");
  });
  return recorded;
}

TEST_F(IpeditTest, FieldsMoveOnWhenFullOrAtADotAndBackOnBackspace) {
  HWND ip = Make("ipedit", IPEDIT_STYLE_IPV4, "", {20, 20, 260, 48});
  HWND first = FieldOf(ip, 0), second = FieldOf(ip, 2);
  Watch(ip);
  // Empties the list, so that the next call shows what the typing alone caused.
  TakeRecorded();
  // Two digits do not fill a field of three, so no move is expected yet.
  Type(first, "12");
  EXPECT_TRUE(Moves(TakeRecorded()).empty());
  Type(first, "3");
  EXPECT_EQ(Text(first), "123");
  // wParam 1: it moves on because it filled up.
  EXPECT_EQ(Moves(TakeRecorded()), (std::vector<Recorded>{{ip, MSG_IPEDIT_FIELD_DONE, 1, 1}})) << "full";
  // Here the dot causes the move, so wParam is 0. It is not kept in the field's text. The lParam
  // is 1 for a move forward and 0 for one back.
  Type(second, "45.");
  EXPECT_EQ(Text(second), "45");
  EXPECT_EQ(Moves(TakeRecorded()), (std::vector<Recorded>{{ip, MSG_IPEDIT_FIELD_DONE, 0, 1}})) << "a dot";
  // Emptied first, so that the Backspace finds nothing to delete in the field and asks for the one
  // before.
  SendMessage(second, MSG_REPLACE_TEXT, 0, LPARAM(""));
  Type(second, "\b");
  EXPECT_EQ(Moves(TakeRecorded()), (std::vector<Recorded>{{ip, MSG_IPEDIT_FIELD_DONE, 0, 0}})) << "Backspace";
}

// A filled address typed over from its first field: each part entered is
// selected, so the typing replaces it; a dot right after a full part moved
// on does not skip the next part.
TEST_F(IpeditTest, TypingOverAFilledAddressReplacesEachPart) {
  struct Case {
    const char* shown;
    const char* typed;
    const char* result;
  };
  for (const Case& c :
       {Case{"192.168.1.1", "10.0.0.5", "10.0.0.5"}, Case{"255.255.255.0", "255.255.0.0", "255.255.0.0"},
        Case{"255.255.255.0", "255.255.255.128", "255.255.255.128"}}) {
    HWND ip = Make("ipedit", IPEDIT_STYLE_IPV4, c.shown, {20, 20, 260, 48});
    SendMessage(ip, MSG_FOCUS_GAINED, 0, 0);
    for (char ch : std::string(c.typed)) SendMessage(ip, MSG_CHARACTER, WPARAM(static_cast<unsigned char>(ch)), 0);
    PumpAndCloseBox();
    EXPECT_EQ(Text(ip), c.result) << c.typed << " over " << c.shown;
    DestroyWindow(ip);
  }
}

TEST_F(IpeditTest, TypingAnAddressFillsTheFieldsInTurn) {
  HWND ip = Make("ipedit", IPEDIT_STYLE_IPV4, "", {20, 20, 260, 48});
  Rect field{};
  GetWindowRect(FieldOf(ip, 0), &field);
  // A press carries y in the upper 16 bits and x in the lower ones. This one is at y 10, five
  // pixels in from the first field's left edge.
  SendMessage(ip, MSG_LEFT_BUTTON_PRESSED, 0, LPARAM((10 << 16) | (field.left + 5)));
  for (char c : std::string("10.0.0.254")) SendMessage(ip, MSG_CHARACTER, WPARAM(static_cast<unsigned char>(c)), 0);
  PumpAndCloseBox();
  EXPECT_EQ(Text(ip), "10.0.0.254");
}

TEST_F(IpeditTest, APressOnASeparatorMakesTheFieldAfterItCurrent) {
  HWND ip = Make("ipedit", IPEDIT_STYLE_IPV4, "1.2.3.4", {20, 20, 260, 48});
  Rect separator{};
  // Child 3 is the separator between the second and third fields, so the '9' replaces the "3".
  GetWindowRect(FieldOf(ip, 3), &separator);
  SendMessage(ip, MSG_LEFT_BUTTON_PRESSED, 0, LPARAM((10 << 16) | (separator.left + 1)));
  Pump();
  SendMessage(ip, MSG_CHARACTER, '9', 0);
  EXPECT_EQ(Text(ip), "1.2.9.4") << "the third field's part was selected and replaced";
}

// The focus frame stays whole on all four sides after the focused field (and
// then every field) repaints on its own.
TEST_F(IpeditTest, TheFocusFrameStaysWholeWhenItsFieldsRepaint) {
  HWND ip = Make("ipedit", IPEDIT_STYLE_IPV4, "1.2.3.4", {20, 20, 260, 48});
  Rect field{};
  GetWindowRect(FieldOf(ip, 0), &field);
  SendMessage(ip, MSG_LEFT_BUTTON_PRESSED, 0, LPARAM((10 << 16) | (field.left + 5)));
  Pump();
  // Each child, separators included, is invalidated and pumped by itself, so that it repaints
  // without the whole box being redrawn over it.
  for (int child = 0; child <= 6; ++child) {
    InvalidateRect(FieldOf(ip, child), nullptr, TRUE);
    Pump();
  }
  int x = 0, y = 0;
  ClientToScreen(ip, &x, &y);
  const testsupport::RgbPicture box = Capture(Rect{x, y, x + 240, y + 28});
  // Packs the three colour bytes into one number, so that pixels compare in a single step.
  const auto colour = [&](int px, int py) {
    const uint8_t* p = box.at(px, py);
    return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
  };
  // The frame's extent read off its left and top edges.
  const uint32_t frame = colour(0, 14);
  // Both counters stop at the last pixel that still has the frame's colour, at most 27 down and
  // 239 across.
  int bottom = 0, right = 0;
  while (bottom + 1 < box.height && colour(0, bottom + 1) == frame) ++bottom;
  while (right + 1 < box.width && colour(right + 1, 0) == frame) ++right;
  // A gap in the left or top edge would end the count early and the checks below would cover just
  // a piece of the frame, so a short extent fails here.
  ASSERT_GT(bottom, 20);
  ASSERT_GT(right, 200);
  int broken = 0;
  // The frame is two pixels thick, so the two outer rows and columns on each side are compared. A
  // corner pixel can be counted more than once, which does no harm as the sum must be 0.
  for (int px = 0; px <= right; ++px)
    for (int py : {0, 1, bottom - 1, bottom}) broken += colour(px, py) != frame;
  for (int py = 0; py <= bottom; ++py)
    for (int px : {0, 1, right - 1, right}) broken += colour(px, py) != frame;
  EXPECT_EQ(broken, 0) << "frame colour " << std::hex << frame;
}

TEST_F(IpeditTest, NoMovePastTheLastOrBeforeTheFirstField) {
  HWND ip = Make("ipedit", IPEDIT_STYLE_IPV4, "1.2.3.4", {20, 20, 260, 48});
  Rect last{};
  GetWindowRect(FieldOf(ip, 6), &last);
  SendMessage(ip, MSG_LEFT_BUTTON_PRESSED, 0, LPARAM((10 << 16) | (last.left + 5)));
  // Asks for a move forward from the last field, which must leave it current.
  SendMessage(ip, MSG_IPEDIT_FIELD_DONE, 0, 1);
  // With the caret at 0 and nothing selected, the '5' goes in before the "4" and gives "54"; in
  // another field it would show elsewhere in the address.
  SendMessage(FieldOf(ip, 6), MSG_EDIT_SET_CARET_POS, 0, 0);
  SendMessage(ip, MSG_CHARACTER, '5', 0);
  EXPECT_EQ(Text(ip), "1.2.3.54") << "still the last field";

  Rect first{};
  GetWindowRect(FieldOf(ip, 0), &first);
  SendMessage(ip, MSG_LEFT_BUTTON_PRESSED, 0, LPARAM((10 << 16) | (first.left + 1)));
  // The same at the other end: a move back from the first field, after which the '7' turns "1"
  // into "71".
  SendMessage(ip, MSG_IPEDIT_FIELD_DONE, 0, 0);
  SendMessage(FieldOf(ip, 0), MSG_EDIT_SET_CARET_POS, 0, 0);
  SendMessage(ip, MSG_CHARACTER, '7', 0);
  EXPECT_EQ(Text(ip), "71.2.3.54") << "still the first field";
}

TEST_F(IpeditTest, EnterOpensTheKeyboardForTheLastFieldNamingTheAddressEdit) {
  HWND ip = Make("ipedit", IPEDIT_STYLE_IPV4, "1.2.3.4", {20, 20, 260, 48});
  HWND last = FieldOf(ip, 6);
  // The last field is watched, though Enter goes to the address edit, because the request to show
  // the keyboard arrives at the field.
  Watch(last);
  TakeRecorded();
  SendMessage(ip, MSG_KEY_PRESSED, KEY_CODE_ENTER, 0);
  const std::vector<Recorded> expected = {{keyboard_, MSG_SOFT_KEYBOARD_SET, 7, 1},
                                          {last, MSG_SHOW_SOFT_KEYBOARD, WPARAM(ip), 1}};
  std::vector<Recorded> got = TakeRecorded();
  // Checked before the resize, which would otherwise fill a short list with empty records.
  // Messages after the first two are not compared.
  ASSERT_GE(got.size(), 2u);
  got.resize(2);
  EXPECT_EQ(got, expected);
  EXPECT_EQ(SendMessage(ip, MSG_QUERY_KEY_HANDLING, 0, 0), EDIT_KEYS_SOFT_KEYBOARD);
}

// ---- "edit" ----

TEST_F(SimpleEditTest, ACaptionKeepsAt512Bytes) {
  // Longer than the 512 bytes that are kept, so the last 88 are cut.
  const std::string caption(600, 'c');
  HWND edit = Make("edit", 0, caption.c_str(), {20, 20, 220, 44});
  EXPECT_EQ(SendMessage(edit, MSG_QUERY_TEXT_LENGTH, 0, 0), 512);
}

TEST_F(SimpleEditTest, TheLimitBeepsButOverwriteStillGoesIn) {
  HWND edit = Make("edit", 0, "abcde", {20, 20, 220, 44});
  SendMessage(edit, MSG_EDIT_SET_LIMIT, 5, 0);
  SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 5);
  // Empties the notifications caused by the set-up, so that Codes below sees those of the typing.
  Commands();
  // The text is at its limit of 5, so an insertion is refused and notified.
  Type(edit, "f");
  EXPECT_EQ(Text(edit), "abcde");
  EXPECT_EQ(Codes(edit), std::vector<int>{NOTIFY_EDIT_MAX_TEXT});
  SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 2);
  // After this key the 'X' takes the place of the 'c' at position 2. The length stays 5, so the
  // limit does not stand in the way.
  SendMessage(edit, MSG_KEY_PRESSED, 110, 0);
  Type(edit, "X");
  EXPECT_EQ(Text(edit), "abXde");

  SendMessage(edit, MSG_EDIT_SET_LIMIT, 600, 0);
  EXPECT_EQ(SendMessage(edit, MSG_EDIT_GET_LIMIT, 0, 0), -1) << "a limit past the buffer is none";
  // The limit is now below the 5 bytes already there; it holds for later input and leaves the
  // present text alone.
  SendMessage(edit, MSG_EDIT_SET_LIMIT, 2, 0);
  EXPECT_EQ(Text(edit), "abXde") << "a limit does not cut";
}

TEST_F(SimpleEditTest, BackspaceTakesADoubleByteCharacterWhole) {
  HWND edit = Make("edit", 0, "a\xB0\xA1", {20, 20, 220, 44});
  // The caret counts bytes: 3 is behind the two-byte character, and one Backspace must remove both
  // of its bytes.
  SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 3);
  SendMessage(edit, MSG_KEY_PRESSED, KEY_CODE_BACKSPACE, 0);
  EXPECT_EQ(Text(edit), "a");
}

TEST_F(SimpleEditTest, AShorterReplacementPutsTheCaretAtTheStart) {
  HWND edit = Make("edit", 0, "abcdef", {20, 20, 220, 44});
  SendMessage(edit, MSG_EDIT_SET_CARET_POS, 0, 5);
  // The caret at 5 lies beyond the new text of 2 bytes. It goes to 0, not to the new end.
  SendMessage(edit, MSG_REPLACE_TEXT, 0, LPARAM("xy"));
  // Starts at -1, so that an answer that was never written cannot pass for position 0.
  int caret = -1;
  EXPECT_EQ(SendMessage(edit, MSG_EDIT_GET_CARET_POS, 0, LPARAM(&caret)), 0);
  EXPECT_EQ(caret, 0);
}

TEST_F(SimpleEditTest, QueryTextNeverWritesPastItsBuffer) {
  HWND edit = Make("edit", 0, "abcd", {20, 20, 220, 44});
  char out[8];
  std::memset(out, '#', sizeof out);
  // Text and size are both 4, so the buffer is filled without a terminator and the next byte keeps
  // its '#'.
  EXPECT_EQ(SendMessage(edit, MSG_QUERY_TEXT, 4, LPARAM(out)), 4);
  EXPECT_EQ(std::string(out, 5), "abcd#");
}

TEST_F(SimpleEditTest, ThePasswordCharacterAndTheFont) {
  HWND plain = Make("edit", 0, "", {20, 20, 220, 44});
  SendMessage(plain, MSG_EDIT_SET_PASSWORD_CHAR, '#', 0);
  EXPECT_EQ(SendMessage(plain, MSG_EDIT_GET_PASSWORD_CHAR, 0, 0), '*') << "no password style";
  // 0x20 is the password style. With it the new character is taken over, while the plain edit
  // above keeps answering '*'.
  HWND password = Make("edit", 0x20, "", {20, 50, 220, 74}, 8);
  SendMessage(password, MSG_EDIT_SET_PASSWORD_CHAR, '#', 0);
  EXPECT_EQ(SendMessage(password, MSG_EDIT_GET_PASSWORD_CHAR, 0, 0), '#');
  EXPECT_EQ(SendMessage(plain, MSG_FONT_ABOUT_TO_CHANGE, 0, 0), -1);
}

}  // namespace
