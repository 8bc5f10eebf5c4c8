// The in-memory API: storing through the readers, read-only objects, section
// slots, and writing an object back out.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "config/etc_object_ptr.h"
#include "lumgui.h"
#include "support/temp_files.h"

namespace {

using testsupport::read_file;
using testsupport::TempDir;
using testsupport::write_file;

// Builds configuration objects in memory or from temporary files, changes them through the public
// calls and checks values, result codes and slots. GetValueFromEtc both reads and stores: a
// positive length reads into the buffer, while zero or less stores the buffer's text. read_value
// turns a failed read into text such as "<-2>", so one string comparison covers both the value and
// the error. ObjectPtr unloads each object when its test ends.
std::string read_value(EtcObject* etc, const char* section, const char* key) {
  char value[64] = {};
  // Leaving out the last byte of the zeroed buffer keeps a NUL at its end.
  int rc = GetValueFromEtc(etc, section, key, value, sizeof value - 1);
  return rc == 0 ? value : "<" + std::to_string(rc) + ">";
}

TEST(EtcObjectTest, LengthZeroStoresAndCreatesTheSection) {
  ObjectPtr etc(LoadEtcFile(nullptr));
  ASSERT_TRUE(etc);
  EXPECT_EQ(etc->section_capacity, 16);
  // A writable array, because the parameter that supplies the text here is the output buffer when
  // reading.
  char value[] = "1024";
  EXPECT_EQ(GetValueFromEtc(etc.get(), "menuinfo", "win_width", value, 0), 0);
  EXPECT_EQ(read_value(etc.get(), "menuinfo", "win_width"), "1024");
  char other[] = "768";
  EXPECT_EQ(GetValueFromEtc(etc.get(), "menuinfo", "win_width", other, -1), 0);
  EXPECT_EQ(read_value(etc.get(), "menuinfo", "win_width"), "768");
  EXPECT_EQ(etc->section_count, 1);
}

// Forty sections exceed the first capacity of 16, and twenty keys exceed the 8 a new section
// starts with. The first and last values are read back to show that growing kept them.
TEST(EtcObjectTest, KeysAndSectionsGrowPastTheirFirstCapacity) {
  ObjectPtr etc(LoadEtcFile(nullptr));
  for (int s = 0; s < 40; ++s) {
    std::string section = "s" + std::to_string(s);
    for (int k = 0; k < 20; ++k) {
      std::string key = "k" + std::to_string(k), value = std::to_string(s * 100 + k);
      ASSERT_EQ(GetValueFromEtc(etc.get(), section.c_str(), key.c_str(), value.data(), 0), 0);
    }
  }
  EXPECT_EQ(etc->section_count, 40);
  EXPECT_EQ(read_value(etc.get(), "s0", "k0"), "0");
  EXPECT_EQ(read_value(etc.get(), "s39", "k19"), "3919");
}

TEST(EtcObjectTest, ReadOnlyObjectsAndSectionsRefuseChanges) {
  ObjectPtr etc(LoadEtcFile(nullptr));
  char value[] = "v";
  ASSERT_EQ(GetValueFromEtc(etc.get(), "m", "k", value, 0), 0);
  EtcSection* sec = FindSectionInEtc(etc.get(), "m", 0);
  // Capacity 0 marks a section as read-only; its values can still be read.
  sec->key_capacity = 0;
  EXPECT_EQ(SetValueToEtcSec(sec, "k", "w"), -8);
  EXPECT_EQ(read_value(etc.get(), "m", "k"), "v");

  // On the object, capacity 0 forbids adding and removing sections. A lookup that may create then
  // returns ETC_READONLY_SECTION, one that may not returns null.
  etc->section_capacity = 0;
  EXPECT_EQ(FindSectionInEtc(etc.get(), "new", 1), ETC_READONLY_SECTION);
  EXPECT_EQ(GetValueFromEtc(etc.get(), "new", "k", value, 0), -8);
  EXPECT_EQ(RemoveSectionInEtc(etc.get(), "m"), -8);
  char out[8];
  EXPECT_EQ(GetValueFromEtcSec(ETC_READONLY_SECTION, "k", out, sizeof out), -8);
  EXPECT_EQ(SetValueToEtcSec(ETC_READONLY_SECTION, "k", "v"), -8);
  EXPECT_EQ(FindSectionInEtc(etc.get(), "new", 0), nullptr);
  sec->key_capacity = 8;  // let the unload free it as usual
}

TEST(EtcObjectTest, RemovedSectionLeavesASlotThatTheNextSectionTakes) {
  TempDir dir;
  std::string path = dir.file("t.cfg");
  write_file(path, "[a]\nx=1\n[b]\ny=2\n[c]\nz=3\n");
  ObjectPtr etc(LoadEtcFile(path.c_str()));
  ASSERT_TRUE(etc);
  ASSERT_EQ(etc->section_count, 3);
  EXPECT_EQ(RemoveSectionInEtc(etc.get(), "b"), 0);
  EXPECT_EQ(RemoveSectionInEtc(etc.get(), "b"), -2);
  EXPECT_EQ(RemoveSectionInEtc(nullptr, "b"), -7);
  EXPECT_EQ(etc->section_count, 3);
  // The count stays at 3 and the empty slot has a null name, so code that walks the sections must
  // allow for one.
  EXPECT_EQ(etc->sections[1].name, nullptr);
  EXPECT_EQ(read_value(etc.get(), "b", "y"), "<-2>");

  EtcSection* fresh = FindSectionInEtc(etc.get(), "d", 1);
  EXPECT_EQ(fresh, &etc->sections[1]);
  EXPECT_EQ(fresh->key_count, 0);
  EXPECT_EQ(fresh->key_capacity, 8);
  EXPECT_EQ(etc->section_count, 3);
  EXPECT_EQ(read_value(etc.get(), "c", "z"), "3");
}

TEST(EtcObjectTest, SaveWritesPlainSectionsWithoutCommentsOrBlanks) {
  TempDir dir;
  std::string in = dir.file("in.cfg"), out = dir.file("out.cfg");
  write_file(in, "# head\nstray=1\n[a]\n  k = 1 \n; note\n\n[gone]\nx=1\n[b]\nflag\n");
  ObjectPtr etc(LoadEtcFile(in.c_str()));
  ASSERT_TRUE(etc);
  ASSERT_EQ(RemoveSectionInEtc(etc.get(), "gone"), 0);
  EXPECT_EQ(SaveEtcToFile(etc.get(), out.c_str()), 0);
  // The line before the first section is dropped. Blanks around the key go, those in the value
  // stay, and a key without '=' is saved with an empty value.
  EXPECT_EQ(read_file(out), "[a]\nk= 1 \n\n[b]\nflag=\n\n");
  EXPECT_EQ(SaveEtcToFile(nullptr, out.c_str()), -7);
  // A directory cannot be opened for writing, which gives -5.
  EXPECT_EQ(SaveEtcToFile(etc.get(), dir.path().c_str()), -5);
}

TEST(EtcObjectTest, UnloadFreesEverything) {
  // The leak checker of the sanitized build watches this one.
  ObjectPtr etc(LoadEtcFile(nullptr));
  char value[] = "a value long enough for a larger block";
  for (const char* section : {"a", "b", "c"}) {
    for (const char* key : {"k1", "k2", "k3"}) GetValueFromEtc(etc.get(), section, key, value, 0);
  }
  // Leaves an emptied slot between two full ones, so the unload has to cope with that as well.
  RemoveSectionInEtc(etc.get(), "b");
  // release() gives up ownership, otherwise ObjectPtr would unload the same object a second time.
  EXPECT_EQ(UnloadEtcFile(etc.release()), 0);
  EXPECT_EQ(UnloadEtcFile(nullptr), -1);
}

}  // namespace
