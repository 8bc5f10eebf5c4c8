/*
 * Checks the routines that convert rows of 1, 4, 8, 24 and 32-bit pixels to the screen's pixel
 * format. The parameterised tests run on memory screens of 16, 24 and 32 bits, so each expectation
 * has to hold for every pixel size. Expand() takes the pixel size from the global ScreenSurface,
 * runs one converter into a guarded buffer and returns the stored pixels for comparison with Rgb()
 * values. A screen must therefore exist before Expand() is called, which the fixture's member
 * ensures.
 */
#include "gfx/image/scanline_expand.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "image/screen_rgb.h"
#include "lumgui.h"
#include "support/dc_screen.h"

namespace {

// Fills output buffers before a conversion, so that a byte which should stay untouched can be
// recognised afterwards.
constexpr uint8_t kGuard = 0xA5;

// Runs a converter into rows with poisoned bytes after each row's pixels
// and returns the pixels; a write past width pixels fails the test.
using Converter = std::function<void(uint8_t* destination, int destination_pitch)>;

std::vector<uint32_t> Expand(const Converter& convert, int rows, int width) {
  const int bytes = ScreenSurface->format->bytes_per_pixel;
  // Eight spare bytes follow each row: five 16-bit pixels give a pitch of 10 + 8 = 18. A converter
  // that ignored the pitch it is given would put later rows in the wrong place.
  const int pitch = width * bytes + 8;
  std::vector<uint8_t> buffer(size_t(pitch) * rows, kGuard);
  convert(buffer.data(), pitch);
  std::vector<uint32_t> pixels;
  // Pixels are collected from the top row of the buffer down, so the caller sees the order in
  // which a converter laid out its rows.
  for (int row = 0; row < rows; ++row) {
    const uint8_t* at = buffer.data() + size_t(row) * pitch;
    for (int x = 0; x < width; ++x) pixels.push_back(ReadStoredPixel(at + x * bytes, bytes));
    for (int i = width * bytes; i < pitch; ++i) EXPECT_EQ(at[i], kGuard) << "row " << row << " byte " << i;
  }
  return pixels;
}

class ScanlineExpandTest : public ::testing::TestWithParam<int> {
 protected:
  // The parameter is the screen's depth. GoogleTest sets it before building the fixture, so a
  // member initialiser may read it.
  MemoryScreen screen{GetParam(), 16, 8};
};

TEST_P(ScanlineExpandTest, MonoSetBitsTakeTheForeground) {
  const uint32_t white = Rgb(255, 255, 255), black = Rgb(0, 0, 0);
  // Two rows of 10 pixels; the second byte of each row holds pixels 8 and 9.
  const uint8_t source[] = {0xA0, 0x40, 0, 0, 0x01, 0x80, 0, 0};
  // The two colours go in as background, then foreground: clear bits turn black and set bits
  // white. Source rows are 4 bytes apart, though ten pixels need only two.
  auto run = [&](uint32_t flags) {
    return Expand([&](uint8_t* d, int p) { ExpandMonoScanlines(0, source, 2, d, p, 4, 10, flags, black, white); }, 2,
                  10);
  };
  const uint32_t W = white, K = black;
  // Bits are taken from the highest down. 0xA0 is 1010 0000, which sets pixels 0 and 2, and 0x40
  // sets pixel 9; in the second row 0x01 sets pixel 7 and 0x80 pixel 8.
  const std::vector<uint32_t> top = {W, K, W, K, K, K, K, K, K, W}, bottom = {K, K, K, K, K, K, K, W, W, K};
  // Both flows use the same source bytes; only the order of the two rows in the output differs.
  std::vector<uint32_t> down = top, up = bottom;
  down.insert(down.end(), bottom.begin(), bottom.end());
  up.insert(up.end(), top.begin(), top.end());
  EXPECT_EQ(run(PICFLAG_FLOW_DOWN), down);
  EXPECT_EQ(run(PICFLAG_FLOW_UP), up);
}

TEST_P(ScanlineExpandTest, NibblesGoThroughThePaletteOrTheDefaultTable) {
  const uint8_t source[] = {0xC1, 0xF0, 0x70};  // indexes 12, 1, 15, 0, 7
  std::vector<ColorEntry> palette(16);
  // The three channels follow different formulas, so swapped channels or a wrong index show up:
  // entry 12 is 192, 243, 12.
  for (int i = 0; i < 16; ++i) palette[size_t(i)] = {uint8_t(i * 16), uint8_t(255 - i), uint8_t(i), 0};
  auto entry = [&](int i) { return Rgb(palette[size_t(i)].r, palette[size_t(i)].g, palette[size_t(i)].b); };
  // The high nibble comes first, and with an odd width the low nibble of the last byte is left
  // unused. A null palette selects the default table, where index 12 is blue and index 7 light
  // grey.
  EXPECT_EQ(
      Expand([&](uint8_t* d, int p) { ExpandNibbleScanlines(0, source, 1, d, p, 4, 5, 0, nullptr); }, 1, 5),
      (std::vector<uint32_t>{Rgb(0, 0, 255), Rgb(128, 0, 0), Rgb(255, 255, 255), Rgb(0, 0, 0), Rgb(192, 192, 192)}));
  EXPECT_EQ(
      Expand([&](uint8_t* d, int p) { ExpandNibbleScanlines(0, source, 1, d, p, 4, 5, 0, palette.data()); }, 1, 5),
      (std::vector<uint32_t>{entry(12), entry(1), entry(15), entry(0), entry(7)}));
}

TEST_P(ScanlineExpandTest, BytesGoThroughThePaletteOrSplitThreeThreeTwo) {
  std::vector<ColorEntry> palette(256);
  for (int i = 0; i < 256; ++i) palette[size_t(i)] = {uint8_t(i), uint8_t(i ^ 0x55), uint8_t(255 - i), 0};
  // Small rows map pixel by pixel, large ones through a table: both agree.
  for (int width : {3, 300}) {
    std::vector<uint8_t> source(static_cast<size_t>(width));
    // Seven is odd, so the first 256 pixels of the wide row run through every byte value once, and
    // the whole palette is tested.
    for (int x = 0; x < width; ++x) source[size_t(x)] = uint8_t(x * 7 + 3);
    std::vector<uint32_t> expected;
    for (uint8_t v : source) expected.push_back(Rgb(v, v ^ 0x55, uint8_t(255 - v)));
    EXPECT_EQ(Expand([&](uint8_t* d,
                         int p) { ExpandByteScanlines(0, source.data(), 1, d, p, width, width, 0, palette.data()); },
                     1, width),
              expected)
        << "width " << width;
  }
  // Without a palette a byte holds three bits of red, three of green and two of blue, from the
  // top. 0xE0 sets all the red bits, 0x1C all the green and 0x03 all the blue, and a full field
  // must reach 255.
  const uint8_t cube[] = {0xE0, 0x1C, 0x03, 0xFF, 0x00};
  EXPECT_EQ(Expand([&](uint8_t* d, int p) { ExpandByteScanlines(0, cube, 1, d, p, 8, 5, 0, nullptr); }, 1, 5),
            (std::vector<uint32_t>{Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(0, 0, 255), Rgb(255, 255, 255), Rgb(0, 0, 0)}));
}

TEST_P(ScanlineExpandTest, RgbBytesFollowTheColourOrder) {
  const uint8_t three[] = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60};
  // The fourth byte, 0x99, must not affect the result when no alpha format is passed, even if the
  // flags announce an alpha channel.
  const uint8_t four[] = {0x10, 0x20, 0x30, 0x99, 0x40, 0x50, 0x60, 0x99};
  struct Case {
    const char* name;
    const uint8_t* source;
    uint32_t flags;
    std::vector<uint32_t> expected;
  };
  const Case cases[] = {
      {"bgr", three, PICORDER_BGR, {Rgb(0x30, 0x20, 0x10), Rgb(0x60, 0x50, 0x40)}},
      {"rgb", three, PICORDER_RGB, {Rgb(0x10, 0x20, 0x30), Rgb(0x40, 0x50, 0x60)}},
      {"bgr4", four, PICORDER_BGR | PICFLAG_RGB4, {Rgb(0x30, 0x20, 0x10), Rgb(0x60, 0x50, 0x40)}},
      {"rgba without alpha format",
       four,
       PICORDER_RGBA | PICFLAG_RGB4 | PICFLAG_ALPHA_CHANNEL,
       {Rgb(0x10, 0x20, 0x30), Rgb(0x40, 0x50, 0x60)}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(
        Expand([&](uint8_t* d, int p) { ExpandRGBScanlines(0, c.source, 1, d, p, 8, 2, c.flags, nullptr); }, 1, 2),
        c.expected)
        << c.name;
}

TEST_P(ScanlineExpandTest, AlphaChannelMapsIntoTheAlphaFormat) {
  // These masks place red in the top byte and alpha in the lowest, so the bytes 10 20 30 80 become
  // 0x10203080.
  PixelFormat* alpha = AllocPixelFormat(32, 0xFF000000, 0x00FF0000, 0x0000FF00, 0x000000FF);
  ASSERT_NE(alpha, nullptr);
  const uint8_t source[] = {0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0xFF};
  const uint32_t flags = PICORDER_RGBA | PICFLAG_RGB4 | PICFLAG_ALPHA_CHANNEL;
  const int bytes = ScreenSurface->format->bytes_per_pixel;
  // The screen's pixel size decides how much of the 32-bit value is stored: two bytes keep 0x3080,
  // three keep 0x203080. Four bytes are handled apart because shifting a 32-bit value by 32 is
  // undefined.
  const uint32_t keep = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
  EXPECT_EQ(Expand([&](uint8_t* d, int p) { ExpandRGBScanlines(0, source, 1, d, p, 8, 2, flags, alpha); }, 1, 2),
            (std::vector<uint32_t>{0x10203080u & keep, 0x405060FFu & keep}));
  // The format belongs to the test and is released only after the last conversion that uses it.
  FreePixelFormat(alpha);
}

TEST_P(ScanlineExpandTest, FlowUpReadsTheLastRowFirst) {
  const uint8_t source[] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0};
  std::vector<ColorEntry> palette(256);
  // Indexes 1, 2 and 3 become reds of 60, 120 and 180. With upward flow the source's last row
  // lands first, so 180 leads.
  for (int i = 0; i < 4; ++i) palette[size_t(i)] = {uint8_t(i * 60), 0, 0, 0};
  EXPECT_EQ(
      Expand([&](uint8_t* d, int p) { ExpandByteScanlines(0, source, 3, d, p, 4, 1, PICFLAG_FLOW_UP, palette.data()); },
             3, 1),
      (std::vector<uint32_t>{Rgb(180, 0, 0), Rgb(120, 0, 0), Rgb(60, 0, 0)}));
}

// The generator names the runs 16bit, 24bit and 32bit; GoogleTest wants these names unique and
// free of punctuation.
INSTANTIATE_TEST_SUITE_P(Depths, ScanlineExpandTest, ::testing::Values(16, 24, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bit"; });

TEST(ScanlineExpandHandles, NothingIsWrittenForAHandleThatNamesNoDC) {
  MemoryScreen screen(32, 8, 8);
  const uint8_t source[] = {0xFF, 0, 0, 0};
  // Four pixels of four bytes fill this buffer exactly, so a conversion that did go ahead would
  // overwrite the guard bytes.
  uint8_t out[16];
  std::fill(std::begin(out), std::end(out), kGuard);
  // The other tests pass handle 0 and do get pixels. Here all the source bits used are set, so any
  // output would be the foreground value 2, which differs from the guard.
  ExpandMonoScanlines(HDC(-1), source, 1, out, 16, 4, 4, 0, 1, 2);
  for (uint8_t b : out) EXPECT_EQ(b, kGuard);
}

}  // namespace
