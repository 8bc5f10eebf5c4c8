/*
 * Answers the disk pages' questions by calling the table of device operations in disk_device and
 * working on the record it fills. The table starts with simulated answers: one read-only disk and
 * zeroed records. The list searches fetch a new list on each call, so an index holds only for the
 * list it was found in. Slow requests go between enter_disk_busy and leave_disk_busy, which switch
 * the idle words off and on again.
 */
#include "core/device/disk_list.h"

#include <algorithm>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"

int32_t device_request_result = 0;
HWND device_notice_window = HWND_INVALID;
int (*disk_channel_available)(int feature) = has_channel_for_feature;

namespace {

// One read-only disk, number 1, of capacity 0.
void sim_disk_list(disk_list_record* out) {
  *out = disk_list_record{};
  out->count = 1;
  // Port and position stay 0, so disk_number_of gives 0 * 2 + 0 + 1 = 1.
  out->disks[0].read_only = 1;
}
void sim_smart_record(int, disk_smart_record* out) { *out = disk_smart_record{}; }
void sim_detect_status(int, detect_status* out) { *out = detect_status{}; }
void sim_shield_list(int, shield_list* out) { *out = shield_list{}; }
int sim_start_scan(int, int) { return 0; }
int sim_add_net_disk(int, int, const char*, const char*) { return -1; }
void sim_esata_record(int, int* usage, uint32_t* capacity) {
  *usage = 0;
  *capacity = 0;
}

int32_t& idle_lock_of(int output) { return output_copy(output_idle_lock_enabled, output); }

}  // namespace

disk_device_ops simulated_disk_device() {
  return disk_device_ops{sim_disk_list,  sim_smart_record, sim_detect_status, sim_shield_list,
                         sim_start_scan, sim_add_net_disk, sim_esata_record};
}

disk_device_ops disk_device = simulated_disk_device();

// Two positions share a port: port 3, position 1 gives 3 * 2 + 1 + 1 = 8, the last number
// smart_available accepts.
int disk_number_of(const disk_info& disk) { return disk.port * 2 + disk.position + 1; }

bool is_network_disk(const disk_info& disk) { return disk.type == DISK_TYPE_NAS || disk.type == DISK_TYPE_IPSAN; }

bool is_removable_disk(const disk_info& disk) { return disk.type == DISK_TYPE_ESATA || disk.type == DISK_TYPE_MINISAS; }

int disk_index_of_number(int number_minus_one) {
  disk_list_record list{};
  disk_device.get_disk_list(&list);
  // The cap keeps a count above 33 from reading past the array; a count of 0 or less finds
  // nothing.
  for (int i = 0; i < std::min(list.count, DISK_LIST_MAX); ++i) {
    if (disk_number_of(list.disks[i]) == number_minus_one + 1) return i;
  }
  return -1;
}

int disk_attribute(const disk_info& disk) {
  // Redundancy wins over the read-only mark when both are set.
  if (disk.redundancy) return 0;
  return disk.read_only ? 1 : 2;
}

uint32_t disk_feature_flags() { return device_caps.features; }
uint32_t disk_extra_flags() { return device_caps.storage_flags; }
int esata_disk_count() { return device_caps.esata_ports; }
int net_disk_count() { return device_caps.field_24; }
int first_net_disk_number() { return device_caps.field_26; }

int smart_available() {
  disk_list_record list{};
  disk_device.get_disk_list(&list);
  for (int i = 0; i < std::min(list.count, DISK_LIST_MAX); ++i) {
    const int number = disk_number_of(list.disks[i]);
    if (number >= 1 && number <= 8) return 1;
  }
  return 0;
}

int badtrack_available() {
  if (!(disk_feature_flags() & FEATURE_BADTRACK)) return 0;
  disk_list_record list{};
  disk_device.get_disk_list(&list);
  return list.count > 0 ? 1 : 0;
}

void enter_disk_busy(int output) {
  idle_handling_enabled = 0;
  idle_check_allowed = 0;
  idle_lock_of(output) = 0;
  PowerKeyDownFlag = 1;
  SetCursorEx(GetSystemCursor(13), 0);
}

// Undoes enter_disk_busy in reverse order. It needs the same output, and it writes fixed values,
// so busy sections must not nest.
void leave_disk_busy(int output) {
  SetCursorEx(GetSystemCursor(0), 0);
  PowerKeyDownFlag = 0;
  idle_lock_of(output) = 1;
  idle_check_allowed = 1;
  idle_handling_enabled = 1;
}
