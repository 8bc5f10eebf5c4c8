/*
 * Builds small input tables byte by byte and selects them for the engine. WriteFixtureTable sorts
 * the entries by their packed keys, lets header() derive the first-entry index from that order,
 * appends the entries and writes the phrase files next to the table. The sizes and order of the
 * header fields are fixed, since the tests patch bytes by offset. ChineseTables changes the global
 * configuration and the stored language, so only one may exist at a time.
 */
#include "ime/ime_fixture_tables.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "lumgui.h"
#include "lumgui/input_method.h"

namespace imetest {
namespace {

void put32(std::string& s, uint32_t v) {
  for (int i = 0; i < 4; ++i) s.push_back(static_cast<char>(v >> (8 * i)));
}
void put16(std::string& s, uint16_t v) {
  s.push_back(static_cast<char>(v));
  s.push_back(static_cast<char>(v >> 8));
}
// Cuts or zero-pads to exactly size bytes, so the fields behind it keep their offsets. A text that
// fills its field gets no terminator.
void put_text(std::string& s, const std::string& text, size_t size) {
  std::string field = text.substr(0, size);
  field.resize(size, '\0');
  s += field;
}

// 'a' gives 1 and 'z' 26, leaving 0 for "no key". The cast keeps bytes above 127 positive, so 0x9F
// gives 63.
int key_of(char c) { return static_cast<unsigned char>(c) - 'a' + 1; }
int first_key(const FixtureEntry& e) { return e.keys.empty() ? 0 : key_of(e.keys[0]); }

// The texts fill 64 bytes and four words bring the header to 80. The key map follows at 80, the
// key letters at 208, the first-entry index at 272 and the phrase count at 400; the header ends at
// 416.
std::string header(const FixtureTable& t, const std::vector<FixtureEntry>& sorted) {
  std::string h;
  put_text(h, t.magic, 6);
  put_text(h, "fixture", 24);
  put_text(h, "fx", 16);
  put_text(h, "abcdefghijklmnop", 17);
  h.push_back('\0');
  put32(h, 0);
  put32(h, 0);
  put32(h, static_cast<uint32_t>(t.page_size));
  put32(h, static_cast<uint32_t>(t.entry_count == -1 ? static_cast<int>(sorted.size()) : t.entry_count));
  for (int c = 0; c < 128; ++c) h.push_back(static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 1 : 0));
  for (int k = 0; k < 64; ++k) h.push_back(static_cast<char>(k >= 1 && k <= 26 ? 'a' + k - 1 : 0));
  for (int k = 0; k < 64; ++k) {
    // Finds the first entry whose first key is k or higher, which needs sorted entries. A key
    // without entries gets the next key's position, and keys past the last one get the number of
    // entries.
    auto it = std::find_if(sorted.begin(), sorted.end(), [k](const FixtureEntry& e) { return first_key(e) >= k; });
    put16(h, static_cast<uint16_t>(it - sorted.begin()));
  }
  int phrases = t.phrase_count >= 0 ? t.phrase_count : (t.phrases.empty() ? 0 : static_cast<int>(t.phrases.size()) + 1);
  put32(h, static_cast<uint32_t>(phrases));
  h.append(12, '\0');
  // Comes last, so a patch overrides whatever was built.
  for (auto [offset, byte] : t.patches) h[static_cast<size_t>(offset)] = static_cast<char>(byte);
  return h;
}

// A phrase's length is the next offset minus its own, hence the extra end offset. "ab" and "c"
// give the words 2, 0, 2, 3 and then the text "abc".
std::string phrase_file(const std::vector<std::string>& phrases) {
  std::string s;
  put32(s, static_cast<uint32_t>(phrases.size()));
  uint32_t at = 0;
  for (const auto& p : phrases) {
    put32(s, at);
    at += static_cast<uint32_t>(p.size());
  }
  put32(s, at);
  for (const auto& p : phrases) s += p;
  return s;
}

}  // namespace

// Puts five 6-bit keys in a word, the first one highest, so comparing the numbers orders the texts
// by key. "ab" gives 1 << 24 | 2 << 18 = 0x1080000. Keys after the tenth are dropped.
std::pair<uint32_t, uint32_t> PackKeys(const std::string& keys) {
  uint32_t words[2] = {0, 0};
  for (size_t i = 0; i < std::min<size_t>(keys.size(), 10); ++i)
    words[i / 5] |= static_cast<uint32_t>(key_of(keys[i])) << (24 - 6 * (i % 5));
  return {words[0], words[1]};
}

std::string WriteFixtureTable(const testsupport::TempDir& dir, const std::string& name, const FixtureTable& table) {
  std::vector<FixtureEntry> sorted = table.entries;
  // Stable, because entries with equal keys must be listed in the order the test gave them.
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const FixtureEntry& a, const FixtureEntry& b) { return PackKeys(a.keys) < PackKeys(b.keys); });
  std::string bytes = header(table, sorted);
  for (const auto& e : sorted) {
    auto [w1, w2] = PackKeys(e.keys);
    put32(bytes, w1);
    put32(bytes, w2);
    put16(bytes, e.code);
    put16(bytes, 0);
  }
  bytes.resize(bytes.size() - static_cast<size_t>(table.dropped_entry_bytes));
  const std::string path = dir.file(name + ".tab");
  testsupport::write_file(path, bytes);
  if (table.phrase_files) {
    testsupport::write_file(path + ".phr", phrase_file(table.phrases));
    testsupport::write_file(path + ".lx", std::string(6769 * 4, '\0'));
  } else {
    // An earlier table of the same name may have left these files in the folder.
    std::remove((path + ".phr").c_str());
    std::remove((path + ".lx").c_str());
  }
  return path;
}

ChineseTables::ChineseTables(const std::string& folder, const std::string& name, int language) {
  DeviceInfo info{};
  GetAppServices().get_device_info(&info);
  saved_language_ = info.language;
  info.language = language;
  GetAppServices().set_device_info(&info);
  ImeTables = ImeConfig{};
  std::snprintf(ImeTables.table_path, sizeof ImeTables.table_path, "%s", folder.c_str());
  std::snprintf(ImeTables.table_names[0], sizeof ImeTables.table_names[0], "%s", name.c_str());
  ImeTables.table_count = 1;
}

ChineseTables::~ChineseTables() {
  // The tables go while their configuration still stands; the language and an empty configuration
  // follow.
  FreeImeTables();
  ResetImeInput();
  DeviceInfo info{};
  GetAppServices().get_device_info(&info);
  info.language = saved_language_;
  GetAppServices().set_device_info(&info);
  ImeTables = ImeConfig{};
}

// The casts stop a byte above 127 from spreading its sign: "\xC4\xE3" gives 0xE3C4.
uint16_t Gb(const char* two_bytes) {
  return static_cast<uint16_t>(static_cast<uint8_t>(two_bytes[0]) | static_cast<uint8_t>(two_bytes[1]) << 8);
}

}  // namespace imetest
