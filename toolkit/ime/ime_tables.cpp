// The input-method table files: reading and checking a ".tab" file, its
// phrases, and the slots of the loaded tables.
#include "ime/ime_tables.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <string>

#include "lumgui/ime.h"
#include "lumgui/input_method.h"
#include "lumgui/language.h"

namespace {

constexpr char kMagic[6] = {'C', 'C', 'E', 'G', 'B', '\0'};
constexpr int kMaxPhraseBytes = 128;
constexpr size_t kReadPiece = 1024;

// Slot 0 is for the built-in table and the slots from 1 on for tables read from files. The slots
// own their tables, so a pointer got from CurrentImeTable or ImeTableInSlot dies when its slot is
// closed or loaded again.
std::array<std::unique_ptr<ImeTable>, IME_TABLE_SLOTS> slots;
int current_slot = 0;

// The top byte is cast before its shift because a value of 0x80 or more would otherwise reach the
// sign bit of an int.
uint32_t le32(const uint8_t* p) { return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24; }
uint16_t le16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

// The last byte of the field is overwritten with a null, so text that fills the whole field loses
// its final byte but stays terminated.
template <size_t N>
void copy_text(char (&field)[N], const uint8_t* p) {
  std::memcpy(field, p, N);
  field[N - 1] = '\0';
}

// Fields are read byte by byte at fixed offsets, so neither the host's byte order nor the struct's
// padding matters. The 64 first-entry values of two bytes run from 272 to 399, just before the
// phrase count at 400.
void decode_header(const uint8_t* h, ImeTable* t) {
  std::memcpy(t->magic, h, sizeof t->magic);
  copy_text(t->name, h + 6);
  copy_text(t->display_name, h + 30);
  copy_text(t->key_chars, h + 46);
  t->flag = h[63];
  t->spare[0] = static_cast<int32_t>(le32(h + 64));
  t->spare[1] = static_cast<int32_t>(le32(h + 68));
  t->page_size = static_cast<int32_t>(le32(h + 72));
  t->entry_count = static_cast<int32_t>(le32(h + 76));
  std::memcpy(t->key_map, h + 80, sizeof t->key_map);
  std::memcpy(t->key_names, h + 208, sizeof t->key_names);
  for (int k = 0; k < IME_KEY_COUNT; ++k) t->first_entry[k] = le16(h + 272 + 2 * k);
  t->phrase_count = static_cast<int32_t>(le32(h + 400));
}

// Why a header cannot be searched safely, or null when it can.
const char* header_fault(const ImeTable& t) {
  if (std::memcmp(t.magic, kMagic, sizeof kMagic) != 0) return "not a table file";
  // A page may not ask for more than the sixteen candidate slots of the search.
  if (t.page_size > IME_MAX_PAGE_SIZE) return "page size above 16";
  if (t.entry_count < 0) return "negative entry count";
  // The search uses these values as indexes into first_entry, which has one element for each key
  // number.
  for (uint8_t key : t.key_map)
    if (key >= IME_KEY_COUNT) return "key number above 63";
  // Rising values that never pass the entry count keep the start of every key's range inside the
  // entries, which the search relies on when it indexes them.
  int previous = 0;
  for (uint16_t first : t.first_entry) {
    if (first < previous || first > t.entry_count) return "first-entry index out of order";
    previous = first;
  }
  return nullptr;
}

// Leaves the file position at the end, so a caller that reads on must save its place first, as
// read_entries does. A failure counts as size 0.
long size_of(std::FILE* file) {
  if (std::fseek(file, 0, SEEK_END) != 0) return 0;
  long size = std::ftell(file);
  return size < 0 ? 0 : size;
}

// The count is checked against what the file holds before anything is
// allocated for it: a corrupt count must not ask for gigabytes.
bool read_entries(std::FILE* file, ImeTable* t) {
  const long here = std::ftell(file);
  const long size = size_of(file);
  if (here < 0 || std::fseek(file, here, SEEK_SET) != 0) return false;
  // The product is taken in 64 bits so that a large count cannot wrap to a small one. The count is
  // not negative here, because header_fault ran first.
  if (uint64_t(t->entry_count) * IME_ENTRY_SIZE > uint64_t(std::max(size - here, 0L))) return false;
  std::vector<uint8_t> bytes(static_cast<size_t>(t->entry_count) * IME_ENTRY_SIZE);
  // Reads in pieces of 1024 bytes with a shorter last one: 2500 bytes come as 1024, 1024 and 452.
  // A short read fails the whole table.
  for (size_t done = 0; done < bytes.size();) {
    size_t piece = std::min(kReadPiece, bytes.size() - done);
    if (std::fread(bytes.data() + done, 1, piece, file) != piece) return false;
    done += piece;
  }
  t->entries.resize(static_cast<size_t>(t->entry_count));
  for (size_t i = 0; i < t->entries.size(); ++i) {
    const uint8_t* e = bytes.data() + i * IME_ENTRY_SIZE;
    t->entries[i] = ImeEntry{le32(e), le32(e + 4), le16(e + 8)};
  }
  return true;
}

ImeFile open_read(const std::string& path) { return ImeFile(std::fopen(path.c_str(), "rb")); }

bool read_at(std::FILE* file, long offset, void* out, size_t length) {
  return std::fseek(file, offset, SEEK_SET) == 0 && std::fread(out, 1, length, file) == length;
}

// The whole file: each phrase is two small reads at distant places, which a
// stream would turn into two refills of its buffer per candidate.
std::vector<uint8_t> read_whole(std::FILE* file, long size) {
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  if (size > 0 && !read_at(file, 0, bytes.data(), bytes.size())) bytes.clear();
  return bytes;
}

std::vector<char> text_of(const char* s) { return std::vector<char>(s, s + std::strlen(s)); }

// The built-in internal-code method: hexadecimal keys, no entries.
std::unique_ptr<ImeTable> internal_code_table() {
  auto t = std::make_unique<ImeTable>();
  std::memcpy(t->magic, kMagic, sizeof kMagic);
  std::strcpy(t->name, "IntCode");
  const unsigned char display[] = {0xA1, 0xBE, 0xC4, 0xDA, 0xC2, 0xEB, 0xA1, 0xBF};
  std::memcpy(t->display_name, display, sizeof display);
  std::strcpy(t->key_chars, "0123456789abcdef");
  t->flag = 1;
  // Digits get key numbers 0 to 9 and the letters a to f 10 to 15, so a key number equals its
  // hexadecimal value. The shown names of the letters are capitals.
  for (int k = 0; k < 16; ++k) {
    char c = t->key_chars[k];
    t->key_map[static_cast<unsigned char>(c)] = static_cast<uint8_t>(k);
    t->key_names[k] = static_cast<char>(k < 10 ? c : c - 'a' + 'A');
  }
  return t;
}

}  // namespace

std::unique_ptr<ImeTable> OpenImeTable(const char* path) {
  ImeFile file = open_read(path);
  if (!file) return nullptr;
  uint8_t header[IME_HEADER_SIZE];
  if (std::fread(header, 1, sizeof header, file.get()) != sizeof header) return nullptr;
  auto table = std::make_unique<ImeTable>();
  decode_header(header, table.get());
  if (const char* fault = header_fault(*table)) {
    std::printf("IME: %s: %s\n", path, fault);
    return nullptr;
  }
  // Reads on from where the header ended, so nothing may move the file position in between.
  if (!read_entries(file.get(), table.get())) {
    std::printf("IME: %s: fewer entries than its count\n", path);
    return nullptr;
  }
  // A table without phrases needs no other file. Otherwise both must open, named by adding to the
  // full path: "a.tab" needs "a.tab.phr" and "a.tab.lx".
  if (table->phrase_count > 0) {
    table->phrase_file = open_read(std::string(path) + ".phr");
    table->assoc_file = open_read(std::string(path) + ".lx");
    if (!table->phrase_file || !table->assoc_file) {
      std::printf("Load Phrase/Assoc File error!\n");
      return nullptr;
    }
    table->phrase_file_size = size_of(table->phrase_file.get());
    table->phrase_bytes = read_whole(table->phrase_file.get(), table->phrase_file_size);
    // Taken again from what was really read: a failed read gives size 0, and the table still
    // opens, with each phrase answering "error".
    table->phrase_file_size = static_cast<long>(table->phrase_bytes.size());
  }
  return table;
}

std::vector<char> ReadImePhrase(const ImeTable& table, int n) {
  const std::vector<uint8_t>& bytes = table.phrase_bytes;
  if (!table.phrase_file || n < 0 || n >= table.phrase_count) return text_of("error");
  // Offsets start at byte 4, four bytes each, and the text follows from base. With three phrases
  // base is 16; phrase 1 finds its start at byte 8 and its end, where phrase 2 starts, at byte 12.
  // Both are counted from base.
  const long base = 4 + 4L * table.phrase_count;
  const long at = 4 + 4L * n;
  if (at + 8 > static_cast<long>(bytes.size())) return text_of("error");
  const long begin = le32(bytes.data() + at), end = le32(bytes.data() + at + 4);
  const long length = end - begin;
  // An empty phrase is refused too, so the result has at least one byte; an empty candidate slot
  // would end the listing in ImeListCandidates.
  if (length < 1 || length > kMaxPhraseBytes || base + end > static_cast<long>(bytes.size())) return text_of("error");
  const auto first = bytes.begin() + base + begin;
  return std::vector<char>(first, first + length);
}

// Slot 0 cannot be closed, because it is what the current slot falls back to when its own table
// goes.
void CloseImeTable(int slot) {
  if (slot < 1 || slot >= IME_TABLE_SLOTS) return;
  slots[slot].reset();
  if (current_slot == slot) current_slot = 0;
}

void FreeImeTables() {
  for (int slot = 1; slot < IME_TABLE_SLOTS; ++slot) CloseImeTable(slot);
}

// All or nothing for the file tables: if one fails, those already loaded are freed, the built-in
// table stays current and the result is 0.
int LoadImeTables() {
  FreeImeTables();
  slots[0] = internal_code_table();
  current_slot = 0;
  // Without simplified Chinese the built-in table alone counts as success.
  if (!IsSimpChineseSelected()) return 1;
  const int count = std::min(ImeTables.table_count, IME_MAX_TABLES);
  for (int i = 0; i < count; ++i) {
    std::printf("IME: Loading Input Method %d: %s\n", i, ImeTables.table_names[i]);
    std::string path = std::string(ImeTables.table_path) + ImeTables.table_names[i] + ".tab";
    // Configured table i goes to slot i + 1, since slot 0 is taken; the first one becomes current
    // once all have loaded.
    slots[i + 1] = OpenImeTable(path.c_str());
    if (!slots[i + 1]) {
      FreeImeTables();
      return 0;
    }
  }
  if (count > 0) current_slot = 1;
  return 1;
}

// Null for a number out of range as well as for an empty slot, which slot 0 also is until
// LoadImeTables has run; callers must check, as ImeListCandidates does.
const ImeTable* ImeTableInSlot(int slot) { return slot >= 0 && slot < IME_TABLE_SLOTS ? slots[slot].get() : nullptr; }

int CurrentImeTableSlot() { return current_slot; }

const ImeTable* CurrentImeTable() { return ImeTableInSlot(current_slot); }
