/*
 * Runs the search pages of the export menu for record files, events and pictures. Opening a page
 * hands a PageKind to page_proc, which builds a sheet with one tab; the tab's own procedure passes
 * most messages to the shared tab_proc, which creates the controls and dispatches their commands.
 * The search button leads to run_search, which checks the time range, lets the page's store
 * function copy the controls into the search condition, and opens the searching dialog over the
 * disabled menu. Grid bottoms and the shown event type are file-level state, set while a tab is
 * built and read when it is painted. export_error_text stands apart and turns a result code into a
 * caption and a style.
 */
#include "playback/search_pages.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "core/device/capabilities.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/device/settings_getters.h"
#include "core/device/smart_condition.h"
#include "core/pages/caption_format.h"
#include "core/pages/channel_grid.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_layout.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "core/pages/search_fields.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "lumgui/scrolled.h"
#include "playback/playback_common.h"
#include "playback/searching_dialog.h"

// The conditions of the latest record and picture search. gen_store and pic_store reset them
// before filling, so nothing of an earlier search survives; the event page fills
// event_search_condition instead.
record_search_condition record_condition{};
picture_search_condition picture_condition{};

namespace {

constexpr DWORD kPageStyle = STYLE_VISIBLE;
constexpr int kCheckBoxStyle = 0x48000003;
// The labelled fields' extended style: the scaling bits of the layout.
constexpr DWORD kLabelledExStyle = 0x590000;
constexpr int kTimeFromId = 4642;
constexpr int kTimeToId = 4645;
// Values of the event type combobox, not control ids; event_store narrows them to 16 bits, which
// these fit.
constexpr int kEventMotion = 4099;
constexpr int kEventVca = 4104;
// Inclusive id ranges of the event page's two grids. show_event_group shows or hides each range as
// a block, so a grid control with an id outside its range would stay visible under another event
// type.
constexpr int kGridFirst = 4176, kGridLast = 4255;
constexpr int kVcaGridFirst = 8273, kVcaGridLast = 8351;

// Describes one search page. A window keeps a pointer to its PageKind for as long as it lives, and
// page_proc compares that pointer by address, so instances must be constants with static lifetime.
struct PageKind {
  const char* section;
  const char* window_key;
  const char* tab_key;
  const char* tab_caption_key;
  int visit_id;
  int search_kind;
  WNDPROC tab_proc;
};

// In these tables each text key is paired with the value its combobox entry carries. Selection and
// reading go by that value and not by position, so entries may be left out or reordered without
// changing what a search stores.
const value_key_item kRecordModes[] = {{"rec_mode_normal", 0}, {"rec_mode_drawframe", 3}};
const value_key_item kRecordTypes[] = {
    {"recordtype_time", 0},        {"recordtype_motion", 1},       {"recordtype_alarm", 2},
    {"recordtype_motionalarm", 3}, {"recordtype_motion_alarm", 4}, {"recordtype_command", 5},
    {"recordtype_manual", 6},      {"recordtype_vcadetection", 9}, {"recordall", 255},
};
const value_key_item kFileStatus[] = {{"file_status_unlock", 0}, {"file_status_lock", 1}, {"file_status_all", 255}};
const value_key_item kRuleTypes[] = {
    {"rule_type_all", 0},          {"rule_type_crossline", 1},      {"rule_type_invade", 2},
    {"rule_type_audioexp", 3},     {"rule_type_soundintensity", 4}, {"rule_type_face", 5},
    {"rule_type_virtualfocus", 6}, {"rule_type_scenechange", 7},
};
const value_key_item kPictureTypes[] = {
    {"recordtype_time", 0},         {"recordtype_motion", 1},
    {"recordtype_alarm", 2},        {"recordtype_motionalarm", 3},
    {"recordtype_motion_alarm", 4}, {"recordtype_manual", 6},
    {"recordtype_vcadetection", 9}, {"recordtype_snapshot", 10},
    {"recordtype_playsnap", 11},    {"recordall", 255},
};

bool draw_frame_feature() { return device_caps.features & kFeatureDrawFrame; }

// Entries whose key has a 'typecfg' text and that the filter lets through.
template <size_t N>
void fill_table(HWND page, int id, const value_key_item (&table)[N], bool (*offered)(int value)) {
  // A missing combobox is normal: the record mode one is created only with the draw-frame feature,
  // yet gen_created fills it regardless.
  const HWND combo = GetDlgItem(page, id);
  if (!combo) return;
  SendMessage(combo, MSG_CB_RESET_CONTENT, 0, 0);
  for (const value_key_item& entry : table) {
    const char* text = layout_caption("typecfg", entry.key_or_name);
    if (!text || (offered && !offered(entry.value))) continue;
    SendMessage(combo, MSG_CB_ADD_STRING, static_cast<WPARAM>(entry.value), reinterpret_cast<LPARAM>(text));
  }
}

// on starts at 0, so a type counts as not offered when get_event_cap leaves it untouched.
bool record_type_offered(int value) {
  int on = 0;
  get_event_cap(value, &on);
  return on != 0;
}
bool record_mode_offered(int value) { return value != 3 || draw_frame_feature(); }
// Value 9, the VCA detection type, is dropped when the device has no live tiles.
bool picture_type_offered(int value) { return value != 9 || device_caps.max_live_tiles != 0; }

// missing is returned only when the control does not exist. The value of an existing combobox is
// passed on as it is, so callers see whatever the toolkit reports for an empty selection.
int search_combo_value(HWND page, int id, int missing) {
  const HWND combo = GetDlgItem(page, id);
  if (!combo) return missing;
  return static_cast<int>(SendMessage(combo, MSG_CB_GET_CUR_VALUE, 0, 0));
}

void set_combo_value(HWND page, int id, int value) { SendDlgItemMessage(page, id, MSG_CB_SET_CUR_VALUE, value, 0); }

HWND search_menu() { return exportmenu_window; }

// Time rows and their start values.
void create_time_rows(HWND page, const char* section) {
  // The last field is 1 for the start row and 0 for the end row, the same numbers
  // get_datetime_from_row is given to read them back. A row whose title has no layout item is not
  // created.
  const datetime_row_desc from{page, section, "starttime_date", "starttime_time", 0, 0x500000, 1};
  const datetime_row_desc to{page, section, "endtime_date", "endtime_time", 0, 0x500000, 0};
  if (const ControlLayout* item = layout_item(section, "starttime_title"))
    create_datetime_row(&from, "starttime_title", item->y);
  if (const ControlLayout* item = layout_item(section, "endtime_title"))
    create_datetime_row(&to, "endtime_title", item->y);
}

void load_time_rows(HWND page) {
  setup_time_control(page, kTimeFromId);
  setup_time_control(page, kTimeToId);
}

// Returns the y under the grid in layout units. Callers keep it to place the next control and to
// size the channel frame. base shifts the control ids, which lets two grids share one tab.
int create_grid(HWND page, const char* section, const char* all_ip, const char* all_analog, const char* area, int kind,
                int base, uint32_t right) {
  const channel_grid_desc grid{section, all_ip, page, all_analog, area, kCheckBoxStyle, 0, right, 8, kind, base};
  return create_channel_grid(&grid);
}

int grid_kind() { return output_copy(output_user_index, main_output) != 0 ? 1 : 0; }

void create_bottom_buttons(HWND tab, const char* section, int search_id, int close_id) {
  create_bottom_button(tab, section, "search", search_id, kButtonStyle, kBottomButtonExStyle);
  create_bottom_button(tab, section, "close", close_id, kButtonStyle, kBottomButtonExStyle);
}

// The channel frame of the page: left, top and width from the item, the
// bottom 8 pixels under the grid.
void draw_channel_frame(HWND tab, HDC dc, const char* section, const char* key, int grid_bottom) {
  const ControlLayout* item = layout_item(section, key);
  if (!item) return;
  // Computed in layout units and scaled only afterwards, because grid_bottom is unscaled too. With
  // the item at y 100 and the grid ending at 300, h is 208 and the frame ends at 308 before
  // scaling.
  int x = item->x, w = item->w, y = item->y, h = grid_bottom + 8 - item->y;
  ScaleHorzToScreen(&x, &w);
  ScaleVertToScreen(&y, &h);
  const Rect box{x, y, x + w, y + h};
  DrawSkinFrame(GetWindowElementColorEx(tab, WE_bkc_control_normal), &box, dc, 0, 0x90011, TRUE);
}

// The fill covers the whole client area, so the frame has to be drawn after it. A null frame_key
// means the tab shows no channel grid and gets no frame.
void erase_tab(HWND tab, HDC given, const Rect* update, const char* frame_key, int grid_bottom, const char* section) {
  MenuEraseDC dc(tab, reinterpret_cast<WPARAM>(given), reinterpret_cast<LPARAM>(update));
  Rect client{};
  if (!dc || !GetClientRect(tab, &client)) return;
  SetBrushColor(dc.get(), SystemInfo.background_pixel);
  FillBox(dc.get(), 0, 0, client.right - client.left, client.bottom - client.top);
  if (frame_key) draw_channel_frame(tab, dc.get(), section, frame_key, grid_bottom);
}

// A range that ends before it starts finds nothing: say so rather than search.
bool time_range_valid(HWND tab) {
  // Both times start at 0 in case a row gives none. Equal times pass; only a start later than the
  // end is refused.
  int64_t start = 0, end = 0;
  get_datetime_from_row(tab, 1, &start);
  get_datetime_from_row(tab, 0, &end);
  if (start <= end) return true;
  show_hint_box("typecfg", "export_err_time", tab, BOX_INFORMATION);
  return false;
}

// Shared path of the search buttons. The range is checked before anything is written, so a refused
// search leaves the kind and the conditions of the last one as they were. store must run before
// open_searching, which works from what it wrote.
void run_search(HWND tab, int kind, void (*store)(HWND tab)) {
  if (!time_range_valid(tab)) return;
  // Read once, so that finish_search gets the output whose kind was set here even if main_output
  // changes while the dialog is open.
  const int o = main_output;
  output_search_state(o).kind = kind;
  SetCursorEx(GetSystemCursor(13), 0);
  store(tab);
  const HWND menu = search_menu();
  // While disabled, the menu takes no input, so neither a second search nor a close can be started
  // from it until finish_search has run.
  EnableWindow(menu, FALSE);
  open_searching(tab);
  finish_search(o, tab);
  EnableWindow(menu, TRUE);
}

// The close buttons of the pages end the whole export menu, not just their page.
void close_menu() { SendMessage(search_menu(), MSG_CLOSE_REQUEST, 0, 0); }

// Handles the commands of the grid whose ids start at base and tells whether id was one of them. A
// channel box notification with a code other than 0 is consumed without effect, so the caller does
// not go on to test it against its other ids.
bool grid_command(HWND tab, int id, int code, WPARAM command, int base) {
  if (id == base + GRID_ALL_ANALOG_ID || id == base + GRID_ALL_IP_ID) {
    channel_grid_set_all(static_cast<uint32_t>(command), tab, base);
    return true;
  }
  if (id >= base + GRID_ANALOG_ID && id < base + GRID_IP_ID + 32) {
    if (code == 0) channel_grid_on_click(base, tab, id);
    return true;
  }
  return false;
}

// ---- Record files ----------------------------------------------------------

constexpr char kGen[] = "search_gen";
// Set when the tab is created; gen_tab_proc passes it on with each message so that the erase can
// size the frame.
int gen_grid_bottom = 0;

// The grid comes first because the record time line is placed 12 under its bottom. Each combobox
// is filled before its value is set, since the value can only select an entry that is already
// there.
void gen_created(HWND tab) {
  gen_grid_bottom = create_grid(tab, kGen, "search_gen_all_ipc", "search_gen_all_analog", "search_gen_camera",
                                grid_kind(), 0, RIGHT_LOCAL_BACKUP);
  if (const ControlLayout* item = layout_item(kGen, "rectime_time"))
    create_labelled_control(item->w, kLabelledExStyle, "static", item->caption, 0x48000000, SEARCH_GEN_RECTIME_ID,
                            item->x, gen_grid_bottom + 12, item->h, tab, 0);
  if (draw_frame_feature()) create_item_labelled(tab, kGen, "recmode", "combobox", kComboStyle, SEARCH_GEN_RECMODE_ID);
  create_item_labelled(tab, kGen, "rectype", "combobox", kComboStyle, SEARCH_GEN_RECTYPE_ID);
  create_item_labelled(tab, kGen, "filetype", "combobox", kComboStyle, SEARCH_GEN_FILESTATUS_ID);
  create_time_rows(tab, kGen);
  create_bottom_buttons(tab, kGen, SEARCH_GEN_SEARCH_ID, PAGE_ID_CLOSE);

  channel_grid_set_checks(tab, 1, 0);
  fill_table(tab, SEARCH_GEN_RECMODE_ID, kRecordModes, record_mode_offered);
  set_combo_value(tab, SEARCH_GEN_RECMODE_ID, 0);
  fill_table(tab, SEARCH_GEN_RECTYPE_ID, kRecordTypes, record_type_offered);
  set_combo_value(tab, SEARCH_GEN_RECTYPE_ID, 255);
  fill_table(tab, SEARCH_GEN_FILESTATUS_ID, kFileStatus, nullptr);
  set_combo_value(tab, SEARCH_GEN_FILESTATUS_ID, 255);
  load_time_rows(tab);
  // Read after the boxes were checked above: the mask decides both the channels selected on an
  // automatic opening and the time span shown.
  const uint64_t mask = get_channel_grid_mask(tab, 0);
  if (search_gen_auto_open) select_record_channels(mask);
  show_record_time_span(tab, SEARCH_GEN_RECTIME_ID, mask);
}

// Writes the choice twice: into the search state of the main output (channel list, filters, time
// range) and into record_condition. A new search field has to go wherever its reader looks.
void gen_store(HWND tab) {
  const int o = main_output;
  const uint64_t mask = get_channel_grid_mask(tab, 0);
  const int analog = device_caps.analog_channels;
  // Holds channel numbers counted from 1, packed from the front, while bit 0 of the mask is
  // channel 1. With 16 analog channels, room for more in the list and a mask of 0x10005, it
  // becomes 1, 3, 17 and count is 3.
  int32_t list[MAX_CHANNEL_LIST]{};
  int count = 0;
  for (int ch = 1; ch <= analog && ch <= MAX_CHANNEL_LIST; ++ch)
    if (mask >> (ch - 1) & 1) list[count++] = ch;
  if (analog < MAX_CHANNEL_LIST && (mask >> analog & 1) && count < MAX_CHANNEL_LIST) list[count++] = analog + 1;
  set_search_channels(list, count, o);
  // Without the draw-frame feature there is no such combobox and mode is -1, which goes into the
  // playback table and record_condition alike.
  const int mode = search_combo_value(tab, SEARCH_GEN_RECMODE_ID, -1);
  // Only outputs 0 to 3 are looked up in the playback table; for another number the option is not
  // stored there.
  if (o >= 0 && o <= 3) playback_table(o).draw_frame_option = mode;
  record_type_filter(o) = search_combo_value(tab, SEARCH_GEN_RECTYPE_ID, 255);
  file_status_filter(o) = search_combo_value(tab, SEARCH_GEN_FILESTATUS_ID, 255);
  int64_t start = 0, end = 0;
  get_datetime_from_row(tab, 1, &start);
  get_datetime_from_row(tab, 0, &end);
  set_search_time_range(o, start, end);
  record_condition = {};
  // Here the channels are flags by index, not a list: channel 3 is bit 2 of the mask and sets
  // chosen[2].
  for (int ch = 1; ch <= MAX_CHANNEL_LIST; ++ch) record_condition.chosen[ch - 1] = (mask >> (ch - 1) & 1) ? 1 : 0;
  record_condition.login_id = output_copy(output_login_id, o);
  // The filters fit a byte, as the largest value in the record tables is 255.
  record_condition.record_type = static_cast<uint8_t>(record_type_filter(o));
  record_condition.file_status = static_cast<uint8_t>(file_status_filter(o));
  record_condition.start = start;
  record_condition.end = end;
  record_condition.record_mode = mode;
}

void gen_command(HWND tab, int id, int code, WPARAM command) {
  if (grid_command(tab, id, code, command, 0)) {
    // Runs after grid_command has handled the click, so the mask already has the new state and the
    // time span follows the checked channels.
    show_record_time_span(tab, SEARCH_GEN_RECTIME_ID, get_channel_grid_mask(tab, 0));
  } else if (id == SEARCH_GEN_SEARCH_ID) {
    run_search(tab, SEARCH_KIND_RECORD_FILES, gen_store);
  } else if (id == PAGE_ID_CLOSE) {
    close_menu();
  }
}

// ---- Events ----------------------------------------------------------------

constexpr char kEvent[] = "search_event";
// The event type whose controls are visible. It selects the frame, the grid bottom and whether the
// toggle-all key works, so it has to change together with the visible group; show_event_type does
// both.
int event_type_shown = kEventMotion;
int motion_grid_bottom = 0;
int vca_grid_bottom = 0;

// Inputs count from 1 in the name but from 0 in the configuration call and the row position: input
// 3 is read at index 2 and asks for position 2. An input whose configuration cannot be read gets
// no row, and later inputs still ask for their own number less one.
void fill_alarm_inputs(HWND tab) {
  const HWND list = GetDlgItem(tab, SEARCH_EVENT_LIST_ID);
  if (!list) return;
  for (int input = 1; input <= device_caps.alarm_inputs; ++input) {
    alarm_in_config config{};
    if (get_alarm_in_config(&config, 0, 0, 0, input - 1) != 0) continue;
    char texts[2][128] = {};
    format_local_alarm_name(texts[0], sizeof texts[0], 0, input);
    // Only 32 of the 128 zeroed bytes are written, so a name that fills all 32 still ends in a
    // zero.
    std::memcpy(texts[1], config.bytes, 32);
    ListViewItemInfo item{};
    item.position = input - 1;
    item.height = list_row_height(main_output);
    const LRESULT row = list_add_item(list, item, true);
    // Both values mean that the row was not added, so there is no handle to set cells on.
    if (row == -1 || row == 0) continue;
    for (int column = 0; column < 2; ++column) {
      ListViewSubItemInfo cell{};
      cell.flags = column == 0 ? LVCF_CHECKBOX : 0;
      cell.column = column;
      cell.text = texts[column];
      SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
    }
  }
  // Sent once the rows are in, because the heading box acts on rows the list already holds; the
  // toggle-all key sends the same message.
  SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
}

// last is included, and ids without a control are passed over, so a range may have gaps.
void show_search_range(HWND tab, int first, int last, bool show) {
  for (int id = first; id <= last; ++id)
    if (const HWND control = GetDlgItem(tab, id)) ShowWindow(control, show ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
}

void show_event_group(HWND tab, int type, bool show) {
  switch (type) {
    case kEventAlarmIn:
      // Shown again, the list starts at its top as a list filled anew does.
      if (const HWND list = GetDlgItem(tab, SEARCH_EVENT_LIST_ID); show && list)
        SendMessage(list, MSG_SCROLLED_SET_CONT_POS, 0, 0);
      show_search_range(tab, SEARCH_EVENT_LIST_ID, SEARCH_EVENT_LIST_ID, show);
      break;
    case kEventMotion: show_search_range(tab, kGridFirst, kGridLast, show); break;
    case kEventVca:
      show_labelled_control(show ? SHOW_CMD_SHOW : SHOW_CMD_HIDE, tab, SEARCH_EVENT_RULE_ID);
      show_search_range(tab, kVcaGridFirst, kVcaGridLast, show);
      break;
    default: break;
  }
}

// Every group is hidden first, so that a type without controls of its own
// leaves none of another type's on the page.
void show_event_type(HWND tab, int type) {
  for (int group : {kEventAlarmIn, kEventMotion, kEventVca}) show_event_group(tab, group, false);
  show_event_group(tab, type, true);
  // Has to be set before the tab is invalidated: the erase picks frame and grid bottom from it and
  // would otherwise draw those of the previous type.
  event_type_shown = type;
  InvalidateRect(tab, nullptr, TRUE);
}

// Creates the controls of all event types at once, then shows one group. Switching types later
// only hides and shows, so the checks and the rule chosen under one type are still there on
// return.
void event_created(HWND tab) {
  create_item_labelled(tab, kEvent, "type", "combobox", kComboStyle, SEARCH_EVENT_TYPE_ID);
  create_time_rows(tab, kEvent);
  if (create_item_control(tab, kEvent, "event_alarmin_listv", "ListView", 0x484c4008, SEARCH_EVENT_LIST_ID) !=
      HWND_INVALID) {
    static const list_column_def kColumns[] = {{"event_alarmin_listv_ipaddr", 16, nullptr},
                                               {"event_alarmin_listv_name", 0, nullptr}};
    fill_list_columns(kColumns, 2, tab, SEARCH_EVENT_LIST_ID, kEvent);
  }
  motion_grid_bottom =
      create_grid(tab, kEvent, "event_motion_all_ipc", "event_motion_all_analog", "event_motion_camera", 0, 0, 0);
  create_item_labelled(tab, kEvent, "event_smart_rule_type", "combobox", kComboStyle, SEARCH_EVENT_RULE_ID);
  // There is no analog box in this grid, hence the null key. Its own id base keeps its controls
  // apart from the motion grid, which exists on the tab at the same time.
  vca_grid_bottom =
      create_grid(tab, kEvent, "event_smart_all_ipc", nullptr, "event_smart_camera", 0, SEARCH_EVENT_VCA_BASE, 0);
  create_bottom_buttons(tab, kEvent, SEARCH_EVENT_SEARCH_ID, SEARCH_EVENT_CLOSE_ID);

  fill_table(tab, SEARCH_EVENT_TYPE_ID, kEventTypes, vca_event_offered);
  load_time_rows(tab);
  fill_alarm_inputs(tab);
  channel_grid_set_checks(tab, 1, 0);
  fill_table(tab, SEARCH_EVENT_RULE_ID, kRuleTypes, nullptr);
  set_combo_value(tab, SEARCH_EVENT_RULE_ID, 0);
  channel_grid_set_checks(tab, 1, SEARCH_EVENT_VCA_BASE);
  set_combo_value(tab, SEARCH_EVENT_TYPE_ID, kEventMotion);
  // Called directly, so the right group shows whether or not setting the combobox value sends a
  // notification.
  show_event_type(tab, kEventMotion);
}

// Translates the visible event type into event_search_condition. The chosen array is set to 1
// throughout; the user's actual choice of inputs or channels travels as a bit mask in the body.
// Controls of the hidden types are not read.
void event_store(HWND tab) {
  smart_search_condition& c = event_search_condition;
  c = {};
  for (int32_t& chosen : c.chosen) chosen = 1;
  get_datetime_from_row(tab, 1, &c.start);
  get_datetime_from_row(tab, 0, &c.end);
  const int type = search_combo_value(tab, SEARCH_EVENT_TYPE_ID, -1);
  c.kind = static_cast<uint16_t>(type);
  // The rule counts for the VCA type alone; the other types store 0 even if a rule was picked
  // earlier.
  c.sub_kind = type == kEventVca ? static_cast<uint16_t>(search_combo_value(tab, SEARCH_EVENT_RULE_ID, 0)) : 0;
  uint64_t mask = 0;
  if (type == kEventAlarmIn)
    get_checked_alarmin_mask(nullptr, nullptr, &mask, GetDlgItem(tab, SEARCH_EVENT_LIST_ID));
  else if (type == kEventMotion)
    mask = get_channel_grid_mask(tab, 0);
  else if (type == kEventVca)
    mask = get_channel_grid_mask(tab, SEARCH_EVENT_VCA_BASE);
  // The mask fills the first 8 bytes of the body in the machine's byte order. Motion on channels 1
  // and 3 stores 5; a type that none of the branches knows stores 0.
  std::memcpy(c.body.bytes, &mask, sizeof mask);
}

void toggle_highlighted_input(HWND tab, HWND list) {
  const LRESULT row = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0);
  // A handle of 0 means that no row is highlighted, so there is nothing to toggle and the user is
  // told to pick one.
  if (row == 0) {
    show_hint_box("commons", "itemselect", tab, BOX_INFORMATION);
    return;
  }
  if (SendMessage(list, MSG_LV_GET_CHECK, 0, row) > 0) {
    SendMessage(list, MSG_LV_CLEAR_CHECK, 0, row);
    SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
  } else {
    SendMessage(list, MSG_LV_SET_CHECK, 0, row);
  }
}

// Returns true when the key was used, which keeps event_tab_proc from passing it on. The focus
// test leaves the same keys to the other controls of the tab.
bool event_search_key(HWND tab, int key) {
  const HWND list = GetDlgItem(tab, SEARCH_EVENT_LIST_ID);
  if (!list || GetFocusChild(tab) != list) return false;
  if (key == kKeyToggleRow) {
    toggle_highlighted_input(tab, list);
    return true;
  }
  if (key == kKeyToggleAll && event_type_shown == kEventAlarmIn) {
    SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
    return true;
  }
  return false;
}

// The VCA grid is tested by its own ids first, without the analog part it does not have. The
// branch on grid_command is empty because the call in its condition has already done the work.
void event_search_command(HWND tab, int id, int code, WPARAM command) {
  if (id == SEARCH_EVENT_VCA_BASE + GRID_ALL_IP_ID) {
    channel_grid_set_all(static_cast<uint32_t>(command), tab, SEARCH_EVENT_VCA_BASE);
  } else if (id >= SEARCH_EVENT_VCA_BASE + GRID_IP_ID && id <= kVcaGridLast) {
    if (code == 0) channel_grid_on_click(SEARCH_EVENT_VCA_BASE, tab, id);
  } else if (grid_command(tab, id, code, command, 0)) {
  } else if (id == SEARCH_EVENT_TYPE_ID && code == NOTIFY_CB_SEL_CHANGED) {
    // Reacts to a changed selection only; other notifications of the combobox would hide and
    // repaint the groups for nothing.
    show_event_type(tab, search_combo_value(tab, SEARCH_EVENT_TYPE_ID, -1));
  } else if (id == SEARCH_EVENT_SEARCH_ID) {
    run_search(tab, SEARCH_KIND_EVENT, event_store);
  } else if (id == SEARCH_EVENT_CLOSE_ID) {
    close_menu();
  }
}

// Null for the alarm input type, which shows a list instead of a grid, so erase_tab draws no
// frame.
const char* event_frame_key() {
  if (event_type_shown == kEventMotion) return "event_motion_chkbox_rect";
  if (event_type_shown == kEventVca) return "event_smart_chkbox_rect";
  return nullptr;
}

// ---- Pictures --------------------------------------------------------------

constexpr char kPicSearch[] = "search_pic";
int pic_grid_bottom = 0;

// Follows the order of gen_created: the grid first, as the type row depends on its bottom, then
// filling before selecting. With the grid ending at 300, the type row is placed at y 324.
void pic_created(HWND tab) {
  pic_grid_bottom = create_grid(tab, kPicSearch, "search_pic_all_ipc", "search_pic_all_analog", "search_pic_camera",
                                grid_kind(), 0, RIGHT_LOCAL_BACKUP);
  // The row keeps from the channel frame (8 under the grid) the 16 pixels
  // that the event page keeps above its frame.
  if (const ControlLayout* item = layout_item(kPicSearch, "pictype"))
    create_labelled_control(item->w, kLabelledExStyle, "combobox", item->caption, kComboStyle, SEARCH_PIC_TYPE_ID,
                            item->x, pic_grid_bottom + 8 + 16, item->h, tab, 0);
  create_time_rows(tab, kPicSearch);
  create_bottom_buttons(tab, kPicSearch, SEARCH_PIC_SEARCH_ID, PAGE_ID_CANCEL);
  channel_grid_set_checks(tab, 1, 0);
  fill_table(tab, SEARCH_PIC_TYPE_ID, kPictureTypes, picture_type_offered);
  set_combo_value(tab, SEARCH_PIC_TYPE_ID, 255);
  load_time_rows(tab);
}

// Fills picture_condition alone; unlike gen_store it leaves the channel list, the filters and the
// time range of the output untouched.
void pic_store(HWND tab) {
  const uint64_t mask = get_channel_grid_mask(tab, 0);
  picture_condition = {};
  for (int ch = 1; ch <= MAX_CHANNEL_LIST; ++ch) picture_condition.chosen[ch - 1] = (mask >> (ch - 1) & 1) ? 1 : 0;
  picture_condition.picture_type = static_cast<uint8_t>(search_combo_value(tab, SEARCH_PIC_TYPE_ID, 255));
  get_datetime_from_row(tab, 1, &picture_condition.start);
  get_datetime_from_row(tab, 0, &picture_condition.end);
}

void pic_command(HWND tab, int id, int code, WPARAM command) {
  if (grid_command(tab, id, code, command, 0)) return;
  if (id == SEARCH_PIC_SEARCH_ID)
    run_search(tab, SEARCH_KIND_PICTURE, pic_store);
  else if (id == PAGE_ID_CANCEL)
    close_menu();
}

// ---- Frame and tab procedures ---------------------------------------------

LRESULT tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam, void (*created)(HWND),
                 void (*command)(HWND, int, int, WPARAM), const char* section, const char* frame_key, int grid_bottom) {
  // frame_key and grid_bottom were evaluated by the caller before this message was handled, so
  // during MSG_PAGE_CREATED they still have their earlier values. Only the erase, a later message,
  // uses them.
  switch (message) {
    case MSG_PAGE_CREATED: created(tab); break;
    case MSG_PAGE_VISIBILITY: return 1;
    case MSG_PAGE_COMMAND: return 0;
    case MSG_ERASE_BACKGROUND:
      erase_tab(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam), frame_key, grid_bottom, section);
      return 0;
    // An empty paint that marks the client area as drawn; without it the paint request would stay
    // pending. The visible drawing of the tab itself is done in the erase.
    case MSG_DRAW_CLIENT: EndPaint(tab, BeginPaint(tab)); break;
    case MSG_ITEM_COMMAND:
      // The low 16 bits are the control id and the bits above them the notification code:
      // 0x00011220 is code 1 from control 0x1220. The whole value goes along because
      // channel_grid_set_all needs it.
      command(tab, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16), wParam);
      break;
    default: break;
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}

LRESULT gen_tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc(tab, message, wParam, lParam, gen_created, gen_command, kGen, "search_gen_chkbox_rect",
                  gen_grid_bottom);
}

LRESULT event_tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  if (message == MSG_KEY_PRESSED && event_search_key(tab, static_cast<int>(wParam))) return 0;
  // For the alarm input type this gives the motion grid's bottom, which goes unused because
  // event_frame_key is null then.
  const int bottom = event_type_shown == kEventVca ? vca_grid_bottom : motion_grid_bottom;
  return tab_proc(tab, message, wParam, lParam, event_created, event_search_command, kEvent, event_frame_key(), bottom);
}

LRESULT pic_tab_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  return tab_proc(tab, message, wParam, lParam, pic_created, pic_command, kPicSearch, "search_pic_chkbox_rect",
                  pic_grid_bottom);
}

const PageKind kGenPage{kGen, "win_search_gen", "tab_search_gen", "tab_search_gen_base", 34, 4, gen_tab_proc};
const PageKind kEventPage{kEvent, "win_search_event", "tab_search_event", "tab_search_event_base", 36,
                          5,      event_tab_proc};
const PageKind kPicPage{kPicSearch, "win_search_pic", "tab_search_pic", "tab_search_pic_base", 39, 7, pic_tab_proc};

void forget(HWND page) {
  // Cleared only while it still names this page, so that a page closing late does not wipe the
  // handle of one opened since. This also makes the second call, on destruction after a close
  // request, harmless.
  if (exportmenu_page == page) exportmenu_page = HWND_INVALID;
}

LRESULT page_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  // The additional data is set only in MSG_DIALOG_START, so kind must not be followed in messages
  // that can arrive earlier. That case therefore takes it from lParam again.
  const auto* kind = reinterpret_cast<const PageKind*>(GetWindowAdditionalData(page));
  switch (message) {
    case MSG_DIALOG_START: {
      SetWindowAdditionalData(page, lParam);
      kind = reinterpret_cast<const PageKind*>(lParam);
      exportmenu_page = page;
      const HWND sheet = create_item_sheet(page, kind->section, kind->tab_key);
      // The tab is activated only if both sheet and tab were created; otherwise the page stays
      // open without a tab.
      if (sheet != HWND_INVALID && add_item_tab(sheet, kind->section, kind->tab_caption_key, kind->tab_proc))
        SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
      break;
    }
    case MSG_KEY_PRESSED:
      if (wParam == KEY_CODE_LEFT) return propsheet_prev_tab(page, search_menu(), EXPORTMENU_EXIT_ID);
      if (wParam == KEY_CODE_RIGHT) return propsheet_next_tab(page);
      break;
    case MSG_RIGHT_BUTTON_RELEASED:
      // On the record page the button release is swallowed unless the main output is in live view;
      // the other pages pass it to the default handling.
      if (kind == &kGenPage && get_output_view_mode(main_output) != VIEW_MODE_LIVE) return 0;
      break;
    case MSG_CLOSE_REQUEST:
      forget(page);
      DestroyMainWindowIndirect(page);
      return 0;
    case MSG_WINDOW_DESTROYING:
      forget(page);
      DestroyAllControls(page);
      return 0;
    // Nothing is erased here: the tab fills its own background, and a fill of the page beneath it
    // would only flicker.
    case MSG_ERASE_BACKGROUND: return 0;
    case MSG_DRAW_CLIENT: EndPaint(page, BeginPaint(page)); break;
    default: break;
  }
  return DefaultWindowProc(page, message, wParam, lParam);
}

// Places the page in the content area of the menu if that can be had, else at its layout item,
// else at a zero rectangle. An area from left 200 to right 1000 gives a width of 800. The address
// of kind goes to the new window, so a temporary must not be passed.
HWND open_page(const PageKind& kind, HWND menu) {
  DialogTemplate page{};
  page.style = kPageStyle;
  page.caption = "";
  const ControlLayout* item = layout_item(kind.section, kind.window_key);
  if (item && item->caption) page.caption = item->caption;
  Rect area{};
  if (exportmenu_content_rect(menu, &area) == 0) {
    page.ex_style = 0x20000000;
    page.x = area.left;
    page.y = area.top;
    page.w = area.right - area.left;
    page.h = area.bottom - area.top;
  } else {
    page.ex_style = 0x20f00000;
    if (item) {
      page.x = item->x;
      page.y = item->y;
      page.w = item->w;
      page.h = item->h;
    }
  }
  // Counted before the window is created, so a failed creation counts as a visit too.
  count_page_visit(main_output, kind.visit_id);
  return CreateMainWindowIndirectParam(&page, menu, page_proc, reinterpret_cast<LPARAM>(&kind));
}

// Maps one result code to its caption key and the style handed back to the caller. With a
// format_value other than 0, the caption is a format that takes this number.
struct ExportCode {
  int code;
  const char* key;
  int style;
  int format_value;  // 0: a plain text
};

constexpr ExportCode kExportCodes[] = {
    {0, "export_err_ok", 64, 0},
    {106, "search_err_nofile", 64, 0},
    {0x300090, "export_err_cancel", 64, 0},
    {0x300091, "export_err_nospace_and_cancel", 32, 0},
    {0x300092, "export_err_nodev", 64, 0},
    {0x300096, "export_err_time", 64, 0},
    {0x300097, "export_err_exceed", 64, 4},
    {0x300098, "export_err_nochan", 64, 0},
    {0x300099, "export_err_timeover", 64, 24},
};
// The fallback for codes that the table does not list. Its own code field is never compared, so
// the 0 does not clash with the entry for success.
constexpr ExportCode kExportFailed{0, "export_err_fail", 16, 0};

}  // namespace

HWND open_search_gen_page(HWND menu) { return open_page(kGenPage, menu); }
HWND open_search_event_page(HWND menu) { return open_page(kEventPage, menu); }
HWND open_search_pic_page(HWND menu) { return open_page(kPicPage, menu); }

// Returns 0 even if no window could be created; open_search_gen_page gives the handle to callers
// that need to know. The event and picture versions do the same.
int open_search_gen(HWND menu) {
  open_search_gen_page(menu);
  return 0;
}
int open_search_event(HWND menu) {
  open_search_event_page(menu);
  return 0;
}
int open_search_pic(HWND menu) {
  open_search_pic_page(menu);
  return 0;
}

// out must hold 256 bytes. Code 0x300099 puts 24 into its caption and returns 64; an unlisted code
// such as 5 gives the general failure text and 16.
int export_error_text(char* out, int code) {
  out[0] = '\0';
  const ExportCode* entry = &kExportFailed;
  for (const ExportCode& c : kExportCodes)
    if (c.code == code) entry = &c;
  const char* text = layout_caption("typecfg", entry->key);
  // out is already an empty string here, so a missing caption still leaves the caller a usable
  // text and the right style.
  if (!text) return entry->style;
  // Only captions with a number go through the formatter; the others are copied through "%s", so a
  // percent sign in a translated text stays as written.
  if (entry->format_value)
    format_caption(out, 256, text, "d", entry->format_value);
  else
    std::snprintf(out, 256, "%s", text);
  return entry->style;
}
