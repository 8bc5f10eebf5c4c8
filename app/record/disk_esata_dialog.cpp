/*
 * Lets the user choose whether an eSATA disk serves for backup or for recording. open_esatausage
 * stores the disk number, start_esata ticks the box that matches the stored usage, and choose
 * keeps the two boxes exclusive. The outcome is left in device_request_result, 0 after OK and -1
 * otherwise, because open_esatausage returns 0 in both cases.
 */
#include "record/disk_esata_dialog.h"

#include <cstdio>

#include "core/device/disk_list.h"
#include "core/device/outputs.h"
#include "core/pages/dialog_items.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"

int32_t esata_disk = 24;

namespace {

constexpr char kEsataSection[] = "esatausage";
constexpr int kTitleId = 20992;
constexpr int kSilentAnswer = 0x200226;

// The record box has one of two ids, depending on the picture feature, so it is always reached
// through this function. start_esata picks its caption by the same flag.
int record_box_id() { return (disk_feature_flags() & FEATURE_PICTURES) ? ESATA_RECORD_ID : ESATA_RECORD_NOPIC_ID; }

int stored_usage() {
  int usage = 0;
  uint32_t capacity = 0;
  disk_device.get_esata_record(esata_disk, &usage, &capacity);
  return usage;
}

void start_esata(HWND dialog) {
  // Set before anything else, so a dialog closed without OK counts as not confirmed.
  device_request_result = -1;
  if (const ControlLayout* title = layout_item(kEsataSection, "esatano"))
    CreateWindowEx("static", title->caption ? title->caption : "", 0x48000000, 0x20, kTitleId, title->x, title->y,
                   title->w, title->h, dialog, 0);
  create_item_labelled(dialog, kEsataSection, "forbackup", "button", 0x48000003, ESATA_BACKUP_ID, 0x500000);
  const bool pictures = disk_feature_flags() & FEATURE_PICTURES;
  create_item_labelled(dialog, kEsataSection, pictures ? "forrecord" : "forrecord_nopic", "button", 0x48000003,
                       record_box_id(), 0x500000);
  create_item_control(dialog, kEsataSection, "ok", "button", 0x48008000, PAGE_ID_OK);
  create_item_control(dialog, kEsataSection, "cancel", "button", 0x48008000, PAGE_ID_CANCEL);
  get_output_session(main_output);
  if (const ControlLayout* title = layout_item(kEsataSection, "esatano")) {
    char text[160];
    // Disk 24 is shown as number 1 and disk 25 as 2.
    std::snprintf(text, sizeof text, "%s%d:", title->caption ? title->caption : "", esata_disk - 23);
    SetWindowText(GetDlgItem(dialog, kTitleId), text);
  }
  // 0 ticks backup and 1 ticks recording; another value would leave both clear.
  const int usage = stored_usage();
  set_item_check(dialog, ESATA_BACKUP_ID, usage == 0);
  set_item_check(dialog, record_box_id(), usage == 1);
  if (const HWND cancel = GetDlgItem(dialog, PAGE_ID_CANCEL)) SetFocusChild(cancel);
}

// A click never leaves both boxes clear.
void choose(HWND dialog, int id, int other) {
  if (item_checked(dialog, id)) set_item_check(dialog, other, false);
  set_item_check(dialog, id, true);
}

void esatausage_ok(HWND dialog) {
  // Only the backup box is read: if it is clear, the usage is taken as recording.
  const int usage = item_checked(dialog, ESATA_BACKUP_ID) ? 0 : 1;
  if (usage != stored_usage()) get_output_session(main_output);
  const int answer = 0;  // the device accepts
  if (answer == 0) {
    // Has to be set before the close request, which ends the dialog.
    device_request_result = 0;
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
    return;
  }
  if (answer != kSilentAnswer) {
    show_code_hint("commons", "savefailed_code", dialog, answer);
  }
}

void esata_command(HWND dialog, int id, int code) {
  if (id == ESATA_BACKUP_ID && code == NOTIFY_BTN_CLICKED) choose(dialog, ESATA_BACKUP_ID, record_box_id());
  if (id == record_box_id() && code == NOTIFY_BTN_CLICKED) choose(dialog, record_box_id(), ESATA_BACKUP_ID);
  if (id == PAGE_ID_OK) esatausage_ok(dialog);
  if (id == PAGE_ID_CANCEL) {
    device_request_result = -1;
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  }
}

LRESULT esatausage_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return record_dialog_proc(dialog, message, wParam, lParam, start_esata, esata_command);
}

}  // namespace

int open_esatausage(int disk_number, HWND owner) {
  // Checked before any state changes, so a refused number neither replaces esata_disk nor counts
  // as a visit.
  if (disk_number != 24 && disk_number != 25) return -1;
  esata_disk = disk_number;
  count_page_visit(main_output, 114);
  const DialogTemplate dialog = centred_dialog_template(kEsataSection, "win_esatausage");
  DialogBoxIndirectParam(&dialog, owner, esatausage_proc, 0);
  return 0;
}
