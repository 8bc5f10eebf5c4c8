// The generated PinYin table, searched as the PinYin keyboard searches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "ime/ime_fixture_tables.h"
#include "lumgui.h"

namespace {

// Room for a page of ten characters at 3 bytes each, with the space; buffers add one byte for the
// terminator.
constexpr int kCapacity = 32;

// Reverses the packing: keys 0 to 4 come from keys1 and 5 to 9 from keys2, the first at bit 24. A
// zero key ends a text shorter than ten letters.
std::string letters_of(const ImeEntry& e) {
  std::string s;
  for (int i = 0; i < 10; ++i) {
    uint32_t word = i < 5 ? e.keys1 : e.keys2;
    int key = static_cast<int>(word >> (24 - 6 * (i % 5)) & 0x3F);
    if (key == 0) break;
    s.push_back(static_cast<char>('a' + key - 1));
  }
  return s;
}

// Codes from IME_FIRST_CHARACTER_CODE up are characters, low byte first; smaller ones are phrase
// numbers to look up.
std::string text_of(const ImeTable& t, const ImeEntry& e) {
  if (e.code >= IME_FIRST_CHARACTER_CODE) return {static_cast<char>(e.code & 0xFF), static_cast<char>(e.code >> 8)};
  auto v = ReadImePhrase(t, e.code);
  return std::string(v.begin(), v.end());
}

// Takes what stands before each space. The engine ends every candidate with one, so nothing is
// left over after the last.
std::vector<std::string> split(const std::string& line) {
  std::vector<std::string> words;
  size_t at = 0;
  for (size_t space; (space = line.find(' ', at)) != std::string::npos; at = space + 1)
    words.push_back(line.substr(at, space - at));
  return words;
}

// Every candidate of a key text, page by page as the keyboard asks for them.
std::vector<std::string> all_pages(const std::string& keys, size_t stop_after = SIZE_MAX) {
  // stop_after is tested between pages, so the result holds whole pages and can be longer than
  // asked. An empty page also ends the loop, which keeps an index that never reaches -1 from
  // repeating for ever.
  std::vector<std::string> found;
  for (int index = 0; index != -1 && found.size() < stop_after;) {
    char out[kCapacity + 1] = "";
    int next = ImeListCandidates(keys.c_str(), out, kCapacity, index);
    auto words = split(out);
    if (words.empty()) break;
    found.insert(found.end(), words.begin(), words.end());
    index = next;
  }
  return found;
}

class PinyinTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::internal::CaptureStdout();
    ASSERT_EQ(LoadImeTables(), 1);
    testing::internal::GetCapturedStdout();
    table_ = ImeTableInSlot(CurrentImeTableSlot());
    ASSERT_NE(table_, nullptr);
    ASSERT_STREQ(table_->name, "pinyin");
  }
  // Being a member, it is constructed before SetUp runs, so the language and the table name are in
  // place when LoadImeTables reads them.
  imetest::ChineseTables chinese_{imetest::kTableFolder, "pinyin"};
  const ImeTable* table_ = nullptr;
};

TEST_F(PinyinTableTest, CommonWordsComeFirst) {
  EXPECT_EQ(all_pages("ni", 1).at(0), "\xC4\xE3");  // 你
  auto first_page = all_pages("zhongguo", 6);
  EXPECT_NE(std::find(first_page.begin(), first_page.end(), "\xD6\xD0\xB9\xFA"), first_page.end());  // 中国
  EXPECT_EQ(table_->page_size, 10);
  // The header's first-entry index holds 16-bit positions, which cannot point past 65535.
  EXPECT_LT(table_->entry_count, 65536);
}

// Looks each character up by the letters of its first entry in the table and pages on until it
// appears, so a rare character may be on a late page.
TEST_F(PinyinTableTest, EveryLevelOneCharacterIsFoundUnderItsReading) {
  std::map<uint16_t, std::string> reading;
  for (const ImeEntry& e : table_->entries)
    if (e.code >= IME_FIRST_CHARACTER_CODE && !reading.count(e.code)) reading[e.code] = letters_of(e);
  int checked = 0;
  for (int b0 = 0xB0; b0 <= 0xD7; ++b0) {
    // The last row stops at 0xF9, five short of the others: 40 rows of 94 less 5 make the 3755
    // checked below.
    for (int b1 = 0xA1; b1 <= (b0 == 0xD7 ? 0xF9 : 0xFE); ++b1) {
      const uint16_t code = static_cast<uint16_t>(b0 | b1 << 8);
      ASSERT_TRUE(reading.count(code)) << std::hex << b0 << b1 << " has no entry";
      const std::string text{static_cast<char>(b0), static_cast<char>(b1)};
      bool found = false;
      for (int index = 0; index != -1 && !found;) {
        char out[kCapacity + 1] = "";
        index = ImeListCandidates(reading[code].c_str(), out, kCapacity, index);
        for (const auto& w : split(out)) found = found || w == text;
        if (!out[0]) break;
      }
      EXPECT_TRUE(found) << std::hex << b0 << b1 << " under " << reading[code];
      ++checked;
    }
  }
  EXPECT_EQ(checked, 3755);
}

// The expected list comes from a plain scan of all entries, without the first-entry index or
// paging, so a match lost or repeated at a page border shows as a difference.
TEST_F(PinyinTableTest, PagingListsEveryMatchOnceInTableOrder) {
  for (const char* prefix : {"a", "ni", "zh", "zhong", "shangh", "xiangxi", "e", "lv", "qu"}) {
    std::vector<std::string> expected;
    const std::string p = prefix;
    for (const ImeEntry& e : table_->entries)
      if (letters_of(e).compare(0, p.size(), p) == 0) expected.push_back(text_of(*table_, e));
    ASSERT_FALSE(expected.empty()) << prefix;
    EXPECT_EQ(all_pages(p), expected) << prefix;
  }
}

// Associating and listing share the engine's state. The association's own result does not matter
// here, only that the listing afterwards equals the one before.
TEST_F(PinyinTableTest, ChoosingACandidateLeavesTheNextListingWhole) {
  auto before = all_pages("ni", 6);
  char out[kCapacity + 1];
  PinyinImeMethod.associate("\xC4\xE3", out, kCapacity, 0);  // 你 chosen
  auto after = all_pages("ni", 6);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after.front(), "\xC4\xE3");
  EXPECT_EQ(after, before);
}

}  // namespace
