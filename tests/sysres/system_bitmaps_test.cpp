// Pictures and icons named by [bitmapinfo] and [iconinfo] of configuration
// files written by the tests: which file of which output is read, the colour
// key point, "none", the counts and every way a load fails.
#include <gtest/gtest.h>

#include <png.h>

#include <string>
#include <vector>

#include "lumgui.h"
#include "lumgui/sysres.h"
#include "support/dc_screen.h"
#include "support/icon_file_bytes.h"
#include "support/temp_files.h"
#include "support/test_app.h"

namespace {

struct Rgb {
  uint8_t r, g, b;
};

// Appends the low bytes of v, least significant first, as BMP headers store numbers: Put(s, 54, 4)
// appends 54, 0, 0, 0.
void Put(std::string& s, uint32_t v, int bytes) {
  for (int i = 0; i < bytes; ++i) s.push_back(char(v >> (8 * i)));
}

// A 24-bit BMP file whose pixel (x, y) is color(x, y).
template <typename Color>
std::string BmpBytes(int width, int height, Color color) {
  // BMP rows are padded to a multiple of 4 bytes: a width of 6 takes 18 bytes and is rounded up to
  // 20, a width of 3 takes 9 and becomes 12.
  const int row = (width * 3 + 3) & ~3;
  std::string s = "BM";
  // The size of the whole file: 54 bytes of headers and the padded rows, so 54 + 20 * 4 = 134 for
  // a 6 by 4 picture.
  Put(s, uint32_t(54 + row * height), 4);
  Put(s, 0, 4);
  // The pixels start right after the 14-byte file header and the 40-byte info header.
  Put(s, 54, 4);
  Put(s, 40, 4);
  Put(s, uint32_t(width), 4);
  Put(s, uint32_t(height), 4);
  // One plane, 24 bits per pixel and, in the next field, no compression.
  Put(s, 1, 2);
  Put(s, 24, 2);
  Put(s, 0, 4);
  Put(s, uint32_t(row * height), 4);
  // The last four info header fields, resolution and palette counts, may all be zero in a 24-bit
  // file.
  s.append(16, '\0');
  // A positive height in the header means the bottom row is stored first.
  for (int y = height - 1; y >= 0; --y) {
    for (int x = 0; x < width; ++x) {
      const Rgb c = color(x, y);
      // BMP keeps the channels as blue, green, red.
      s += {char(c.b), char(c.g), char(c.r)};
    }
    s.append(size_t(row - width * 3), '\0');
  }
  return s;
}

// A PNG file with an alpha channel: rows of red, green, blue, alpha.
bool WriteRgbaPng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
  // The simplified libpng interface wants the structure zeroed and its version set before use.
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = uint32_t(width);
  image.height = uint32_t(height);
  image.format = PNG_FORMAT_RGBA;
  // A row stride of 0 tells libpng that the rows follow each other without gaps, as they do in the
  // vector.
  return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

// Only pixel (0, 0) of keyed.bmp has the corner colour, so a key read from another point can be
// told apart.
constexpr Rgb kCorner{250, 0, 250}, kBody{40, 120, 200};

class SystemResources : public ::testing::Test {
 protected:
  // Writes the pictures and points both configuration paths into the directory. The configuration
  // files themselves are written by each test, before its first load.
  void SetUp() override {
    testsupport::write_file(dir.file("keyed.bmp"),
                            BmpBytes(6, 4, [](int x, int y) { return x == 0 && y == 0 ? kCorner : kBody; }));
    testsupport::write_file(dir.file("aux.bmp"), BmpBytes(3, 2, [](int, int) { return kBody; }));
    testsupport::write_file(dir.file("broken.bmp"), "BM not a picture");
    testsupport::IconImageSpec large{.width = 32, .height = 32}, small{.width = 16, .height = 16};
    testsupport::write_file(dir.file("info.ico"), testsupport::IconFileBytes({large, small}));
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", main_cfg.c_str());
    std::snprintf(AUXSETCFILEPATH, sizeof AUXSETCFILEPATH, "%s", aux_cfg.c_str());
  }
  void TearDown() override {
    UnloadSystemBitmapsAndIcons();
    // The paths lead into a directory that is removed with the fixture, so they are emptied for
    // whatever runs next.
    ETCFILEPATH[0] = AUXSETCFILEPATH[0] = '\0';
    test_app::current_output() = test_app::main_output();
  }

  // Writes the whole file anew, so a second call replaces the entries of the first instead of
  // adding to them.
  void WriteMain(const std::string& bitmapinfo, const std::string& iconinfo = "") {
    testsupport::write_file(main_cfg, "[bitmapinfo]\n" + bitmapinfo + "\n[iconinfo]\n" + iconinfo + "\n");
  }
  std::string Folder() const { return dir.path() + "/"; }
  // The pixel value in the screen's own format, comparable with a bitmap's colour key and with
  // pixels read back from the screen.
  uint32_t Map(Rgb c) const { return MapRGBToPixel(screen.surface()->format, c.r, c.g, c.b); }

  MemoryScreen screen{32, 32, 32};
  // Declared before the configuration paths, whose initialisers call dir.file().
  testsupport::TempDir dir;
  std::string main_cfg = dir.file("main.cfg"), aux_cfg = dir.file("aux.cfg");
};

TEST_F(SystemResources, TheColourKeyIsThePixelAtThePointInside) {
  WriteMain("bitmappath=" + Folder() + "\npicture=keyed.bmp");
  // The picture is 6 by 4: (5, 3) is its last pixel, while (6, 0) and (0, 4) lie one past the edge
  // and give a picture without a key.
  const struct {
    int x, y;
    bool keyed;
  } cases[] = {{0, 0, true}, {5, 3, true}, {-1, -1, false}, {6, 0, false}, {0, 4, false}, {-1, 0, false}};
  for (const auto& c : cases) {
    Bitmap bitmap{};
    ASSERT_EQ(LoadSystemBitmapEx(&bitmap, "picture", c.x, c.y), 1) << c.x << "," << c.y;
    EXPECT_EQ(bitmap.width, 6u);
    EXPECT_EQ(bitmap.height, 4u);
    EXPECT_EQ((bitmap.type & BMF_COLOR_KEY) != 0, c.keyed) << c.x << "," << c.y;
    if (c.keyed) {
      EXPECT_EQ(bitmap.type, BMF_COLOR_KEY) << "the key alone";
      EXPECT_EQ(bitmap.color_key, c.x == 0 ? Map(kCorner) : Map(kBody)) << c.x << "," << c.y;
    }
    UnloadBitmap(&bitmap);
  }
}

// A picture with an alpha channel keeps it: keyed, it still draws, with the
// key colour and the clear pixels left out.
TEST_F(SystemResources, AKeyedPictureWithAlphaStillDraws) {
  // Top row: the key colour, opaque red, green with alpha 0, the key colour again. The bottom row
  // is opaque blue.
  const std::vector<uint8_t> rgba = {250, 0, 250, 255, 255, 0, 0,   255, 0, 255, 0,   0,   250, 0, 250, 255,
                                     0,   0, 255, 255, 0,   0, 255, 255, 0, 0,   255, 255, 0,   0, 255, 255};
  ASSERT_TRUE(WriteRgbaPng(dir.file("alpha.png"), 4, 2, rgba));
  WriteMain("bitmappath=" + Folder() + "\nslider=alpha.png");
  Bitmap keyed{};
  ASSERT_EQ(LoadSystemBitmapEx(&keyed, "slider", 0, 0), 1);
  EXPECT_EQ(keyed.type & (BMF_PIXEL_ALPHA | BMF_COLOR_KEY), BMF_PIXEL_ALPHA | BMF_COLOR_KEY);
  // A colour the picture does not contain, so a pixel that was left out shows as ground.
  const uint32_t ground = Map({10, 20, 30});
  screen.Fill(ground);
  ASSERT_TRUE(FillBoxWithBitmapEx(0, 1, 1, 0, 0, &keyed, TRUE));
  // Drawn at (1, 1) in its own 4 by 2 size. Columns 0 and 3 of the top row drop out by the key and
  // column 2 by its alpha, which leaves red alone in that row.
  const uint32_t expected[2][4] = {{ground, Map({255, 0, 0}), ground, ground},
                                   {Map({0, 0, 255}), Map({0, 0, 255}), Map({0, 0, 255}), Map({0, 0, 255})}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) EXPECT_EQ(screen.Pixel(1 + x, 1 + y), expected[y][x]) << x << "," << y;
  UnloadBitmap(&keyed);
}

TEST_F(SystemResources, NoneIsAnEmptyPicture) {
  WriteMain("bitmappath=" + Folder() + "\nnothing=none");
  Bitmap bitmap{};
  // Set beforehand, so that a width of 0 afterwards proves the record was overwritten.
  bitmap.width = 9;
  EXPECT_EQ(LoadSystemBitmapEx(&bitmap, "nothing", -1, -1), 1);
  EXPECT_EQ(bitmap.width, 0u);
  EXPECT_EQ(bitmap.pixels, nullptr);
}

// A failed load answers 0 and leaves the caller's record as it was.
TEST_F(SystemResources, EachWayALoadFails) {
  const struct {
    const char* what;
    std::string bitmapinfo;
  } cases[] = {
      {"key missing", "bitmappath=" + Folder()},
      {"bitmappath missing", "picture=keyed.bmp"},
      {"file missing", "bitmappath=" + Folder() + "\npicture=gone.bmp"},
      {"file not a picture", "bitmappath=" + Folder() + "\npicture=broken.bmp"},
      {"no extension", "bitmappath=" + Folder() + "\npicture=keyed"},
      {"name longer than 255 bytes", "bitmappath=" + Folder() + "\npicture=" + std::string(300, 'k') + ".bmp"},
  };
  for (const auto& c : cases) {
    WriteMain(c.bitmapinfo);
    Bitmap bitmap{};
    // A mark no load would give: it must still be there after the failure.
    bitmap.width = 77;
    EXPECT_EQ(LoadSystemBitmapEx(&bitmap, "picture", -1, -1), 0) << c.what;
    EXPECT_EQ(bitmap.width, 77u) << c.what;
  }
}

// Both files have the key "caption" but name pictures of different widths, so 6 or 3 tells which
// file was read.
TEST_F(SystemResources, TheAuxiliaryOutputReadsItsOwnFile) {
  WriteMain("bitmappath=" + Folder() + "\ncaption=keyed.bmp");
  testsupport::write_file(aux_cfg, "[bitmapinfo]\nbitmappath=" + Folder() + "\ncaption=aux.bmp\n");
  Bitmap main{}, aux{};
  ASSERT_EQ(LoadSystemBitmapEx(&main, "caption", -1, -1), 1);
  test_app::current_output() = test_app::aux_output();
  ASSERT_EQ(LoadSystemBitmapEx(&aux, "caption", -1, -1), 1);
  EXPECT_EQ(main.width, 6u);
  EXPECT_EQ(aux.width, 3u);
  UnloadBitmap(&main);
  UnloadBitmap(&aux);
}

// More entries are written than the tables take: with 12 and 7 asked for, 8 bitmaps and 5 icons
// load. A bitmapnumber that is zero, negative or missing fails the load, while an iconnumber of 0
// is accepted and loads no icons.
TEST_F(SystemResources, TheCountsOfSystemBitmapsAndIcons) {
  std::string bitmaps = "bitmappath=" + Folder() + "\n";
  for (int i = 0; i < 12; ++i) bitmaps += "bitmap" + std::to_string(i) + "=keyed.bmp\n";
  std::string icons = "iconpath=" + Folder() + "\n";
  for (int i = 0; i < 7; ++i) icons += "icon" + std::to_string(i) + "=info.ico\n";
  const struct {
    const char* bitmapnumber;
    const char* iconnumber;
    int result, bitmaps, icons;
  } cases[] = {
      {"12", "7", 1, 8, 5}, {"3", "2", 1, 3, 2},     {"1", "0", 1, 1, 0},  {"0", "1", 0, 0, 0},
      {"-2", "1", 0, 0, 0}, {nullptr, "1", 0, 0, 0}, {"2", "-1", 0, 0, 0}, {"2", nullptr, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const std::string what = std::string("bitmapnumber ") + (c.bitmapnumber ? c.bitmapnumber : "missing") +
                             ", iconnumber " + (c.iconnumber ? c.iconnumber : "missing");
    WriteMain(bitmaps + (c.bitmapnumber ? std::string("bitmapnumber=") + c.bitmapnumber : ""),
              icons + (c.iconnumber ? std::string("iconnumber=") + c.iconnumber : ""));
    EXPECT_EQ(LoadSystemBitmapsAndIcons(), c.result) << what;
    for (int i = 0; i < SYSTEM_BITMAP_COUNT; ++i)
      EXPECT_EQ(SystemBitmap[i].width, i < c.bitmaps ? 6u : 0u) << what << ": bitmap " << i;
    for (int i = 0; i < SYSTEM_ICON_COUNT; ++i) {
      const bool loaded = i < c.icons;
      // Asserted rather than expected, because the pointers are followed a few lines below.
      ASSERT_EQ(LargeSystemIcon[i] != nullptr, loaded) << what << ": icon " << i;
      ASSERT_EQ(SmallSystemIcon[i] != nullptr, loaded) << what << ": icon " << i;
      if (!loaded) continue;
      EXPECT_EQ(LargeSystemIcon[i]->width, 32) << "image 0 of the file";
      EXPECT_EQ(SmallSystemIcon[i]->width, 16) << "image 1 of the file";
    }
    for (const Bitmap& b : SystemAuxBitmap) EXPECT_EQ(b.width, 0u) << what;
    // Empties the tables, so that pictures of this case are not counted in the next.
    UnloadSystemBitmapsAndIcons();
  }
}

// A failure part way keeps nothing of what was loaded before it.
TEST_F(SystemResources, AFailedLoadKeepsNothing) {
  // In the first case bitmap3 is there although bitmap2 is not, so the gap itself must fail the
  // load. The icon cases fail after bitmap0 could be loaded, which then has to be gone as well.
  const struct {
    const char* what;
    std::string bitmapinfo, iconinfo;
  } cases[] = {
      {"bitmap2 missing", "bitmapnumber=4\nbitmap0=keyed.bmp\nbitmap1=keyed.bmp\nbitmap3=keyed.bmp", "iconnumber=0"},
      {"bitmap1 broken", "bitmapnumber=2\nbitmap0=keyed.bmp\nbitmap1=broken.bmp", "iconnumber=0"},
      {"icon1 missing", "bitmapnumber=1\nbitmap0=keyed.bmp", "iconnumber=2\nicon0=info.ico"},
      {"icon0 not an icon", "bitmapnumber=1\nbitmap0=keyed.bmp", "iconnumber=1\nicon0=keyed.bmp"},
      {"iconpath missing", "bitmapnumber=1\nbitmap0=keyed.bmp", "iconnumber=1\nicon0=info.ico"},
  };
  for (const auto& c : cases) {
    // The comparison goes through std::string to compare the text and not two pointers.
    const std::string iconpath = c.what == std::string("iconpath missing") ? "" : "iconpath=" + Folder() + "\n";
    WriteMain("bitmappath=" + Folder() + "\n" + c.bitmapinfo, iconpath + c.iconinfo);
    EXPECT_EQ(LoadSystemBitmapsAndIcons(), 0) << c.what;
    for (const Bitmap& b : SystemBitmap) EXPECT_EQ(b.pixels, nullptr) << c.what;
    for (Icon* icon : LargeSystemIcon) EXPECT_EQ(icon, nullptr) << c.what;
    for (Icon* icon : SmallSystemIcon) EXPECT_EQ(icon, nullptr) << c.what;
  }
}

TEST_F(SystemResources, WithTheAuxiliaryOutputCurrentTheAuxiliaryBitmapsLoad) {
  WriteMain("bitmappath=" + Folder() + "\nbitmapnumber=1\nbitmap0=keyed.bmp", "iconnumber=0");
  // The auxiliary file has no bitmapnumber, so the one picture loaded can only be counted by the
  // main file.
  testsupport::write_file(aux_cfg, "[bitmapinfo]\nbitmappath=" + Folder() + "\nbitmap0=aux.bmp\n");
  test_app::current_output() = test_app::aux_output();
  ASSERT_EQ(LoadSystemBitmapsAndIcons(), 1);
  EXPECT_EQ(SystemAuxBitmap[0].width, 3u) << "the count from the main file, the picture from the auxiliary one";
  EXPECT_EQ(SystemBitmap[0].width, 0u);
}

}  // namespace
