// The input engine over small tables written field by field: the checks of
// the header, phrases, and the candidate listing's paging.
#include <gtest/gtest.h>

#include <string>

#include "ime/ime_fixture_tables.h"
#include "lumgui.h"
#include "support/allocation_watch.h"

namespace {

using imetest::ChineseTables;
using imetest::FixtureEntry;
using imetest::FixtureTable;
using imetest::Gb;
using imetest::WriteFixtureTable;

// GB2312 characters of row 0xB0 (0xB0A1, 0xB0A2, ...), first byte low.
uint16_t row_b0(int i) { return static_cast<uint16_t>(0xB0 | (0xA1 + i) << 8); }
// Undoes the packing of row_b0: code 0xA1B0 becomes the bytes B0 A1, the order in which the engine
// writes a character.
std::string gb_text(uint16_t code) { return {static_cast<char>(code & 0xFF), static_cast<char>(code >> 8)}; }

// One answer of the engine: the candidates, each followed by a space, and the index to ask for
// next, or -1 when the listing has ended.
struct Listing {
  std::string text;
  int next;
};

// The buffer starts as "untouched", so a test can tell a call that wrote nothing from one that
// wrote an empty string. A capacity passed here must stay below the 256 bytes of the buffer.
Listing list(const char* keys, int index, int capacity = 32) {
  char out[256] = "untouched";
  int next = ImeListCandidates(keys, out, capacity, index);
  return {out, next};
}

// Two ways to a table: load() goes through the configuration and fills the engine's slots, open()
// calls OpenImeTable alone and leaves the slots as they are. Both write the same "fix" files, so a
// later call in a test replaces the earlier table on disk.
class ImeEngineTest : public ::testing::Test {
 protected:
  void TearDown() override { chinese_.reset(); }
  // Loads the table through the configuration, as the PinYin keyboard does.
  int load(const FixtureTable& table) {
    WriteFixtureTable(dir_, "fix", table);
    // The old selection must be gone before the new one is built. Plain assignment would construct
    // first and destroy afterwards, and the old destructor would then clear the new configuration
    // and put the language back.
    chinese_.reset();
    chinese_ = std::make_unique<ChineseTables>(dir_.path() + "/", "fix");
    testing::internal::CaptureStdout();
    int result = LoadImeTables();
    printed_ = testing::internal::GetCapturedStdout();
    return result;
  }
  std::unique_ptr<ImeTable> open(const FixtureTable& table) {
    std::string path = WriteFixtureTable(dir_, "fix", table);
    testing::internal::CaptureStdout();
    auto t = OpenImeTable(path.c_str());
    printed_ = testing::internal::GetCapturedStdout();
    return t;
  }

  testsupport::TempDir dir_;
  std::string printed_;
  std::unique_ptr<ChineseTables> chinese_;
};

// All twelve entries share one key text, and the fixture writer sorts stably, so candidate i of
// the listing is row_b0(i).
FixtureTable twelve_of(const std::string& keys) {
  FixtureTable t;
  for (int i = 0; i < 12; ++i) t.entries.push_back({keys, row_b0(i)});
  return t;
}

// Each case spoils one thing in a table of 13 entries. The patches use header offsets: the key map
// starts at 80 and the first-entry index, two bytes a key, at 272. Keys 2 to 26 all have index 12
// there, so a 0 at key 20 makes the index fall, and 200 at key 63 exceeds 13. Twelve dropped bytes
// are exactly one entry. The count uses -2 because the fixture takes -1 to mean "count the
// entries".
TEST_F(ImeEngineTest, HeaderFaultsAreRefused) {
  const struct {
    const char* name;
    std::function<void(FixtureTable&)> spoil;
  } cases[] = {
      {"sixth magic letter", [](FixtureTable& t) { t.magic = "CCEGBx"; }},
      {"page size 17", [](FixtureTable& t) { t.page_size = 17; }},
      {"negative entry count", [](FixtureTable& t) { t.entry_count = -2; }},
      {"key map value 64",
       [](FixtureTable& t) {
         t.patches.push_back({80 + 'q', 64});
       }},
      {"first-entry index falls",
       [](FixtureTable& t) {
         t.patches.push_back({272 + 2 * 20, 0});
       }},
      {"first-entry index passes the count",
       [](FixtureTable& t) {
         t.patches.push_back({272 + 2 * 63, 200});
       }},
      {"entries the file lacks", [](FixtureTable& t) { t.dropped_entry_bytes = 12; }},
      {"count above the file", [](FixtureTable& t) { t.entry_count = 14; }},
      // A count whose entries would not fit in memory at all.
      {"count of 2^31 - 1", [](FixtureTable& t) { t.entry_count = 0x7FFFFFFF; }},
      {"phrases without files",
       [](FixtureTable& t) {
         t.phrases = {"ab"};
         t.phrase_files = false;
       }},
  };
  for (const auto& c : cases) {
    FixtureTable t = twelve_of("ab");
    // An entry under z gives the index a value other than 0 below its end, which the falling-index
    // case needs.
    t.entries.push_back({"za", row_b0(20)});
    c.spoil(t);
    EXPECT_EQ(open(t), nullptr) << c.name;
  }
  EXPECT_NE(open(twelve_of("ab")), nullptr) << "the unspoilt table";
}

// A count the file cannot hold is refused before anything is allocated for it.
TEST_F(ImeEngineTest, ACountPastTheFileAllocatesNothingForIt) {
  FixtureTable t = twelve_of("ab");
  t.entry_count = 0x04000000;  // 805 MB of entries in a file of 2.6 KB
  const auto largest = testsupport::LargestAllocationDuring([&] { EXPECT_EQ(open(t), nullptr); });
  if (!largest) GTEST_SKIP() << "allocations are seen only under the address sanitizer";
  // One megabyte leaves room for ordinary small buffers while staying far below the 805 MB that
  // the count would ask for.
  EXPECT_LT(*largest, 1u << 20) << "bytes allocated at once";
}

// The PinYin keyboard loading a refused table goes on with the built-in method alone.
TEST_F(ImeEngineTest, ARefusedTableLeavesOnlyTheBuiltInMethod) {
  FixtureTable t = twelve_of("ab");
  t.entry_count = 0x7FFFFFFF;
  EXPECT_EQ(load(t), 0);
  EXPECT_EQ(ImeTableInSlot(1), nullptr);
  ASSERT_NE(ImeTableInSlot(CurrentImeTableSlot()), nullptr);
  EXPECT_STREQ(ImeTableInSlot(CurrentImeTableSlot())->name, "IntCode");
  EXPECT_EQ(list("ab", 0).next, -1) << "no candidates without the table";
}

// With no phrases the header's phrase count is 0, so the missing .phr and .lx files are no fault
// and both file pointers stay null.
TEST_F(ImeEngineTest, ATableWithoutPhrasesNeedsNoPhraseFiles) {
  FixtureTable t = twelve_of("ab");
  t.phrase_files = false;
  auto table = open(t);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->phrase_file, nullptr);
  EXPECT_EQ(table->assoc_file, nullptr);
  EXPECT_EQ(table->entry_count, 13 - 1);
}

TEST_F(ImeEngineTest, PhrasesAreReadByNumberAndBadOnesReadError) {
  FixtureTable t;
  // Phrase 5 starts at offset 10, after five phrases of two bytes. Phrases 6 and 7 both start at
  // 14, which gives phrase 6 a length of zero. The end offset is counted too, so the header says 9
  // and number 9 is the first one out of range.
  t.phrases = {"p0", "p1", "p2", "p3", "p4", "\xC4\xE3\xBA\xC3", "", "p7"};
  t.entries = {{"ha", 0x0005}, {"hb", 0x0006}};
  auto table = open(t);
  ASSERT_NE(table, nullptr);
  // Captures the table variable by reference, so the same lambda reads the second table after it
  // is opened below.
  auto read = [&](int n) {
    auto v = ReadImePhrase(*table, n);
    return std::string(v.begin(), v.end());
  };
  EXPECT_EQ(read(5), "\xC4\xE3\xBA\xC3");
  EXPECT_EQ(read(7), "p7");
  EXPECT_EQ(read(6), "error") << "zero length";
  EXPECT_EQ(read(9), "error") << "beyond the count";
  EXPECT_EQ(read(-1), "error");

  // A count that claims offsets past the file's end.
  t.phrase_count = 400;
  // The phrase file is only 56 bytes long: 4 for its count, 36 for the offsets and 16 of text. A
  // count of 400 moves the text base to 4 + 4 * 400 = 1604, so even phrase 5, whose offsets can
  // still be read, has no text.
  table = open(t);
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(read(200), "error");
  EXPECT_EQ(read(5), "error") << "the text base now lies past the file";
}

TEST_F(ImeEngineTest, CandidatesShowCharactersAndPhrases) {
  FixtureTable t;
  t.phrases = {"p0", "p1", "p2", "p3", "p4", "\xC4\xE3\xBA\xC3", ""};
  // Small codes are phrase numbers, large ones characters. The unreadable phrase 6 shows as
  // "error" in its own place and does not end the listing.
  t.entries = {{"ha", 0x0005}, {"ha", 0x0006}, {"ha", Gb("\xC4\xE3")}};
  ASSERT_EQ(load(t), 1);
  Listing l = list("ha", 0, 64);
  EXPECT_EQ(l.text, "\xC4\xE3\xBA\xC3 error \xC4\xE3 ");
  EXPECT_EQ(l.next, -1);
}

// A character and its space take 3 bytes, so ten candidates fill 30 of the 32 bytes and also make
// up the page size of 10. The next index is 10, the eleventh match, and the second page ends with
// -1.
TEST_F(ImeEngineTest, TwelveMatchesPageAtTen) {
  ASSERT_EQ(load(twelve_of("ab")), 1);
  std::string first;
  for (int i = 0; i < 10; ++i) first += gb_text(row_b0(i)) + " ";
  Listing page1 = list("ab", 0);
  EXPECT_EQ(page1.text, first);
  EXPECT_EQ(page1.text.size(), 30u);
  EXPECT_EQ(page1.next, 10);
  Listing page2 = list("ab", 10);
  EXPECT_EQ(page2.text, gb_text(row_b0(10)) + " " + gb_text(row_b0(11)) + " ");
  EXPECT_EQ(page2.next, -1);
}

// The numbers follow the sorted table, not the order above: "abcdefghijkl" (5) sorts between "abc"
// (2) and "abd" (3). Only ten keys are stored, so typing "abcdefghijkz" still finds entry 5, the
// difference lying in the twelfth letter.
TEST_F(ImeEngineTest, PrefixesNarrowAndNonMatchesLeaveTheOutputAlone) {
  FixtureTable t;
  t.entries = {{"a", row_b0(0)}, {"ab", row_b0(1)},           {"abc", row_b0(2)}, {"abd", row_b0(3)},
               {"b", row_b0(4)}, {"abcdefghijkl", row_b0(5)}, {"zz", row_b0(6)}};
  ASSERT_EQ(load(t), 1);
  const struct {
    const char* keys;
    std::vector<int> expected;
  } cases[] = {
      {"a", {0, 1, 2, 5, 3}}, {"ab", {1, 2, 5, 3}}, {"abc", {2, 5}}, {"abd", {3}}, {"b", {4}}, {"abcdefghij", {5}},
      {"abcdefghijkz", {5}},  {"z", {6}},           {"zz", {6}},     {"abx", {}},  {"c", {}},  {"", {}},
  };
  for (const auto& c : cases) {
    Listing l = list(c.keys, 0, 200);
    std::string expected;
    for (int i : c.expected) expected += gb_text(row_b0(i)) + " ";
    EXPECT_EQ(l.next, -1) << c.keys;
    EXPECT_EQ(l.text, c.expected.empty() ? std::string("untouched") : expected) << c.keys;
  }
}

// Key 63 has no following key whose index could end its range, so the entry count must. The byte
// 0x9F is 159, and 159 - 97 + 1 gives key 63; the range here runs from entry 12 to 14.
TEST_F(ImeEngineTest, TheLastKeyEndsAtTheEntryCount) {
  FixtureTable t = twelve_of("ab");
  t.patches.push_back({80 + 'q', 63});        // typing q gives key 63
  t.entries.push_back({"\x9F", row_b0(30)});  // first key 63
  t.entries.push_back({"\x9F\x9F", row_b0(31)});
  ASSERT_EQ(load(t), 1);
  Listing l = list("q", 0);
  EXPECT_EQ(l.text, gb_text(row_b0(30)) + " " + gb_text(row_b0(31)) + " ");
  EXPECT_EQ(l.next, -1);
}

// Exactly ten matches, followed by an entry that does not match. Asking on at index 10 empties the
// buffer, unlike keys without any match, which leave it alone.
TEST_F(ImeEngineTest, AListingBeyondTheMatchesEnds) {
  FixtureTable t;
  for (int i = 0; i < 10; ++i) t.entries.push_back({"ab", row_b0(i)});
  t.entries.push_back({"ac", row_b0(40)});
  ASSERT_EQ(load(t), 1);
  Listing all = list("ab", 0, 200);
  std::string expected;
  for (int i = 0; i < 10; ++i) expected += gb_text(row_b0(i)) + " ";
  EXPECT_EQ(all.text, expected) << "ten matches, each once";
  EXPECT_EQ(all.next, -1);
  Listing beyond = list("ab", 10);
  EXPECT_EQ(beyond.next, -1);
  EXPECT_EQ(beyond.text, "") << "nothing repeated from the first page";
}

// The fixture's .lx file is all zeros, so the character has no associations and the buffer is
// emptied. The listing of the same keys must start afresh afterwards, with 10 as its next index
// again.
TEST_F(ImeEngineTest, TheSameKeysListAgainAfterAnAssociation) {
  ASSERT_EQ(load(twelve_of("ab")), 1);
  Listing before = list("ab", 0);
  char out[64] = "x";
  EXPECT_EQ(ImeListAssociations("\xB0\xA1", out, 32, 0), -1);
  EXPECT_STREQ(out, "");
  Listing after = list("ab", 0);
  EXPECT_EQ(after.text, before.text);
  EXPECT_EQ(after.next, 10);
  EXPECT_EQ(ImeListAssociations("\xB0\xA1", out, 32, -1), -1);
}

// Each block ends its ChineseTables before the next is made, because the destructor frees the
// tables and restores the language. Language 1 succeeds without loading a table, while a missing
// file under Chinese fails after its loading line is printed. Closing slot 1 makes slot 0 current
// again.
TEST_F(ImeEngineTest, TablesLoadOnlyForSimplifiedChinese) {
  WriteFixtureTable(dir_, "fix", twelve_of("ab"));
  {
    ChineseTables english(dir_.path() + "/", "fix", 1);
    EXPECT_EQ(LoadImeTables(), 1);
    EXPECT_EQ(CurrentImeTableSlot(), 0);
    EXPECT_STREQ(ImeTableInSlot(0)->name, "IntCode");
    EXPECT_EQ(ImeTableInSlot(1), nullptr);
    EXPECT_EQ(list("ab", 0).next, -1);
  }
  {
    ChineseTables chinese(dir_.path() + "/", "missing");
    testing::internal::CaptureStdout();
    EXPECT_EQ(LoadImeTables(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "IME: Loading Input Method 0: missing\n");
    EXPECT_EQ(ImeTableInSlot(1), nullptr);
  }
  EXPECT_EQ(load(twelve_of("ab")), 1);
  EXPECT_EQ(printed_, "IME: Loading Input Method 0: fix\n");
  EXPECT_EQ(CurrentImeTableSlot(), 1);
  CloseImeTable(1);
  EXPECT_EQ(CurrentImeTableSlot(), 0);
}

// A negative index answers -1 and leaves the buffer as it was. GuiptiImeMethod has no translate
// function, so a caller has to test the pointer before using it.
TEST_F(ImeEngineTest, TheMethodTables) {
  EXPECT_STREQ(PinyinImeMethod.name, "pinyin");
  EXPECT_EQ(PinyinImeMethod.id, 100);
  EXPECT_EQ(GuiptiImeMethod.translate, nullptr);
  ASSERT_EQ(load(twelve_of("ab")), 1);
  char out[64] = "x";
  EXPECT_EQ(PinyinImeMethod.translate("ab", out, 32, -1), -1);
  EXPECT_STREQ(out, "x");
  EXPECT_EQ(PinyinImeMethod.translate("ab", out, 32, 0), 10);
}

}  // namespace
