// The generated stock pictures the button cuts into cells: each grid has
// the size the button assumes, and every state cell differs from the others.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "controls/control_fixture.h"
#include "lumgui.h"

namespace {

using Cell = std::vector<uint32_t>;

// Reads the stock pictures pixel by pixel and compares the parts a button is drawn from. CellOf
// copies a rectangle row by row into a vector, so two cells are equal only if their sizes and all
// their pixel values agree. The tests cut a picture by its grid and compare the cells pairwise,
// while ExpectClearCorner checks the pixel that serves as the key.
Cell CellOf(const Bitmap* b, int x0, int y0, int w, int h) {
  Cell cell;
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) cell.push_back(GetPixelInBitmap(b, x, y));
  return cell;
}

// The pictures the button fetches with the key point (0, 0): that pixel is
// clear, and its colour is not the face's at (x, y).
void ExpectClearCorner(const Bitmap* b, int x, int y) {
  const uint32_t corner = GetPixelInBitmap(b, 0, 0);
  ASSERT_NE(b->alpha_format, nullptr) << "the look's pictures carry alpha";
  EXPECT_EQ(corner & b->alpha_format->alpha_mask, 0u) << "the corner is clear";
  // Alpha is masked out, because a clear and a solid pixel differ there anyway; the colours
  // themselves must differ.
  const uint32_t colour_mask = ~b->alpha_format->alpha_mask;
  EXPECT_NE(corner & colour_mask, GetPixelInBitmap(b, x, y) & colour_mask);
}

class ButtonPictures : public ControlTest {};

TEST_F(ButtonPictures, EveryStateCellIsItsOwn) {
  struct Grid {
    const char* name;
    int columns, rows;
    bool square;
  } grids[] = {
      {"checkbox", 2, 2, true},  {"radiobutton", 2, 3, true},  {"onoff", 2, 2, false},
      {"onoffSel", 2, 1, false}, {"onoff3state", 3, 3, false}, {"button_arrow", 3, 2, true},
  };
  for (const Grid& g : grids) {
    SCOPED_TRACE(g.name);
    const Bitmap* b = GetStockBitmap(g.name, -1, -1);
    ASSERT_NE(b, nullptr);
    // The division below would otherwise drop the remainder and shift the cells.
    ASSERT_EQ(b->width % g.columns, 0u);
    ASSERT_EQ(b->height % g.rows, 0u);
    const int w = int(b->width) / g.columns, h = int(b->height) / g.rows;
    if (g.square) {
      EXPECT_EQ(w, h);
    }
    std::vector<Cell> cells;
    // Cells are stored row by row, so in a grid of 3 columns cell 5 is row 1, column 2.
    for (int row = 0; row < g.rows; ++row)
      for (int column = 0; column < g.columns; ++column) cells.push_back(CellOf(b, column * w, row * h, w, h));
    for (size_t i = 0; i < cells.size(); ++i) {
      // Starting at i + 1 takes a pair once: six cells need 15 comparisons.
      for (size_t j = i + 1; j < cells.size(); ++j) EXPECT_NE(cells[i], cells[j]) << "cells " << i << " and " << j;
    }
  }
  // The switch's focused cells differ from its normal ones.
  const Bitmap* onoff = GetStockBitmap("onoff", -1, -1);
  const Bitmap* selected = GetStockBitmap("onoffSel", -1, -1);
  // The cell width from the first picture is used to cut both. onoffSel has a single row, so it is
  // compared with the top row of onoff.
  ASSERT_EQ(onoff->width, selected->width);
  const int w = int(onoff->width) / 2, h = int(onoff->height) / 2;
  for (int column = 0; column < 2; ++column)
    EXPECT_NE(CellOf(onoff, column * w, 0, w, h), CellOf(selected, column * w, 0, w, h)) << column;
}

TEST_F(ButtonPictures, TheIndeterminateGlyphIsTheThirdSixteenPixelCell) {
  const Bitmap* b = GetStockBitmap("button", 0, 0);
  ASSERT_NE(b, nullptr);
  ASSERT_GE(b->width, 48u);
  ASSERT_GE(b->height, 16u);
  // The third cell starts at x = 2 * 16 = 32, hence the minimum width of 48 above.
  const Cell mixed = CellOf(b, 32, 0, 16, 16);
  EXPECT_NE(mixed, CellOf(b, 0, 0, 16, 16));
  EXPECT_NE(mixed, CellOf(b, 16, 0, 16, 16));
}

TEST_F(ButtonPictures, StripsDifferByStateAndKeepTheKeyAtTheirCorner) {
  const std::vector<std::vector<std::string>> families = {{"pushbutton", "pushbutton_hilite"},
                                                          {"framebutton", "framebutton_hilite", "framebutton_disable"}};
  for (const auto& family : families) {
    std::vector<Cell> strips;
    for (const std::string& name : family) {
      SCOPED_TRACE(name);
      const Bitmap* b = GetStockBitmap(name.c_str(), 0, 0);
      ASSERT_NE(b, nullptr);
      EXPECT_EQ(b->width % 3, 0u) << "three equal parts";
      ExpectClearCorner(b, int(b->width) / 2, int(b->height) / 2);
      strips.push_back(CellOf(b, 0, 0, int(b->width), int(b->height)));
    }
    for (size_t i = 0; i < strips.size(); ++i) {
      // Strips are compared within their family; a push strip may equal a frame strip.
      for (size_t j = i + 1; j < strips.size(); ++j) EXPECT_NE(strips[i], strips[j]) << family[i] << " " << family[j];
    }
  }
  for (const char* keyed : {"button", "button_arrow"}) {
    SCOPED_TRACE(keyed);
    const Bitmap* b = GetStockBitmap(keyed, 0, 0);
    ASSERT_NE(b, nullptr);
    ExpectClearCorner(b, int(b->height) / 4, int(b->height) / 4);  // inside the first cell
  }
}

}  // namespace
