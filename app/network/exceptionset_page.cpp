/*
 * Builds the exception tab, which edits the actions and alarm outputs of one exception type at a
 * time, and the modal list that chooses which events are hidden. The type box yields a code, and
 * slot code - 1 of a linkage table holds that type's settings. Choosing another type stores the
 * controls in the old slot before showing the new one, so apply only has to store the type on
 * screen. Creating the tab zeroes both the linkage table and the hidden flags. The event list
 * reads those flags only if the output's use flag was set before it opened.
 */
#include "network/exceptionset_page.h"

#include <cstdio>
#include <cstring>

#include "core/device/device.h"
#include "core/device/device_options.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "lumgui/listview.h"
#include "network/copyalarm_dialogs.h"
#include "network/dialog_items.h"
#include "network/handle_button.h"
#include "network/handleset_dialog.h"
#include "network/network_pages.h"

// Indexed by type code - 1, so "hdfull", code 1, is slot 0 and "exception_spareclient", code 18,
// is slot 17.
alarm_linkage exception_linkage[32] = {};
// The type whose linkage the controls hold. While change_type runs, the type box is already one
// step ahead of it.
int32_t exceptionset_current_type = 1;
// Indexed by event code without an offset; nonzero means hidden.
uint8_t eventset_hidden[32] = {};
// One flag per output. Only the value 1 makes the event list honour eventset_hidden; otherwise
// every listed event starts checked.
uint32_t eventset_use_hidden[4] = {};

namespace {

constexpr char kExceptionsetSection[] = "exceptionset";
constexpr uint32_t kPictureFeature = 0x80;

// Which device lists a type: always, with analog channels, or with analog
// channels and the video-mismatch flag; never.
enum class Shown { kAlways, kAnalog, kMismatch, kNever };

struct TypeRow {
  // The two tables number the same condition differently: a full disk is 1 among the exception
  // types and 0 among the events. A code from one table must not be used with the other's array.
  int code;
  const char* key;
  const char* key_nopic;  // without the picture features; null: the same
  Shown shown;
};

// Codes have gaps, so a row's place in this table is not its code. A code from 1 to 32 owns a slot
// in exception_linkage.
const TypeRow kExceptionTypes[] = {
    {EXCEPTION_TYPE_ALL, "typeall", nullptr, Shown::kAlways},
    {1, "hdfull", nullptr, Shown::kAlways},
    {2, "hderror", nullptr, Shown::kAlways},
    {3, "netbroken", nullptr, Shown::kAlways},
    {4, "ipconflict", nullptr, Shown::kAlways},
    {5, "illegalaccess", nullptr, Shown::kAlways},
    {6, "viexception", nullptr, Shown::kAnalog},
    {7, "vidismatch", nullptr, Shown::kMismatch},
    {13, "recerror", "recerror_nopic", Shown::kAlways},
    {18, "exception_spareclient", nullptr, Shown::kAlways},
};

// Codes index eventset_hidden directly and so must stay below 32. The captions come from the
// "alarmexception" layout section, not from the event dialog's own.
const TypeRow kEventTypes[] = {
    {0, "event_hdfull", nullptr, Shown::kAlways},
    {1, "event_hderror", nullptr, Shown::kAlways},
    {2, "event_netbroken", nullptr, Shown::kAlways},
    {3, "event_ipconflict", nullptr, Shown::kAlways},
    {4, "event_illegalaccess", nullptr, Shown::kAlways},
    {5, "event_viexception", nullptr, Shown::kAnalog},
    {6, "event_vidismatch", nullptr, Shown::kMismatch},
    {7, "event_loss", nullptr, Shown::kAlways},
    {9, "event_alarmin", nullptr, Shown::kAlways},
    {10, "event_tamper", nullptr, Shown::kAlways},
    {11, "event_motion", nullptr, Shown::kAlways},
    {12, "event_record_except", "event_record_except_nopic", Shown::kAlways},
    {13, "event_ipcconflict", nullptr, Shown::kAlways},
    {15, "event_array_except", nullptr, Shown::kAlways},
    {16, "event_temperature", nullptr, Shown::kAlways},
    {17, "event_spareclient_except", nullptr, Shown::kAlways},
    {18, "event_vqd_except", nullptr, Shown::kNever},
    {19, "event_vca_except", nullptr, Shown::kAlways},
    {20, "event_ipc_sub_except", nullptr, Shown::kAlways},
};

struct ExceptionActionBox {
  const char* key;
  int id;
  uint32_t bit;
};
// Shared by creating, showing and reading the boxes, so a new row here takes part in all three.
const ExceptionActionBox kActions[] = {{"audio", EXCEPTIONSET_AUDIO_ID, LINK_AUDIO},
                                       {"exupload", EXCEPTIONSET_UPLOAD_ID, LINK_CENTRE},
                                       {"email", EXCEPTIONSET_EMAIL_ID, LINK_EMAIL},
                                       {"alarmout", EXCEPTIONSET_ALARMOUT_ID, LINK_TRIGGER}};

handle_button_pictures pictures;

bool listed(Shown shown) {
  // The mismatch flag alone is not enough: a device without analog channels does not list the type
  // even when the flag is set.
  const bool analog = device_caps.analog_channels > 0;
  switch (shown) {
    case Shown::kAlways: return true;
    case Shown::kAnalog: return analog;
    // The video-mismatch flag of the capability record.
    case Shown::kMismatch: return analog && device_caps.field_4 != 0;
    case Shown::kNever: return false;
  }
  return false;
}
const char* key_of(const TypeRow& row) {
  // Only a row with a second key can change. "recerror" becomes "recerror_nopic" when the feature
  // bit is clear, while "hdfull" stays the same either way.
  return row.key_nopic && !(device_caps.features & kPictureFeature) ? row.key_nopic : row.key;
}

int exceptionset_item_height(const char* key) {
  const ControlLayout* item = layout_item(kExceptionsetSection, key);
  // An item without a layout entry takes no room, so it adds nothing to the shift in
  // create_controls.
  return item ? item->h : 0;
}

// A check-list row of the list's current output in white; the row or 0.
LRESULT add_check_row(HWND list, int position, int count, const char (*texts)[128]) {
  ListViewItemInfo item{};
  // Callers pass an output number or an event code here, which lets a row be identified later
  // without relying on its index.
  item.position = position;
  item.height = list_row_height(current_output);
  item.flags = LVCF_CHECKBOX;
  const LRESULT row = SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
  // Both failure values become 0, so callers need a single test.
  if (row == -1 || row == 0) return 0;
  for (int column = 0; column < count; ++column) {
    ListViewSubItemInfo cell{};
    cell.flags = column == 0 ? LVCF_CHECKBOX : 0;
    cell.column = column;
    cell.text = const_cast<char*>(texts[column]);
    cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
    SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  }
  return row;
}

// ---- exception tab ---------------------------------------------------------

void create_exception_row(HWND tab, const char* key, int id, int shift, DWORD ex) {
  const ControlLayout* item = layout_item(kExceptionsetSection, key);
  if (!item) return;
  create_labelled_control(item->w, ex, "button", item->caption, kCheckBox, id, item->x, item->y - shift, item->h, tab,
                          0);
}

// The exception rows are as wide as the other system pages' rows; their
// labels are longer, so they take more of the row than the others do.
constexpr int kExceptionLabelTenths = 4;

void create_controls(HWND tab) {
  // Has to stand before the first labelled control and lives until the function returns, so all of
  // the tab's labels get the same width.
  const ScopedLabelWidth wider_labels(kExceptionLabelTenths);
  const bool hint = has_event_hint_option();
  // Without the event hint option its two rows are not created, and the rows below move up by
  // their heights. With heights of 40 and 40, a row laid out at y 300 is placed at 220. The bottom
  // buttons do not move.
  const int shift = hint ? 0 : exceptionset_item_height("eventhint") + exceptionset_item_height("eventset");
  create_bottom_button(tab, kExceptionsetSection, "base_apply", PAGE_ID_APPLY, kApplyButton, kScaled);
  create_bottom_button(tab, kExceptionsetSection, "base_close", PAGE_ID_CLOSE, kPushButton, kScaled);
  if (hint) {
    create_exception_row(tab, "eventhint", EXCEPTIONSET_EVENTHINT_ID, 0, 0x510001);
    create_handle_button(tab, kExceptionsetSection, "eventset", EXCEPTIONSET_EVENTSET_ID, &pictures, kScaled);
  }
  // When the hint row is absent, this row comes first and takes the extended style that the hint
  // row would have had.
  if (const ControlLayout* item = layout_item(kExceptionsetSection, "type"))
    create_labelled_control(item->w, hint ? kScaled : 0x510001, "combobox", item->caption, 0x4800000B,
                            EXCEPTIONSET_TYPE_ID, item->x, item->y - shift, item->h, tab, 0);
  for (const ExceptionActionBox& box : kActions)
    create_exception_row(tab, box.key, box.id, shift, box.id == EXCEPTIONSET_ALARMOUT_ID ? 0x580010 : kScaled);
  if (const ControlLayout* item = layout_item(kExceptionsetSection, "outputlist")) {
    const HWND list = CreateWindowEx("ListView", "List View", kListStyle, kScaled, EXCEPTIONSET_OUTPUT_LIST_ID, item->x,
                                     item->y - shift, item->w, item->h, tab, 0);
    if (list != HWND_INVALID) {
      // A click on a row's check enables apply here; keys reach the same result through
      // list_check_key.
      SetNotificationCallback(list, enable_apply_on_list_check);
      const list_column_def columns[] = {{"list_ipaddr", 16, nullptr}, {"list_alarmname", 0, nullptr}};
      fill_list_columns(columns, 2, tab, EXCEPTIONSET_OUTPUT_LIST_ID, kExceptionsetSection);
    }
  }
}

// Bit n of outputs stands for output n + 1. With three outputs and the value 5, rows 1 and 3 are
// checked, row 2 is not, and the heading stays clear.
void fill_exception_output_list(HWND tab, uint32_t outputs) {
  const HWND list = GetDlgItem(tab, EXCEPTIONSET_OUTPUT_LIST_ID);
  if (!list) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  // Stays true only if no output is found off, so a device without outputs ends with the heading
  // checked.
  bool all = true;
  for (int n = 0; n < device_caps.alarm_outputs; ++n) {
    char texts[2][128] = {};
    format_local_alarm_name(texts[0], 80, 1, n + 1);
    const LRESULT row = add_check_row(list, n + 1, 2, texts);
    // The mask has 32 bits. Testing n first keeps the shift within its width, and outputs beyond
    // 32 read as off.
    const bool on = n < 32 && (outputs >> n & 1);
    if (row && on) SendMessage(list, MSG_LV_SET_CHECK, 0, row);
    all = all && on;
  }
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, all ? 1 : 0, 0);
}

void show_linkage(HWND tab, const alarm_linkage& linkage) {
  const uint32_t actions = linkage_actions(linkage);
  // The boxes are set first because the list's visibility is then read back from the alarm output
  // box.
  for (const ExceptionActionBox& box : kActions) set_item_check(tab, box.id, actions & box.bit);
  // Filled even when the list stays hidden, so ticking the box later reveals this type's outputs
  // and not those of the type shown before.
  fill_exception_output_list(tab, linkage_outputs(linkage));
  show_item(tab, EXCEPTIONSET_OUTPUT_LIST_ID, item_checked(tab, EXCEPTIONSET_ALARMOUT_ID));
}

alarm_linkage read_linkage(HWND tab) {
  // Starts from zero and not from the stored linkage, so the result holds only what the four boxes
  // and the output list express.
  alarm_linkage linkage{};
  uint32_t actions = 0;
  for (const ExceptionActionBox& box : kActions)
    if (item_checked(tab, box.id)) actions |= box.bit;
  set_linkage_actions(linkage, actions);
  uint64_t mask = 0;
  // With the box clear the mask stays 0, even if rows in the hidden list are still checked.
  // Storing the linkage then drops that choice of outputs.
  if (item_checked(tab, EXCEPTIONSET_ALARMOUT_ID))
    if (const HWND list = GetDlgItem(tab, EXCEPTIONSET_OUTPUT_LIST_ID))
      get_checked_alarmout_mask(nullptr, nullptr, &mask, list);
  set_linkage_outputs(linkage, static_cast<uint32_t>(mask));
  return linkage;
}

void enable_upload(HWND tab, int type) {
  // Types 3 and 4 are "netbroken" and "ipconflict"; the upload box is disabled for them and
  // enabled for the rest.
  enable_labelled_control(tab, type == 3 || type == 4 ? 0 : 1, EXCEPTIONSET_UPLOAD_ID);
}

void exceptionset_fill(HWND tab) {
  // The same condition as in create_controls, so these controls are touched only on devices where
  // they were created.
  if (has_event_hint_option()) {
    DeviceInfo info{};
    get_device_info(&info);
    set_item_check(tab, EXCEPTIONSET_EVENTHINT_ID, info.event_hint_enable != 0);
    enable_labelled_control(tab, info.event_hint_enable ? 1 : 0, EXCEPTIONSET_EVENTSET_ID);
  }
  send_item(tab, EXCEPTIONSET_TYPE_ID, MSG_CB_RESET_CONTENT);
  for (const TypeRow& row : kExceptionTypes) {
    if (!listed(row.shown)) continue;
    const char* text = layout_caption(kExceptionsetSection, key_of(row));
    // The code is stored as the entry's value, so reading the box gives a code whichever rows were
    // skipped. After "vidismatch", 7, the next value is 13.
    send_item(tab, EXCEPTIONSET_TYPE_ID, MSG_CB_ADD_STRING, static_cast<WPARAM>(row.code),
              reinterpret_cast<LPARAM>(text ? text : ""));
  }
  send_item(tab, EXCEPTIONSET_TYPE_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(exceptionset_current_type));
  // Indexes without a range check and so relies on a current type from 1 to 32;
  // create_exceptionset_tab sets it to 1 beforehand.
  show_linkage(tab, exception_linkage[exceptionset_current_type - 1]);
  enable_upload(tab, exceptionset_current_type);
}

void create_exceptionset_tab(HWND tab) {
  // Loaded before the controls, because the handle button is given a pointer to these pictures.
  load_handle_pictures(kExceptionsetSection, &pictures);
  // Both tables must be cleared before exceptionset_fill, which shows a slot of the second one.
  // Each new tab thus starts with no event hidden and no action set.
  std::memset(eventset_hidden, 0, sizeof eventset_hidden);
  std::memset(exception_linkage, 0, sizeof exception_linkage);
  exceptionset_current_type = 1;
  create_controls(tab);
  exceptionset_fill(tab);
}

// Matches the 32 slots of exception_linkage; code that indexes with type - 1 tests this first when
// the type comes from the box or a table.
bool valid_type(int type) { return type >= 1 && type <= 32; }

void change_type(HWND tab) {
  const int type = static_cast<int>(send_item(tab, EXCEPTIONSET_TYPE_ID, MSG_CB_GET_CUR_VALUE));
  // The controls still show the old type here, so they must be stored before the current type
  // changes. Going from 1 to 5 writes slot 0 and then shows slot 4.
  if (valid_type(exceptionset_current_type)) exception_linkage[exceptionset_current_type - 1] = read_linkage(tab);
  exceptionset_current_type = type;
  enable_upload(tab, type);
  // A code outside the range has no slot to load, so the controls keep what they showed.
  if (valid_type(type)) show_linkage(tab, exception_linkage[type - 1]);
  enable_apply_button(tab);
}

void apply(HWND tab) {
  if (has_event_hint_option()) {
    // The whole record is written back, so it is refreshed first; otherwise stale values of other
    // fields would be written with the hint switch.
    refresh_app_device_info();
    app_device_info.event_hint_enable = item_checked(tab, EXCEPTIONSET_EVENTHINT_ID) ? 1 : 0;
    set_device_info(&app_device_info);
  }
  const alarm_linkage linkage = read_linkage(tab);
  if (exceptionset_current_type == EXCEPTION_TYPE_ALL) {
    // Walks the whole table, including types this device does not list, and gives each valid one
    // the linkage on screen.
    for (const TypeRow& row : kExceptionTypes)
      if (valid_type(row.code)) exception_linkage[row.code - 1] = linkage;
  } else if (valid_type(exceptionset_current_type)) {
    exception_linkage[exceptionset_current_type - 1] = linkage;
  }
  enable_child(tab, PAGE_ID_APPLY, false);
}

void exceptionset_command(HWND tab, int id, int code) {
  switch (id) {
    case EXCEPTIONSET_EVENTHINT_ID:
      // The event button follows the box at once, without waiting for apply.
      enable_labelled_control(tab, item_checked(tab, id) ? 1 : 0, EXCEPTIONSET_EVENTSET_ID);
      enable_apply_button(tab);
      break;
    case EXCEPTIONSET_EVENTSET_ID:
      if (code != 0) break;
      // The system menu is disabled while the event list is open and enabled again only after
      // open_eventset returns.
      EnableWindow(systemmenu_window, 0);
      // Set before opening, because fill_eventset_list reads the use flags while the dialog
      // starts.
      eventset_use_hidden[main_output] = 1;
      open_eventset(tab);
      EnableWindow(systemmenu_window, 1);
      // Runs after OK and after Cancel alike, since open_eventset returns 0 for both.
      enable_apply_button(tab);
      break;
    case EXCEPTIONSET_TYPE_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) change_type(tab);
      break;
    case EXCEPTIONSET_AUDIO_ID:
    case EXCEPTIONSET_UPLOAD_ID:
    case EXCEPTIONSET_EMAIL_ID: enable_apply_button(tab); break;
    case EXCEPTIONSET_ALARMOUT_ID:
      // Only the visibility changes; the rows keep their checks if the box is cleared and ticked
      // again before the type changes.
      show_item(tab, EXCEPTIONSET_OUTPUT_LIST_ID, item_checked(tab, id));
      enable_apply_button(tab);
      break;
    case PAGE_ID_APPLY: apply(tab); break;
    case PAGE_ID_CLOSE: SendMessage(systemmenu_window, MSG_CLOSE_REQUEST, 0, 0); break;
    default: break;
  }
}

void build_tab(HWND page) {
  const ControlLayout* item = layout_item(kExceptionsetSection, "tab_exceptionset");
  if (!item) return;
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x08000002, 0, PAGE_PROPSHEET_ID, item->x, item->y, item->w, item->h, page, 0);
  if (sheet == HWND_INVALID) return;
  add_layout_tab(sheet, kExceptionsetSection, "tab_exceptionset_base", exceptionset_base_proc);
  // The tab is activated only after it has been added; before that there is no page at index 0.
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

const menu_page_kind kExceptionsetSystemPage{&systemmenu_page, systemmenu_page_tab_key, destroy_systemmenu_page};

// ---- event list ------------------------------------------------------------

constexpr char kEventSection[] = "eventset";

void fill_eventset_list(HWND dialog) {
  const HWND list = GetDlgItem(dialog, EVENTSET_LIST_ID);
  if (!list) return;
  // The flag array has four entries, so an output number outside 0 to 3 falls back to the first.
  const int output = current_output >= 0 && current_output < 4 ? current_output : 0;
  const bool use_hidden = eventset_use_hidden[output] == 1;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  // Refreshing stays off while rows are added and checked; the resume call after the loop must
  // always be reached.
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  bool all = true;
  for (const TypeRow& type : kEventTypes) {
    if (!listed(type.shown)) continue;
    char text[1][128] = {};
    const char* caption = layout_caption("alarmexception", key_of(type));
    std::snprintf(text[0], sizeof text[0], "%s", caption ? caption : "");
    const LRESULT row = add_check_row(list, type.code, 1, text);
    // With flags in use and code 9 hidden, "event_alarmin" stays unchecked and the heading ends up
    // clear. A hidden event that is not listed does not affect the heading.
    if (use_hidden && eventset_hidden[type.code])
      all = false;
    else if (row)
      SendMessage(list, MSG_LV_SET_CHECK, 0, row);
  }
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, all ? 1 : 0, 0);
}

void start_eventset(HWND dialog) {
  const HWND list = create_item_control(dialog, kEventSection, "listview", "ListView", kListStyle, EVENTSET_LIST_ID);
  if (list != HWND_INVALID) {
    SetWindowText(list, "List View");
    ControlLayout* title = nullptr;
    // The list gets its only column here; the heading's width and text come from the layout entry.
    if (GetControlLayout(kEventSection, "eventset_event", &title) && title) {
      ListViewColumnInfo column{};
      column.width = title->w;
      column.heading = title->caption ? title->caption : const_cast<char*>("");
      column.flags = LVCOL_HEAD_CHECKBOX;
      SendMessage(list, MSG_LV_ADD_COLUMN, 0, reinterpret_cast<LPARAM>(&column));
    }
  }
  create_bottom_button(dialog, kEventSection, "ok", PAGE_ID_OK, kPushButton);
  const HWND cancel = create_bottom_button(dialog, kEventSection, "cancel", DLG_ID_CANCEL, kPushButton);
  if (cancel != HWND_INVALID) SetFocusChild(cancel);
  // Comes last because the rows need the list and its column.
  fill_eventset_list(dialog);
}

// Stores the opposite of the checks: a checked event gets 0, an unchecked one 1. The table changes
// on OK, before the tab's own apply.
void eventset_ok(HWND dialog) {
  // Events without a row keep 0, so an event this device does not list is never left hidden by OK.
  uint8_t flags[32] = {};
  const HWND list = GetDlgItem(dialog, EVENTSET_LIST_ID);
  const int rows = list ? static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0)) : 0;
  for (int i = 0; i < rows; ++i) {
    const LRESULT row = SendMessage(list, MSG_LV_GET_ITEM_BY_INDEX, static_cast<WPARAM>(i), 0);
    // The index finds the row and its position gives the event code. They differ as soon as a code
    // is skipped: "event_alarmin" has code 9 but follows directly after code 7.
    const int code = static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_POSITION, static_cast<WPARAM>(i), 0));
    if (row && code >= 0 && code < 32) flags[code] = SendMessage(list, MSG_LV_GET_CHECK, 0, row) == 1 ? 0 : 1;
  }
  // Replaces the table in one step after every row has been read.
  std::memcpy(eventset_hidden, flags, sizeof flags);
  SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

}  // namespace

HWND open_exceptionset(HWND menu) {
  return open_param_systemmenu_page(kExceptionsetSection, "win_exceptionset", menu, exceptionset_proc,
                                    EXCEPTIONSET_VISIT);
}

LRESULT exceptionset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return menu_page_proc(page, message, wParam, lParam, build_tab, kExceptionsetSystemPage);
}

LRESULT exceptionset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  // A key the output list has used stops here, while other keys go on to the shared tab handler.
  if (message == MSG_KEY_PRESSED && list_check_key(tab, EXCEPTIONSET_OUTPUT_LIST_ID, static_cast<int>(wParam)))
    return 0;
  return record_tab_proc(tab, message, wParam, lParam, create_exceptionset_tab, exceptionset_command, nullptr);
}

int open_eventset(HWND owner) {
  DialogTemplate dialog = centred_dialog_template(kEventSection, "win_eventset");
  // Counted on opening, whichever button closes the dialog.
  count_page_visit(current_output, EVENTSET_VISIT);
  DialogBoxIndirectParam(&dialog, owner, eventset_proc, 0);
  return 0;
}

LRESULT eventset_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  // The result is ignored, so unlike on the tab a used key still reaches the shared dialog
  // handler.
  if (message == MSG_KEY_PRESSED) list_check_key(dialog, EVENTSET_LIST_ID, static_cast<int>(wParam));
  // OK is handled before the shared handler can see it, because the checks must be read while the
  // list still exists. The low 16 bits of wParam carry the control's id.
  if (message == MSG_ITEM_COMMAND && (wParam & 0xFFFF) == PAGE_ID_OK) {
    eventset_ok(dialog);
    return 0;
  }
  return record_dialog_proc(dialog, message, wParam, lParam, start_eventset, [](HWND d, int id, int) {
    if (id == DLG_ID_CANCEL) SendMessage(d, MSG_CLOSE_REQUEST, 0, 0);
  });
}
