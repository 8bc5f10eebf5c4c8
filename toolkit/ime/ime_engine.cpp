// The candidate search over the current table: typed keys narrow a range of
// sorted entries, and the matches are listed a cache page of ten at a time.
#include <algorithm>
#include <cstring>
#include <string>

#include "ime/ime_tables.h"
#include "lumgui/input_method.h"

namespace {

constexpr int kMaxKeys = 32;
constexpr int kPackedKeys = 10;
constexpr int kSlots = 16;
constexpr int kSlotBytes = 20;
constexpr int kCachePage = 10;
// A cache page stops collecting once this much text is held.
constexpr int kPageTextBytes = 58;

// The bits that the first count keys occupy in an entry's two key words: keys 0 to 4 in word1,
// keys 5 to 9 in word2, six bits each.
struct Masks {
  uint32_t word1, word2;
};

// Three keys give 0x3FFFF000 and 0, the top 18 of the 30 key bits. Seven give a full word1 and
// 0x3FFC0000 in word2. A count above ten gives the same masks as ten.
Masks masks_for(int count) {
  static constexpr uint32_t kWord[] = {0, 0x3F000000, 0x3FFC0000, 0x3FFFF000, 0x3FFFFFC0, 0x3FFFFFFF};
  if (count <= 5) return {kWord[std::max(count, 0)], 0};
  return {kWord[5], kWord[std::min(count, kPackedKeys) - 5]};
}

struct Engine {
  int keys[kMaxKeys] = {};
  int key_count = 0;
  int matched_count = 0;
  uint32_t typed1 = 0, typed2 = 0;
  int search_start = 0, search_end = 0;
  // Slot n holds where the search for n keys begins. The search for 32 keys writes slot 33, hence
  // the two extra elements.
  int saved_start[kMaxKeys + 2] = {};
  char candidates[kSlots][kSlotBytes] = {};
  int candidate_count = 0;
  int more = 0;
  int next_page_start = 0, current_page_start = 0;
  std::string last_keys;
  bool has_last_keys = false;
  int cached_page = 0;
};

Engine engine;

void clear_candidates() {
  std::memset(engine.candidates, 0, sizeof engine.candidates);
  engine.candidate_count = 0;
}

// Leaves last_keys and cached_page alone: start_search sets them before it calls this and reads
// last_keys straight afterwards.
void clear_search() {
  Engine& e = engine;
  std::fill(std::begin(e.keys), std::end(e.keys), 0);
  std::fill(std::begin(e.saved_start), std::end(e.saved_start), 0);
  e.key_count = e.matched_count = 0;
  e.typed1 = e.typed2 = 0;
  e.search_start = e.search_end = 0;
  e.more = e.next_page_start = e.current_page_start = 0;
  clear_candidates();
}

// These comparisons hold only if pack_keys last ran with the same count that made the mask;
// start_search ends on the full key count, which is the one collect_candidates uses.
bool matches1(const ImeEntry& entry, const Masks& m) { return (entry.keys1 & m.word1) == engine.typed1; }
bool matches2(const ImeEntry& entry, const Masks& m) { return (entry.keys2 & m.word2) == engine.typed2; }

// The first key takes the highest bits, so comparing words as numbers compares keys in typing
// order. Keys 1 and 2 pack to 0x01080000. Keys after the tenth are not packed and narrow nothing
// further.
void pack_keys(int count) {
  engine.typed1 = engine.typed2 = 0;
  for (int i = 0; i < std::min(count, kPackedKeys); ++i) {
    uint32_t key = static_cast<uint32_t>(engine.keys[i]) & 0x3F;
    if (i < 5)
      engine.typed1 |= key << (24 - 6 * i);
    else
      engine.typed2 |= key << (24 - 6 * (i - 5));
  }
}

// Narrows to the first entry at or after the first count typed keys.
void find_entries(const ImeTable& t, int count) {
  Engine& e = engine;
  pack_keys(count);
  const Masks m = masks_for(count);
  const int first = e.keys[0];
  // One key starts at that key's first entry. A longer prefix starts where the search for one key
  // fewer stopped, which that call left in saved_start[count], so the counts must be searched in
  // rising order.
  int start = count == 1 ? t.first_entry[first] : e.saved_start[count];
  e.search_end = t.end_of_key(first);
  start = std::max(start, static_cast<int>(t.first_entry[first]));
  int i = start;
  for (; i < e.search_end; ++i) {
    const ImeEntry& entry = t.entries[static_cast<size_t>(i)];
    uint32_t w1 = entry.keys1 & m.word1;
    // Stops at the first entry that is not below the typed keys. It may be above them rather than
    // equal, or the loop may run out at search_end; collect_candidates checks for a real match.
    if (w1 > e.typed1 || (w1 == e.typed1 && (entry.keys2 & m.word2) >= e.typed2)) break;
  }
  e.saved_start[count + 1] = i;
  e.search_start = i;
}

void candidate_text(const ImeTable& t, uint16_t code, char* slot) {
  // A code in this range is the character itself, stored low byte first, so 0xA1B0 would give the
  // bytes B0 A1. A lower code is a phrase number.
  if (code >= IME_FIRST_CHARACTER_CODE) {
    slot[0] = static_cast<char>(code & 0xFF);
    slot[1] = static_cast<char>(code >> 8);
    slot[2] = '\0';
    return;
  }
  std::vector<char> phrase = ReadImePhrase(t, code);
  size_t length = std::min(phrase.size(), static_cast<size_t>(kSlotBytes - 1));
  std::memcpy(slot, phrase.data(), length);
  slot[length] = '\0';
}

// Fills the candidate slots with the matches from entry a on. False when
// none matches there.
bool collect_candidates(const ImeTable& t, int a) {
  Engine& e = engine;
  const Masks m = masks_for(e.key_count);
  int taken = 0, bytes = 0, i = a;
  // Filled apart from the engine's slots, so a call that finds nothing leaves the earlier
  // candidates as they were.
  char page[kSlots][kSlotBytes] = {};
  if (i >= 0 && i < e.search_end && matches1(t.entries[static_cast<size_t>(i)], m)) {
    // The byte count is tested before an entry is added, so the last one may pass the limit:
    // phrases of 19 bytes count 20 each, and the third brings the total to 60 and ends the page.
    for (; i < e.search_end && taken < t.page_size && taken < kSlots && bytes < kPageTextBytes; ++i) {
      const ImeEntry& entry = t.entries[static_cast<size_t>(i)];
      if (!matches1(entry, m) || !matches2(entry, m)) break;
      candidate_text(t, entry.code, page[taken]);
      bytes += static_cast<int>(std::strlen(page[taken])) + 1;
      ++taken;
    }
  }
  if (taken == 0) return false;
  std::memcpy(e.candidates, page, sizeof page);
  e.candidate_count = taken;
  // Marks the whole key text as matched. clear_search sets this to 0, so after a search without
  // matches it stays below key_count and ImeListCandidates answers -1.
  e.matched_count = e.key_count;
  const bool further = i < e.search_end && matches1(t.entries[static_cast<size_t>(i)], m) &&
                       matches2(t.entries[static_cast<size_t>(i)], m) && taken == t.page_size;
  if (further) {
    e.next_page_start = i;
    e.more = 1;
  } else if (e.more) {
    e.next_page_start = e.current_page_start;
  }
  return true;
}

void start_search(const ImeTable& t, const char* keys) {
  Engine& e = engine;
  e.last_keys.assign(keys, strnlen(keys, kMaxKeys));
  e.has_last_keys = true;
  e.cached_page = 0;
  clear_search();
  // At most 32 typed bytes were kept, which is what keys can hold. Bit 7 is dropped so that the
  // index stays within 0 to 127.
  for (char c : e.last_keys) e.keys[e.key_count++] = t.key_map[static_cast<unsigned char>(c) & 0x7F];
  if (e.key_count == 0) return;
  for (int count = 1; count <= e.key_count; ++count) find_entries(t, count);
  e.current_page_start = e.search_start;
  e.more = 1;
  collect_candidates(t, e.current_page_start);
}

bool same_listing(const char* keys, int index) {
  const Engine& e = engine;
  return e.has_last_keys && e.last_keys == std::string(keys, strnlen(keys, kMaxKeys)) &&
         index / kCachePage == e.cached_page;
}

}  // namespace

void ResetImeInput() {
  clear_search();
  // Without this the same key text typed again would reuse an emptied list.
  engine.last_keys.clear();
  engine.has_last_keys = false;
  engine.cached_page = 0;
}

// Writes candidates from index on, each followed by a space, and returns the number of the first
// one that did not fit, which the caller passes back as index for the next page. -1 means that the
// list has ended or that nothing matches.
int ImeListCandidates(const char* keys, char* out, int capacity, int index) {
  const ImeTable* table = CurrentImeTable();
  if (!table || !keys || !out || index < 0) return -1;
  Engine& e = engine;
  if (!same_listing(keys, index)) start_search(*table, keys);
  if (e.key_count == 0 || e.matched_count < e.key_count) return -1;
  out[0] = '\0';
  int used = 0;
  e.more = 1;
  for (int a = index;; ++a) {
    // Index 23 after a fresh search is on page 2 while page 0 is cached, so the slots are refilled
    // from the first match plus 20 and reading goes on at slot 3.
    if (a / kCachePage != e.cached_page) {
      e.cached_page = a / kCachePage;
      // A page beyond the matches ends the list rather than repeating one.
      if (!collect_candidates(*table, e.current_page_start + e.cached_page * kCachePage)) {
        // cached_page already names this page, so the old slots must go: a repeated call for it
        // then meets an empty slot and ends as well.
        clear_candidates();
        return -1;
      }
    }
    const char* slot = e.candidates[a % kCachePage];
    const int length = static_cast<int>(std::strlen(slot));
    if (length == 0) return -1;
    // The space counts towards capacity but the closing null does not, so out must hold capacity +
    // 1 bytes. With capacity 6, two candidates of two bytes fit and the null lands in out[6].
    if (used + length + 1 > capacity) return a;
    std::memcpy(out + used, slot, static_cast<size_t>(length));
    out[used + length] = ' ';
    used += length + 1;
    out[used] = '\0';
    if (!e.more) return -1;
  }
}

int ImeListAssociations(const char* word, char* out, int capacity, int index) {
  (void)word;
  (void)capacity;
  if (index < 0) return -1;
  ResetImeInput();
  if (out) out[0] = '\0';
  return -1;
}

namespace {

int pinyin_translate(const char* keys, char* out, int capacity, int index) {
  return index < 0 ? -1 : ImeListCandidates(keys, out, capacity, index);
}

}  // namespace

const ImeMethodTable PinyinImeMethod = {100, "pinyin", pinyin_translate, ImeListAssociations, LoadImeTables};
const ImeMethodTable GuiptiImeMethod = {100, "guipti", nullptr, nullptr, nullptr};
