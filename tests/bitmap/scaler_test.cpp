// The row scalers: which source pixel each destination pixel shows, how
// often rows are built, and the order rows come in.
#include <gtest/gtest.h>

#include <vector>

#include "bitmap/bitmap_support.h"

namespace {

// Records every call; hands out one line buffer.
struct Recorder {
  int bytes;
  // One buffer serves all rows, so each newly built row overwrites the one before. PutLine
  // therefore has to copy the values out during the call.
  std::vector<uint8_t> line;
  std::vector<int> built;                   // rows asked for by get-line
  std::vector<int> put;                     // rows handed to put-line
  std::vector<std::vector<uint32_t>> rows;  // what put-line saw, by call

  Recorder(int width, int bytes) : bytes(bytes), line(size_t(width) * bytes) {}

  static void* GetLine(void* context, int row) {
    auto* r = static_cast<Recorder*>(context);
    r->built.push_back(row);
    return r->line.data();
  }
  static void PutLine(void* context, const void* line, int row) {
    auto* r = static_cast<Recorder*>(context);
    r->put.push_back(row);
    // The values start at zero and only the pixel's own bytes are copied in, so the unused high
    // bytes stay clear and the result compares directly with ByteCode.
    std::vector<uint32_t> values(r->line.size() / r->bytes);
    for (size_t i = 0; i < values.size(); ++i)
      std::memcpy(&values[i], static_cast<const uint8_t*>(line) + i * r->bytes, r->bytes);
    r->rows.push_back(values);
  }
};

TEST(BitmapScaler, ColumnsAreSampledByTruncationForEveryPixelSize) {
  struct Case {
    int source_width, width;
    std::vector<int> columns;
  };
  // For 3 to 7 the 16.16 step is 196608 / 7 = 28086. Column 2 gives 56172, still below 65536 and
  // so source 0; column 3 gives 84258, source 1; column 5 gives 140430, source 2.
  const Case cases[] = {{4, 2, {0, 2}}, {2, 4, {0, 0, 1, 1}}, {3, 7, {0, 0, 0, 1, 1, 2, 2}}, {5, 5, {0, 1, 2, 3, 4}}};
  for (int bytes = 1; bytes <= 4; ++bytes)
    for (const Case& c : cases) {
      TestBitmap source(c.source_width, 1, bytes, ByteCode);
      Recorder r(c.width, bytes);
      ASSERT_TRUE(BitmapDDAScaler(&r, &source.bitmap, c.width, 1, Recorder::GetLine, Recorder::PutLine));
      ASSERT_EQ(r.rows.size(), 1u);
      std::vector<uint32_t> expected;
      for (int column : c.columns) expected.push_back(ByteCode(column, 0));
      EXPECT_EQ(r.rows[0], expected) << bytes << " bytes, " << c.source_width << " to " << c.width;
    }
}

TEST(BitmapScaler, EachDistinctSourceRowIsBuiltOnce) {
  TestBitmap source(2, 3, 4, ByteCode);
  Recorder r(2, 4);
  ASSERT_TRUE(BitmapDDAScaler(&r, &source.bitmap, 2, 7, Recorder::GetLine, Recorder::PutLine));
  // GetLine receives destination rows, not source rows: 0, 3 and 5 are where the source row
  // changes. The rows between are put again from the line already built.
  EXPECT_EQ(r.built, (std::vector<int>{0, 3, 5}));
  EXPECT_EQ(r.put, (std::vector<int>{0, 1, 2, 3, 4, 5, 6}));
  const int source_rows[] = {0, 0, 0, 1, 1, 2, 2};
  for (int i = 0; i < 7; ++i)
    EXPECT_EQ(r.rows[i], (std::vector<uint32_t>{ByteCode(0, source_rows[i]), ByteCode(1, source_rows[i])}))
        << "row " << i;
}

TEST(BitmapScaler, SecondScalerWorksFromTheBottomRowUp) {
  TestBitmap source(2, 3, 2, ByteCode);
  Recorder r(2, 2);
  ASSERT_TRUE(BitmapDDAScaler2(&r, &source.bitmap, 2, 7, Recorder::GetLine, Recorder::PutLine));
  EXPECT_EQ(r.put, (std::vector<int>{6, 5, 4, 3, 2, 1, 0}));
  // Counting calls from the bottom, the source row changes at k = 0, 3 and 5, which are
  // destination rows 6, 3 and 1.
  EXPECT_EQ(r.built, (std::vector<int>{6, 3, 1}));
  // Destination row 6 - k shows source row 2 - floor(k * 3 / 7).
  const int source_rows[] = {2, 2, 2, 1, 1, 0, 0};
  for (int k = 0; k < 7; ++k) EXPECT_EQ(r.rows[k][0], ByteCode(0, source_rows[k])) << "call " << k;
}

TEST(BitmapScaler, EmptyDestinations) {
  TestBitmap source(4, 4, 4, ByteCode);
  for (auto [w, h] : {std::pair{0, 4}, std::pair{4, 0}, std::pair{-1, 4}}) {
    Recorder r(4, 4);
    EXPECT_FALSE(BitmapDDAScaler(&r, &source.bitmap, w, h, Recorder::GetLine, Recorder::PutLine));
    // The two scalers answer an empty or negative size differently, FALSE from the first and TRUE
    // from this one, but neither calls back.
    EXPECT_TRUE(BitmapDDAScaler2(&r, &source.bitmap, w, h, Recorder::GetLine, Recorder::PutLine));
    EXPECT_TRUE(r.built.empty());
    EXPECT_TRUE(r.put.empty());
  }
}

TEST(BitmapScaler, OtherPixelSizesAreLeftAlone) {
  TestBitmap source(4, 4, 4, ByteCode);
  source.bitmap.bytes_per_pixel = 5;
  Recorder r(4, 4);
  // TRUE does not promise that any row was delivered: a pixel size outside 1 to 4 ends without a
  // single PutLine.
  EXPECT_TRUE(BitmapDDAScaler(&r, &source.bitmap, 2, 2, Recorder::GetLine, Recorder::PutLine));
  EXPECT_TRUE(r.put.empty());
}

TEST(ScaleBitmap, ScalesIntoTheDestinationsOwnRows) {
  TestBitmap source(3, 2, 3, ByteCode);
  TestBitmap destination(7, 5, 3, [](int, int) { return 0; });
  ASSERT_TRUE(ScaleBitmap(&destination.bitmap, &source.bitmap));
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 7; ++x) {
      const int sx = int((int64_t(x) * ((3 << 16) / 7)) >> 16), sy = int((int64_t(y) * ((2 << 16) / 5)) >> 16);
      ASSERT_EQ(destination.Get(x, y), ByteCode(sx, sy)) << x << "," << y;
    }
  EXPECT_EQ(destination.storage.back(), 0) << "nothing past the last row";
}

// A destination that is a window of a wider picture: the picture round the
// window keeps its pixels, for every pixel size.
TEST(ScaleBitmap, AWindowOfAWiderPictureLeavesTheRestAlone) {
  // Values run from 192 to 251, so they fit the one-byte case and cannot be mistaken for source
  // pixels, which are at most 0x12.
  const auto around = [](int x, int y) { return uint32_t(0xC0 + 10 * y + x); };
  constexpr int kLeft = 3, kTop = 2, kWidth = 4, kHeight = 3;
  for (int bytes = 1; bytes <= 4; ++bytes) {
    TestBitmap source(2, 2, bytes, ByteCode);
    TestBitmap picture(10, 6, bytes, around);
    // The copied record shares the picture's pixels and keeps its pitch, so stepping down a row
    // still skips a full row of the wide picture.
    Bitmap window = picture.bitmap;
    window.pixels += size_t(kTop) * window.pitch + size_t(kLeft) * bytes;
    window.width = kWidth;
    window.height = kHeight;
    ASSERT_TRUE(ScaleBitmap(&window, &source.bitmap));
    for (int y = 0; y < 6; ++y)
      for (int x = 0; x < 10; ++x) {
        const bool in = x >= kLeft && x < kLeft + kWidth && y >= kTop && y < kTop + kHeight;
        // Rows go from 2 to 3 with a step of 43690: rows 0 and 1 show source 0, and row 2 reaches
        // 87380, source 1.
        const uint32_t expected = in ? ByteCode((x - kLeft) / 2, (y - kTop) * 2 / 3) : around(x, y);
        ASSERT_EQ(picture.Get(x, y), expected) << bytes << " bytes, " << x << "," << y;
      }
  }
}

TEST(ScaleBitmap, RefusesDifferentPixelSizesAndSkipsEmptyDestinations) {
  TestBitmap source(3, 2, 4, ByteCode);
  TestBitmap narrow(3, 2, 2, [](int, int) { return 7; });
  EXPECT_FALSE(ScaleBitmap(&narrow.bitmap, &source.bitmap));
  EXPECT_EQ(narrow.Get(0, 0), 7u);
  TestBitmap empty(3, 2, 4, [](int, int) { return 7; });
  // Only the record's width changes; the storage still holds 3 x 2 pixels, so the check below can
  // read one.
  empty.bitmap.width = 0;
  EXPECT_TRUE(ScaleBitmap(&empty.bitmap, &source.bitmap));
  EXPECT_EQ(empty.Get(0, 0), 7u);
}

}  // namespace
