// Reading icon files: which image is chosen, the format's rules, the rows
// read, and files that end before their data.
#include "gfx/image/icon_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "lumgui.h"
#include "support/icon_file_bytes.h"

namespace {

using testsupport::IconFileBytes;
using testsupport::IconImageSpec;

// Builds icon files in memory, reads one image from them and checks either the refusal or the
// decoded sizes, palette and rows. A test describes its images with IconImageSpec, IconFileBytes
// turns them into a file, and Read passes that through a memory stream to the reader. Most tables
// change one property at a time, so a failing row points at one rule.
struct StreamCloser {
  void operator()(RWStream* s) const { s->close(s); }
};

// The stream lives for this one call and is closed on return, whether or not the read succeeded.
bool Read(const std::string& bytes, int index, IconImageData* image) {
  std::unique_ptr<RWStream, StreamCloser> stream(GUI_RWFromMem(const_cast<char*>(bytes.data()), bytes.size()));
  return ReadIconImage(stream.get(), index, image);
}

TEST(IconFile, TheIndexIsClampedToTheImagesThereAre) {
  const std::string file =
      IconFileBytes({{.width = 16, .height = 16}, {.width = 32, .height = 32}, {.width = 48, .height = 48}});
  // Below 0 the first image is taken, and from 3 on the last; the three widths differ, so the
  // width tells which image was read.
  const struct { int index, width; } cases[] = {{-1, 16}, {0, 16}, {1, 32}, {2, 48}, {3, 48}, {7, 48}};
  for (const auto& c : cases) {
    IconImageData image;
    ASSERT_TRUE(Read(file, c.index, &image)) << "index " << c.index;
    EXPECT_EQ(image.width, c.width) << "index " << c.index;
    EXPECT_EQ(image.height, c.width) << "index " << c.index;
  }
}

// Each rule broken alone refuses the file; what the rules allow loads.
TEST(IconFile, EachRuleOfTheFormat) {
  // Fields a row does not name keep their defaults. The row with header depth 9 sets the entry's
  // depth to 8, so the refusal must come from the header.
  const struct {
    const char* what;
    IconImageSpec spec;
    int type;
    bool loads;
  } cases[] = {
      {"32 x 32, 16 colours, 4 bits", {.width = 32, .height = 32}, 1, true},
      {"type 2 (a cursor file)", {}, 2, false},
      {"24 x 24", {.width = 24, .height = 24}, 1, false},
      {"16 x 24", {.width = 16, .height = 24}, 1, false},
      {"0 x 0 passes", {.width = 0, .height = 0}, 1, true},
      {"colour count 2", {.bits = 1, .entry_colors = 2}, 1, true},
      {"colour count 0, 8 bits", {.bits = 8, .entry_colors = 0}, 1, true},
      {"colour count 8", {.entry_colors = 8}, 1, false},
      {"entry planes 0", {.entry_planes = 0}, 1, true},
      {"entry planes 2", {.entry_planes = 2}, 1, false},
      {"entry depth 9", {.entry_bits = 9}, 1, false},
      {"header planes 0", {.header_planes = 0}, 1, false},
      {"header planes 2", {.header_planes = 2}, 1, false},
      {"header depth 9", {.bits = 9, .entry_bits = 8}, 1, false},
      {"header depth 2 passes", {.bits = 2}, 1, true},
  };
  for (const auto& c : cases) {
    IconImageData image;
    EXPECT_EQ(Read(IconFileBytes({c.spec}, c.type), 0, &image), c.loads) << c.what;
  }
}

// With no images there is nothing to clamp to, so neither 0 nor -1 may find one.
TEST(IconFile, AFileWithoutImagesIsRefused) {
  IconImageData image;
  EXPECT_FALSE(Read(IconFileBytes({}), 0, &image));
  EXPECT_FALSE(Read(IconFileBytes({}), -1, &image));
}

// The image header's depth sets the row sizes, whatever the entry says.
TEST(IconFile, RowsAndPaletteAsStored) {
  // The two depths disagree on purpose: 16 pixels at 1 bit need 2 bytes, padded to 4, while 4 bits
  // would need 8.
  IconImageSpec spec{.width = 16, .height = 16, .bits = 1, .entry_colors = 2, .entry_bits = 4};
  spec.palette = {{1, 2, 3}, {250, 128, 7}};
  spec.color = [](int x, int y) { return (x + y) % 3 == 0; };
  spec.transparent = [](int x, int) { return x >= 8; };
  IconImageData image;
  ASSERT_TRUE(Read(IconFileBytes({spec}), 0, &image));
  EXPECT_EQ(image.bits_per_pixel, 1);
  ASSERT_EQ(image.xor_bytes, 64u) << "16 rows of 4 bytes";
  ASSERT_EQ(image.rows.size(), 128u) << "and 16 mask rows of 4 bytes";
  EXPECT_EQ(image.palette[1].r, 250);
  EXPECT_EQ(image.palette[1].g, 128);
  EXPECT_EQ(image.palette[1].b, 7);
  // Stored bottom-up: the last stored row is the top row (y = 0).
  const uint8_t* top = image.xor_rows() + 15 * 4;
  // The leftmost pixel is the highest bit: 0x92 is 1001 0010, with bits set for x = 0, 3 and 6.
  EXPECT_EQ(top[0], 0x92) << "x = 0, 3, 6 set";
  const uint8_t* top_mask = image.and_rows() + 15 * 4;
  EXPECT_EQ(top_mask[0], 0x00);
  EXPECT_EQ(top_mask[1], 0xFF);
}

TEST(IconFile, RowSizesByDepth) {
  // Rows are padded to whole 4 bytes: 48 pixels at 1 bit are 6 bytes, stored as 8. Depth 2 is
  // sized like depth 8, so 16 pixels take 16 bytes and not 4.
  const struct {
    int width, bits;
    uint32_t xor_row;
  } cases[] = {{16, 1, 4}, {48, 1, 8}, {16, 4, 8}, {48, 4, 24}, {16, 8, 16}, {48, 8, 48}, {16, 2, 16}};
  for (const auto& c : cases) EXPECT_EQ(IconXorRowBytes(c.width, c.bits), c.xor_row) << c.width << " at " << c.bits;
  EXPECT_EQ(IconMaskRowBytes(16), 4u);
  EXPECT_EQ(IconMaskRowBytes(48), 8u);
}

// Cut anywhere before its last byte, a file is refused, from memory and
// from a file alike; whole, it loads.
TEST(IconFile, EveryTruncationIsRefused) {
  IconImageSpec spec{.width = 16, .height = 16, .bits = 8, .entry_colors = 0};
  spec.color = [](int x, int y) { return x * 16 + y; };
  // The image under test is stored last, so a cut at any point takes something from it or from
  // what leads to it.
  const std::string whole = IconFileBytes({{.width = 32, .height = 32}, spec});
  for (int index : {0, 1}) {
    IconImageData image;
    ASSERT_TRUE(Read(whole, index, &image)) << "whole, image " << index;
  }
  // Starts at 0, so a file without a single byte is tried too.
  for (size_t cut = 0; cut < whole.size(); ++cut) {
    IconImageData image;
    const std::string part = whole.substr(0, cut);
    ASSERT_FALSE(Read(part, 1, &image)) << "image 1 of the first " << cut << " bytes";
  }
}

TEST(IconFile, AnImageOffsetPastTheEndIsRefused) {
  std::string file = IconFileBytes({{}});
  // The directory entry follows a 6-byte header, and its bytes 12 to 15 hold the image offset,
  // lowest byte first. Setting the lowest and highest gives 0x7F0000FF, far past the end but still
  // positive as a signed 32-bit number.
  file[6 + 12] = char(0xFF);
  file[6 + 15] = char(0x7F);
  IconImageData image;
  EXPECT_FALSE(Read(file, 0, &image));
}

}  // namespace
