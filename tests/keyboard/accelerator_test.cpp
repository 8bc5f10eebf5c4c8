/*
 * Checks how an accelerator table turns key and character messages into commands for its window.
 * The fixture makes a window and a table bound to it; tests add entries, pass hand-made messages
 * to TranslateAccelerator, then pump the window and read the commands from the message log. A
 * result of 0 means a match; -13 means no entry fits, -12 a clash with an existing entry, -14 a
 * wrong window and -3 a bad table handle.
 */
#include <gtest/gtest.h>

#include <vector>

#include "lumgui.h"
#include "support/gui_session.h"

namespace {

// The added 0x100 makes an entry stand for a key press; entries without it, such as 'x', are
// matched against character messages.
constexpr int kEnterPress = KEY_CODE_ENTER + 0x100;

class AcceleratorTest : public GuiSessionTest {
 protected:
  void SetUp() override {
    GuiSessionTest::SetUp();
    window_ = MakeMainWindow({10, 10, 110, 110});
    table_ = CreateAcceleratorTable(window_);
    ASSERT_NE(table_, 0u);
  }
  void TearDown() override {
    DestroyAcceleratorTable(table_);
    DestroyAndCleanUp(window_);
  }
  int send(int message, WPARAM wParam, DWORD status, HWND window = 0) {
    Message msg{window ? window : window_, message, wParam, status, 0, nullptr};
    return TranslateAccelerator(table_, &msg);
  }
  // The commands that reached the window: (message, id, data).
  std::vector<std::array<LPARAM, 3>> commands() {
    PumpMessages(window_);
    std::vector<std::array<LPARAM, 3>> out;
    for (const LoggedMessage& m : message_log().entries(window_))
      if (m.message == MSG_ITEM_COMMAND || m.message == MSG_FRAME_COMMAND)
        out.push_back({static_cast<LPARAM>(m.message), static_cast<LPARAM>(m.wParam), m.lParam});
    // Clearing the log makes each call return just the commands sent since the last one.
    message_log().clear();
    return out;
  }
  HWND window_ = 0;
  HACCEL table_ = 0;
};

using Commands = std::vector<std::array<LPARAM, 3>>;

TEST_F(AcceleratorTest, BothBitsOfAPairAcceptEitherKeyAndOneBitOnlyThatKey) {
  ASSERT_EQ(AddAccelerators(table_, kEnterPress, KS_LEFT_CTRL | KS_RIGHT_CTRL, 7, 70), 0);
  EXPECT_EQ(send(MSG_KEY_PRESSED, KEY_CODE_ENTER, KS_LEFT_CTRL), 0);
  EXPECT_EQ(send(MSG_KEY_PRESSED, KEY_CODE_ENTER, KS_RIGHT_CTRL), 0);
  EXPECT_EQ(send(MSG_KEY_PRESSED, KEY_CODE_ENTER, 0), -13);
  // The modifiers must fit exactly: Ctrl is accepted, but the Shift held with it spoils the match.
  EXPECT_EQ(send(MSG_KEY_PRESSED, KEY_CODE_ENTER, KS_LEFT_CTRL | KS_LEFT_SHIFT), -13);
  EXPECT_EQ(commands(), (Commands{{MSG_ITEM_COMMAND, 7, 70}, {MSG_ITEM_COMMAND, 7, 70}}));

  ASSERT_EQ(AddAccelerators(table_, KEY_CODE_TAB + 0x100, KS_LEFT_CTRL, 8, 0), 0);
  EXPECT_EQ(send(MSG_KEY_PRESSED, KEY_CODE_TAB, KS_RIGHT_CTRL), -13);
  EXPECT_EQ(send(MSG_KEY_PRESSED, KEY_CODE_TAB, KS_LEFT_CTRL | KS_NUM_LOCK), 0);  // bits above 0x3F do not count
  EXPECT_EQ(commands(), (Commands{{MSG_ITEM_COMMAND, 8, 0}}));
}

TEST_F(AcceleratorTest, CharactersAndAltMessagesPickTheirCommand) {
  ASSERT_EQ(AddAccelerators(table_, 'x', 0, 1, 11), 0);
  ASSERT_EQ(AddAccelerators(table_, 'y', KS_LEFT_ALT, 2, 22), 0);
  EXPECT_EQ(send(MSG_CHARACTER, 0x100 | 'x', 0), 0);  // only the low byte is the character
  // An Alt character arrives as a frame command, a plain one as an item command.
  EXPECT_EQ(send(MSG_ALT_CHARACTER, 'y', KS_LEFT_ALT), 0);
  EXPECT_EQ(send(MSG_KEY_RELEASED, 'x', 0), -13);
  EXPECT_EQ(commands(), (Commands{{MSG_ITEM_COMMAND, 1, 11}, {MSG_FRAME_COMMAND, 2, 22}}));
}

TEST_F(AcceleratorTest, DuplicatesMissesWrongWindowsAndForeignHandlesAnswerTheirCodes) {
  ASSERT_EQ(AddAccelerators(table_, kEnterPress, KS_LEFT_CTRL | KS_RIGHT_CTRL, 1, 0), 0);
  // Left Ctrl alone already matches the entry for either Ctrl, so the overlap counts as a
  // duplicate even though the two masks differ.
  EXPECT_EQ(AddAccelerators(table_, kEnterPress, KS_LEFT_CTRL, 2, 0), -12);
  EXPECT_EQ(DeleteAccelerators(table_, kEnterPress, 0), -13);
  EXPECT_EQ(send(MSG_KEY_PRESSED, KEY_CODE_ENTER, KS_LEFT_CTRL, HWND_INVALID), -14);
  HACCEL stale = CreateAcceleratorTable(window_);
  ASSERT_EQ(DestroyAcceleratorTable(stale), 0);
  for (HACCEL bad : {HACCEL{0}, stale, static_cast<HACCEL>(window_)}) {
    EXPECT_EQ(AddAccelerators(bad, 'a', 0, 1, 0), -3);
    EXPECT_EQ(DeleteAccelerators(bad, 'a', 0), -3);
    EXPECT_EQ(DestroyAcceleratorTable(bad), -3);
    EXPECT_EQ(CopyAcceleratorTable(bad), 0u);
  }
  // One bit of the pair is enough to find the entry, and the whole entry goes: left Ctrl, which
  // was not named here, no longer matches either.
  EXPECT_EQ(DeleteAccelerators(table_, kEnterPress, KS_RIGHT_CTRL), 0);
  EXPECT_EQ(send(MSG_KEY_PRESSED, KEY_CODE_ENTER, KS_LEFT_CTRL), -13);
}

TEST_F(AcceleratorTest, ACopyListsTheEntriesInTheOrderTheyWereAdded) {
  // Two entries for one key that both match left Shift: the first listed
  // wins. B, added last, is listed first in the table, last in its copy.
  ASSERT_EQ(AddAccelerators(table_, 'k', KS_LEFT_SHIFT, 1, 0), 0);                   // A
  ASSERT_EQ(AddAccelerators(table_, 'k', KS_LEFT_SHIFT | KS_RIGHT_SHIFT, 2, 0), 0);  // B
  HACCEL copy = CopyAcceleratorTable(table_);
  ASSERT_NE(copy, 0u);
  Message k{window_, MSG_CHARACTER, 'k', KS_LEFT_SHIFT, 0, nullptr};
  EXPECT_EQ(TranslateAccelerator(table_, &k), 0);
  EXPECT_EQ(TranslateAccelerator(copy, &k), 0);
  EXPECT_EQ(DestroyAcceleratorTable(copy), 0);
  EXPECT_EQ(commands(), (Commands{{MSG_ITEM_COMMAND, 2, 0}, {MSG_ITEM_COMMAND, 1, 0}}));
}

}  // namespace
