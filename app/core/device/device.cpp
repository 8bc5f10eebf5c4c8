// The simulated device's capability record, its device-information store and
// the records built afresh on every request.
#include "core/device/device.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <future>
#include <iterator>
#include <mutex>

#include "core/device/credentials.h"

DeviceCaps device_caps = {};
DeviceInfo app_device_info = {};

namespace {

// Pages on the GUI threads and the worker threads copy the store whole.
std::mutex g_store_lock;
// Starts as zeros and is touched only with g_store_lock held. Defaults are added to the copies
// handed out.
DeviceInfo g_stored_info = {};

constexpr char kDefaultDeviceName[] = "Zizidado Raz OZI";

// The extra byte keeps a password of full length terminated.
struct PasswordField {
  char text[USER_PASSWORD_SIZE + 1];
};

// Being constexpr, it lets the buffer below be filled before any dynamic initialisation runs.
constexpr PasswordField shipped_password() {
  PasswordField field{};
  for (int i = 0; BUILTIN_ACCOUNT_PASSWORD[i] && i < USER_PASSWORD_SIZE; ++i)
    field.text[i] = BUILTIN_ACCOUNT_PASSWORD[i];
  return field;
}

PasswordField g_default_password_field = shipped_password();
// A reference to the array and not a pointer, so that copy_terminated can deduce its size.
char (&g_default_password)[USER_PASSWORD_SIZE + 1] = g_default_password_field.text;
// The built-in accounts' credential, made once per default password. A
// credential made ahead is written by its worker alone until it is waited for
// under the lock. For the password as shipped the resource tree holds one,
// made when the tree was generated: making it here would take the hashing's
// whole memory limit at every start.
std::mutex g_credential_lock;
char g_default_credential[USER_CREDENTIAL_SIZE] = {};
bool g_credential_made = false;
std::future<void> g_credential_ahead;

// With the lock held.
void wait_for_credential_ahead() {
  // The future is valid only while a started worker has not been collected. get waits for it,
  // makes its writes visible here and empties the future, so later calls return at once.
  if (!g_credential_ahead.valid()) return;
  g_credential_ahead.get();
  g_credential_made = true;
}

// A relative path, so whether the file is found depends on the working directory.
constexpr char kStoredCredential[] = "../guiRes/tarsaRes/conf/builtin_credential";

// The stored credential when the default password is the shipped one and the
// file holds a credential of the limits in use; with the lock held.
bool load_stored_credential() {
  if (std::strcmp(g_default_password, BUILTIN_ACCOUNT_PASSWORD) != 0) return false;
  std::FILE* file = std::fopen(kStoredCredential, "rb");
  if (!file) return false;
  // One byte more than is read, so that even a full 128-byte read stays terminated.
  char text[USER_CREDENTIAL_SIZE + 1] = {};
  const size_t length = std::fread(text, 1, USER_CREDENTIAL_SIZE, file);
  std::fclose(file);
  // Cuts a trailing newline; without one, strcspn stops at the terminator and nothing changes.
  text[std::strcspn(text, "\n")] = '\0';
  // A credential made with other limits is turned down, so after use_minimum_credential_limits a
  // file made with the interactive limits is not used.
  if (length == 0 || !credential_is_current(text)) return false;
  std::memcpy(g_default_credential, text, USER_CREDENTIAL_SIZE);
  g_credential_made = true;
  return true;
}

// Tries the cheapest source first: a credential already made or under way, then the file, and
// hashing last. The lock is held throughout, so a second caller waits and reuses the result
// instead of hashing again.
void copy_default_credential(char* out) {
  std::lock_guard<std::mutex> hold(g_credential_lock);
  wait_for_credential_ahead();
  if (!g_credential_made && !load_stored_credential()) {
    make_credential(g_default_password, g_default_credential);
    g_credential_made = true;
  }
  std::memcpy(out, g_default_credential, USER_CREDENTIAL_SIZE);
}
const UserRecord* g_user_table_override = nullptr;

// Copies text into a fixed field, cut so that the terminator always fits.
template <size_t N>
void copy_terminated(char (&field)[N], const char* text) {
  std::snprintf(field, N, "%s", text ? text : "");
}

void set_name(char (&field)[32]) {
  // Clears the whole field first, because the copy leaves out the terminator and old bytes could
  // follow it.
  std::memset(field, 0, sizeof field);
  std::copy_n(kDefaultDeviceName, sizeof kDefaultDeviceName - 1, field);
}

constexpr uint64_t kAllChannels = ~uint64_t{0};

// Writes just these masks. Any other field keeps its value, so callers start from a cleared
// record.
void set_read_masks(UserRecord& user, uint64_t mask) {
  user.remote_preview_channels = mask;
  user.local_record_channels = mask;
  user.remote_record_channels = mask;
  user.local_playback_channels = mask;
  user.remote_playback_channels = mask;
  user.local_ptz_channels = mask;
  user.remote_ptz_channels = mask;
  user.local_backup_channels = mask;
}

constexpr uint32_t kMiddleRights = 0xD7117;
// Each bit set here is also set in kMiddleRights, so the middle level includes these rights.
constexpr uint32_t kLowRights = 0x14014;

}  // namespace

// Assigns field by field without clearing the record, so values set beforehand in fields not named
// here survive.
int fill_device_caps(DeviceCaps* caps) {
  if (!caps) return -1;
  DeviceCaps& c = *caps;
  c.field_0 = 6;
  c.field_1 = 9;
  c.device_class = 3;
  c.hdmi_output = 1;
  c.output_option = 1;
  c.field_8 = 1;
  c.vga_resolution_mask = 0x10B4;
  c.hdmi_resolution_mask = 0x0C35;
  c.display_flags = 2;
  c.field_24 = 8;
  c.esata_ports = 1;
  c.field_26 = 17;
  c.field_27 = 1;
  c.field_28 = 8;
  c.field_29 = 8;
  c.minisas_option = 96;
  c.field_36 = 4000;
  c.field_40 = 2000;
  c.field_44 = 0x3FBE;
  c.event_types = 0x5F;
  c.vca_event_types = 6;
  c.features = 0xF7;
  c.field_66 = 3;
  c.field_68 = 16;
  c.field_70 = 32;
  c.field_73 = 1;
  c.field_74 = 2;
  c.field_75 = 1;
  c.field_77 = 2;
  c.field_78 = 1;
  c.field_81 = 1;
  c.field_82 = 1;
  c.field_83 = 1;
  c.field_84 = 111;
  c.nic_count = 1;
  c.field_89 = 2;
  c.field_90 = 80;
  c.field_92 = 160;
  c.field_94 = 160;
  c.net_class = 0x03030303;
  c.field_100 = 0x03030303;
  c.field_104 = 2;
  c.net_features = 0xB7;
  c.field_112 = 0xFFFFFFFF;
  c.field_116 = 0;
  c.field_120 = 0x400000;
  c.field_124 = 0x80000;
  c.field_128 = 0x20000;
  c.field_132 = 1;
  c.field_133 = 8;
  c.main_stream_resolutions = 27;
  c.sub_stream_resolutions = 3;
  // Each resolution slot of both streams gets the same answer: bit rates up to index 26 and the 17
  // frame-rate bits 0 to 16.
  for (int i = 0; i < 32; ++i) {
    c.main_stream_max_bitrate[i] = 26;
    c.main_stream_frame_rates[i] = 0x1FFFF;
    c.sub_stream_max_bitrate[i] = 26;
    c.sub_stream_frame_rates[i] = 0x1FFFF;
  }
  c.osd_option = 5;
  c.capture_resolutions = 19;
  c.field_660 = 64;
  c.preview_layouts = 0x46D;
  c.live_features = 0x127;
  c.local_outputs = 1;
  c.pixel_mode = 3;
  c.field_678 = 4;
  c.display_option_bits = 1;
  c.max_sync_playback = 4;
  c.max_reverse_playback = 4;
  c.field_686 = 8;
  c.field_688 = 9;  // camera pages: area editing (0x1) and the live box (0x8)
  c.field_692 = 1;
  c.field_693 = 1;
  c.rs485_baud_rates = 0x5FFF;
  c.rs232_baud_rates = 0x5F80;
  c.field_710 = 1;
  c.field_712 = 16;
  c.field_716 = 0x184A5B;
  c.max_live_tiles = 32;
  c.stream_protocols = 1;
  c.network_flags = 0;
  c.field_728 = 128;
  c.field_730 = 32;
  c.field_732 = 64;
  c.key_flags = 0;
  c.storage_flags = 6;
  c.event_flags = 26;
  c.system_flags = 0x6DB0;
  return 0;
}

void get_device_info(DeviceInfo* out) {
  if (!out) return;
  {
    // The lock covers only the copy. The defaults below go into the caller's own record and need
    // no lock.
    std::lock_guard<std::mutex> hold(g_store_lock);
    std::memcpy(out, &g_stored_info, sizeof *out);
  }
  // The stored status is not passed on. Likewise a stored language or device number of 0 cannot be
  // read back, because the defaults replace it.
  out->status = 0;
  if (out->language == 0) out->language = 2;
  if (out->name[0] == '\0') set_name(out->name);
  if (out->device_number == 0) out->device_number = 255;
}

void set_device_info(const DeviceInfo* in) {
  if (!in) return;
  std::lock_guard<std::mutex> hold(g_store_lock);
  // Overwrites the whole record, and app_device_info does not follow until refresh_app_device_info
  // is called.
  std::memcpy(&g_stored_info, in, sizeof g_stored_info);
}

namespace {

// The bytes [begin, end) of the record.
void copy_span(DeviceInfo& to, const DeviceInfo& from, size_t begin, size_t end) {
  // begin and end are byte offsets into the record, with begin not above end. Both records must be
  // distinct, since memcpy does not allow overlap.
  std::memcpy(reinterpret_cast<unsigned char*>(&to) + begin, reinterpret_cast<const unsigned char*>(&from) + begin,
              end - begin);
}

template <class T>
void store_read_word(T& word, T value) {
  // Makes the write of a single word indivisible for threads that read it atomically. Relaxed
  // order promises nothing about the other fields, so a reader must not conclude from a new value
  // here that the rest is new too.
  std::atomic_ref<T>(word).store(value, std::memory_order_relaxed);
}

}  // namespace

// Brings the program's copy up to date with the store. The output blocks are left out of the bulk
// copy and written field by field, so that menu_alpha and idle_lock_time are stored atomically and
// never through a plain memcpy.
void refresh_app_device_info() {
  DeviceInfo fresh{};
  get_device_info(&fresh);
  constexpr size_t kOutputsAt = offsetof(DeviceInfo, outputs);
  constexpr size_t kOutputsEnd = kOutputsAt + sizeof fresh.outputs;
  // Two spans around outputs: the bytes before it here, then everything from its end to the end of
  // the record.
  copy_span(app_device_info, fresh, 0, kOutputsAt);
  copy_span(app_device_info, fresh, kOutputsEnd, sizeof fresh);
  for (size_t i = 0; i < std::size(fresh.outputs); ++i) {
    DeviceOutputBlock& block = app_device_info.outputs[i];
    const DeviceOutputBlock& given = fresh.outputs[i];
    // A field added to DeviceOutputBlock must be added to this list as well, or the program's copy
    // keeps its old value.
    block.video_standard = given.video_standard;
    store_read_word(block.menu_alpha, given.menu_alpha);
    store_read_word(block.idle_lock_time, given.idle_lock_time);
    std::memcpy(block.settings_4, given.settings_4, sizeof block.settings_4);
    block.display_mode = given.display_mode;
    std::memcpy(block.settings_11, given.settings_11, sizeof block.settings_11);
  }
}

char* device_name_text(const DeviceInfo* info, char* out, size_t size) {
  if (!out || size == 0) return out;
  // The name may fill its field without a terminator. strnlen stops at the field's end, and the
  // precision below keeps snprintf from reading past it. A null info gives an empty text.
  const size_t length = info ? strnlen(info->name, sizeof info->name) : 0;
  std::snprintf(out, size, "%.*s", static_cast<int>(length), info ? info->name : "");
  return out;
}

int get_device_config(DeviceConfig* out) {
  if (!out) return 0;
  *out = DeviceConfig{};
  // Name and number are the ones the display settings store.
  DeviceInfo info{};
  // Goes through get_device_info, so an empty name or a zero number arrives here with its default
  // already in place.
  get_device_info(&info);
  // The count comes from the destination, so the name in DeviceInfo must be at least as long.
  std::memcpy(out->name, info.name, sizeof out->name);
  out->device_number = info.device_number;
  const uint8_t options[16] = {16, 4, 1, 1, 0, 0, 0, 0, 16, 0, 0, 1, 2, 0, 0, 0};
  std::copy_n(options, 16, out->option_172);
  return 0;
}

void make_default_credential_ahead() {
  std::lock_guard<std::mutex> hold(g_credential_lock);
  // The order counts: the file is loaded into g_default_credential only once it is known that no
  // worker is writing there.
  if (g_credential_made || g_credential_ahead.valid() || load_stored_credential()) return;
  // The worker reads the password and writes the credential without the lock, so other code must
  // call wait_for_credential_ahead before touching either. The future is kept because one from
  // std::async would wait for the worker when destroyed, and this call would no longer run ahead.
  g_credential_ahead =
      std::async(std::launch::async, [] { make_credential(g_default_password, g_default_credential); });
}

void set_default_account_password(const char* password) {
  std::lock_guard<std::mutex> hold(g_credential_lock);
  // The worker may still be reading the password, so it has to finish before the text is replaced.
  wait_for_credential_ahead();
  copy_terminated(g_default_password, password);
  // The next request makes a new credential, or takes the stored one again if the shipped password
  // was put back.
  g_credential_made = false;
}

// Keeps the pointer and not a copy: the table needs USER_COUNT records and must stay alive until
// it is replaced. Null brings the built-in accounts back.
void set_user_table_override(const UserRecord* table) { g_user_table_override = table; }

int get_user_table(UserRecord* table) {
  if (!table) return 0;
  if (g_user_table_override) {
    std::copy_n(g_user_table_override, USER_COUNT, table);
    return 0;
  }
  // Starts from zeros, so records after the two built-in accounts come out empty.
  UserRecord users[USER_COUNT] = {};
  UserRecord& admin = users[0];
  copy_terminated(admin.name, "admin");
  copy_default_credential(admin.password);
  admin.rights = 0xFFFFFFFF;
  set_read_masks(admin, kAllChannels);
  admin.level = USER_LEVEL_HIGH;
  UserRecord& guest = users[1];
  copy_terminated(guest.name, "guest");
  // Both accounts start with the same password, so one credential serves both and no second
  // hashing is needed.
  std::memcpy(guest.password, admin.password, sizeof guest.password);
  guest.rights = kLowRights;
  guest.local_playback_channels = kAllChannels;
  guest.remote_playback_channels = kAllChannels;
  guest.level = USER_LEVEL_MIDDLE;
  std::copy_n(users, USER_COUNT, table);
  return 0;
}

int get_default_user_rights(int level, UserRecord* user) {
  if (!user) return -1;
  // Clears from four bytes before rights to the end of the record and leaves everything earlier in
  // it alone.
  constexpr size_t kRightsStart = offsetof(UserRecord, rights) - 4;
  std::memset(reinterpret_cast<uint8_t*>(user) + kRightsStart, 0, sizeof *user - kRightsStart);
  user->level = static_cast<uint8_t>(level);
  if (level == USER_LEVEL_HIGH) {
    user->rights = 0xFFFFFFFF;
    set_read_masks(*user, kAllChannels);
  } else if (level == USER_LEVEL_MIDDLE) {
    user->rights = kMiddleRights;
    // The middle level gets the same channel masks as the high one and differs only in its rights.
    set_read_masks(*user, kAllChannels);
  } else {
    // Every other level value ends up here, while the level itself stays as stored above.
    user->rights = kLowRights;
    user->local_playback_channels = kAllChannels;
    user->remote_playback_channels = kAllChannels;
  }
  return 0;
}

// Accepts any number of arguments and reads none of them.
int sim_return_ok(...) { return 0; }

int lookup_value_table(const ValueTable* table, int key) {
  if (!table) return 0;
  // The list ends at key -1, so -1 itself cannot be looked up and yields the default. Among equal
  // keys the first wins, and a null pair list also gives the default.
  for (const ValuePair* pair = table->pairs; pair && pair->key != -1; ++pair)
    if (pair->key == key) return pair->value;
  return table->default_value;
}
