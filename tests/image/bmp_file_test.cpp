/*
 * Tests the BMP loader and writer, mostly on files built in memory. For loading, a test sets the
 * fields of a BmpFile, bytes() lays them out as a file, and the result goes through Loaded, which
 * holds the whole picture, or LoadRows, which records rows in the order they arrive. For writing,
 * TestPicture makes patterned pixels, SaveToFile saves them and reads the file back, and the bytes
 * are loaded again or compared at fixed offsets. The pixel mode in test_app::caps() is shared
 * state that the round-trip test changes and sets back to 0.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "gfx/image/picture_loaders.h"
#include "gfx/image/picture_types.h"
#include "image/loader_support.h"
#include "lumgui.h"
#include "support/temp_files.h"
#include "support/test_app.h"

namespace {

using loader_test::Bytes;
using loader_test::Loaded;
using loader_test::LoadRows;
using loader_test::V;

// A BMP file as a test writes it: the file header, a 40-byte (or longer)
// info header or a 12-byte core header, optional masks, the palette, a gap
// and the pixel bytes. The data offset is where the pixels start unless
// given.
struct BmpFile {
  // With these defaults and no palette the pixels start at byte 54: 14 bytes of file header and 40
  // of info header.
  int32_t width = 1;
  int32_t height = 1;
  int bits = 8;
  uint32_t compression = 0;
  uint32_t header_size = 40;
  std::vector<uint32_t> masks;  // written right after the 40 header bytes
  std::vector<ColorEntry> palette;
  int gap = 0;
  std::string pixels;
  // Changes only the number stored in the header. The pixel bytes stay where they are, so a test
  // can point the loader somewhere else.
  std::optional<uint32_t> data_offset;

  std::string bytes() const {
    const bool core = header_size == 12;
    const int entry = core ? 3 : 4;
    // Masks written past a 40-byte header lengthen it, while a longer header already contains
    // them. Three masks give 14 + 52 = 66 with a header size of 40, but 14 + 108 = 122 with a size
    // of 108. A core header ends at 26 instead, so the next line does not use this value for it.
    const uint32_t header_end = 14 + std::max<uint32_t>(header_size, 40 + uint32_t(masks.size()) * 4);
    const uint32_t start = (core ? 26 : header_end) + uint32_t(palette.size()) * entry + uint32_t(gap);
    const uint32_t offset = data_offset.value_or(start);
    Bytes b;
    // The file size is counted from the real start of the pixels, not from the stored offset, so
    // it stays true when data_offset is overridden.
    b.text("BM").u32(start + uint32_t(pixels.size())).u32(0).u32(offset).u32(header_size);
    if (core) {
      // The core header stores width and height in 16 bits, so larger or negative sizes cannot be
      // expressed with header_size 12.
      b.u16(uint32_t(width)).u16(uint32_t(height)).u16(1).u16(uint32_t(bits));
    } else {
      b.u32(uint32_t(width)).u32(uint32_t(height)).u16(1).u16(uint32_t(bits)).u32(compression);
      // The colours-used field is among these zeros even when a palette follows, so the header
      // does not tell the loader how many entries the file holds.
      b.u32(uint32_t(pixels.size())).u32(0).u32(0).u32(0).u32(0);
      for (uint32_t m : masks) b.u32(m);
      while (b.data.size() < header_end) b.u8(0);
    }
    for (const ColorEntry& c : palette) {
      b.u8(c.b).u8(c.g).u8(c.r);
      if (!core) b.u8(0);
    }
    // The filler is not zero, so a loader that starts reading inside the gap produces 0x77 bytes
    // and not a plausible black pixel.
    b.data.append(size_t(gap), '\x77');
    return b.data + pixels;
  }
};

// The three channels of an entry follow different rules, so swapped channels show up. Entry 2 is
// red 2, green 253, blue 6. Values wrap at 8 bits, so count may go past 256.
std::vector<ColorEntry> GreyPalette(int count) {
  std::vector<ColorEntry> p;
  for (int i = 0; i < count; ++i) p.push_back({uint8_t(i), uint8_t(255 - i), uint8_t(i * 3), 0});
  return p;
}

// ---- Headers, palettes and plain rows ---------------------------------------------------------

TEST(BmpFile, PlainRowsAreStoredBottomUpAndHandedOverTopFirst) {
  BmpFile f;
  f.width = 3;
  f.height = 2;
  f.palette = GreyPalette(4);
  // Three 8-bit pixels are padded to 4 bytes per row, which makes the fourth and eighth bytes
  // padding. The first four bytes become row 1 of the picture.
  f.pixels = std::string("\x03\x02\x01\x00\x01\x02\x03\x00", 8);  // the file's first row is the bottom one
  const std::string bytes = f.bytes();
  Loaded whole(bytes, "bmp");
  ASSERT_EQ(whole.result(), PICERR_OK);
  const MyBitmap& p = whole.picture();
  EXPECT_EQ(p.width, 3);
  EXPECT_EQ(p.height, 2);
  EXPECT_EQ(p.depth, 8);
  EXPECT_EQ(p.pitch, 4);
  EXPECT_EQ(p.frames, 1u);
  EXPECT_EQ(p.flags, uint32_t(PICFLAG_FLOW_DOWN | PICORDER_BGR | PICFLAG_RGB3));
  EXPECT_EQ(whole.row(0, 3), V({1, 2, 3}));
  EXPECT_EQ(whole.row(1, 3), V({3, 2, 1}));
  EXPECT_EQ(whole.palette()[2].r, 2);
  EXPECT_EQ(whole.palette()[2].g, 253);
  EXPECT_EQ(whole.palette()[2].b, 6);
  // Entry 4 would lie where the pixel bytes 03 02 01 begin, and reading it as a colour would give
  // red 1. The expected 0xEE shows that the loader stopped at the four entries present.
  EXPECT_EQ(whole.palette()[4].r, 0xEE);  // past the file's palette

  // Row delivery follows the file, so row 1 comes first. The bytes are indexed by arrival and not
  // by row number, which is why bytes[0] holds the bottom row.
  auto rows = LoadRows(bytes, "bmp", 3);
  ASSERT_TRUE(rows.started);
  EXPECT_EQ(rows.result, PICERR_OK);
  EXPECT_EQ(rows.order, (std::vector<int>{1, 0}));
  EXPECT_EQ(rows.bytes[0], V({3, 2, 1}));
}

// The palette starts at byte 26 and takes 9 bytes, so entry 2 is at 26 + 6 = 32. Stepping by four
// bytes would look for it at 34 and get wrong colours.
TEST(BmpFile, CoreHeaderReadsAPaletteOfThreeByteEntries) {
  BmpFile f;
  f.header_size = 12;
  f.width = 2;
  f.bits = 8;
  f.palette = GreyPalette(3);
  f.pixels = std::string("\x02\x01\x00\x00", 4);
  Loaded loaded(f.bytes(), "bmp");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  EXPECT_EQ(loaded.row(0, 2), V({2, 1}));
  EXPECT_EQ(loaded.palette()[2].g, 253);
  EXPECT_EQ(loaded.palette()[2].b, 6);
  EXPECT_EQ(loaded.palette()[3].r, 0xEE);
}

TEST(BmpFile, SixteenBitPixelsWidenTo555WithPaddingAfterOddRows) {
  BmpFile f;
  f.width = 3;
  f.height = 2;
  f.bits = 16;
  // Each 3-pixel row takes 8 bytes; 0x7FFF is white, 0x001F blue, 0x7C00 red.
  f.pixels = Bytes().u16(0x7C00).u16(0x001F).u16(0x03E0).u16(0xAAAA).u16(0x7FFF).u16(0).u16(0x7FFF).u16(0xAAAA).data;
  Loaded loaded(f.bytes(), "bmp");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  EXPECT_EQ(loaded.picture().depth, 24);
  EXPECT_EQ(loaded.picture().pitch, 12);
  // Row 0 is the second row of the file: white, black, white. A full 5-bit channel becomes 31 << 3
  // = 0xF8, with the low three bits left at zero.
  EXPECT_EQ(loaded.row(0, 9), V({0xF8, 0xF8, 0xF8, 0, 0, 0, 0xF8, 0xF8, 0xF8}));
  // Bytes are in blue, green, red order, so 0x7C00 gives 0, 0, 0xF8. The 0xAAAA padding must not
  // appear in either row.
  EXPECT_EQ(loaded.row(1, 9), V({0, 0, 0xF8, 0xF8, 0, 0, 0, 0xF8, 0}));
}

TEST(BmpFile, UnknownCompressionFailsTheLoad) {
  BmpFile f;
  // The other tests load files with the values 0 to 3. An unsupported one gives PICERR_NO_DC,
  // unlike a refused size or offset, which gives PICERR_INIT.
  f.compression = 4;
  f.pixels = std::string(4, '\0');
  Loaded loaded(f.bytes(), "bmp");
  EXPECT_EQ(loaded.result(), PICERR_NO_DC);
}

TEST(BmpFile, CheckWantsBM) {
  // The one-byte case makes sure that a stream ending before the second letter is turned down as
  // well.
  for (const auto& [data, accepted] : {std::pair<std::string, bool>{"BM", true}, {"BA", false}, {"B", false}}) {
    RWStream s{};
    GUI_InitMemRW(&s, const_cast<char*>(data.data()), data.size());
    EXPECT_EQ(CheckBitmapType(&s) == FindBitmapFileType("bmp"), accepted) << data;
  }
}

// ---- Run-length rows -----------------------------------------------------------------------

TEST(BmpFile, Rle8RunsLiteralsAndEndCodes) {
  BmpFile f;
  f.width = 6;
  f.height = 2;
  f.compression = 1;
  // A run of three 5s, a literal of 1 2 3 with its padding byte, end of
  // line; then end of bitmap in the next row.
  f.pixels = std::string("\x03\x05\x00\x03\x01\x02\x03\x00\x00\x00\x00\x01", 12);
  const std::string bytes = f.bytes();
  Loaded loaded(bytes, "bmp");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  // The first codes fill the bottom row: 5 5 5 from the run, then 1 2 3 from the literal.
  EXPECT_EQ(loaded.row(1, 6), V({5, 5, 5, 1, 2, 3}));
  EXPECT_EQ(loaded.row(0, 6), V({0, 0, 0, 0, 0, 0}));
  // The end of bitmap comes before the top row has any pixels, yet that row is still handed over,
  // so a caller gets as many rows as the height says.
  auto rows = LoadRows(bytes, "bmp", 6);
  EXPECT_EQ(rows.result, PICERR_OK);
  EXPECT_EQ(rows.order, (std::vector<int>{1, 0}));
}

TEST(BmpFile, Rle4RunsAlternateNibblesAndLiteralsComeInWords) {
  BmpFile f;
  f.width = 12;
  f.height = 1;
  f.bits = 4;
  f.compression = 2;
  // Runs (5, 0x12) and (2, 0x34), a literal of 5 pixels in two words, end of bitmap.
  f.pixels = std::string("\x05\x12\x02\x34\x00\x05\x56\x78\x90\x00\x00\x01", 12);
  Loaded loaded(f.bytes(), "bmp");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  // 1 2 1 2 1 | 3 4 | 5 6 7 8 9
  EXPECT_EQ(loaded.row(0, 6), V({0x12, 0x12, 0x13, 0x45, 0x67, 0x89}));
}

// Codes that reach past the row write nothing beyond it and fail the load.
// One row of width 4 leaves no slack in either buffer.
TEST(BmpFile, RunLengthCodesPastTheRowAreClippedAndFail) {
  struct Case {
    const char* name;
    int bits;
    std::string codes;
    // At 4 bits the four pixels fill only 2 of these bytes. The other two must stay zero, so
    // clipping has to happen at the width and not at the end of the padded row.
    std::vector<uint8_t> row;  // the row's 4 bytes
  };
  // In the first case two 1s leave room for two of the ten 7s. The delta case moves 9 pixels right
  // from column 1, past the row. The "no end" case fills the row exactly and fails only because no
  // end code follows.
  const Case cases[] = {
      {"rle8 run", 8, std::string("\x02\x01\x0A\x07\x00\x00", 6), {1, 1, 7, 7}},
      {"rle8 literal", 8, std::string("\x01\x01\x00\x07\x09\x09\x09\x09\x09\x09\x09\x00\x00\x00", 14), {1, 9, 9, 9}},
      {"rle8 delta", 8, std::string("\x01\x03\x00\x02\x09\x00\x00\x00", 8), {3, 0, 0, 0}},
      {"rle8 no end", 8, std::string("\x04\x02", 2), {2, 2, 2, 2}},
      {"rle4 run", 4, std::string("\xFF\x12\x00\x00", 4), {0x12, 0x12, 0, 0}},
      {"rle4 literal", 4, std::string("\x00\x09\x12\x34\x56\x78\x9A\x00\x00\x00", 10), {0x12, 0x34, 0, 0}},
  };
  for (const Case& c : cases) {
    BmpFile f;
    f.width = 4;
    f.bits = c.bits;
    f.compression = c.bits == 8 ? 1 : 2;
    f.pixels = c.codes;
    const std::string bytes = f.bytes();
    const int row_bytes = int(c.row.size());
    Loaded whole(bytes, "bmp");
    EXPECT_EQ(whole.result(), PICERR_NO_DC) << c.name;
    // The row is checked although the load failed: what was decoded before the bad code stays in
    // the picture.
    EXPECT_EQ(whole.row(0, row_bytes), c.row) << c.name;
    EXPECT_EQ(LoadRows(bytes, "bmp", row_bytes).result, PICERR_NO_DC) << c.name;
  }
}

// The codes themselves are good for 8 bits, a run of four 1s and an end of bitmap, so only the
// pairing of compression 1 with 1-bit pixels can cause the failure.
TEST(BmpFile, RunLengthCodesMustMatchTheBitCount) {
  BmpFile f;
  f.width = 4;
  f.bits = 1;
  f.compression = 1;
  f.pixels = std::string("\x04\x01\x00\x01", 4);
  EXPECT_EQ(Loaded(f.bytes(), "bmp").result(), PICERR_NO_DC);
}

// ---- Sizes, offsets and masks ---------------------------------------------------------------

TEST(BmpFile, SizesThatCannotBeHeldAreRefused) {
  struct Case {
    const char* name;
    int32_t width, height;
    int bits;
  };
  // The first two sizes are dangerous because they wrap: 0x10000 x 0x10000 x 4 bytes is 2^34 and
  // 0x40000000 x 4 is 2^32, and both are 0 in 32 bits. The next two do not wrap but are still too
  // large. INT32_MIN has no positive counterpart in 32 bits, so it cannot be turned into a
  // top-down height.
  const Case cases[] = {
      {"product past 32 bits", 0x10000, 0x10000, 32},
      {"row past int", 0x40000000, 1, 32},
      {"wider than any picture", 100000, 1, 8},
      {"larger than any picture", 16384, 16384, 8},
      {"negative width", -5, 2, 8},
      {"no width", 0, 2, 8},
      {"no height", 2, 0, 8},
      {"most negative height", 2, INT32_MIN, 8},
      {"bit count 7", 2, 2, 7},
  };
  for (const Case& c : cases) {
    BmpFile f;
    f.width = c.width;
    f.height = c.height;
    f.bits = c.bits;
    // This is more than enough data for the 2 x 2 cases, so those are refused for their header
    // values and not for missing pixels.
    f.pixels = std::string(64, '\0');
    EXPECT_EQ(Loaded(f.bytes(), "bmp").result(), PICERR_INIT) << c.name;
  }
}

TEST(BmpFile, NegativeHeightMeansRowsTopDown) {
  BmpFile f;
  f.width = 2;
  // The sign gives only the row order. The picture reports height 3, and the first row of the file
  // is row 0 both in the whole picture and in row delivery.
  f.height = -3;
  f.pixels = std::string("\x01\x01\x00\x00\x02\x02\x00\x00\x03\x03\x00\x00", 12);
  const std::string bytes = f.bytes();
  Loaded loaded(bytes, "bmp");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  EXPECT_EQ(loaded.picture().height, 3);
  for (int y = 0; y < 3; ++y) EXPECT_EQ(loaded.row(y, 2), V({y + 1, y + 1})) << y;
  EXPECT_EQ(LoadRows(bytes, "bmp", 2).order, (std::vector<int>{0, 1, 2}));
}

TEST(BmpFile, PixelsAreReadFromTheDataOffset) {
  BmpFile f;
  f.width = 1;
  f.bits = 24;
  f.palette = GreyPalette(2);  // a 24-bit file may carry colours; they are read past
  // The pixels start at 54 + 8 + 10 = 72. Reading straight after the header would return palette
  // bytes, and reading after the palette would return 0x77.
  f.gap = 10;
  f.pixels = std::string("\x11\x22\x33\x00", 4);
  Loaded loaded(f.bytes(), "bmp");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  EXPECT_EQ(loaded.row(0, 3), V({0x11, 0x22, 0x33}));
}

TEST(BmpFile, PaletteLongerThan256EntriesFillsOnly256) {
  BmpFile f;
  f.width = 2;
  // The file has 44 entries more than an 8-bit picture can use. The loader must pass over them to
  // reach the pixels at 54 + 1200 = 1254, without writing them to the palette.
  f.palette = GreyPalette(300);
  f.pixels = std::string("\xFF\x07\x00\x00", 4);
  Loaded loaded(f.bytes(), "bmp");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  EXPECT_EQ(loaded.row(0, 2), V({0xFF, 0x07}));
  EXPECT_EQ(loaded.palette()[255].r, 255);
  EXPECT_EQ(loaded.palette()[255].g, 0);
}

TEST(BmpFile, DataOffsetInsideTheHeadersIsRefused) {
  // The headers end at byte 54, so 53 is the highest offset that still falls inside them.
  for (uint32_t offset : {0u, 20u, 53u}) {
    BmpFile f;
    f.data_offset = offset;
    f.pixels = std::string(4, '\0');
    EXPECT_EQ(Loaded(f.bytes(), "bmp").result(), PICERR_INIT) << offset;
  }
}

// Masks follow the first 40 header bytes, inside a longer header or after a
// 40-byte one; only green tells 5-6-5 from 5-5-5.
TEST(BmpFile, BitFieldMasksFollowTheFortyByteHeader) {
  struct Case {
    const char* name;
    uint32_t header_size;
    uint32_t green;
    uint8_t expected_green;
  };
  const Case cases[] = {
      {"565 after a 40-byte header", 40, 0x07E0, 0xFC},
      {"555 after a 40-byte header", 40, 0x03E0, 0xF8},
      {"565 inside a 108-byte header", 108, 0x07E0, 0xFC},
  };
  for (const Case& c : cases) {
    BmpFile f;
    f.header_size = c.header_size;
    f.bits = 16;
    f.compression = 3;
    // Red moves with green, as its mask starts at bit 11 in 5-6-5 and at bit 10 in 5-5-5.
    f.masks = {c.green == 0x07E0 ? 0xF800u : 0x7C00u, c.green, 0x001F};
    f.gap = 6;
    // With every bit set, each channel shows its width: six bits of green give 63 << 2 = 0xFC,
    // five give 31 << 3 = 0xF8. The second value is row padding.
    f.pixels = Bytes().u16(0xFFFF).u16(0).data;
    Loaded loaded(f.bytes(), "bmp");
    ASSERT_EQ(loaded.result(), PICERR_OK) << c.name;
    EXPECT_EQ(loaded.row(0, 3), V({0xF8, c.expected_green, 0xF8})) << c.name;
  }
}

TEST(BmpFile, DataEndingEarlyLeavesTheRowsNotReachedBlack) {
  BmpFile f;
  f.width = 2;
  f.height = 3;
  f.pixels = std::string("\x05\x06\x00\x00\x07", 5);  // the bottom row and one byte
  Loaded loaded(f.bytes(), "bmp");
  // Plain rows that run out of data still load with PICERR_OK, unlike run-length data without its
  // end code. The lone byte 7 reaches row 1 and the rest of that row stays 0.
  ASSERT_EQ(loaded.result(), PICERR_OK);
  EXPECT_EQ(loaded.row(2, 2), V({5, 6}));
  EXPECT_EQ(loaded.row(1, 2), V({7, 0}));
  EXPECT_EQ(loaded.row(0, 2), V({0, 0}));
}

// ---- The writer ----------------------------------------------------------------------------

// A picture of the depth with a pixel pattern that differs in every byte.
struct TestPicture {
  // This points into the vector below, so a copied TestPicture would still refer to the pixels of
  // the original.
  MyBitmap picture{};
  std::vector<uint8_t> pixels;
  std::vector<ColorEntry> palette = GreyPalette(256);

  TestPicture(int width, int height, int depth) {
    int pitch = 0;
    const int bytes_per_pixel = depth <= 8 ? 1 : depth <= 16 ? 2 : depth / 8;
    // Adding 3 and clearing the two low bits rounds up to a multiple of 4. Width 5 at 4 bits needs
    // 3 bytes and gets 4; width 3 at 24 bits needs 9 and gets 12.
    pitch = depth == 4 ? ((width + 1) / 2 + 3) & ~3 : (width * bytes_per_pixel + 3) & ~3;
    pixels.resize(size_t(pitch * height));
    // The multiplier is odd, so the values repeat only after 256 bytes. The first ones are 11, 48
    // and 85.
    for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = uint8_t(i * 37 + 11);
    picture.width = width;
    picture.height = height;
    picture.depth = uint8_t(depth);
    picture.pitch = pitch;
    picture.frames = 1;
    picture.pixels = pixels.data();
  }
};

// The colour a 15/16/24/32-bit pixel gets in the 24-bit file, blue first.
std::vector<uint8_t> ExpectedBgr(const uint8_t* p, int depth, bool sixteen_is_555) {
  // The fourth byte of a 32-bit pixel is dropped, as the file has no place for it.
  if (depth >= 24) return {p[0], p[1], p[2]};
  const unsigned v = p[0] | p[1] << 8;
  // The low bits are filled with ones here, while the loader leaves them zero for 16-bit files.
  // The first test pixel, bytes 11 and 48, is 0x300B: as 5-5-5 it gives 95, 7, 103 and as 5-6-5 it
  // gives 95, 3, 55.
  if (depth == 15 || sixteen_is_555)
    return {uint8_t((v & 0x1F) << 3 | 7), uint8_t(((v >> 5) & 0x1F) << 3 | 7), uint8_t(((v >> 10) & 0x1F) << 3 | 7)};
  return {uint8_t((v & 0x1F) << 3 | 7), uint8_t(((v >> 5) & 0x3F) << 2 | 3), uint8_t((v >> 11) << 3 | 7)};
}

std::string SaveToFile(TestPicture& t, const testsupport::TempDir& dir) {
  const std::string path = dir.file("saved.bmp");
  EXPECT_EQ(SaveMyBitmapToFile(&t.picture, t.palette.data(), path.c_str()), PICERR_OK);
  // A file that cannot be read becomes an empty string, so the caller's own checks fail.
  return testsupport::read_file(path).value_or("");
}

TEST(BmpWriter, SavedPicturesLoadWithTheSamePixels) {
  testsupport::TempDir dir;
  for (int pixel_mode : {3, 2}) {
    // Depth 16 does not say how its bits are split. Mode 2 makes the writer take such pixels as
    // 5-5-5, mode 3 as 5-6-5.
    test_app::caps().pixel_mode = uint8_t(pixel_mode);
    // Odd widths force row padding and, at 4 bits, a last byte of which only half is used.
    for (auto [width, height] : {std::pair{4, 4}, {3, 3}, {5, 2}}) {
      for (int depth : {4, 8, 15, 16, 24, 32}) {
        SCOPED_TRACE(testing::Message() << width << "x" << height << " depth " << depth << " mode " << pixel_mode);
        TestPicture t(width, height, depth);
        Loaded loaded(SaveToFile(t, dir), "bmp");
        ASSERT_EQ(loaded.result(), PICERR_OK);
        const MyBitmap& p = loaded.picture();
        EXPECT_EQ(p.width, width);
        EXPECT_EQ(p.height, height);
        EXPECT_EQ(p.depth, depth <= 8 ? depth : 24);
        for (int y = 0; y < height; ++y) {
          const uint8_t* from = t.pixels.data() + y * t.picture.pitch;
          if (depth <= 8) {
            // Whole bytes are compared, so at odd widths the unused half of the last 4-bit byte
            // must survive as well.
            const int bytes = depth == 4 ? (width + 1) / 2 : width;
            EXPECT_EQ(loaded.row(y, bytes), std::vector<uint8_t>(from, from + bytes)) << "row " << y;
            continue;
          }
          const int bytes_per_pixel = depth <= 16 ? 2 : depth / 8;
          std::vector<uint8_t> expected;
          for (int x = 0; x < width; ++x) {
            auto bgr = ExpectedBgr(from + x * bytes_per_pixel, depth, pixel_mode == 2);
            expected.insert(expected.end(), bgr.begin(), bgr.end());
          }
          EXPECT_EQ(loaded.row(y, 3 * width), expected) << "row " << y;
        }
        if (depth <= 8)
          for (int i = 0; i < 1 << depth; ++i) {
            EXPECT_EQ(loaded.palette()[size_t(i)].r, t.palette[size_t(i)].r) << i;
            EXPECT_EQ(loaded.palette()[size_t(i)].g, t.palette[size_t(i)].g) << i;
            EXPECT_EQ(loaded.palette()[size_t(i)].b, t.palette[size_t(i)].b) << i;
          }
      }
    }
  }
  // The setting outlives this test, so it goes back to 0 for those that run later in the same
  // process.
  test_app::caps().pixel_mode = 0;
}

TEST(BmpWriter, HeadersOfA24BitFile) {
  testsupport::TempDir dir;
  TestPicture t(10, 2, 24);
  const std::string file = SaveToFile(t, dir);
  ASSERT_EQ(file.size(), 118u);  // a 54-byte header and two rows of 32 bytes
  const auto u32 = [&](size_t at) {
    // The casts to uint8_t stop a byte of 0x80 or more from being sign-extended into the higher
    // bits. The top byte becomes uint32_t before the shift because 24 places could overflow an
    // int.
    return uint32_t(uint8_t(file[at]) | uint8_t(file[at + 1]) << 8 | uint8_t(file[at + 2]) << 16 |
                    uint32_t(uint8_t(file[at + 3])) << 24);
  };
  EXPECT_EQ(file.substr(0, 2), "BM");
  EXPECT_EQ(u32(2), 118u);
  EXPECT_EQ(u32(10), 54u);
  EXPECT_EQ(u32(14), 40u);
  EXPECT_EQ(u32(18), 10u);
  EXPECT_EQ(u32(22), 2u);
  // The bit count is a 16-bit field, so the mask removes the half of the compression field that is
  // read along with it.
  EXPECT_EQ(u32(28) & 0xFFFF, 24u);
  EXPECT_EQ(u32(34), 64u);
  EXPECT_EQ(u32(46), 0u);
  // The picture's last row comes first, padded with zeros.
  EXPECT_EQ(file.substr(54, 30), std::string(reinterpret_cast<const char*>(t.pixels.data()) + 32, 30));
  // The source row has 1 and 38 in its two padding bytes, so zeros here show that the writer pads
  // by itself and does not copy whole source rows.
  EXPECT_EQ(file.substr(84, 2), std::string(2, '\0'));
}

TEST(BmpWriter, DepthsItCannotWriteAreRefused) {
  testsupport::TempDir dir;
  TestPicture t(4, 4, 1);
  EXPECT_EQ(SaveMyBitmapToFile(&t.picture, t.palette.data(), dir.file("one.bmp").c_str()), PICERR_BAD_DEPTH);
  TestPicture empty(4, 4, 8);
  // With no pixels there is nothing to save, and this gets a different error from a depth that
  // cannot be written.
  empty.picture.pixels = nullptr;
  EXPECT_EQ(SaveMyBitmapToFile(&empty.picture, nullptr, dir.file("empty.bmp").c_str()), PICERR_CANNOT_SAVE);
}

// A disk that is full (writes through a link to /dev/full fail once the
// stream's buffer is flushed, or only at the close for a small file) and a
// memory stream too short for the file: the save answers an error, never
// success over a cut-short file.
TEST(BmpWriter, AFailedWriteOrCloseFailsTheSave) {
  testsupport::TempDir dir;
  const std::string full = dir.file("full.bmp");
  if (symlink("/dev/full", full.c_str()) != 0 || access("/dev/full", W_OK) != 0) GTEST_SKIP() << "no /dev/full";
  const struct { int width, height, depth; } pictures[] = {{64, 64, 8}, {1, 1, 4}, {10, 2, 24}, {300, 300, 32}};
  for (const auto& c : pictures) {
    TestPicture t(c.width, c.height, c.depth);
    EXPECT_EQ(SaveMyBitmapToFile(&t.picture, t.palette.data(), full.c_str()), PICERR_CANNOT_WRITE)
        << c.width << "x" << c.height << " depth " << c.depth;
  }

  // 8-bit 4 x 2: 54 header bytes, 1024 of palette, two rows of 4.
  TestPicture t(4, 2, 8);
  std::vector<uint8_t> memory(1086);
  // The sizes stop the save inside the file header, right after the headers, inside the palette,
  // right before the rows and one byte short of the end.
  for (size_t size : {size_t(10), size_t(54), size_t(500), size_t(1078), size_t(1085)}) {
    RWStream stream{};
    GUI_InitMemRW(&stream, memory.data(), size);
    EXPECT_EQ(SaveBMP(&stream, &t.picture, t.palette.data()), PICERR_CANNOT_WRITE) << size << " bytes";
  }
  RWStream stream{};
  GUI_InitMemRW(&stream, memory.data(), memory.size());
  // The full 1086 bytes succeed with the same picture, so the failures above come from the
  // stream's size alone.
  EXPECT_EQ(SaveBMP(&stream, &t.picture, t.palette.data()), PICERR_OK);
}

}  // namespace
