// The simulated device layer: the capability record that main fills once,
// the one stored device-information record, the user table and the device
// configuration. Everything but the stored record is built afresh on each
// request; set operations accept anything and change nothing.
#pragma once
#include <cstddef>
#include <cstdint>

#include "lumgui.h"

// Written by main before InitGUI, read by every subsystem afterwards.
extern DeviceCaps device_caps;
// The application's copy of the device information, the one the whole
// program reads (among others for the language id).
extern DeviceInfo app_device_info;

// Copies the stored record into out with the defaults for empty fields:
// status 0, language 2 for 0, name "Zizidado Raz OZI" for an empty name,
// device number 255 for 0. Any thread; copies are taken under a lock.
void get_device_info(DeviceInfo* out);
// Copies a whole edited record back into the store. Any thread.
void set_device_info(const DeviceInfo* in);
// Takes app_device_info afresh from the store. The desktop thread reads each
// output's menu alpha and idle-lock time from it meanwhile, so those words
// are stored through atomic views and the rest is copied around them.
void refresh_app_device_info();
// The device name as a terminated text: the 32-byte field need not hold a
// terminator, so at most its 32 bytes are read. Returns out.
char* device_name_text(const DeviceInfo* info, char* out, size_t size);
// True for the right-to-left languages (ids 31 and 56) of app_device_info.
bool is_rtl_language();

// Writes the capability defaults into caps, all but the model counts that
// main sets first (the interface count is written again). 0, or -1 for null.
int fill_device_caps(DeviceCaps* caps);

// The device's name and version record, rebuilt on every call.
struct DeviceConfig {
  char name[32];
  int32_t device_number;
  char text_36[64];
  char text_100[48];
  uint32_t software_version;  // major bits 24-31, minor 16-23, revision 0-15
  uint32_t build_date;        // yy, mm, dd in bits 16-23, 8-15, 0-7
  uint16_t second_version[2];
  uint8_t second_build_day;
  uint8_t second_build_month;
  uint16_t second_build_year;
  uint8_t pad_164[8];
  uint8_t option_172[16];
};
static_assert(sizeof(DeviceConfig) == 188);
static_assert(offsetof(DeviceConfig, software_version) == 148);
static_assert(offsetof(DeviceConfig, second_build_day) == 160);

// Zero-fills the record and writes the defaults; 0 (a null record is left alone).
int get_device_config(DeviceConfig* out);

constexpr int USER_COUNT = 32;
constexpr int USER_PASSWORD_SIZE = 16;  // characters a password field takes
constexpr int USER_NAME_LIMIT = 16;     // characters a name field takes

// One account of the user table; the channel masks hold bit i for channel i+1.
struct UserRecord {
  uint32_t field_0;
  char name[32];
  char password[128];  // a credential (core/credentials.h), never the password
  uint8_t mac[6];
  uint8_t pad_58[2];
  uint32_t field_60;
  uint8_t pad_64[12];
  uint32_t rights;
  uint64_t unread_mask;
  uint64_t remote_preview_channels;
  uint64_t local_record_channels;
  uint64_t remote_record_channels;
  uint64_t local_playback_channels;
  uint64_t remote_playback_channels;
  uint64_t local_ptz_channels;
  uint64_t remote_ptz_channels;
  uint64_t local_backup_channels;
  uint8_t level;
  uint8_t pad_153[7];
};
static_assert(offsetof(UserRecord, password) == 36);
static_assert(offsetof(UserRecord, mac) == 164);

enum UserLevel { USER_LEVEL_LOW = 0, USER_LEVEL_MIDDLE = 1, USER_LEVEL_HIGH = 2 };

// Fills USER_COUNT records: "admin" (every right, level 2) and "guest"
// (playback and log rights, level 1), both with a credential of the default
// account password, made once; the rest zero. 0, also for a null table
// (left alone).
int get_user_table(UserRecord* table);
// Clears the rights block (from 4 bytes before the rights word) and gives it the default rights of
// the level (2 high, 1 middle, anything else low), keeping the level byte.
// 0; -1 for a null record.
int get_default_user_rights(int level, UserRecord* user);

// Tests stand a table of their own in for the built-in accounts; null puts
// the built-in accounts back.
void set_user_table_override(const UserRecord* table);

// Starts making the built-in accounts' credential on a worker thread, so that
// the deliberately slow hashing overlaps the window system's start;
// get_user_table waits for it.
void make_default_credential_ahead();

// The password both built-in accounts start with ("70914" unless changed).
// It is a secret: never print or log it. Longer texts are cut to 16 bytes.
void set_default_account_password(const char* password);

// Every device set, start, save and stop operation of the simulated device:
// accepts anything, does nothing, succeeds (0).
int sim_return_ok(...);

// {key, value} pairs ended by key -1, with the value of keys not listed.
struct ValuePair {
  int32_t key;
  int32_t value;
};
struct ValueTable {
  const ValuePair* pairs;
  int32_t default_value;
};
// The value of the first pair with the key, else the table's default.
int lookup_value_table(const ValueTable* table, int key);
