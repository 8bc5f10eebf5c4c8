// The table-driven Chinese input engine: the ".tab" tables of sorted key
// codes with their ".phr" phrase and ".lx" association files, and the
// candidate listing the PinYin keyboard pages through.
//
// Threads: everything here runs on the soft keyboard's thread (the tables
// and the engine state are process-wide and unlocked).
#pragma once
#include <cstdint>
#include <cstdio>
#include <memory>
#include <vector>

constexpr int IME_TABLE_SLOTS = 10;
constexpr int IME_HEADER_SIZE = 416;
constexpr int IME_ENTRY_SIZE = 12;
constexpr int IME_MAX_PAGE_SIZE = 16;
constexpr int IME_KEY_COUNT = 64;
// Codes from here up are one GB2312 character, below a phrase number.
constexpr uint16_t IME_FIRST_CHARACTER_CODE = 0xA1A1;

struct ImeEntry {
  uint32_t keys1;  // keys 1-5, 6 bits each, key 1 in bits 24-29
  uint32_t keys2;  // keys 6-10 the same way
  uint16_t code;
};

struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using ImeFile = std::unique_ptr<std::FILE, FileCloser>;

// One loaded table: its header as read and what the load opened.
struct ImeTable {
  char magic[6];
  char name[24];
  char display_name[16];
  char key_chars[17];
  uint8_t flag;
  int32_t spare[2];
  int32_t page_size;
  int32_t entry_count;
  uint8_t key_map[128];
  char key_names[64];
  uint16_t first_entry[IME_KEY_COUNT];
  int32_t phrase_count;
  ImeFile phrase_file;
  ImeFile assoc_file;
  long phrase_file_size = 0;
  std::vector<uint8_t> phrase_bytes;  // the phrase file, read whole when the table opens
  std::vector<ImeEntry> entries;

  // The entry index after the last entry whose first key is key.
  int end_of_key(int key) const { return key + 1 < IME_KEY_COUNT ? first_entry[key + 1] : entry_count; }
};

// Reads a table file and, when it has phrases, opens path + ".phr" and
// path + ".lx". Null for a short, foreign or inconsistent file or a missing
// companion file (after printing why).
std::unique_ptr<ImeTable> OpenImeTable(const char* path);

// Builds the internal-code method in slot 0 and, while Simplified Chinese is
// selected, opens the configured tables into slots 1-5 and makes slot 1
// current. 1 on success; 0 after a failed table, with every table closed.
int LoadImeTables();
// Closes a slot's table (1-9); the current table falls back to slot 0.
void CloseImeTable(int slot);
void FreeImeTables();
// The table in a slot, null when empty.
const ImeTable* ImeTableInSlot(int slot);
int CurrentImeTableSlot();

// Forgets the typed keys, the listed candidates and the remembered key text.
void ResetImeInput();

// Lists the candidates of key text keys from index on into out, each
// followed by one space, while they fit in capacity bytes (NUL not counted).
// The index of the first candidate that did not fit, or -1 when the list
// ended on this page or nothing matches (out then left as it was).
int ImeListCandidates(const char* keys, char* out, int capacity, int index);
// The association search, which is switched off: clears the candidates,
// empties out and answers -1.
int ImeListAssociations(const char* word, char* out, int capacity, int index);

// The text of phrase n of a table: at most 128 bytes, "error" when its
// offsets are out of range or leave the phrase file.
std::vector<char> ReadImePhrase(const ImeTable& table, int n);

using ImeSearch = int (*)(const char* keys, char* out, int capacity, int index);

// An input method the keyboards use; null operations for a method without them.
struct ImeMethodTable {
  int id;
  const char* name;
  ImeSearch translate;
  ImeSearch associate;
  int (*init)();
};

extern const ImeMethodTable PinyinImeMethod;
extern const ImeMethodTable GuiptiImeMethod;
