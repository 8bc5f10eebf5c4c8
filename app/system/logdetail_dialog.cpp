/*
 * Shows one entry of the log search result in a modal dialog and lets the user step to the
 * previous or next one. On start the dialog takes its position from the result list's selection,
 * creates its controls and fills them; each step changes log_detail_number first and then fills
 * the same controls again from fixed_log_entry(). fill_log_detail() sets labels along with values,
 * because several rows change meaning with the kind of entry. Below the rows, either the scrolled
 * details text or the SMART list is visible, and showing one hides the other.
 */
#include "system/logdetail_dialog.h"

#include <cstdio>
#include <cstring>

#include "core/device/outputs.h"
#include "core/pages/channel_grid.h"
#include "core/pages/disk_rows.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "core/pages/result_slots.h"
#include "lumgui/listview.h"
#include "lumgui/scrollwnd.h"
#include "system/control_styles.h"
#include "system/logresult_dialog.h"
#include "system/page_helpers.h"

// Position of the shown entry, counted from 1 up to log_result_count. It is 0 until the dialog
// first opens and keeps its last value after closing.
int32_t log_detail_number = 0;

namespace {

constexpr char kLogdetailSection[] = "logdetail";
constexpr int kLogdetailVisit = 101;
constexpr int kOkId = 2;
constexpr int kText = 128;
constexpr int kDetailChildId = 1;
constexpr DWORD kTypeStyle = 0x4800C10D;

// Nothing fills the disk record of disk-information entries here.
const log_disk_record log_disk_info{};

// Decides, by info_type alone, whether the rows show serial number, firmware and model with the
// SMART list, or user, host and parameter type with the details text.
bool is_disk_information(const log_record& entry) { return entry.info_type == 19 || entry.info_type == 50; }

// For record fields that may fill their array without a terminator: a 16-character user name
// leaves no room for one, and a plain %s would read on into the next field. The array reference
// keeps the field's size N, which a pointer parameter would lose.
template <size_t N>
void copy_bounded(char* out, size_t size, const char (&field)[N]) {
  std::snprintf(out, size, "%.*s", static_cast<int>(strnlen(field, N)), field);
}

// A row's label has the id of its value control plus LABEL_ID_OFFSET. If the caption is missing,
// the label keeps its former text, which may belong to the entry shown before.
void set_label(HWND dialog, int id, const char* key) {
  if (const char* text = layout_caption(kLogdetailSection, key)) set_item_text(dialog, id + LABEL_ID_OFFSET, text);
}

// The low byte is the alarm number, and any higher bit marks an alarm of an IP camera. So 0x0003
// is local alarm 3, while 0x0103 is a camera's alarm 3. Kind is 0 for an input and 1 for an
// output.
void log_alarm_text(char* out, size_t size, uint32_t value, int kind) {
  const int number = static_cast<int>(value & 0xFF);
  if ((value >> 8) == 0) {
    format_local_alarm_name(out, static_cast<int>(size), kind, number);
    return;
  }
  const ipc_camera_address camera{};
  format_ipc_alarm_name(static_cast<int>(size), kind, &camera, number, out);
}

bool one_of(uint32_t v, std::initializer_list<uint32_t> set) {
  for (const uint32_t s : set)
    if (s == v) return true;
  return false;
}

// Never returns null, so the result can go straight to a %s.
const char* text_of_key(const char* key) {
  const char* text = layout_caption(kLogdetailSection, key);
  return text ? text : "";
}

// The details text's size from the entry's kind, in units of the item.
void detail_size(const log_record& e, int item_w, int item_h, int* w, int* h) {
  *w = item_w - 20;
  *h = item_h;
  // The first match wins, so param_type 4 gives six item heights (180 for an item 30 high) even if
  // a later test fits as well. Of these cases, minor_type 36 alone also changes the width; an
  // entry that matches none keeps a single item height.
  if (e.param_type == 4)
    *h = 6 * item_h;
  else if (e.minor_type == 165)
    *h = 2 * item_h;
  else if (one_of(e.info_type, {25, 0x3000000A}))
    *h = 10 * item_h;
  else if (e.minor_type == 36)
    *w = 2 * item_w, *h = 2 * item_h;
  else if (one_of(e.param_type, {2, 8}))
    *h = 2 * item_h;
  else if (one_of(e.info_type, {101, 100, 106}))
    *h = 2 * item_h;
  else if (one_of(e.info_type, {0x20000005, 0x2000000A, 135}))
    *h = 6 * item_h;
}

// Switches the lower part of the dialog to the details text. The SMART list is hidden before the
// early return, so it disappears even when the details area is missing.
void show_details(HWND dialog, const log_record& entry) {
  const HWND area = GetDlgItem(dialog, LOGDETAIL_DETAIL_ID);
  const ControlLayout* item = layout_item(kLogdetailSection, "detail");
  ShowWindow(GetDlgItem(dialog, LOGDETAIL_SMART_ID), SHOW_CMD_HIDE);
  if (!area || !item) return;
  ShowWindow(area, SHOW_CMD_SHOW);
  // Back to the top first, as the previous entry may have been left scrolled down.
  SendMessage(area, MSG_SCROLLED_SET_CONT_POS, 0, 0);
  int w = 0, h = 0;
  detail_size(entry, item->w, item->h, &w, &h);
  const HWND child = static_cast<HWND>(SendMessage(area, MSG_SW_GET_CHILD, kDetailChildId, 0));
  // The text control and the scrolled content get the same size, otherwise the scroll range would
  // not fit the text. An entry without details leaves both sizes as they were and just shows
  // "N/A".
  if (child && child != HWND_INVALID && entry.detail_length != 0) MoveWindow(child, 0, 0, w, h, TRUE);
  if (entry.detail_length != 0) SendMessage(area, MSG_SCROLLED_SET_CONT_SIZE, static_cast<WPARAM>(w), h);
  // One byte more than the field, so a detail text that uses its full 512 bytes still gets a
  // terminator. detail_length merely tells empty from filled; the length copied comes from the
  // text itself.
  char text[sizeof entry.detail + 1];
  if (entry.detail_length == 0)
    std::snprintf(text, sizeof text, "N/A");
  else
    copy_bounded(text, sizeof text, entry.detail);
  if (child && child != HWND_INVALID) SetWindowText(child, text);
}

// The counterpart of show_details(): hides the details area, then shows and fills the list.
void show_smart_list(HWND dialog) {
  ShowWindow(GetDlgItem(dialog, LOGDETAIL_DETAIL_ID), SHOW_CMD_HIDE);
  const HWND list = GetDlgItem(dialog, LOGDETAIL_SMART_ID);
  if (!list) return;
  ShowWindow(list, SHOW_CMD_SHOW);
  fill_smart_attribute_list(list, log_disk_info.smart);
}

// Must run before fill_log_detail(), which looks the controls up by id. An item absent from the
// layout is skipped for the controls created directly here.
void create_logdetail_controls(HWND dialog) {
  create_labelled_row(dialog, kLogdetailSection, "recordtime", "static", kValueStyle, LOGDETAIL_TIME_ID, 0x1, 0x10000);
  create_labelled_row(dialog, kLogdetailSection, "detailtype", "static", kTypeStyle, LOGDETAIL_TYPE_ID, 0, 0);
  create_labelled_row(dialog, kLogdetailSection, "localuser", "static", kValueStyle, LOGDETAIL_USER_ID, 0, 0);
  create_labelled_row(dialog, kLogdetailSection, "hostip", "static", kValueStyle, LOGDETAIL_HOST_ID, 0, 0);
  create_labelled_row(dialog, kLogdetailSection, "paratype", "static", kTypeStyle, LOGDETAIL_PARAM_ID, 0, 0);
  create_labelled_row(dialog, kLogdetailSection, "camno", "static", kValueStyle, LOGDETAIL_NUMBER_ID, 0x10, 0x80000);
  if (const ControlLayout* item = layout_item(kLogdetailSection, "description"))
    CreateWindowEx("static", item->caption ? item->caption : "", 0x48000000, 0x20, 20854, item->x, item->y, item->w,
                   item->h, dialog, 0);
  if (const ControlLayout* item = layout_item(kLogdetailSection, "detail")) {
    // The template and the info structure are locals, handed over as a pointer in the creation
    // parameter, so they are valid for the duration of this call alone. The width less 20 matches
    // the one detail_size() starts from.
    const ControlTemplate child{"static", 0x48000000, 0, 0, item->w - 20, item->h, kDetailChildId, "", 0, 0};
    ScrollWndCreateInfo info{nullptr, 1, &child, 0};
    CreateWindowEx("scrollwnd", "", 0x404C000C, 0, LOGDETAIL_DETAIL_ID, item->x, item->y, item->w, item->h, dialog,
                   reinterpret_cast<LPARAM>(&info));
  }
  if (const ControlLayout* item = layout_item(kLogdetailSection, "smartlist")) {
    const HWND list = CreateWindowEx("ListView", "List View", 0x404C4001, 0, LOGDETAIL_SMART_ID, item->x, item->y,
                                     item->w, item->h, dialog, 0);
    if (list != HWND_INVALID) SetNotificationCallback(list, ignore_notification);
    static const list_column_def kColumns[] = {
        {"smart_listv_id", 0, nullptr},    {"smart_listv_attr", 0, nullptr},      {"smart_listv_status", 0, nullptr},
        {"smart_listv_flags", 0, nullptr}, {"smart_listv_threshold", 0, nullptr}, {"smart_listv_value", 0, nullptr},
        {"smart_listv_worst", 0, nullptr}, {"smart_listv_rawvalue", 0, nullptr}};
    // The 8 is the number of rows in kColumns and has to change with them. The column captions
    // come from section "disk_smartinfo", not from this dialog's own.
    fill_list_columns(kColumns, 8, dialog, LOGDETAIL_SMART_ID, "disk_smartinfo");
  }
  create_bottom_button(dialog, kLogdetailSection, "preinfo", LOGDETAIL_PREV_ID, 0x4C008000, 0);
  create_bottom_button(dialog, kLogdetailSection, "nextinfo", LOGDETAIL_NEXT_ID, 0x4C008000, 0);
  create_bottom_button(dialog, kLogdetailSection, "ok", kOkId, 0x48008000, 0);
}

// The order matters: the number is needed for the buttons and the entry, and the controls must
// exist before they are enabled or filled. A selection of 0 becomes entry 1 and disables the
// previous button; with a single result both buttons are disabled.
void start_logdetail(HWND dialog) {
  log_detail_number = result_slot_at(LOGRESULT_PAGER_SLOT).selected + 1;
  create_logdetail_controls(dialog);
  ShowWindow(GetDlgItem(dialog, LOGDETAIL_DETAIL_ID), SHOW_CMD_SHOW);
  enable_item(dialog, LOGDETAIL_PREV_ID, log_detail_number != 1);
  enable_item(dialog, LOGDETAIL_NEXT_ID, log_detail_number != log_result_count);
  fill_log_detail(dialog, fixed_log_entry());
  if (const HWND ok = GetDlgItem(dialog, kOkId)) SetFocusChild(ok);
}

// Moves by one entry and ignores other ids as well as steps past either end. With three results,
// next on entry 2 shows entry 3, enables the previous button and disables the next one.
void step(HWND dialog, int id) {
  if (id == LOGDETAIL_PREV_ID && log_detail_number != 1) {
    --log_detail_number;
    fill_log_detail(dialog, fixed_log_entry());
    enable_item(dialog, LOGDETAIL_NEXT_ID, true);
    if (log_detail_number == 1) enable_item(dialog, LOGDETAIL_PREV_ID, false);
  }
  if (id == LOGDETAIL_NEXT_ID && log_detail_number != log_result_count) {
    ++log_detail_number;
    fill_log_detail(dialog, fixed_log_entry());
    enable_item(dialog, LOGDETAIL_PREV_ID, true);
    if (log_detail_number == log_result_count) enable_item(dialog, LOGDETAIL_NEXT_ID, false);
  }
}

LRESULT logdetail_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_logdetail(dialog); return 0;
    case MSG_ITEM_COMMAND: {
      const int id = static_cast<int>(wParam & 0xFFFF);
      // Goes through the close message, so the button and a close of the window end the dialog in
      // the same place. step() does nothing for this id.
      if (id == kOkId) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
      step(dialog, id);
      return 0;
    }
    case MSG_CLOSE_REQUEST: EndDialog(dialog, 0); return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background(dialog, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      // Returns here so that the base procedure doesn't erase the background again.
      return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

}  // namespace

// Rewrites every row on each call, since the controls still hold the previous entry. It can be
// called for the first entry and for later ones alike.
void fill_log_detail(HWND dialog, const log_record& entry) {
  // The two type buffers start empty because log_minor_text() writes nothing for an unknown major;
  // the joined text then ends after the dashes.
  char text[kText], major[kText] = "", minor[kText] = "";
  format_datetime_text(text, entry.time, sizeof text);
  set_item_text(dialog, LOGDETAIL_TIME_ID, text);
  log_major_text(entry, major, sizeof major);
  log_minor_text(entry, minor, sizeof minor);
  // Room for two texts of up to 127 characters, the two dashes and the terminator, 257 bytes in
  // all, so joining never cuts anything.
  char type[2 * kText + 4];
  std::snprintf(type, sizeof type, "%s--%s", major, minor);
  set_item_text(dialog, LOGDETAIL_TYPE_ID, type);
  const bool disk = is_disk_information(entry);
  set_label(dialog, LOGDETAIL_USER_ID, disk ? "serial" : (entry.remote_flag ? "remoteuser" : "localuser"));
  if (disk)
    copy_bounded(text, sizeof text, log_disk_info.serial);
  else
    log_user_name(entry, text, sizeof text);
  set_item_text(dialog, LOGDETAIL_USER_ID, text);
  set_label(dialog, LOGDETAIL_HOST_ID, disk ? "firmware" : "hostip");
  if (disk)
    copy_bounded(text, sizeof text, log_disk_info.firmware);
  else if (entry.remote_flag)
    get_default_ip(text);
  else
    std::snprintf(text, sizeof text, "N/A");
  set_item_text(dialog, LOGDETAIL_HOST_ID, text);
  set_label(dialog, LOGDETAIL_PARAM_ID, disk ? "model" : "paratype");
  if (disk)
    copy_bounded(text, sizeof text, log_disk_info.model);
  else
    log_param_text(entry, text, sizeof text);
  set_item_text(dialog, LOGDETAIL_PARAM_ID, text);
  // log_number_row() runs before set_label() and does two jobs: it writes the value into text and
  // returns the key of the fitting label. The next statement shows that value.
  set_label(dialog, LOGDETAIL_NUMBER_ID, log_number_row(entry, text, sizeof text));
  set_item_text(dialog, LOGDETAIL_NUMBER_ID, text);
  if (disk)
    show_smart_list(dialog);
  else
    show_details(dialog, entry);
}

// The remote name is copied as it is, even if empty; an empty local name becomes "N/A".
void log_user_name(const log_record& entry, char* out, size_t size) {
  if (entry.remote_flag) {
    copy_bounded(out, size, entry.remote_user);
    return;
  }
  if (strnlen(entry.local_user, LOG_USER_NAME_SIZE) == 0) {
    std::snprintf(out, size, "N/A");
    return;
  }
  copy_bounded(out, size, entry.local_user);
}

void log_channel_text(char* out, size_t size, int channel) {
  if (channel_name(channel, out, size) != 0) std::snprintf(out, size, "N/A");
}

// Chooses what the last row shows. Each helper writes the value and returns the matching label
// key, so the two can't drift apart. The keys must be items of section "logdetail".
const char* log_number_row(const log_record& e, char* value, size_t size) {
  const auto channel = [&] {
    log_channel_text(value, size, static_cast<int>(e.channel));
    return "camno";
  };
  const auto disk = [&] {
    std::snprintf(value, size, "%u", e.disk_number);
    return "harddiskno";
  };
  const auto input = [&] {
    log_alarm_text(value, size, e.alarm_input, 0);
    return "alarminno";
  };
  const auto output = [&] {
    log_alarm_text(value, size, e.alarm_output, 1);
    return "alarmoutno";
  };
  // For these operations the channel field holds a kind, not a camera: for the transparent channel
  // codes 116 and 117, 1 shows "trans_type1" and 2 "trans_type2". Other numbers leave the value
  // empty.
  const auto by_channel = [&](const char* key, const char* first, const char* second) {
    std::snprintf(value, size, "%s", e.channel == 1 ? text_of_key(first) : (e.channel == 2 ? text_of_key(second) : ""));
    return key;
  };
  switch (e.major_type) {
    case LOG_MAJOR_ALARM: return e.minor_type == 1 ? input() : (e.minor_type == 2 ? output() : channel());
    case LOG_MAJOR_EXCEPTION: return one_of(e.minor_type, {35, 36}) ? disk() : channel();
    case LOG_MAJOR_OPERATION:
      // The minor type is tested before info_type, so a disk operation shows its disk number
      // whatever info_type says. What no test catches falls through to the channel.
      if (one_of(e.minor_type, {92, 106, 107, 108, 130, 142, 143, 144, 150, 151, 152, 154, 155, 156})) return disk();
      if (one_of(e.minor_type, {116, 117})) return by_channel("transchan", "trans_type1", "trans_type2");
      if (one_of(e.minor_type, {124, 125})) return by_channel("voicechan", "voicechan_type0", "voicechan_type1");
      if (one_of(e.minor_type, {98, 137})) return output();
      if (one_of(e.info_type, {100, 151, 0x20000025, 0x20000026})) return input();
      if (one_of(e.info_type, {101, 0x20000027, 0x20000028})) return output();
      return channel();
    case LOG_MAJOR_INFORMATION: return one_of(e.minor_type, {161, 162, 168, 182}) ? disk() : channel();
    default: return channel();
  }
}

// Blocks until the dialog is closed, and a normal close returns 0. No entry is passed in: the
// selection in LOGRESULT_PAGER_SLOT must be set beforehand.
int open_logdetail(HWND host) {
  DialogTemplate dialog = centred_dialog_template(kLogdetailSection, "win_logdetail");
  count_page_visit(main_output, kLogdetailVisit);
  return static_cast<int>(DialogBoxIndirectParam(&dialog, host, logdetail_proc, 0));
}
