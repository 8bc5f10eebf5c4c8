// The device's disks as the disk pages read them: the disk list, a disk's
// S.M.A.R.T. record, its bad-sector scan state and shielded ranges, and the
// capability words that shape the pages. Every read asks the device afresh;
// the simulated device answers through disk_device, which tests may
// replace. GUI thread.
#pragma once
#include <cstdint>
#include <span>

#include "lumgui.h"

struct disk_info {
  uint16_t port;
  uint16_t position;  // disk number = port * 2 + position + 1
  uint32_t capacity;  // MB
  uint32_t free;      // MB
  uint32_t status;
  uint16_t unused_word;
  uint16_t read_only;
  uint16_t redundancy;
  uint16_t group;
  uint32_t type;
};

constexpr int DISK_LIST_MAX = 33;
struct disk_list_record {
  int32_t count;
  disk_info disks[DISK_LIST_MAX];
};

constexpr int DISK_TYPE_LOCAL = 1;
constexpr int DISK_TYPE_NAS = 4;
constexpr int DISK_TYPE_IPSAN = 5;
constexpr int DISK_TYPE_VIRTUAL = 6;
constexpr int DISK_TYPE_ESATA = 7;
constexpr int DISK_TYPE_MINISAS = 8;
constexpr int DISK_STATUS_UNLOADED = 13;

constexpr int SMART_ENTRIES = 30;
#pragma pack(push, 1)
struct smart_attribute_entry {
  uint8_t id;
  uint8_t unused;
  uint16_t flags;
  uint8_t value;
  uint8_t worst;
  uint8_t raw[6];  // little-endian
  uint8_t tail[2];
};
struct smart_threshold_entry {
  uint8_t id;
  uint8_t threshold;
  uint8_t unused[10];
};
struct smart_info {
  uint16_t attribute_word;
  smart_attribute_entry attributes[SMART_ENTRIES];
  uint16_t threshold_word;
  smart_threshold_entry thresholds[SMART_ENTRIES];
};
#pragma pack(pop)
static_assert(sizeof(smart_attribute_entry) == 14 && sizeof(smart_threshold_entry) == 12);

struct disk_smart_record {
  int32_t temperature;
  int32_t time;
  int32_t self_evaluation;
  int32_t overall_evaluation;
  uint16_t selftest_progress;
  uint16_t selftest_status;
  uint8_t selftest_type;
  uint8_t pad[3];
  smart_info info;
};

constexpr int DETECT_MAX_ERRORS = 100;
struct detect_status {
  int32_t port;
  int32_t position;
  uint64_t start;
  uint64_t end;
  uint64_t current;
  uint64_t error_sectors[DETECT_MAX_ERRORS];
  int32_t error_count;
  int32_t status;
};

constexpr int SHIELD_MAX_RANGES = 1000;
struct shield_range {
  uint64_t first;
  uint64_t end;
};
struct shield_list {
  uint8_t head[16];
  shield_range ranges[SHIELD_MAX_RANGES];
  int32_t count;
  uint8_t tail[4];
};

// The device's disk operations; 0 means success for the requests.
struct disk_device_ops {
  void (*get_disk_list)(disk_list_record* out);
  void (*get_smart_record)(int disk_number, disk_smart_record* out);
  void (*get_detect_status)(int disk_number, detect_status* out);
  void (*get_shield_list)(int disk_number, shield_list* out);
  int (*start_scan)(int disk_number, int type);
  int (*add_net_disk)(int number, int type, const char* address, const char* directory);
  // The eSATA disk's usage byte (0 backup, 1 record) and capacity in MB.
  void (*get_esata_record)(int value, int* usage, uint32_t* capacity);
};
extern disk_device_ops disk_device;
disk_device_ops simulated_disk_device();

// The result of the last disk request or disk dialog: 0 success, -1
// cancelled, otherwise an error code.
extern int32_t device_request_result;
// The page that takes MSG_APP_DEVICE_NOTIFY; HWND_INVALID at rest.
extern HWND device_notice_window;

int disk_number_of(const disk_info& disk);
bool is_network_disk(const disk_info& disk);
bool is_removable_disk(const disk_info& disk);
// The index in the disk list of the disk numbered number_minus_one + 1; -1.
int disk_index_of_number(int number_minus_one);
// 0 redundancy, 1 read-only, 2 read/write.
int disk_attribute(const disk_info& disk);

// Capability words of the disk pages.
uint32_t disk_feature_flags();
uint32_t disk_extra_flags();
int esata_disk_count();
int net_disk_count();
int first_net_disk_number();
constexpr uint32_t FEATURE_BADTRACK = 0x01;
constexpr uint32_t FEATURE_NO_DISK_INIT = 0x08;
constexpr uint32_t FEATURE_CAPACITY_RATIO = 0x40;
constexpr uint32_t FEATURE_PICTURES = 0x80;
constexpr uint32_t FEATURE_DISK_SLEEP = 0x100;
constexpr uint32_t EXTRA_DISK_MODE = 0x08;

// Whether a channel can be configured for the feature; tests may stand in
// for the device's answer.
extern int (*disk_channel_available)(int feature);

// A disk numbered 1 to 8 exists.
int smart_available();
// The scan feature and a disk.
int badtrack_available();

// Busy section around a slow device request on the output.
void enter_disk_busy(int output);
void leave_disk_busy(int output);
