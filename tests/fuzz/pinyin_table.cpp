// PinYin table files of any content: the input is the ".tab" file, and what
// follows a "PHRASES:" marker in it is the ".phr" file beside it. The reader
// either refuses the table or gives one whose entries and first-entry
// indexes agree with its count, and every phrase reads as text of at most
// 128 bytes or as "error".
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_scratch.h"
#include "lumgui/input_method.h"

namespace {

constexpr std::string_view kPhraseMarker = "PHRASES:";
constexpr int kPhrasesRead = 512;

void CheckTable(const ImeTable& table) {
  if (table.entry_count < 0 || table.entries.size() != size_t(table.entry_count)) std::abort();
  for (uint16_t first : table.first_entry)
    if (first > table.entry_count) std::abort();
  for (int n = -1; n <= table.phrase_count && n < kPhrasesRead; ++n) {
    const std::vector<char> phrase = ReadImePhrase(table, n);
    if (phrase.empty() || phrase.size() > 128) std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // The reader reports each refused table on standard output.
  static FILE* const quiet = std::freopen("/dev/null", "w", stdout);
  if (!quiet) std::abort();
  static const fuzz_scratch::Directory scratch("pinyin");
  static const std::string tab = scratch.file("fuzz.tab");
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t marker = input.find(kPhraseMarker);
  const std::string_view table = input.substr(0, marker);
  const std::string_view phrases = marker == std::string_view::npos ? "" : input.substr(marker + kPhraseMarker.size());
  fuzz_scratch::WriteFile(tab, table);
  fuzz_scratch::WriteFile(tab + ".phr", phrases);
  fuzz_scratch::WriteFile(tab + ".lx", "");
  std::unique_ptr<ImeTable> loaded = OpenImeTable(tab.c_str());
  if (loaded) CheckTable(*loaded);
  return 0;
}
