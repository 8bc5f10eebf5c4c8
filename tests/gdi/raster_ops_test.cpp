/*
 * Checks how memory DCs of 8, 16, 24 and 32 bits combine, clip and store pixels. The cases run
 * once per depth on a fresh DC filled with a known background, and mostly read the result from the
 * surface's own bytes, so that GetPixel is not needed to judge SetPixel. Expected values are
 * worked out at 32 bits and cut to the pixel size with a mask, which lets one formula serve the
 * four depths. Primitives called through the DC's function pointers run inside a begin/end
 * bracket; SetPixel and GetPixel are called without one.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/app_services.h"
#include "gfx/gdi/dc_internal.h"
#include "lumgui.h"
#include "support/dc_screen.h"

namespace {

constexpr int kW = 16, kH = 8;

// One memory DC per pixel size, filled with a background pixel.
struct SizedDC {
  explicit SizedDC(int depth) {
    FormatMasks m = MasksForDepth(depth);
    handle = CreateMemDC(kW, kH, m.depth, 0, m.r, m.g, m.b, 0);
    dc = DCFromHandle(handle);
    bytes = dc->surface->format->bytes_per_pixel;
    // Four-byte pixels get their mask directly because shifting a 32-bit one by 32 is undefined.
    // Two bytes give (1 << 16) - 1 = 0xFFFF.
    mask = bytes == 4 ? 0xFFFFFFFFu : (1u << (8 * bytes)) - 1;
    Fill(background);
  }
  ~SizedDC() { DeleteMemDC(handle); }
  void Fill(uint32_t pixel) {
    SetSurfaceClipRect(dc->surface, nullptr);
    FillSurfaceRect(dc->surface, nullptr, pixel, MainOutput());
  }
  uint32_t At(int x, int y) const {
    return ReadStoredPixel(static_cast<uint8_t*>(dc->surface->pixels) + y * dc->surface->pitch + x * bytes, bytes);
  }
  // Runs the primitives inside the bracket over the whole DC.
  template <typename F>
  void Draw(F f) {
    dc->operation_rect = dc->device_rect;
    ASSERT_EQ(BeginScreenDraw(dc), 0);
    f();
    EndScreenDraw(dc);
  }
  HDC handle;
  DeviceContext* dc;
  int bytes;
  uint32_t mask;
  uint32_t background = 0x5A3C1E07;
};

const int kDepths[] = {8, 16, 24, 32};
// Its four bytes differ from each other, as do those of the background, so a lost or swapped byte
// changes the result. At 16 bits the pair is 0x9687 and 0x1E07: AND gives 0x1607, OR 0x9E87 and
// XOR 0x8880.
const uint32_t kInk = 0xC3A59687;

class RasterOps : public ::testing::TestWithParam<int> {
 protected:
  MemoryScreen screen{32};
  SizedDC target{GetParam()};
};

TEST_P(RasterOps, XorTwiceRestoresThePixel) {
  uint32_t before = target.At(3, 2);
  SetRasterOperation(target.handle, RASTER_XOR);
  SetPixel(target.handle, 3, 2, kInk);
  // Checked between the two writes, since a SetPixel that wrote nothing would also leave the first
  // value in place at the end.
  EXPECT_EQ(target.At(3, 2), (before ^ kInk) & target.mask);
  SetPixel(target.handle, 3, 2, kInk);
  EXPECT_EQ(target.At(3, 2), before);
}

TEST_P(RasterOps, EachOperationCombinesEveryByte) {
  struct Case {
    int rop;
    uint32_t expected;
  } cases[] = {
      {RASTER_COPY, kInk},
      {RASTER_AND, target.background & kInk},
      {RASTER_OR, target.background | kInk},
      {RASTER_XOR, target.background ^ kInk},
  };
  for (const Case& c : cases) {
    target.Fill(target.background);
    SetRasterOperation(target.handle, c.rop);
    SetPixel(target.handle, 5, 5, kInk);
    EXPECT_EQ(target.At(5, 5), c.expected & target.mask) << "rop " << c.rop;
    // A store wider than the pixel would spill into a neighbour: four bytes written for a 24-bit
    // pixel reach x = 6.
    EXPECT_EQ(target.At(4, 5), target.background & target.mask) << "rop " << c.rop;
    EXPECT_EQ(target.At(6, 5), target.background & target.mask) << "rop " << c.rop;
  }
}

TEST_P(RasterOps, SteppedLinesWriteEveryStepthPixel) {
  for (int rop : {RASTER_COPY, RASTER_XOR}) {
    target.Fill(target.background);
    SetRasterOperation(target.handle, rop);
    DeviceContext* dc = target.dc;
    target.Draw([&] {
      dc->current_pixel = kInk;
      // The length given to horizontal_line counts pixels spanned, not pixels written: from x = 1
      // a length of 5 covers 1 to 5, and a step of 2 writes 1, 3 and 5.
      dc->pixel_step = 2;
      dc->move_to(dc, 1, 3);
      dc->horizontal_line(dc, 5);
    });
    uint32_t ink = (rop == RASTER_XOR ? target.background ^ kInk : kInk) & target.mask;
    for (int x = 0; x < kW; ++x) {
      bool written = x == 1 || x == 3 || x == 5;
      EXPECT_EQ(target.At(x, 3), written ? ink : target.background & target.mask) << "rop " << rop << " x " << x;
    }
  }
}

TEST_P(RasterOps, TransparentLinesSkipTheKey) {
  // Cut to the pixel size so they compare equal to stored pixels; the three stay distinct even at
  // 8 bits, as 0xC3, 0x44 and 0x88.
  const uint32_t key = 0x00A1B2C3 & target.mask, a = 0x11223344 & target.mask, b = 0x55667788 & target.mask;
  uint8_t source[4 * 6] = {};
  const uint32_t values[6] = {a, key, b, key, key, a};
  for (int i = 0; i < 6; ++i) std::memcpy(source + i * target.bytes, &values[i], target.bytes);
  DeviceContext* dc = target.dc;
  for (int rop : {RASTER_COPY, RASTER_OR}) {
    target.Fill(target.background);
    SetRasterOperation(target.handle, rop);
    SetBkMode(target.handle, BM_TRANSPARENT);
    dc->color_key = key;
    target.Draw([&] {
      dc->pixel_step = 1;
      dc->move_to(dc, 2, 1);
      dc->put_line(dc, source, 6);
    });
    const uint32_t bg = target.background & target.mask;
    for (int i = 0; i < 6; ++i) {
      uint32_t expected = values[i] == key ? bg : rop == RASTER_OR ? (bg | values[i]) : values[i];
      EXPECT_EQ(target.At(2 + i, 1), expected) << "rop " << rop << " pixel " << i;
    }
    EXPECT_EQ(target.At(8, 1), bg);
  }
  SetBkMode(target.handle, BM_OPAQUE);
  SetRasterOperation(target.handle, RASTER_COPY);
  target.Draw([&] {
    dc->move_to(dc, 2, 1);
    dc->put_line(dc, source, 6);
  });
  EXPECT_EQ(target.At(3, 1), key) << "opaque puts copy the key too";
}

TEST_P(RasterOps, SetPixelOutsideTheRegionWritesNothing) {
  Rect inner{4, 2, 10, 6};
  IntersectClipRect(&target.dc->effective_clip, &inner);
  const uint32_t bg = target.background & target.mask;
  const struct {
    int x, y;
    bool inside;
  } points[] = {{4, 2, true},   {9, 5, true},   {3, 2, false},  {10, 5, false},     {4, 6, false},
                {-1, 0, false}, {kW, 0, false}, {0, kH, false}, {-100000, 7, false}};
  for (const auto& p : points) {
    SetPixel(target.handle, p.x, p.y, kInk);
    // Points off the device have no pixel to read, so a stray write from them can show up only in
    // the count below.
    if (p.x >= 0 && p.x < kW && p.y >= 0 && p.y < kH) {
      EXPECT_EQ(target.At(p.x, p.y), p.inside ? kInk & target.mask : bg) << p.x << "," << p.y;
    }
  }
  int changed = 0;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) changed += target.At(x, y) != bg;
  // (4, 2) and (9, 5) are the two points inside; right and bottom edges are exclusive, which
  // leaves (10, 5) and (4, 6) out.
  EXPECT_EQ(changed, 2);
}

TEST_P(RasterOps, GetPixelOutsideTheDeviceAnswersZero) {
  target.Fill(kInk);
  EXPECT_EQ(GetPixel(target.handle, 0, 0), kInk & target.mask);
  EXPECT_EQ(GetPixel(target.handle, kW - 1, kH - 1), kInk & target.mask);
  for (auto [x, y] : {std::pair{-1, 0}, {kW, 0}, {0, -1}, {0, kH}, {kW, kH}})
    EXPECT_EQ(GetPixel(target.handle, x, y), 0u) << x << "," << y;
}

TEST_P(RasterOps, PixelLayoutIsLittleEndian) {
  SetPixel(target.handle, 0, 0, 0x00332211);
  const uint8_t* p = static_cast<uint8_t*>(target.dc->surface->pixels);
  const uint8_t bytes[] = {0x11, 0x22, 0x33, 0x00};
  for (int i = 0; i < target.bytes; ++i) EXPECT_EQ(p[i], bytes[i]) << "byte " << i;
}

// A put whose operation rectangle is taller and wider than the bitmap (one
// row painted into a whole drawing) reads and writes the bitmap's extent only.
TEST_P(RasterOps, APutReadsNoMoreThanTheBitmapHolds) {
  // Exactly three pixels of all-ones bytes: XOR with them inverts the background, so 0x07 becomes
  // 0xF8 at 8 bits, and a pixel written twice would fall back to the background.
  std::vector<uint8_t> row(3 * size_t(target.bytes), 0xFF);
  Bitmap bitmap{};
  bitmap.bytes_per_pixel = uint8_t(target.bytes);
  bitmap.width = 3;
  bitmap.height = 1;
  bitmap.pitch = uint32_t(row.size());
  bitmap.pixels = row.data();
  SetRasterOperation(target.handle, RASTER_XOR);
  // The box spans 6 by 3 pixels from (2, 1), but the bitmap supplies one row of three, so just x =
  // 2 to 4 on row 1 may change.
  target.Draw([&] { PutBoxInClipRects(target.dc, {2, 1, 8, 4}, &bitmap); });
  const uint32_t bg = target.background & target.mask;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const bool in_row = y == 1 && x >= 2 && x < 5;
      EXPECT_EQ(target.At(x, y), in_row ? ~bg & target.mask : bg) << x << "," << y;
    }
}

INSTANTIATE_TEST_SUITE_P(BytesPerPixel, RasterOps, ::testing::ValuesIn(kDepths),
                         [](const auto& info) { return std::to_string(info.param) + "bit"; });

}  // namespace
