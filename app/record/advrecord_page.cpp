/*
 * Builds the advanced record page: a sheet with a recording tab and, on devices with analog
 * channels, an audio tab. The exported procedures pass the create, command and paint functions
 * below to the shared record_page_proc and record_tab_proc, which the window messages go through.
 * Creating the recording tab resets the settings record, the usage table and the chosen disk, so
 * values from an earlier opening do not survive. Changes enable the Apply button and applying
 * disables it again; the answer is fixed at 0, so both tabs take the success path.
 */
#include "record/advrecord_page.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/dialog_items.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "record/record_menu.h"

advrecord_settings_record advrecord_settings{};
// Indexed by disk number, the same number the disk combobox carries as its item value.
uint8_t disk_usage[DISK_USAGE_SIZE];
// The disk whose usage the usage box shows; -1 when no disk is listed.
int usage_disk = -1;

namespace {

constexpr char kAdvRecordSection[] = "advrecordset";
constexpr int kQuietAnswer = 0x200226;

// The device's stream-encryption option byte: 1 offers it.
bool encryption_offered() { return device_caps.field_27 == 1; }

bool has_disks() { return listed_esata_disks() + listed_minisas_disks() > 0; }

// A labelled row at its item's y moved up by shift.
void create_shifted(HWND tab, const char* key, const char* class_name, DWORD style, int id, int shift) {
  const ControlLayout* item = layout_item(kAdvRecordSection, key);
  if (!item) return;
  create_labelled_control(item->w, 0x500000, class_name, item->caption, style, id, item->x, item->y - shift, item->h,
                          tab, 0);
}

// A missing item counts as height 0 and so adds nothing to the shift of the rows below it.
int item_height(const char* key) {
  const ControlLayout* item = layout_item(kAdvRecordSection, key);
  return item ? item->h : 0;
}

// The warning belongs to the state with overwriting off, so a checked box hides it.
void show_warning(HWND tab, bool overwrite) {
  ShowWindow(GetDlgItem(tab, ADV_WARN_ID), overwrite ? SHOW_CMD_HIDE : SHOW_CMD_SHOW);
}

void fill_disks(HWND tab) {
  const char* esata = layout_caption("disk_base", "disk_type_esata");
  const char* minisas = layout_caption("disk_base", "disk_type_minisas");
  char text[64];
  for (int n = 1; n <= listed_esata_disks(); ++n) {
    std::snprintf(text, sizeof text, "%s%d", esata ? esata : "", n);
    // The item value is the disk number: eSATA disks start at 24 and miniSAS disks at 26. A third
    // eSATA disk would already take the first miniSAS number. The visible labels count from 1 for
    // both kinds.
    send_item(tab, ADV_DISK_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(23 + n), reinterpret_cast<LPARAM>(text));
  }
  for (int n = 1; n <= listed_minisas_disks(); ++n) {
    std::snprintf(text, sizeof text, "%s%d", minisas ? minisas : "", n);
    send_item(tab, ADV_DISK_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(25 + n), reinterpret_cast<LPARAM>(text));
  }
  // The feature bit changes only the caption of the second choice; the stored values are 0 and 1
  // in both lists.
  const bool pictures = device_caps.features & 0x80;
  const value_key_item usages[] = {{"sataforbackup", 0}, {"sataforrecord", 1}};
  const value_key_item usages_nopic[] = {{"sataforbackup", 0}, {"sataforrecord_nopic", 1}};
  fill_value_combobox(2, pictures ? usages : usages_nopic, tab, ADV_USAGE_ID, kAdvRecordSection, 1);
  // The first eSATA disk is preselected, or the first miniSAS disk when there is no eSATA. With
  // neither, the boxes keep no selection.
  usage_disk = listed_esata_disks() ? ESATA_FIRST_NUMBER : listed_minisas_disks() ? MINISAS_FIRST_NUMBER : -1;
  if (usage_disk < 0) return;
  send_item(tab, ADV_DISK_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(usage_disk));
  send_item(tab, ADV_USAGE_ID, MSG_CB_SET_CUR_VALUE, disk_usage[usage_disk]);
}

// Rows are created from top to bottom while shift adds up the heights of those left out, so later
// rows close the gap. If the two disk rows are 30 high each and missing, the encryption rows move
// up by 60; if those are missing too at the same height, the warning moves up by 120.
void create_advrecord_tab(HWND tab) {
  std::memset(disk_usage, 0, sizeof disk_usage);
  usage_disk = -1;
  create_bottom_button(tab, kAdvRecordSection, "rec_apply", PAGE_ID_APPLY, 0x4C008000, kBottomButtonExStyle);
  create_bottom_button(tab, kAdvRecordSection, "rec_close", PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
  create_shifted(tab, "hddrecover", "button", 0x48000003, ADV_OVERWRITE_ID, 0);
  int shift = 0;
  if (has_disks()) {
    create_shifted(tab, listed_minisas_disks() ? "sata" : "sata_esata", "combobox", 0x4800000B, ADV_DISK_ID, 0);
    create_shifted(tab, "usage", "combobox", 0x4800000B, ADV_USAGE_ID, 0);
  } else {
    shift = item_height("sata_esata") + item_height("usage");
  }
  // The encryption rows need both the device option and user index 0 on the current output.
  // apply_advrecord later recognises their absence by the missing control.
  const bool encryption = encryption_offered() && get_output_user_index(current_output) == 0;
  if (encryption) {
    create_shifted(tab, "aes_enable", "button", 0x48000003, ADV_AES_ENABLE_ID, shift);
    create_shifted(tab, "aes_passwd", "static", 0x48000000, ADV_AES_PASSWORD_ID, shift);
  } else {
    shift += item_height("aes_enable") + item_height("aes_passwd");
  }
  if (const ControlLayout* warn = layout_item(kAdvRecordSection, "warn"))
    CreateWindowEx("static", warn->caption ? warn->caption : "", 0x48000000, 0x500000, ADV_WARN_ID, warn->x,
                   warn->y - shift, warn->w, warn->h, tab, 0);
  // The device keeps no record settings: the page starts from an empty record.
  get_output_session(current_output);
  advrecord_settings = advrecord_settings_record{};
  send_item(tab, ADV_OVERWRITE_ID, MSG_BTN_SET_CHECK, advrecord_settings.overwrite);
  if (has_disks()) {
    // Slot i of the record belongs to disk number ESATA_FIRST_NUMBER + i. The copy must come
    // before fill_disks, which reads the table to preselect the usage of the first disk.
    for (int i = 0; i < ESATA_DISK_MAX + MINISAS_DISK_MAX; ++i)
      disk_usage[ESATA_FIRST_NUMBER + i] = advrecord_settings.usage[i];
    fill_disks(tab);
  }
  if (encryption) {
    send_item(tab, ADV_AES_ENABLE_ID, MSG_BTN_SET_CHECK, advrecord_settings.encryption);
    // The stored password is never shown in clear.
    const std::string masked(std::strlen(advrecord_settings.password), '*');
    SetWindowText(GetDlgItem(tab, ADV_AES_PASSWORD_ID), masked.c_str());
  }
  show_warning(tab, advrecord_settings.overwrite != 0);
}

void apply_advrecord(HWND tab) {
  // Without the encryption rows there is no box to read, and the record keeps its value.
  if (GetDlgItem(tab, ADV_AES_ENABLE_ID))
    advrecord_settings.encryption = send_item(tab, ADV_AES_ENABLE_ID, MSG_BTN_GET_CHECK) == 1 ? 1 : 0;
  get_output_session(current_output);
  advrecord_settings.overwrite = send_item(tab, ADV_OVERWRITE_ID, MSG_BTN_GET_CHECK) == 1 ? 1 : 0;
  get_output_session(current_output);
  const int answer = 0;  // the simulated device accepts everything
  if (answer == 0) {
    enable_child(tab, PAGE_ID_APPLY, false);
  } else if (answer != kQuietAnswer) {
    show_code_hint("commons", "savefailed_code", tab, answer);
  }
}

void advrecord_command(HWND tab, int id, int code) {
  switch (id) {
    case PAGE_ID_APPLY: apply_advrecord(tab); break;
    case PAGE_ID_CLOSE: close_record_menu(); break;
    case ADV_OVERWRITE_ID:
      show_warning(tab, send_item(tab, id, MSG_BTN_GET_CHECK) == 1);
      // The warning picture is painted by draw_overwrite_warning and is not a child control, so
      // hiding the label does not remove it; the tab has to be repainted.
      InvalidateRect(tab, nullptr, 1);
      enable_child(tab, PAGE_ID_APPLY, true);
      break;
    case ADV_DISK_ID:
      if (code != NOTIFY_CB_SEL_CHANGED) break;
      // Choosing another disk only shows its usage and changes no setting, so Apply is not enabled
      // here. The value is checked before it is used as an index, as it may be -1 without a
      // selection.
      usage_disk = static_cast<int>(send_item(tab, id, MSG_CB_GET_CUR_VALUE));
      if (usage_disk >= 0 && usage_disk < DISK_USAGE_SIZE)
        send_item(tab, ADV_USAGE_ID, MSG_CB_SET_CUR_VALUE, disk_usage[usage_disk]);
      break;
    case ADV_USAGE_ID:
      if (code != NOTIFY_CB_SEL_CHANGED) break;
      // The choice goes into the table at once, so it is still there after switching to another
      // disk and back.
      if (usage_disk >= 0 && usage_disk < DISK_USAGE_SIZE)
        disk_usage[usage_disk] = static_cast<uint8_t>(send_item(tab, id, MSG_CB_GET_CUR_VALUE));
      enable_child(tab, PAGE_ID_APPLY, true);
      break;
    case ADV_AES_ENABLE_ID: enable_child(tab, PAGE_ID_APPLY, true); break;
    default: break;
  }
}

void draw_overwrite_warning(HWND tab) {
  const HDC dc = BeginPaint(tab);
  const ControlLayout* pos = layout_item(kAdvRecordSection, "warn_pos");
  Bitmap picture{};
  const HWND warn = GetDlgItem(tab, ADV_WARN_ID);
  // The same condition as for the label: the picture appears only while overwriting is off.
  // BeginPaint and EndPaint stay paired when nothing is drawn.
  if (pos && warn && send_item(tab, ADV_OVERWRITE_ID, MSG_BTN_GET_CHECK) != 1 &&
      GetLayoutBitmap(kAdvRecordSection, "overwrite_warn_bmp", &picture)) {
    Rect r{};
    GetWindowRect(warn, &r);
    // y is taken from the label itself, so the picture follows it when missing rows have moved it
    // up; x comes from the layout.
    FillBoxWithBitmap(dc, scale_design_x(pos->x), r.top, static_cast<int>(picture.width),
                      static_cast<int>(picture.height), &picture);
  }
  EndPaint(tab, dc);
}

void create_audio_tab(HWND tab) {
  create_bottom_button(tab, kAdvRecordSection, "audio_apply", PAGE_ID_APPLY, 0x4C008000, kBottomButtonExStyle);
  create_bottom_button(tab, kAdvRecordSection, "audio_close", PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
  create_shifted(tab, "audiorec_enable", "button", 0x48000003, AUDIO_ENABLE_ID, 0);
  create_shifted(tab, "camsel", "combobox", 0x4800000B, AUDIO_CAMERA_ID, 0);
  fill_record_camera_combobox(tab);
  send_item(tab, AUDIO_CAMERA_ID, MSG_CB_SET_CUR_VALUE, 0);
  send_item(tab, AUDIO_ENABLE_ID, MSG_BTN_SET_CHECK, 0);
  // The camera row starts disabled to match the unchecked box; audio_command enables it when the
  // box is checked.
  enable_labelled_control(tab, 0, AUDIO_CAMERA_ID);
}

void start_advrecord_page(HWND page) {
  const HWND sheet = create_item_sheet(page, kAdvRecordSection, "tab_advrecordset");
  if (sheet == HWND_INVALID) return;
  add_item_tab(sheet, kAdvRecordSection, "tab_advrecordset_record", advrecordset_record_proc);
  if (device_caps.analog_channels > 0)
    add_item_tab(sheet, kAdvRecordSection, "tab_remoteaudio_record", advrecordset_audio_proc);
  // The first tab is activated once the tabs have been added.
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

// A negative answer gets the general failure box and a positive one the list of reasons. Zero
// yields an empty text and no box.
void report_audio_failure(HWND tab, int answer) {
  if (answer < 0) {
    show_hint_box("commons", "savefailed", tab, BOX_STOP);
    return;
  }
  char text[512];
  audio_failure_text(answer, text, sizeof text);
  if (text[0]) show_text_box(text, tab, BOX_INFORMATION);
}

void audio_command(HWND tab, int id, int code) {
  switch (id) {
    case AUDIO_ENABLE_ID:
      enable_labelled_control(tab, send_item(tab, id, MSG_BTN_GET_CHECK) == 1 ? 1 : 0, AUDIO_CAMERA_ID);
      enable_child(tab, PAGE_ID_APPLY, true);
      break;
    case AUDIO_CAMERA_ID:
      // Comboboxes send other notifications too; only a changed selection counts as an edit.
      if (code == NOTIFY_CB_SEL_CHANGED) enable_child(tab, PAGE_ID_APPLY, true);
      break;
    case PAGE_ID_CLOSE: close_record_menu(); break;
    case PAGE_ID_APPLY: {
      get_output_session(current_output);
      const int answer = 0;
      if (answer == 0)
        enable_child(tab, PAGE_ID_APPLY, false);
      else
        report_audio_failure(tab, answer);
      break;
    }
    default: break;
  }
}

}  // namespace

// A device that reports more ports than the maximum is treated as having the maximum, which bounds
// the loops in fill_disks.
int listed_esata_disks() { return std::min<int>(device_caps.esata_ports, ESATA_DISK_MAX); }
int listed_minisas_disks() { return std::min<int>(device_caps.minisas_option, MINISAS_DISK_MAX); }

void audio_failure_text(int answer, char* out, size_t size) {
  if (!out || size == 0) return;
  out[0] = '\0';
  if (answer <= 0) return;
  const char* title = layout_caption(kAdvRecordSection, "audio_failed");
  size_t used = static_cast<size_t>(std::snprintf(out, size, "%s", title ? title : ""));
  const struct {
    int bit;
    const char* key;
  } lines[] = {{1, "status_exist"}, {2, "status_audiorecord"}, {4, "status_streamtype"}};
  int number = 0;
  for (const auto& line : lines) {
    // snprintf returns the length the full text would need, so used can pass size when the text is
    // cut. The test must come before size - used, which would otherwise wrap round to a huge
    // unsigned value.
    if (!(answer & line.bit) || used >= size) continue;
    const char* caption = layout_caption(kAdvRecordSection, line.key);
    used += static_cast<size_t>(std::snprintf(out + used, size - used, "\n%d. %s", ++number, caption ? caption : ""));
  }
}

HWND open_advrecordset(HWND menu) {
  return open_record_page(menu, kAdvRecordSection, "win_advrecordset", 66, advrecordset_proc);
}

LRESULT advrecordset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return record_page_proc(page, message, wParam, lParam, start_advrecord_page);
}

LRESULT advrecordset_record_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return record_tab_proc(tab, message, wParam, lParam, create_advrecord_tab, advrecord_command, draw_overwrite_warning);
}

LRESULT advrecordset_audio_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  // The audio tab consists of child controls alone and passes no paint function.
  return record_tab_proc(tab, message, wParam, lParam, create_audio_tab, audio_command, nullptr);
}
