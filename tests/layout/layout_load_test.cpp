// Loading the page layout: the menu area, the language of the captions, the
// limits, every way a load fails, and both readers on the same files.
#include <functional>
#include <string>
#include <vector>

#include "layout/layout_fixture.h"
#include "support/dc_screen.h"
#include "support/test_app.h"
#include "window/layout_graphics_ops.h"

namespace layout_test {
namespace {

// The smallest useful layout: two pages with three controls between them, to which a test then
// applies its one change. The total matters elsewhere, because the limit test adds 65533 controls
// to these three to reach exactly 65536; a control added here would push that test past the limit.
LayoutText two_pages() {
  LayoutText layout;
  layout.page("mainmenu", page_lines(2, control("btn_ok", "button", "OK", 10, 20, 80, 26) +
                                            control("btn_cancel", "button", "Cancel", 100, 20, 80, 26)));
  layout.page("setup", page_lines(1, control("title", "static", "Setup", 1, 2, 3, 4)));
  return layout;
}

// The menu area is centred by halving the space left over on the screen. The copy in AUX_SysInfo
// is compared as well, which pins the point in the load at which it is taken.
TEST_F(LayoutTest, PlacesTheMenuAreaOnTheScreenAndMapsTheBackgroundColour) {
  FakeGraphics::screen_width = 1280;
  FakeGraphics::screen_height = 1024;
  LayoutText layout = two_pages();
  // The odd width leaves 1280 - 1001 = 279 columns, and 279 / 2 is cut to 139. The height leaves
  // 1024 - 700 = 324 rows, which halve evenly to 162. An even width would not show which way the
  // half column goes.
  layout.menuinfo["win_width"] = "1001";
  layout.menuinfo["win_height"] = "700";
  ASSERT_EQ(load(layout), 1);
  EXPECT_EQ(SystemInfo.win_number, 2);
  EXPECT_EQ(SystemInfo.win_width, 1001);
  EXPECT_EQ(SystemInfo.win_height, 700);
  EXPECT_EQ(SystemInfo.menu_x, 139);
  EXPECT_EQ(SystemInfo.menu_y, 162);
  EXPECT_EQ(SystemInfo.manufactor, 7);
  EXPECT_EQ(SystemInfo.language, 1);
  // 0x563412: red is the low byte; the fake screen packs red high.
  EXPECT_EQ(SystemInfo.background_pixel, 0x123456u);
  // The copy is taken before the language, manufactor and pixel are known.
  EXPECT_EQ(AUX_SysInfo.menu_x, 139);
  // The page count is already in the copy, so it is read before the copy is taken. Moving the copy
  // later in the load would break the zeros expected next.
  EXPECT_EQ(AUX_SysInfo.win_number, 2);
  EXPECT_EQ(AUX_SysInfo.language, 0);
  EXPECT_EQ(AUX_SysInfo.manufactor, 0);
  EXPECT_EQ(AUX_SysInfo.background_pixel, 0u);
}

TEST_F(LayoutTest, WithoutAScreenTheMenuAreaIsNotRead) {
  set_outputs(0);
  LayoutText layout = two_pages();
  // With a screen, either of these keys missing makes the load fail, as
  // EachFailureLeavesNothingLoaded shows. Without one the load succeeds and the width and colour
  // stay 0.
  layout.menuinfo.erase("win_width");
  layout.menuinfo.erase("win_bkcolor");
  ASSERT_EQ(load(layout), 1);
  EXPECT_EQ(SystemInfo.win_width, 0);
  EXPECT_EQ(SystemInfo.background_pixel, 0u);
  // A null out pointer is accepted: the call then just answers whether the control exists.
  EXPECT_EQ(GetControlLayout("setup", "title", nullptr), 1);
}

// Captions of a language string file come later: the records start English.
TEST_F(LayoutTest, TheDeviceLanguageChoosesTheCaptions) {
  // A row holds the device's code, the language the load records, the caption picked and whether
  // captions still have to be read again. Codes 20 and 31 load as language 1 and leave the pending
  // mark set. Code 2 finds its caption in the layout itself, so nothing is pending. 0 and -4
  // become 1, while 999 is kept as it stands and still gets the English caption.
  const struct {
    int code;
    int language;
    const char* caption;
    int reload_pending;
  } cases[] = {
      {1, 1, "OK", 0},  {0, 1, "OK", 0},  {-4, 1, "OK", 0},    {2, 2, "OKZh", 0},
      {20, 1, "OK", 1}, {31, 1, "OK", 1}, {999, 999, "OK", 0},  // an unknown code has the English index
  };
  for (const auto& c : cases) {
    // The code must be set before the load, because a record holds a single caption and the load
    // decides which one.
    test_app::device_info().language = c.code;
    ASSERT_EQ(load(two_pages()), 1) << "code " << c.code;
    EXPECT_EQ(SystemInfo.language, c.language) << "code " << c.code;
    EXPECT_EQ(CaptionReloadPending, c.reload_pending) << "code " << c.code;
    ControlLayout* record = nullptr;
    ASSERT_EQ(GetControlLayout("mainmenu", "btn_ok", &record), 1);
    EXPECT_STREQ(record->caption, c.caption) << "code " << c.code;
  }
}

TEST_F(LayoutTest, TwoHundredFiftySixPagesLoadAndOneMoreFails) {
  // 256 is the last page count accepted and 257 the first refused. The pages hold no controls or
  // pictures, so neither of those limits can be what stops the load.
  for (int pages : {256, 257}) {
    LayoutText layout;
    for (int i = 0; i < pages; ++i) layout.page("page" + std::to_string(i), page_lines(0, ""));
    EXPECT_EQ(load(layout), pages <= 256 ? 1 : 0) << pages << " pages";
  }
  EXPECT_EQ(load(LayoutText{}), 1) << "no pages at all";
}

// A load that fails leaves nothing: no records, no pictures.
TEST_F(LayoutTest, EachFailureLeavesNothingLoaded) {
  // The picture file really exists, so a load that fails late has something to release.
  const std::string picture = picture_file("logo.png", 5);
  // Makes a change that appends one page with the given lines. The inner lambda keeps its own copy
  // of them, because the string passed in may be a temporary that is gone when the row is run.
  auto with_page = [](const std::string& lines) { return [lines](LayoutText& l) { l.page("third", lines); }; };
  const struct {
    const char* what;
    // The changes apply to a layout of three pages, three controls and one picture. A page with
    // 65536 controls therefore brings the sum to 65539, and one with 1025 pictures brings it to
    // 1026.
    std::function<void(LayoutText&)> change;
    // The readers differ where a count disagrees with the text. With win_number 2 and three pages,
    // the file reader is content with the first two, while the object reader wants the exact
    // number. With a control count of 3 and a single entry, the object reader accepts the end of
    // the section's keys and the file reader fails.
    bool object_fails, file_fails;
  } cases[] = {
      {"win_number missing", [](LayoutText& l) { l.count_pages = false; }, true, true},
      {"fewer page sections than win_number", [](LayoutText& l) { l.menuinfo["win_number"] = "4"; }, true, true},
      {"more page sections than win_number", [](LayoutText& l) { l.menuinfo["win_number"] = "2"; }, true, false},
      {"win_width missing", [](LayoutText& l) { l.menuinfo.erase("win_width"); }, true, true},
      {"win_height missing", [](LayoutText& l) { l.menuinfo.erase("win_height"); }, true, true},
      {"win_bkcolor missing", [](LayoutText& l) { l.menuinfo.erase("win_bkcolor"); }, true, true},
      {"manufactor missing", [](LayoutText& l) { l.menuinfo.erase("manufactor"); }, true, true},
      {"menu area wider than the screen", [](LayoutText& l) { l.menuinfo["win_width"] = "1025"; }, true, true},
      {"menu area taller than the screen", [](LayoutText& l) { l.menuinfo["win_height"] = "769"; }, true, true},
      {"win_bkcolor above 0xFFFFFF", [](LayoutText& l) { l.menuinfo["win_bkcolor"] = "0x1000000"; }, true, true},
      {"win_bkcolor negative", [](LayoutText& l) { l.menuinfo["win_bkcolor"] = "-1"; }, true, true},
      {"a page without its window caption", with_page("controlnumber=0\ncaption_lang1=OnlyChinese\n"), true, true},
      {"more than 65536 controls in all", with_page("controlnumber=65536\ncaption_lang0=W\ncaption_lang1=W\n"), true,
       true},
      {"a negative control count", with_page("controlnumber=-1\ncaption_lang0=W\ncaption_lang1=W\n"), true, true},
      {"more than 1024 pictures in all",
       with_page("controlnumber=0\ncaption_lang0=W\ncaption_lang1=W\nbmpnumber=1025\nlogo=" + picture + "\n"), true,
       true},
      {"a negative picture count", with_page("controlnumber=0\ncaption_lang0=W\ncaption_lang1=W\nbmpnumber=-2\n"), true,
       true},
      {"language_num missing", [](LayoutText& l) { l.menuinfo.erase("language_num"); }, true, true},
      {"language_num 0", [](LayoutText& l) { l.menuinfo["language_num"] = "0"; }, true, true},
      {"entries cut short by the next section",
       [](LayoutText& l) { l.pages[0].second = page_lines(3, control("only", "button", "O", 1, 2, 3, 4)); }, false,
       true},
      {"entries cut short by the end of the file",
       with_page("controlnumber=2\ncaption_lang0=W\ncaption_lang1=W\n" + control("only", "button", "O", 1, 2, 3, 4)),
       false, true},
  };
  for (const auto& c : cases) {
    for (Reader reader : {Reader::kObject, Reader::kFile}) {
      LayoutText layout = two_pages();
      // This page stands before any page that a change appends, so its picture may already be
      // loaded when the later page is refused. The live count checked below shows that it is given
      // back.
      layout.page("pictures", page_lines(0, "", 1, "logo=" + picture + "\n"));
      c.change(layout);
      const bool fails = reader == Reader::kObject ? c.object_fails : c.file_fails;
      const std::string label = std::string(c.what) + ", " + reader_name(reader) + " reader";
      EXPECT_EQ(load(layout, reader), fails ? 0 : 1) << label;
      // A row that loads leaves its layout in place, so the next failing load has to end with that
      // one gone too.
      if (!fails) continue;
      EXPECT_EQ(layout::loaded_store(), nullptr) << label;
      EXPECT_EQ(FakeGraphics::live, 0) << label;
      EXPECT_EQ(LayoutLoaded, 0) << label;
      // The pointer starts as a non-null value that is no record and must not be dereferenced. The
      // null expected afterwards can then only have been written by the look-up.
      ControlLayout* record = reinterpret_cast<ControlLayout*>(&layout);
      EXPECT_EQ(GetControlLayout("mainmenu", "btn_ok", &record), 0) << label;
      EXPECT_EQ(record, nullptr) << label;
    }
  }
}

// Up to the limits everything loads: a loaded object's entries end with its
// keys, so the counts need not be met there.
TEST_F(LayoutTest, LimitsThemselvesLoad) {
  LayoutText layout = two_pages();
  // 65533 controls and the three of two_pages make exactly 65536, and the 1024 pictures stand at
  // their own limit at the same time.
  layout.page("big", "controlnumber=65533\ncaption_lang0=W\ncaption_lang1=W\nbmpnumber=1024\n");
  ASSERT_EQ(load(layout), 1);
  // The tables are sized by the counts in the text and not by the entries found, so there are
  // records here for controls that have no lines.
  EXPECT_EQ(layout::loaded_store()->ControlLayouts.size(), 65536u);
  EXPECT_EQ(layout::loaded_store()->BitmapLayouts.size(), 1024u);
}

// Everything a look-up can reach, in plain values.
struct Snapshot {
  // One line of text for each page, control or picture, in table order, so a changed order counts
  // as a difference. Strings let a snapshot outlive the store it was taken from, which the next
  // load replaces.
  std::vector<std::string> lines;
  bool operator==(const Snapshot&) const = default;
};

Snapshot snapshot() {
  Snapshot s;
  const layout::LayoutStore* store = layout::loaded_store();
  // Nothing loaded gives an empty snapshot, and two of those compare equal. A comparison therefore
  // needs its own check that the loads succeeded.
  if (!store) return s;
  for (size_t i = 0; i < store->WindowLayouts.size(); ++i) {
    // LayoutWindowNames runs parallel to WindowLayouts: the same index gives a page and its key.
    const WindowLayout& w = store->WindowLayouts[i];
    s.lines.push_back("page " + store->LayoutWindowNames[i] + " " + std::to_string(w.controlnumber) + " " +
                      std::to_string(w.bmpnumber) + " " + w.caption);
  }
  auto controls = [&](const char* table, const std::vector<ControlLayout>& records) {
    for (const ControlLayout& r : records) {
      s.lines.push_back(std::string(table) + " " + r.name + " " + r.class_name + " " +
                        (r.caption ? r.caption : "<none>") + " " + std::to_string(r.x) + "," + std::to_string(r.y) +
                        "," + std::to_string(r.w) + "," + std::to_string(r.h));
    }
  };
  controls("control", store->ControlLayouts);
  controls("aux control", store->AuxControlLayouts);
  // Only name and width are kept. Pixel pointers can change from load to load and would make equal
  // layouts look different.
  auto pictures = [&](const char* table, const std::vector<BitmapLayout>& records) {
    for (const BitmapLayout& r : records)
      s.lines.push_back(std::string(table) + " " + r.name + " " + std::to_string(r.picture.width));
  };
  pictures("picture", store->BitmapLayouts);
  pictures("aux picture", store->AuxBitmapLayouts);
  pictures("menu picture", store->MenuBitmapLayouts);
  pictures("aux menu picture", store->AuxMenuBitmapLayouts);
  return s;
}

// GoogleTest finds this function through the namespace of its argument, so it has to stay beside
// Snapshot. A failed comparison then prints the lines instead of the object's raw bytes.
void PrintTo(const Snapshot& s, std::ostream* os) {
  for (const std::string& line : s.lines) *os << "\n  " << line;
}

TEST_F(LayoutTest, TheFileReaderAndTheObjectReaderAgree) {
  // Two outputs fill the auxiliary tables too, which brings them into the comparison.
  set_outputs(2);
  const std::string logo = picture_file("logo.png", 7), arrow = picture_file("arrow.bmp", 3);
  LayoutText layout;
  layout.extra_sections = "[popupmenu]\nbmpnumber=1\npopup_arrow=" + arrow + "\n\n[startmenu]\nstart_logo=" + logo +
                          "\nstart_missing=" + dir_.file("none.png") + "\n";
  // This page gathers what two readers could easily treat differently: both kinds of comment line,
  // a blank line, a hint without geometry, hexadecimal, octal and negative numbers, a value after
  // a space, and a picture whose file does not exist.
  layout.page("login", page_lines(3,
                                  "# the user\n" + control("user", "sledit", "User", 10, 10, 200, 24) +
                                      "tip=hint_i\ntip_cap0=Type it\ntip_cap1=TipZh\n"
                                      "\n; geometry in any order\nok=button\nok_cap0=OK\nok_cap1=OKZh\n"
                                      "ok_h=0x1A\nok_y=010\nok_x=-3\nok_w= 80\n",
                                  2, "login_bg=" + logo + "\nlogin_missing=" + dir_.file("gone.png") + "\n"));
  layout.page("setup", page_lines(1, control("title", "static", "Setup", 1, 2, 3, 4), 1, "setup_logo=" + logo + "\n"));
  layout.page("empty", page_lines(0, ""));
  for (int code : {1, 2}) {
    test_app::device_info().language = code;
    ASSERT_EQ(load(layout, Reader::kObject), 1) << "language " << code;
    const Snapshot from_object = snapshot();
    ASSERT_EQ(load(layout, Reader::kFile), 1) << "language " << code;
    EXPECT_EQ(snapshot(), from_object) << "language " << code;
    // Keeps the comparison from passing on two snapshots that agree because hardly anything was
    // loaded.
    EXPECT_GT(from_object.lines.size(), 20u);
  }
}

TEST_F(LayoutTest, TheGeneratedResourceTreeLoads) {
  ASSERT_EQ(LoadSystemEtc(), 1) << "working directory must be the build's bin";
  // An empty graphics table loads no pictures, so this test depends on the text of the tree and
  // not on its picture files.
  LayoutGraphicsOps defaults{};
  SetLayoutGraphicsOps(&defaults);
  ASSERT_EQ(LoadLayout(), 1);
  const Snapshot from_object = snapshot();
  ControlLayout* record = nullptr;
  ASSERT_EQ(GetControlLayout("commons", "OK", &record), 1);
  EXPECT_STREQ(record->caption, "OK");
  EXPECT_STREQ(record->class_name, "hint");
  // Once the object is gone, LoadLayout reads the file itself, so the same call now takes the
  // other reader. The record pointer belongs to the first load and must not be used after the
  // second.
  UnloadSystemEtc();
  ASSERT_EQ(LoadLayout(), 1) << "read line by line";
  EXPECT_EQ(snapshot(), from_object);
}

// With the window layer's graphics table the named pictures are real
// bitmaps of the screen's format; the generated tree names only pictures
// that load.
TEST_F(LayoutTest, TheGeneratedTreesPicturesLoadAsScreenBitmaps) {
  // The screen has to exist before the load, because the pictures take its format: 32 bits a pixel
  // give the 4 bytes expected below.
  MemoryScreen screen(32, 1024, 768);
  ASSERT_EQ(LoadSystemEtc(), 1) << "working directory must be the build's bin";
  InstallLayoutGraphicsOps();
  ASSERT_EQ(LoadLayout(), 1);
  const struct {
    const char* page;
    const char* key;
    uint32_t width, height;
  } pictures[] = {{"popupmenu", "menu_mainmenu_bmp", 24, 24},
                  {"startmenu", "menu_mainmenu_sel_bmp", 24, 24},
                  {"startmenu", "video_bmp", 1024, 768}};
  for (const auto& p : pictures) {
    Bitmap bitmap{};
    ASSERT_EQ(GetLayoutBitmap(p.page, p.key, &bitmap), 1) << p.key;
    EXPECT_EQ(bitmap.width, p.width) << p.key;
    EXPECT_EQ(bitmap.height, p.height) << p.key;
    EXPECT_EQ(bitmap.bytes_per_pixel, 4) << p.key;
    EXPECT_NE(bitmap.pixels, nullptr) << p.key;
  }
  // The pictures are released while the screen still exists. It is a local object, destroyed at
  // the end of this body and before the fixture's TearDown runs.
  FreeLayout();
  UnloadSystemEtc();
}

}  // namespace
}  // namespace layout_test
