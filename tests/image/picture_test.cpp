/*
 * Checks the picture type table, whole and row-by-row loading, the screen's depth hint and saving,
 * using a tiny invented format in place of real image files. RegisterFake puts the fake operations
 * into the table; the toolkit then calls init, load and cleanup in that order, and the fakes
 * record what they were given in the global seen. The type table and seen outlive a single test,
 * so the fixture resets them before each one. TearDown then requires that the states made by init
 * have all been released, which makes each test a leak check as well.
 */
#include <gtest/gtest.h>

#include <array>
#include <climits>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "gfx/image/picture_bits.h"
#include "gfx/image/picture_types.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/temp_files.h"

namespace {

using testsupport::TempDir;

// A made-up 8-bit format: "LP", width, height, then the rows bottom-up, so
// the decoder hands the rows over in the opposite order of their indexes.
std::string EncodeLp(int width, int height, const std::vector<uint8_t>& top_first) {
  // Width and height take one byte each, so neither may exceed 255, and top_first must hold width
  // * height bytes. The 3 x 2 picture 1 to 6 becomes L, P, 3, 2, 4, 5, 6, 1, 2, 3.
  std::string data = {'L', 'P', char(width), char(height)};
  for (int row = height - 1; row >= 0; --row)
    data.append(reinterpret_cast<const char*>(top_first.data()) + row * width, size_t(width));
  return data;
}

// Allocated by FakeInit and freed by FakeCleanup, so a load that skips the cleanup step can be
// noticed.
struct FakeState {
  int width = 0;
};

// What the fake type saw, for the checks of each test.
struct Seen {
  // Raised by FakeInit and lowered by FakeCleanup; anything but 0 at the end of a test means the
  // two calls did not pair up.
  int live_states = 0;
  // Starts at -1 because 0 is a real hint, the one given without a screen.
  int depth_hint = -1;
  uint32_t flags_at_init = 0;
  bool refuse_memory = false;  // init reports a row too large for memory
};
// Global because the init and cleanup operations take no pointer through which a test could pass
// its own record.
Seen seen;

void* FakeInit(RWStream* stream, MyBitmap* picture, ColorEntry*) {
  // On entry the picture carries the depth hint and the load mode. They are noted first, since the
  // lines below overwrite the depth and add to the flags.
  seen.depth_hint = picture->depth;
  seen.flags_at_init = picture->flags;
  uint8_t header[4];
  // Refusing here, before the state is made and counted, means that no cleanup call is owed.
  if (stream->read(stream, header, 4, 1) != 1 || header[0] != 'L' || header[1] != 'P') return nullptr;
  picture->width = header[2];
  picture->height = header[3];
  picture->depth = 8;
  // The flag is added rather than assigned, so that PICFLAG_SCANLINE set by the caller survives.
  picture->flags |= PICFLAG_FLOW_DOWN;
  GetBitmapPitch(picture->width, 8, &picture->pitch);
  // A negative pitch stands for a row too large to allocate. Init still succeeds and hands out a
  // state, so the failure comes afterwards, when the caller wants pixels.
  if (seen.refuse_memory) picture->pitch = -1;
  ++seen.live_states;
  auto state = std::make_unique<FakeState>();
  state->width = picture->width;
  // Ownership passes to the caller as a bare pointer until FakeCleanup takes it back.
  return state.release();
}

int FakeLoad(RWStream* stream, void* state, MyBitmap* picture, PictureRowCallback callback, void* data) {
  const int width = static_cast<FakeState*>(state)->width;
  for (int row = picture->height - 1; row >= 0; --row) {
    // With a callback, pixels holds a single row that is reused for each one handed over. Without
    // it, pixels holds the whole picture and the row goes to its own index, so rows stored
    // bottom-up still end top first.
    uint8_t* to = callback ? picture->pixels : picture->pixels + row * picture->pitch;
    // A row cut short ends the load, and the rows read before it stay in place.
    if (stream->read(stream, to, width, 1) != 1) return PICERR_BAD_DATA;
    if (callback) callback(data, picture, row);
  }
  return PICERR_OK;
}

void FakeCleanup(void* state) {
  // Takes back the pointer released by FakeInit, and frees the state when the function returns.
  std::unique_ptr<FakeState> owned(static_cast<FakeState*>(state));
  --seen.live_states;
}

int FakeSave(RWStream* stream, MyBitmap* picture, ColorEntry*) {
  const uint8_t header[4] = {'L', 'P', uint8_t(picture->width), uint8_t(picture->height)};
  stream->write(stream, header, 4, 1);
  // Writes the rows bottom-up and width bytes of each, leaving out the padding up to the pitch, so
  // the output matches EncodeLp byte for byte.
  for (int row = picture->height - 1; row >= 0; --row)
    stream->write(stream, picture->pixels + row * picture->pitch, picture->width, 1);
  return PICERR_OK;
}

// Moves the stream by one byte or two, depending on whether the first matches, and leaves it
// there; putting the position back is up to CheckBitmapType.
BOOL FakeCheck(RWStream* stream) { return GUI_RWgetc(stream) == 'L' && GUI_RWgetc(stream) == 'P'; }

BOOL RegisterFake(const char* extension, PictureSaveOp save = nullptr, PictureCheckOp check = nullptr) {
  return RegisterBitmapFileType(extension, FakeInit, FakeLoad, FakeCleanup, save, check);
}

// The type table is process-wide: every test starts and ends with it as the
// toolkit starts.
class PictureTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetBitmapFileTypes();
    seen = Seen{};
  }
  void TearDown() override {
    ResetBitmapFileTypes();
    EXPECT_EQ(seen.live_states, 0) << "a loader state was not cleaned up";
  }

  // A 3 x 2 picture; rows of 3 bytes have a pitch of 4.
  const std::vector<uint8_t> pixels = {1, 2, 3, 4, 5, 6};
  // Must stay declared after pixels: members are initialised in declaration order, and EncodeLp
  // reads pixels here.
  const std::string data = EncodeLp(3, 2, pixels);
  MyBitmap picture{};
};

std::vector<uint8_t> PackedRows(const MyBitmap& p) {
  std::vector<uint8_t> out;
  // Drops the padding so that the result can be compared with plain rows: at width 3 and pitch 4
  // it takes bytes 0 to 2 and 4 to 6.
  for (int row = 0; row < p.height; ++row)
    out.insert(out.end(), p.pixels + row * p.pitch, p.pixels + row * p.pitch + p.width);
  return out;
}

// ---- The type table ------------------------------------------------------------

using PictureTypesTest = PictureTest;

TEST_F(PictureTypesTest, TheLoadersHoldTheFirstFiveEntries) {
  const char* loaders[] = {"bmp", "gif", "jpg", "jpeg", "png"};
  for (int i = 0; i < 5; ++i) {
    const BitmapFileType* t = BitmapFileTypeAt(i);
    EXPECT_STREQ(t->extension, loaders[i]);
    EXPECT_NE(t->check, nullptr) << loaders[i];
    EXPECT_EQ(t->save != nullptr, i == 0) << loaders[i];  // only BMP is written
  }
  // The two spellings of JPEG are separate entries that share one loader.
  EXPECT_EQ(BitmapFileTypeAt(2)->init, BitmapFileTypeAt(3)->init);
  for (int i = 5; i < BITMAP_TYPE_COUNT; ++i) EXPECT_EQ(BitmapFileTypeAt(i)->extension[0], '\0') << i;
  EXPECT_EQ(BitmapFileTypeAt(BITMAP_TYPE_COUNT), nullptr);
}

TEST_F(PictureTypesTest, SameExtensionInAnyCaseReplacesItsEntry) {
  ASSERT_TRUE(RegisterFake("BMP", FakeSave));
  EXPECT_STREQ(BitmapFileTypeAt(0)->extension, "bmp");
  EXPECT_EQ(BitmapFileTypeAt(0)->save, FakeSave);
  EXPECT_STREQ(BitmapFileTypeAt(1)->extension, "gif");
  // The first free entry is still empty, so the type was replaced in place and not added a second
  // time.
  EXPECT_EQ(BitmapFileTypeAt(5)->extension[0], '\0');
  EXPECT_EQ(FindBitmapFileType("Bmp"), BitmapFileTypeAt(0));
  ResetBitmapFileTypes();
  EXPECT_NE(BitmapFileTypeAt(0)->save, FakeSave);
}

TEST_F(PictureTypesTest, FourNewTypesFillTheFreeEntriesAndAFifthIsRefused) {
  const std::vector<std::string> names = {"t5", "t6", "t7", "t8"};
  for (const std::string& name : names) ASSERT_TRUE(RegisterFake(name.c_str())) << name;
  for (int i = 5; i < BITMAP_TYPE_COUNT; ++i) EXPECT_EQ(BitmapFileTypeAt(i)->extension, names[size_t(i - 5)]);
  EXPECT_FALSE(RegisterFake("t9"));
  // The refused type must not have displaced an entry either.
  EXPECT_EQ(FindBitmapFileType("t9"), nullptr);
  // A type already in the full table can still be replaced.
  EXPECT_TRUE(RegisterFake("T6", FakeSave));
  EXPECT_EQ(BitmapFileTypeAt(6)->save, FakeSave);
}

TEST_F(PictureTypesTest, LongExtensionIsCutToSevenCharacters) {
  ASSERT_TRUE(RegisterFake("abcdefghi"));
  EXPECT_STREQ(BitmapFileTypeAt(5)->extension, "abcdefg");
  EXPECT_NE(FindBitmapFileType("ABCDEFG"), nullptr);
  // The name is cut when it is registered but not when it is looked up, so the full nine letters
  // do not find the entry.
  EXPECT_EQ(FindBitmapFileType("abcdefghi"), nullptr);
}

TEST_F(PictureTypesTest, IncompleteTypesAreRefused) {
  EXPECT_FALSE(RegisterBitmapFileType(nullptr, FakeInit, FakeLoad, FakeCleanup, nullptr, nullptr));
  EXPECT_FALSE(RegisterBitmapFileType("", FakeInit, FakeLoad, FakeCleanup, nullptr, nullptr));
  EXPECT_FALSE(RegisterBitmapFileType("a", nullptr, FakeLoad, FakeCleanup, nullptr, nullptr));
  EXPECT_FALSE(RegisterBitmapFileType("a", FakeInit, nullptr, FakeCleanup, nullptr, nullptr));
  EXPECT_FALSE(RegisterBitmapFileType("a", FakeInit, FakeLoad, nullptr, nullptr, nullptr));
  // None of the refused calls may use up the first free entry. Save and check are optional and do
  // not cause a refusal, as RegisterFake's defaults show.
  EXPECT_EQ(BitmapFileTypeAt(5)->extension[0], '\0');
  EXPECT_EQ(FindBitmapFileType(nullptr), nullptr);
  EXPECT_EQ(FindBitmapFileType(""), nullptr);
}

// Checks that move the position and refuse.
BOOL ReadFarAndRefuse(RWStream* stream) {
  // Reading up to 50 bytes leaves the position far from the start, and a following check would
  // notice if it were not put back.
  uint8_t buffer[50];
  stream->read(stream, buffer, 1, sizeof buffer);
  return FALSE;
}
std::vector<long> check_positions;
BOOL RecordPositionAndRefuse(RWStream* stream) {
  // A seek by 0 from the current place changes nothing and returns the position.
  check_positions.push_back(stream->seek(stream, 0, RW_SEEK_CUR));
  // Called just to move the position; its answer is dropped.
  FakeCheck(stream);
  return FALSE;
}

TEST_F(PictureTypesTest, CheckBitmapTypeRestoresThePositionAfterEveryCheck) {
  std::string bytes(300, 'x');
  // The picture starts at offset 100, so returning to the start of the data would not pass for
  // restoring the position.
  bytes.replace(100, data.size(), data);
  RWStream record{};
  GUI_InitMemRW(&record, bytes.data(), bytes.size());
  record.seek(&record, 100, RW_SEEK_SET);
  EXPECT_EQ(CheckBitmapType(&record), nullptr);  // none of the loaders' signatures

  ASSERT_TRUE(RegisterFake("far", nullptr, ReadFarAndRefuse));
  // A type without a check must be passed over, not called through a null pointer.
  ASSERT_TRUE(RegisterFake("nocheck"));
  ASSERT_TRUE(RegisterFake("pos", nullptr, RecordPositionAndRefuse));
  check_positions.clear();
  EXPECT_EQ(CheckBitmapType(&record), nullptr);
  EXPECT_EQ(record.seek(&record, 0, RW_SEEK_CUR), 100);
  // "pos" comes after "far" in the table, so it sees 100 only if the position was restored between
  // the two. One entry means it was asked once.
  EXPECT_EQ(check_positions, std::vector<long>{100});

  ASSERT_TRUE(RegisterFake("lp", nullptr, FakeCheck));
  EXPECT_EQ(CheckBitmapType(&record), FindBitmapFileType("lp"));
  EXPECT_EQ(record.seek(&record, 0, RW_SEEK_CUR), 100);
  // At the start of the data there are just x bytes, so the same table finds nothing there.
  record.seek(&record, 0, RW_SEEK_SET);
  EXPECT_EQ(CheckBitmapType(&record), nullptr);
  EXPECT_EQ(CheckBitmapType(nullptr), nullptr);
}

// ---- Whole pictures ---------------------------------------------------------------

TEST_F(PictureTest, LoadFromMemoryDecodesRowsTopFirst) {
  ASSERT_TRUE(RegisterFake("lp"));
  ASSERT_EQ(LoadMyBitmapFromMem(&picture, nullptr, data.data(), data.size(), "LP"), PICERR_OK);
  EXPECT_EQ(seen.depth_hint, 0);  // no screen surface
  EXPECT_EQ(seen.flags_at_init, 0u);
  EXPECT_EQ(picture.flags, uint32_t(PICFLAG_FLOW_DOWN));
  EXPECT_EQ(picture.frames, 1u);
  EXPECT_EQ(picture.width, 3);
  EXPECT_EQ(picture.height, 2);
  // The row of 3 bytes is padded to 4, which is why the pixels are compared through PackedRows.
  EXPECT_EQ(picture.pitch, 4);
  EXPECT_EQ(PackedRows(picture), pixels);
  UnloadMyBitmap(&picture);
  EXPECT_EQ(picture.pixels, nullptr);
  UnloadMyBitmap(nullptr);
}

TEST_F(PictureTest, LoadFromFileTakesTheTypeAfterTheLastDot) {
  // The fake replaces the JPEG loader, so success shows that "JPG" was taken as the type, whatever
  // its case, and not "name" from the middle.
  ASSERT_TRUE(RegisterFake("jpg"));
  TempDir dir;
  const std::string path = dir.file("some.name.JPG");
  testsupport::write_file(path, data);
  ASSERT_EQ(LoadMyBitmapFromFile(&picture, nullptr, path.c_str()), PICERR_OK);
  EXPECT_EQ(PackedRows(picture), pixels);
  UnloadMyBitmap(&picture);
}

TEST_F(PictureTest, LoadFailuresGiveTheirCodes) {
  ASSERT_TRUE(RegisterFake("lp"));
  TempDir dir;
  testsupport::write_file(dir.file("good.lp"), data);
  // The signature is wrong, so FakeInit returns null and the load reports PICERR_INIT.
  testsupport::write_file(dir.file("bad.lp"), "XX\x03\x02");
  testsupport::write_file(dir.file("good.tga"), data);
  testsupport::write_file(dir.file("noextension"), data);
  const std::pair<std::string, int> cases[] = {
      {dir.file("noextension"), PICERR_BAD_TYPE},
      {dir.file("good.tga"), PICERR_BAD_TYPE},
      {dir.file("missing.lp"), PICERR_CANNOT_OPEN},
      {dir.file("bad.lp"), PICERR_INIT},
  };
  for (const auto& [path, code] : cases) {
    // Starts each case from an empty picture, so the null pixels checked below cannot be left from
    // another case.
    picture = MyBitmap{};
    EXPECT_EQ(LoadMyBitmapFromFile(&picture, nullptr, path.c_str()), code) << path;
    EXPECT_EQ(picture.pixels, nullptr) << path;
  }
  EXPECT_EQ(LoadMyBitmapFromFile(&picture, nullptr, nullptr), PICERR_BAD_TYPE);
  EXPECT_EQ(LoadMyBitmapFromFile(nullptr, nullptr, dir.file("good.lp").c_str()), PICERR_INIT);
  EXPECT_EQ(LoadMyBitmapEx(&picture, nullptr, nullptr, "lp"), PICERR_CANNOT_OPEN);
  // Data cut short: the load step's own code, and the pixels are the caller's.
  const std::string cut = data.substr(0, data.size() - 1);
  // With one byte missing, the bottom row 4, 5, 6 loads, and the top row, stored last, finds just
  // 1 and 2.
  EXPECT_EQ(LoadMyBitmapFromMem(&picture, nullptr, cut.data(), cut.size(), "lp"), PICERR_BAD_DATA);
  EXPECT_NE(picture.pixels, nullptr);
  UnloadMyBitmap(&picture);
  EXPECT_EQ(LoadMyBitmapFromMem(&picture, nullptr, nullptr, 0, "lp"), PICERR_INIT);
}

TEST_F(PictureTest, PixelsThatCannotBeHadCleanUpTheLoaderState) {
  ASSERT_TRUE(RegisterFake("lp"));
  seen.refuse_memory = true;
  // Init has already made its state when the pixels are refused. TearDown's count shows whether
  // the state was still cleaned up.
  EXPECT_EQ(LoadMyBitmapFromMem(&picture, nullptr, data.data(), data.size(), "lp"), PICERR_NO_MEMORY);
  EXPECT_EQ(picture.pixels, nullptr);
  RWStream record{};
  GUI_InitMemRW(&record, const_cast<char*>(data.data()), data.size());
  // The scan-line start must release the state itself as well, since the caller gets no context to
  // clean up with.
  EXPECT_EQ(InitMyBitmapSL(&record, "lp", &picture, nullptr), nullptr);
}

// ---- Scan-line loading ----------------------------------------------------------------

struct HandedRow {
  int index;
  std::vector<uint8_t> bytes;
};

// Copies the bytes, because the next row overwrites the same buffer. The data pointer must be the
// test's vector of rows.
void CollectRow(void* data, MyBitmap* picture, int row) {
  static_cast<std::vector<HandedRow>*>(data)->push_back(
      {row, std::vector<uint8_t>(picture->pixels, picture->pixels + picture->width)});
}

TEST_F(PictureTest, ScanLineLoadHandsOverEachRowWithItsIndex) {
  ASSERT_TRUE(RegisterFake("lp"));
  RWStream record{};
  GUI_InitMemRW(&record, const_cast<char*>(data.data()), data.size());
  ScanLineContext* context = InitMyBitmapSL(&record, "lp", &picture, nullptr);
  ASSERT_NE(context, nullptr);
  // The flag is already set when init runs, so a loader can tell there that rows will be handed
  // over one at a time.
  EXPECT_EQ(seen.flags_at_init, uint32_t(PICFLAG_SCANLINE));
  EXPECT_EQ(picture.flags & PICFLAG_SCANLINE, uint32_t(PICFLAG_SCANLINE));
  EXPECT_NE(picture.pixels, nullptr);

  std::vector<HandedRow> rows;
  EXPECT_EQ(LoadMyBitmapSL(&record, context, &picture, CollectRow, &rows), PICERR_OK);
  ASSERT_EQ(rows.size(), 2u);
  // The made-up format stores the bottom row first.
  EXPECT_EQ(rows[0].index, 1);
  EXPECT_EQ(rows[0].bytes, (std::vector<uint8_t>{4, 5, 6}));
  EXPECT_EQ(rows[1].index, 0);
  EXPECT_EQ(rows[1].bytes, (std::vector<uint8_t>{1, 2, 3}));

  // Loading leaves the state and the row buffer alive; this separate step releases both.
  EXPECT_EQ(CleanupMyBitmapSL(&picture, context), PICERR_OK);
  EXPECT_EQ(picture.pixels, nullptr);
}

TEST_F(PictureTest, ScanLineLoadRefusesWhatItCannotStart) {
  ASSERT_TRUE(RegisterFake("lp"));
  RWStream record{};
  GUI_InitMemRW(&record, const_cast<char*>("XXXX"), 4);
  EXPECT_EQ(InitMyBitmapSL(&record, "lp", &picture, nullptr), nullptr);
  EXPECT_EQ(InitMyBitmapSL(&record, "tga", &picture, nullptr), nullptr);
  EXPECT_EQ(InitMyBitmapSL(nullptr, "lp", &picture, nullptr), nullptr);
  EXPECT_EQ(InitMyBitmapSL(&record, "lp", nullptr, nullptr), nullptr);

  // A context without a type has no operations to call, so load and cleanup refuse it just like a
  // null context.
  ScanLineContext no_type{};
  EXPECT_EQ(LoadMyBitmapSL(&record, nullptr, &picture, CollectRow, nullptr), PICERR_NO_LOADER);
  EXPECT_EQ(LoadMyBitmapSL(&record, &no_type, &picture, CollectRow, nullptr), PICERR_NO_LOADER);
  EXPECT_EQ(CleanupMyBitmapSL(&picture, nullptr), PICERR_NO_LOADER);
  EXPECT_EQ(CleanupMyBitmapSL(&picture, &no_type), PICERR_NO_LOADER);
}

// ---- The screen's depth hint ----------------------------------------------------------

TEST_F(PictureTest, InitSeesTheScreenDepthAndAPaletteScreenLendsItsColours) {
  ASSERT_TRUE(RegisterFake("lp"));
  for (int depth : {8, 15, 16, 32}) {
    SCOPED_TRACE(testing::Message() << "screen depth " << depth);
    // Lives for one pass of the loop, so each depth gets its own screen.
    MemoryScreen screen(depth);
    std::array<ColorEntry, 256> palette;
    // The marker value shows whether the caller's palette was written: at 8 bits the screen's
    // colours replace it, at the other depths it must remain.
    palette.fill({0xEE, 0xEE, 0xEE, 0xEE});
    ASSERT_EQ(LoadMyBitmapFromMem(&picture, palette.data(), data.data(), data.size(), "lp"), PICERR_OK);
    UnloadMyBitmap(&picture);
    EXPECT_EQ(seen.depth_hint, depth);
    const Palette* screen_palette = screen.surface()->format->palette;
    if (depth == 8) {
      ASSERT_NE(screen_palette, nullptr);
      const ColorEntry c = screen_palette->colors[1];
      EXPECT_EQ(palette[1].r, c.r);
      EXPECT_EQ(palette[1].g, c.g);
      EXPECT_EQ(palette[1].b, c.b);
    } else {
      EXPECT_EQ(palette[1].r, 0xEE);
    }
  }
}

// ---- Saving -----------------------------------------------------------------------------

TEST_F(PictureTest, SaveWritesThroughTheTypeOrCreatesNothing) {
  ASSERT_TRUE(RegisterFake("lp", FakeSave));
  ASSERT_EQ(LoadMyBitmapFromMem(&picture, nullptr, data.data(), data.size(), "lp"), PICERR_OK);
  TempDir dir;
  // GIF is in the table but has no save operation, and the other two names give no known type.
  // These refusals come before a file is created, so the directory stays empty.
  const std::pair<std::string, int> refused[] = {
      {"x.gif", PICERR_CANNOT_SAVE},
      {"x.zzz", PICERR_BAD_TYPE},
      {"noextension", PICERR_BAD_TYPE},
  };
  for (const auto& [name, code] : refused)
    EXPECT_EQ(SaveMyBitmapToFile(&picture, nullptr, dir.file(name).c_str()), code) << name;
  EXPECT_TRUE(dir.entries().empty());
  EXPECT_EQ(SaveMyBitmapToFile(&picture, nullptr, dir.file("no/such/dir.lp").c_str()), PICERR_CANNOT_OPEN);
  EXPECT_EQ(SaveMyBitmapToFile(nullptr, nullptr, dir.file("x.lp").c_str()), PICERR_CANNOT_SAVE);
  EXPECT_EQ(SaveMyBitmapToFile(&picture, nullptr, nullptr), PICERR_BAD_TYPE);
  EXPECT_TRUE(dir.entries().empty());

  ASSERT_EQ(SaveMyBitmapToFile(&picture, nullptr, dir.file("copy.LP").c_str()), PICERR_OK);
  // The bytes equal the encoded original, so loading and saving neither reorder rows nor let the
  // padding byte into the file.
  EXPECT_EQ(testsupport::read_file(dir.file("copy.LP")), data);
  UnloadMyBitmap(&picture);
}

}  // namespace
