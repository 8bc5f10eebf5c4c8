// Small ".tab" files (with ".phr" and ".lx") written field by field for the
// engine's tests, and the selection of the table they load as.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "support/temp_files.h"

namespace imetest {

struct FixtureEntry {
  std::string keys;  // letters a-z, keys 1-26
  uint16_t code;     // a GB2312 character (first byte low) or a phrase number
};

struct FixtureTable {
  std::string magic = std::string("CCEGB\0", 6);
  int32_t page_size = 10;
  int32_t entry_count = -1;   // -1: the number of entries
  int32_t phrase_count = -1;  // -1: the phrases plus the end offset
  std::vector<FixtureEntry> entries;
  std::vector<std::string> phrases;
  bool phrase_files = true;
  // Changes applied to the header bytes after it is built: {offset, byte}.
  std::vector<std::pair<int, uint8_t>> patches;
  int dropped_entry_bytes = 0;
};

// The packed key words of a key text, as the table stores them.
std::pair<uint32_t, uint32_t> PackKeys(const std::string& keys);

// Writes dir/name.tab (and .phr, .lx) and answers the .tab path.
std::string WriteFixtureTable(const testsupport::TempDir& dir, const std::string& name, const FixtureTable& table);

// Selects Simplified Chinese in the stored device information and names one
// table in the input-method configuration; both are put back on destruction.
class ChineseTables {
 public:
  ChineseTables(const std::string& folder, const std::string& name, int language = 2);
  ~ChineseTables();
  ChineseTables(const ChineseTables&) = delete;
  ChineseTables& operator=(const ChineseTables&) = delete;

 private:
  int saved_language_;
};

// A GB2312 character code of a two-byte text, first byte low.
uint16_t Gb(const char* two_bytes);

// The installed tables' folder, as the input-method configuration names it.
inline constexpr char kTableFolder[] = "../guiRes/tarsaRes/ime/";

}  // namespace imetest
