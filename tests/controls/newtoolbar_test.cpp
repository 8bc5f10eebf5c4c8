/*
 * Drives the newtoolbar control through window messages and reads the outcome from screen pixels,
 * recorded commands and item queries. A strip with one colour per cell lets a test turn a pixel of
 * the bar into the column and row of the cell painted there; the column follows the button's
 * state, the row its picture index. The fixture owns the strip and the picture record, makes a bar
 * from them and sends the messages. Tests that look at commands empty the recorded list first, so
 * that only their own clicks count.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "controls/control_fixture.h"

namespace {

// A picture strip of 4 x 3 solid cells of 24 x 24 pixels, each cell its own
// colour, so that the screen tells which cell a button shows.
class StripPicture {
 public:
  StripPicture(int columns, int rows, int cell) : columns_(columns), rows_(rows) {
    EXPECT_TRUE(InitBitmap(0, uint32_t(columns * cell), uint32_t(rows * cell), 0, nullptr, &bitmap_));
    for (int row = 0; row < rows; ++row)
      for (int column = 0; column < columns; ++column)
        for (int y = 0; y < cell; ++y)
          for (int x = 0; x < cell; ++x)
            SetPixelInBitmap(&bitmap_, column * cell + x, row * cell + y, Colour(column, row));
  }
  ~StripPicture() { UnloadBitmap(&bitmap_); }
  StripPicture(const StripPicture&) = delete;
  StripPicture& operator=(const StripPicture&) = delete;

  Bitmap* bitmap() { return &bitmap_; }
  // The (column, row) whose colour the pixel has; (-1, -1) for none.
  std::pair<int, int> CellOf(uint32_t pixel) const {
    // The comparison is exact, so the bar must copy cells unscaled and unblended; a mixed colour
    // counts as no cell.
    for (int row = 0; row < rows_; ++row)
      for (int column = 0; column < columns_; ++column)
        if (Colour(column, row) == pixel) return {column, row};
    return {-1, -1};
  }

 private:
  // Column and row each drive one colour channel in steps of 0x40: column 2 gives 0xA0, column 3
  // gives 0xE0. More than four of either would wrap in the byte (4 gives 0x120, cut to 0x20) and
  // look like the first.
  static uint32_t Colour(int column, int row) {
    return RGB2Pixel(0, uint8_t(0x20 + column * 0x40), uint8_t(0x20 + row * 0x40), 0xC0);
  }
  int columns_, rows_;
  Bitmap bitmap_{};
};

constexpr int kCell = 24;
constexpr std::pair<int, int> kNoCell{-1, -1};

class NewToolbarTest : public ControlTest {
 protected:
  // Cells cut from the strip's top-left: the strip's own 24 x 24 cells for
  // any number of cells per row when it is given with the cell size.
  HWND MakeBar(DWORD style, const Rect& r = {20, 20, 400, 60}, int cells_per_row = 0) {
    const int cell = cells_per_row ? kCell : 0;
    // The record is a member because the bar is handed its address; a later call overwrites it.
    // With no cells per row the cell size is zero too, which leaves the cutting to the bar: 72
    // pixels of height over 3 rows give 24.
    pictures_ = NewToolbarPictures{strip_.bitmap(), 3, cells_per_row, cell, cell};
    return Make("newtoolbar", style, "", r, 7, LPARAM(&pictures_));
  }
  // Kind and state bits share the flags. The record lives only for this call, so the bar has to
  // take what it needs while it handles the message.
  static LRESULT Add(HWND bar, uint32_t flags, int id, int picture = 0, const char* text = nullptr) {
    NewToolbarItemInfo info{};
    info.flags = flags;
    info.id = id;
    info.picture_index = picture;
    info.text = const_cast<char*>(text);
    return SendMessage(bar, MSG_NTB_ADD_ITEM, 0, LPARAM(&info));
  }
  // The strip cell shown at the client point of the bar.
  std::pair<int, int> CellAt(HWND bar, int x, int y) {
    // Pending paint messages must be handled first, or the pixel would still show the state before
    // the last change.
    Pump();
    HDC dc = GetClientDC(bar);
    const uint32_t pixel = GetPixel(dc, x, y);
    ReleaseDC(dc);
    return strip_.CellOf(pixel);
  }
  // Packs y above x without masking, so x must not be negative: its sign bits would overwrite y.
  static LPARAM At(int x, int y) { return LPARAM(y << 16 | x); }
  static LPARAM OnScreen(HWND bar, int x, int y) {
    ClientToScreen(bar, &x, &y);
    return At(x, y);
  }
  // A press carries client coordinates but its release carries screen coordinates, hence the two
  // different conversions. Mixing them up would make the release miss the button.
  static void Click(HWND bar, int x, int y, bool right = false) {
    SendMessage(bar, right ? MSG_RIGHT_BUTTON_PRESSED : MSG_LEFT_BUTTON_PRESSED, 0, At(x, y));
    SendMessage(bar, right ? MSG_RIGHT_BUTTON_RELEASED : MSG_LEFT_BUTTON_RELEASED, 0, OnScreen(bar, x, y));
  }
  // Returns the kind bits together with the state bits, so callers compare against both. A failed
  // query is reported here and yields 0.
  static uint32_t FlagsOf(HWND bar, int id) {
    NewToolbarItemInfo info{};
    info.mask = NTB_INFO_FLAGS;
    EXPECT_EQ(SendMessage(bar, MSG_NTB_GET_ITEM, WPARAM(id), LPARAM(&info)), 0);
    return info.flags;
  }

  StripPicture strip_{4, 3, kCell};
  NewToolbarPictures pictures_{};
};

// Buttons of a horizontal bar start at (9, 3) and are a cell plus one pixel
// wide, two pixels apart.
constexpr int kFirstX = 9 + kCell / 2, kSecondX = 9 + kCell + 1 + 2 + kCell / 2, kMiddleY = 3 + kCell / 2;

TEST_F(NewToolbarTest, AStripWithoutCellSizesIsCutEvenly) {
  HWND bar = MakeBar(0);
  ASSERT_EQ(Add(bar, NTB_KIND_BUTTON, 11, 2), 0);
  ASSERT_EQ(Add(bar, NTB_KIND_BUTTON, 12, 1), 0);
  // The first cell covers x 9 to 32 and y 3 to 26. Both outer corners are read, then the pixels
  // just past them at x 33 and y 27; the second button starts at 9 + 24 + 3 = 36.
  EXPECT_EQ(CellAt(bar, 9, 3), std::make_pair(0, 2));
  EXPECT_EQ(CellAt(bar, 9 + kCell - 1, 3 + kCell - 1), std::make_pair(0, 2)) << "a 24 x 24 cell";
  EXPECT_EQ(CellAt(bar, 9 + kCell, 3), kNoCell);
  EXPECT_EQ(CellAt(bar, 9, 3 + kCell), kNoCell);
  EXPECT_EQ(CellAt(bar, 9 + kCell + 3, 3), std::make_pair(0, 1)) << "the second button";
  Rect window{};
  GetWindowRect(bar, &window);
  // The bar was asked to be 40 pixels high but sets its own height of 24 + 6 = 30.
  EXPECT_EQ(window.bottom - window.top, kCell + 6) << "a horizontal bar is as high as a cell and its frame";
}

TEST_F(NewToolbarTest, PicturesWithoutRowsAreRefused) {
  // Each record lacks one thing a bar can't do without, the rows or the bitmap; the null pointer
  // in the loop stands for no record at all. Creation must fail for all three.
  NewToolbarPictures no_rows{strip_.bitmap(), 0, 4, 0, 0};
  NewToolbarPictures no_strip{nullptr, 3, 4, 0, 0};
  for (NewToolbarPictures* pictures : {&no_rows, &no_strip, static_cast<NewToolbarPictures*>(nullptr)}) {
    EXPECT_EQ(CreateWindowEx("newtoolbar", "", STYLE_VISIBLE, 0, 7, 0, 0, 200, 40, main_, LPARAM(pictures)),
              HWND_INVALID);
  }
  HWND bar = MakeBar(0);
  Add(bar, NTB_KIND_BUTTON, 11, 2);
  EXPECT_EQ(SendMessage(bar, MSG_NTB_SET_PICTURES, 0, LPARAM(&no_rows)), -1);
  EXPECT_EQ(SendMessage(bar, MSG_NTB_SET_PICTURES, 0, 0), -1);
  EXPECT_EQ(CellAt(bar, kFirstX, kMiddleY), std::make_pair(0, 2)) << "the strip is kept";
  // Two cells per row leave no column for the disabled state, so the disabled button falls back to
  // column 0 of its row.
  NewToolbarPictures two_cells{strip_.bitmap(), 3, 2, kCell, kCell};
  EXPECT_EQ(SendMessage(bar, MSG_NTB_SET_PICTURES, 0, LPARAM(&two_cells)), 0);
  EXPECT_EQ(SendMessage(bar, MSG_NTB_ENABLE_ITEM, 11, 0), 0);
  EXPECT_EQ(CellAt(bar, kFirstX, kMiddleY), std::make_pair(0, 2)) << "disabled without a fourth cell: the first";
}

// The cell column each state shows, by the number of cells per row.
TEST_F(NewToolbarTest, EachStateShowsItsCell) {
  // Missing columns fall back by state: with three cells a disabled button shows the normal one,
  // with two a checked button shows the hot one while a pressed one shows the normal, and with one
  // cell every state looks alike.
  struct Case {
    int cells;
    int normal, hot, pressed, checked, disabled;
  };
  for (const Case& c :
       {Case{4, 0, 1, 2, 2, 3}, Case{3, 0, 1, 2, 2, 0}, Case{2, 0, 1, 0, 1, 0}, Case{1, 0, 0, 0, 0, 0}}) {
    SCOPED_TRACE(c.cells);
    HWND bar = MakeBar(0, {20, 20, 400, 60}, c.cells);
    Add(bar, NTB_KIND_BUTTON, 11, 1);
    Add(bar, NTB_KIND_CHECK | NTB_ITEM_CHECKED, 12, 1);
    Add(bar, NTB_KIND_BUTTON | NTB_ITEM_DISABLED, 13, 1);
    // Each button starts 24 + 3 = 27 pixels after the one before, so the middles lie at x 21, 48
    // and 75.
    const int third_x = kSecondX + kCell + 3;
    EXPECT_EQ(CellAt(bar, kFirstX, kMiddleY), std::make_pair(c.normal, 1));
    EXPECT_EQ(CellAt(bar, kSecondX, kMiddleY), std::make_pair(c.checked, 1));
    EXPECT_EQ(CellAt(bar, third_x, kMiddleY), std::make_pair(c.disabled, 1));
    SendMessage(bar, MSG_POINTER_MOVED, 0, At(kFirstX, kMiddleY));
    EXPECT_EQ(CellAt(bar, kFirstX, kMiddleY), std::make_pair(c.hot, 1));
    SendMessage(bar, MSG_LEFT_BUTTON_PRESSED, 0, At(kFirstX, kMiddleY));
    EXPECT_EQ(CellAt(bar, kFirstX, kMiddleY), std::make_pair(c.pressed, 1));
    // The release alone would leave the button hot, as the pointer is still over it; the leave
    // message after it brings back the normal cell.
    SendMessage(bar, MSG_LEFT_BUTTON_RELEASED, 0, OnScreen(bar, kFirstX, kMiddleY));
    SendMessage(bar, MSG_POINTER_ENTER_LEAVE, 0, 0);
    EXPECT_EQ(CellAt(bar, kFirstX, kMiddleY), std::make_pair(c.normal, 1)) << "the pointer left";
    SendMessage(bar, MSG_POINTER_MOVED, 0, At(third_x, kMiddleY));
    EXPECT_EQ(CellAt(bar, third_x, kMiddleY), std::make_pair(c.disabled, 1)) << "a disabled button never gets hot";
    // The next bar takes the same place, so this one has to go before its pixels are read.
    DestroyWindow(bar);
  }
}

TEST_F(NewToolbarTest, ClicksNotifyTheButtonsIdAndToggleCheckButtons) {
  HWND bar = MakeBar(0);
  Add(bar, NTB_KIND_CHECK, 11);
  Add(bar, NTB_KIND_BUTTON, 12);
  // Drops whatever was recorded while the bar was made and filled.
  Commands();
  Click(bar, kFirstX, kMiddleY);
  EXPECT_EQ(FlagsOf(bar, 11), uint32_t(NTB_KIND_CHECK | NTB_ITEM_CHECKED));
  Click(bar, kFirstX, kMiddleY);
  EXPECT_EQ(FlagsOf(bar, 11), uint32_t(NTB_KIND_CHECK));
  EXPECT_EQ(Commands(), (std::vector<Command>{{bar, 11, 7}, {bar, 11, 7}})) << "each left click notifies";
  Click(bar, kFirstX, kMiddleY, true);
  EXPECT_EQ(FlagsOf(bar, 11), uint32_t(NTB_KIND_CHECK)) << "a right click does not toggle";
  Click(bar, kSecondX, kMiddleY, true);
  EXPECT_EQ(Commands(), (std::vector<Command>{{bar, 11 | NTB_RIGHT_CLICK, 7}, {bar, 12 | NTB_RIGHT_CLICK, 7}}));
  // A click needs press and release on the same button. Here the press is on the first and the
  // release on the second, so neither notifies and the check mark stays as it was.
  SendMessage(bar, MSG_LEFT_BUTTON_PRESSED, 0, At(kFirstX, kMiddleY));
  SendMessage(bar, MSG_LEFT_BUTTON_RELEASED, 0, OnScreen(bar, kSecondX, kMiddleY));
  EXPECT_TRUE(Commands().empty()) << "released over another button";
  EXPECT_EQ(FlagsOf(bar, 11), uint32_t(NTB_KIND_CHECK));
}

Rect drop_down_arrow{};
int drop_down_id = 0;
// The callback is a plain function pointer and can't carry state, so it leaves its results in the
// two globals. The rectangle is copied because the pointer is only known to be good during the
// call.
void RecordDropDown(HWND, int id, const Rect* arrow_on_screen, int, int) {
  drop_down_id = id;
  drop_down_arrow = *arrow_on_screen;
}

TEST_F(NewToolbarTest, TheArrowOfADropDownButtonCallsItsCallbackInsteadOfNotifying) {
  HWND bar = MakeBar(0);
  NewToolbarItemInfo info{};
  info.flags = NTB_KIND_DROPDOWN;
  info.id = 21;
  info.drop_down = RecordDropDown;
  // The arrow is given relative to the button's corner at (9, 3). A click at x 29 is 20 pixels in
  // and hits its range from 16 to 25; one at x 13 is 4 pixels in and misses it.
  info.arrow = Rect{16, 0, 25, 25};
  ASSERT_EQ(SendMessage(bar, MSG_NTB_ADD_ITEM, 0, LPARAM(&info)), 0);
  Commands();
  // The global outlives a test, so it is cleared to make sure the id comes from this click.
  drop_down_id = 0;
  Click(bar, 9 + 20, kMiddleY);
  EXPECT_EQ(drop_down_id, 21);
  int x = 9 + 16, y = 3;
  ClientToScreen(bar, &x, &y);
  EXPECT_EQ(drop_down_arrow.left, x);
  EXPECT_EQ(drop_down_arrow.top, y);
  EXPECT_TRUE(Commands().empty());
  Click(bar, 9 + 4, kMiddleY);
  EXPECT_EQ(Commands(), (std::vector<Command>{{bar, 21, 7}})) << "beside the arrow: a click";
}

TEST_F(NewToolbarTest, OnlyAMultilineBarPaintsPastALineBreak) {
  for (DWORD style : {DWORD(0), DWORD(STYLE_NTB_MULTILINE)}) {
    HWND bar = MakeBar(style, {20, 20, 400, 100});
    Add(bar, NTB_KIND_BUTTON, 11, 0);
    Add(bar, NTB_KIND_LINE_BREAK, 0);
    Add(bar, NTB_KIND_BUTTON, 12, 2);
    // The second row starts 27 pixels below the first, which puts its middle at 3 + 27 + 12 = 42.
    // A bar without the multiline style must leave that spot empty.
    const int second_row_y = 3 + kCell + 1 + 2 + kCell / 2;
    EXPECT_EQ(CellAt(bar, kFirstX, second_row_y), style ? std::make_pair(0, 2) : kNoCell) << style;
    DestroyWindow(bar);
  }
}

TEST_F(NewToolbarTest, TextsAreCutAtACharacterToFifteenBytes) {
  HWND bar = MakeBar(STYLE_NTB_TEXT);
  ASSERT_EQ(Add(bar, NTB_KIND_BUTTON, 11, 0, "abcdefghijklmnopqrstuvwxyz"), 0);
  char text[NTB_TEXT_SIZE] = {};
  NewToolbarItemInfo info{};
  info.mask = NTB_INFO_TEXT;
  info.text = text;
  ASSERT_EQ(SendMessage(bar, MSG_NTB_GET_ITEM, 11, LPARAM(&info)), 0);
  EXPECT_EQ(std::string(text), "abcdefghijklmno");
  // Thirteen letters and the two-byte character fill the fifteen bytes exactly, so the character
  // stays whole and only the z is dropped.
  const std::string utf8 = "abcdefghijklm\xC3\xA9z";  // the two-byte character would end at byte 15
  info.text = const_cast<char*>(utf8.c_str());
  ASSERT_EQ(SendMessage(bar, MSG_NTB_SET_ITEM, 11, LPARAM(&info)), 0);
  // The same field is the source when setting and the target when getting. Without switching back
  // to the buffer, the query would write into the constant string.
  info.text = text;
  SendMessage(bar, MSG_NTB_GET_ITEM, 11, LPARAM(&info));
  EXPECT_EQ(std::string(text), "abcdefghijklm\xC3\xA9");
  EXPECT_EQ(SendMessage(bar, MSG_NTB_GET_ITEM, 99, LPARAM(&info)), -1);
  EXPECT_EQ(SendMessage(bar, MSG_NTB_GET_ITEM, 11, 0), -1);
  EXPECT_EQ(SendMessage(bar, MSG_NTB_ENABLE_ITEM, 99, 0), -1);
  Rect window{};
  GetWindowRect(bar, &window);
  EXPECT_GT(window.bottom - window.top, kCell + 6) << "texts below the pictures make the bar higher";
}

}  // namespace
