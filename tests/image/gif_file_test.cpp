/*
 * Tests the GIF loader on files made in memory. LzwCodes packs a list of codes into bytes, GifFile
 * wraps them in headers, colour tables and sub-blocks, and Picture joins the two for a picture
 * made of literal codes. The resulting bytes go through Loaded for the whole picture or LoadRows
 * for rows in arrival order. LzwCodes keeps its code width in step with a decoder, so codes have
 * to be added in stream order, beginning with a clear code.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "gfx/image/picture_types.h"
#include "image/loader_support.h"
#include "lumgui.h"

namespace {

using loader_test::Bytes;
using loader_test::Loaded;
using loader_test::LoadRows;
using loader_test::V;

// LZW codes packed least significant bit first. The code size follows the
// decoder: it grows when the next free code reaches the limit.
class LzwCodes {
 public:
  explicit LzwCodes(int minimum_code_size) : m_(minimum_code_size), clear_(1 << minimum_code_size) { Reset(); }

  LzwCodes& Code(int code) {
    // The code is written at the present width before the state changes, so a clear code still has
    // the old width and the code after it the starting one.
    Put(code, size_);
    if (code == clear_) {
      Reset();
    } else if (code != clear_ + 1) {
      // The first code after a clear has no predecessor to combine with, so it defines no table
      // entry.
      if (after_clear_) {
        after_clear_ = false;
      } else if (next_ < 4096) {
        // With a minimum size of 2 the next free code starts at 6 and the limit at 8. The third
        // code after a clear brings it to 8, so the fourth is written with 4 bits. Growth stops at
        // 4096 entries, which keeps codes at 12 bits.
        if (++next_ >= limit_ && limit_ < 4096) {
          limit_ *= 2;
          ++size_;
        }
      }
    }
    return *this;
  }
  // Pixels as literal codes only, which any decoder reads back.
  LzwCodes& Literals(const std::vector<uint8_t>& pixels) {
    for (uint8_t p : pixels) Code(p);
    return *this;
  }
  int clear() const { return clear_; }
  int end() const { return clear_ + 1; }
  std::string bytes() const {
    std::string out = packed_;
    // A last partial byte goes out with its upper bits zero. The members do not change, so more
    // codes can be added afterwards.
    if (bits_) out.push_back(char(pending_));
    return out;
  }

 private:
  void Reset() {
    size_ = m_ + 1;
    next_ = clear_ + 2;
    limit_ = 2 * clear_;
    after_clear_ = true;
  }
  void Put(int code, int size) {
    for (int i = 0; i < size; ++i) {
      // Codes may straddle bytes. Code 4 followed by code 1, both 3 bits wide, gives the low bits
      // 001100, or 0x0C.
      pending_ |= ((code >> i) & 1) << bits_;
      if (++bits_ == 8) {
        packed_.push_back(char(pending_));
        pending_ = 0;
        bits_ = 0;
      }
    }
  }
  int m_, clear_;
  int size_ = 0, next_ = 0, limit_ = 0;
  bool after_clear_ = true;
  std::string packed_;
  int pending_ = 0, bits_ = 0;
};

// A GIF file: signature, screen descriptor, tables, blocks before the
// image, the image descriptor and its code stream in sub-blocks.
struct GifFile {
  std::string version = "89a";
  int width = 1, height = 1;
  std::vector<ColorEntry> global = Colors(4);
  std::vector<ColorEntry> local;
  std::string blocks;  // extensions and other bytes before the image
  bool interlaced = false;
  int minimum_code_size = 2;
  std::string codes;
  // Must be from 1 to 255: the length is stored in one byte, and 0 would end the data.
  size_t sub_block = 255;  // length of the code stream's sub-blocks
  bool with_data = true;

  static std::vector<ColorEntry> Colors(int count) {
    std::vector<ColorEntry> c;
    for (int i = 0; i < count; ++i) c.push_back({uint8_t(i), uint8_t(i * 2), uint8_t(255 - i), 0});
    return c;
  }
  // The format stores a table size as n for 2 << n entries, so 4 colours give 1 and 256 give 7.
  // The count should be a power of two from 2 to 256, or the declared size will not match the
  // entries written.
  static int TableBits(size_t count) {
    int bits = 0;
    while ((2u << bits) < count) ++bits;
    return bits;
  }
  static void Table(Bytes& b, const std::vector<ColorEntry>& table) {
    for (const ColorEntry& c : table) b.u8(c.r).u8(c.g).u8(c.b);
  }
  std::string bytes() const {
    Bytes b;
    b.text("GIF" + version).u16(uint32_t(width)).u16(uint32_t(height));
    // The top bit says that a table follows. With an empty table the whole byte is 0.
    b.u8(global.empty() ? 0 : 0x80 | TableBits(global.size())).u8(0).u8(0);
    Table(b, global);
    b.text(blocks);
    b.text(",").u16(0).u16(0).u16(uint32_t(width)).u16(uint32_t(height));
    b.u8((local.empty() ? 0 : 0x80 | TableBits(local.size())) | (interlaced ? 0x40 : 0));
    Table(b, local);
    // Stops right after the image descriptor and its table, without even the code size or the
    // trailer.
    if (!with_data) return b.data;
    b.u8(minimum_code_size);
    for (size_t at = 0; at < codes.size(); at += sub_block) {
      const std::string block = codes.substr(at, sub_block);
      b.u8(int(block.size())).text(block);
    }
    // The zero-length block ends the code stream, and the semicolon ends the file.
    return b.u8(0).text(";").data;
  }
};

std::string GraphicControl(int transparent) {
  // A negative argument clears the transparency bit but still stores index 0, so a loader that
  // ignores the bit would wrongly make colour 0 transparent.
  return Bytes().raw({'!', 0xF9, 4, transparent >= 0 ? 1 : 0, 0, 0, std::max(transparent, 0), 0}).data;
}

// A picture of the given pixels, stored with literal codes.
GifFile Picture(int width, int height, const std::vector<uint8_t>& stored, int minimum_code_size = 2) {
  // The pixels are taken in the order they are stored, which for an interlaced file is not top to
  // bottom. Each must be below 1 << minimum_code_size, or it would be read as a clear, end or
  // table code.
  GifFile f;
  f.width = width;
  f.height = height;
  f.minimum_code_size = minimum_code_size;
  LzwCodes lzw(minimum_code_size);
  lzw.Code(lzw.clear()).Literals(stored).Code(lzw.end());
  f.codes = lzw.bytes();
  return f;
}

TEST(GifFile, FirstImageLoadsWithTheGlobalColours) {
  GifFile f = Picture(3, 2, {0, 1, 2, 3, 2, 1});
  const std::string bytes = f.bytes();
  Loaded loaded(bytes, "gif");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  const MyBitmap& p = loaded.picture();
  EXPECT_EQ(p.width, 3);
  EXPECT_EQ(p.height, 2);
  EXPECT_EQ(p.depth, 8);
  EXPECT_EQ(p.pitch, 4);
  EXPECT_EQ(p.frames, 1u);
  EXPECT_EQ(p.flags, uint32_t(PICFLAG_FLOW_DOWN));
  EXPECT_EQ(loaded.row(0, 3), V({0, 1, 2}));
  EXPECT_EQ(loaded.row(1, 3), V({3, 2, 1}));
  EXPECT_EQ(loaded.palette()[3].r, 3);
  EXPECT_EQ(loaded.palette()[3].g, 6);
  EXPECT_EQ(loaded.palette()[3].b, 252);
  // The global table has four entries, so entry 4 must not be filled from the bytes that follow
  // it.
  EXPECT_EQ(loaded.palette()[4].r, 0xEE);

  RWStream s{};
  GUI_InitMemRW(&s, const_cast<char*>(bytes.data()), bytes.size());
  EXPECT_EQ(CheckBitmapType(&s), FindBitmapFileType("gif"));
}

TEST(GifFile, OnlyVersions87aAnd89aAreRead) {
  for (const auto& [version, accepted] : {std::pair<std::string, bool>{"87a", true}, {"89a", true}, {"88a", false}}) {
    GifFile f = Picture(1, 1, {1});
    f.version = version;
    const std::string bytes = f.bytes();
    EXPECT_EQ(Loaded(bytes, "gif").result(), accepted ? PICERR_OK : PICERR_INIT) << version;
    RWStream s{};
    GUI_InitMemRW(&s, const_cast<char*>(bytes.data()), bytes.size());
    EXPECT_EQ(CheckBitmapType(&s) == FindBitmapFileType("gif"), accepted) << version;
  }
}

TEST(GifFile, GraphicControlNamesTheTransparentIndex) {
  struct Case {
    const char* name;
    std::string blocks;
    bool transparent;
  };
  // The comment text contains a comma and a semicolon, the marks of an image and of the trailer. A
  // loader has to skip the block by its length, because searching for those marks would stop
  // inside it.
  const std::string comment = Bytes().raw({'!', 0xFE, 3, 'a', ',', ';', 0}).data;
  const Case cases[] = {
      {"index 0", GraphicControl(0), true},
      {"after a comment", comment + GraphicControl(0), true},
      {"no transparency bit", GraphicControl(-1), false},
      {"no extension", "", false},
  };
  for (const Case& c : cases) {
    GifFile f = Picture(2, 1, {0, 1});
    f.blocks = c.blocks;
    Loaded loaded(f.bytes(), "gif");
    ASSERT_EQ(loaded.result(), PICERR_OK) << c.name;
    EXPECT_EQ(bool(loaded.picture().flags & PICFLAG_TRANSPARENT), c.transparent) << c.name;
    if (c.transparent) {
      EXPECT_EQ(loaded.picture().transparent, 0u) << c.name;
    }
    EXPECT_EQ(loaded.row(0, 2), V({0, 1})) << c.name;
  }
}

TEST(GifFile, TrailerBeforeAnyImageIsRefused) {
  // The flags byte is 0, so no colour table comes between the screen descriptor and the trailer.
  const std::string bytes = Bytes().text("GIF89a").u16(1).u16(1).u8(0).u8(0).u8(0).text(";").data;
  EXPECT_EQ(Loaded(bytes, "gif").result(), PICERR_INIT);
}

TEST(GifFile, LocalTableReplacesTheGlobalOne) {
  GifFile f = Picture(1, 1, {200}, 8);
  f.local = GifFile::Colors(256);
  Loaded loaded(f.bytes(), "gif");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  EXPECT_EQ(loaded.row(0, 1), V({200}));
  // Both tables use the same colour rule and agree on the first entries. Indexes 4, 200 and 255
  // exist only in the local table and so prove that it was read.
  for (int i : {0, 4, 200, 255}) {
    EXPECT_EQ(loaded.palette()[size_t(i)].r, uint8_t(i)) << i;
    EXPECT_EQ(loaded.palette()[size_t(i)].b, uint8_t(255 - i)) << i;
  }
}

TEST(GifFile, InterlacedRowsArriveInPassOrder) {
  struct Case {
    int height;
    std::vector<int> order;
  };
  // The passes take every 8th row from 0, every 8th from 4, every 4th from 2 and every 2nd from 1.
  // Ten rows give 0 8, then 4, then 2 6, then 1 3 5 7 9. With 3 rows the second pass is empty, and
  // with 1 row only the first has anything.
  const Case cases[] = {
      {3, {0, 2, 1}},
      {10, {0, 8, 4, 2, 6, 1, 3, 5, 7, 9}},
      {1, {0}},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> stored;
    // Each row holds its own number and the next one, so a row put in the wrong place is noticed.
    for (int row : c.order) stored.insert(stored.end(), {uint8_t(row), uint8_t(row + 1)});
    GifFile f = Picture(2, c.height, stored, 4);
    f.interlaced = true;
    const std::string bytes = f.bytes();
    auto rows = LoadRows(bytes, "gif", 2);
    EXPECT_EQ(rows.result, PICERR_OK) << c.height;
    EXPECT_EQ(rows.order, c.order) << c.height;
    Loaded whole(bytes, "gif");
    ASSERT_EQ(whole.result(), PICERR_OK) << c.height;
    for (int y = 0; y < c.height; ++y) EXPECT_EQ(whole.row(y, 2), V({y, y + 1})) << c.height << " row " << y;
  }
}

// Codes that refer back to the table, including the code being defined,
// and a code size that grows on the way.
TEST(GifFile, CodesExpandThroughTheTable) {
  GifFile f;
  f.width = 9;
  LzwCodes lzw(2);
  // clear, 1, 2, [1 2], [2 1] (now 4 bits wide), [2 1 2] defined by itself.
  lzw.Code(lzw.clear()).Code(1).Code(2).Code(6).Code(7).Code(9).Code(lzw.end());
  f.codes = lzw.bytes();
  Loaded loaded(f.bytes(), "gif");
  ASSERT_EQ(loaded.result(), PICERR_OK);
  EXPECT_EQ(loaded.row(0, 9), V({1, 2, 1, 2, 2, 1, 2, 1, 2}));
}

TEST(GifFile, RandomPicturesLoadWholeAndRowByRow) {
  // The fixed seed gives the same pixels on every run.
  std::mt19937 random(7);
  for (int m : {2, 5, 8}) {
    // The 4087 pixels are stored without a second clear code. For code sizes 5 and 8 that is
    // enough to fill the 4096-entry table, after which codes must go on at 12 bits without new
    // entries.
    const int width = 67, height = 61;
    std::vector<uint8_t> pixels(size_t(width * height));
    for (uint8_t& p : pixels) p = uint8_t(random() % (1u << m));
    const std::string bytes = Picture(width, height, pixels, m).bytes();
    Loaded whole(bytes, "gif");
    ASSERT_EQ(whole.result(), PICERR_OK) << m;
    auto rows = LoadRows(bytes, "gif", width);
    ASSERT_EQ(rows.result, PICERR_OK) << m;
    ASSERT_EQ(rows.bytes.size(), size_t(height)) << m;
    for (int y = 0; y < height; ++y) {
      const std::vector<uint8_t> expected(pixels.begin() + y * width, pixels.begin() + (y + 1) * width);
      EXPECT_EQ(whole.row(y, width), expected) << m << " row " << y;
      EXPECT_EQ(rows.bytes[size_t(y)], expected) << m << " row " << y;
    }
  }
}

// Encoders may cut the code stream into sub-blocks of any length; a block
// shorter than a code leaves it to the next ones.
TEST(GifFile, ShortSubBlocksGiveTheSamePicture) {
  std::mt19937 random(11);
  for (int m : {2, 8}) {
    const int width = 31, height = 3;
    std::vector<uint8_t> pixels(size_t(width * height));
    for (uint8_t& p : pixels) p = uint8_t(random() % (1u << m));
    // At code size 8 a code takes at least 9 bits, so a one-byte block cannot hold one. Length 254
    // puts the whole stream in a single block.
    for (size_t length : {1, 2, 3, 7, 254}) {
      GifFile f = Picture(width, height, pixels, m);
      f.sub_block = length;
      Loaded loaded(f.bytes(), "gif");
      ASSERT_EQ(loaded.result(), PICERR_OK) << m << " / " << length;
      for (int y = 0; y < height; ++y) {
        const std::vector<uint8_t> expected(pixels.begin() + y * width, pixels.begin() + (y + 1) * width);
        EXPECT_EQ(loaded.row(y, width), expected) << m << " / " << length << " row " << y;
      }
    }
  }
}

// The image ends early with an error; the rows decoded before stay.
TEST(GifFile, CorruptCodeStreamsFailTheLoad) {
  struct Case {
    const char* name;
    std::vector<int> codes;
  };
  // Here 4 is the clear code and 5 the end code. In the first case the next free code is 9, which
  // would still be valid, so 10 is the lowest bad one. In the other two the table was just
  // emptied, so only the literals 0 to 3 can give pixels.
  const Case cases[] = {
      {"code past the next free one", {4, 1, 2, 3, 0, 10}},
      {"first code after a clear past the end code", {4, 1, 2, 3, 0, 4, 6}},
      {"clear codes, then a code past the end code", {4, 1, 2, 3, 0, 4, 4, 7}},
  };
  for (const Case& c : cases) {
    GifFile f;
    f.width = 4;
    f.height = 2;
    LzwCodes lzw(2);
    for (int code : c.codes) lzw.Code(code);
    // More data follows the bad code, so the error cannot come from the stream running out.
    f.codes = lzw.bytes() + std::string(8, '\xFF');
    Loaded loaded(f.bytes(), "gif");
    EXPECT_EQ(loaded.result(), PICERR_BAD_DATA) << c.name;
    EXPECT_EQ(loaded.row(0, 4), V({1, 2, 3, 0})) << c.name;
  }
}

TEST(GifFile, MinimumCodeSizeMustLeaveRoomInTheTable) {
  // Size 11 is the largest that works: its codes start at 12 bits, the widest allowed, and size 12
  // would need 13.
  for (int m : {11, 12, 255}) {
    GifFile f;
    f.minimum_code_size = m;
    if (m <= 11) {
      LzwCodes lzw(m);
      f.codes = lzw.Code(lzw.clear()).Code(9).Code(lzw.end()).bytes();
    } else {
      // LzwCodes is not used here because its shift by 255 would be undefined. The loader should
      // refuse the size before the content matters.
      f.codes = std::string(20, '\x55');
    }
    Loaded loaded(f.bytes(), "gif");
    EXPECT_EQ(loaded.result(), m <= 11 ? PICERR_OK : PICERR_BAD_DATA) << m;
    if (m <= 11) {
      EXPECT_EQ(loaded.row(0, 1), V({9})) << m;
    }
  }
}

TEST(GifFile, MissingOrShortImageData) {
  GifFile none = Picture(2, 2, {1, 2, 3, 0});
  none.with_data = false;
  EXPECT_EQ(Loaded(none.bytes(), "gif").result(), PICERR_BAD_DATA);

  // Data that ends after the first row and a half: the rest stays black.
  GifFile cut = Picture(2, 3, {1, 2, 3});
  // There is no end code either, so the data simply stops after three of the six pixels. That
  // still counts as PICERR_OK, while an image without a code stream is PICERR_BAD_DATA.
  cut.codes = LzwCodes(2).Code(4).Literals({1, 2, 3}).bytes();
  const std::string bytes = cut.bytes();
  Loaded loaded(bytes.substr(0, bytes.size() - 2), "gif");  // without terminator and trailer
  ASSERT_EQ(loaded.result(), PICERR_OK);
  EXPECT_EQ(loaded.row(0, 2), V({1, 2}));
  EXPECT_EQ(loaded.row(1, 2), V({3, 0}));
  EXPECT_EQ(loaded.row(2, 2), V({0, 0}));
}

TEST(GifFile, EmptyImagesAreRefused) {
  for (auto [width, height] : {std::pair{0, 1}, {1, 0}}) {
    GifFile f = Picture(1, 1, {1});
    // The size is changed after the codes were made, so the file still carries one valid pixel and
    // only the zero width or height can be the reason for refusal.
    f.width = width;
    f.height = height;
    EXPECT_EQ(Loaded(f.bytes(), "gif").result(), PICERR_INIT) << width << "x" << height;
  }
}

}  // namespace
