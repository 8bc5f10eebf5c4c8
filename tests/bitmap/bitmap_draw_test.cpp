// Drawing bitmaps through device contexts: unscaled and scaled boxes,
// colour keys and alpha, clipping, pieces, and the refusals.
#include "gfx/image/bitmap_draw.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "bitmap/bitmap_support.h"
#include "support/allocation_watch.h"
#include "support/dc_screen.h"
#include "support/window_records.h"

namespace {

using Expected = std::function<uint32_t(int, int)>;

// The bitmap drawn into the box, scaled when sizes differ, ground elsewhere.
Expected BitmapIn(int bx, int by, int bw, int bh, int width, int height, const Expected& inside = {}) {
  // The returned function holds copies of its arguments, so it may outlive this call. The box is
  // half open: with bx 10 and bw 4, columns 10 to 13 are inside and 14 is ground. When inside is
  // given it replaces the bitmap's colour and is called with screen coordinates, not bitmap ones.
  return [=](int x, int y) {
    if (x < bx || x >= bx + bw || y < by || y >= by + bh) return kGround;
    const uint32_t v = WideCode(Nearest(x - bx, width, bw), Nearest(y - by, height, bh));
    return inside ? inside(x, y) : v;
  };
}

// Several tests draw without filling first, so they count on the screen starting out as kGround.
class BitmapDrawTest : public ::testing::Test {
 protected:
  static constexpr int kWidth = 64, kHeight = 48;
  // Looks at all 64 x 48 pixels, so a stray write outside the box fails as surely as a wrong one
  // inside. A failed ASSERT leaves only this helper; the calling test goes on.
  void ExpectScreen(const Expected& expected, const char* what) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) ASSERT_EQ(screen.Pixel(x, y), expected(x, y)) << what << " at " << x << "," << y;
  }
  MemoryScreen screen{32, kWidth, kHeight};
};

// A size of zero or less stands for the bitmap's own, each axis for itself: 11 x 0 is drawn 11 x
// 3. The box cut by the edge spans 58 to 69 and 44 to 51, so only 6 x 4 pixels show, yet they must
// be sampled as parts of the full 12 x 8 box.
TEST_F(BitmapDrawTest, BoxesOfTheBitmapsSizeAreCopiedOthersScaled) {
  TestBitmap t(4, 3, 4, WideCode);
  struct Case {
    const char* name;
    int x, y, w, h;  // asked
    int bw, bh;      // drawn
  } cases[] = {
      {"own size from 0 x 0", 10, 5, 0, 0, 4, 3},
      {"own size from negative sizes", 10, 5, -2, -1, 4, 3},
      {"own size given", 1, 2, 4, 3, 4, 3},
      {"enlarged", 20, 10, 8, 9, 8, 9},
      {"shrunk", 30, 30, 2, 2, 2, 2},
      {"wider only", 0, 40, 11, 0, 11, 3},
      {"cut by the screen edge", 58, 44, 12, 8, 12, 8},
  };
  for (const Case& c : cases) {
    screen.Fill(kGround);
    ASSERT_TRUE(FillBoxWithBitmap(0, c.x, c.y, c.w, c.h, &t.bitmap)) << c.name;
    ExpectScreen(BitmapIn(c.x, c.y, c.bw, c.bh, 4, 3), c.name);
  }
}

// A box far larger than the screen is scaled only where it shows: no row
// buffer wider than the screen, and every shown pixel the one the whole
// scale gives it.
TEST_F(BitmapDrawTest, AHugeScaledBoxIsScaledOnlyWhereItShows) {
  TestBitmap t(4, 4, 4, WideCode);
  // The second box runs from -65536 to 65535 on both axes, so screen pixel (0, 0) lies at offset
  // 65536 of 131072, exactly halfway through the bitmap. The last one ends at row 10 after 200000
  // rows above the screen.
  const struct {
    int x, y, w, h;
  } cases[] = {{0, 0, 1 << 24, 1}, {-65536, -65536, 1 << 17, 1 << 17}, {-3, 40, 1 << 16, 5}, {50, -200000, 9, 200010}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.x << "," << c.y << " " << c.w << " x " << c.h);
    screen.Fill(kGround);
    BOOL drawn = FALSE;
    const auto largest =
        testsupport::LargestAllocationDuring([&] { drawn = FillBoxWithBitmap(0, c.x, c.y, c.w, c.h, &t.bitmap); });
    ASSERT_TRUE(drawn);
    // The watch may have no figure to give, and then only the pixels are checked. A shown row
    // needs 64 x 4 = 256 bytes, well under the limit, while a row of the whole first box would
    // take 64 MiB.
    if (largest) {
      ASSERT_LE(*largest, size_t{4096}) << "a row buffer of the whole box";
    }
    ExpectScreen(BitmapIn(c.x, c.y, c.w, c.h, 4, 4), "huge box");
  }
  // Up to the int range's edge, also where a window's origin moves the box
  // past it.
  constexpr int kMax = std::numeric_limits<int>::max();
  screen.Fill(kGround);
  // The box starts at 0 because its right edge is then exactly INT_MAX, which BitmapIn can still
  // add up without overflow.
  EXPECT_TRUE(FillBoxWithBitmap(0, 0, 0, kMax, 1, &t.bitmap));
  ExpectScreen(BitmapIn(0, 0, kMax, 1, 4, 4), "INT_MAX wide");
  screen.Fill(kGround);
  TestWindows windows;
  MainWindow* main = windows.Main({10, 10, 60, 40}, {12, 14, 58, 38});
  HDC client = GetClientDC(Handle(main));
  // The client origin is (12, 14), so kMax - 5 would leave the int range once moved to the screen.
  // The third box ends at client column -1, just left of the client area. The return values are
  // not looked at; what counts is that no wrapped coordinate lands on the screen.
  FillBoxWithBitmap(client, kMax - 5, 0, 0, 0, &t.bitmap);
  FillBoxWithBitmap(client, 0, kMax - 5, 20, 20, &t.bitmap);
  FillBoxWithBitmap(client, std::numeric_limits<int>::min(), 0, kMax, 8, &t.bitmap);
  ReleaseDC(client);
  ExpectScreen([](int, int) { return kGround; }, "nothing past the range");
}

TEST_F(BitmapDrawTest, ColourKeyPixelsAreSkippedUnscaledScaledAndThroughOtherRasterOps) {
  constexpr uint32_t kKey = 0x00FF00FF;
  // Pixels whose coordinates add up to a multiple of 3 carry the key, so (0, 0), (1, 2) and (3, 3)
  // are holes.
  TestBitmap t(4, 4, 4, [](int x, int y) { return (x + y) % 3 == 0 ? kKey : WideCode(x, y); });
  t.bitmap.type = BMF_COLOR_KEY;
  t.bitmap.color_key = kKey;
  // The key is decided on the sampled bitmap position, not the screen position, so an enlarged
  // hole grows with its pixel.
  auto keyed_pixel = [&](int bx, int by, int bw, int bh) {
    return [=](int x, int y) {
      const int sx = Nearest(x - bx, 4, bw), sy = Nearest(y - by, 4, bh);
      return (sx + sy) % 3 == 0 ? kGround : WideCode(sx, sy);
    };
  };
  ASSERT_TRUE(FillBoxWithBitmap(0, 2, 3, 0, 0, &t.bitmap));
  ExpectScreen(BitmapIn(2, 3, 4, 4, 4, 4, keyed_pixel(2, 3, 4, 4)), "unscaled");
  screen.Fill(kGround);
  ASSERT_TRUE(FillBoxWithBitmap(0, 2, 3, 9, 7, &t.bitmap));
  ExpectScreen(BitmapIn(2, 3, 9, 7, 4, 4, keyed_pixel(2, 3, 9, 7)), "scaled");

  // XOR onto ground 0 shows the source; key pixels are left alone. The
  // background mode is the DC's own again afterwards.
  screen.Fill(kGround);
  SetRasterOperation(0, RASTER_XOR);
  // Set to opaque beforehand so that a draw which changes the mode for its own use and does not
  // put it back is caught below.
  SetBkMode(0, BM_OPAQUE);
  ASSERT_TRUE(FillBoxWithBitmap(0, 2, 3, 0, 0, &t.bitmap));
  ASSERT_TRUE(FillBoxWithBitmap(0, 20, 3, 8, 8, &t.bitmap));
  SetRasterOperation(0, RASTER_COPY);
  EXPECT_EQ(GetBkMode(0), uint32_t(BM_OPAQUE));
  ExpectScreen(
      [&](int x, int y) {
        // The two boxes cover columns 2 to 5 and 20 to 27, so column 20 parts them.
        if (x < 20) return BitmapIn(2, 3, 4, 4, 4, 4, keyed_pixel(2, 3, 4, 4))(x, y);
        return BitmapIn(20, 3, 8, 8, 4, 4, keyed_pixel(20, 3, 8, 8))(x, y);
      },
      "xor");
}

TEST_F(BitmapDrawTest, KeyedDrawsTreatPixelAlphaAsOnOrOff) {
  // Alpha format of a 32-bit DC without alpha: R, G, B, A from the top byte.
  TestBitmap t(2, 1, 4, [](int x, int) { return x == 0 ? 0xFF0000C8u : 0xFF000064u; });  // alpha 200, 100
  t.bitmap.type = BMF_PIXEL_ALPHA;
  ASSERT_TRUE(InitBitmapPixelFormat(0, &t.bitmap));
  ASSERT_EQ(t.bitmap.type, BMF_PIXEL_ALPHA | BMF_OWN_FORMAT);
  // With the last argument TRUE a pixel is either copied whole or skipped: alpha 200 gives full
  // red 255, not 200. The two samples only show that the threshold lies somewhere between 100 and
  // 200.
  ASSERT_TRUE(FillBoxWithBitmapEx(0, 0, 0, 0, 0, &t.bitmap, TRUE));
  EXPECT_EQ(screen.Pixel(0, 0), 0xFF0000u) << "alpha 200: on";
  EXPECT_EQ(screen.Pixel(1, 0), kGround) << "alpha 100: off";
  ASSERT_TRUE(FillBoxWithBitmapEx(0, 0, 1, 0, 0, &t.bitmap, FALSE));
  // The ground is 0 and adds nothing, so red 255 at alpha 200 leaves 200, and at alpha 100 leaves
  // 100.
  EXPECT_EQ(screen.Pixel(0, 1), uint32_t(200 * 255 / 255) << 16) << "blended";
  EXPECT_EQ(screen.Pixel(1, 1), uint32_t(100 * 255 / 255) << 16) << "blended";
  DeleteBitmapAlphaPixel(&t.bitmap);
}

// 16 bits: 5-6-5 screen, 4-4-4-4 alpha format, every channel losing bits.
TEST(BitmapAlphaDraw, ClearSolidAndHalfPixelsOnASixteenBitScreen) {
  MemoryScreen screen(16, 8, 2);
  screen.Fill(0x7BEF);  // 120, 124, 120
  // Red 15, green 8, blue 0 (240, 128, 0) at alpha 0, 15 (255) and 8 (136).
  TestBitmap t(3, 1, 2, [](int x, int) { return 0xF800 | (x == 0 ? 0 : x == 1 ? 15 : 8); });
  // The 4-bit colours widen by 16 (15 to 240, 8 to 128) but alpha by 17 (15 to 255, 8 to 136), so
  // that the highest alpha is fully solid.
  t.bitmap.type = BMF_PIXEL_ALPHA;
  ASSERT_TRUE(InitBitmapPixelFormat(0, &t.bitmap));
  ASSERT_TRUE(FillBoxWithBitmap(0, 1, 0, 0, 0, &t.bitmap));
  EXPECT_EQ(screen.Pixel(0, 0), 0x7BEFu);
  EXPECT_EQ(screen.Pixel(1, 0), 0x7BEFu) << "clear";
  EXPECT_EQ(screen.Pixel(2, 0), 0xF400u) << "solid: 240, 128, 0";
  // Red is (240 x 136 + 120 x 119) / 255 = 184, green (128 x 136 + 124 x 119) / 255 = 126, blue
  // 120 x 119 / 255 = 56. Cut to 5-6-5 these are 23, 31 and 7, which pack to 0xBBE7.
  EXPECT_EQ(screen.Pixel(3, 0), 0xBBE7u) << "136 of 255: 184, 126, 56";
  EXPECT_EQ(screen.Pixel(4, 0), 0x7BEFu);
  DeleteBitmapAlphaPixel(&t.bitmap);
}

TEST_F(BitmapDrawTest, WindowRegionsClipUnscaledAndScaledDraws) {
  TestWindows windows;
  MainWindow* main = windows.Main({4, 4, 60, 44}, {6, 8, 58, 42});
  // A strip across the top and two legs below it, leaving a gap at columns 20 to 39 from row 20
  // down. Both boxes reach over more than one of these rectangles or their edges.
  TestWindows::SetVisible(main, {{4, 4, 60, 20}, {4, 20, 20, 44}, {40, 20, 60, 44}});
  HDC dc = GetClientDC(Handle(main));
  ASSERT_NE(dc, 0u);
  TestBitmap t(10, 10, 4, WideCode);
  // Written in screen coordinates: the region reaches past the client area, so a pixel must be in
  // both.
  auto visible = [](int x, int y) {
    const bool in_client = x >= 6 && x < 58 && y >= 8 && y < 42;
    const bool in_region = y < 20 || x < 20 || x >= 40;
    return in_client && in_region;
  };
  // Client (2, 4) is screen (8, 12).
  ASSERT_TRUE(FillBoxWithBitmap(dc, 2, 4, 0, 0, &t.bitmap));
  ASSERT_TRUE(FillBoxWithBitmap(dc, 10, 10, 40, 30, &t.bitmap));
  ExpectScreen(
      [&](int x, int y) {
        if (!visible(x, y)) return kGround;
        // The scaled box, at screen (16, 18), was drawn last and covers the corner of the first,
        // so it is asked first. Falling back on kGround works only while no bitmap pixel has the
        // ground's value.
        const uint32_t scaled = BitmapIn(16, 18, 40, 30, 10, 10)(x, y);
        return scaled != kGround ? scaled : BitmapIn(8, 12, 10, 10, 10, 10)(x, y);
      },
      "window");
  ReleaseDC(dc);
}

TEST_F(BitmapDrawTest, MemoryDCClippingCutsTheDraw) {
  HDC mem = CreateCompatibleDCEx(0, 20, 20);
  ASSERT_NE(mem, 0u);
  SetBrushColor(mem, kGround);
  // Filled before the clip is selected; afterwards the fill would leave the pixels outside it
  // unset, and the loop below compares those too.
  FillBox(mem, 0, 0, 20, 20);
  const Rect keep{3, 3, 17, 17}, hole{8, 0, 12, 20};
  // What stays visible is columns 3 to 7 and 12 to 16 of rows 3 to 16. The boxes meet at (10, 10)
  // without overlapping, so their order does not matter.
  SelectClipRect(mem, &keep);
  ExcludeClipRect(mem, &hole);
  TestBitmap t(5, 5, 4, WideCode);
  ASSERT_TRUE(FillBoxWithBitmap(mem, 0, 0, 10, 10, &t.bitmap));
  ASSERT_TRUE(FillBoxWithBitmap(mem, 10, 10, 0, 0, &t.bitmap));
  for (int y = 0; y < 20; ++y)
    for (int x = 0; x < 20; ++x) {
      const bool visible = x >= 3 && x < 17 && y >= 3 && y < 17 && (x < 8 || x >= 12);
      uint32_t want = BitmapIn(0, 0, 10, 10, 5, 5)(x, y);
      if (want == kGround) want = BitmapIn(10, 10, 5, 5, 5, 5)(x, y);
      ASSERT_EQ(GetPixel(mem, x, y), visible ? want : kGround) << x << "," << y;
    }
  EXPECT_EQ(screen.Pixel(5, 5), kGround) << "the screen is untouched";
  DeleteMemDC(mem);
}

TEST_F(BitmapDrawTest, RefusedDraws) {
  TestBitmap t(4, 4, 4, WideCode);
  // The copies share the pixels of t and differ from it in one field each, so each refusal has a
  // single cause.
  Bitmap no_width = t.bitmap, no_height = t.bitmap, no_pixels = t.bitmap, run_coded = t.bitmap;
  no_width.width = 0;
  no_height.height = 0;
  no_pixels.pixels = nullptr;
  run_coded.type = BMF_RUN_CODED;
  for (const Bitmap* b : {&no_width, &no_height, &no_pixels, &run_coded}) {
    EXPECT_FALSE(FillBoxWithBitmap(0, 0, 0, 0, 0, b));
    EXPECT_FALSE(FillBoxWithBitmap(0, 0, 0, 8, 8, b));
    EXPECT_FALSE(FillBoxWithBitmapPiece(0, 0, 0, 2, 2, 0, 0, FALSE, b));
  }
  EXPECT_FALSE(FillBoxWithBitmap(0, kWidth, 0, 0, 0, &t.bitmap)) << "clipped away";
  EXPECT_FALSE(FillBoxWithBitmap(0, 0, -20, 8, 8, &t.bitmap)) << "clipped away, scaled";
  // The two calls report differently when nothing shows: a whole bitmap gives FALSE, a piece gives
  // TRUE. Callers cannot read a piece's TRUE as proof that pixels were drawn.
  EXPECT_TRUE(FillBoxWithBitmapPiece(0, kWidth, 0, 2, 2, 0, 0, FALSE, &t.bitmap)) << "a piece clipped away";

  TestWindows windows;
  MainWindow* main = windows.Main({0, 0, 20, 20}, {0, 0, 20, 20});
  HDC dc = GetClientDC(Handle(main));
  // Hidden only after the DC was taken, so the draw itself has to notice the window's state.
  set_visible_style(main, false);
  EXPECT_FALSE(FillBoxWithBitmap(dc, 0, 0, 0, 0, &t.bitmap)) << "hidden window";
  EXPECT_TRUE(FillBoxWithBitmapPiece(dc, 0, 0, 2, 2, 0, 0, FALSE, &t.bitmap)) << "a piece in a hidden window";
  ReleaseDC(dc);
  ExpectScreen([](int, int) { return kGround; }, "nothing drawn");
}

TEST_F(BitmapDrawTest, PiecesComeFromInsideTheBitmapOnly) {
  TestBitmap t(6, 5, 4, WideCode);
  // From (2, 1) a 6 x 5 bitmap has 4 x 4 pixels left. Width 4 and height 4 just fit, while 5 of
  // either reaches one past the edge. Such a piece is refused whole rather than cut down, and
  // negative offsets are not moved to 0.
  struct Case {
    int w, h, sx, sy;
    bool drawn;
  } cases[] = {{3, 2, 2, 1, true},  {4, 2, 2, 1, true},   {5, 2, 2, 1, false}, {3, 4, 2, 1, true},
               {3, 5, 2, 1, false}, {2, 2, -1, 0, false}, {2, 2, 0, -1, false}};
  for (const Case& c : cases) {
    screen.Fill(kGround);
    EXPECT_EQ(FillBoxWithBitmapPiece(0, 10, 20, c.w, c.h, c.sx, c.sy, FALSE, &t.bitmap), c.drawn ? TRUE : FALSE)
        << c.w << "x" << c.h << " from " << c.sx << "," << c.sy;
    ExpectScreen(
        [&](int x, int y) {
          const bool in = c.drawn && x >= 10 && x < 10 + c.w && y >= 20 && y < 20 + c.h;
          return in ? WideCode(x - 10 + c.sx, y - 20 + c.sy) : kGround;
        },
        "piece");
  }
}

TEST_F(BitmapDrawTest, BitmapsOfAnotherPixelSizeAreRefused) {
  // Two bytes a pixel against the screen's four; nothing is converted on the way.
  TestBitmap t(4, 4, 2, [](int, int) { return 0xFFFF; });
  EXPECT_FALSE(FillBoxWithBitmap(0, 0, 0, 0, 0, &t.bitmap));
  EXPECT_FALSE(FillBoxWithBitmap(0, 0, 0, 9, 9, &t.bitmap));
  EXPECT_FALSE(FillBoxWithBitmapPiece(0, 0, 0, 2, 2, 0, 0, FALSE, &t.bitmap));
  ExpectScreen([](int, int) { return kGround; }, "nothing drawn");
}

// A 4 x 4 bitmap as the loaders leave it in the YUV display modes: planes
// only, the pixels pointing at the shared placeholder byte.
struct PlaneBitmap : Bitmap {
  // The plane pointers point into this object's own block, so a copy would still point at the
  // original's bytes.
  explicit PlaneBitmap(bool interleaved) : Bitmap{} {
    bits_per_pixel = 32;
    bytes_per_pixel = 4;
    width = height = 4;
    pitch = 16;
    pixels = &BitmapPixelPlaceholder;
    // Sixteen luma bytes, then 2 x 2 samples each of U and V, 24 in all. Apart, U fills bytes 16
    // to 19 and V 20 to 23; interleaved, sample k is U at 16 + 2k and V at 17 + 2k.
    block.resize(16 + 2 * 4);
    for (int i = 0; i < 16; ++i) block[i] = uint8_t(0x10 + i);
    for (int k = 0; k < 4; ++k) {
      block[interleaved ? 16 + 2 * k : 16 + k] = uint8_t(0xA0 + k);
      block[interleaved ? 17 + 2 * k : 20 + k] = uint8_t(0xB0 + k);
    }
    y_plane = block.data();
    u_plane = block.data() + 16;
    // Interleaved samples have no V plane of their own; V is reached through u_plane.
    v_plane = interleaved ? nullptr : block.data() + 20;
  }
  std::vector<uint8_t> block;
};

TEST_F(BitmapDrawTest, PlaneOnlyBitmapsAreNotReadAsPixels) {
  PixelModeScope mode(16);
  PlaneBitmap bitmap(false);
  HDC mem = CreateCompatibleDCEx(0, 8, 8);
  ASSERT_NE(mem, 0u);
  // A colour unlike the plane bytes, so that any pixel written from the bitmap would show.
  SetBrushColor(mem, 0x123456);
  FillBox(mem, 0, 0, 8, 8);
  EXPECT_FALSE(FillBoxWithBitmap(mem, 0, 0, 0, 0, &bitmap));
  EXPECT_FALSE(FillBoxWithBitmap(mem, 0, 0, 8, 8, &bitmap));
  EXPECT_FALSE(FillBoxWithBitmapPiece(mem, 0, 0, 2, 2, 1, 1, FALSE, &bitmap));
  // This call answers TRUE although it leaves the pixels alone, so the loop below is the real
  // check.
  EXPECT_TRUE(FillBoxWithBitampCombineEx(mem, 0, 0, 8, 4, &bitmap, TRUE, TRUE, FALSE, FALSE));
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) ASSERT_EQ(GetPixel(mem, x, y), 0x123456u) << x << "," << y;
  DeleteMemDC(mem);
  // The screen here is not laid out as planes either, and a scaled draw
  // would read rows whatever the screen.
  EXPECT_FALSE(FillBoxWithBitmap(0, 0, 0, 0, 0, &bitmap));
  EXPECT_FALSE(FillBoxWithBitmap(0, 0, 0, 8, 8, &bitmap));
  ExpectScreen([](int, int) { return kGround; }, "nothing drawn");
  EXPECT_EQ(GetPixelInBitmap(&bitmap, 1, 1), 0u);
  EXPECT_FALSE(SetPixelInBitmap(&bitmap, 1, 1, 7));
}

// A piece in the YUV modes comes from the planes at the piece's offset; an
// interleaved chroma sample is a U, V pair of bytes.
TEST(BitmapPieceInPlanes, ChromaIsTakenFromTheSampleOfThePiecesCorner) {
  for (int mode : {16, 17}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    const bool interleaved = mode == 17;
    PixelModeScope scope(mode);
    MemoryScreen screen(32, 8, 6);
    Surface* s = screen.surface();
    // A nonzero y_pitch is what marks the surface as planar here; without it the piece would be
    // refused as in the test above.
    s->y_pitch = 8;  // laid out as planes by the display
    // 0xEE occurs in none of the bitmap's planes, so an untouched byte can be told from a written
    // one.
    std::memset(s->pixels, 0xEE, size_t(s->pitch) * 6);
    PlaneBitmap bitmap(interleaved);
    ASSERT_TRUE(FillBoxWithBitmapPiece(0, 0, 0, 2, 2, 2, 2, FALSE, &bitmap));
    auto* bytes = static_cast<uint8_t*>(s->pixels);
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) EXPECT_EQ(bytes[y * 8 + x], 0x10 + (2 + y) * 4 + (2 + x)) << x << "," << y;
    // Sample (1, 1) of the bitmap is sample 3; it lands on screen sample (0, 0).
    const uint8_t u = bytes[48], v = interleaved ? bytes[49] : bytes[48 * 5 / 4];
    EXPECT_EQ(u, 0xA3);
    EXPECT_EQ(v, 0xB3);
    EXPECT_EQ(bytes[2], 0xEE) << "nothing beside the piece";
  }
}

TEST(BitmapPieceInPlanes, UnscaledPlaneBitmapsReachAPlanarScreen) {
  PixelModeScope scope(16);
  MemoryScreen screen(32, 8, 6);
  Surface* s = screen.surface();
  s->y_pitch = 8;
  std::memset(s->pixels, 0xEE, size_t(s->pitch) * 6);
  PlaneBitmap bitmap(false);
  ASSERT_TRUE(FillBoxWithBitmap(0, 2, 2, 0, 0, &bitmap));
  auto* bytes = static_cast<uint8_t*>(s->pixels);
  // Luma rows are 8 bytes apart, so the bitmap's first sample, drawn at (2, 2), lands on byte 18.
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(bytes[(2 + y) * 8 + 2 + x], 0x10 + y * 4 + x) << x << "," << y;
  EXPECT_FALSE(FillBoxWithBitmap(0, 0, 0, 8, 6, &bitmap)) << "scaling reads rows";
}

TEST(BitmapPieceInPlanes, ScaledRowsDoNotReachAPlanarScreen) {
  PixelModeScope scope(16);
  MemoryScreen screen(32, 8, 6);
  Surface* s = screen.surface();
  s->y_pitch = 8;
  std::memset(s->pixels, 0xEE, size_t(s->pitch) * 6);
  TestBitmap t(4, 4, 4, WideCode);
  // The bitmap has real pixels this time; it is the planar screen that cannot take scaled rows.
  // The loop covers the whole buffer, chroma included.
  EXPECT_FALSE(FillBoxWithBitmap(0, 0, 0, 8, 6, &t.bitmap));
  auto* bytes = static_cast<uint8_t*>(s->pixels);
  for (int i = 0; i < s->pitch * 6; ++i) ASSERT_EQ(bytes[i], 0xEE) << i;
}

}  // namespace
