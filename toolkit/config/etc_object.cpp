// The in-memory API of etc files: a whole file loaded into an EtcObject.
#include <cstdlib>
#include <cstring>
#include <memory>

#include "config/etc_line.h"
#include "lumgui/etc.h"
#include "lumgui/heap.h"

using etc::LineKind;

namespace {

// Loads a whole etc file into an EtcObject, answers lookups and edits on it in memory, and writes
// it back as text. LoadEtcFile turns LineReader's lines into sections and keys; lookups go by name
// through FindSectionInEtc and then find_key, both exact and in stored order, so the first of
// several equal names wins. The object owns its arrays and strings until UnloadEtcFile. A capacity
// of 0 or less marks an object that takes no new sections or a section that takes no values, and a
// null section name marks a free slot.
constexpr int kFirstSections = 16;
constexpr int kSectionGrowth = 8;
constexpr int kFirstKeys = 8;
constexpr int kKeyGrowth = 4;

char* dup_string(std::string_view s) {
  char* copy = FixStrAlloc(static_cast<int>(s.size()));
  // The view need not be terminated, so the bytes are copied by length and FixStrAlloc must leave
  // room for one more. For an empty text its result is passed on unwritten.
  if (copy && !s.empty()) {
    std::memcpy(copy, s.data(), s.size());
    copy[s.size()] = '\0';
  }
  return copy;
}

template <class T>
bool grow(T*& array, int old_count, int new_count) {
  // The result is held apart from array because a failed realloc leaves the old block valid and
  // still owned by the section or object.
  void* grown = std::realloc(array, sizeof(T) * static_cast<size_t>(new_count));
  if (!grown) return false;
  array = static_cast<T*>(grown);
  std::memset(static_cast<void*>(array + old_count), 0, sizeof(T) * static_cast<size_t>(new_count - old_count));
  return true;
}

void free_section(EtcSection& sec) {
  for (int i = 0; i < sec.key_count; ++i) {
    FreeFixStr(sec.keys[i]);
    FreeFixStr(sec.values[i]);
  }
  std::free(sec.keys);
  std::free(sec.values);
  FreeFixStr(sec.name);
  // Without a name the slot is passed over by lookups and saving and can be filled again; with
  // capacity 0, SetValueToEtcSec answers -8 for a pointer still held to it.
  sec = EtcSection{};
}

bool init_section(EtcSection& sec, std::string_view name) {
  // Overwrites the slot without freeing anything, so it must be unused or already emptied by
  // free_section.
  sec = EtcSection{};
  sec.keys = static_cast<char**>(std::calloc(kFirstKeys, sizeof(char*)));
  sec.values = static_cast<char**>(std::calloc(kFirstKeys, sizeof(char*)));
  sec.name = dup_string(name);
  if (!sec.keys || !sec.values || !sec.name) {
    free_section(sec);
    return false;
  }
  sec.key_capacity = kFirstKeys;
  return true;
}

bool grow_sections(EtcObject& etc) {
  int capacity = etc.section_capacity + kSectionGrowth;
  if (!grow(etc.sections, etc.section_capacity, capacity)) return false;
  etc.section_capacity = capacity;
  return true;
}

// The capacity grows as soon as the count reaches it.
EtcSection* append_section(EtcObject& etc, std::string_view name) {
  if (etc.section_count >= etc.section_capacity && !grow_sections(etc)) return nullptr;
  if (!init_section(etc.sections[etc.section_count], name)) return nullptr;
  ++etc.section_count;
  // The 16th section brings the count to 16 and the capacity to 24. A failure here does not matter
  // to the section just added.
  if (etc.section_count == etc.section_capacity) grow_sections(etc);  // else retried on the next append
  // The address is taken after growing, since realloc may move the array; section pointers handed
  // out earlier do not survive such a move.
  return &etc.sections[etc.section_count - 1];
}

bool append_key(EtcSection& sec, std::string_view key, std::string_view value) {
  if (sec.key_count == sec.key_capacity) {
    int capacity = sec.key_capacity + kKeyGrowth;
    // If keys grows and values does not, key_capacity stays at the size both arrays still have,
    // and the next append grows both again.
    if (!grow(sec.keys, sec.key_capacity, capacity) || !grow(sec.values, sec.key_capacity, capacity)) return false;
    sec.key_capacity = capacity;
  }
  char* k = dup_string(key);
  char* v = dup_string(value);
  // Both copies must exist before either is stored, so key_count covers complete pairs only.
  if (!k || !v) {
    FreeFixStr(k);
    FreeFixStr(v);
    return false;
  }
  sec.keys[sec.key_count] = k;
  sec.values[sec.key_count] = v;
  ++sec.key_count;
  return true;
}

int find_key(const EtcSection& sec, const char* key) {
  for (int i = 0; i < sec.key_count; ++i) {
    if (std::strcmp(sec.keys[i], key) == 0) return i;
  }
  return -1;
}

EtcObject* new_object() {
  auto* etc = static_cast<EtcObject*>(std::calloc(1, sizeof(EtcObject)));
  if (!etc) return nullptr;
  etc->sections = static_cast<EtcSection*>(std::calloc(kFirstSections, sizeof(EtcSection)));
  if (!etc->sections) {
    std::free(etc);
    return nullptr;
  }
  etc->section_capacity = kFirstSections;
  return etc;
}

struct EtcUnloader {
  void operator()(EtcObject* etc) const { UnloadEtcFile(etc); }
};

}  // namespace

// Lines longer than 1023 bytes continue as further lines, as the file readers
// see them, so both APIs answer alike for any file.
EtcObject* LoadEtcFile(const char* path) {
  std::unique_ptr<EtcObject, EtcUnloader> etc(new_object());
  // A null path gives an empty object, ready to be filled by FindSectionInEtc with create set.
  if (!etc || !path) return etc.release();
  etc::OpenFile fp(path, "rb");
  if (!fp) return nullptr;
  etc::LineReader reader(fp.get());
  EtcSection* current = nullptr;  // lines before the first header belong nowhere
  while (reader.next()) {
    etc::ParsedLine line = reader.parsed();
    if (line.kind == LineKind::kHeader) {
      if (!(current = append_section(*etc, line.name))) return nullptr;
    } else if (line.kind == LineKind::kKey && current) {
      if (!append_key(*current, line.name, line.value)) return nullptr;
    }
  }
  // A read error also ends the loop; the sections read so far are then unloaded rather than passed
  // off as the whole file.
  if (reader.failed()) return nullptr;
  return etc.release();
}

int UnloadEtcFile(EtcObject* etc) {
  if (!etc) return -1;
  for (int i = 0; i < etc->section_count; ++i) free_section(etc->sections[i]);
  std::free(etc->sections);
  std::free(etc);
  return 0;
}

EtcSection* FindSectionInEtc(EtcObject* etc, const char* section, int create) {
  if (!etc || !section) return nullptr;
  for (int i = 0; i < etc->section_count; ++i) {
    EtcSection& sec = etc->sections[i];
    if (sec.name && std::strcmp(sec.name, section) == 0) return &sec;
  }
  if (!create) return nullptr;
  // This answer is a marker, not a section: callers compare against it before they dereference the
  // result.
  if (etc->section_capacity <= 0) return ETC_READONLY_SECTION;
  // A removed slot is used before the array grows, so a new section may be saved between older
  // ones instead of at the end.
  for (int i = etc->section_count - 1; i >= 0; --i) {
    EtcSection& sec = etc->sections[i];
    if (!sec.name) return init_section(sec, section) ? &sec : nullptr;
  }
  return append_section(*etc, section);
}

int GetValueFromEtcSec(EtcSection* sec, const char* key, char* value, int len) {
  if (value && len > 0) value[0] = '\0';
  if (!sec) return -7;
  if (sec == ETC_READONLY_SECTION) return -8;
  if (!key || !value) return -1;
  // With len of 0 or less the call stores value instead of reading into it, which is why the
  // clearing above is tied to len > 0.
  if (len <= 0) return SetValueToEtcSec(sec, key, value);
  int i = find_key(*sec, key);
  if (i < 0) return -3;
  etc::copy_value(sec->values[i], value, len);
  return 0;
}

int GetIntValueFromEtcSec(EtcSection* sec, const char* key, int* value) {
  // Tested here so that a null section answers -7 even when value is null too, which
  // read_int_value would answer with -1.
  if (!sec) return -7;
  return etc::read_int_value([&](char* buffer, int len) { return GetValueFromEtcSec(sec, key, buffer, len); }, value);
}

// Running out of memory answers -5: the value could not be written.
int SetValueToEtcSec(EtcSection* sec, const char* key, const char* value) {
  if (!sec) return -7;
  if (sec == ETC_READONLY_SECTION || sec->key_capacity <= 0) return -8;
  if (!key || !value) return -1;
  int i = find_key(*sec, key);
  if (i < 0) return append_key(*sec, key, value) ? 0 : -5;
  // The copy is made before the old value is freed: a failure keeps the old value, and value may
  // itself point at the stored text.
  char* copy = FixStrDup(value);
  if (!copy) return -5;
  FreeFixStr(sec->values[i]);
  sec->values[i] = copy;
  return 0;
}

int GetValueFromEtc(EtcObject* etc, const char* section, const char* key, char* value, int len) {
  bool store = len <= 0;
  if (value && !store) value[0] = '\0';
  if (!etc || !key || !value) return -1;
  EtcSection* sec = FindSectionInEtc(etc, section, store);
  if (sec == ETC_READONLY_SECTION) return -8;
  if (!sec) return store && section ? -5 : -2;  // a store fails here only for want of memory
  return GetValueFromEtcSec(sec, key, value, len);
}

int GetIntValueFromEtc(EtcObject* etc, const char* section, const char* key, int* value) {
  return etc::read_int_value([&](char* buffer, int len) { return GetValueFromEtc(etc, section, key, buffer, len); },
                             value);
}

int RemoveSectionInEtc(EtcObject* etc, const char* section) {
  if (!etc) return -7;
  if (etc->section_capacity <= 0) return -8;
  EtcSection* sec = FindSectionInEtc(etc, section, 0);
  if (!sec) return -2;
  // Only the slot is emptied; the count and the other sections stay in place, so pointers to those
  // remain valid.
  free_section(*sec);
  return 0;
}

int SaveEtcToFile(EtcObject* etc, const char* path) {
  if (!etc) return -7;
  if (!path) return -1;
  etc::OpenFile fp(path, "wb");
  if (!fp) return -5;
  FILE* out = fp.get();
  for (int i = 0; i < etc->section_count; ++i) {
    const EtcSection& sec = etc->sections[i];
    if (!sec.name) continue;
    if (std::fprintf(out, "[%s]\n", sec.name) < 0) return -5;
    for (int k = 0; k < sec.key_count; ++k) {
      if (std::fprintf(out, "%s=%s\n", sec.keys[k], sec.values[k]) < 0) return -5;
    }
    if (std::fputc('\n', out) == EOF) return -5;
  }
  // Output may still sit in the stdio buffer, so a write error such as a full disk can first show
  // when the file is closed.
  return fp.close() ? 0 : -5;
}
