// The generated pictures, icons and cursors, loaded with the toolkit's own
// readers from what the generated configuration files name, and a sample of
// them drawn into the off-screen frame.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "gfx/gdi/cursor_pointer.h"
#include "gfx/image/stock_bitmaps.h"
#include "host/offscreen.h"
#include "lumgui.h"
#include "resources/etc_ptr.h"
#include "support/dc_screen.h"
#include "support/reference_picture.h"
#include "support/test_app.h"

namespace {

// Relative to the working directory, like the configuration LoadSystemEtc finds, so the tests have
// to be started from build/bin.
constexpr const char* kConfigurations[] = {"../guiRes/tarsaRes/conf/1024x768.cfg",
                                           "../guiRes/tarsaRes/conf/720x576.cfg"};

struct IconDeleter {
  void operator()(Icon* icon) const { DestroyIcon(icon); }
};
using IconPtr = std::unique_ptr<Icon, IconDeleter>;

// The letters after the last '.', or empty.
std::string Extension(const std::string& value) {
  const auto dot = value.rfind('.');
  // A value that ends in a dot has no extension, and one with a digit or sign after the dot is
  // rejected below: "1.5" gives an empty string, "a.png" gives "png". The case is kept, so "PNG"
  // would find no reader in LoadFailure.
  if (dot == std::string::npos || dot + 1 == value.size()) return "";
  const std::string kind = value.substr(dot + 1);
  for (char c : kind)
    if (!std::isalpha(static_cast<unsigned char>(c))) return "";
  return kind;
}

// The folder a section's file names are joined to; values of other sections
// are paths as they stand.
std::string FolderOf(EtcObject* etc, const std::string& section) {
  const char* key = section == "bitmapinfo"   ? "bitmappath"
                    : section == "iconinfo"   ? "iconpath"
                    : section == "cursorinfo" ? "cursorpath"
                                              : nullptr;
  // Zeroed so that a section without a folder key yields an empty string, which leaves its file
  // names unchanged when joined.
  char folder[1024] = {};
  if (key) GetValueFromEtc(etc, section.c_str(), key, folder, sizeof folder);
  return folder;
}

bool IsFontSection(const std::string& section) { return section == "rawbitmapfonts" || section == "truetypefonts"; }

// Why the file does not load with the reader of its kind; empty when it does.
std::string LoadFailure(const std::string& path, const std::string& kind) {
  // Returns text and not a bool so that the EXPECT_EQ against "" prints the reason beside the
  // configuration entry.
  if (kind == "png" || kind == "bmp" || kind == "gif" || kind == "jpg" || kind == "jpeg") {
    Bitmap bitmap{};
    const int result = LoadBitmapFromFile(0, &bitmap, path.c_str());
    // The size has to be read before UnloadBitmap. A load that reports success but leaves a zero
    // side still counts as a failure.
    const bool sized = bitmap.width > 0 && bitmap.height > 0;
    UnloadBitmap(&bitmap);
    if (result != 0) return "picture result " + std::to_string(result);
    return sized ? "" : "an empty picture";
  }
  if (kind == "ico") {
    // Both images of the file must load, index 0 and index 1; each is destroyed at the end of its
    // own check by the temporary IconPtr.
    for (int index : {0, 1})
      if (!IconPtr(LoadIconFromFile(0, path.c_str(), index))) return "icon image " + std::to_string(index);
    return "";
  }
  if (kind == "cur") {
    Cursor* cursor = ReadCursorFile(std::fopen(path.c_str(), "rb"));
    DestroyCursor(cursor);
    return cursor ? "" : "cursor";
  }
  return "no reader for ." + kind;
}

// The tests load different things on top of the configuration, and TearDown unloads stock bitmaps,
// system bitmaps and icons whichever of them ran.
class GeneratedPictures : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(LoadSystemEtc(), 1) << "the generated configuration (working directory must be build/bin)";
  }
  void TearDown() override {
    UnloadStockBitmaps();
    UnloadSystemBitmapsAndIcons();
    UnloadSystemEtc();
    ETCFILEPATH[0] = AUXSETCFILEPATH[0] = '\0';
    // One test switches to the auxiliary output and does not switch back, so this keeps later
    // tests on the main one.
    test_app::current_output() = test_app::main_output();
  }

  MemoryScreen screen{32, 64, 48};
};

// Every value naming a picture, icon or cursor, in every section of both
// files, loads with the reader of its kind. Font files are the font
// readers' to check.
TEST_F(GeneratedPictures, EveryFileTheConfigurationsNameLoads) {
  int files = 0;
  for (const char* configuration : kConfigurations) {
    EtcPtr etc(LoadEtcFile(configuration));
    ASSERT_NE(etc, nullptr) << configuration;
    for (int s = 0; s < etc->section_count; ++s) {
      const EtcSection& section = etc->sections[s];
      // Sections without a name are passed over before FolderOf and the message below use the name
      // as a string.
      if (!section.name || IsFontSection(section.name)) continue;
      const std::string folder = FolderOf(etc.get(), section.name);
      for (int k = 0; k < section.key_count; ++k) {
        const std::string value = section.values[k], kind = Extension(value);
        // Values that are no file name are passed over: no alphabetic extension, a blank inside,
        // or the word "none". An unknown extension is not passed over; it reaches LoadFailure and
        // fails there.
        if (kind.empty() || value.find(' ') != std::string::npos || value == "none") continue;
        // The two parts are joined without a separator, so the configured folder has to end in
        // '/'. A value that contains a slash is used as it stands.
        const std::string path = value.find('/') == std::string::npos ? folder + value : value;
        ++files;
        EXPECT_EQ(LoadFailure(path, kind), "")
            << configuration << " [" << section.name << "] " << section.keys[k] << "=" << value;
      }
    }
  }
  // Guards against the filters above passing over too much and the test succeeding on nothing. The
  // bitmaps are expected from both configurations, the icons and cursors at least once.
  EXPECT_GE(files, 2 * (STOCK_BITMAP_COUNT + SYSTEM_BITMAP_COUNT) + SYSTEM_ICON_COUNT + MAX_SYSTEM_CURSORS);
}

// The aux output's skin is its own: same names, other files.
TEST_F(GeneratedPictures, EveryStockNameLoadsOnBothOutputs) {
  // Filled in the order of StockBitmapNames, so that index i below names the same picture for both
  // outputs.
  std::vector<const Bitmap*> main;
  for (const char* name : StockBitmapNames) {
    const Bitmap* picture = GetStockBitmap(name, -1, -1);
    ASSERT_NE(picture, nullptr) << name;
    EXPECT_TRUE(picture->width > 0 && picture->height > 0) << name;
    main.push_back(picture);
  }
  // GetStockBitmap takes no output argument; the current output decides which skin the same names
  // lead to.
  test_app::current_output() = test_app::aux_output();
  for (int i = 0; i < STOCK_BITMAP_COUNT; ++i) {
    const Bitmap* picture = GetStockBitmap(StockBitmapNames[i], -1, -1);
    ASSERT_NE(picture, nullptr) << StockBitmapNames[i] << " of the auxiliary output";
    EXPECT_TRUE(picture->width > 0 && picture->height > 0) << StockBitmapNames[i];
    // Compares addresses, not pixels: the main output's pictures are still loaded at this point,
    // so equal pointers would mean that both outputs share one.
    EXPECT_NE(picture, main[size_t(i)]) << StockBitmapNames[i];
  }
}

// The arrays are globals filled by one call. Each icon must exist at both sizes, and the null
// checks are fatal because the widths are read straight afterwards.
TEST_F(GeneratedPictures, TheSystemBitmapsAndIconsLoad) {
  ASSERT_EQ(LoadSystemBitmapsAndIcons(), 1);
  for (int i = 0; i < SYSTEM_BITMAP_COUNT; ++i)
    EXPECT_TRUE(SystemBitmap[i].width > 0 && SystemBitmap[i].height > 0) << "bitmap" << i;
  for (int i = 0; i < SYSTEM_ICON_COUNT; ++i) {
    ASSERT_NE(LargeSystemIcon[i], nullptr) << "icon" << i;
    ASSERT_NE(SmallSystemIcon[i], nullptr) << "icon" << i;
    EXPECT_EQ(LargeSystemIcon[i]->width, 32) << "icon" << i;
    EXPECT_EQ(SmallSystemIcon[i]->width, 16) << "icon" << i;
  }
}

// ---- A sample in the off-screen frame ------------------------------------------

constexpr int kSampleWidth = 320, kSampleHeight = 162;
constexpr int kSamplePointerX = 290, kSamplePointerY = 128;

struct FixedSamplePointer {
  static void Get(int* x, int* y) { *x = kSamplePointerX, *y = kSamplePointerY; }
  static int Buttons() { return 0; }
};
const CursorPointerSource kFixedSamplePointer{FixedSamplePointer::Get, nullptr, FixedSamplePointer::Buttons, nullptr,
                                              nullptr};

// Unlike GeneratedPictures this brings up the whole graphics system, since the sample is read back
// from the frame that the drawing calls reach.
class GeneratedSample : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(InitGraphics(), 0);
    InitDCSystem();
    ASSERT_EQ(LoadSystemEtc(), 1);
    // Asked for after InitGraphics; the pointer is borrowed and not deleted here.
    frame = host::OffscreenBackend::active();
    ASSERT_NE(frame, nullptr);
    SetCursorPointerSource(&kFixedSamplePointer);
  }
  // Takes down in stages: the cursor leaves the screen first, then the resources are unloaded, and
  // the drawing system and video device go last.
  void TearDown() override {
    SetCursor(nullptr);
    TerminateCursorSystem();
    SetCursorPointerSource(nullptr);
    UnloadStockBitmaps();
    UnloadSystemBitmapsAndIcons();
    UnloadSystemEtc();
    TerminateDCSystem();
    QuitVideoDevice();
    ETCFILEPATH[0] = AUXSETCFILEPATH[0] = '\0';
  }
  // Cuts the top left 320 by 162 pixels out of the frame. The frame's rows are width * 3 bytes
  // apart while 960 bytes of each are kept: in a frame 1024 wide, row 2 starts at byte 6144.
  testsupport::RgbPicture Sample() const {
    const std::vector<uint8_t> rgb = frame->rgb();
    const int width = frame->format().width;
    testsupport::RgbPicture picture{kSampleWidth, kSampleHeight, {}};
    for (int y = 0; y < kSampleHeight; ++y) {
      const auto row = rgb.begin() + ptrdiff_t(y) * width * 3;
      picture.rgb.insert(picture.rgb.end(), row, row + kSampleWidth * 3);
    }
    return picture;
  }

  host::OffscreenBackend* frame = nullptr;
};

// Skin pictures as they are and stretched, a slider keyed at its corner
// beside the same slider opaque, a system bitmap, every icon at both sizes
// and one scaled down, and the arrow cursor on top.
TEST_F(GeneratedSample, DrawnIntoTheFrameAsTheReferenceShows) {
  ASSERT_EQ(LoadSystemBitmapsAndIcons(), 1);
  ASSERT_EQ(InitCursorSystem(), 1);
  SetBrushColor(0, RGB2Pixel(0, 0x1E, 0x22, 0x28));
  FillBox(0, 0, 0, kSampleWidth, kSampleHeight);
  // The sizes cover three cases: "pushbutton_hilite" gets both sides, "caption" and "listv_head"
  // get a width alone, and the others pass 0 for both and appear as they are.
  const struct {
    const char* name;
    int x, y, w, h;
  } pictures[] = {
      {"caption", 4, 4, 312, 0},     {"button", 4, 42, 0, 0},        {"pushbutton_hilite", 60, 42, 60, 28},
      {"checkbox", 128, 42, 0, 0},   {"radiobutton", 168, 42, 0, 0}, {"downarrow", 208, 42, 0, 0},
      {"editcorner", 240, 42, 0, 0}, {"onoffSel", 4, 94, 0, 0},      {"listv_head", 92, 94, 100, 0},
  };
  for (const auto& p : pictures) {
    const Bitmap* picture = GetStockBitmap(p.name, -1, -1);
    ASSERT_NE(picture, nullptr) << p.name;
    FillBoxWithBitmap(0, p.x, p.y, p.w, p.h, picture);
  }
  // This copy belongs to the test, which unloads it after drawing. The keyed one below comes from
  // GetStockBitmap and is left to UnloadStockBitmaps.
  Bitmap opaque{};
  ASSERT_EQ(LoadSystemBitmapEx(&opaque, "trackbar_hslider", -1, -1), 1);
  // Position 0, 0 names the corner pixel as the key, where the other calls pass -1, -1 for none.
  // The two sliders are drawn 30 pixels apart to show the difference.
  const Bitmap* keyed = GetStockBitmap("trackbar_hslider", 0, 0);
  ASSERT_NE(keyed, nullptr);
  FillBoxWithBitmapEx(0, 120, 98, 0, 0, keyed, TRUE);
  FillBoxWithBitmap(0, 150, 98, 0, 0, &opaque);
  UnloadBitmap(&opaque);
  FillBoxWithBitmap(0, 200, 94, 0, 0, &SystemBitmap[0]);
  for (int i = 0; i < SYSTEM_ICON_COUNT; ++i) {
    // Large icons stand in one row, 36 pixels apart, and small ones in rows of three from x = 184.
    // Icon 4 is drawn large at (148, 126) and small at (202, 144), since 4 % 3 and 4 / 3 are both
    // 1.
    DrawIcon(0, 4 + 36 * i, 126, 0, 0, LargeSystemIcon[i]);
    DrawIcon(0, 184 + 18 * (i % 3), 126 + 18 * (i / 3), 0, 0, SmallSystemIcon[i]);
  }
  DrawIcon(0, 244, 126, 24, 24, LargeSystemIcon[2]);
  SetCursorPos(kSamplePointerX, kSamplePointerY);
  // Set after all other drawing, so that the arrow lies on top, and still shown when Sample()
  // copies the frame.
  SetCursor(GetSystemCursor(0));
  EXPECT_TRUE(testsupport::matches_reference_picture("system_resources_sample", Sample()));
}

}  // namespace
