/*
 * Compresses a small four-colour picture with libjpeg in memory and checks what the JPEG loader
 * makes of the bytes. JpegFile supplies the stream, and the tests load it whole through Loaded,
 * row by row through LoadRows, or by calling the type's init, load and cleanup in that order.
 * Colours are compared at the quadrant centres with a tolerance, because the compression is lossy.
 * Other tests change the first marker, damage the bytes, ask for grey output or load on an 8-bit
 * screen.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

// jpeglib.h needs FILE and size_t declared before it.
#include <jpeglib.h>

#include "gfx/image/picture_types.h"
#include "image/loader_support.h"
#include "lumgui.h"
#include "support/dc_screen.h"

namespace {

using loader_test::Loaded;
using loader_test::LoadRows;

struct RgbChannels {
  int r, g, b;
};

// Quadrants of a test picture: red, green / blue, mid grey.
constexpr RgbChannels kQuadrants[4] = {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {128, 128, 128}};
// Quadrant edges fall at 16, a multiple of the 8-pixel JPEG block and of the 16-pixel unit that
// halved chroma gives, so no block mixes two colours.
constexpr int kSize = 32;

// The lower half adds 2 and the right half 1: (24, 8) gives index 1, green, and (8, 24) gives
// index 2, blue.
RgbChannels QuadrantAt(int x, int y) { return kQuadrants[(y >= kSize / 2) * 2 + (x >= kSize / 2)]; }

// A JPEG written by libjpeg into memory; markers go right after the start of
// the image, before the tables when there is no JFIF header.
struct JpegFile {
  bool jfif = true;
  std::vector<std::pair<int, std::string>> markers;

  std::string bytes() const {
    jpeg_compress_struct c;
    jpeg_error_mgr errors;
    // The error manager has to be in place before jpeg_create_compress, which can already report
    // errors through it.
    c.err = jpeg_std_error(&errors);
    jpeg_create_compress(&c);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &buffer, &size);
    c.image_width = kSize;
    c.image_height = kSize;
    c.input_components = 3;
    c.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space and also set write_JFIF_header, so the colour space
    // comes before this call and the jfif choice after it.
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    c.write_JFIF_header = jfif;
    jpeg_start_compress(&c, TRUE);
    // Extra markers are only allowed between jpeg_start_compress and the first scan line; the
    // tables follow with that line.
    for (const auto& [code, data] : markers)
      jpeg_write_marker(&c, code, reinterpret_cast<const JOCTET*>(data.data()), unsigned(data.size()));
    std::vector<JSAMPLE> row(kSize * 3);
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const RgbChannels q = QuadrantAt(x, y);
        row[size_t(3 * x)] = JSAMPLE(q.r);
        row[size_t(3 * x + 1)] = JSAMPLE(q.g);
        row[size_t(3 * x + 2)] = JSAMPLE(q.b);
      }
      JSAMPROW rows[1] = {row.data()};
      jpeg_write_scanlines(&c, rows, 1);
    }
    // Finishing flushes the data and sets the final buffer and size, so the copy comes after it.
    // The buffer was allocated by libjpeg and is not released by jpeg_destroy_compress, hence the
    // free.
    jpeg_finish_compress(&c);
    std::string out(reinterpret_cast<const char*>(buffer), size);
    std::free(buffer);
    jpeg_destroy_compress(&c);
    return out;
  }
};

void ExpectClose(RgbChannels actual, RgbChannels expected, int tolerance, const std::string& where) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

// The centre of each quadrant, where the compression leaves flat colour.
constexpr int kCentres[4][2] = {{8, 8}, {24, 8}, {8, 24}, {24, 24}};

TEST(JpegFile, SmallPictureDecodesWithItsColours) {
  const std::string bytes = JpegFile().bytes();
  Loaded loaded(bytes, "jpg");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  const MyBitmap& p = loaded.picture();
  EXPECT_EQ(p.width, kSize);
  EXPECT_EQ(p.height, kSize);
  EXPECT_EQ(p.depth, 24);
  EXPECT_EQ(p.pitch, kSize * 3);
  EXPECT_EQ(p.frames, 1u);
  EXPECT_EQ(p.flags, uint32_t(PICFLAG_FLOW_DOWN | PICORDER_RGB | PICFLAG_RGB3));
  for (const auto& [x, y] : kCentres) {
    const uint8_t* px = p.pixels + y * p.pitch + 3 * x;
    ExpectClose({px[0], px[1], px[2]}, QuadrantAt(x, y), 8, std::to_string(x) + "," + std::to_string(y));
  }

  // The row-by-row route must hand over rows 0 to 31 in order, with exactly the bytes of the whole
  // picture.
  auto rows = LoadRows(bytes, "jpeg", kSize * 3);
  ASSERT_EQ(rows.result, PICERR_OK);
  ASSERT_EQ(rows.order.size(), size_t(kSize));
  for (int y = 0; y < kSize; ++y) {
    EXPECT_EQ(rows.order[size_t(y)], y);
    EXPECT_EQ(rows.bytes[size_t(y)], loaded.row(y, kSize * 3)) << "row " << y;
  }
}

// Loading accepts a comment or a "QNLK" block first; the signature check
// wants tables, "JFIF" or "Exif" there.
TEST(JpegFile, FirstMarkerDecidesLoadingAndCheck) {
  struct Case {
    const char* name;
    JpegFile file;
    bool loads, checks;
  };
  // The Exif string needs its explicit length of 6, or it would end at the first zero byte.
  const Case cases[] = {
      {"JFIF", {true, {}}, true, true},
      {"tables first", {false, {}}, true, true},
      {"Exif", {false, {{JPEG_APP0 + 1, std::string("Exif\0\0", 6)}}}, true, true},
      {"comment first", {false, {{JPEG_COM, "made here"}}}, true, false},
      {"QNLK block first", {false, {{JPEG_APP0 + 2, "QNLK data"}}}, true, false},
      {"another block first", {false, {{JPEG_APP0 + 1, "XMPP data"}}}, false, false},
  };
  for (const Case& c : cases) {
    const std::string bytes = c.file.bytes();
    Loaded loaded(bytes, "jpg");
    EXPECT_EQ(loaded.result(), c.loads ? PICERR_OK : PICERR_INIT) << c.name;
    RWStream s{};
    GUI_InitMemRW(&s, const_cast<char*>(bytes.data()), bytes.size());
    EXPECT_EQ(CheckBitmapType(&s) == FindBitmapFileType("jpg"), c.checks) << c.name;
  }
}

// The library's errors come back as codes and its warnings print nothing.
TEST(JpegFile, CorruptFilesFailAndTheProcessGoesOn) {
  const std::string good = JpegFile().bytes();
  std::string no_height = good;
  // After the two marker bytes come two of length and one of precision, so the height is at
  // offsets 5 and 6.
  const size_t frame = no_height.find("\xFF\xC0");
  ASSERT_NE(frame, std::string::npos);
  no_height[frame + 5] = 0;
  no_height[frame + 6] = 0;
  // The start marker takes 2 bytes and the JFIF segment 18, so 20 bytes end exactly between
  // segments.
  std::string no_frame = good.substr(0, 20);
  no_frame.append(200, '\x5A');
  struct Case {
    const char* name;
    std::string bytes;
    int result;
  };
  const Case cases[] = {
      {"start only", good.substr(0, 10), PICERR_INIT},
      {"no height", no_height, PICERR_INIT},
      {"no frame", no_frame, PICERR_INIT},
      {"cut in the image data", good.substr(0, good.find("\xFF\xDA") + 40), PICERR_OK},
  };
  testing::internal::CaptureStderr();
  for (const Case& c : cases) EXPECT_EQ(Loaded(c.bytes, "jpg").result(), c.result) << c.name;
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST(JpegFile, GreyOutputComesWithAGreyRamp) {
  const std::string bytes = JpegFile().bytes();
  const BitmapFileType* type = FindBitmapFileType("jpg");
  RWStream s{};
  GUI_InitMemRW(&s, const_cast<char*>(bytes.data()), bytes.size());
  MyBitmap p{};
  p.flags = PICFLAG_GRAYSCALE;
  p.depth = 32;
  std::vector<ColorEntry> palette(256);
  void* state = type->init(&s, &p, palette.data());
  ASSERT_NE(state, nullptr);
  EXPECT_EQ(p.depth, 8);
  EXPECT_EQ(p.pitch, kSize);
  EXPECT_EQ(p.flags & PICFLAG_ORDER_MASK, 0u);
  for (int i : {0, 77, 255}) EXPECT_EQ(palette[size_t(i)].r + palette[size_t(i)].g + palette[size_t(i)].b, 3 * i);
  // The buffer can only be sized once init has filled in pitch and height: 32 * 32 = 1024 bytes.
  std::vector<uint8_t> pixels(size_t(p.pitch * p.height));
  p.pixels = pixels.data();
  EXPECT_EQ(type->load(&s, state, &p, nullptr, nullptr), PICERR_OK);
  type->cleanup(state);
  // These are the usual luma weights: 0.299, 0.587 and 0.114 of 255 give 76, 150 and 29, and grey
  // stays 128.
  const int expected_grey[4] = {76, 150, 29, 128};
  for (int i = 0; i < 4; ++i)
    EXPECT_NEAR(pixels[size_t(kCentres[i][1] * kSize + kCentres[i][0])], expected_grey[i], 6) << i;
}

// On a palette screen the pixels are indexes of the screen's colours.
TEST(JpegFile, PaletteScreenGetsItsOwnColours) {
  MemoryScreen screen(8);
  // Eight levels of red and green, four of blue.
  ColorEntry* colors = screen.surface()->format->palette->colors;
  // Index bits 7-5 are red, 4-2 green and 1-0 blue, so index 224 is pure red.
  for (int i = 0; i < 256; ++i)
    colors[i] = {uint8_t((i >> 5) * 255 / 7), uint8_t((i >> 2 & 7) * 255 / 7), uint8_t((i & 3) * 255 / 3), 0};
  Loaded loaded(JpegFile().bytes(), "jpg");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  const MyBitmap& p = loaded.picture();
  EXPECT_EQ(p.depth, 8);
  EXPECT_EQ(p.flags, uint32_t(PICFLAG_FLOW_DOWN | PICORDER_RGB));
  for (const auto& [x, y] : kCentres) {
    const ColorEntry c = loaded.palette()[p.pixels[y * p.pitch + x]];
    // The coarse blue levels set the tolerance: grey 128 lies 43 from level 85 and 42 from level
    // 170.
    ExpectClose({c.r, c.g, c.b}, QuadrantAt(x, y), 48, std::to_string(x) + "," + std::to_string(y));
  }
}

}  // namespace
