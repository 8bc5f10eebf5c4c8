// Pictures painted onto the screen while they are decoded, read back from
// the off-screen host's frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "gfx/image/picture_bitmap.h"
#include "gfx/image/picture_types.h"
#include "host/offscreen.h"
#include "image/fake_picture.h"
#include "lumgui.h"
#include "support/temp_files.h"

namespace {

using Grid = std::vector<std::vector<ColorEntry>>;  // rows of colours, top first

// No two of these colours are equal, and none of kA to kF equals kGround, so a pixel that was
// moved, repeated or left unpainted shows up as a wrong value.
constexpr ColorEntry kA{200, 10, 10, 0}, kB{10, 200, 10, 0}, kC{10, 10, 200, 0}, kD{200, 200, 10, 0},
    kE{10, 200, 200, 0}, kF{200, 10, 200, 0}, kGround{0, 0, 0, 0};

// A 24-bit picture in red, green, blue order.
fakepic::Picture PictureOf(const Grid& grid) {
  fakepic::Picture p;
  p.depth = 24;
  // The width comes from the first row, so the grid must hold at least one row, and the rows
  // should be equally long.
  p.width = int(grid[0].size());
  p.flags = PICFLAG_FLOW_DOWN | PICORDER_RGB;
  std::vector<std::vector<uint8_t>> rows;
  for (const auto& colours : grid) {
    rows.emplace_back();
    for (const ColorEntry& c : colours) rows.back().insert(rows.back().end(), {c.r, c.g, c.b});
  }
  fakepic::SetRows(p, rows);
  return p;
}

class PicturePaintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The host is named in the environment before InitGraphics runs, and active() is asked for the
    // backend after it.
    setenv("LUMGUI_HOST", "offscreen", 1);
    ASSERT_EQ(InitGraphics(), 0);
    InitDCSystem();
    host = host::OffscreenBackend::active();
    ASSERT_NE(host, nullptr);
    Fill(kGround);
    // Filling the ground may itself report updates. Clearing them afterwards leaves the list to
    // what the test paints.
    host->clear_updates();
    ResetBitmapFileTypes();
    fakepic::Register();
    fakepic::seen() = {};
  }
  void TearDown() override {
    ResetBitmapFileTypes();
    EXPECT_EQ(fakepic::seen().live_states, 0) << "a loader state was not cleaned up";
    // One test switches DC 0 to XOR. Copy is put back while the DC system still exists.
    SetRasterOperation(0, RASTER_COPY);
    TerminateDCSystem();
    QuitVideoDevice();
  }

  void Fill(ColorEntry c) {
    SetBrushColor(0, Pixel(c));
    FillBox(0, 0, 0, ScreenSurface->width, ScreenSurface->height);
  }
  // Colours are compared after conversion to the screen's own pixel format, so a format that keeps
  // fewer bits per channel rounds both sides alike.
  static uint32_t Pixel(ColorEntry c) { return RGB2Pixel(0, c.r, c.g, c.b); }

  // The frame's pixels in the area as colours compared by pixel value.
  ::testing::AssertionResult FrameShows(int x0, int y0, const Grid& expected) {
    // Stops at the first pixel that differs and names its screen position, with (x0, y0) matching
    // the grid's top left entry.
    for (size_t y = 0; y < expected.size(); ++y)
      for (size_t x = 0; x < expected[y].size(); ++x) {
        const uint32_t want = Pixel(expected[y][x]), got = host->pixel(x0 + int(x), y0 + int(y));
        if (want != got)
          return ::testing::AssertionFailure()
                 << "at (" << x0 + int(x) << ", " << y0 + int(y) << "): " << std::hex << got << " instead of " << want;
      }
    return ::testing::AssertionSuccess();
  }
  int Paint(const fakepic::Picture& picture, int x, int y) {
    // The encoded bytes stay in a local string because the paint call reads them through a bare
    // pointer. The "fpx" type must have been registered, which SetUp does.
    const std::string data = fakepic::Encode(picture);
    return PaintImageFromMem(0, x, y, data.data(), data.size(), "fpx");
  }
  int Stretch(const fakepic::Picture& picture, int x, int y, int w, int h) {
    const std::string data = fakepic::Encode(picture);
    return StretchPaintImageFromMem(0, x, y, w, h, data.data(), data.size(), "fpx");
  }

  // Fetched again for each test in SetUp, and not freed by the fixture.
  host::OffscreenBackend* host = nullptr;
};

// The expected frame around a painted w x h area at (1, 1) of a ground frame.
Grid Framed(const Grid& inside) {
  // The border of ground pixels catches paint that spills over any edge. A 3 x 2 picture painted
  // at (10, 20) becomes a 5 x 4 grid compared from (9, 19). The grid inside must not be empty.
  Grid g(inside.size() + 2, std::vector<ColorEntry>(inside[0].size() + 2, kGround));
  for (size_t y = 0; y < inside.size(); ++y)
    for (size_t x = 0; x < inside[y].size(); ++x) g[y + 1][x + 1] = inside[y][x];
  return g;
}

TEST_F(PicturePaintTest, PaintsAtItsPositionAndOwnSize) {
  const Grid picture = {{kA, kB, kC}, {kD, kE, kF}};
  ASSERT_EQ(Paint(PictureOf(picture), 10, 20), PICERR_OK);
  EXPECT_TRUE(FrameShows(9, 19, Framed(picture)));
  bool shown = false;
  // A single update has to cover the whole area; two that each cover half would not count. The
  // ends are exclusive: 10 + 3 columns gives 13 and 20 + 2 rows gives 22.
  for (const host::UpdateRect& r : host->updates())
    shown |= r.x <= 10 && r.y <= 20 && r.x + r.width >= 13 && r.y + r.height >= 22;
  EXPECT_TRUE(shown) << "the painted area never reached the host window";
}

TEST_F(PicturePaintTest, TransparentPixelsLeaveTheFrameAlone) {
  fakepic::Picture p = PictureOf({{kA, kB}, {kB, kC}});
  p.flags |= PICFLAG_TRANSPARENT;
  // The key is packed like the stored bytes, with the first byte lowest: kB's 10, 200, 10 becomes
  // 0x0AC80A.
  p.transparent = uint32_t(kB.r) | uint32_t(kB.g) << 8 | uint32_t(kB.b) << 16;
  Fill(kF);
  ASSERT_EQ(Paint(p, 4, 4), PICERR_OK);
  EXPECT_TRUE(FrameShows(4, 4, {{kA, kF}, {kF, kC}}));
}

TEST_F(PicturePaintTest, OtherRasterOperationsCombineRowByRow) {
  // Each put covers only its own row: reading the one-row bitmap for the
  // other rows of the box would run past it.
  const Grid picture = {{kA, kB}, {kC, kD}, {kE, kF}};
  // The ground is filled before the switch to XOR, so it holds plain kF, and a painted pixel must
  // then equal its own value XOR that of kF.
  Fill(kF);
  SetRasterOperation(0, RASTER_XOR);
  ASSERT_EQ(Paint(PictureOf(picture), 30, 40), PICERR_OK);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 2; ++x)
      EXPECT_EQ(host->pixel(30 + x, 40 + y), Pixel(picture[size_t(y)][size_t(x)]) ^ Pixel(kF)) << x << "," << y;
  // Row 43 lies just below the three rows painted from 40 on, and must keep its ground.
  EXPECT_EQ(host->pixel(30, 43), Pixel(kF));
}

TEST_F(PicturePaintTest, FailedDecodeKeepsTheRowsPaintedAndReportsTheFailure) {
  fakepic::Picture p = PictureOf({{kA}, {kB}, {kC}, {kD}});
  // Rows 0 and 1 are handed over and painted before the decoder gives up, so the failure is
  // reported without undoing them.
  p.fail_after_rows = 2;
  EXPECT_EQ(Paint(p, 5, 5), PICERR_BAD_DATA);
  EXPECT_TRUE(FrameShows(5, 5, {{kA}, {kB}, {kGround}, {kGround}}));
  EXPECT_EQ(Stretch(p, 8, 5, 2, 8), PICERR_BAD_DATA);
  // The row table [0, 3, 5, 7, 8]: source row 0 fills box rows 0 to 2, row 1
  // box rows 3 and 4, and the decode stops before row 2.
  EXPECT_TRUE(FrameShows(8, 5, {{kA, kA}, {kA, kA}, {kA, kA}, {kB, kB}, {kB, kB}, {kGround, kGround}}));
}

TEST_F(PicturePaintTest, RefusalsPaintNothing) {
  fakepic::Picture odd = PictureOf({{kA, kB}});
  // The rows were stored for 24 bits; changing the depth alone is enough to have the picture
  // refused.
  odd.depth = 16;
  EXPECT_EQ(Paint(odd, 0, 0), PICERR_BAD_DEPTH);
  EXPECT_EQ(Stretch(odd, 0, 0, 4, 4), PICERR_BAD_DEPTH);
  const std::string data = fakepic::Encode(PictureOf({{kA}}));
  EXPECT_EQ(PaintImageFromMem(0, 0, 0, data.data(), data.size(), "nope"), PICERR_NO_LOADER);
  EXPECT_EQ(StretchPaintImageFromMem(0, 0, 0, 3, 3, data.data(), data.size(), "nope"), PICERR_NO_LOADER);
  EXPECT_EQ(PaintImageFromMem(HDC(-1), 0, 0, data.data(), data.size(), "fpx"), PICERR_NO_DC);
  // Entirely off the screen: nothing to draw on.
  EXPECT_EQ(PaintImageFromMem(0, -50, -50, data.data(), data.size(), "fpx"), PICERR_NO_DC);
  EXPECT_TRUE(FrameShows(0, 0, {{kGround, kGround, kGround, kGround}, {kGround, kGround, kGround, kGround}}));

  testsupport::TempDir dir;
  testsupport::write_file(dir.file("a.fpx"), data);
  // The type is judged before the file is opened: there is no file "a", yet the answer is a bad
  // type and not a failed open.
  EXPECT_EQ(PaintImageFromFile(0, 0, 0, dir.file("a").c_str()), PICERR_BAD_TYPE);
  EXPECT_EQ(PaintImageFromFile(0, 0, 0, dir.file("missing.fpx").c_str()), PICERR_CANNOT_OPEN);
  EXPECT_EQ(StretchPaintImageFromFile(0, 0, 0, 2, 2, dir.file("a").c_str()), PICERR_BAD_TYPE);
  EXPECT_EQ(StretchPaintImageFromFile(0, 0, 0, 2, 2, dir.file("missing.fpx").c_str()), PICERR_CANNOT_OPEN);
  EXPECT_TRUE(FrameShows(0, 0, {{kGround, kGround}, {kGround, kGround}}));
  EXPECT_EQ(PaintImageFromFile(0, 0, 0, dir.file("a.fpx").c_str()), PICERR_OK);
  // The first call paints column 0, and this one stretches the same pixel over columns 1 and 2, so
  // column 3 is the first to stay ground.
  EXPECT_EQ(StretchPaintImageFromFile(0, 1, 0, 2, 1, dir.file("a.fpx").c_str()), PICERR_OK);
  EXPECT_TRUE(FrameShows(0, 0, {{kA, kA, kA, kGround}}));
}

TEST_F(PicturePaintTest, EmptyStretchIsDoneAtOnce) {
  EXPECT_EQ(Stretch(PictureOf({{kA}}), 0, 0, 0, 5), PICERR_OK);
  EXPECT_EQ(Stretch(PictureOf({{kA}}), 0, 0, 5, -1), PICERR_OK);
  // A zero width or a negative height counts as success, and the loader's init must not even run.
  EXPECT_EQ(fakepic::seen().inits, 0);
  EXPECT_TRUE(FrameShows(0, 0, {{kGround}}));
}

TEST_F(PicturePaintTest, RowTableNamesTheLastBoxRowOfEachSourceRow) {
  struct Case {
    int picture_height, h;
    // Source row r fills box rows table[r] up to, but not including, table[r + 1], and equal
    // neighbours mean that it draws nothing. For 3 rows to 7, the table 0, 4, 6, 7 gives row 0 box
    // rows 0 to 3, row 1 rows 4 and 5, and row 2 row 6.
    std::vector<int> table;
  } cases[] = {
      {2, 4, {0, 3, 4}},
      {4, 2, {0, 0, 1, 1, 2}},
      {3, 7, {0, 4, 6, 7}},
      {1, 3, {0, 3}},
  };
  // The target row is as wide as the pictures in the loop, so no line buffer for stretched columns
  // is expected there.
  Bitmap row{};
  row.width = 5;
  row.bytes_per_pixel = 4;
  for (const Case& c : cases) {
    MyBitmap picture{};
    picture.width = 5;
    picture.height = c.picture_height;
    StretchRows rows;
    ASSERT_EQ(BuildStretchRowTable(&row, &rows, &picture, c.h), PICERR_OK);
    EXPECT_EQ(rows.line, nullptr);
    ASSERT_NE(rows.table, nullptr);
    EXPECT_EQ(std::vector<int>(rows.table.get(), rows.table.get() + c.picture_height + 1), c.table)
        << c.picture_height << " rows to " << c.h;
  }
  // Here the height stays the same and the width halves, so the row table is absent and the line
  // buffer present.
  MyBitmap picture{};
  picture.width = 10;
  picture.height = 3;
  StretchRows rows;
  ASSERT_EQ(BuildStretchRowTable(&row, &rows, &picture, 3), PICERR_OK);
  EXPECT_EQ(rows.table, nullptr);
  EXPECT_NE(rows.line, nullptr);
  // The step is in source columns per box column with 16 fraction bits: 10 / 5 = 2, held as 2 <<
  // 16.
  EXPECT_EQ(rows.x_step, 2u << 16);
}

TEST_F(PicturePaintTest, StretchedRowsAndColumns) {
  struct Case {
    const char* name;
    Grid picture;
    int w, h;
    Grid expected;
  };
  // Columns are picked, not blended: 4 to 2 takes columns 0 and 2, and 2 to 4 takes 0, 0, 1, 1. In
  // "both ways", 2 rows to 3 repeats source row 0 and draws row 1 once.
  const Case cases[] = {
      // Source row 0 fills box rows 0 to 2, source row 1 box row 3.
      {"2 rows to 4", {{kA}, {kB}}, 1, 4, {{kA}, {kA}, {kA}, {kB}}},
      // Source rows 1 and 3 are drawn; row 0 draws nothing, row 2 is skipped.
      {"4 rows to 2", {{kA}, {kB}, {kC}, {kD}}, 1, 2, {{kB}, {kD}}},
      {"2 columns to 4", {{kA, kB}}, 4, 1, {{kA, kA, kB, kB}}},
      {"4 columns to 2", {{kA, kB, kC, kD}}, 2, 1, {{kA, kC}}},
      {"same size", {{kA, kB}, {kC, kD}}, 2, 2, {{kA, kB}, {kC, kD}}},
      {"both ways", {{kA, kB, kC, kD}, {kE, kF, kA, kB}}, 2, 3, {{kA, kC}, {kA, kC}, {kE, kA}}},
  };
  for (const Case& c : cases) {
    // The cases share one place on the screen, so the ground has to be restored or an earlier,
    // larger result would show in the border.
    Fill(kGround);
    ASSERT_EQ(Stretch(PictureOf(c.picture), 50, 60, c.w, c.h), PICERR_OK) << c.name;
    EXPECT_TRUE(FrameShows(49, 59, Framed(c.expected))) << c.name;
  }
}

}  // namespace
