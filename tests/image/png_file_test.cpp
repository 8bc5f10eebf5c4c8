/*
 * Builds small PNG files in memory with libpng's writer and checks what the picture loader makes
 * of them: result code, depth, pitch, flags and pixel bytes. A test fills in a PngFile, turns it
 * into a byte string with bytes(), and passes that string to Loaded, LoadRows or a memory stream.
 * Nothing touches the disk, so damaged files are made simply by editing or cutting the string.
 * Random pixels come from fixed seeds, which keeps the runs repeatable.
 */
#include <gtest/gtest.h>

#include <png.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gfx/image/picture_types.h"
#include "image/loader_support.h"
#include "lumgui.h"
#include "support/allocation_watch.h"

namespace {

using loader_test::Loaded;
using loader_test::LoadRows;

// A PNG written by libpng into memory. Rows are given packed as the colour
// type and bit depth store them (16-bit samples big-endian).
struct PngFile {
  // The size must agree with rows: libpng gets bare row pointers without lengths, so there must be
  // at least height rows, each long enough for width pixels.
  int width = 1, height = 1;
  int color_type = PNG_COLOR_TYPE_RGB;
  int bit_depth = 8;
  bool interlaced = false;
  std::vector<png_color> palette;
  std::vector<png_byte> palette_alpha;  // a transparency chunk for palette images
  std::vector<std::vector<uint8_t>> rows;

  // Gathers the row pointers, describes the picture to libpng and lets it write everything into
  // out. A libpng error is recorded as a test failure and gives an empty string.
  std::string bytes() const {
    std::string out;
    std::vector<png_bytep> pointers;
    // The cast only satisfies libpng's signature. The pointers lead into rows, which must stay
    // unchanged until the write is over.
    for (const auto& row : rows) pointers.push_back(const_cast<png_bytep>(row.data()));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by a long jump back to this point; without a jump target its default
    // handling would abort the test program.
    if (setjmp(png_jmpbuf(png))) {
      png_destroy_write_struct(&png, &info);
      ADD_FAILURE() << "libpng could not write the test picture";
      return "";
    }
    // The lambda captures nothing because libpng needs a plain function pointer, so the target
    // string travels as the I/O pointer. Output arrives in pieces and is appended.
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, size_t length) {
          static_cast<std::string*>(png_get_io_ptr(p))->append(reinterpret_cast<const char*>(data), length);
        },
        nullptr);
    // The header is set before the palette because libpng checks the palette's length against the
    // colour type and bit depth given here.
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), bit_depth, color_type,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (!palette.empty()) png_set_PLTE(png, info, palette.data(), int(palette.size()));
    // This list may be shorter than the palette. The last argument is the single transparent
    // colour of grey and RGB pictures, not used here.
    if (!palette_alpha.empty()) png_set_tRNS(png, info, palette_alpha.data(), int(palette_alpha.size()), nullptr);
    png_set_rows(png, info, pointers.data());
    // Writes header, image and end in one call. The identity transform keeps the rows as packed,
    // and for Adam7 libpng picks each pass out of the full rows itself.
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
  }
};

using Pixels = std::vector<uint8_t>;

TEST(PngFile, ColourTypesBecomeEightBitRgbOrRgba) {
  struct Case {
    const char* name;
    int color_type, bit_depth;
    std::vector<uint8_t> row;  // two pixels as stored
    int depth;
    Pixels expected;
  };
  // 16-bit samples keep just their high byte: 200, 1 must give 200, where scaling 0xC801 to eight
  // bits would round to 199. Shallow greys are stretched to the full range: 0x3F holds the samples
  // 3 and 15, which become 3 * 17 = 0x33 and 0xFF.
  const Case cases[] = {
      {"rgb", PNG_COLOR_TYPE_RGB, 8, {1, 2, 3, 4, 5, 6}, 24, {1, 2, 3, 4, 5, 6}},
      {"rgb 16 bits", PNG_COLOR_TYPE_RGB, 16, {1, 9, 2, 9, 3, 9, 4, 9, 5, 9, 6, 9}, 24, {1, 2, 3, 4, 5, 6}},
      {"rgba", PNG_COLOR_TYPE_RGB_ALPHA, 8, {1, 2, 3, 4, 5, 6, 7, 8}, 32, {1, 2, 3, 4, 5, 6, 7, 8}},
      {"grey", PNG_COLOR_TYPE_GRAY, 8, {7, 200}, 24, {7, 7, 7, 200, 200, 200}},
      {"grey 1 bit", PNG_COLOR_TYPE_GRAY, 1, {0x40}, 24, {0, 0, 0, 255, 255, 255}},
      {"grey 4 bits", PNG_COLOR_TYPE_GRAY, 4, {0x3F}, 24, {0x33, 0x33, 0x33, 0xFF, 0xFF, 0xFF}},
      {"grey 16 bits", PNG_COLOR_TYPE_GRAY, 16, {7, 1, 200, 1}, 24, {7, 7, 7, 200, 200, 200}},
      {"grey with alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 8, {7, 100, 200, 255}, 32, {7, 7, 7, 100, 200, 200, 200, 255}},
      {"grey with alpha 16 bits",
       PNG_COLOR_TYPE_GRAY_ALPHA,
       16,
       {7, 1, 100, 1, 200, 1, 255, 1},
       32,
       {7, 7, 7, 100, 200, 200, 200, 255}},
  };
  for (const Case& c : cases) {
    PngFile f;
    f.width = 2;
    f.color_type = c.color_type;
    f.bit_depth = c.bit_depth;
    f.rows = {c.row};
    Loaded loaded(f.bytes(), "png");
    ASSERT_EQ(loaded.result(), PICERR_OK) << c.name;
    const MyBitmap& p = loaded.picture();
    EXPECT_EQ(p.depth, c.depth) << c.name;
    EXPECT_EQ(p.width, 2) << c.name;
    // Rows carry no padding here: two pixels take 6 bytes at 24 bits and 8 at 32.
    EXPECT_EQ(p.pitch, c.depth / 8 * 2) << c.name;
    const uint32_t flags = c.depth == 24 ? PICFLAG_FLOW_DOWN | PICORDER_RGB | PICFLAG_RGB3
                                         : PICFLAG_FLOW_DOWN | PICORDER_RGBA | PICFLAG_RGB4 | PICFLAG_ALPHA_CHANNEL;
    EXPECT_EQ(p.flags, flags) << c.name;
    EXPECT_EQ(loaded.row(0, int(c.expected.size())), c.expected) << c.name;
  }
}

TEST(PngFile, PaletteWithTransparencyLoadsAsRgba) {
  PngFile f;
  f.width = 3;
  f.color_type = PNG_COLOR_TYPE_PALETTE;
  f.palette = {{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};
  f.palette_alpha = {0, 128};  // the third entry stays opaque
  f.rows = {{2, 0, 1}};
  Loaded loaded(f.bytes(), "png");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  const MyBitmap& p = loaded.picture();
  EXPECT_EQ(p.depth, 32);
  EXPECT_EQ(p.flags & PICFLAG_ORDER_MASK, uint32_t(PICORDER_RGBA));
  EXPECT_TRUE(p.flags & PICFLAG_ALPHA_CHANNEL);
  // Indexes 2, 0, 1 pick the colours in that order. The fully transparent entry still yields 10,
  // 20, 30, so colours are not multiplied by alpha.
  EXPECT_EQ(loaded.row(0, 12), Pixels({70, 80, 90, 255, 10, 20, 30, 0, 40, 50, 60, 128}));

  // With no transparency chunk the same indexes load as 24 bits, three bytes a pixel.
  f.palette_alpha.clear();
  Loaded opaque(f.bytes(), "png");
  ASSERT_EQ(opaque.result(), PICERR_OK);
  EXPECT_EQ(opaque.picture().depth, 24);
  EXPECT_EQ(opaque.row(0, 9), Pixels({70, 80, 90, 10, 20, 30, 40, 50, 60}));
}

TEST(PngFile, InterlacedPicturesLoadLikePlainOnes) {
  std::mt19937 random(3);
  PngFile f;
  // 11 by 9 is no multiple of Adam7's 8 by 8 tile, so the passes also meet partial tiles at the
  // right and bottom edges.
  f.width = 11;
  f.height = 9;
  for (int y = 0; y < f.height; ++y) {
    std::vector<uint8_t> row(size_t(f.width * 3));
    for (uint8_t& b : row) b = uint8_t(random());
    f.rows.push_back(row);
  }
  f.interlaced = true;
  const std::string bytes = f.bytes();
  Loaded whole(bytes, "png");
  ASSERT_EQ(whole.result(), PICERR_OK);
  auto rows = LoadRows(bytes, "png", f.width * 3);
  ASSERT_EQ(rows.result, PICERR_OK);
  // Stops the test before the loop indexes a list that is too short.
  ASSERT_EQ(rows.order.size(), size_t(f.height));
  for (int y = 0; y < f.height; ++y) {
    // Rows must arrive once each from the top, although Adam7 stores row 1 entirely in the last
    // pass.
    EXPECT_EQ(rows.order[size_t(y)], y);
    EXPECT_EQ(whole.row(y, f.width * 3), f.rows[size_t(y)]) << "row " << y;
    EXPECT_EQ(rows.bytes[size_t(y)], f.rows[size_t(y)]) << "row " << y;
  }
}

TEST(PngFile, BrokenFilesFailWithoutEndingTheProcess) {
  PngFile f;
  f.width = 64;
  f.height = 64;
  std::mt19937 random(5);
  for (int y = 0; y < f.height; ++y) {
    std::vector<uint8_t> row(size_t(f.width * 3));
    for (uint8_t& b : row) b = uint8_t(random());
    f.rows.push_back(row);
  }
  // Random pixels hardly compress, so the 12288 bytes of samples make up nearly the whole file and
  // its midpoint lies in the image data.
  const std::string good = f.bytes();
  std::string bad_crc = good;
  bad_crc[good.size() / 2] ^= 0x55;  // inside the image data
  struct Case {
    const char* name;
    std::string bytes;
    int result;
  };
  // A failure up to the header gives PICERR_INIT, one in the pixels PICERR_NO_DC. Twenty bytes
  // cover the signature, the chunk length and type, and the width, but not the height.
  const Case cases[] = {
      {"not a PNG", "\x89PNX\r\n\x1a\n" + good.substr(8), PICERR_INIT},
      {"cut in the header", good.substr(0, 20), PICERR_INIT},
      {"cut in the image data", good.substr(0, good.size() / 2), PICERR_NO_DC},
      {"image data damaged", bad_crc, PICERR_NO_DC},
  };
  // libpng's default handlers print to stderr, so output captured here would show that a message
  // had slipped through to them.
  testing::internal::CaptureStderr();
  for (const Case& c : cases) EXPECT_EQ(Loaded(c.bytes, "png").result(), c.result) << c.name;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

// A width past the loaders' side limit is refused as the header is read,
// before the library allocates rows for it.
TEST(PngFile, AWidthPastTheLimitIsRefusedBeforeRowsAreAllocated) {
  PngFile f;
  f.width = 100000;
  f.color_type = PNG_COLOR_TYPE_RGB_ALPHA;
  f.bit_depth = 16;
  // One row is 100000 * 8 = 800000 bytes, but its zeros compress to a small file.
  f.rows = {std::vector<uint8_t>(size_t(f.width) * 8)};
  const std::string bytes = f.bytes();
  int result = 0;
  // The file is built beforehand, so the large buffers used in writing it don't count towards the
  // measurement.
  const auto largest = testsupport::LargestAllocationDuring([&] { result = Loaded(bytes, "png").result(); });
  EXPECT_EQ(result, PICERR_INIT);
  // The result code is checked before this skip, so that part holds in builds without the
  // sanitizer too.
  if (!largest) GTEST_SKIP() << "allocations are seen only under the address sanitizer";
  EXPECT_LT(*largest, 64u * 1024) << "bytes allocated at once";
}

TEST(PngFile, CheckTakesTheSignature) {
  PngFile f;
  f.rows = {{1, 2, 3}};
  const std::string bytes = f.bytes();
  RWStream s{};
  GUI_InitMemRW(&s, const_cast<char*>(bytes.data()), bytes.size());
  EXPECT_EQ(CheckBitmapType(&s), FindBitmapFileType("png"));
  // The PNG signature has eight bytes; with seven visible no type may match. Initialising again
  // also puts the record back at the start.
  GUI_InitMemRW(&s, const_cast<char*>(bytes.data()), 7);
  EXPECT_EQ(CheckBitmapType(&s), nullptr);
}

}  // namespace
