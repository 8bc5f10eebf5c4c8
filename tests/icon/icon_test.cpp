// Icons made from icon files and drawn on screens in memory of each packed
// depth: the images in the screen's format, the mask combined with what is
// on the screen, scaling, and files that do not load.
#include "lumgui/icon.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <string>
#include <utility>

#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/icon_file_bytes.h"
#include "support/temp_files.h"

namespace {

using testsupport::IconColor;
using testsupport::IconFileBytes;
using testsupport::IconImageSpec;

// Loads icons from generated files and draws them on a screen held in memory, then compares pixels
// with values worked out separately. The parameterised fixture repeats its tests at 16, 24 and 32
// bits, since stored images and masks depend on the pixel size; the other fixture covers sizes,
// refusals and lifetime at one depth. Drawing goes to device context 0, which shows on the
// fixture's screen. Tests fill the ground first, so untouched pixels can be told from drawn ones.
constexpr int kWidth = 96, kHeight = 80;

// Icons held this way are local to a test, so they are destroyed before the fixture's screen.
struct IconDeleter {
  void operator()(Icon* icon) const { DestroyIcon(icon); }
};
using IconPtr = std::unique_ptr<Icon, IconDeleter>;

// A file that does not load gives a null pointer, which tests check before using the icon.
IconPtr FromBytes(const std::string& bytes, int index = 0) {
  return IconPtr(LoadIconFromMem(0, bytes.data(), bytes.size(), index));
}

const std::vector<IconColor> kPalette = {{0, 0, 0}, {200, 30, 40}, {20, 180, 60}, {10, 40, 220}};

// 16 colours in quarters: red, green and blue columns, the right quarter
// transparent (mask set, colours 0).
IconImageSpec Quarters(int size, int bits = 4) {
  IconImageSpec spec{.width = size, .height = size, .bits = bits, .entry_colors = bits == 4 ? 16 : 0};
  spec.palette = kPalette;
  // The size must be a multiple of 4. For 16 a quarter is 4 pixels: x = 5 gives colour 1 + 5 / 4 =
  // 2, the green entry, and x = 12 gives colour 0 with the mask set.
  const int q = size / 4;
  spec.color = [q](int x, int) { return x / q < 3 ? 1 + x / q : 0; };
  spec.transparent = [q](int x, int) { return x / q == 3; };
  return spec;
}

uint32_t StoredPixel(const uint8_t* image, int pitch, int x, int y, int bytes) {
  return ReadStoredPixel(image + y * pitch + x * bytes, bytes);
}

class IconOnScreen : public ::testing::TestWithParam<int> {
 protected:
  uint32_t Map(IconColor c) const { return MapRGBToPixel(screen.surface()->format, c.r, c.g, c.b); }
  int Bytes() const { return screen.surface()->format->bytes_per_pixel; }
  // Four bytes are handled apart because shifting a 32-bit 1 by 32 is undefined; two bytes give
  // 0xFFFF and three give 0xFFFFFF.
  uint32_t AllBits() const { return Bytes() == 4 ? 0xFFFFFFFFu : (1u << (8 * Bytes())) - 1; }
  // What a quarters icon of `size` drawn at (x0, y0), scaled by `scale`,
  // leaves at (x, y) over the ground.
  uint32_t Expected(int x, int y, int x0, int y0, int size, int scale, uint32_t ground) const {
    const int ix = (x - x0) / scale, iy = (y - y0) / scale;
    // The test against x0 and y0 is needed because division rounds toward zero: with x0 = 4 and
    // scale 2, x = 3 gives ix = 0 and would count as inside.
    if (x < x0 || y < y0 || ix >= size || iy >= size) return ground;
    // At x0 = 4, scale 2 and size 32, x = 24 gives ix = 10 and quarter 1, so palette entry 2.
    const int q = ix / (size / 4);
    return q < 3 ? Map(kPalette[size_t(q + 1)]) : ground;
  }
  // Looks at the whole screen, so a pixel drawn outside the icon fails as well.
  void ExpectScreen(int x0, int y0, int size, int scale, uint32_t ground) {
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x)
        ASSERT_EQ(screen.Pixel(x, y), Expected(x, y, x0, y0, size, scale, ground))
            << "depth " << GetParam() << " at " << x << "," << y;
  }

  MemoryScreen screen{GetParam(), kWidth, kHeight};
};

TEST_P(IconOnScreen, ImagesInTheScreenFormat) {
  for (int bits : {4, 8}) {
    IconPtr icon = FromBytes(IconFileBytes({Quarters(16, bits)}));
    ASSERT_NE(icon, nullptr) << bits << " bits";
    uint32_t pitch = 0;
    // The row length is taken from the library's own box buffers, since rows may be padded beyond
    // width times pixel size.
    GetBoxBufferSize(screen.surface(), 16, 16, &pitch);
    EXPECT_EQ(uint32_t(icon->pitch), pitch);
    for (int y = 0; y < 16; ++y) {
      for (int x = 0; x < 16; ++x) {
        // Transparent pixels hold colour 0 and a mask of ones, opaque ones their colour and a mask
        // of 0. Combining the screen with the mask by AND and then with the colours by XOR keeps
        // the ground or replaces it.
        const bool clear = x >= 12;
        const uint32_t color = clear ? 0 : Map(kPalette[size_t(1 + x / 4)]);
        ASSERT_EQ(StoredPixel(icon->xor_image, icon->pitch, x, y, Bytes()), color) << bits << " bits " << x << "," << y;
        ASSERT_EQ(StoredPixel(icon->and_image, icon->pitch, x, y, Bytes()), clear ? AllBits() : 0u)
            << bits << " bits " << x << "," << y;
      }
    }
  }
}

// One-bit colours ignore the palette: a set bit has every bit of the pixel set.
TEST_P(IconOnScreen, OneBitColoursAreAllOrNothing) {
  IconImageSpec spec{.width = 16, .height = 16, .bits = 1, .entry_colors = 2};
  // Index 1 is red, so a lookup in the palette would give a different value from all bits set.
  spec.palette = {{0, 0, 0}, {255, 0, 0}};
  spec.color = [](int x, int y) { return y == 3 && x == 5; };
  IconPtr icon = FromBytes(IconFileBytes({spec}));
  ASSERT_NE(icon, nullptr);
  EXPECT_EQ(StoredPixel(icon->xor_image, icon->pitch, 5, 3, Bytes()), AllBits());
  EXPECT_EQ(StoredPixel(icon->xor_image, icon->pitch, 6, 3, Bytes()), 0u);
}

TEST_P(IconOnScreen, DrawsThroughItsMask) {
  const uint32_t ground = Map({70, 80, 90});
  screen.Fill(ground);
  IconPtr icon = FromBytes(IconFileBytes({Quarters(32)}));
  ASSERT_NE(icon, nullptr);
  // A width and height of 0 draw the icon at its own size, here 32x32.
  DrawIcon(0, 10, 20, 0, 0, icon.get());
  ExpectScreen(10, 20, 32, 1, ground);
}

// Boxes whose far edge passes the int range draw nothing, and compute
// nothing past it on the way.
TEST_P(IconOnScreen, BoxesPastTheIntRangeDrawNothing) {
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  const uint32_t ground = Map({70, 80, 90});
  screen.Fill(ground);
  IconPtr icon = FromBytes(IconFileBytes({Quarters(16)}));
  ASSERT_NE(icon, nullptr);
  DrawIcon(0, 2, 2, kMax, kMax, icon.get());
  // The far edge would be 12 above the largest int; in the call before it, 2 + kMax is already too
  // large.
  DrawIcon(0, kMax - 4, kMax - 4, 16, 16, icon.get());
  DrawIcon(0, kMin, kMin, 16, 16, icon.get());
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) ASSERT_EQ(screen.Pixel(x, y), ground) << x << "," << y;
}

TEST_P(IconOnScreen, ASetMaskOverZeroColoursLeavesTheScreen) {
  IconImageSpec spec{.width = 16, .height = 16};
  spec.transparent = [](int, int) { return true; };
  IconPtr icon = FromBytes(IconFileBytes({spec}));
  ASSERT_NE(icon, nullptr);
  // The ground changes with x and y, so pixels copied from a wrong place can show up. The largest
  // values, 190 and 237, fit a byte.
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x) SetPixel(0, x, y, Map({uint8_t(x * 2), uint8_t(y * 3), 77}));
  DrawIcon(0, 5, 5, 0, 0, icon.get());
  // Stretches 16x16 by 3 across and 2 down, so the scaled path must keep the screen too.
  DrawIcon(0, 30, 10, 48, 32, icon.get());
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(screen.Pixel(x, y), Map({uint8_t(x * 2), uint8_t(y * 3), 77})) << x << "," << y;
}

// Where the mask is set and the colours are not, the colours invert the
// screen's bits.
TEST_P(IconOnScreen, ASetMaskOverColoursInvertsTheScreen) {
  IconImageSpec spec{.width = 16, .height = 16};
  spec.palette = {{0, 0, 0}, {255, 255, 255}};
  spec.color = [](int, int) { return 1; };
  spec.transparent = [](int, int) { return true; };
  IconPtr icon = FromBytes(IconFileBytes({spec}));
  ASSERT_NE(icon, nullptr);
  const uint32_t ground = Map({70, 80, 90});
  screen.Fill(ground);
  DrawIcon(0, 0, 0, 0, 0, icon.get());
  // The mask of ones keeps the ground and XOR with white flips it. White is mapped through the
  // format because a 32-bit pixel may have bits that belong to no colour.
  EXPECT_EQ(screen.Pixel(3, 3), ground ^ Map({255, 255, 255}));
  // The first column to the right of the 16 pixels stays as it was.
  EXPECT_EQ(screen.Pixel(16, 3), ground);
}

TEST_P(IconOnScreen, ABoxTwiceTheSizeDoublesEveryPixel) {
  const uint32_t ground = Map({10, 10, 10});
  screen.Fill(ground);
  IconPtr icon = FromBytes(IconFileBytes({Quarters(32)}));
  ASSERT_NE(icon, nullptr);
  DrawIcon(0, 4, 6, 64, 64, icon.get());
  ExpectScreen(4, 6, 32, 2, ground);
}

TEST_P(IconOnScreen, DrawingStaysInsideTheClipping) {
  const uint32_t ground = Map({10, 10, 10});
  screen.Fill(ground);
  IconPtr icon = FromBytes(IconFileBytes({Quarters(32)}));
  ASSERT_NE(icon, nullptr);
  // The right edge is exclusive: the icon spans x = 10 to 41, but 19 is the last column drawn.
  const Rect clip{0, 0, 20, kHeight};
  SelectClipRect(0, &clip);
  DrawIcon(0, 10, 20, 0, 0, icon.get());
  SelectClipRect(0, nullptr);
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < kWidth; ++x)
      ASSERT_EQ(screen.Pixel(x, y), x < 20 ? Expected(x, y, 10, 20, 32, 1, ground) : ground) << x << "," << y;
}

TEST_P(IconOnScreen, BoxesPartlyOffTheScreen) {
  const uint32_t ground = Map({10, 10, 10});
  screen.Fill(ground);
  IconPtr icon = FromBytes(IconFileBytes({Quarters(32)}));
  ASSERT_NE(icon, nullptr);
  // The first 8 columns fall off the left side and the lower 16 rows off the bottom, so what
  // remains must still come from the matching part of the icon.
  DrawIcon(0, -8, kHeight - 16, 0, 0, icon.get());
  ExpectScreen(-8, kHeight - 16, 32, 1, ground);
  // Starts one column past the right edge, so the screen must look the same as after the first
  // drawing.
  DrawIcon(0, kWidth, 0, 0, 0, icon.get());
  ExpectScreen(-8, kHeight - 16, 32, 1, ground);
}

INSTANTIATE_TEST_SUITE_P(Depths, IconOnScreen, ::testing::Values(16, 24, 32),
                         [](const auto& info) { return "depth" + std::to_string(info.param); });

class IconRecord : public ::testing::Test {
 protected:
  MemoryScreen screen{32, kWidth, kHeight};
};

TEST_F(IconRecord, SizesAndNulls) {
  IconPtr icon = FromBytes(IconFileBytes({{.width = 32, .height = 16}}));
  ASSERT_NE(icon, nullptr);
  // Either size may be left out by passing null.
  EXPECT_TRUE(GetIconSize(icon.get(), nullptr, nullptr));
  int w = 0, h = 0;
  EXPECT_TRUE(GetIconSize(icon.get(), &w, &h));
  EXPECT_EQ(w, 32);
  EXPECT_EQ(h, 16);
  EXPECT_FALSE(GetIconSize(nullptr, &w, &h));
  EXPECT_FALSE(DestroyIcon(nullptr));
  // There is no result to check; the call just has to return.
  DrawIcon(0, 0, 0, 0, 0, nullptr);
}

// A destroyed icon is refused by every call, a second destroy included.
TEST_F(IconRecord, ADestroyedIconIsRefused) {
  const std::vector<uint8_t> rows(64, 0);
  // A plain pointer is used because the test destroys the icon itself, and IconPtr would do so
  // again at the end.
  Icon* icon = CreateIconEx(0, 16, 16, rows.data(), rows.data(), 1, nullptr);
  ASSERT_NE(icon, nullptr);
  EXPECT_TRUE(DestroyIcon(icon));
  EXPECT_FALSE(DestroyIcon(icon));
  int w = -1, h = -1;
  EXPECT_FALSE(GetIconSize(icon, &w, &h));
  // A refused call leaves the caller's variables as they were.
  EXPECT_EQ(w, -1);
  // The icon's rows are all zero and would paint black, so a colour other than black reveals any
  // drawing.
  SetBrushColor(0, 0x123456);
  FillBox(0, 0, 0, 16, 16);
  DrawIcon(0, 0, 0, 0, 0, icon);
  EXPECT_EQ(screen.Pixel(3, 3), 0x123456u) << "nothing drawn";
}

TEST_F(IconRecord, CreateIconExTakesOnlyMultiplesOf16) {
  // Enough for the largest size accepted below: 32x48 at 4 bits takes 16 * 48 = 768 bytes.
  const std::vector<uint8_t> rows(64 * 64, 0);
  const struct {
    int width, height;
    bool made;
  } cases[] = {{16, 16, true}, {32, 48, true}, {24, 24, false}, {16, 8, false}, {-16, 16, false}};
  for (const auto& c : cases) {
    IconPtr icon(CreateIconEx(0, c.width, c.height, rows.data(), rows.data(), 4, nullptr));
    EXPECT_EQ(icon != nullptr, c.made) << c.width << " x " << c.height;
  }
}

// Sizes whose images would not fit 32 bits are refused before the rows are read.
TEST_F(IconRecord, CreateIconExRefusesSizesItsImagesCannotHold) {
  // These 64 bytes are far too few for the sizes asked, so the refusal has to come before any row
  // is read. The pixel counts are 2^32 and 2^34.
  const std::vector<uint8_t> rows(64, 0);
  for (const auto& [width, height] : {std::pair{65536, 65536}, {1 << 30, 16}})
    EXPECT_EQ(CreateIconEx(0, width, height, rows.data(), rows.data(), 1, nullptr), nullptr)
        << width << " x " << height;
}

TEST_F(IconRecord, AStaleDeviceContextMakesNoIcon) {
  const std::vector<uint8_t> rows(64, 0);
  // The other arguments are the ones that make an icon in ADestroyedIconIsRefused, so the context
  // alone causes the refusal.
  EXPECT_EQ(CreateIconEx(HDC(12345), 16, 16, rows.data(), rows.data(), 1, nullptr), nullptr);
}

TEST_F(IconRecord, FilesLoadWholeOrNotAtAll) {
  testsupport::TempDir dir;
  const std::string bytes = IconFileBytes({Quarters(16), Quarters(32)});
  testsupport::write_file(dir.file("two.ico"), bytes);
  // The missing byte belongs to the second image, which is why index 1 is loaded from both files.
  testsupport::write_file(dir.file("cut.ico"), bytes.substr(0, bytes.size() - 1));
  IconPtr second(LoadIconFromFile(0, dir.file("two.ico").c_str(), 1));
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->width, 32);
  EXPECT_EQ(LoadIconFromFile(0, dir.file("cut.ico").c_str(), 1), nullptr) << "one byte short";
  EXPECT_EQ(LoadIconFromFile(0, dir.file("missing.ico").c_str(), 0), nullptr);
  EXPECT_EQ(LoadIconFromFile(0, nullptr, 0), nullptr);
  EXPECT_EQ(LoadIconFromMem(0, nullptr, 100, 0), nullptr);
}

}  // namespace
