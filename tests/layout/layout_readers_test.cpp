// Reading control entries, page keys, the pointer speed and the language
// numbers of the layout file.
#include <cstdlib>
#include <cstring>
#include <string>

#include "config/language_codes.h"
#include "config/layout_graphics.h"
#include "layout/layout_fixture.h"
#include "support/test_app.h"

namespace layout_test {
namespace {

// Entry reading is the same for both readers.
class ControlEntryTest : public LayoutTest, public testing::WithParamInterface<Reader> {
 protected:
  // One page "p" holding the entries.
  int load_entries(int count, const std::string& entries) {
    // The count becomes the page's control count. It must match the entries given, because the
    // file reader fails when the section ends before the count is met.
    LayoutText layout;
    layout.page("p", page_lines(count, entries));
    return load(layout, GetParam());
  }
  static ControlLayout* find(const char* key) {
    ControlLayout* record = nullptr;
    // The result has to be checked, since a miss also stores a record, the first one of the
    // layout. The pointer returned belongs to the loaded layout and is good until the next load or
    // FreeLayout.
    return GetControlLayout("p", key, &record) ? record : nullptr;
  }
};

TEST_P(ControlEntryTest, AHintEntryEndsWithItsCaptions) {
  // The two hints have no geometry lines, so the reader must end each after its captions. If it
  // went on looking for geometry, "warn=" or "ok=" would be lost as entries. The class is
  // recognised in either case and also with an ending, as "HINT_W" shows.
  ASSERT_EQ(load_entries(3,
                         "tip=hint\ntip_cap0=Tip\ntip_cap1=TipZh\n"
                         "warn=HINT_W\nwarn_cap0=Careful\nwarn_cap1=CarefulZh\n" +
                             control("ok", "button", "OK", 1, 2, 3, 4)),
            1);
  ControlLayout* tip = find("tip");
  ASSERT_NE(tip, nullptr);
  EXPECT_STREQ(tip->class_name, "hint");
  EXPECT_STREQ(tip->caption, "Tip");
  // The OR is 0 only if all four values are 0.
  EXPECT_EQ(tip->x | tip->y | tip->w | tip->h, 0);
  ControlLayout* warn = find("warn");
  ASSERT_NE(warn, nullptr) << "the key line after a hint's captions starts the next entry";
  EXPECT_STREQ(warn->caption, "Careful");
  ControlLayout* ok = find("ok");
  ASSERT_NE(ok, nullptr);
  // Puts the four values into one number, 1000 + 200 + 30 + 4, so two values that changed places
  // would show.
  EXPECT_EQ(ok->x * 1000 + ok->y * 100 + ok->w * 10 + ok->h, 1234);
}

TEST_P(ControlEntryTest, CaptionLinesAfterTheKeptOneAreNotExamined) {
  // The first language keeps ok_cap0. The misspelt line stands where the second caption belongs
  // and is passed over by position, so it neither stops the load nor becomes an entry, and the
  // geometry after it is still read.
  ASSERT_EQ(load_entries(2, "ok=button\nok_cap0=OK\nok_cpa1=misspelt\nok_x=5\nok_y=6\nok_w=7\nok_h=8\n" +
                                control("cancel", "button", "Cancel", 1, 1, 1, 1)),
            1);
  ControlLayout* ok = find("ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_STREQ(ok->caption, "OK");
  EXPECT_EQ(ok->h, 8);
  EXPECT_EQ(find("ok_cpa1"), nullptr);
  EXPECT_NE(find("cancel"), nullptr);
}

// Sizes are outside input: each is held to the screen's, a negative one to 0.
TEST_P(ControlEntryTest, SizesAreBoundedByTheScreen) {
  int width = 0, height = 0;
  // The limits are asked for and not written as numbers, so the expected values follow whatever
  // screen the fixture sets up.
  layout::screen_size(&width, &height);
  // The sizes lie at the top of the int range, far below zero and exactly at the limit, which must
  // pass unchanged.
  ASSERT_EQ(load_entries(3, control("huge", "static", "Huge", 0, 0, 2147483647, 99999) +
                                control("negative", "static", "Neg", -5, -6, -7, -2147483647) +
                                control("fits", "static", "Fits", 1, 2, width, height)),
            1);
  const struct {
    const char* key;
    int w, h;
  } cases[] = {{"huge", width, height}, {"negative", 0, 0}, {"fits", width, height}};
  for (const auto& c : cases) {
    const ControlLayout* record = find(c.key);
    ASSERT_NE(record, nullptr) << c.key;
    EXPECT_EQ(record->w, c.w) << c.key;
    EXPECT_EQ(record->h, c.h) << c.key;
  }
  EXPECT_EQ(find("negative")->x, -5) << "positions are read as they stand";
}

// The second language passes over the first caption line, examining its
// suffix only, and keeps the second; an entry without captions has none.
TEST_P(ControlEntryTest, OnlyTheSuffixOfACaptionOrGeometryLineCounts) {
  test_app::device_info().language = 2;
  // The prefixes x, y, b, c, d and a do not match the entry's key "ok", and the lines still belong
  // to it. Within the entry the order y, x, w, h is free, and the space before 80 is skipped.
  ASSERT_EQ(load_entries(2,
                         "ok=button\nx_cap0=OK\ny_cap1=OKZh\nb_y=010\nc_x=-3\nd_w= 80\na_h=0x1A\n"
                         "bare=static\nbare_x=1\nbare_y=2\nbare_w=3\nbare_h=4\n"),
            1);
  ControlLayout* ok = find("ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_STREQ(ok->caption, "OKZh");
  EXPECT_EQ(ok->x, -3);
  EXPECT_EQ(ok->y, 8) << "base 0: a leading 0 is octal";
  EXPECT_EQ(ok->w, 80);
  EXPECT_EQ(ok->h, 0x1A);
  ControlLayout* bare = find("bare");
  ASSERT_NE(bare, nullptr) << "the line after _h starts the next entry";
  // No caption line follows the class, so the geometry must not be used up as captions. Code that
  // shows captions has to allow for this null.
  EXPECT_EQ(bare->caption, nullptr);
  EXPECT_EQ(bare->w, 3);
}

TEST_P(ControlEntryTest, OneLanguageLineKeepsTheFirstCaption) {
  LayoutText layout;
  // With one language an entry has a single caption line, so ok_x follows directly and must not be
  // taken for a second caption.
  layout.menuinfo["language_num"] = "1";
  layout.page("p", "controlnumber=1\ncaption_lang0=W\nok=button\nok_cap0=OK\nok_x=1\nok_y=1\nok_w=1\nok_h=1\n");
  ASSERT_EQ(load(layout, GetParam()), 1);
  ControlLayout* ok = find("ok");
  ASSERT_NE(ok, nullptr);
  EXPECT_STREQ(ok->caption, "OK");
}

TEST_P(ControlEntryTest, OverlongKeysAndClassesAreCut) {
  // Both strings are longer than what a record keeps: 140 characters are cut to 127 and 70 to 63.
  const std::string key(140, 'k'), cls(70, 'c');
  ASSERT_EQ(load_entries(1, key + "=" + cls + "\n" + key + "_h=4\n"), 1);
  ControlLayout* record = find(key.substr(0, 127).c_str());
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(std::strlen(record->class_name), 63u);
  // The key passed to a look-up is not cut in the same way, so the full key no longer finds the
  // record stored under its first 127 characters.
  EXPECT_EQ(find(key.c_str()), nullptr);
}

// Runs each test of the suite once per reader. The generated names become part of the test names,
// so reader_name must give distinct names made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(BothReaders, ControlEntryTest, testing::Values(Reader::kObject, Reader::kFile),
                         [](const testing::TestParamInfo<Reader>& info) { return reader_name(info.param); });

class SectionNamesTest : public LayoutTest {
 protected:
  void SetUp() override {
    LayoutTest::SetUp();
    path_ = dir_.file("names.cfg");
    // The pages are the sections after "global_defines", so "system" does not count. The spaces
    // inside "[ second ]" are trimmed, and the last name is 300 characters long to be cut.
    testsupport::write_file(
        path_, "[system]\nk=v\n[global_defines]\n; pages\n[first]\nk=v\n[ second ]\n[" + std::string(300, 'n') + "]\n");
    std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path_.c_str());
    // The readers reuse what a slot holds, so a slot must be null or a heap block before the first
    // call.
    for (char*& name : names_) name = nullptr;
  }
  void TearDown() override {
    // The names belong to the caller. Slots that were not filled are null, which free accepts.
    for (char* name : names_) std::free(name);
    LayoutTest::TearDown();
  }
  std::string path_;
  char* names_[4];
};

TEST_F(SectionNamesTest, FileReaderCodes) {
  EXPECT_EQ(ReadWindowSectionNames(1, nullptr), -1);
  EXPECT_EQ(ReadWindowSectionNames(-1, names_), -1);
  EXPECT_EQ(ReadWindowSectionNames(0, names_), 0);
  // The slot is filled from the heap on purpose: the reader reallocates it, and a string literal
  // here would be undefined behaviour.
  names_[0] = strdup("an older and longer name that is reallocated");
  // Two of the three pages are enough for this reader, which stops at the count. The object reader
  // answers -3 to the same request.
  ASSERT_EQ(ReadWindowSectionNames(2, names_), 0);
  EXPECT_STREQ(names_[0], "first");
  EXPECT_STREQ(names_[1], "second");
  ASSERT_EQ(ReadWindowSectionNames(3, names_), 0);
  EXPECT_EQ(std::strlen(names_[2]), 255u) << "names are cut to 255 bytes";
  EXPECT_EQ(ReadWindowSectionNames(4, names_), -3) << "only three sections follow";
  // After -3 the slots are null and not dangling, so the caller can pass them again or free them.
  for (char* name : names_) EXPECT_EQ(name, nullptr) << "the names read are freed";
  ETCFILEPATH[0] = '\0';
  EXPECT_EQ(ReadWindowSectionNames(1, names_), -1) << "no file";
}

TEST_F(SectionNamesTest, ObjectReaderWantsExactlyTheCount) {
  EXPECT_EQ(ReadWindowSectionNamesFromEtc(3, names_), -1) << "nothing loaded";
  // The object reader works on this global object, while the other one opens the path in
  // ETCFILEPATH at each call.
  hSysEtc = LoadEtcFile(path_.c_str());
  ASSERT_NE(hSysEtc, nullptr);
  EXPECT_EQ(ReadWindowSectionNamesFromEtc(3, nullptr), -1);
  EXPECT_EQ(ReadWindowSectionNamesFromEtc(-1, names_), -1);
  EXPECT_EQ(ReadWindowSectionNamesFromEtc(2, names_), -3);
  EXPECT_EQ(ReadWindowSectionNamesFromEtc(4, names_), -3);
  ASSERT_EQ(ReadWindowSectionNamesFromEtc(3, names_), 0);
  EXPECT_STREQ(names_[1], "second");
  EXPECT_EQ(std::strlen(names_[2]), 255u);
  // The removed section leaves its slot behind in the object. The next read has to pass over it,
  // so that the long name moves up to index 1.
  ASSERT_EQ(RemoveSectionInEtc(hSysEtc, "second"), 0);
  ASSERT_EQ(ReadWindowSectionNamesFromEtc(2, names_), 0) << "a freed section slot is no page";
  EXPECT_STREQ(names_[1], std::string(255, 'n').c_str());
}

TEST_F(SectionNamesTest, AnEmptySectionNameIsAPageKey) {
  // ETCFILEPATH already holds this path from SetUp, so rewriting the file is enough for the file
  // reader. The object has to be loaded after the rewrite.
  testsupport::write_file(path_, "[global_defines]\n[]\n");
  ASSERT_EQ(ReadWindowSectionNames(1, names_), 0);
  EXPECT_STREQ(names_[0], "");
  hSysEtc = LoadEtcFile(path_.c_str());
  ASSERT_EQ(ReadWindowSectionNamesFromEtc(1, names_), 0);
  EXPECT_STREQ(names_[0], "");
}

TEST_F(LayoutTest, ReaderFilePathFollowsTheLoadedLanguage) {
  char path[LAYOUT_PATH_MAX];
  LayoutText layout;
  layout.page("p", page_lines(0, ""));
  // Code 20 loads as language 1 with its captions pending, so the path still points at the layout
  // just after the load.
  test_app::device_info().language = 20;
  ASSERT_EQ(load(layout), 1);
  EXPECT_STREQ(GetLayoutFilePath(path), ETCFILEPATH) << "the records start with English captions";
  SystemInfo.language = 20;  // as the caption reload sets it
  // The language alone now selects the string file. Code 20 has the index 2 in the language table,
  // the number that appears in the file's name.
  EXPECT_STREQ(GetLayoutFilePath(path), "../guiRes/tarsaRes/string/gui_value2.cfg");
  SystemInfo.language = 2;
  EXPECT_STREQ(GetLayoutFilePath(path), ETCFILEPATH) << "Chinese captions are in the layout";
  // The same language gave the string file a moment ago. Only the missing layout brings the answer
  // back to the layout file.
  SystemInfo.language = 20;
  FreeLayout();
  EXPECT_STREQ(GetLayoutFilePath(path), ETCFILEPATH) << "nothing loaded";
}

TEST(MouseSpeedTest, FourPairsAreValid) {
  // Scale and threshold are valid only as a pair: 10 and 6 are refused although 6 and 10 pass. The
  // pair 2 and 3 is refused as well, even though LoadMouseSpeed falls back to it.
  const struct {
    int scale, threshold, valid;
  } cases[] = {{1, 0, 1}, {3, 5, 1}, {4, 7, 1}, {6, 10, 1}, {2, 3, 0}, {0, 0, 0}, {1, 1, 0}, {10, 6, 0}, {-1, 0, 0}};
  for (const auto& c : cases)
    EXPECT_EQ(IsValidMouseSpeed(c.scale, c.threshold), c.valid) << c.scale << ", " << c.threshold;
}

TEST_F(LayoutTest, LoadMouseSpeedFallsBackOnAnInvalidPair) {
  const std::string path = dir_.file("mouse.cfg");
  std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
  // The file's values are laid over the old ones first, and the resulting pair is judged
  // afterwards. In the third row 6 from the file joins the old threshold 10 and passes, although 1
  // and 10 would not. In the second row 5 and 7 fail, so the result is 0 and both values become 2
  // and 3. Numbers may be hexadecimal or octal: 012 is 10.
  const struct {
    const char* mouse;
    int before_scale, before_threshold;
    int result, scale, threshold;
  } cases[] = {
      {"mou_scale=4\nmou_thresh=7\n", 2, 3, 1, 4, 7},
      {"mou_scale=5\nmou_thresh=7\n", 4, 7, 0, 2, 3},
      {"mou_scale=6\n", 1, 10, 1, 6, 10},  // a missing key keeps its value
      {"", 3, 5, 1, 3, 5},
      {"mou_scale=0x6\nmou_thresh=012\n", 2, 3, 1, 6, 10},
      {"mou_scale=99999999999\nmou_thresh=10\n", 6, 7, 1, 6, 10},  // no number: the old value stays
  };
  for (const auto& c : cases) {
    testsupport::write_file(path, std::string("[mouse]\n") + c.mouse);
    // The old values are part of the input, so they are set again for each row.
    MouseSpeedScale = c.before_scale;
    MouseSpeedThreshold = c.before_threshold;
    EXPECT_EQ(LoadMouseSpeed(), c.result) << c.mouse;
    EXPECT_EQ(MouseSpeedScale, c.scale) << c.mouse;
    EXPECT_EQ(MouseSpeedThreshold, c.threshold) << c.mouse;
  }
}

TEST(LanguageCodesTest, IndexesAndCodesMapBothWays) {
  // The round trip starts from the index because each index has a code of its own, while several
  // codes share index 0.
  for (int index = 0; index < LANGUAGE_COUNT; ++index)
    EXPECT_EQ(LangCodeToIndex(LangIndexToCode(index)), index) << "index " << index;
  // Index 0 belongs to code 1 and is also the answer for codes without an entry, such as 56, 0, -1
  // and 99. A result of 0 therefore does not prove that the code was known.
  const struct {
    int code, index;
  } cases[] = {{1, 0},  {2, 1},  {20, 2},  {59, 9}, {50, 15}, {4, 17}, {5, 22},
               {3, 23}, {8, 26}, {31, 30}, {56, 0}, {0, 0},   {-1, 0}, {99, 0}};
  for (const auto& c : cases) EXPECT_EQ(LangCodeToIndex(c.code), c.index) << "code " << c.code;
  // Code 31 sits at index 30, and 31 is past the last index. An index out of range on either side
  // gives code 1.
  EXPECT_EQ(LangIndexToCode(31), 1);
  EXPECT_EQ(LangIndexToCode(-1), 1);
}

}  // namespace
}  // namespace layout_test
