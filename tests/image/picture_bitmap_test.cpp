/*
 * Checks how pictures become bitmaps in the DC's pixel format, and how bitmaps are scaled, painted
 * and saved. A fake picture type stands at the loader's end: the tests encode a Picture, pass the
 * bytes to the load, zoom or paint calls, and read fakepic::seen() to learn what the type was
 * asked to do. The fixture provides a memory screen and a fresh type table, since the conversions
 * depend on both. Expected pixels come from Rgb after the screen exists, so they follow its depth.
 * The last group switches the pixel mode and checks which calls leave YUV planes, pixels or both,
 * and who frees them.
 */
#include "gfx/image/picture_bitmap.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "gfx/image/bitmap_draw.h"
#include "gfx/image/picture_types.h"
#include "image/fake_picture.h"
#include "image/screen_rgb.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/temp_files.h"
#include "support/test_app.h"

namespace {

using fakepic::SetRows;
using Rows = std::vector<std::vector<uint32_t>>;

// Rows are read in memory order, top first, and only width pixels of each, so padding up to the
// pitch is not compared. The bitmap must have real rows; BitmapPixelPlaceholder has none.
Rows PixelsOf(const Bitmap& bitmap) {
  Rows rows;
  for (uint32_t y = 0; y < bitmap.height; ++y) {
    rows.emplace_back();
    for (uint32_t x = 0; x < bitmap.width; ++x)
      rows.back().push_back(
          ReadStoredPixel(bitmap.pixels + y * bitmap.pitch + x * bitmap.bytes_per_pixel, bitmap.bytes_per_pixel));
  }
  return rows;
}

const std::vector<ColorEntry> kBlackWhite = {{0, 0, 0, 0}, {255, 255, 255, 0}};

// The type table is process-wide: each test starts from the start table
// with the fake type added, and leaves no loader state behind.
class PictureBitmapTest : public ::testing::Test {
 protected:
  // The screen is a member, so it is built before SetUp runs and outlives TearDown; each test body
  // finds a device format to convert to.
  explicit PictureBitmapTest(int depth = 32) : screen(depth, 32, 16) {}
  void SetUp() override {
    ResetBitmapFileTypes();
    fakepic::Register();
    // The record outlives a test, so counts and saved rows of the previous one have to be cleared.
    fakepic::seen() = {};
  }
  // The count must return to zero after failed loads too, so this catches an error path that
  // forgets the type's cleanup.
  void TearDown() override {
    ResetBitmapFileTypes();
    EXPECT_EQ(fakepic::seen().live_states, 0) << "a loader state was not cleaned up";
  }
  // The encoded bytes are gone when this returns, so whatever a test reads afterwards must be the
  // bitmap's own storage. The caller unloads it.
  int Load(const fakepic::Picture& picture, Bitmap* bitmap) {
    const std::string data = fakepic::Encode(picture);
    return LoadBitmapFromMem(0, bitmap, data.data(), data.size(), "fpx");
  }

  MemoryScreen screen;
};

// ---- Conversion by depth, on screens of each packed depth ----------------------

struct DepthCase {
  // Expected values are colours, not device pixels, because the same cases run on screens of
  // several depths.
  const char* name;
  fakepic::Picture picture;
  std::vector<std::vector<ColorEntry>> expected;  // top row first
};

// PICFLAG_FLOW_DOWN is added to the given flags, so rows are listed top first. The height is not
// passed; it follows from the rows given to SetRows.
fakepic::Picture Make(int depth, int width, uint32_t flags, std::vector<ColorEntry> palette,
                      const std::vector<std::vector<uint8_t>>& rows) {
  fakepic::Picture p;
  p.depth = depth;
  p.width = width;
  p.flags = PICFLAG_FLOW_DOWN | flags;
  p.palette = std::move(palette);
  SetRows(p, rows);
  return p;
}

// Red wraps past 255 (entry 18 has 270 - 256 = 14), but green, 200 - i, differs for each of up to
// 256 entries. No two entries are therefore equal, and the transparency tests rely on that when
// they copy one entry over another to share a colour.
std::vector<ColorEntry> Ramp(int count) {
  std::vector<ColorEntry> palette;
  for (int i = 0; i < count; ++i) palette.push_back({uint8_t(i * 15), uint8_t(200 - i), uint8_t(i * 3), 0});
  return palette;
}

// Pixels are packed from the high bits down. 0xA0 is 10100000 and gives W K W and five K; the
// tenth pixel is the second bit of 0x40. In the 4-bit case 0xC1 0xF0 gives entries 12, 1 and 15,
// and the last four bits are padding.
std::vector<DepthCase> DepthCases() {
  const ColorEntry K{0, 0, 0, 0}, W{255, 255, 255, 0};
  const std::vector<ColorEntry> ramp16 = Ramp(16), ramp256 = Ramp(256);
  return {
      {"1 bit: set bits white",
       Make(1, 10, 0, kBlackWhite, {{0xA0, 0x40}, {0x01, 0x80}}),
       {{W, K, W, K, K, K, K, K, K, W}, {K, K, K, K, K, K, K, W, W, K}}},
      {"4 bits through the palette",
       Make(4, 3, 0, ramp16, {{0xC1, 0xF0}, {0x23, 0x40}}),
       {{ramp16[12], ramp16[1], ramp16[15]}, {ramp16[2], ramp16[3], ramp16[4]}}},
      {"8 bits through the palette",
       Make(8, 3, 0, ramp256, {{0, 128, 255}}),
       {{ramp256[0], ramp256[128], ramp256[255]}}},
      {"24 bits blue, green, red",
       Make(24, 2, PICORDER_BGR, {}, {{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}}),
       {{{0x30, 0x20, 0x10, 0}, {0x60, 0x50, 0x40, 0}}}},
      {"24 bits red, green, blue",
       Make(24, 2, PICORDER_RGB, {}, {{0x10, 0x20, 0x30, 0x40, 0x50, 0x60}}),
       {{{0x10, 0x20, 0x30, 0}, {0x40, 0x50, 0x60, 0}}}},
      {"32 bits, fourth byte skipped",
       Make(32, 2, PICORDER_BGR, {}, {{0x10, 0x20, 0x30, 0xEE, 0x40, 0x50, 0x60, 0xEE}}),
       {{{0x30, 0x20, 0x10, 0}, {0x60, 0x50, 0x40, 0}}}},
  };
}

class PictureDepthTest : public PictureBitmapTest, public ::testing::WithParamInterface<int> {
 protected:
  PictureDepthTest() : PictureBitmapTest(GetParam()) {}
};

// Each case takes two routes to the same expected pixels: loaded straight into a bitmap, and
// loaded whole, then expanded. A converter change that affects only one route shows up here.
TEST_P(PictureDepthTest, RowsOfEveryPictureDepthBecomeDevicePixels) {
  for (const DepthCase& c : DepthCases()) {
    // Built inside the test because Rgb gives the device pixel of the current screen, which
    // changes with the parameter.
    Rows expected;
    for (const auto& row : c.expected) {
      expected.emplace_back();
      for (const ColorEntry& e : row) expected.back().push_back(Rgb(e.r, e.g, e.b));
    }
    Bitmap bitmap{};
    ASSERT_EQ(Load(c.picture, &bitmap), PICERR_OK) << c.name;
    const int bytes = ScreenSurface->format->bytes_per_pixel;
    EXPECT_EQ(bitmap.bytes_per_pixel, bytes) << c.name;
    EXPECT_EQ(bitmap.bits_per_pixel, ScreenSurface->format->bits_per_pixel) << c.name;
    // Rows are padded to a multiple of four bytes: 10 pixels of 3 bytes take 30 and get a pitch of
    // 32.
    EXPECT_EQ(bitmap.pitch, (uint32_t(c.picture.width * bytes) + 3) & ~3u) << c.name;
    EXPECT_EQ(bitmap.type, 0) << c.name;
    EXPECT_EQ(bitmap.y_plane, nullptr) << c.name;
    EXPECT_EQ(PixelsOf(bitmap), expected) << c.name;

    // The whole picture converts the same way.
    MyBitmap whole{};
    std::vector<ColorEntry> palette = c.picture.palette;
    // True-colour cases have an empty palette, whose data() may be null. Filling up to 256 entries
    // gives ExpandMyBitmap a real palette in which an 8-bit index cannot run past the end.
    palette.resize(256);
    const std::string data = fakepic::Encode(c.picture);
    ASSERT_EQ(LoadMyBitmapFromMem(&whole, nullptr, data.data(), data.size(), "fpx"), PICERR_OK);
    Bitmap expanded{};
    ASSERT_EQ(ExpandMyBitmap(0, &expanded, &whole, palette.data(), 0), PICERR_OK) << c.name;
    EXPECT_EQ(PixelsOf(expanded), expected) << c.name;
    UnloadMyBitmap(&whole);
    UnloadBitmap(&expanded);
    UnloadBitmap(&bitmap);
  }
}

INSTANTIATE_TEST_SUITE_P(Screens, PictureDepthTest, ::testing::Values(16, 24, 32),
                         [](const ::testing::TestParamInfo<int>& info) { return std::to_string(info.param) + "bit"; });

// ---- Whole pictures --------------------------------------------------------------

MyBitmap Whole(int depth, int width, int height, int pitch, uint8_t* pixels, uint32_t flags = PICFLAG_FLOW_DOWN) {
  // The record only points at the caller's pixels, so it must not go to UnloadMyBitmap. One frame
  // takes pitch * height bytes, which is also the step to the next frame in the frames test.
  MyBitmap p{};
  p.flags = flags;
  p.frames = 1;
  p.depth = uint8_t(depth);
  p.width = width;
  p.height = height;
  p.pitch = pitch;
  p.frame_size = pitch * height;
  p.pixels = pixels;
  return p;
}

TEST_F(PictureBitmapTest, FourBitsWithoutAPaletteUseTheDefaultColours) {
  // The nibbles are entries 12, 9, 10 and 7, which the default colours make blue, red, green and
  // light grey.
  uint8_t rows[] = {0xC9, 0xA7, 0, 0};
  const MyBitmap picture = Whole(4, 4, 1, 4, rows);
  Bitmap bitmap{};
  ASSERT_EQ(ExpandMyBitmap(0, &bitmap, &picture, nullptr, 0), PICERR_OK);
  EXPECT_EQ(PixelsOf(bitmap), (Rows{{Rgb(0, 0, 255), Rgb(255, 0, 0), Rgb(0, 255, 0), Rgb(192, 192, 192)}}));
  UnloadBitmap(&bitmap);
}

TEST_F(PictureBitmapTest, FramesAndBottomUpRowsAreHonoured) {
  std::vector<ColorEntry> palette = Ramp(256);
  // Two frames of 1 x 2 pixels.
  uint8_t rows[] = {1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 4, 0, 0, 0};
  // Each row is one pixel and three bytes of padding, so a frame takes 4 * 2 = 8 bytes and frame 1
  // starts at the value 3. With PICFLAG_FLOW_UP the last stored row is the top one, which turns 3,
  // 4 into 4, 3.
  MyBitmap picture = Whole(8, 1, 2, 4, rows);
  picture.frames = 2;
  auto pixel = [&](int i) { return Rgb(palette[size_t(i)].r, palette[size_t(i)].g, palette[size_t(i)].b); };
  struct Case {
    int frame;
    uint32_t flags;
    Rows expected;
  } cases[] = {
      {0, PICFLAG_FLOW_DOWN, {{pixel(1)}, {pixel(2)}}},  {1, PICFLAG_FLOW_DOWN, {{pixel(3)}, {pixel(4)}}},
      {2, PICFLAG_FLOW_DOWN, {{pixel(1)}, {pixel(2)}}},  // no such frame: the first
      {-1, PICFLAG_FLOW_DOWN, {{pixel(1)}, {pixel(2)}}}, {1, PICFLAG_FLOW_UP, {{pixel(4)}, {pixel(3)}}},
  };
  for (const Case& c : cases) {
    picture.flags = c.flags;
    Bitmap bitmap{};
    ASSERT_EQ(ExpandMyBitmap(0, &bitmap, &picture, palette.data(), c.frame), PICERR_OK);
    EXPECT_EQ(PixelsOf(bitmap), c.expected) << "frame " << c.frame << " flags " << c.flags;
    UnloadBitmap(&bitmap);
  }
}

TEST_F(PictureBitmapTest, DepthsWithoutAConverterAreRefused) {
  for (int depth : {2, 16, 15, 0}) {
    // Sixteen bytes at a pitch of 8 are enough for 2 x 2 pixels at each of these depths, so only
    // the depth can cause the refusal.
    uint8_t rows[16] = {};
    const MyBitmap picture = Whole(depth, 2, 2, 8, rows);
    Bitmap bitmap{};
    EXPECT_EQ(ExpandMyBitmap(0, &bitmap, &picture, nullptr, 0), PICERR_BAD_DEPTH) << depth;
    EXPECT_EQ(bitmap.pixels, nullptr) << depth;

    // Loading used to leave such rows unconverted and report success.
    fakepic::Picture p = Make(depth, 2, 0, {}, {{}, {}});
    EXPECT_EQ(Load(p, &bitmap), PICERR_BAD_DEPTH) << depth;
    EXPECT_EQ(bitmap.pixels, nullptr) << depth;
  }
}

TEST_F(PictureBitmapTest, RowsNarrowerThanTheWidthAreRefused) {
  uint8_t rows[8] = {};
  const MyBitmap picture = Whole(24, 2, 2, 4, rows);  // 2 pixels need 6 bytes
  Bitmap bitmap{};
  // Depth 24 does have a converter, so this code comes from the pitch: too narrow a row reports
  // the same error as an unknown depth.
  EXPECT_EQ(ExpandMyBitmap(0, &bitmap, &picture, nullptr, 0), PICERR_BAD_DEPTH);
}

// ---- Transparency and alpha -----------------------------------------------------------

TEST_F(PictureBitmapTest, TransparentColourFollowsTheColourOrder) {
  for (uint32_t order : {PICORDER_BGR, PICORDER_RGB}) {
    // The only pixel does not have the transparent colour: the key must be set from the header
    // even when no pixel uses it.
    fakepic::Picture p = Make(24, 1, order | PICFLAG_TRANSPARENT, {}, {{1, 2, 3}});
    p.transparent = 0x302010;  // bytes 0x10, 0x20, 0x30
    Bitmap bitmap{};
    ASSERT_EQ(Load(p, &bitmap), PICERR_OK);
    EXPECT_EQ(bitmap.type, BMF_COLOR_KEY);
    // The low byte of the value is the first byte of a pixel. 0x10 is therefore blue in BGR order
    // and red in RGB order.
    EXPECT_EQ(bitmap.color_key, order == PICORDER_BGR ? Rgb(0x30, 0x20, 0x10) : Rgb(0x10, 0x20, 0x30));
    UnloadBitmap(&bitmap);
  }
}

TEST_F(PictureBitmapTest, UniqueTransparentEntryGivesItsOwnColour) {
  fakepic::Picture p = Make(8, 2, PICFLAG_TRANSPARENT, Ramp(256), {{5, 6}});
  // Entry 5 is (75, 195, 15) and no other entry equals it, so it can serve as the key unchanged.
  p.transparent = 5;
  Bitmap bitmap{};
  ASSERT_EQ(Load(p, &bitmap), PICERR_OK);
  EXPECT_EQ(bitmap.type, BMF_COLOR_KEY);
  EXPECT_EQ(bitmap.color_key, Rgb(p.palette[5].r, p.palette[5].g, p.palette[5].b));
  EXPECT_EQ(PixelsOf(bitmap)[0][0], bitmap.color_key);
  UnloadBitmap(&bitmap);
}

TEST_F(PictureBitmapTest, SharedTransparentColourGetsASubstituteAndTheOtherEntryStaysOpaque) {
  std::vector<ColorEntry> palette = Ramp(256);
  // Entries 3 and 7 now have one colour. Used as the key, it would make pixels of index 3
  // transparent as well, though only index 7 is meant to be.
  palette[7] = palette[3];
  fakepic::Picture p = Make(8, 3, PICFLAG_TRANSPARENT, palette, {{3, 7, 9}});
  p.transparent = 7;
  Bitmap bitmap{};
  ASSERT_EQ(Load(p, &bitmap), PICERR_OK);
  ASSERT_EQ(bitmap.type, BMF_COLOR_KEY);
  // The substitute must match no palette entry at all, or opaque pixels of that entry would vanish
  // when the bitmap is drawn with its key.
  for (int i = 0; i < 256; ++i)
    ASSERT_NE(Rgb(palette[size_t(i)].r, palette[size_t(i)].g, palette[size_t(i)].b), bitmap.color_key) << i;
  const Rows pixels = PixelsOf(bitmap);
  EXPECT_EQ(pixels[0][0], Rgb(palette[3].r, palette[3].g, palette[3].b));
  EXPECT_EQ(pixels[0][1], bitmap.color_key);
  EXPECT_EQ(pixels[0][2], Rgb(palette[9].r, palette[9].g, palette[9].b));
  UnloadBitmap(&bitmap);

  // The substitute goes into the palette copy, not into the caller's palette.
  uint8_t rows[4] = {3, 7, 9, 0};
  // The same picture by the other route: here the caller passes the palette itself, so a
  // substitute written into it would be visible.
  MyBitmap whole = Whole(8, 3, 1, 4, rows, PICFLAG_FLOW_DOWN | PICFLAG_TRANSPARENT);
  whole.transparent = 7;
  const std::vector<ColorEntry> before = palette;
  ASSERT_EQ(ExpandMyBitmap(0, &bitmap, &whole, palette.data(), 0), PICERR_OK);
  EXPECT_EQ(PixelsOf(bitmap)[0][1], bitmap.color_key);
  EXPECT_NE(PixelsOf(bitmap)[0][0], bitmap.color_key);
  EXPECT_EQ(std::memcmp(before.data(), palette.data(), 256 * sizeof(ColorEntry)), 0);
  UnloadBitmap(&bitmap);
}

TEST_F(PictureBitmapTest, SubstituteIsSoughtOnlyWhenTheKeyIsShared) {
  std::vector<ColorEntry> palette = Ramp(256);
  // The pixels may be null because the choice depends on the header and palette alone. Depth 4
  // means that 16 entries count.
  MyBitmap picture = Whole(4, 1, 1, 4, nullptr, PICFLAG_TRANSPARENT);
  picture.transparent = 2;
  ColorEntry found{};
  EXPECT_FALSE(PickSubstituteKeyColor(ScreenSurface->format, &picture, palette.data(), &found));
  // Entry 15 is the last that a 4-bit picture can use, so this is the edge at which sharing still
  // counts.
  palette[2] = palette[15];
  EXPECT_TRUE(PickSubstituteKeyColor(ScreenSurface->format, &picture, palette.data(), &found));
  // Entries past the picture's 16 do not count.
  palette[2] = palette[200];
  EXPECT_FALSE(PickSubstituteKeyColor(ScreenSurface->format, &picture, palette.data(), &found));
  // Two-colour pictures and pictures without transparency keep their colours.
  palette[1] = palette[0];
  picture.transparent = 1;
  picture.depth = 1;
  EXPECT_FALSE(PickSubstituteKeyColor(ScreenSurface->format, &picture, palette.data(), &found));
  picture.depth = 4;
  picture.flags = 0;
  EXPECT_FALSE(PickSubstituteKeyColor(ScreenSurface->format, &picture, palette.data(), &found));
}

TEST_F(PictureBitmapTest, TransparentIndexPastThePaletteGivesNoKey) {
  fakepic::Picture p = Make(8, 1, PICFLAG_TRANSPARENT, Ramp(256), {{1}});
  // An 8-bit picture has 256 entries, so 300 names none of them. The load still succeeds and the
  // bitmap is simply opaque.
  p.transparent = 300;
  Bitmap bitmap{};
  ASSERT_EQ(Load(p, &bitmap), PICERR_OK);
  EXPECT_EQ(bitmap.type & BMF_COLOR_KEY, 0);
  UnloadBitmap(&bitmap);
}

TEST_F(PictureBitmapTest, ConstantAlphaAndAlphaChannel) {
  fakepic::Picture p = Make(24, 1, PICORDER_RGB | PICFLAG_CONST_ALPHA, {}, {{1, 2, 3}});
  p.alpha = 77;
  Bitmap bitmap{};
  ASSERT_EQ(Load(p, &bitmap), PICERR_OK);
  // One alpha for the whole picture is kept beside the pixels, which stay in the DC's format, so
  // no format of its own is attached.
  EXPECT_EQ(bitmap.type, BMF_CONST_ALPHA);
  EXPECT_EQ(bitmap.alpha, 77);
  EXPECT_EQ(bitmap.alpha_format, nullptr);
  UnloadBitmap(&bitmap);

  p = Make(32, 2, PICORDER_RGBA | PICFLAG_ALPHA_CHANNEL, {}, {{0x10, 0x20, 0x30, 0x80, 0x40, 0x50, 0x60, 0xFF}});
  ASSERT_EQ(Load(p, &bitmap), PICERR_OK);
  // Alpha for each pixel needs a format that the DC may not have, so the bitmap carries its own,
  // with red in the top byte and alpha in the lowest. Bytes 10 20 30 80 read back as 0x10203080.
  EXPECT_EQ(bitmap.type, BMF_PIXEL_ALPHA | BMF_OWN_FORMAT);
  ASSERT_NE(bitmap.alpha_format, nullptr);
  EXPECT_EQ(bitmap.alpha_format->red_mask, 0xFF000000u);
  EXPECT_EQ(bitmap.alpha_format->alpha_mask, 0x000000FFu);
  EXPECT_EQ(PixelsOf(bitmap), (Rows{{0x10203080u, 0x405060FFu}}));
  UnloadBitmap(&bitmap);
  // The attached format belongs to the bitmap; unloading also clears the pointer, so the record
  // can be used again.
  EXPECT_EQ(bitmap.alpha_format, nullptr);
}

// ---- Streams, files and failures ----------------------------------------------------

TEST_F(PictureBitmapTest, FilesAreNamedByTheirExtension) {
  testsupport::TempDir dir;
  fakepic::Picture p = Make(24, 1, PICORDER_RGB, {}, {{9, 8, 7}});
  testsupport::write_file(dir.file("one.FPX"), fakepic::Encode(p));
  Bitmap bitmap{};
  // No file called "one" exists, yet the answer is PICERR_BAD_TYPE: the extension is looked at
  // before the file is opened.
  EXPECT_EQ(LoadBitmapFromFile(0, &bitmap, dir.file("one").c_str()), PICERR_BAD_TYPE);
  EXPECT_EQ(LoadBitmapFromFile(0, &bitmap, dir.file("missing.fpx").c_str()), PICERR_CANNOT_OPEN);
  EXPECT_EQ(LoadBitmapFromFile(0, &bitmap, dir.file("one.bmp").c_str()), PICERR_CANNOT_OPEN);
  EXPECT_EQ(bitmap.pixels, nullptr);
  // The upper-case extension finds the type that other tests name "fpx", so the match ignores
  // case.
  ASSERT_EQ(LoadBitmapFromFile(0, &bitmap, dir.file("one.FPX").c_str()), PICERR_OK);
  EXPECT_EQ(PixelsOf(bitmap), (Rows{{Rgb(9, 8, 7)}}));
  UnloadBitmap(&bitmap);
}

TEST_F(PictureBitmapTest, RefusedLoadsLeaveTheRecordAlone) {
  const std::string data = fakepic::Encode(Make(8, 1, 0, {}, {{1}}));
  Bitmap bitmap{};
  uint8_t mine = 0;
  // This address marks the record: a refused load that cleared or replaced pixels would change it.
  // It points at a local variable, so the bitmap must not be unloaded.
  bitmap.pixels = &mine;
  EXPECT_EQ(LoadBitmapFromMem(0, &bitmap, data.data(), data.size(), "nope"), PICERR_NO_LOADER);
  // The extension is known here, but the type does not accept these two bytes, and that counts as
  // having no loader.
  EXPECT_EQ(LoadBitmapFromMem(0, &bitmap, "XX", 2, "fpx"), PICERR_NO_LOADER);
  RWStream stream{};
  GUI_InitMemRW(&stream, const_cast<char*>(data.data()), data.size());
  EXPECT_EQ(LoadBitmapEx(0, &bitmap, &stream, "nope"), PICERR_NO_LOADER);
  EXPECT_EQ(LoadBitmapEx(HDC(-1), &bitmap, &stream, "fpx"), PICERR_NO_DC);
  EXPECT_EQ(bitmap.pixels, &mine);
}

TEST_F(PictureBitmapTest, FailedLoadKeepsTheRowsConvertedSoFar) {
  fakepic::Picture p = Make(24, 1, PICORDER_RGB, {}, {{1, 1, 1}, {2, 2, 2}, {3, 3, 3}, {4, 4, 4}});
  // The loader stops after two of the four rows. The error is returned with the pixels still
  // attached, so a caller has to unload the bitmap even after this failure. Only the first two
  // rows are compared, as the others were not converted.
  p.fail_after_rows = 2;
  Bitmap bitmap{};
  ASSERT_EQ(Load(p, &bitmap), PICERR_BAD_DATA);
  ASSERT_NE(bitmap.pixels, nullptr);
  const Rows pixels = PixelsOf(bitmap);
  EXPECT_EQ(pixels[0][0], Rgb(1, 1, 1));
  EXPECT_EQ(pixels[1][0], Rgb(2, 2, 2));
  UnloadBitmap(&bitmap);
}

// ---- Loading scaled ------------------------------------------------------------------------

TEST_F(PictureBitmapTest, ZoomRefusesAnEmptySizeBeforeReadingAnything) {
  Bitmap bitmap{};
  // The data pointer is null with a length of 100, so touching the data before checking the size
  // would crash. The zero count of inits below confirms that the loader was not started.
  EXPECT_EQ(ZoomBitmapFromMem(0, &bitmap, nullptr, 100, "fpx", 0, 5, TRUE, nullptr, nullptr), PICERR_BAD_SIZE);
  EXPECT_EQ(ZoomBitmapFromMem(0, &bitmap, nullptr, 100, "fpx", 5, 0, TRUE, nullptr, nullptr), PICERR_BAD_SIZE);
  EXPECT_EQ(ZoomBitmapFromMem(0, &bitmap, nullptr, 100, "fpx", -3, 5, TRUE, nullptr, nullptr), PICERR_BAD_SIZE);
  EXPECT_EQ(fakepic::seen().inits, 0);
  EXPECT_EQ(bitmap.pixels, nullptr);
}

TEST_F(PictureBitmapTest, ZoomScalesToTheAskedSize) {
  fakepic::Picture p = Make(24, 2, PICORDER_RGB | PICFLAG_TRANSPARENT, {}, {{1, 1, 1, 2, 2, 2}, {3, 3, 3, 4, 4, 4}});
  p.transparent = 0x020202;
  const std::string data = fakepic::Encode(p);
  const uint32_t a = Rgb(1, 1, 1), b = Rgb(2, 2, 2), c = Rgb(3, 3, 3), d = Rgb(4, 4, 4);
  // Target pixels repeat source pixels without blending. Columns 0 to 3 take source columns 0, 0,
  // 1, 1 (x * 2 / 4), and rows 0 to 2 take source rows 0, 0, 1 (y * 2 / 3).
  const Rows expected = {{a, a, b, b}, {a, a, b, b}, {c, c, d, d}};

  Bitmap bitmap{};
  int width = 0, height = 0;
  ASSERT_EQ(ZoomBitmapFromMem(0, &bitmap, data.data(), data.size(), "fpx", 4, 3, TRUE, &width, &height), PICERR_OK);
  // The two outputs report the size of the source picture, not the size asked for.
  EXPECT_EQ(width, 2);
  EXPECT_EQ(height, 2);
  EXPECT_EQ(bitmap.width, 4u);
  EXPECT_EQ(bitmap.height, 3u);
  EXPECT_EQ(bitmap.type, BMF_COLOR_KEY);
  // Colours are repeated and not mixed, so pixels of the key colour still match it exactly after
  // scaling.
  EXPECT_EQ(bitmap.color_key, b);
  EXPECT_EQ(PixelsOf(bitmap), expected);
  UnloadBitmap(&bitmap);

  // Into the caller's pixels, which must hold the asked size.
  std::vector<uint8_t> mine(4 * 3 * 4 + 16, 0xEE);
  bitmap = {};
  // With FALSE the zoom writes into the pixels already in the record. They belong to the vector,
  // so UnloadBitmap is not called afterwards.
  bitmap.pixels = mine.data();
  ASSERT_EQ(ZoomBitmapFromMem(0, &bitmap, data.data(), data.size(), "fpx", 4, 3, FALSE, nullptr, nullptr), PICERR_OK);
  EXPECT_EQ(bitmap.pixels, mine.data());
  EXPECT_EQ(PixelsOf(bitmap), expected);
  EXPECT_EQ(mine[4 * 3 * 4], 0xEE) << "written past the asked size";

  EXPECT_EQ(ZoomBitmapFromMem(0, &bitmap, data.data(), data.size(), "nope", 4, 3, TRUE, nullptr, nullptr),
            PICERR_NO_LOADER);
}

// ---- Saving ------------------------------------------------------------------------------------

TEST_F(PictureBitmapTest, SavingDescribesTheBitmapInTheDCsDepth) {
  testsupport::TempDir dir;
  Bitmap bitmap{};
  ASSERT_EQ(Load(Make(24, 3, PICORDER_RGB, {}, {{1, 2, 3, 4, 5, 6, 7, 8, 9}, {9, 8, 7, 6, 5, 4, 3, 2, 1}}), &bitmap),
            PICERR_OK);
  EXPECT_EQ(SaveBitmapToFile(0, &bitmap, dir.file("out").c_str()), PICERR_BAD_TYPE);
  ASSERT_EQ(SaveBitmapToFile(0, &bitmap, dir.file("out.fpx").c_str()), PICERR_OK);
  const MyBitmap& saved = fakepic::seen().saved;
  EXPECT_EQ(saved.flags, 0u);
  EXPECT_EQ(saved.frames, 1u);
  // The picture was loaded from 24 bits, but its rows were converted to the screen's 32, and
  // saving describes those rows.
  EXPECT_EQ(saved.depth, 32);
  EXPECT_EQ(saved.width, 3);
  EXPECT_EQ(saved.height, 2);
  EXPECT_EQ(saved.pitch, int(bitmap.pitch));
  EXPECT_EQ(saved.frame_size, int(bitmap.pitch * 2));
  // The saver is handed the bitmap's own rows, not a copy. The pointer kept in the record is only
  // good until the unload, which is why the row contents are compared through saved_rows.
  EXPECT_EQ(saved.pixels, bitmap.pixels);
  EXPECT_EQ(fakepic::seen().saved_rows, std::vector<uint8_t>(bitmap.pixels, bitmap.pixels + bitmap.pitch * 2));
  for (const ColorEntry& e : fakepic::seen().saved_palette) EXPECT_EQ(e.r | e.g | e.b | e.a, 0);
  UnloadBitmap(&bitmap);
}

class PaletteScreenTest : public PictureBitmapTest {
 protected:
  PaletteScreenTest() : PictureBitmapTest(8) {}
};

TEST_F(PaletteScreenTest, SavingAnEightBitBitmapTakesTheScreenPalette) {
  testsupport::TempDir dir;
  // Eight bytes cover two rows at a pitch of 4, although each row uses only two of them.
  std::vector<uint8_t> pixels(8, 3);
  Bitmap bitmap{};
  bitmap.bits_per_pixel = 8;
  bitmap.bytes_per_pixel = 1;
  bitmap.width = 2;
  bitmap.height = 2;
  bitmap.pitch = 4;
  bitmap.pixels = pixels.data();
  ASSERT_EQ(SaveBitmapToFile(0, &bitmap, dir.file("out.fpx").c_str()), PICERR_OK);
  EXPECT_EQ(fakepic::seen().saved.depth, 8);
  const Palette* screen_palette = ScreenSurface->format->palette;
  ASSERT_NE(screen_palette, nullptr);
  const std::vector<ColorEntry>& saved = fakepic::seen().saved_palette;
  for (int i = 0; i < std::min(256, screen_palette->ncolors); ++i) {
    const ColorEntry& s = saved[size_t(i)];
    const ColorEntry& e = screen_palette->colors[i];
    // The fourth byte of an entry is left out of the comparison, as it is not part of the colour.
    ASSERT_TRUE(s.r == e.r && s.g == e.g && s.b == e.b) << i;
  }
}

TEST_F(PictureBitmapTest, BitmapsWithoutRowsAreNotSaved) {
  testsupport::TempDir dir;
  Bitmap bitmap{};
  bitmap.width = 4;
  bitmap.height = 4;
  bitmap.pitch = 16;
  bitmap.bytes_per_pixel = 4;
  EXPECT_EQ(SaveBitmapToFile(0, &bitmap, dir.file("out.fpx").c_str()), PICERR_CANNOT_SAVE);
  // The placeholder is not null but has no rows behind it, so a null check alone would not stop
  // the save.
  bitmap.pixels = &BitmapPixelPlaceholder;
  EXPECT_EQ(SaveBitmapToFile(0, &bitmap, dir.file("out.fpx").c_str()), PICERR_CANNOT_SAVE);
  // Rows narrower than the DC's pixels would be overrun.
  std::vector<uint8_t> narrow(32);
  bitmap.pixels = narrow.data();
  // Four pixels of 4 bytes need 16 bytes, twice this pitch.
  bitmap.pitch = 8;
  EXPECT_EQ(SaveBitmapToFile(0, &bitmap, dir.file("out.fpx").c_str()), PICERR_CANNOT_SAVE);
  // None of the refusals may get as far as the saver, which would have recorded a pixel pointer.
  EXPECT_EQ(fakepic::seen().saved.pixels, nullptr);
  EXPECT_EQ(SaveBitmapToFile(0, nullptr, dir.file("out.fpx").c_str()), PICERR_CANNOT_SAVE);
}

// ---- The YUV display modes -------------------------------------------------------------------

class YuvModeTest : public PictureBitmapTest {
 protected:
  void SetUp() override {
    PictureBitmapTest::SetUp();
    // The caps are shared with other tests, so the old mode is kept here and put back in TearDown.
    saved_mode = test_app::caps().pixel_mode;
    test_app::caps().pixel_mode = 16;
  }
  void TearDown() override {
    test_app::caps().pixel_mode = saved_mode;
    PictureBitmapTest::TearDown();
  }
  uint8_t saved_mode = 0;
  // 4 x 2 white pixels: Y 235 everywhere, U = V = 128.
  const fakepic::Picture white =
      Make(24, 4, PICORDER_RGB, {}, {std::vector<uint8_t>(12, 255), std::vector<uint8_t>(12, 255)});
};

void ExpectWhitePlanes(const Bitmap& bitmap) {
  // A failed ASSERT leaves only this helper; the calling test goes on with its next line.
  ASSERT_NE(bitmap.y_plane, nullptr);
  // The planes share one block: 8 bytes of Y for 4 x 2 pixels, then 2 of U and 2 of V, one for
  // each 2 x 2 square. Freeing y_plane therefore frees all three.
  EXPECT_EQ(bitmap.u_plane, bitmap.y_plane + 8);
  EXPECT_EQ(bitmap.v_plane, bitmap.u_plane + 2);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(bitmap.y_plane[i], 235) << i;
  for (int i = 0; i < 2; ++i) EXPECT_EQ(bitmap.u_plane[i], 128) << i;
}

TEST_F(YuvModeTest, LoadedBitmapsKeepOnlyTheirPlanes) {
  Bitmap bitmap{};
  ASSERT_EQ(Load(white, &bitmap), PICERR_OK);
  // In this mode the converted rows are dropped once the planes are made, and pixels gets the
  // placeholder's address so that it is not null.
  EXPECT_EQ(bitmap.pixels, &BitmapPixelPlaceholder);
  ExpectWhitePlanes(bitmap);
  // Saving would read rows the placeholder does not have.
  testsupport::TempDir dir;
  EXPECT_EQ(SaveBitmapToFile(0, &bitmap, dir.file("out.fpx").c_str()), PICERR_CANNOT_SAVE);
  UnloadBitmap(&bitmap);  // frees the plane block only
  EXPECT_EQ(bitmap.y_plane, nullptr);
  EXPECT_EQ(bitmap.pixels, &BitmapPixelPlaceholder);

  const std::string data = fakepic::Encode(white);
  // With TRUE the zoom allocates for itself, so like a plain load it keeps the planes only.
  ASSERT_EQ(ZoomBitmapFromMem(0, &bitmap, data.data(), data.size(), "fpx", 4, 2, TRUE, nullptr, nullptr), PICERR_OK);
  EXPECT_EQ(bitmap.pixels, &BitmapPixelPlaceholder);
  ExpectWhitePlanes(bitmap);
  UnloadBitmap(&bitmap);
}

TEST_F(YuvModeTest, ZoomIntoCallersPixelsKeepsThem) {
  const std::string data = fakepic::Encode(white);
  std::vector<uint8_t> mine(4 * 2 * 4);
  Bitmap bitmap{};
  bitmap.pixels = mine.data();
  ASSERT_EQ(ZoomBitmapFromMem(0, &bitmap, data.data(), data.size(), "fpx", 4, 2, FALSE, nullptr, nullptr), PICERR_OK);
  EXPECT_EQ(bitmap.pixels, mine.data());
  ExpectWhitePlanes(bitmap);
  // UnloadBitmap would also free pixels, which the vector owns. Only the plane block was allocated
  // by the zoom, and y_plane is its start.
  std::free(bitmap.y_plane);
}

TEST_F(YuvModeTest, ConvertedBitmapsCarryPlanesBesideTheirPixels) {
  Bitmap bitmap{};
  const std::string data = fakepic::Encode(white);
  RWStream stream{};
  GUI_InitMemRW(&stream, const_cast<char*>(data.data()), data.size());
  ASSERT_EQ(LoadBitmapEx(0, &bitmap, &stream, "fpx"), PICERR_OK);
  // Unlike LoadBitmapFromMem, this call keeps the converted rows and adds the planes in a second
  // block; ExpandMyBitmap below does the same.
  EXPECT_NE(bitmap.pixels, &BitmapPixelPlaceholder);
  EXPECT_EQ(PixelsOf(bitmap)[1][3], Rgb(255, 255, 255));
  ExpectWhitePlanes(bitmap);
  UnloadBitmap(&bitmap);  // both blocks: the leak check sees any left

  MyBitmap whole{};
  ASSERT_EQ(LoadMyBitmapFromMem(&whole, nullptr, data.data(), data.size(), "fpx"), PICERR_OK);
  ASSERT_EQ(ExpandMyBitmap(0, &bitmap, &whole, nullptr, 0), PICERR_OK);
  EXPECT_NE(bitmap.pixels, &BitmapPixelPlaceholder);
  ExpectWhitePlanes(bitmap);
  UnloadBitmap(&bitmap);
  UnloadMyBitmap(&whole);
}

TEST_F(YuvModeTest, PaintersKeepTheirRowsToThemselves) {
  // A black background makes any pixel the painters leave alone recognisable.
  screen.Fill(Rgb(0, 0, 0));
  const std::string data = fakepic::Encode(white);
  ASSERT_EQ(PaintImageFromMem(0, 1, 1, data.data(), data.size(), "fpx"), PICERR_OK);
  ASSERT_EQ(StretchPaintImageFromMem(0, 8, 1, 2, 3, data.data(), data.size(), "fpx"), PICERR_OK);
  // The 4 x 2 picture painted at (1, 1) ends at (4, 2), and the one stretched to 2 x 3 at (8, 1)
  // ends at (9, 3). Both corners must be white, while (5, 2), just past the first, stays black.
  EXPECT_EQ(screen.Pixel(4, 2), Rgb(255, 255, 255));
  EXPECT_EQ(screen.Pixel(9, 3), Rgb(255, 255, 255));
  EXPECT_EQ(screen.Pixel(5, 2), Rgb(0, 0, 0));
}

TEST_F(YuvModeTest, FailedLoadsLeaveNothingBehind) {
  fakepic::Picture p = white;
  // One of the two rows is converted before the failure. Outside the YUV modes a failed load keeps
  // such rows, but here both the pixels and the planes must be null, so there is nothing to
  // unload.
  p.fail_after_rows = 1;
  Bitmap bitmap{};
  EXPECT_EQ(Load(p, &bitmap), PICERR_BAD_DATA);
  EXPECT_EQ(bitmap.pixels, nullptr);
  EXPECT_EQ(bitmap.y_plane, nullptr);
  const std::string data = fakepic::Encode(p);
  RWStream stream{};
  GUI_InitMemRW(&stream, const_cast<char*>(data.data()), data.size());
  EXPECT_EQ(LoadBitmapEx(0, &bitmap, &stream, "fpx"), PICERR_BAD_DATA);
  EXPECT_EQ(bitmap.pixels, nullptr);
  EXPECT_EQ(bitmap.y_plane, nullptr);
}

}  // namespace
