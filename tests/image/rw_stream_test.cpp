/*
 * Checks the stream records that put memory blocks and stdio files behind the same read, write,
 * seek, eof and close function pointers, and also the little-endian file readers and the bitmap
 * pitch calculation. The memory fixture offers ten bytes through a record it owns, the file
 * fixture a fresh ten-digit file in a temporary directory. A stream keeps its position between
 * calls, so the steps inside a test depend on their order.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdio>
#include <numeric>
#include <string>

#include "gfx/image/picture_bits.h"
#include "lumgui.h"
#include "support/temp_files.h"

namespace {

using testsupport::TempDir;

// Ten bytes 0..9 behind a caller's record.
class MemoryStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each byte equals its offset, so a value read also tells where it came from.
    std::iota(bytes.begin(), bytes.end(), uint8_t(0));
    ASSERT_EQ(GUI_InitMemRW(&record, bytes.data(), bytes.size()), &record);
  }
  // A seek by zero from the current place reports the position without moving it.
  long Position() { return record.seek(&record, 0, RW_SEEK_CUR); }

  std::array<uint8_t, 10> bytes{};
  RWStream record{};
};

TEST_F(MemoryStreamTest, ReadCutsToWholeItemsThenGetcReachesTheEnd) {
  EXPECT_EQ(record.type, uint32_t(RWTYPE_MEMORY));
  uint8_t buffer[12] = {};
  // Four items of 3 bytes would need 12, but ten are there: three whole items are read and the
  // position stops at 9, with the last byte untouched.
  EXPECT_EQ(record.read(&record, buffer, 3, 4), 3);
  EXPECT_EQ(Position(), 9);
  EXPECT_EQ(buffer[8], 8);
  EXPECT_EQ(record.eof(&record), 0);
  EXPECT_EQ(GUI_RWgetc(&record), 9);
  EXPECT_EQ(GUI_RWgetc(&record), -1);
  EXPECT_NE(record.eof(&record), 0);
  EXPECT_EQ(record.read(&record, buffer, 1, 1), 0);
}

TEST_F(MemoryStreamTest, SeekClampsToTheData) {
  struct Case {
    long start, offset;
    int whence;
    long expected;
  };
  const Case cases[] = {
      {0, -5, RW_SEEK_END, 5}, {0, 100, RW_SEEK_SET, 10}, {0, -1, RW_SEEK_SET, 0}, {4, 3, RW_SEEK_CUR, 7},
      {4, -9, RW_SEEK_CUR, 0}, {4, 20, RW_SEEK_CUR, 10},  {4, 1, RW_SEEK_END, 10}, {4, -11, RW_SEEK_END, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "from " << c.start << " seek(" << c.offset << ", " << c.whence << ")");
    // Every case starts from its own position, which matters only for RW_SEEK_CUR. From 4, a step
    // of 20 aims at 24 and is held at 10; -11 from the end aims at -1 and is held at 0.
    record.seek(&record, c.start, RW_SEEK_SET);
    EXPECT_EQ(record.seek(&record, c.offset, c.whence), c.expected);
    EXPECT_EQ(Position(), c.expected);
  }
  record.seek(&record, 4, RW_SEEK_SET);
  // An unknown origin is an error, not a clamp: it returns -1 and leaves the position at 4.
  EXPECT_EQ(record.seek(&record, 1, 3), -1);
  EXPECT_EQ(Position(), 4);
}

TEST_F(MemoryStreamTest, WriteCutsToWholeItemsAndLeavesTheRestAlone) {
  record.seek(&record, 1, RW_SEEK_SET);
  const uint8_t items[12] = {0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7, 0xA8, 0xA9, 0xAA, 0xAB};
  // From position 1 nine bytes remain, room for two of the three 4-byte items. They fill offsets 1
  // to 8, so bytes 0 and 9 must keep their values.
  EXPECT_EQ(record.write(&record, items, 4, 3), 2);
  EXPECT_EQ(Position(), 9);
  EXPECT_EQ(bytes[0], 0);
  EXPECT_EQ(bytes[8], 0xA7);
  EXPECT_EQ(bytes[9], 9);
  EXPECT_EQ(record.write(&record, items, 0, 3), 0);
  EXPECT_EQ(record.write(&record, items, 2, -1), 0);
  // The caller's record stays the caller's.
  EXPECT_EQ(record.close(&record), 0);
}

TEST(MemoryStream, EndIsTheHighestAddressWhenTheSizeRunsPastIt) {
  uint8_t byte = 42;
  RWStream record{};
  // Adding SIZE_MAX to the address would wrap to just below the start, so the end is held at the
  // highest address instead.
  GUI_InitMemRW(&record, &byte, SIZE_MAX);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(record.hidden.mem.end), UINTPTR_MAX);
  EXPECT_EQ(GUI_RWgetc(&record), 42);
  // Only the position moves; nothing is read there, since a single byte really exists.
  EXPECT_EQ(record.seek(&record, 5, RW_SEEK_SET), 5);
}

TEST(MemoryStream, NullBaseIsAnEmptyStream) {
  // The size of 16 is ignored without a base, so even a seek to 8 stays at 0.
  RWStream* s = GUI_RWFromMem(nullptr, 16);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(GUI_RWgetc(s), -1);
  EXPECT_NE(s->eof(s), 0);
  EXPECT_EQ(s->seek(s, 8, RW_SEEK_SET), 0);
  EXPECT_EQ(s->close(s), 0);  // frees the record
}

TEST(StreamRecords, AllocatedRecordIsEmptyAndNullStreamsAreRefused) {
  RWStream* s = GUI_AllocRW();
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, uint32_t(RWTYPE_NONE));
  EXPECT_EQ(s->read, nullptr);
  // The read pointer is null here, so GUI_RWgetc has to notice that before calling it.
  EXPECT_EQ(GUI_RWgetc(s), -1);
  GUI_FreeRW(s);
  EXPECT_EQ(GUI_RWgetc(nullptr), -1);
  EXPECT_EQ(GUI_InitMemRW(nullptr, nullptr, 0), nullptr);
  EXPECT_EQ(GUI_RWFromFP(nullptr, 1), nullptr);
}

class FileStreamTest : public ::testing::Test {
 protected:
  void SetUp() override { testsupport::write_file(path, "0123456789"); }
  TempDir dir;
  // Declared after dir because its initialiser uses dir; members are built in order of
  // declaration.
  std::string path = dir.file("digits.bin");
};

TEST_F(FileStreamTest, ReadSeekAndEof) {
  RWStream* s = GUI_RWFromFile(path.c_str(), "rb");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->type, uint32_t(RWTYPE_FILE));
  char buffer[8] = {};
  EXPECT_EQ(s->read(s, buffer, 2, 2), 2);
  // Only four bytes were read; the zeroed buffer supplies the terminator.
  EXPECT_EQ(std::string(buffer), "0123");
  EXPECT_EQ(s->seek(s, -2, RW_SEEK_END), 8);
  EXPECT_EQ(s->seek(s, 0, RW_SEEK_CUR), 8);
  EXPECT_EQ(GUI_RWgetc(s), '8');
  EXPECT_EQ(s->eof(s), 0);
  EXPECT_EQ(s->read(s, buffer, 2, 1), 0);  // one byte left: no whole item
  EXPECT_NE(s->eof(s), 0);
  // Unlike a memory stream, which clamps to 0, a file stream reports a seek before the start as
  // -1.
  EXPECT_EQ(s->seek(s, -1, RW_SEEK_SET), -1);
  EXPECT_EQ(s->close(s), 0);
}

TEST_F(FileStreamTest, WriteThenReadBack) {
  // This mode empties the fixture's digits and allows both writing and reading.
  RWStream* s = GUI_RWFromFile(path.c_str(), "wb+");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->write(s, "abcdef", 3, 2), 2);
  // C requires a seek or flush between writing to a stdio stream and reading from it.
  EXPECT_EQ(s->seek(s, 1, RW_SEEK_SET), 1);
  EXPECT_EQ(GUI_RWgetc(s), 'b');
  EXPECT_EQ(s->close(s), 0);
  EXPECT_EQ(testsupport::read_file(path), "abcdef");
}

TEST_F(FileStreamTest, StreamOverAnOpenFileLeavesItOpenWithoutAutoClose) {
  FILE* fp = std::fopen(path.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  RWStream* s = GUI_RWFromFP(fp, 0);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(GUI_RWgetc(s), '0');
  EXPECT_EQ(s->close(s), 0);
  // Reading '1' shows that the file is still open and that the stream advanced this same FILE by
  // one byte. Closing it is left to the test.
  EXPECT_EQ(std::fgetc(fp), '1');
  std::fclose(fp);
}

TEST_F(FileStreamTest, OpeningFailsWithoutAFileOrPath) {
  EXPECT_EQ(GUI_RWFromFile(dir.file("missing.bin").c_str(), "rb"), nullptr);
  EXPECT_EQ(GUI_RWFromFile(nullptr, "rb"), nullptr);
  EXPECT_EQ(GUI_RWFromFile(path.c_str(), nullptr), nullptr);
}

TEST(LittleEndianReads, ValuesAndShortReads) {
  TempDir dir;
  const std::string path = dir.file("le.bin");
  testsupport::write_file(path, std::string("\x34\x12\x78\x56\x34\x12\xFF", 7));
  FILE* fp = std::fopen(path.c_str(), "rb");
  ASSERT_NE(fp, nullptr);
  EXPECT_EQ(ReadLE16(fp), 0x1234);
  EXPECT_EQ(ReadLE32(fp), 0x12345678u);
  // Only the byte 0xFF is left, so both further reads come up short and give 0 rather than a
  // partial value.
  EXPECT_EQ(ReadLE32(fp), 0u);
  EXPECT_EQ(ReadLE16(fp), 0);
  std::fclose(fp);
}

TEST(BitmapPitch, RowsOfTenPixels) {
  struct Case {
    int depth, pitch, bytes_per_pixel;
  };
  // A row is rounded up to whole bytes and then to a multiple of four: ten pixels at 24 bits take
  // 30 bytes, hence 32. At 1 bit they take 2 bytes, hence 4. Depths below eight still report one
  // byte per pixel.
  const Case cases[] = {{1, 4, 1}, {4, 8, 1}, {8, 12, 1}, {15, 20, 2}, {16, 20, 2}, {24, 32, 3}, {32, 40, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "depth " << c.depth);
    int pitch = 0;
    EXPECT_EQ(GetBitmapPitch(10, c.depth, &pitch), c.bytes_per_pixel);
    EXPECT_EQ(pitch, c.pitch);
  }
  int pitch = 0;
  // Four bytes for each of 0x7FFFFFFF pixels don't fit in an int, which is reported as a pitch of
  // -1.
  GetBitmapPitch(0x7FFFFFFF, 32, &pitch);
  EXPECT_EQ(pitch, -1);
}

}  // namespace
