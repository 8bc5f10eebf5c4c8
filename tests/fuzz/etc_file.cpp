// Etc files of any content: loading never fails for a readable file, saving
// and reloading is stable, the file readers answer as the loaded object does,
// the modules' tables read it as the system configuration, and the rewriters
// do what they say on a scratch copy.
#include <fcntl.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "fuzz_scratch.h"
#include "lumgui.h"

namespace {

// The string pools are set up as start-up sets them up.
fuzz_scratch::Directory& scratch() {
  static fuzz_scratch::Directory s("etc");
  static int pools = InitFixStrHeap();
  (void)pools;
  return s;
}

void check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "etc_file: %s\n", what);
  abort();
}

void write_bytes(const std::string& path, const uint8_t* data, size_t size) {
  int fd = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  check(fd >= 0 && write(fd, data, size) == static_cast<ssize_t>(size) && close(fd) == 0, "writing the input");
}

struct ObjectDeleter {
  void operator()(EtcObject* etc) const { UnloadEtcFile(etc); }
};
using ObjectPtr = std::unique_ptr<EtcObject, ObjectDeleter>;

ObjectPtr load(const std::string& path) {
  ObjectPtr etc(LoadEtcFile(path.c_str()));
  check(etc != nullptr, "a readable file did not load");
  return etc;
}

bool same(const char* a, const char* b) { return (!a && !b) || (a && b && std::strcmp(a, b) == 0); }

// Sections and keys that are read back exactly: lines longer than 1023 bytes
// split when read (a header grows by its "]" when saved).
bool fits_a_line(const EtcObject& etc) {
  for (int i = 0; i < etc.section_count; ++i) {
    const EtcSection& sec = etc.sections[i];
    if (sec.name && std::strlen(sec.name) + 2 > 1023) return false;
    for (int k = 0; k < sec.key_count; ++k) {
      if (std::strlen(sec.keys[k]) + 1 + std::strlen(sec.values[k]) > 1023) return false;
    }
  }
  return true;
}

void check_save_round_trip(EtcObject& etc, const std::string& out) {
  check(SaveEtcToFile(&etc, out.c_str()) == 0, "save");
  ObjectPtr back = load(out);
  if (!fits_a_line(etc)) return;
  int named = 0;
  for (int i = 0; i < etc.section_count; ++i) {
    const EtcSection& sec = etc.sections[i];
    if (!sec.name) continue;
    check(named < back->section_count, "a section was lost in saving");
    const EtcSection& saved = back->sections[named++];
    check(same(sec.name, saved.name) && sec.key_count == saved.key_count, "a section changed in saving");
    for (int k = 0; k < sec.key_count; ++k) {
      check(same(sec.keys[k], saved.keys[k]) && same(sec.values[k], saved.values[k]), "a key changed in saving");
    }
  }
  check(named == back->section_count, "saving added sections");
}

// One section per input, chosen by the input, keeps the file opens few.
void check_readers_agree(EtcObject* etc, const std::string& path, size_t choice) {
  if (!etc->section_count) {  // lines before any header are read with a null section
    char value[16];
    GetValueFromEtcFile(path.c_str(), nullptr, "key", value, sizeof value);
    return;
  }
  const EtcSection& sec = etc->sections[choice % etc->section_count];
  const char* key = sec.key_count ? sec.keys[sec.key_count - 1] : "missing";
  // Both readers terminate within the length given, a cut value included,
  // and write nothing after the terminator.
  char from_file[65], from_object[65];
  std::memset(from_file, '#', sizeof from_file);
  std::memset(from_object, '#', sizeof from_object);
  int rc_file = GetValueFromEtcFile(path.c_str(), sec.name, key, from_file, 64);
  int rc_object = GetValueFromEtc(etc, sec.name, key, from_object, 64);
  check(std::memchr(from_file, '\0', 64) && from_file[64] == '#', "the value is not terminated in its buffer");
  check(rc_file == rc_object && std::memcmp(from_file, from_object, sizeof from_file) == 0, "readers differ");
  int int_file = 0, int_object = 0;
  rc_file = GetIntValueFromEtcFile(path.c_str(), sec.name, key, &int_file);
  rc_object = GetIntValueFromEtc(etc, sec.name, key, &int_object);
  check(rc_file == rc_object && int_file == int_object, "integer readers differ");
}

// The section exists (or is added when the file has none), so removing it
// leaves one section fewer.
void check_rewrites(const std::string& path, const std::string& section, int sections) {
  check(SetValueToEtcFile(path.c_str(), section.c_str(), "fuzzkey", "42") == 0, "set");
  int value = 0;
  check(GetIntValueFromEtcFile(path.c_str(), section.c_str(), "fuzzkey", &value) == 0 && value == 42,
        "the value set is not read back");
  check(RemoveSectionInEtcFile(path.c_str(), section.c_str()) == 0, "remove");
  check(load(path)->section_count == (sections ? sections : 1) - 1, "remove did not drop exactly one section");
}

// The modules' tables read the file as the system configuration; values of
// any length must fail or fit their buffers.
void read_as_system_configuration(const std::string& path) {
  std::snprintf(ETCFILEPATH, sizeof ETCFILEPATH, "%s", path.c_str());
  LoadMainWinMetrics();
  LoadWindowElementColors();
  LoadExtraColors();
  ETCFILEPATH[0] = '\0';
}

void exercise_object(EtcObject* etc) {
  char value[] = "v";
  const char* name = etc->section_count && etc->sections[0].name ? etc->sections[0].name : "fuzz";
  std::string section = name;
  check(GetValueFromEtc(etc, section.c_str(), "added", value, 0) == 0, "store");
  check(RemoveSectionInEtc(etc, section.c_str()) == 0, "remove in memory");
  check(FindSectionInEtc(etc, "fresh", 1) != nullptr, "create in memory");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const fuzz_scratch::Directory& s = scratch();
  std::string in = s.file("in.cfg"), out = s.file("out.cfg");
  write_bytes(in, data, size);
  {
    ObjectPtr etc = load(in);
    check_save_round_trip(*etc, out);
    check_readers_agree(etc.get(), in, size);
    read_as_system_configuration(in);
    std::string section = etc->section_count ? etc->sections[0].name : "fuzz";
    int sections = etc->section_count;
    exercise_object(etc.get());
    check_rewrites(in, section, sections);
  }
  unlink(in.c_str());
  unlink(out.c_str());
  return 0;
}
