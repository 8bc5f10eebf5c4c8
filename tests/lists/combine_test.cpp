// The combined cell: its caption kept and given back within the buffer, the
// value form's mark, the list form's values through its combo box, and the
// marked state.
#include "lists/lists_fixture.h"

namespace liststest {
namespace {

// Each test makes its cells with MakeCell and drives them by messages alone; the window inside a
// cell is reached through Child, whose rectangle also gives OnMark its point.
class CombineTest : public ListsTest {
 protected:
  // A failed creation is recorded with EXPECT, so the test runs on and the invalid handle is still
  // returned.
  HWND MakeCell(DWORD style, DWORD ex_style = 0, const Rect& r = Rect{20, 20, 140, 80}) {
    HWND c = Create("combine", style, r, "Ch 1", 5, 0, ex_style);
    EXPECT_NE(c, HWND_INVALID);
    return c;
  }
  // The cell writes the handle through the pointer in the last parameter; starting from 0 makes an
  // unanswered request come back as 0.
  static HWND Child(HWND c) {
    HWND child = 0;
    SendMessage(c, MSG_COMBINE_GET_CHILD, 0, reinterpret_cast<LPARAM>(&child));
    return child;
  }
  // Packs a point on the mark with y in the high word and x in the low one: three pixels below the
  // child's top, one pixel inside the mark's left edge. With the child's right edge at 130 and a
  // mark 10 wide, x is 130 - 2 - 10 + 1 = 119. The unsigned width is cast so that the subtraction
  // stays signed; a negative x would spill into y's bits.
  static LPARAM OnMark(HWND c) {
    Rect child{};
    GetWindowRect(Child(c), &child);
    const Bitmap& mark = SystemBitmap[7];
    return LPARAM(child.top + 3) << 16 | LPARAM(child.right - 2 - int(mark.width) + 1);
  }
};

TEST_F(CombineTest, TheCaptionKeepsAtMost255BytesAndIsGivenBackInsideTheBuffer) {
  HWND c = MakeCell(COMBINE_STYLE_VALUE);
  const std::string long_caption(300, 'c');
  // A null caption is refused with -1.
  EXPECT_EQ(SendMessage(c, MSG_COMBINE_SET_CAPTION, 0, 0), -1);
  SendMessage(c, MSG_COMBINE_SET_CAPTION, 0, reinterpret_cast<LPARAM>(long_caption.c_str()));
  char buffer[300];
  // The filler shows which bytes a call wrote; it is laid down afresh before each reading.
  std::memset(buffer, '#', sizeof buffer);
  EXPECT_EQ(SendMessage(c, MSG_COMBINE_GET_CAPTION, sizeof buffer, reinterpret_cast<LPARAM>(buffer)), 255);
  // Read up to its terminator, so this also proves that a zero follows the 255th byte.
  EXPECT_EQ(std::string(buffer), std::string(255, 'c'));

  // When the caption fills the buffer no terminator is added: size 3 gives "ccc" and leaves the
  // fourth byte alone, and size 0 writes nothing at all.
  struct Case {
    WPARAM size;
    LRESULT copied;
    const char* expected;  // the buffer's first five bytes
  } cases[] = {{0, 0, "#####"}, {3, 3, "ccc##"}, {4, 4, "cccc#"}};
  SendMessage(c, MSG_COMBINE_SET_CAPTION, 0, reinterpret_cast<LPARAM>("cccccccc"));
  for (const Case& k : cases) {
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(SendMessage(c, MSG_COMBINE_GET_CAPTION, k.size, reinterpret_cast<LPARAM>(buffer)), k.copied);
    // The five bytes are taken by count, since these copies may hold no terminator to stop at.
    EXPECT_EQ(std::string(buffer, 5), k.expected) << "nothing is written at or past the buffer's size " << k.size;
  }
  std::memset(buffer, '#', sizeof buffer);
  SendMessage(c, MSG_COMBINE_GET_CAPTION, 20, reinterpret_cast<LPARAM>(buffer));
  EXPECT_STREQ(buffer, "cccccccc") << "terminated when there is room";
}

TEST_F(CombineTest, TheMarkPutsAnXUnlessTheCellHasNone) {
  // OnMark measures from the picture's width, so without a picture the clicks below would prove
  // nothing.
  ASSERT_GT(SystemBitmap[7].width, 0u);
  HWND with = MakeCell(COMBINE_STYLE_VALUE | COMBINE_STYLE_NOTIFY);
  HWND without = MakeCell(COMBINE_STYLE_VALUE | COMBINE_STYLE_NOTIFY, COMBINE_EXSTYLE_NO_MARK, Rect{160, 20, 280, 80});
  ClearNotices();
  SendMessage(with, MSG_LEFT_BUTTON_RELEASED, 0, OnMark(with));
  EXPECT_EQ(Text(Child(with)), "X");
  EXPECT_EQ(Notices(with), (std::vector<int>{NOTIFY_COMBINE_MARK_CLICKED}));
  // The text is replaced first, so that the second "X" can only come from the key and not from the
  // release above.
  SendMessage(with, MSG_COMBINE_SET_VALUE_TEXT, 3, reinterpret_cast<LPARAM>("Cam 3"));
  Key(with, 183);
  EXPECT_EQ(Text(Child(with)), "X");

  SendMessage(without, MSG_COMBINE_SET_VALUE_TEXT, 3, reinterpret_cast<LPARAM>("Cam 3"));
  ClearNotices();
  EXPECT_EQ(Key(without, 183), 0);
  // The same spot that marked the other cell, measured here from this cell's own child.
  SendMessage(without, MSG_LEFT_BUTTON_RELEASED, 0, OnMark(without));
  EXPECT_EQ(Text(Child(without)), "Cam 3") << "neither the key nor the mark area";
  EXPECT_EQ(Notices(without), (std::vector<int>{NOTIFY_COMBINE_CHANGED})) << "a release elsewhere";
  EXPECT_EQ(SendMessage(without, MSG_COMBINE_GET_VALUE, 0, 0), 3);
}

TEST_F(CombineTest, TheListFormSelectsByIndexAndAnswersTheShownValue) {
  HWND c = MakeCell(0);
  // Values are 10, 11 and 12 for indexes 0 to 2, so an index answered in place of a value would
  // show.
  for (int i = 0; i < 3; ++i) {
    const char* texts[] = {"Off", "Low", "High"};
    SendMessage(c, MSG_COMBINE_ADD_STRING, WPARAM(10 + i), reinterpret_cast<LPARAM>(texts[i]));
  }
  SendMessage(c, MSG_COMBINE_SET_CUR, 2, 0);
  EXPECT_EQ(Text(Child(c)), "High");
  EXPECT_EQ(SendMessage(c, MSG_COMBINE_GET_VALUE, 0, 0), 12);
  EXPECT_EQ(SendMessage(c, MSG_COMBINE_GET_CUR, 0, 0), 2);
  EXPECT_EQ(SendMessage(c, MSG_COMBINE_DELETE_VALUE, 99, 0), -3);
  EXPECT_EQ(SendMessage(c, MSG_COMBINE_SET_VALUE_TEXT, 1, reinterpret_cast<LPARAM>("x")), 0) << "value form only";
}

TEST_F(CombineTest, MarkingAMarkedCellDoesNotRepaint) {
  HWND c = MakeCell(COMBINE_STYLE_VALUE);
  Pump();
  SendMessage(c, MSG_COMBINE_SET_MARKED, 1, 0);
  EXPECT_EQ(SendMessage(c, MSG_COMBINE_GET_MARKED, 0, 0), 1);
  EXPECT_EQ(GetWindowBkColor(c), szExtraColors[EC_bkc_control_selected_lv]);
  // Paints what the first marking left to do; an update rectangle found afterwards can only come
  // from the second marking.
  Pump();
  SendMessage(c, MSG_COMBINE_SET_MARKED, 1, 0);
  // Starts empty, so a call that leaves it untouched also counts as nothing to paint.
  Rect update{};
  GetUpdateRect(c, &update);
  EXPECT_TRUE(update.right <= update.left || update.bottom <= update.top) << "nothing to paint";
  SendMessage(c, MSG_COMBINE_SET_MARKED, 0, 0);
  EXPECT_EQ(GetWindowBkColor(c), WinElementColors[WE_bkc_control_disabled]);
}

TEST_F(CombineTest, BothFormsLookAsTheReferenceShows) {
  // The three cells are 120 wide with gaps of 10, the last ending at 390, so all fit the 400 by 80
  // area captured below.
  HWND value = MakeCell(COMBINE_STYLE_VALUE, 0, Rect{10, 10, 130, 70});
  SendMessage(value, MSG_COMBINE_SET_VALUE_TEXT, 1, reinterpret_cast<LPARAM>("D1"));
  HWND marked = MakeCell(COMBINE_STYLE_VALUE, 0, Rect{140, 10, 260, 70});
  SendMessage(marked, MSG_COMBINE_SET_MARKED, 1, 0);
  HWND list = MakeCell(0, 0, Rect{270, 10, 390, 70});
  SendMessage(list, MSG_COMBINE_ADD_STRING, 1, reinterpret_cast<LPARAM>("Main"));
  SendMessage(list, MSG_COMBINE_SET_CUR, 0, 0);
  Repaint();
  EXPECT_TRUE(testsupport::matches_reference_picture("combine_forms",
                                                     Capture(Rect{kHostX + 0, kHostY + 0, kHostX + 400, kHostY + 80})));
}

}  // namespace
}  // namespace liststest
