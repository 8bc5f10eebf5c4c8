/*
 * Checks fills, bitmap puts and read-backs on a surface whose buffer holds separate Y and chroma
 * planes instead of packed pixels. Each test sets the display's pixel mode, builds a small planar
 * screen for that mode and compares the planes byte by byte with values worked out in the test.
 * Mode 17 interleaves U and V in one plane, while mode 5 stores all of U before V. Bytes that no
 * plane covers carry a marker value, so writes that stray outside the planes are noticed.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <ostream>
#include <utility>
#include <vector>

#include "base/app_services.h"
#include "lumgui.h"
#include "support/test_app.h"

namespace {

// Differs from every value the tests expect to be written, so an untouched byte can be told apart.
const uint8_t kUntouched = 0xEE;

// Runs a test in one display pixel mode and puts the device's back.
class PixelMode {
 public:
  // The old mode is saved in the initialiser list, before the body overwrites it. Tests declare
  // this object before the screen, so the mode stays in force until the screen is freed.
  explicit PixelMode(int mode) : saved_(test_app::caps().pixel_mode) { test_app::caps().pixel_mode = uint8_t(mode); }
  ~PixelMode() { test_app::caps().pixel_mode = saved_; }

 private:
  uint8_t saved_;
};

// A 32-bit screen-like surface whose buffer the display engine laid out as
// planes: Y rows the width apart, then the chroma planes. Chroma sample
// (cx, cy) covers pixels 2cx, 2cx + 1 of rows 2cy, 2cy + 1.
struct PlanarScreen {
  // Y takes 48 bytes and each chroma plane 4 x 3 = 12, together 72. The 32-bit buffer has 32 x 6 =
  // 192 bytes, which leaves a tail to check.
  static constexpr int W = 8, H = 6;
  explicit PlanarScreen(int mode) : mode(mode) {
    surface = CreateSurface(0, W, H, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    // A Y pitch other than 0 is what marks the buffer as planar; a surface fresh from
    // CreateSurface has none.
    surface->y_pitch = W;
    bytes = static_cast<uint8_t*>(surface->pixels);
    std::memset(bytes, kUntouched, size_t(surface->pitch) * H);
  }
  ~PlanarScreen() { FreeSurface(surface); }
  bool Interleaved() const { return mode == 17; }
  uint8_t& Y(int x, int y) { return bytes[y * W + x]; }
  // Sample (1, 2) is at 48 + 2 * 8 + 2 = 66 when interleaved and at 48 + 2 * 4 + 1 = 57 in a plane
  // of its own.
  uint8_t& U(int cx, int cy) {
    return Interleaved() ? bytes[W * H + cy * W + 2 * cx] : bytes[W * H + cy * (W / 2) + cx];
  }
  // Interleaved V follows its U by one byte. Otherwise its plane starts after the 12 bytes of U,
  // at 48 * 5 / 4 = 60.
  uint8_t& V(int cx, int cy) {
    return Interleaved() ? bytes[W * H + cy * W + 2 * cx + 1] : bytes[W * H * 5 / 4 + cy * (W / 2) + cx];
  }
  // Writes the planes directly, without the code under test, and leaves the tail alone.
  void SetAll(uint8_t y, uint8_t u, uint8_t v) {
    for (int j = 0; j < H; ++j)
      for (int i = 0; i < W; ++i) Y(i, j) = y;
    for (int j = 0; j < H / 2; ++j)
      for (int i = 0; i < W / 2; ++i) U(i, j) = u, V(i, j) = v;
  }
  // Bytes past the last chroma sample stay as they were.
  bool TailUntouched() const {
    // Starts at 48 * 3 / 2 = 72, the first byte past both chroma layouts.
    for (int i = W * H * 3 / 2; i < surface->pitch * H; ++i)
      if (bytes[i] != kUntouched) return false;
    return true;
  }
  int mode;
  Surface* surface;
  uint8_t* bytes;
};

struct Yuv {
  uint8_t y, u, v;
  bool operator==(const Yuv&) const = default;
};

// Lets a failed comparison print numbers; uint8_t would otherwise come out as characters.
std::ostream& operator<<(std::ostream& os, const Yuv& c) {
  return os << int(c.y) << "/" << int(c.u) << "/" << int(c.v);
}

// Expected planes for the fill colours: white is Y 235 with neutral chroma of 128. The pixel
// 0x00FF00FF is not converted like a colour but becomes all zeros.
const Yuv kWhite{235, 128, 128};
const Yuv kRed{82, 90, 240};
const Yuv kTransparent{0, 0, 0};

TEST(YuvFill, WritesYForEveryPixelAndChromaFromTheRectanglesFirstRow) {
  struct Case {
    int mode;
    uint32_t pixel;
    Yuv expected;
    SurfaceRect rect;
  } cases[] = {
      {5, 0x00FF00FF, kTransparent, {2, 1, 4, 3}}, {17, 0x00FF00FF, kTransparent, {2, 1, 4, 3}},
      {5, 0x00FF0000, kRed, {3, 2, 3, 4}},         {17, 0x00FF0000, kRed, {3, 2, 3, 4}},
      {17, 0x00FF0000, kRed, {0, 5, 8, 1}},  // one row still writes its chroma row
  };
  for (const Case& c : cases) {
    const SurfaceRect& r = c.rect;
    SCOPED_TRACE(testing::Message() << "mode " << c.mode << ", rect " << r.x << "," << r.y << " " << r.w << "x" << r.h);
    PixelMode mode(c.mode);
    PlanarScreen screen(c.mode);
    // A white base over the whole surface, so that the edges of the second fill show in both
    // planes.
    EXPECT_EQ(FillSurfaceRect(screen.surface, nullptr, 0x00FFFFFF, MainOutput()), 0);
    for (int y = 0; y < PlanarScreen::H; ++y)
      for (int x = 0; x < PlanarScreen::W; ++x) ASSERT_EQ(screen.Y(x, y), kWhite.y) << x << "," << y;
    // The call takes a pointer to a modifiable rectangle, so it gets a copy and r stays valid for
    // the checks.
    SurfaceRect rect = r;
    FillSurfaceRect(screen.surface, &rect, c.pixel, MainOutput());
    for (int y = 0; y < PlanarScreen::H; ++y)
      for (int x = 0; x < PlanarScreen::W; ++x) {
        bool inside = x >= r.x && x < r.x + r.w && y >= r.y && y < r.y + r.h;
        EXPECT_EQ(screen.Y(x, y), inside ? c.expected.y : kWhite.y) << x << "," << y;
      }
    // Rows r.y / 2 on, one for every two pixel rows (rounded up); r.w / 2
    // samples from column r.x / 2.
    const int first_row = r.y / 2, rows = (r.h + 1) / 2, first_column = r.x / 2, columns = r.w / 2;
    // For the box {3, 2, 3, 4} this gives one column from 1 and two rows from 1, so samples (1, 1)
    // and (1, 2) change although Y changes in columns 3 to 5. The single row {0, 5, 8, 1} gives
    // chroma row 2.
    for (int cy = 0; cy < PlanarScreen::H / 2; ++cy)
      for (int cx = 0; cx < PlanarScreen::W / 2; ++cx) {
        bool inside = cx >= first_column && cx < first_column + columns && cy >= first_row && cy < first_row + rows;
        Yuv want = inside ? c.expected : kWhite;
        // The Y slot repeats the expected value, so only U and V are compared here.
        EXPECT_EQ((Yuv{want.y, screen.U(cx, cy), screen.V(cx, cy)}), want) << "chroma " << cx << "," << cy;
      }
    EXPECT_TRUE(screen.TailUntouched());
  }
}

// The planar display mode alone is not enough: the surface needs a Y pitch, planes that fit its
// buffer and 4-byte pixels. With a Y pitch set but another condition failing, nothing at all is
// drawn.
TEST(YuvFill, LeavesBuffersWithoutAPlaneLayoutAsPixels) {
  PixelMode mode(5);
  {
    SCOPED_TRACE("a memory surface has no Y pitch: plain pixels");
    Surface* memory = CreateSurface(0, 4, 2, 32, 0xFF0000, 0x00FF00, 0x0000FF, 0);
    SurfaceRect rect{1, 0, 2, 2};
    FillSurfaceRect(memory, &rect, 0x00123456, MainOutput());
    auto* px = static_cast<uint32_t*>(memory->pixels);
    EXPECT_EQ(px[0], 0u);
    EXPECT_EQ(px[1], 0x00123456u);
    // Row 1, column 2 of a surface 4 pixels wide, the last pixel of the box.
    EXPECT_EQ(px[4 + 2], 0x00123456u);
    FreeSurface(memory);
  }
  {
    SCOPED_TRACE("planes that would not fit the buffer are not written");
    PlanarScreen screen(5);
    // Y alone would need 100 * 6 = 600 bytes, more than the 192 there are.
    screen.surface->y_pitch = 100;
    FillSurfaceRect(screen.surface, nullptr, 0x00FFFFFF, MainOutput());
    for (int i = 0; i < screen.surface->pitch * PlanarScreen::H; ++i) ASSERT_EQ(screen.bytes[i], kUntouched) << i;
  }
  {
    SCOPED_TRACE("only 4-byte pixels are turned into planes");
    Surface* narrow = CreateSurface(0, 8, 6, 16, 0xF800, 0x07E0, 0x001F, 0);
    narrow->y_pitch = 8;
    std::memset(narrow->pixels, kUntouched, size_t(narrow->pitch) * 6);
    FillSurfaceRect(narrow, nullptr, 0xFFFF, MainOutput());
    auto* bytes = static_cast<uint8_t*>(narrow->pixels);
    // Neither planes nor ordinary 16-bit pixels may appear.
    for (int i = 0; i < narrow->pitch * 6; ++i) ASSERT_EQ(bytes[i], kUntouched) << i;
    FreeSurface(narrow);
  }
}

// A 4 x 4 bitmap of the screen's pixel size carrying only its planes:
// Y 0x10 + index, chroma samples U 0xA0 + k and V 0xB0 + k.
struct PlanarBitmap : Bitmap {
  // The plane pointers lead into this object's own block, so it must not be copied, nor the block
  // resized after they are set.
  explicit PlanarBitmap(bool interleaved) : Bitmap{} {
    bits_per_pixel = 32;
    bytes_per_pixel = 4;
    width = height = 4;
    pitch = 16;
    // Gives the bitmap a pixel pointer that is not null, although its picture is held in the
    // planes alone.
    pixels = &placeholder;
    // 16 bytes of Y followed by 4 U and 4 V samples, in either arrangement.
    block.resize(16 + 2 * 4);
    for (int i = 0; i < 16; ++i) block[i] = uint8_t(0x10 + i);
    for (int k = 0; k < 4; ++k) {
      if (interleaved) {
        block[16 + 2 * k] = uint8_t(0xA0 + k);
        block[16 + 2 * k + 1] = uint8_t(0xB0 + k);
      } else {
        block[16 + k] = uint8_t(0xA0 + k);
        block[20 + k] = uint8_t(0xB0 + k);
      }
    }
    y_plane = block.data();
    u_plane = block.data() + 16;
    // A null V plane goes with interleaved chroma, where V sits in the odd bytes of the U plane.
    v_plane = interleaved ? nullptr : block.data() + 20;
  }
  std::vector<uint8_t> block;
  uint8_t placeholder = 0;
};

TEST(YuvPutBox, CopiesYRowsAndOneChromaRowForEachPairOfRows) {
  using Sample = std::pair<int, int>;
  // Chroma starts at the screen position halved: a box at (3, 1) begins at sample (1, 0). Cut at
  // the left edge, three pixel columns remain and carry one chroma column. Cut at the bottom, rows
  // 3 to 5 make one full pair, so only chroma row 1 is written, unlike a fill, which rounds up.
  struct Case {
    const char* name;
    SurfaceRect at;
    bool keyed;
    SurfaceRect drawn;             // pixels of the screen that get the bitmap's Y
    int dx, dy;                    // bitmap pixel drawn at drawn.x, drawn.y
    std::map<Sample, int> chroma;  // screen chroma sample -> bitmap sample k
  } cases[] = {
      {"odd position", {3, 1, 4, 4}, false, {3, 1, 4, 4}, 0, 0, {{{1, 0}, 0}, {{2, 0}, 1}, {{1, 1}, 2}, {{2, 1}, 3}}},
      {"cut at the left edge", {-1, 0, 4, 4}, false, {0, 0, 3, 4}, 1, 0, {{{0, 0}, 0}, {{0, 1}, 2}}},
      {"cut at the bottom: a last odd row gets no chroma",
       {2, 3, 4, 4},
       false,
       {2, 3, 4, 3},
       0,
       0,
       {{{1, 1}, 0}, {{2, 1}, 1}}},
      {"keyed: zero bytes are left out",
       {0, 0, 4, 4},
       true,
       {0, 0, 4, 4},
       0,
       0,
       {{{0, 0}, 0}, {{1, 0}, 1}, {{0, 1}, 2}, {{1, 1}, 3}}},
  };
  for (int mode : {5, 17}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", " << c.name);
      PixelMode pixel_mode(mode);
      PlanarScreen screen(mode);
      // A background that none of the bitmap's values equals, so a skipped byte can be recognised.
      screen.SetAll(0x55, 0x66, 0x77);
      PlanarBitmap bitmap(mode == 17);
      // Zero is what the keyed put leaves out, byte by byte: sample 1 loses its U while its V is
      // still drawn.
      if (c.keyed) {
        bitmap.type = BMF_COLOR_KEY;
        bitmap.y_plane[5] = 0;                   // pixel (1, 1)
        bitmap.u_plane[mode == 17 ? 2 : 1] = 0;  // U of sample 1
      }
      SurfaceRect at = c.at;
      ASSERT_EQ(PutBoxToSurface(screen.surface, &at, &bitmap, MainOutput(), 0), 0);
      const SurfaceRect& d = c.drawn;
      for (int y = 0; y < PlanarScreen::H; ++y)
        for (int x = 0; x < PlanarScreen::W; ++x) {
          bool inside = x >= d.x && x < d.x + d.w && y >= d.y && y < d.y + d.h;
          int source = (y - d.y + c.dy) * 4 + (x - d.x + c.dx);
          // The test for inside comes first because source is a valid index only there. For the
          // box cut at the left, screen pixel (0, 0) takes source 1 and so shows 0x11.
          uint8_t want = inside && bitmap.y_plane[source] ? uint8_t(0x10 + source) : 0x55;
          EXPECT_EQ(screen.Y(x, y), want) << x << "," << y;
        }
      for (int cy = 0; cy < PlanarScreen::H / 2; ++cy)
        for (int cx = 0; cx < PlanarScreen::W / 2; ++cx) {
          auto it = c.chroma.find({cx, cy});
          Yuv want{0, 0x66, 0x77};
          if (it != c.chroma.end()) {
            int k = it->second;
            // Where the keyed U was zero, the background 0x66 stays.
            want = {0, uint8_t(c.keyed && k == 1 ? 0x66 : 0xA0 + k), uint8_t(0xB0 + k)};
          }
          EXPECT_EQ((Yuv{0, screen.U(cx, cy), screen.V(cx, cy)}), want) << "chroma " << cx << "," << cy;
        }
      EXPECT_TRUE(screen.TailUntouched());
    }
  }
}

// The missing Y plane counts as nothing to draw, not as an error: the result is 0 and neither
// plane is touched.
TEST(YuvPutBox, ABitmapWithoutPlanesDrawsNothing) {
  PixelMode mode(5);
  PlanarScreen screen(5);
  PlanarBitmap bitmap(false);
  bitmap.y_plane = nullptr;
  ASSERT_EQ(PutBoxToSurface(screen.surface, nullptr, &bitmap, MainOutput(), 0), 0);
  for (int i = 0; i < screen.surface->pitch * PlanarScreen::H; ++i) ASSERT_EQ(screen.bytes[i], kUntouched) << i;
}

TEST(YuvGetBox, ConvertsEachPixelWithTheChromaOfItsBlock) {
  // White does not survive a round trip: it is stored as Y 235 and read back as 0xFE in each
  // channel. Red does come back exactly.
  struct Case {
    Yuv yuv;
    uint32_t pixel;
  } cases[] = {
      {kRed, 0x00FF0000},
      {kWhite, 0x00FEFEFE},           // the conversion truncates
      {{255, 255, 255}, 0x00FF7EFF},  // red and blue clamped at 255
      {{0, 0, 0}, 0x00008600},        // red and blue clamped at 0
  };
  for (int mode : {5, 17}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(testing::Message() << "mode " << mode << ", yuv " << c.yuv);
      PixelMode pixel_mode(mode);
      PlanarScreen screen(mode);
      screen.SetAll(kWhite.y, kWhite.u, kWhite.v);
      // The 2 x 2 block at chroma (1, 1) covers pixels 2..3 of rows 2..3.
      for (int y = 2; y < 4; ++y)
        for (int x = 2; x < 4; ++x) screen.Y(x, y) = c.yuv.y;
      screen.U(1, 1) = c.yuv.u;
      screen.V(1, 1) = c.yuv.v;
      // A box of 3 x 3 from (1, 1) into a bitmap with spare bytes per row.
      Bitmap bitmap{};
      // Each row has 12 bytes of pixels and 8 spare ones, all preset to 0xCC so that writes past a
      // row's end show.
      std::vector<uint8_t> storage(3 * 20, 0xCC);
      bitmap.width = bitmap.height = 3;
      bitmap.pitch = 20;
      bitmap.pixels = storage.data();
      // Starts one pixel before the coloured block in both directions, so the box also spans
      // neighbouring chroma samples. Bitmap pixel (1, 1) is screen pixel (2, 2), the first of the
      // block.
      SurfaceRect box{1, 1, 3, 3};
      ASSERT_EQ(GetBoxFromSurface(screen.surface, &box, &bitmap), 0);
      for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
          uint32_t got;
          std::memcpy(&got, storage.data() + y * 20 + x * 4, 4);
          // The first row and column of the box belong to other chroma samples and stay white.
          bool in_block = x >= 1 && y >= 1;
          EXPECT_EQ(got, in_block ? c.pixel : 0x00FEFEFEu) << x << "," << y;
        }
      for (int y = 0; y < 3; ++y)
        for (int i = 12; i < 20; ++i) EXPECT_EQ(storage[y * 20 + i], 0xCC) << "row " << y << " spare byte " << i;
    }
  }
}

TEST(YuvGetBox, ReadsBackWhatAFillWrote) {
  for (int mode : {5, 17}) {
    SCOPED_TRACE(testing::Message() << "mode " << mode);
    PixelMode pixel_mode(mode);
    PlanarScreen screen(mode);
    FillSurfaceRect(screen.surface, nullptr, 0x00FF0000, MainOutput());
    // Without pixels of its own, the bitmap gets a buffer from the call, which the test must free.
    Bitmap bitmap{};
    SurfaceRect box{6, 4, 4, 4};  // reaches past the right and bottom edges
    ASSERT_EQ(GetBoxFromSurface(screen.surface, &box, &bitmap), 0);
    ASSERT_NE(bitmap.pixels, nullptr);
    // From (6, 4) on a screen of 8 x 6 only 2 x 2 pixels exist, and just those are checked.
    for (int y = 0; y < 2; ++y)
      for (int x = 0; x < 2; ++x) {
        uint32_t got;
        std::memcpy(&got, bitmap.pixels + y * bitmap.pitch + x * 4, 4);
        EXPECT_EQ(got, 0x00FF0000u) << x << "," << y;
      }
    std::free(bitmap.pixels);
  }
}

}  // namespace
