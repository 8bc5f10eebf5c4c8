/*
 * Turns the numeric type codes of a log entry into layout captions and supplies the tables that
 * list those codes. Short names with their codes are expanded once, at start-up, into full caption
 * keys of section "logsearch", and log_minor_items() picks the table that belongs to a major type.
 * The text functions search a table for the entry's code and write the caption into the caller's
 * buffer. Exceptions take a route of their own through log_exception_text(), because one caption
 * depends on the device's features and unlisted codes get a visible text. The tables stay constant
 * after start-up, so the functions share no changing state.
 */
#include "system/log_types.h"

#include <array>
#include <cstdio>

#include "core/device/device.h"
#include "core/device/disk_list.h"
#include "core/pages/layout_text.h"

namespace {

// A minor type before its key is completed: name lacks the common "logtype_minor_" start, which
// with_prefix() adds, and value is the number compared with an entry's minor_type.
struct MinorName {
  const char* name;
  int32_t value;
};

// Minor types of LOG_MAJOR_ALARM. The codes have gaps (6 is followed by 24, 25 by 32), so a code
// can't serve as an index and has to be searched for. log_number_row() in the detail dialog relies
// on 1 and 2 here to show an alarm input or output instead of a channel.
constexpr MinorName kAlarm[] = {{"alarmin", 1},
                                {"alarmout", 2},
                                {"mot_start", 3},
                                {"mot_stop", 4},
                                {"hide_start", 5},
                                {"hide_stop", 6},
                                {"vqd_start", 24},
                                {"vqd_stop", 25},
                                {"smd_traverse_start", 32},
                                {"smd_traverse_stop", 33},
                                {"smd_intrusion_start", 34},
                                {"smd_intrusion_stop", 35},
                                {"smd_audioinput_start", 36},
                                {"smd_audioinput_stop", 37},
                                {"smd_soundintensity_start", 38},
                                {"smd_soundintensity_stop", 39},
                                {"smd_face_start", 40},
                                {"smd_face_stop", 41},
                                {"smd_virtualfocus_start", 42},
                                {"smd_virtualfocus_stop", 43},
                                {"smd_scenechange_start", 44},
                                {"smd_scenechange_stop", 45}};

// Minor types of LOG_MAJOR_EXCEPTION, in no numeric order. A minor code means something only
// together with its major: 33 is vi_lost here but smd_traverse_stop among the alarms, and 65 is
// record_overflow here but start_dvr among the operations.
constexpr MinorName kException[] = {
    {"vi_lost", 33},         {"vi_error", 42},          {"illegal_access", 34}, {"hd_full", 35},
    {"hd_error", 36},        {"ip_conflict", 38},       {"net_broken", 39},     {"rec_error", 40},
    {"ipc_disconnect", 41},  {"ipc_conflict", 43},      {"vi_mismatch", 46},    {"raid_abnormal", 32},
    {"record_overflow", 65}, {"spare_work_device", 66}, {"anr_record", 67},     {"ipc_mas", 48}};

// Minor types of LOG_MAJOR_OPERATION. Actions on the device itself and their remote counterparts
// have separate codes, for instance 80 for local_login and 112 for remote_login, with no fixed
// distance between the two. Code that tests for an action therefore has to name both, as the
// detail dialog does with 98 and 137 for the alarm operations.
constexpr MinorName kOperation[] = {{"start_dvr", 65},
                                    {"stop_dvr", 66},
                                    {"stop_abnormal", 67},
                                    {"local_reboot_dvr", 68},
                                    {"local_login", 80},
                                    {"local_logout", 81},
                                    {"local_cfg_parm", 82},
                                    {"local_update", 90},
                                    {"local_start_rec", 85},
                                    {"local_stop_rec", 86},
                                    {"local_ptzctrl", 87},
                                    {"local_lockfile", 96},
                                    {"local_unlockfile", 97},
                                    {"local_dvr_alarm", 98},
                                    {"local_format_hdd", 92},
                                    {"local_ipc_add", 99},
                                    {"local_ipc_del", 100},
                                    {"local_ipc_set", 101},
                                    {"local_ipc_upgrade", 197},
                                    {"local_ipcfile_input", 194},
                                    {"local_ipcfile_output", 193},
                                    {"local_playbyfile", 83},
                                    {"local_playbytime", 84},
                                    {"local_cfgfile_output", 93},
                                    {"local_cfgfile_input", 94},
                                    {"local_recfile_output", 91},
                                    {"local_picfile_output", 149},
                                    {"local_add_nas", 106},
                                    {"local_del_nas", 107},
                                    {"local_set_nas", 108},
                                    {"local_conf_reb_raid", 257},
                                    {"local_conf_spare", 258},
                                    {"local_add_raid", 259},
                                    {"local_del_raid", 260},
                                    {"local_mig_raid", 261},
                                    {"local_reb_raid", 262},
                                    {"local_quick_conf_raid", 263},
                                    {"local_add_vd", 264},
                                    {"local_del_vd", 265},
                                    {"local_rp_vd", 266},
                                    {"local_format_expandvd", 267},
                                    {"local_raid_upgrade", 268},
                                    {"local_stop_raid", 269},
                                    {"local_start_pic_rec", 289},
                                    {"local_stop_pic_rec", 290},
                                    {"reset_passwd", 109},
                                    {"local_tag_opt", 294},
                                    {"local_vout_switch", 320},
                                    {"local_hd_test", 110},
                                    {"local_unload_hdisk", 150},
                                    {"local_load_hdisk", 151},
                                    {"local_delete_hdisk", 152},
                                    {"local_spare_opt", 321},
                                    {"remote_stop", 131},
                                    {"remote_reboot", 123},
                                    {"remote_login", 112},
                                    {"remote_logout", 113},
                                    {"remote_cfg_parm", 119},
                                    {"remote_upgrade", 126},
                                    {"remote_start_rec", 114},
                                    {"remote_stop_rec", 115},
                                    {"remote_ptzctrl", 129},
                                    {"remote_lockfile", 132},
                                    {"remote_unlockfile", 133},
                                    {"remote_dvr_alarm", 137},
                                    {"remote_format_hdd", 130},
                                    {"remote_ipc_add", 138},
                                    {"remote_ipc_del", 139},
                                    {"remote_ipc_set", 140},
                                    {"remote_ipc_upgrade", 198},
                                    {"remote_ipcfile_input", 196},
                                    {"remote_ipcfile_output", 195},
                                    {"remote_playbyfile", 127},
                                    {"remote_playbytime", 128},
                                    {"remote_cfgfile_output", 134},
                                    {"remote_cfgfile_input", 135},
                                    {"remote_recfile_output", 136},
                                    {"remote_picfile_output", 150},
                                    {"remote_get_parm", 118},
                                    {"remote_get_status", 120},
                                    {"remote_start_trans_chan", 116},
                                    {"remote_stop_trans_chan", 117},
                                    {"start_vt", 124},
                                    {"stop_vt", 125},
                                    {"remote_arm", 121},
                                    {"remote_disarm", 122},
                                    {"remote_add_nas", 142},
                                    {"remote_del_nas", 143},
                                    {"remote_set_nas", 144},
                                    {"remote_conf_reb_raid", 273},
                                    {"remote_conf_spare", 274},
                                    {"remote_add_raid", 275},
                                    {"remote_del_raid", 276},
                                    {"remote_mig_raid", 277},
                                    {"remote_reb_raid", 278},
                                    {"remote_quick_conf_raid", 279},
                                    {"remote_add_vd", 280},
                                    {"remote_del_vd", 281},
                                    {"remote_rp_vd", 282},
                                    {"remote_format_expandvd", 283},
                                    {"remote_raid_upgrade", 284},
                                    {"remote_stop_raid", 285},
                                    {"remote_start_pic_rec", 305},
                                    {"remote_stop_pic_rec", 306},
                                    {"remote_tag_opt", 310},
                                    {"remote_delete_hdisk", 154},
                                    {"remote_load_hdisk", 155},
                                    {"remote_unload_hdisk", 156},
                                    {"remote_spare_opt", 322}};

// Minor types of LOG_MAJOR_INFORMATION. The detail dialog picks 161, 162, 168 and 182 out of these
// to show a disk number, so a changed code here has to be changed there as well.
constexpr MinorName kInformation[] = {{"hdd_info", 161},       {"smart_info", 162},       {"rec_start", 163},
                                      {"rec_stop", 164},       {"pic_rec_start", 179},    {"pic_rec_stop", 180},
                                      {"rec_overdue", 165},    {"net_disk_info", 168},    {"auto_format", 182},
                                      {"raid_info", 169},      {"run_status", 170},       {"spare_start", 171},
                                      {"spare_stop", 172},     {"spare_cli_info", 173},   {"anr_record_start", 174},
                                      {"anr_record_end", 175}, {"anr_ipc_time_add", 176}, {"anr_ipc_time_del", 177}};

// Adding or dropping a row stops the build until the count is changed too, so a row lost by
// accident can't go unnoticed. The check covers the number of rows, not their names or codes.
static_assert(std::size(kAlarm) == 22 && std::size(kException) == 16);
static_assert(std::size(kOperation) == 109 && std::size(kInformation) == 18);

// Builds the full table from a short one. N is deduced from the array argument, so the result has
// exactly as many items as the source, in the same order.
template <size_t N>
std::array<value_key_item, N> with_prefix(const MinorName (&names)[N]) {
  std::array<value_key_item, N> items{};
  for (size_t i = 0; i < N; ++i) {
    // The key becomes, for example, "logtype_minor_vi_lost" with value 33. The longest one, for
    // smd_soundintensity_start, takes 38 characters and a terminator; snprintf would cut a key
    // that outgrew the field, and the cut key would no longer match its layout item.
    std::snprintf(items[i].key_or_name, sizeof items[i].key_or_name, "logtype_minor_%s", names[i].name);
    items[i].value = names[i].value;
  }
  return items;
}

// These four are filled by code that runs at start-up, since snprintf can't run at compile time.
// An initializer of a global object in another source file may run earlier and still find them
// zeroed, so they are for use once main has begun.
const auto alarm_items = with_prefix(kAlarm);
const auto exception_items = with_prefix(kException);
const auto operation_items = with_prefix(kOperation);
const auto information_items = with_prefix(kInformation);

// The code of "rec_error" in kException; the two have to stay equal for log_exception_text() to
// find its special case.
constexpr int kRecordError = 40;

}  // namespace

// Full keys, unlike the short minor names, as no prefix is added to them. The extern declaration
// in the header gives this const array external linkage; without it the array would be private to
// this source file. Its values repeat the LOG_MAJOR_ constants.
const value_key_item log_major_items[5] = {{"logtype_all", 65535},
                                           {"logtype_major_alarm", 1},
                                           {"logtype_major_exception", 2},
                                           {"logtype_major_operation", 3},
                                           {"logtype_major_inform", 4}};

// Many values are single bits, but they are matched as whole numbers, and 524290 and 524296 have
// two bits set. A param_type of 3 is therefore not read as videoout plus image; it matches no row
// and falls to the info_type rules of log_param_text(). The length 22 is repeated in that
// function's call and in the header.
const value_key_item log_param_items[22] = {
    {"param_videoout", 1},    {"param_image", 2},           {"param_encode", 4},         {"param_network", 8},
    {"param_alarm", 16},      {"param_exception", 32},      {"param_decoder", 64},       {"param_rs232", 128},
    {"param_preview", 256},   {"param_security", 512},      {"param_datetime", 1024},    {"param_frametype", 2048},
    {"param_harddisk", 4096}, {"param_autoboot", 8192},     {"param_holiday", 16384},    {"param_ipc", 32768},
    {"param_device", 65536},  {"param_holidaycfg", 524288}, {"param_snapshot", 1048576}, {"param_protocol", 524290},
    {"param_spare", 524296},  {"param_vca", 131072}};

// The span refers to the static tables, so it stays valid for the rest of the run and must not be
// freed.
std::span<const value_key_item> log_minor_items(int major) {
  switch (major) {
    case LOG_MAJOR_ALARM: return alarm_items;
    case LOG_MAJOR_EXCEPTION: return exception_items;
    case LOG_MAJOR_OPERATION: return operation_items;
    case LOG_MAJOR_INFORMATION: return information_items;
    // LOG_MAJOR_ALL lands here too: it has no minor table, and callers have to check for an empty
    // span before they use its data pointer.
    default: return {};
  }
}

// The 5 is the length of log_major_items and must follow it. The result of value_to_layout_text()
// is passed on unchanged, so what happens to an unlisted major is decided there.
int log_major_text(const log_record& record, char* out, int size) {
  return value_to_layout_text(out, log_major_items, 5, LOGSEARCH_SECTION, static_cast<int>(record.major_type), size);
}

// Tries the cases from special to general: the "all" major, the exceptions, then a search in the
// major's own table. The size must be positive, because the cast to size_t would turn a negative
// one into a huge limit.
int log_minor_text(const log_record& record, char* out, int size) {
  const int major = static_cast<int>(record.major_type);
  const int minor = static_cast<int>(record.minor_type);
  // 65535 has no minor table, so its one caption is fetched directly, whatever minor_type holds. A
  // missing caption gives an empty string, since a null pointer must not reach %s.
  if (major == LOG_MAJOR_ALL) {
    const char* all = layout_caption(LOGSEARCH_SECTION, "logtype_all");
    std::snprintf(out, static_cast<size_t>(size), "%s", all ? all : "");
    return 0;
  }
  // Has to come before the general search, which would find the same table but know neither the
  // no-picture caption nor the text for unlisted codes.
  if (major == LOG_MAJOR_EXCEPTION) return log_exception_text(out, minor, size);
  const std::span<const value_key_item> items = log_minor_items(major);
  // Returns success without touching out, so a caller has to put a terminated string there first,
  // as fill_log_detail() does with its empty minor buffer.
  if (items.empty()) return 0;
  return value_to_layout_text(out, items.data(), static_cast<int>(items.size()), LOGSEARCH_SECTION, minor, size);
}

// Also usable without an entry, given just the code. With 33 it writes the caption of
// "logtype_minor_vi_lost" and returns 0; with 99, which is not in the table, it writes "Unknown
// Type Value: 99" and returns -1.
int log_exception_text(char* out, int minor, int size) {
  if (!out || size <= 0) return -1;
  for (const value_key_item& item : exception_items) {
    if (item.value != minor) continue;
    // Code 40 gets a different caption on a device whose features lack FEATURE_PICTURES. That key
    // is not in exception_items, so a list filled from the table shows the ordinary key.
    const bool no_pictures = minor == kRecordError && !(device_caps.features & FEATURE_PICTURES);
    const char* text =
        layout_caption(LOGSEARCH_SECTION, no_pictures ? "logtype_minor_rec_error_nopic" : item.key_or_name);
    std::snprintf(out, static_cast<size_t>(size), "%s", text ? text : "");
    return 0;
  }
  // The buffer is filled even though -1 follows, so a caller that ignores the result still has
  // text to show.
  std::snprintf(out, static_cast<size_t>(size), "%s: %d", "Unknown Type Value", minor);
  return -1;
}

// The parameter type decides first, and info_type is consulted just when param_type is in no row
// of the table.
int log_param_text(const log_record& record, char* out, int size) {
  const int type = static_cast<int>(record.param_type);
  for (const value_key_item& item : log_param_items) {
    // The loop merely establishes that the value is listed; value_to_layout_text() then searches
    // again and writes the caption.
    if (item.value == type) return value_to_layout_text(out, log_param_items, 22, LOGSEARCH_SECTION, type, size);
  }
  const char* key = nullptr;
  // The values tested here and in the next condition don't overlap, so at most one key is chosen.
  // For example, an unlisted param_type with info_type 9 gives "param_recplan", and with info_type
  // 7 the key stays null.
  if (record.info_type == 5) key = "param_hddcycle";
  if (record.info_type == 4 || record.info_type == 9 || record.info_type == 0x11000009) key = "param_recplan";
  // "N/A" is literal text and not a caption, so it is the same in every language. A key whose
  // caption is missing gives an empty string instead.
  const char* text = key ? layout_caption(LOGSEARCH_SECTION, key) : "N/A";
  std::snprintf(out, static_cast<size_t>(size), "%s", text ? text : "");
  return 0;
}
