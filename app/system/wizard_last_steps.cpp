// The wizard's disk-mode, disk, camera and record steps.
#include "system/wizard_last_steps.h"

#include <cstdio>
#include <vector>

#include "core/device/disk_list.h"
#include "core/device/ip_channels.h"
#include "core/device/outputs.h"
#include "core/pages/allday_record.h"
#include "core/pages/app_messages.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/disk_format.h"
#include "core/pages/disk_rows.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "lumgui/listview.h"
#include "system/control_styles.h"
#include "system/page_helpers.h"
#include "system/startup_wizard.h"

// Runs the last steps of the startup wizard, each a dialog with its own window procedure that
// builds its controls from the layout when it starts. Next opens the following step from the
// command handler, Previous goes through wizard_previous with the visit number of the step to
// return to, and Cancel asks before the wizard ends. The disk step also registers its window for
// device notices and shares a format request with the format dialog. The camera step depends on
// ipc_found_count, and the record step finishes the wizard.
int32_t ipc_found_count = 0;
Bitmap startrecord_handle_bitmap{};
Bitmap startrecord_track_bitmap{};

namespace {

constexpr int kNormalCursor = 0;
// Height of the strip at the bottom of the disk-mode step that its background fill leaves out.
constexpr int kBandHeight = 50;
// The first two are targets for wizard_previous; the last is counted when the disk step opens the
// format dialog.
constexpr int kNetworkStepVisit = 4, kDiskModeBackVisit = 6, kFormatVisit = 52;

bool disk_mode_offered() { return (disk_extra_flags() & EXTRA_DISK_MODE) != 0; }
// This flag works the other way round from the one above: a set bit means that initialising is not
// offered.
bool disk_init_offered() { return (disk_feature_flags() & FEATURE_NO_DISK_INIT) == 0; }

// Returns HWND_INVALID when the layout has no entry for the key, so a layout can leave a control
// out. Callers that use the handle must compare it with HWND_INVALID; a test for null would not
// catch this case.
HWND create_item(HWND step, const char* section, const char* key, const char* cls, DWORD style, int id) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return HWND_INVALID;
  return CreateWindowEx(cls, item->caption ? item->caption : "", style, 0, id, item->x, item->y, item->w, item->h, step,
                        0);
}

// Cancel has the same id in every step, while the ids of the other two buttons come from the
// caller.
void step_buttons(HWND step, const char* section, const char* previous, int previous_id, const char* next,
                  int next_id) {
  create_bottom_button(step, section, previous, previous_id, kPushButton);
  create_bottom_button(step, section, next, next_id, kPushButton);
  create_bottom_button(step, section, "cancel", DLG_ID_CANCEL, kPushButton);
}

// A control that the layout left out is not found, and the focus then stays where it is.
void focus_step_item(HWND step, int id) {
  if (const HWND control = GetDlgItem(step, id)) SetFocusChild(control);
}

void cancel_wizard(HWND step) {
  if (ask_leave_wizard(step)) end_startup_wizard();
}

// Keys 154 and 155 of a check list while it holds the step's focus.
void list_key(HWND step, int list_id, int key) {
  const HWND list = GetDlgItem(step, list_id);
  // Without the focus test the keys would change ticks while the user is on a button.
  if (!list || GetFocusChild(step) != list) return;
  // The first key acts on the selected row, the second on the check box in the header.
  if (key == kKeyToggle) toggle_selected_row_check(step, list, false);
  if (key == kKeyToggleAll) SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
}

LRESULT step_default(HWND step, int message, WPARAM wParam, LPARAM lParam) {
  return wizard_default(step, message, wParam, lParam);
}

// ---- Disk-mode step

void erase_startdiskmode_background(HWND step, HDC given, const Rect* update) {
  // Paints on the device context that came with the message, or gets one when it is null. Only one
  // obtained here is released at the end; the given one belongs to the sender.
  const HDC dc = given ? given : GetClientDC(step);
  if (!dc) return;
  if (update) {
    // Limits the painting to the area that needs it, after converting the rectangle to client
    // coordinates.
    const Rect clip = update_rect_in_client(step, *update);
    IncludeClipRect(dc, &clip);
  }
  Rect client{};
  GetClientRect(step, &client);
  SetBrushColor(dc, SystemInfo.background_pixel);
  // Starts at the top and stops kBandHeight short of the bottom: in a client area 600 high, rows 0
  // to 549 are filled and the last 50 are left alone.
  FillBox(dc, 0, 0, client.right - client.left, client.bottom - client.top - kBandHeight);
  if (!given) ReleaseDC(dc);
}

void start_startdiskmode(HWND step) {
  create_item(step, "startdiskmode", "enable", "button", kCheckBox, STARTDISKMODE_ENABLE);
  step_buttons(step, "startdiskmode", "prev", STARTDISKMODE_PREV, "next", STARTDISKMODE_NEXT);
  // The box starts ticked, so Next without any change leads to the disk step and not to the
  // restart question.
  SendDlgItemMessage(step, STARTDISKMODE_ENABLE, MSG_BTN_SET_CHECK, 1, 0);
  focus_step_item(step, STARTDISKMODE_NEXT);
}

// A ticked box goes on to the disk step. An unticked one needs a restart, so the user is asked
// first, and any answer but yes stays on this step.
void startdiskmode_next(HWND step) {
  if (SendDlgItemMessage(step, STARTDISKMODE_ENABLE, MSG_BTN_GET_CHECK, 0, 0) == 1) {
    enter_wizard_mode(main_output);
    open_startdisk(step);
    return;
  }
  // Set before the question appears, so it already holds while the box is open; the last line
  // takes it back when the restart is declined.
  SetPowerKeyDownFlag(1);
  if (ask_yes_no("startdiskmode", "param_reboot", step) == DLG_ID_YES) {
    // The flag stays set: the device restarts behind the hint.
    get_output_session(main_output);
    open_shutdownhint(step, 1);
    return;
  }
  SetPowerKeyDownFlag(0);
}

}  // namespace

// Start and command messages are handled and then still passed to DefaultWindowProc, while
// messages not named here go to step_default instead. The erase message ends here with 0, so no
// default handling follows the fill.
LRESULT startdiskmode_proc(HWND step, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_startdiskmode(step); break;
    case MSG_ITEM_COMMAND:
      switch (command_id(wParam)) {
        case STARTDISKMODE_NEXT: startdiskmode_next(step); break;
        case STARTDISKMODE_PREV: wizard_previous(step, kNetworkStepVisit); break;
        case DLG_ID_CANCEL: cancel_wizard(step); break;
        default: break;
      }
      break;
    case MSG_ERASE_BACKGROUND:
      erase_startdiskmode_background(step, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    default: return step_default(step, message, wParam, lParam);
  }
  return DefaultWindowProc(step, message, wParam, lParam);
}

namespace {

// ---- Disk step

bool first_disk(disk_info* out) {
  // Starts zeroed, so a query that writes nothing counts as no disk.
  disk_list_record disks{};
  disk_device.get_disk_list(&disks);
  // out is not touched in this case; callers must test the result before they use it.
  if (disks.count < 1) return false;
  *out = disks.disks[0];
  return true;
}

// Shows one row at most, for the first disk, and always leaves the header unticked when the list
// exists. With no disk the list stays empty.
void fill_startdisk_list(HWND step) {
  const HWND list = GetDlgItem(step, STARTDISK_LIST);
  if (!list) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  disk_info disk{};
  if (first_disk(&disk)) {
    // Row check boxes exist only to choose a disk for initialising, so they go when that is not
    // offered. The header box follows the same rule in create_startdisk_controls.
    const uint32_t flags = disk_init_offered() ? LVCF_CHECKBOX : 0;
    ListViewItemInfo item{};
    item.height = list_row_height(current_output);
    const LRESULT row = list_add_item(list, item, flags != 0);
    // Both 0 and -1 count as a failed insert, and no cells are written for them.
    if (row != 0 && row != -1) {
      char text[64];
      std::snprintf(text, sizeof text, "%d", disk_number_of(disk));
      set_disk_cell(list, row, 0, text, flags);
      SendMessage(list, MSG_LV_CLEAR_CHECK_BY_INDEX, 0, 0);
      disk_type_text(text, disk, sizeof text);
      set_disk_cell(list, row, 4, text);
      // The same helper serves refresh_startdisk_row, so a new row and a refreshed one show the
      // state alike.
      set_disk_state_cells(list, row, disk);
    }
  }
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
}

void create_startdisk_controls(HWND step) {
  if (const HWND list = create_item(step, "startdisk", "disklist", "ListView", kListStyle, STARTDISK_LIST);
      list != HWND_INVALID)
    SetNotificationCallback(list, ignore_notification);
  if (disk_init_offered()) create_item(step, "startdisk", "init", "button", kPushButton, STARTDISK_INIT);
  step_buttons(step, "startdisk", "previous", WIZARD_PREVIOUS_ID, "next", WIZARD_NEXT_ID);
  list_column_def columns[] = {{"listv_no", LVCOL_HEAD_CHECKBOX, nullptr},
                               {"listv_size", 0, nullptr},
                               {"listv_status", 0, nullptr},
                               {"listv_attr", 0, nullptr},
                               {"listv_type", 0, nullptr},
                               {"listv_free", 0, nullptr}};
  // Clears just the check box bit of the first column, which is why this table is not const.
  if (!disk_init_offered()) columns[0].style &= ~LVCOL_HEAD_CHECKBOX;
  fill_disk_list_columns(columns, step, STARTDISK_LIST, "startdisk");
}

// The controls come first because the fill looks the list up by its id. The window registers for
// device notices only after the list is filled. Both shared handles set here are reset when the
// step closes.
void start_startdisk(HWND step) {
  diskmenu_page = step;
  create_startdisk_controls(step);
  fill_startdisk_list(step);
  device_notice_window = step;
  focus_step_item(step, WIZARD_NEXT_ID);
}

// Builds a request for one disk at most. An unticked row and a disk that has gone both leave the
// count at 0 and end in the same hint.
void on_startdisk_init(HWND step) {
  disk_format_request_record request{};
  disk_info disk{};
  // The disk is read again at this point, so the read-only test and the number do not rest on what
  // the list showed earlier.
  if (SendDlgItemMessage(step, STARTDISK_LIST, MSG_LV_GET_CHECK_BY_INDEX, 0, 0) == 1 && first_disk(&disk)) {
    if (disk.read_only) {
      show_hint_box("disk_base", "readonlydisk", step, BOX_INFORMATION);
      return;
    }
    request.disk[0] = disk_number_of(disk);
    request.status[0] = 1;
    request.count = 1;
  }
  if (request.count == 0) {
    show_hint_box("disk_base", "diskselect", step, BOX_INFORMATION);
    return;
  }
  // open_format receives only the step, so the request, the owner and the kind travel through
  // shared variables and have to be set before the call.
  disk_format_request = request;
  count_page_visit(main_output, kFormatVisit);
  format_owner_window = step;
  format_kind = FORMAT_KIND_INIT;
  open_format(step);
  // Filling again shows the disk as it is after the dialog and drops the tick.
  fill_startdisk_list(step);
}

// Updates the state of the existing row and removes its tick. If no disk is found the row keeps
// its old text, but the header is still unticked.
void refresh_startdisk_row(HWND step, LRESULT row) {
  const HWND list = GetDlgItem(step, STARTDISK_LIST);
  disk_info disk{};
  if (first_disk(&disk)) {
    SendMessage(list, MSG_LV_CLEAR_CHECK, 0, row);
    set_disk_state_cells(list, row, disk);
  }
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
}

void on_startdisk_notice(HWND step, WPARAM number_minus_one, LPARAM kind) {
  // Kind 1 rebuilds the whole list; other kinds concern a single disk, which is looked up next.
  if (kind == 1) {
    fill_startdisk_list(step);
    return;
  }
  const int index = disk_index_of_number(static_cast<int>(number_minus_one));
  // A disk that is not found gives a negative index, and the notice is dropped.
  if (index < 0) return;
  const LRESULT row = SendDlgItemMessage(step, STARTDISK_LIST, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(index), 0);
  if (!row) return;
  // The step shows only the first disk.
  if (index == 0)
    refresh_startdisk_row(step, row);
  else
    SendDlgItemMessage(step, STARTDISK_LIST, MSG_LV_SET_HEADER_CHECK, 0, 0);
}

void startdisk_command(HWND step, int id) {
  switch (id) {
    case STARTDISK_INIT: on_startdisk_init(step); break;
    case WIZARD_NEXT_ID:
      enter_wizard_mode(current_output);
      open_startcamera(step);
      break;
    // The step before this one depends on the device: with the disk mode offered Previous uses
    // visit 6, otherwise it skips that step and uses 4.
    case WIZARD_PREVIOUS_ID: wizard_previous(step, disk_mode_offered() ? kDiskModeBackVisit : kNetworkStepVisit); break;
    case PAGE_ID_OK: end_startup_wizard(); break;
    case DLG_ID_CANCEL: cancel_wizard(step); break;
    default: break;
  }
}

}  // namespace

LRESULT startdisk_proc(HWND step, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_startdisk(step); break;
    case MSG_ITEM_COMMAND: startdisk_command(step, command_id(wParam)); break;
    case MSG_KEY_PRESSED:
      // The key is passed on after the list has had it, so the wizard's own key handling still
      // runs.
      list_key(step, STARTDISK_LIST, static_cast<int>(wParam));
      return step_default(step, message, wParam, lParam);
    case MSG_APP_DEVICE_NOTIFY: on_startdisk_notice(step, wParam, lParam); return 0;
    case MSG_CLOSE_REQUEST:
      // Both handles are reset before the dialog ends, so they do not keep naming a window that is
      // gone.
      device_notice_window = HWND_INVALID;
      diskmenu_page = HWND_INVALID;
      EndDialog(step, 0);
      return 0;
    default: return step_default(step, message, wParam, lParam);
  }
  return DefaultWindowProc(step, message, wParam, lParam);
}

namespace {

// ---- Camera step

void refresh_startcamera_list(HWND step) {
  const HWND list = GetDlgItem(step, STARTCAMERA_LIST);
  if (!list) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
}

// Uses the same condition as the early return in on_startcamera_add, so the button is off exactly
// when adding would do nothing.
void enable_add(HWND step) {
  SendDlgItemMessage(step, STARTCAMERA_ADD, MSG_SET_ENABLED, ipc_found_count > 0 ? 1 : 0, 0);
}

void create_startcamera_controls(HWND step) {
  if (const HWND list = create_item(step, "startcamera", "ipclist", "ListView", kListStyle, STARTCAMERA_LIST);
      list != HWND_INVALID)
    SetNotificationCallback(list, ignore_notification);
  // Created disabled; enable_add turns it on when the count of found cameras is above 0.
  create_item(step, "startcamera", "add", "button", kPushButton | STYLE_DISABLED, STARTCAMERA_ADD);
  create_item(step, "startcamera", "search", "button", kPushButton, STARTCAMERA_SEARCH);
  step_buttons(step, "startcamera", "previous", WIZARD_PREVIOUS_ID, "next", WIZARD_NEXT_ID);
  const list_column_def columns[] = {{"list_sipcno", LVCOL_HEAD_CHECKBOX, nullptr},
                                     {"list_sipcaddr", 0, nullptr},
                                     {"list_sipcchan", 0, nullptr},
                                     {"list_sipcmodel", 0, nullptr},
                                     {"list_sipcfactory", 0, nullptr},
                                     {"list_sipcmgport", 0, nullptr},
                                     {"list_sipcsub", 0, nullptr},
                                     {"list_sipcserial", 0, nullptr},
                                     {"list_sipcmac", 0, nullptr},
                                     {"list_sipcfirmware", 0, nullptr}};
  // The count comes from the table itself, so a new column needs no second change here.
  fill_list_columns(columns, static_cast<int>(std::size(columns)), step, STARTCAMERA_LIST, "startcamera");
}

void start_startcamera(HWND step) {
  create_startcamera_controls(step);
  refresh_startcamera_list(step);
  enable_add(step);
  focus_step_item(step, WIZARD_NEXT_ID);
}

void on_startcamera_search(HWND step) {
  SetCursor(GetSystemCursor(kBusyCursor));
  refresh_startcamera_list(step);
  enable_add(step);
  SetCursor(GetSystemCursor(kNormalCursor));
}

void on_startcamera_add(HWND step) {
  if (ipc_found_count <= 0) return;
  // Holds list positions, not handles. Rows 0 to ipc_found_count - 1 are asked for their tick;
  // with 4 found and the second and fourth ticked this holds 1 and 3.
  std::vector<int> checked;
  for (int row = 0; row < ipc_found_count; ++row)
    if (SendDlgItemMessage(step, STARTCAMERA_LIST, MSG_LV_GET_CHECK_BY_INDEX, static_cast<WPARAM>(row), 0) == 1)
      checked.push_back(row);
  if (checked.empty()) {
    show_hint_box("commons", "itemselect", step, BOX_INFORMATION);
    return;
  }
  // Every way out from here on has to put the normal cursor back, as the full-channel branch does
  // before its hint.
  SetCursor(GetSystemCursor(kBusyCursor));
  // Nothing is added here: the step only finds out whether a channel is free.
  for (size_t i = 0; i < checked.size(); ++i) {
    if (find_free_ip_channel(1) < 0) {
      SetCursor(GetSystemCursor(kNormalCursor));
      show_hint_box("cameraset", "addmax_hint", step, BOX_INFORMATION);
      return;
    }
  }
  SetCursor(GetSystemCursor(kNormalCursor));
}

void startcamera_command(HWND step, int id) {
  switch (id) {
    case STARTCAMERA_SEARCH: on_startcamera_search(step); break;
    case STARTCAMERA_ADD: on_startcamera_add(step); break;
    // open_startrecord enters wizard mode itself, so nothing has to precede this call, unlike Next
    // in the disk step.
    case WIZARD_NEXT_ID: open_startrecord(main_output, step); break;
    case WIZARD_PREVIOUS_ID: wizard_previous(step, STARTDISK_VISIT); break;
    case DLG_ID_CANCEL: cancel_wizard(step); break;
    default: break;
  }
}

}  // namespace

// Has no close handling of its own, since this step does not store its window in a shared handle
// as the disk step does.
LRESULT startcamera_proc(HWND step, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_startcamera(step); break;
    case MSG_ITEM_COMMAND: startcamera_command(step, command_id(wParam)); break;
    case MSG_KEY_PRESSED:
      list_key(step, STARTCAMERA_LIST, static_cast<int>(wParam));
      return step_default(step, message, wParam, lParam);
    default: return step_default(step, message, wParam, lParam);
  }
  return DefaultWindowProc(step, message, wParam, lParam);
}

namespace {

// ---- Record step

void on_startrecord_start(HWND step) {
  // Loads both bitmaps each time the step starts, before any of its controls exist.
  GetLayoutBitmap("startrecord", "handle_bmp", &startrecord_handle_bitmap);
  GetLayoutBitmap("startrecord", "handle_bg_bmp", &startrecord_track_bitmap);
  // Each asks, then sets every channel recording all day: a command with
  // no state of its own, so a push button that names it.
  create_item(step, "startrecord", "allday_time", "button", kPushButton, STARTRECORD_TIMING);
  create_item(step, "startrecord", "allday_motion", "button", kPushButton, STARTRECORD_MOTION);
  step_buttons(step, "startrecord", "previous", WIZARD_PREVIOUS_ID, "ok", PAGE_ID_OK);
  focus_step_item(step, WIZARD_PREVIOUS_ID);
}

// The two recording commands act on current_output and leave the step open, so the user can still
// go back or finish. OK ends the wizard at once, while Cancel asks first.
void startrecord_command(HWND step, int id) {
  switch (id) {
    case STARTRECORD_TIMING: start_allday_timing_record(step, current_output); break;
    case STARTRECORD_MOTION: start_allday_motion_record(step, current_output); break;
    case PAGE_ID_OK: end_startup_wizard(); break;
    case WIZARD_PREVIOUS_ID: wizard_previous(step, STARTCAMERA_VISIT); break;
    case DLG_ID_CANCEL: cancel_wizard(step); break;
    default: break;
  }
}

}  // namespace

// Needs no key case, because this step has no check list.
LRESULT startrecord_proc(HWND step, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: on_startrecord_start(step); break;
    case MSG_ITEM_COMMAND: startrecord_command(step, command_id(wParam)); break;
    default: return step_default(step, message, wParam, lParam);
  }
  return DefaultWindowProc(step, message, wParam, lParam);
}

namespace {

int run_step(const char* section, const char* win_key, HWND host, WNDPROC proc, int visit) {
  return run_wizard_step(section, win_key, host, proc, visit);
}

}  // namespace

int open_startdiskmode(HWND host) {
  return run_step("startdiskmode", "win_startdiskmode", host, startdiskmode_proc, STARTDISKMODE_VISIT);
}

// STARTDISK_VISIT is also what Previous in the camera step passes to wizard_previous; the camera
// and record steps are paired in the same way.
int open_startdisk(HWND host) { return run_step("startdisk", "win_startdisk", host, startdisk_proc, STARTDISK_VISIT); }

int open_startcamera(HWND host) {
  return run_step("startcamera", "win_startcamera", host, startcamera_proc, STARTCAMERA_VISIT);
}

int open_startrecord(int output, HWND host) {
  // The output is used only to enter wizard mode, which has to happen before the dialog runs; the
  // step's commands themselves use current_output.
  enter_wizard_mode(output);
  return run_step("startrecord", "win_startrecord", host, startrecord_proc, STARTRECORD_VISIT);
}
