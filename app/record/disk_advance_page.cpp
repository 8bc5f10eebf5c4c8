/*
 * Runs the advanced disk page: a sheet whose tabs depend on the device's feature flags, with the
 * disk mode and storage tabs handled here. The storage tab creates the controls of all three modes
 * at once, then shows one mode's set and fills it from the working state in quota. A mode change
 * repeats the show and fill steps, and edits enable Apply. Erasing and painting read the same
 * state to place the group frame, the colour squares and the warning picture, so the controls must
 * exist before either result is meaningful.
 */
#include "record/disk_advance_page.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "core/device/device.h"
#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copychan.h"
#include "core/pages/dialog_items.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "lumgui/skin.h"
#include "record/disk_menu.h"

// The mode selected in the tab: 0 per-camera quota, 1 disk groups, 2 capacity ratio. The values
// match those in the mode combobox, so its current value can be stored here directly.
int32_t quota_storage_mode = 0;
// Compared with quota_storage_mode when painting: in mode 0 the warning picture appears while the
// two differ, which is the case right after the tab is created (0 against 1).
int32_t device_storage_mode = 1;

namespace {

constexpr int kCameraId = 19793;
constexpr int kRecQuotaId = 19794;
constexpr int kPicQuotaId = 19795;
constexpr int kTotalCapId = 19796;
constexpr int kMaxRecId = 19798;
constexpr int kMaxPicId = 19799;
constexpr int kCopyId = 4100;
constexpr int kGroupWarnId = 19825;
constexpr int kSleepId = 20192;
// Size of both quota arrays. Channels count from 1 and entries from 0, so channel 32 uses the last
// entry, 31.
constexpr int kQuotaChannels = 32;
// Red, green and blue parts of each segment. The ratio bar and the legend squares both take their
// colour from these arrays, which keeps the legend in step with the bar.
constexpr int kSegmentNormal[3] = {107, 47, 114};
constexpr int kSegmentEvent[3] = {50, 66, 136};
constexpr int kSegmentPicture[3] = {50, 136, 64};

struct quota_entry {
  uint64_t max_capacity;
};
// Working state shared by the storage tab's handlers. Channel and group numbers count from 1 while
// the arrays count from 0: group 3 has its mask in group_channel_masks[2]. A disk_group_shown of 0
// means that no group is shown. The last two fields are layout results kept for later erasing and
// painting: the height of the left-out picture rows, and the lower edge of the channel grid.
struct QuotaState {
  int32_t quota_channel = 1;
  std::array<quota_entry, kQuotaChannels> record{};
  std::array<quota_entry, kQuotaChannels> picture{};
  std::array<uint64_t, DISK_GROUPS> group_channel_masks{};
  int32_t disk_group_shown = 0;
  int32_t group_warning_shown = 0;
  int32_t picture_row_height = 0;
  int32_t group_grid_bottom = 0;
};
QuotaState quota;

bool picture_quota() { return disk_feature_flags() & FEATURE_PICTURES; }
uint32_t pixel(const int (&c)[3]) {
  return RGB2Pixel(0, static_cast<uint8_t>(c[0]), static_cast<uint8_t>(c[1]), static_cast<uint8_t>(c[2]));
}

// The menu window is left disabled on return. apply_diskmode leaves it so, while
// apply_storage_mode enables it again itself.
void reboot_hint() {
  EnableWindow(diskmenu_window, 0);
  open_shutdownhint(diskmenu_window, 1);
}

// ---- disk mode tab ----

void apply_diskmode(HWND tab) {
  // A ticked box needs no restart: Apply is greyed and nothing is asked. Only an unticked box
  // leads to the restart question.
  if (SendDlgItemMessage(tab, DISKMODE_ENABLE_ID, MSG_BTN_GET_CHECK, 0, 0) == 1) {
    enable_child(tab, PAGE_ID_APPLY, false);
    return;
  }
  // The flag is raised before the question opens. Answering anything but yes clears it and leaves
  // Apply enabled for another try; after a yes it stays set while the shutdown hint is opened.
  PowerKeyDownFlag = 1;
  if (ask_yes_no(DISK_ADVANCE_SECTION, "param_reboot", tab) != DLG_ID_YES) {
    PowerKeyDownFlag = 0;
    return;
  }
  get_output_session(main_output);
  reboot_hint();
}

void diskmode_created(HWND tab) {
  create_bottom_button(tab, DISK_ADVANCE_SECTION, "diskmode_apply", PAGE_ID_APPLY, 0x4C008000, kBottomButtonExStyle);
  create_bottom_button(tab, DISK_ADVANCE_SECTION, "diskmode_close", PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
  if (const ControlLayout* item = layout_item(DISK_ADVANCE_SECTION, "diskmode_enable"))
    CreateWindowEx("button", item->caption ? item->caption : "", 0x49000003, 0x590011, DISKMODE_ENABLE_ID, item->x,
                   item->y, item->w, item->h, tab, 0);
  SendDlgItemMessage(tab, DISKMODE_ENABLE_ID, MSG_BTN_SET_CHECK, 1, 0);
}

void diskmode_command(HWND tab, int id, int) {
  if (id == DISKMODE_ENABLE_ID) enable_child(tab, PAGE_ID_APPLY, true);
  if (id == PAGE_ID_APPLY) apply_diskmode(tab);
  if (id == PAGE_ID_CLOSE) close_disk_menu();
}

// ---- storage tab ----

HWND labelled(HWND tab, const char* key, const char* class_name, DWORD style, int id, DWORD ex_style, int shift) {
  const ControlLayout* item = layout_item(DISK_ADVANCE_SECTION, key);
  if (!item) return HWND_INVALID;
  return create_labelled_control(item->w, ex_style, class_name, item->caption, style, id, item->x, item->y - shift,
                                 item->h, tab, 0);
}

// Lays out the per-camera rows. Without picture support the two picture rows are left out and the
// rows below close the gap. With rows 30 high, the total and record limit rows move up by 30, and
// the warning text, which lies below both missing rows, by 60.
void create_quota_set(HWND tab) {
  labelled(tab, "camera", "combobox", 0x4800004B, kCameraId, 0x510000, 0);
  labelled(tab, "rec_capacity", "static", 0x4800000D, kRecQuotaId, 0x500000, 0);
  if (picture_quota())
    labelled(tab, "pic_capacity", "static", 0x4800000D, kPicQuotaId, 0x500000, 0);
  else if (const ControlLayout* item = layout_item(DISK_ADVANCE_SECTION, "pic_capacity"))
    quota.picture_row_height = item->h;
  // Taken before the second picture row is added to the height, since the total and record limit
  // rows have just one missing row above them.
  const int shift = quota.picture_row_height;
  labelled(tab, "totalcap", "static", 0x4800000D, kTotalCapId, 0x500000, shift);
  if (labelled(tab, "maxreccap", "sledit", 0x49000200, kMaxRecId, picture_quota() ? 0x500000 : 0x580000, shift) !=
      HWND_INVALID)
    SendDlgItemMessage(tab, kMaxRecId, MSG_EDIT_SET_LIMIT, 16, 0);
  if (picture_quota()) {
    if (labelled(tab, "maxpiccap", "sledit", 0x49000200, kMaxPicId, 0x580000, shift) != HWND_INVALID)
      SendDlgItemMessage(tab, kMaxPicId, MSG_EDIT_SET_LIMIT, 16, 0);
  } else if (const ControlLayout* item = layout_item(DISK_ADVANCE_SECTION, "maxpiccap")) {
    quota.picture_row_height += item->h;
  }
  if (const ControlLayout* warn = layout_item(DISK_ADVANCE_SECTION, "warn"))
    CreateWindowEx("static", warn->caption ? warn->caption : "", 0x48000000, 0x500020, QUOTA_WARN_ID, warn->x,
                   warn->y - quota.picture_row_height, warn->w, warn->h, tab, 0);
  create_bottom_button(tab, DISK_ADVANCE_SECTION, "quota_copy", kCopyId, 0x48008000, kBottomButtonExStyle);
}

void create_group_set(HWND tab) {
  labelled(tab, "group_group", "combobox", 0x4800000B, GROUP_BOX_ID, 0x590000, 0);
  channel_grid_desc grid{DISK_ADVANCE_SECTION,
                         "group_all_ipc",
                         tab,
                         "group_all_analog",
                         "group_camera",
                         0x48000003,
                         0x500000,
                         static_cast<uint32_t>(-1),
                         8,
                         2,
                         0};
  // The grid's lower edge is known only once the grid has been built, so it is kept: the warning
  // text, the warning picture and the frame around the grid are all placed from it.
  quota.group_grid_bottom = create_channel_grid(&grid);
  if (const ControlLayout* warn = layout_item(DISK_ADVANCE_SECTION, "warn"))
    CreateWindowEx("static", "", 0x48000000, 0x500020, kGroupWarnId, warn->x, quota.group_grid_bottom + 16, warn->w,
                   warn->h, tab, 0);
}

// Builds the ratio bar, its legend and the estimate rows. When the picture legend is dropped, its
// height goes into skipped and the rows after the legend move up by that much.
void create_ratio_set(HWND tab) {
  labelled(tab, "drawframe_ratio_cap", "segrate", 0x48000002, RATIO_BAR_ID, 0x590000, 0);
  int skipped = 0;
  const std::pair<const char*, int> kLegends[] = {
      {"color_rec_normal", 20129}, {"color_rec_drawframe", 20130}, {"color_pic", 20131}};
  // The caption centres itself in the item's height, as the square is.
  for (const auto& [key, id] : kLegends) {
    const ControlLayout* item = layout_item(DISK_ADVANCE_SECTION, key);
    if (!item) continue;
    if (id == 20131 && !picture_quota()) {
      skipped = item->h;
      continue;
    }
    // The caption starts 22 to the right of the item: 16 for the colour square drawn by
    // erase_quota_background, and a gap of 6.
    CreateWindowEx("static", item->caption ? item->caption : "", 0x48000000, 0x500020, id, item->x + 22, item->y,
                   item->w, item->h, tab, 0);
  }
  if (const ControlLayout* item = layout_item(DISK_ADVANCE_SECTION, "rec_estimation"))
    CreateWindowEx("static", item->caption ? item->caption : "", 0x48000000, 0x500020, 20132, item->x,
                   item->y - skipped, item->w, item->h, tab, 0);
  if (labelled(tab, "rec_rate", "sledit", 0x48000200, RECORD_RATE_ID, 0x510000, skipped) != HWND_INVALID)
    SendDlgItemMessage(tab, RECORD_RATE_ID, MSG_EDIT_SET_LIMIT, 8, 0);
  labelled(tab, "rec_time_now", "static", 0x4800000D, DAYS_NOW_ID, 0x500000, skipped);
  labelled(tab, "rec_time_extend", "static", 0x4800000D, DAYS_ADDED_ID, 0x580000, skipped);
}

void create_quota_controls(HWND tab) {
  create_bottom_button(tab, DISK_ADVANCE_SECTION, "quota_apply", PAGE_ID_APPLY, 0x4C008000, kBottomButtonExStyle);
  create_bottom_button(tab, DISK_ADVANCE_SECTION, "quota_close", PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
  labelled(tab, "stor_mode", "combobox", 0x4800000B, STOR_MODE_ID, 0x590000, 0);
  create_quota_set(tab);
  create_group_set(tab);
  create_ratio_set(tab);
  if (disk_feature_flags() & FEATURE_DISK_SLEEP)
    labelled(tab, "enable_sleep", "button", 0x49000003, kSleepId, 0x590000, 0);
}

// Both ends of the range are included, so controls that are switched together need neighbouring
// ids. A new control whose id falls inside a range is shown and hidden with that range's mode.
void show_range(HWND tab, int first, int last, bool show) {
  for (int id = first; id <= last; ++id) show_labelled_control(show ? 256 : 0, tab, id);
}

// Hides the controls of all three modes first, then shows those of the current one, so the result
// doesn't depend on which mode was shown before. Any mode other than 0 or 1 shows the ratio
// controls. The mode box, the sleep box and the bottom Apply and Close buttons are outside these
// ranges.
void show_storage_mode_controls(HWND tab) {
  show_range(tab, kCameraId, kMaxPicId, false);
  show_range(tab, QUOTA_WARN_ID, QUOTA_WARN_ID, false);
  show_range(tab, kCopyId, kCopyId, false);
  show_range(tab, GRID_ALL_ANALOG_ID, GRID_ALL_IP_ID, false);
  show_range(tab, GRID_ANALOG_ID, GRID_IP_ID + 31, false);
  show_range(tab, GROUP_BOX_ID, kGroupWarnId, false);
  // This range, 20128 to 20135, takes in the bar, the three legend captions, the estimate heading,
  // the rate field and the two day fields.
  show_range(tab, RATIO_BAR_ID, DAYS_ADDED_ID, false);
  if (quota_storage_mode == 0) {
    show_range(tab, kCameraId, kMaxPicId, true);
    show_range(tab, QUOTA_WARN_ID, QUOTA_WARN_ID, true);
    show_range(tab, kCopyId, kCopyId, true);
  } else if (quota_storage_mode == 1) {
    show_range(tab, GRID_ALL_ANALOG_ID, GRID_ALL_IP_ID, true);
    show_range(tab, GRID_ANALOG_ID, GRID_IP_ID + 31, true);
    show_range(tab, GROUP_BOX_ID, kGroupWarnId, true);
  } else {
    show_range(tab, RATIO_BAR_ID, DAYS_ADDED_ID, true);
  }
}

// Makes the camera box's current value the quota channel and shows its limits. Stored limits are
// divided by 1024 and cut to a whole number, so 1536 is shown as 1.
void show_channel_quota(HWND tab) {
  quota.quota_channel = static_cast<int32_t>(SendDlgItemMessage(tab, kCameraId, MSG_CB_GET_CUR_VALUE, 0, 0));
  char text[32];
  format_size_text(text, sizeof text, 0);
  set_item_text(tab, kRecQuotaId, text);
  if (picture_quota()) set_item_text(tab, kPicQuotaId, text);
  set_item_text(tab, kTotalCapId, "0");
  // Keeps the array index within 0 to 31 whatever value the combobox returns: a value of 0 falls
  // back to entry 0, and 40 to entry 31.
  const int index = std::clamp(quota.quota_channel - 1, 0, kQuotaChannels - 1);
  std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(quota.record[index].max_capacity / 1024));
  set_item_text(tab, kMaxRecId, text);
  if (picture_quota()) {
    std::snprintf(text, sizeof text, "%llu", static_cast<unsigned long long>(quota.picture[index].max_capacity / 1024));
    set_item_text(tab, kMaxPicId, text);
  }
}

void show_group_warning(HWND tab) {
  quota.group_warning_shown = quota.disk_group_shown > 0 ? 1 : 0;
  const ControlLayout* text = layout_item(DISK_ADVANCE_SECTION, "grouperr_readonly");
  set_item_text(tab, kGroupWarnId, quota.group_warning_shown && text && text->caption ? text->caption : "");
  Bitmap picture{};
  const ControlLayout* place = layout_item(DISK_ADVANCE_SECTION, "warn_bmp_pos");
  if (place && GetLayoutBitmap(DISK_ADVANCE_SECTION, "quota_warn_bmp", &picture)) {
    const Rect area{place->x, quota.group_grid_bottom + 12, place->x + static_cast<int>(picture.width),
                    quota.group_grid_bottom + 12 + static_cast<int>(picture.height)};
    // The area under the picture is erased and repainted even when the warning has just been
    // turned off; otherwise the old picture would stay on screen.
    InvalidateRect(tab, &area, 1);
  }
}

bool group_valid(int group) { return group >= 1 && group <= DISK_GROUPS; }

// Loads the selected group's mask into the grid, replacing the ticks there. A caller that wants to
// keep those ticks must call save_group_channels first. A value outside 1 to DISK_GROUPS shows an
// empty grid.
void show_group_channels(HWND tab) {
  quota.disk_group_shown = static_cast<int32_t>(SendDlgItemMessage(tab, GROUP_BOX_ID, MSG_CB_GET_CUR_VALUE, 0, 0));
  const uint64_t mask = group_valid(quota.disk_group_shown) ? quota.group_channel_masks[quota.disk_group_shown - 1] : 0;
  channel_grid_set_mask(tab, mask);
  show_group_warning(tab);
}

void save_group_channels(HWND tab, int group) {
  if (!group_valid(group)) return;
  quota.group_channel_masks[group - 1] = get_channel_grid_mask(tab, 0);
}

void show_record_estimation(HWND tab) {
  SendDlgItemMessage(tab, RATIO_BAR_ID, MSG_SEG_GET_DIVIDER, 0, 0);
  const int estimated_seconds = 0;
  const int current_seconds = 0;
  char text[16];
  std::snprintf(text, sizeof text, "%d", estimated_seconds / 86400);
  set_item_text(tab, DAYS_NOW_ID, text);
  std::snprintf(text, sizeof text, "%d", estimated_seconds / 86400 - current_seconds / 86400);
  set_item_text(tab, DAYS_ADDED_ID, text);
}

void show_capacity_ratio(HWND tab) {
  const HWND bar = GetDlgItem(tab, RATIO_BAR_ID);
  if (bar) {
    // Three segments have two dividers and two segments have one, so the third colour and the
    // second divider are set only with picture support.
    const int segments = picture_quota() ? 3 : 2;
    SendMessage(bar, MSG_SEG_SET_SEGMENTS, static_cast<WPARAM>(segments), 0);
    SendMessage(bar, MSG_SEG_SET_SEGMENT_DATA, pixel(kSegmentNormal), 0);
    SendMessage(bar, MSG_SEG_SET_SEGMENT_DATA, pixel(kSegmentEvent), 1);
    if (segments == 3) SendMessage(bar, MSG_SEG_SET_SEGMENT_DATA, pixel(kSegmentPicture), 2);
    // The two limits share one word, the lower one in the low 16 bits: 20 | 40 << 16 is 2621460.
    // The last argument is the divider's index.
    SendMessage(bar, MSG_SEG_SET_DIVIDER_LIMITS, 20 | 40 << 16, 0);
    if (segments == 3) SendMessage(bar, MSG_SEG_SET_DIVIDER_LIMITS, 70 | 100 << 16, 1);
    SendMessage(bar, MSG_SEG_SET_DIVIDER, 0, 0);
    if (segments == 3) SendMessage(bar, MSG_SEG_SET_DIVIDER, 100, 1);
  }
  set_item_text(tab, RECORD_RATE_ID, "1792");
  show_record_estimation(tab);
}

void fill_mode(HWND tab) {
  if (quota_storage_mode == 0) show_channel_quota(tab);
  if (quota_storage_mode == 1) show_group_channels(tab);
  if (quota_storage_mode == 2) show_capacity_ratio(tab);
}

void fill_storage_mode_combobox(HWND tab) {
  static const value_key_item kModes[] = {{"stormode1", 0}, {"stormode2", 1}, {"stormode_drawframe", 2}};
  // The ratio mode is last in the table, so a count of 2 leaves it out on devices without that
  // feature.
  const int count = (disk_feature_flags() & FEATURE_CAPACITY_RATIO) ? 3 : 2;
  fill_value_combobox(count, kModes, tab, STOR_MODE_ID, DISK_ADVANCE_SECTION, 1);
  SendDlgItemMessage(tab, STOR_MODE_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(quota_storage_mode), 0);
}

// The state is reset before the controls are built, because building them writes the row height
// and grid edge into it. The camera and mode boxes must then be filled before fill_mode, which
// reads the selected camera back from its box.
void quota_created(HWND tab) {
  quota = QuotaState{};
  quota_storage_mode = 0;
  device_storage_mode = 1;
  create_quota_controls(tab);
  const int first = fill_camera_combobox(tab, kCameraId, 11);
  SendDlgItemMessage(tab, kCameraId, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(first), 0);
  SendDlgItemMessage(tab, GROUP_BOX_ID, MSG_CB_RESET_CONTENT, 0, 0);  // the device reports no groups
  fill_storage_mode_combobox(tab);
  show_storage_mode_controls(tab);
  fill_mode(tab);
  SendDlgItemMessage(tab, kSleepId, MSG_BTN_SET_CHECK, 0, 0);
}

void copy_channel_quota(HWND tab) {
  EnableWindow(diskmenu_window, 0);
  open_copychan(quota.quota_channel, 0, tab);
  EnableWindow(diskmenu_window, 1);
  // One bit per channel, bit 0 for channel 1. A result of 0 means no target was chosen, and the
  // stored limits and the Apply button stay as they are.
  const uint64_t mask = copychan_result;
  if (mask == 0) return;
  const int index = std::clamp(quota.quota_channel - 1, 0, kQuotaChannels - 1);
  const int analog = device_caps.analog_channels;
  // The cap of 32 keeps the index inside the quota arrays; higher mask bits are ignored. If the
  // source channel is among the targets, it is copied onto itself with no effect.
  for (int i = 0; i < std::min(analog + 1, kQuotaChannels); ++i) {
    if (!(mask >> i & 1)) continue;
    quota.record[i] = quota.record[index];
    quota.picture[i] = quota.picture[index];
  }
  show_channel_quota(tab);
  enable_child(tab, PAGE_ID_APPLY, true);
}

// Mode 0 is applied without a question; the other modes need a yes to the restart question. A
// refusal returns early, so Apply stays enabled and the edits can still be applied later.
void apply_storage_mode(HWND tab) {
  const int mode = static_cast<int>(SendDlgItemMessage(tab, STOR_MODE_ID, MSG_CB_GET_CUR_VALUE, 0, 0));
  bool confirmed = false;
  if (mode == 0) {
    SendDlgItemMessage(tab, kCameraId, MSG_CB_GET_CUR_VALUE, 0, 0);
  } else {
    PowerKeyDownFlag = 1;
    const int answer = ask_yes_no(DISK_ADVANCE_SECTION, "stormode_param_reboot", tab);
    PowerKeyDownFlag = 0;
    if (answer != DLG_ID_YES) return;
    confirmed = true;
    // Ticks are otherwise stored only when another group is selected, so the group still on screen
    // has to be saved here.
    if (mode == 1)
      save_group_channels(tab, static_cast<int>(SendDlgItemMessage(tab, GROUP_BOX_ID, MSG_CB_GET_CUR_VALUE, 0, 0)));
  }
  SendDlgItemMessage(tab, kSleepId, MSG_BTN_GET_CHECK, 0, 0);
  if (confirmed) {
    reboot_hint();
    EnableWindow(diskmenu_window, 1);
  }
  enable_child(tab, PAGE_ID_APPLY, false);
}

void quota_command(HWND tab, int id, int code) {
  if (id == STOR_MODE_ID && code == NOTIFY_CB_SEL_CHANGED) {
    quota_storage_mode = static_cast<int32_t>(SendDlgItemMessage(tab, STOR_MODE_ID, MSG_CB_GET_CUR_VALUE, 0, 0));
    show_storage_mode_controls(tab);
    fill_mode(tab);
    InvalidateRect(tab, nullptr, 1);
    enable_child(tab, PAGE_ID_APPLY, true);
  }
  if ((id == kMaxRecId || id == kMaxPicId) && code == NOTIFY_EDIT_CHANGED_SLE) enable_child(tab, PAGE_ID_APPLY, true);
  if (id == kCopyId) copy_channel_quota(tab);
  if (id == GROUP_BOX_ID && code == NOTIFY_CB_SEL_CHANGED) {
    // The old group is saved before the new one is loaded, because loading overwrites both
    // disk_group_shown and the grid. Going from group 2 to 5 stores the ticks in entry 1, then
    // shows entry 4.
    save_group_channels(tab, quota.disk_group_shown);
    show_group_channels(tab);
    enable_child(tab, PAGE_ID_APPLY, true);
  }
  if (id == GRID_ALL_ANALOG_ID || id == GRID_ALL_IP_ID) {
    // Rebuilds the packed command word, with the id in the low 16 bits and the code above them: id
    // 100 with code 2 gives 131172.
    channel_grid_set_all(static_cast<uint32_t>(id) | static_cast<uint32_t>(code) << 16, tab, 0);
    enable_child(tab, PAGE_ID_APPLY, true);
  }
  if (id >= GRID_ANALOG_ID && id <= GRID_IP_ID + 31) {
    if (code == NOTIFY_BTN_CLICKED) channel_grid_on_click(0, tab, id);
    enable_child(tab, PAGE_ID_APPLY, true);
  }
  if (id == RATIO_BAR_ID && (code == NOTIFY_SEG_CHANGING || code == NOTIFY_SEG_CHANGED)) {
    show_record_estimation(tab);
    enable_child(tab, PAGE_ID_APPLY, true);
  }
  if (id == RECORD_RATE_ID && code == NOTIFY_EDIT_CHANGED_SLE) show_record_estimation(tab);
  if (id == kSleepId) enable_child(tab, PAGE_ID_APPLY, true);
  if (id == PAGE_ID_APPLY) apply_storage_mode(tab);
  if (id == PAGE_ID_CLOSE) close_disk_menu();
}

void erase_quota_background(HWND tab, HDC given, const Rect* update) {
  erase_page_background(tab, given, update);
  // A device context passed in belongs to the caller. One fetched here is released at the end of
  // the function, so an early return in between would leak it.
  const HDC dc = given ? given : GetClientDC(tab);
  if (update) IncludeClipRect(dc, update);
  if (quota_storage_mode == 1) {
    if (const ControlLayout* item = layout_item(DISK_ADVANCE_SECTION, "group_chkbox_rect")) {
      // The frame ends 8 below the grid. With the item at y 60 and the grid ending at 300, the
      // height is 248 and the lower edge 308, which is 4 above the warning picture at 312; scaling
      // to the screen follows.
      int x = item->x, w = item->w, y = item->y, h = quota.group_grid_bottom + 8 - item->y;
      ScaleHorzToScreen(&x, &w);
      ScaleVertToScreen(&y, &h);
      const Rect frame{x, y, x + w, y + h};
      DrawSkinFrame(GetWindowElementColorEx(tab, WE_bkc_control_normal), &frame, dc, 0, 0x90011, TRUE);
    }
  }
  if (quota_storage_mode == 2) {
    const std::pair<const char*, const int*> kSquares[] = {
        {"color_rec_normal", kSegmentNormal}, {"color_rec_drawframe", kSegmentEvent}, {"color_pic", kSegmentPicture}};
    for (const auto& [key, colour] : kSquares) {
      const ControlLayout* item = layout_item(DISK_ADVANCE_SECTION, key);
      // This compares array addresses, not colour values, to recognise the picture entry, so the
      // table must point at kSegmentPicture itself.
      if (!item || (colour == kSegmentPicture && !picture_quota())) continue;
      SetBrushColor(dc, RGB2Pixel(0, static_cast<uint8_t>(colour[0]), static_cast<uint8_t>(colour[1]),
                                  static_cast<uint8_t>(colour[2])));
      // Centres the 16 by 16 square in the item's height: an item 24 high puts it 4 below the
      // item's top.
      FillBox(dc, item->x, item->y + (item->h - 16) / 2, 16, 16);
    }
  }
  if (!given) ReleaseDC(dc);
}

// Draws the picture beside the warning text of the current mode, using the same offsets as the
// text. BeginPaint and EndPaint stay paired even when there is nothing to draw.
void paint_quota_warning(HWND tab) {
  const HDC dc = BeginPaint(tab);
  Bitmap picture{};
  const ControlLayout* place = layout_item(DISK_ADVANCE_SECTION, "warn_bmp_pos");
  if (place && GetLayoutBitmap(DISK_ADVANCE_SECTION, "quota_warn_bmp", &picture)) {
    if (quota_storage_mode == 1 && quota.group_warning_shown)
      FillBoxWithBitmap(dc, place->x, quota.group_grid_bottom + 12, picture.width, picture.height, &picture);
    if (quota_storage_mode == 0 && quota_storage_mode != device_storage_mode)
      FillBoxWithBitmap(dc, place->x, place->y - quota.picture_row_height, picture.width, picture.height, &picture);
  }
  EndPaint(tab, dc);
}

void create_disk_advance_sheet(HWND page) {
  const HWND sheet = create_item_sheet(page, DISK_ADVANCE_SECTION, "tab_disk_advance");
  if (sheet == HWND_INVALID) return;
  if (disk_extra_flags() & EXTRA_DISK_MODE)
    add_item_tab(sheet, DISK_ADVANCE_SECTION, "tab_disk_advance_diskmode", disk_advance_diskmode_proc);
  add_item_tab(sheet, DISK_ADVANCE_SECTION, "tab_disk_advance_quota", disk_advance_quota_proc);
  if (esata_disk_count() != 0)
    add_item_tab(sheet, DISK_ADVANCE_SECTION, "tab_disk_advance_clone", disk_advance_clone_proc);
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

void start_disk_advance(HWND page) {
  create_disk_advance_sheet(page);
  // The flag is tested again because the storage tab has index 1 only when the disk mode tab was
  // added before it.
  if ((disk_extra_flags() & EXTRA_DISK_MODE) && !disk_channel_available(11))
    SendDlgItemMessage(page, PAGE_PROPSHEET_ID, MSG_PS_SHOW_PAGE, 1, 0);
}

LRESULT disk_advance_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return disk_page_proc(page, message, wParam, lParam, start_disk_advance);
}

}  // namespace

LRESULT disk_advance_diskmode_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, diskmode_created, diskmode_command, nullptr);
}

LRESULT disk_advance_quota_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  // Handled ahead of the shared tab procedure, so that the frame and colour squares are drawn on
  // top of the freshly erased background.
  if (message == MSG_ERASE_BACKGROUND) {
    erase_quota_background(tab, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
    return 0;
  }
  return record_tab_proc(tab, message, wParam, lParam, quota_created, quota_command, paint_quota_warning);
}

HWND open_disk_advance(HWND menu) {
  return open_disk_page(menu, DISK_ADVANCE_SECTION, "win_disk_advance", 53, disk_advance_proc);
}
