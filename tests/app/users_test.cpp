// The simulated device's user table, default rights, configuration record,
// value tables and its store under concurrent copies.
#include <gtest/gtest.h>

#include <atomic>
#include <cstddef>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/device/credentials.h"
#include "core/device/device.h"

namespace {

constexpr uint64_t kAll = ~uint64_t{0};

// Gathers the eight channel masks so that one loop can check them all; a mask missing from this
// list goes unchecked.
std::vector<uint64_t> read_masks(const UserRecord& u) {
  return {u.remote_preview_channels,  u.local_record_channels, u.remote_record_channels, u.local_playback_channels,
          u.remote_playback_channels, u.local_ptz_channels,    u.remote_ptz_channels,    u.local_backup_channels};
}

TEST(UserTableTest, AdminGuestAndThirtyEmptyRecords) {
  // The limits are a setting that outlasts the test. The one test that needs the interactive
  // limits switches them and switches back at its end.
  use_minimum_credential_limits(true);
  UserRecord table[USER_COUNT];
  // Filling with a nonzero byte first makes the later comparison with a zeroed record prove that
  // the getter clears the unused records itself.
  std::memset(table, 0xAB, sizeof table);
  ASSERT_EQ(get_user_table(table), 0);
  EXPECT_STREQ(table[0].name, "admin");
  // The field holds a credential and not the password's text, so it is checked by matching and not
  // by comparing strings.
  EXPECT_TRUE(credential_matches(table[0].password, "70914"));
  EXPECT_EQ(table[0].rights, 0xFFFFFFFFu);
  EXPECT_EQ(table[0].level, 2);
  EXPECT_EQ(table[0].unread_mask, 0u);
  for (uint64_t mask : read_masks(table[0])) EXPECT_EQ(mask, kAll);

  EXPECT_STREQ(table[1].name, "guest");
  EXPECT_TRUE(credential_matches(table[1].password, "70914"));
  // The guest has level 1 but not that level's default rights: get_default_user_rights gives
  // 0xD7117 for level 1, and 0x14014 is what it gives for level 0.
  EXPECT_EQ(table[1].rights, 0x14014u);
  EXPECT_EQ(table[1].level, 1);
  EXPECT_EQ(table[1].local_playback_channels, kAll);
  EXPECT_EQ(table[1].remote_playback_channels, kAll);
  EXPECT_EQ(table[1].local_record_channels, 0u);

  const UserRecord zero{};
  // Comparing whole records also covers bytes that belong to no field named in this test.
  for (int i = 2; i < USER_COUNT; ++i) EXPECT_EQ(std::memcmp(&table[i], &zero, sizeof zero), 0) << "record " << i;
  EXPECT_EQ(get_user_table(nullptr), 0);
}

// The shipped password's credential comes made from the resource tree (no
// hashing at start-up), made with the interactive limits a person's own
// password gets.
TEST(UserTableTest, TheShippedPasswordTakesTheResourceTreesCredential) {
  use_minimum_credential_limits(false);
  set_default_account_password(BUILTIN_ACCOUNT_PASSWORD);
  // The path is relative, so the test depends on the directory it is started from. A file that
  // cannot be opened leaves the string empty and ends the test at the assertion.
  std::ifstream file("../guiRes/tarsaRes/conf/builtin_credential");
  std::string stored;
  std::getline(file, stored);
  ASSERT_FALSE(stored.empty());
  UserRecord table[USER_COUNT];
  ASSERT_EQ(get_user_table(table), 0);
  // Equal text, and not just a match, shows that both accounts carry the stored credential itself.
  EXPECT_EQ(std::string(table[0].password), stored);
  EXPECT_EQ(std::string(table[1].password), stored);
  EXPECT_TRUE(credential_is_current(table[0].password));
  EXPECT_TRUE(credential_matches(table[0].password, "70914"));
  use_minimum_credential_limits(true);
}

// The password is a setting: both accounts take a credential of it, cut to
// the 16 characters a field takes, and nothing about it reaches the output.
TEST(UserTableTest, TheDefaultPasswordIsASettingKeptTerminatedAndNeverPrinted) {
  use_minimum_credential_limits(true);
  const char* long_secret = "abcdefghijklmnopqrstuvwxyz0123456789";
  // Capturing starts before the password is set and ends before the first check, so it covers the
  // setter, the table and the default rights, but no failure message of the test.
  testing::internal::CaptureStdout();
  testing::internal::CaptureStderr();
  set_default_account_password(long_secret);
  UserRecord table[USER_COUNT];
  get_user_table(table);
  UserRecord user{};
  get_default_user_rights(1, &user);
  const std::string printed = testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
  EXPECT_EQ(printed, "");
  for (int i : {0, 1}) {
    // The expected password is the first USER_PASSWORD_SIZE characters of the long one, the cut
    // the setting makes.
    EXPECT_TRUE(credential_matches(table[i].password, std::string(long_secret, USER_PASSWORD_SIZE).c_str())) << i;
    // Searches the whole field, also behind a terminator, for the first five characters, so a
    // leftover of the plain text would be found.
    EXPECT_EQ(memmem(table[i].password, sizeof table[i].password, long_secret, 5), nullptr) << i;
  }
  set_default_account_password("secret");
  get_user_table(table);
  EXPECT_TRUE(credential_matches(table[1].password, "secret"));
  EXPECT_FALSE(credential_matches(table[1].password, "70914"));
  // The setting outlives the test, so it goes back to the value the other tests match against.
  set_default_account_password("70914");
}

// The credential made ahead on its worker is the one the table takes, and a
// password changed meanwhile waits for the worker and wins.
TEST(UserTableTest, TheCredentialMadeAheadServesTheTableAndYieldsToANewPassword) {
  use_minimum_credential_limits(true);
  set_default_account_password("70914");
  make_default_credential_ahead();
  UserRecord table[USER_COUNT];
  get_user_table(table);
  EXPECT_TRUE(credential_matches(table[0].password, "70914"));

  set_default_account_password("70914");
  make_default_credential_ahead();
  // The worker may still be busy with the earlier password here. Whichever finishes first, the
  // table read next must match the new password and no longer the old one.
  set_default_account_password("other");
  get_user_table(table);
  EXPECT_TRUE(credential_matches(table[0].password, "other"));
  EXPECT_FALSE(credential_matches(table[0].password, "70914"));
  set_default_account_password("70914");
}

TEST(DefaultRightsTest, LevelsGiveTheirRightsAndClearTheRest) {
  struct Case {
    int level;
    uint32_t rights;
    // Tells whether the record mask is full as well; the playback masks are full at each level
    // tried here.
    bool every_mask;
  } cases[] = {{2, 0xFFFFFFFF, true}, {1, 0xD7117, true}, {0, 0x14014, false}, {5, 0x14014, false}};
  // Level 5 is not a known level: it takes the rights of level 0, yet the record keeps the 5 it
  // was asked for.
  for (const Case& c : cases) {
    UserRecord user;
    // 0x5A is the letter Z, so an untouched name reads as a run of Z, while a cleared byte reads
    // 0.
    std::memset(&user, 0x5A, sizeof user);
    ASSERT_EQ(get_default_user_rights(c.level, &user), 0);
    EXPECT_STREQ(std::string(user.name, 4).c_str(), "ZZZZ") << "the name stays";
    EXPECT_EQ(user.rights, c.rights) << c.level;
    EXPECT_EQ(user.level, c.level);
    EXPECT_EQ(user.unread_mask, 0u);
    EXPECT_EQ(user.local_playback_channels, kAll);
    EXPECT_EQ(user.remote_playback_channels, kAll);
    EXPECT_EQ(user.local_record_channels, c.every_mask ? kAll : 0u) << c.level;
    const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&user);
    // Two stretches without a checked field must be cleared too: the four bytes ahead of rights,
    // and all bytes behind level up to the record's end.
    const size_t rights_block = offsetof(UserRecord, rights) - 4;
    for (size_t i = rights_block; i < rights_block + 4; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
    for (size_t i = offsetof(UserRecord, level) + 1; i < sizeof user; ++i) EXPECT_EQ(bytes[i], 0) << "byte " << i;
  }
  EXPECT_EQ(get_default_user_rights(1, nullptr), -1);
}

TEST(DeviceConfigTest, NameNumberAndOptionBytes) {
  DeviceConfig config;
  std::memset(&config, 0x77, sizeof config);
  ASSERT_EQ(get_device_config(&config), 0);
  EXPECT_STREQ(config.name, "Zizidado Raz OZI");
  EXPECT_EQ(config.device_number, 255);
  EXPECT_EQ(config.software_version, 0u);
  const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&config);
  // Offsets paired with 0 are part of the check: had the getter not cleared them, they would still
  // read 0x77.
  const std::pair<int, int> options[] = {{172, 16}, {173, 4}, {174, 1}, {175, 1}, {180, 16},
                                         {183, 1},  {184, 2}, {176, 0}, {187, 0}, {100, 0}};
  for (auto [offset, value] : options) EXPECT_EQ(bytes[offset], value) << "byte " << offset;
}

TEST(ValueTableTest, FirstMatchingKeyElseTheDefault) {
  // Key 4 stands twice and the first pair wins, giving 40 and not 41. The key -1 ends the list, so
  // 9 is not found and takes the default 22.
  const ValuePair pairs[] = {{4, 40}, {7, 70}, {4, 41}, {-1, 0}, {9, 90}};
  const ValueTable table{pairs, 22};
  EXPECT_EQ(lookup_value_table(&table, 4), 40);
  EXPECT_EQ(lookup_value_table(&table, 7), 70);
  EXPECT_EQ(lookup_value_table(&table, 9), 22) << "pairs after the end mark are not read";
  EXPECT_EQ(sim_return_ok(), 0);
  EXPECT_EQ(sim_return_ok(1, "any", nullptr), 0);
}

// The name field need not end within its 32 bytes; its text never reads
// past them.
TEST(DeviceNameTest, ReadersStayWithinTheField) {
  auto info = std::make_unique<DeviceInfo>();
  std::memset(info->name, 'N', sizeof info->name);
  // A reader running past the name would take in these bytes, and the text would no longer be
  // exactly 32 letters.
  std::memset(reinterpret_cast<char*>(info.get()) + 40, 'X', 4);  // the device number right behind
  char text[64];
  EXPECT_EQ(std::string(device_name_text(info.get(), text, sizeof text)), std::string(32, 'N'));
  char small[8];
  // Eight bytes hold seven letters and the terminator.
  EXPECT_STREQ(device_name_text(info.get(), small, sizeof small), "NNNNNNN");
  std::strcpy(info->name, "Recorder");
  EXPECT_STREQ(device_name_text(info.get(), text, sizeof text), "Recorder");
}

// Writers store records whose every name byte is one letter; every copy a
// reader takes must be one whole record, never half of two.
TEST(DeviceStoreTest, ConcurrentCopiesAreWholeRecords) {
  std::atomic<bool> stop{false};
  std::atomic<long> torn{0}, copies{0};
  auto writer = [&](char letter) {
    DeviceInfo info{};
    while (!stop) {
      std::memset(info.name, letter, sizeof info.name);
      // The number repeats the name's letter, so a copy with the name of one record and the number
      // of another is noticed as well.
      info.device_number = letter;
      set_device_info(&info);
    }
  };
  auto reader = [&] {
    DeviceInfo info{};
    for (int i = 0; i < 20000; ++i) {
      get_device_info(&info);
      const char first = info.name[0];
      // The writers store only the letters a and b. A copy taken before their first store may
      // still hold the default record, whose name starts with Z and has mixed letters, so Z with
      // the number 255 passes without the letter check.
      bool whole = info.device_number == first || (first == 'Z' && info.device_number == 255);
      for (char c : info.name) whole = whole && (c == first || first == 'Z');
      if (!whole) ++torn;
      ++copies;
    }
  };
  std::thread w1(writer, 'a'), w2(writer, 'b');
  std::thread r1(reader), r2(reader);
  // The readers are joined first, so the writers keep storing through every copy. The writers loop
  // until stop is set, so joining them before that would wait forever.
  r1.join();
  r2.join();
  stop = true;
  w1.join();
  w2.join();
  EXPECT_EQ(torn.load(), 0) << "of " << copies.load() << " copies";
  // A zeroed record replaces the last one written, so the writers' letters do not stay in the
  // store for later tests.
  const DeviceInfo blank{};
  set_device_info(&blank);
}

}  // namespace
