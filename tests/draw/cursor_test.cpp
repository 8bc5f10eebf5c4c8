/*
 * These tests run the cursor code against a 64 x 48 screen in memory and a pointer whose position
 * they set themselves. The fixture starts the cursor system from a small configuration file and
 * fills the screen with one colour, so any pixel can be predicted. The first tests check drawing,
 * hiding, moving and destroying a cursor by comparing whole screens. The later ones read cursor
 * files, both good and damaged, and load system cursors through the configuration.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "cursor_file_bytes.h"
#include "gfx/gdi/cursor_pointer.h"
#include "lumgui.h"
#include "support/dc_screen.h"
#include "support/temp_files.h"

namespace {

constexpr int kWidth = 64, kHeight = 48;
constexpr uint32_t kGround = 0x203040, kWhite = 0xFFFFFF, kFill = 0x00A000;

// The pointer as the input engine would report it.
struct FakePointer {
  // Static, because the pointer source is made of plain functions that carry no object.
  static inline int x = 0, y = 0;
  static void Get(int* px, int* py) { *px = x, *py = y; }
  static void Set(int px, int py) { x = px, y = py; }
  static int Buttons() { return 0; }
};
const CursorPointerSource kFakePointer{FakePointer::Get, FakePointer::Set, FakePointer::Buttons, nullptr, nullptr};

// Bottom row first, 4 bytes a row: bit set where inside(x, y) (top-down y).
template <typename Inside>
std::vector<uint8_t> MonoRows(Inside inside) {
  // 32 rows of 4 bytes. The leftmost pixel is the highest bit and the top row comes last, so pixel
  // (9, 0) is bit 0x40 of byte 31 * 4 + 1 = 125.
  std::vector<uint8_t> rows(128, 0);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x)
      if (inside(x, y)) rows[size_t((31 - y) * 4 + x / 8)] |= uint8_t(0x80 >> (x % 8));
  return rows;
}

// Starts a cursor system without system cursors for each test and owns the cursors handed to Keep.
class CursorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testsupport::write_file(config, "[cursorinfo]\ncursornumber=0\n");
    // InitCursorSystem reads the file named here, so the path has to be set before the call.
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", config.c_str());
    ASSERT_EQ(InitCursorSystem(), 1);
    SetCursorPointerSource(&kFakePointer);
    SetCursorPos(0, 0);
    screen.Fill(kGround);
  }
  void TearDown() override {
    // The source is taken away before the system ends, and the cursors of the test are destroyed
    // only after that.
    SetCursorPointerSource(nullptr);
    FakePointer::Set(0, 0);
    TerminateCursorSystem();
    for (Cursor* c : made) DestroyCursor(c);
    ETCFILEPATH[0] = '\0';
  }

  // A cursor that is opaque white in its left half and transparent in its
  // right half.
  Cursor* HalfWhite(int hot_x = 0, int hot_y = 0) {
    // A set AND bit keeps the screen and a set XOR bit inverts what is left. The left half is
    // therefore 0 and 1, which gives white, and the right half 1 and 0, which changes nothing.
    auto left = [](int x, int) { return x < 16; };
    auto right = [](int x, int) { return x >= 16; };
    return Keep(CreateCursorFromMasks(hot_x, hot_y, 32, 32, MonoRows(right).data(), MonoRows(left).data(), 1));
  }
  // Hands the cursor to TearDown, so a test that stops at a failed ASSERT does not leak it.
  Cursor* Keep(Cursor* c) {
    made.push_back(c);
    return c;
  }
  void PointerTo(int x, int y) {
    FakePointer::Set(x, y);
    // Moving the fake pointer alone has no effect on the screen; this call fetches the position
    // and redraws the cursor there.
    UpdateCursorPosition(nullptr, nullptr, nullptr);
  }
  // Every screen pixel against the expectation.
  template <typename Expect>
  void ExpectScreen(Expect expect, const char* what) {
    // ASSERT ends the comparison at the first wrong pixel, where EXPECT could print up to 3072
    // failures.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) ASSERT_EQ(screen.Pixel(x, y), expect(x, y)) << what << " at " << x << "," << y;
  }
  // The half-white cursor drawn at (cx, cy) over a screen of ground.
  static uint32_t WithCursor(int x, int y, int cx, int cy, uint32_t ground) {
    bool white = x >= cx && x < cx + 16 && y >= cy && y < cy + 32;
    return white ? kWhite : ground;
  }

  // dir must stay above config, since members are initialised in this order and config takes its
  // path from dir.
  testsupport::TempDir dir;
  std::string config = dir.file("cursor.cfg");
  MemoryScreen screen{32, kWidth, kHeight};
  std::vector<Cursor*> made;
};

TEST_F(CursorTest, TwoHidesAndOneShowLeaveItHidden) {
  PointerTo(10, 8);
  SetCursor(HalfWhite());
  ExpectScreen([](int x, int y) { return WithCursor(x, y, 10, 8, kGround); }, "shown");

  // The calls count: two hides reach -2, one show gives -1, and the cursor is drawn again only at
  // 0.
  EXPECT_EQ(ShowCursor(0), -1);
  ExpectScreen([](int, int) { return kGround; }, "first hide restores the screen");
  // The whole screen changes between the two hides. If the second one restored the saved pixels
  // again, a patch of the old ground would appear in the fill.
  SetBrushColor(0, kFill);
  FillBox(0, 0, 0, kWidth, kHeight);
  EXPECT_EQ(ShowCursor(0), -2);
  EXPECT_EQ(ShowCursor(1), -1);
  ExpectScreen([](int, int) { return kFill; }, "second hide restored nothing; still hidden");

  EXPECT_EQ(ShowCursor(1), 0);
  ExpectScreen([](int x, int y) { return WithCursor(x, y, 10, 8, kFill); }, "shown again");
}

TEST_F(CursorTest, AHotSpotOf31At0Leaves1PixelOnScreen) {
  auto all = [](int, int) { return true; };
  auto none = [](int, int) { return false; };
  MemoryScreen::Flushed().clear();
  // With the pointer at (0, 0) the cursor's corner lies at (-31, -31), and only its last pixel
  // falls on the screen.
  SetCursor(Keep(CreateCursorFromMasks(31, 31, 32, 32, MonoRows(none).data(), MonoRows(all).data(), 1)));
  ExpectScreen([](int x, int y) { return x == 0 && y == 0 ? kWhite : kGround; }, "hot spot (31, 31)");
  ASSERT_EQ(MemoryScreen::Flushed().size(), 1u);
  const SurfaceRect shown = MemoryScreen::Flushed()[0];
  EXPECT_TRUE(shown.x == 0 && shown.y == 0 && shown.w == 1 && shown.h == 1) << "the part on the screen is shown";
  PointerTo(5, 5);
  // The corner is now at (-26, -26), so columns and rows 0 to 5 are covered.
  ExpectScreen([](int x, int y) { return x <= 5 && y <= 5 ? kWhite : kGround; }, "moved to (5, 5)");
}

TEST_F(CursorTest, GetPixelUnderTheCursorAnswersThePixelBeneath) {
  PointerTo(20, 10);
  SetCursor(HalfWhite());
  // The screen memory holds the cursor's white here, while GetPixel must answer with the colour it
  // covers.
  ASSERT_EQ(screen.Pixel(22, 12), kWhite);
  EXPECT_EQ(GetPixel(0, 22, 12), kGround);
  // Column 40 is 20 pixels into the cursor, beyond its 16 white ones.
  EXPECT_EQ(GetPixel(0, 40, 12), kGround) << "the transparent half";
  SetBrushColor(0, kFill);
  FillBox(0, 0, 0, 30, 30);
  EXPECT_EQ(GetPixel(0, 22, 12), kFill) << "the fill beneath, not the cursor";
}

TEST_F(CursorTest, DrawingAcrossTheCursorLeavesItOnTop) {
  PointerTo(20, 10);
  SetCursor(HalfWhite());
  MemoryScreen::Flushed().clear();
  SetBrushColor(0, kFill);
  FillBox(0, 0, 0, kWidth, kHeight);
  ExpectScreen([](int x, int y) { return WithCursor(x, y, 20, 10, kFill); }, "fill under the cursor");

  SetPenColor(0, 0x0000FF);
  // Row 12 crosses the cursor, which covers rows 10 to 41 and is white in columns 20 to 35.
  MoveTo(0, 0, 12);
  LineTo(0, 63, 12);
  ExpectScreen(
      [](int x, int y) { return y == 12 ? WithCursor(x, y, 20, 10, 0x0000FF) : WithCursor(x, y, 20, 10, kFill); },
      "line under the cursor");

  // Hiding brings the saved pixels back. They must contain both the fill and the line, although
  // both were drawn while the cursor lay above them.
  ShowCursor(0);
  ExpectScreen([](int, int y) { return y == 12 ? 0x0000FFu : kFill; }, "what the cursor kept beneath");
}

// A destroyed cursor leaves the screen, and neither a second destroy nor
// setting it again reads or frees its memory.
TEST_F(CursorTest, ADestroyedCursorIsGoneFromTheScreenAndRefusedAfterwards) {
  PointerTo(10, 8);
  auto left = [](int x, int) { return x < 16; };
  auto right = [](int x, int) { return x >= 16; };
  // Not handed to Keep, because the test destroys this cursor itself.
  Cursor* shown = CreateCursorFromMasks(0, 0, 32, 32, MonoRows(right).data(), MonoRows(left).data(), 1);
  ASSERT_NE(shown, nullptr);
  // Made default as well as current, so that destroying it has to clear both.
  SetDefaultCursor(shown);
  SetCursor(shown);
  ExpectScreen([](int x, int y) { return WithCursor(x, y, 10, 8, kGround); }, "shown");
  DestroyCursor(shown);
  EXPECT_EQ(GetCurrentCursor(), nullptr);
  EXPECT_EQ(GetDefaultCursor(), nullptr);
  ExpectScreen([](int, int) { return kGround; }, "the destroyed cursor is erased");
  DestroyCursor(shown);
  EXPECT_EQ(SetCursor(shown), nullptr);
  EXPECT_EQ(GetCurrentCursor(), nullptr);
  PointerTo(20, 20);
  ExpectScreen([](int, int) { return kGround; }, "nothing is drawn after a refused set");
}

TEST_F(CursorTest, SetCursorExAnswersThePreviousCursorOrDefault) {
  Cursor* a = HalfWhite();
  Cursor* b = HalfWhite(3, 3);
  // With 0 the answer is the previous current cursor, with 1 the previous default. Setting a with
  // 0 leaves the default empty, which is why the next call still answers null.
  EXPECT_EQ(SetCursorEx(a, 0), nullptr);
  EXPECT_EQ(SetCursorEx(b, 1), nullptr) << "the old default";
  EXPECT_EQ(GetDefaultCursor(), b);
  EXPECT_EQ(GetCurrentCursor(), b);
  EXPECT_EQ(SetCursorEx(b, 1), b) << "the current cursor made default again: the old default, no redraw";
  EXPECT_EQ(SetCursorEx(nullptr, 0), b);
  ExpectScreen([](int, int) { return kGround; }, "no cursor");
  EXPECT_EQ(GetSystemCursorIndex(), -1);
}

TEST_F(CursorTest, PositionsAreClampedToTheScreen) {
  int x = 0, y = 0;
  // The point (500, -7) lies outside on both axes and is pulled to (63, 0).
  FakePointer::Set(500, -7);
  EXPECT_EQ(UpdateCursorPosition(&x, &y, nullptr), 1);
  EXPECT_EQ(x, kWidth - 1);
  EXPECT_EQ(y, 0);
  EXPECT_EQ(UpdateCursorPosition(&x, &y, nullptr), 0) << "unchanged";
  SetCursorPos(4, 6);
  Point p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 4);
  EXPECT_EQ(p.y, 6);

  Rect clip;
  ClipCursor(nullptr);
  GetClipCursor(&clip);
  // The clip rectangle includes its last column, so it ends at 63 and not at 64.
  EXPECT_EQ(clip.right, kWidth - 1);
  // The corners are given the wrong way round, and ClipCursor has to sort them into left 10, top
  // 5, right 30, bottom 20.
  Rect wanted{30, 20, 10, 5};
  ClipCursor(&wanted);
  GetClipCursor(&clip);
  EXPECT_EQ(clip.left, 10);
  EXPECT_EQ(clip.top, 5);
  EXPECT_EQ(clip.right, 30);
  EXPECT_EQ(clip.bottom, 20);
}

// ---- Cursor files ----------------------------------------------------------------

TEST_F(CursorTest, CursorFilesAreReadOnlyWhenEveryCheckAndReadSucceeds) {
  struct Case {
    const char* name;
    CursorFileSpec spec;
    bool accepted;
  };
  // Each refused case changes just one thing that matters. A 1-bit image needs 128 + 128 = 256
  // bytes and a 4-bit image 512 + 128 = 640, so 128 and 256 are each too small for their case.
  const Case cases[] = {
      {"1 bit", {}, true},
      {"4 bits", {.bits = 4}, true},
      {"16 x 16", {.width = 16, .height = 16}, false},
      {"32 x 16", {.height = 16}, false},
      {"type 1", {.type = 1}, false},
      {"two layers", {.planes = 2}, false},
      {"8 bits", {.bits = 8}, false},
      {"image size 0", {.image_size = 0}, false},
      {"image size below the mask", {.image_size = 100}, false},
      {"1 bit, image size without the XOR image", {.image_size = 128}, false},
      {"4 bits, image size of a 1-bit image", {.bits = 4, .image_size = 256}, false},
      {"image size past the end of the file", {.image_size = 4096}, false},
      {"image size near 4 GB", {.image_size = 0xFFFFFFF0}, false},
  };
  for (const Case& c : cases) {
    Cursor* cursor = ReadCursorFile(OpenBytes(CursorFileBytes(c.spec)));
    EXPECT_EQ(cursor != nullptr, c.accepted) << c.name;
    // Refused files give null, which is passed on here as well.
    DestroyCursor(cursor);
  }
  const std::string whole = CursorFileBytes({});
  // The whole file has 326 bytes: 22 up to the bitmap header, 40 for that header, 8 for the colour
  // table and 256 for the image. The cuts leave nothing, part of the first block, part of the
  // bitmap header, and all but the last byte.
  for (size_t cut : {size_t(0), size_t(10), size_t(30), whole.size() - 1}) {
    EXPECT_EQ(ReadCursorFile(OpenBytes(whole.substr(0, cut))), nullptr) << "cut at " << cut;
  }
  EXPECT_EQ(ReadCursorFile(nullptr), nullptr);
}

TEST_F(CursorTest, FourBitCursorsUseTheSixteenStandardColours) {
  const uint8_t standard[16][3] = {
      {0, 0, 0},     {128, 0, 0},     {0, 128, 0},     {128, 128, 0},   {0, 0, 128}, {128, 0, 128},
      {0, 128, 128}, {192, 192, 192}, {128, 128, 128}, {255, 0, 0},     {0, 255, 0}, {255, 255, 0},
      {0, 0, 255},   {255, 0, 255},   {0, 255, 255},   {255, 255, 255},
  };
  CursorFileSpec spec{.hot_x = 0, .hot_y = 0, .bits = 4};
  spec.xor_bits.resize(512);
  // Every byte holds two pixels, the left one in the high nibble. Byte 0 is 0x01, byte 4 is 0x89,
  // and byte 8 starts again with 0x01, so column x has colour x % 16.
  for (int row = 0; row < 32; ++row)
    for (int i = 0; i < 16; ++i) spec.xor_bits[size_t(row * 16 + i)] = uint8_t((2 * i % 16) << 4 | (2 * i + 1) % 16);
  // AND mask 0 everywhere but in the top row, where the screen shows through
  // and the colours are XORed onto it.
  spec.and_bits = MonoRows([](int, int y) { return y == 0; });
  Cursor* cursor = Keep(ReadCursorFile(OpenBytes(CursorFileBytes(spec))));
  ASSERT_NE(cursor, nullptr);
  PointerTo(4, 4);
  SetCursor(cursor);
  const PixelFormat* f = screen.surface()->format;
  for (int x = 0; x < 32; ++x) {
    const uint8_t* c = standard[x % 16];
    const uint32_t colour = MapRGBToPixel(f, c[0], c[1], c[2]);
    // Row 5 is the cursor's second row, where the AND mask is 0 and the colour stands alone. Row 4
    // is its top row, where the colour is XORed onto the ground.
    EXPECT_EQ(screen.Pixel(4 + x, 5), colour) << "nibble " << x % 16;
    EXPECT_EQ(screen.Pixel(4 + x, 4), (kGround & 0xFFFFFF) ^ colour) << "nibble " << x % 16 << " over the screen";
  }
  EXPECT_EQ(screen.Pixel(4 + 9, 20), 0xFF0000u) << "nibble 9 is red";
}

TEST_F(CursorTest, StartUpLoadsTheSystemCursorsOfTheConfiguration) {
  // SetUp has already started the system, so it is ended before the new configuration is read.
  TerminateCursorSystem();
  testsupport::write_file(dir.file("arrow.cur"), CursorFileBytes({.hot_x = 1, .hot_y = 2}));
  testsupport::write_file(dir.file("busy.cur"), CursorFileBytes({.bits = 4}));
  // The folder is written with its closing slash, ready for the file name to follow.
  testsupport::write_file(
      config, "[cursorinfo]\ncursorpath=" + dir.path() + "/\ncursornumber=2\ncursor0=arrow.cur\ncursor1=busy.cur\n");
  ASSERT_EQ(InitCursorSystem(), 1);
  ASSERT_NE(GetSystemCursor(0), nullptr);
  EXPECT_EQ(GetSystemCursor(0)->hot_y, 2);
  ASSERT_NE(GetSystemCursor(1), nullptr);
  EXPECT_EQ(GetSystemCursor(2), nullptr);
  SetCursor(GetSystemCursor(1));
  EXPECT_EQ(GetSystemCursorIndex(), 1);
  TerminateCursorSystem();

  testsupport::write_file(
      config, "[cursorinfo]\ncursorpath=" + dir.path() + "/\ncursornumber=2\ncursor0=arrow.cur\ncursor1=gone.cur\n");
  // One missing file makes the whole start fail, and the cursor already loaded from arrow.cur must
  // not remain.
  EXPECT_EQ(InitCursorSystem(), 0) << "a system cursor that cannot be read";
  EXPECT_EQ(GetSystemCursor(0), nullptr) << "freed again";
  testsupport::write_file(config, "[cursorinfo]\ncursorpath=/\n");
  EXPECT_EQ(InitCursorSystem(), 0) << "no cursornumber";
  // Cut to the 50 characters integers are read with, this would be 0 cursors.
  testsupport::write_file(config, "[cursorinfo]\ncursornumber=" + std::string(50, '0') + "1\n");
  EXPECT_EQ(InitCursorSystem(), 0) << "a cursornumber too long to read";
  // Leaves a running system behind, as TearDown expects to end one.
  testsupport::write_file(config, "[cursorinfo]\ncursornumber=0\n");
  ASSERT_EQ(InitCursorSystem(), 1);
}

struct SystemCursorCase {
  const char* what;
  std::string path, name;  // cursorpath and cursor0
  bool loads;
};

// The folder is read into 1024 bytes and the file name into 256. Cut to
// those, each long value here would name a good cursor file, so only a read
// that fails on a value too long loads nothing. Folders this long do not fit
// a line of a file and are tried on the loaded object only.
TEST_F(CursorTest, SystemCursorValuesTooLongForTheirBuffersLoadNothing) {
  // 255 characters and the closing zero fill the 256 bytes exactly.
  const std::string name(255, 'c');
  testsupport::write_file(dir.file(name), CursorFileBytes({}));
  const std::string folder = dir.path() + "/";
  std::string longest_folder = folder;
  // Padded with slashes to 1023 characters, which with the closing zero fill the 1024 bytes.
  // Repeated slashes still name the same folder.
  longest_folder.resize(1023, '/');
  const SystemCursorCase cases[] = {
      {"longest folder and file name", longest_folder, name, true},
      {"300-character file name", folder, name + std::string(45, 'c'), false},
      {"folder past its buffer", longest_folder + "gone/", name, false},
  };
  for (const SystemCursorCase& c : cases) {
    for (bool from_file : {true, false}) {
      if (from_file) {
        // The key and its equals sign take 11 characters, so the longest folder would make a line
        // of 1034. Those cases run on the object alone.
        if (("cursorpath=" + c.path).size() > 1023) continue;
        testsupport::write_file(config, "[cursorinfo]\ncursorpath=" + c.path + "\ncursor0=" + c.name + "\n");
      } else {
        // Starts with a settings object that has no file behind it and enters the two values
        // directly, so no line length limits them.
        hSysEtc = LoadEtcFile(nullptr);
        for (auto [key, value] : {std::pair{"cursorpath", c.path}, {"cursor0", c.name}}) {
          ASSERT_EQ(GetValueFromEtc(hSysEtc, "cursorinfo", key, value.data(), 0), 0);
        }
      }
      Cursor* cursor = LoadSystemCursor(0);
      // Drops the settings, so that the next round does not find the values of this one.
      UnloadSystemEtc();
      EXPECT_EQ(cursor != nullptr, c.loads) << c.what << (from_file ? ", from the file" : ", from the object");
      DestroyCursor(cursor);
    }
  }
}

}  // namespace
