/*
 * Shows and edits the overlay settings of one channel at a time. A record is loaded into
 * osdset_working and from there into the controls, with osdset_capability deciding which rows are
 * usable. Before a channel switch or a copy, save_osdset reads the controls back and parks the
 * result in osdset_slots; Apply stores the shown channel and the parked ones, then empties the
 * slots. Window messages enter at osdset_base_proc, which feeds mouse input to the box dragging.
 * The control helpers work through osdset_tab, so it must be set before they run.
 */
#include "camera/osdset_page.h"

#include <array>
#include <cstring>

#include "camera/camera_page_frame.h"
#include "camera/cameramenu.h"
#include "camera/dialog_items.h"
#include "core/device/capabilities.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copychan.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "lumgui/edit.h"

// The channel whose record osdset_working holds. During a camera change the combo box already
// shows the new channel while this still names the old one.
int32_t osdset_channel = 0;
camera_settings osdset_working{};
osdset_slot osdset_slots[CAMERA_SLOTS] = {};
osd_capability osdset_capability{};
Rect osdset_live_box{};

namespace {

using camera_dialog_items::in_camera_range;
using camera_dialog_items::kDropDownStyle;
using camera_dialog_items::kEditStyle;

constexpr int kOsdSetVisitId = 76;
constexpr int kBadNameCode = 0x200005;
constexpr DWORD kHiddenDropDownStyle = 0x4000000b;
constexpr DWORD kCheckStyle = 0x48004003;
constexpr size_t kOsdOffset = offsetof(camera_settings, osd);

// Links one bit of a capability mask to a layout key for the caption and to the value kept in the
// record. Bit and value need not agree: among the attributes, bit 8 goes with value 1 and bit 1
// with value 4.
struct masked_value_item {
  char key[64];
  uint32_t mask;
  int32_t value;
};
constexpr masked_value_item osd_date_types[] = {{"osdype0", 1, 0}, {"osdype1", 2, 1},    {"osdype2", 4, 2},
                                                {"osdype3", 8, 3}, {"osdype4", 0x10, 4}, {"osdype5", 0x20, 5}};
constexpr masked_value_item osd_time_types[] = {{"hour_type0", 1, 0}, {"hour_type1", 2, 1}};
constexpr masked_value_item osd_attributes[] = {
    {"osdattrib1", 8, 1}, {"osdattrib2", 4, 2}, {"osdattrib3", 2, 3}, {"osdattrib4", 1, 4}};
constexpr masked_value_item osd_positions[] = {
    {"osd_pos_lefttop", 1, 1}, {"osd_pos_leftbottom", 4, 4}, {"osd_pos_righttop", 2, 2}, {"osd_pos_rightbottom", 8, 8}};

// Capability words, numbered from 1.
uint32_t word(int number) { return osdset_capability.words[number - 1]; }
bool name_offered() { return word(2) != 0; }
bool time_offered() { return word(9) != 0; }
bool week_offered() { return word(10) != 0; }
bool attribute_offered() { return word(17) != 0; }
bool time_type_offered() { return word(19) != 0; }
bool date_type_offered() { return word(21) != 0; }

HWND osdset_tab = HWND_INVALID;
HWND osdset_child(int id) { return GetDlgItem(osdset_tab, id); }
LRESULT send_osdset(int id, int message, WPARAM wParam = 0, LPARAM lParam = 0) {
  return SendMessage(osdset_child(id), message, wParam, lParam);
}
void enable_osdset_apply() { send_osdset(PAGE_ID_APPLY, MSG_SET_ENABLED, 1); }
void enable_row(int id, bool on) { enable_labelled_control(osdset_tab, on ? 1 : 0, id); }
bool osdset_checked(int id) { return send_osdset(id, MSG_BTN_GET_CHECK) == 1; }
void set_osdset_check(int id, bool on) { send_osdset(id, MSG_BTN_SET_CHECK, on ? 1 : 0); }

// Rebuilds a list from the table entries whose bit is set in mask. With the date types and a mask
// of 5, bits 1 and 4 match, so the list gets osdype0 with value 0 and osdype2 with value 2. An
// entry missing from the layout is left out.
template <size_t N>
void fill_masked_list(int id, const masked_value_item (&table)[N], uint32_t mask) {
  send_osdset(id, MSG_CB_RESET_CONTENT);
  for (const masked_value_item& entry : table) {
    if (!(entry.mask & mask)) continue;
    const ControlLayout* item = layout_item(OSDSET_SECTION, entry.key);
    if (!item) continue;
    send_osdset(id, MSG_CB_ADD_STRING, static_cast<WPARAM>(entry.value),
                reinterpret_cast<LPARAM>(item->caption ? item->caption : ""));
  }
}

// The check-box rows name what they show on the picture; they need wider
// labels than the rows of other pages.
constexpr int32_t kOsdLabelTenths = 4;

void create_osdset_controls(HWND tab) {
  // Has to be a named local that lives until the function ends; a temporary would be gone before
  // the first row is created.
  const ScopedLabelWidth wider_labels(kOsdLabelTenths);
  create_item_labelled(tab, OSDSET_SECTION, "camsel", "combobox", kDropDownStyle, OSDSET_CAMERA_ID);
  create_item_labelled(tab, OSDSET_SECTION, "camname", "sledit", kEditStyle, OSDSET_NAME_ID);
  send_osdset(OSDSET_NAME_ID, MSG_EDIT_SET_LIMIT, OSD_NAME_BYTES);
  create_item_labelled(tab, OSDSET_SECTION, "enname", "button", kCheckStyle, OSDSET_SHOW_NAME_ID);
  create_item_labelled(tab, OSDSET_SECTION, "endate", "button", kCheckStyle, OSDSET_SHOW_DATE_ID);
  create_item_labelled(tab, OSDSET_SECTION, "enweek", "button", kCheckStyle, OSDSET_SHOW_WEEK_ID);
  create_item_labelled(tab, OSDSET_SECTION, "datetype", "combobox", kDropDownStyle, OSDSET_DATE_TYPE_ID);
  create_item_labelled(tab, OSDSET_SECTION, "timetype", "combobox", kDropDownStyle, OSDSET_TIME_TYPE_ID);
  create_item_labelled(tab, OSDSET_SECTION, "osdattrib", "combobox", kDropDownStyle, OSDSET_ATTRIBUTE_ID);
  create_item_labelled(tab, OSDSET_SECTION, "osd_pos_time", "combobox", kHiddenDropDownStyle, OSDSET_TIME_POSITION_ID);
  create_item_labelled(tab, OSDSET_SECTION, "osd_pos_name", "combobox", kHiddenDropDownStyle, OSDSET_NAME_POSITION_ID);
  // Both position rows start hidden; show_position brings one up when the channel offers a corner
  // list for it.
  show_labelled_control(0, tab, OSDSET_TIME_POSITION_ID);
  show_labelled_control(0, tab, OSDSET_NAME_POSITION_ID);
  create_bottom_button(tab, OSDSET_SECTION, "base_copy", CAMERA_COPY_ID, 0x48008000, kBottomButtonExStyle);
  create_bottom_button(tab, OSDSET_SECTION, "base_apply", PAGE_ID_APPLY, 0x4c008000, kBottomButtonExStyle);
  create_bottom_button(tab, OSDSET_SECTION, "base_close", PAGE_ID_CLOSE, 0x48008000, kBottomButtonExStyle);
}

// Clearing first matters: for a channel outside 1 to 16 nothing is fetched, the words stay 0 and
// the items count as not offered, instead of keeping the previous channel's answers.
void load_capability(int channel) {
  osdset_capability = osd_capability{};
  if (channel >= 1 && channel <= 16) get_osd_defaults(reinterpret_cast<uint8_t*>(osdset_capability.words), channel);
}

// A name may fill all 32 bytes of the record without a terminating zero, so it goes through a
// buffer one byte longer before the control gets it as a string.
void show_name_text() {
  char name[OSD_NAME_BYTES + 1] = {};
  std::memcpy(name, osdset_working.name, strnlen(osdset_working.name, OSD_NAME_BYTES));
  send_osdset(OSDSET_NAME_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(name));
}

// The week row ends up enabled only if date/time is offered, the record shows the date and the
// week day is offered too.
void show_date_rows(const osd_section& osd) {
  if (!time_offered()) {
    enable_row(OSDSET_SHOW_DATE_ID, false);
    enable_row(OSDSET_SHOW_WEEK_ID, false);
    return;
  }
  enable_row(OSDSET_SHOW_DATE_ID, true);
  enable_row(OSDSET_SHOW_WEEK_ID, true);
  set_osdset_check(OSDSET_SHOW_DATE_ID, osd.show_date != 0);
  if (osd.show_date && week_offered()) {
    set_osdset_check(OSDSET_SHOW_WEEK_ID, osd.show_week != 0);
  } else {
    enable_row(OSDSET_SHOW_WEEK_ID, false);
  }
}

// Each list is filled before its value is selected, since the entry must exist by then. The two
// format lists also depend on the date being shown, the attribute list on the capability alone.
void show_type_lists(const osd_section& osd) {
  fill_masked_list(OSDSET_DATE_TYPE_ID, osd_date_types, word(22));
  show_list_value(osdset_child(OSDSET_DATE_TYPE_ID), osd.date_type);
  enable_row(OSDSET_DATE_TYPE_ID, osd.show_date && date_type_offered());
  fill_masked_list(OSDSET_TIME_TYPE_ID, osd_time_types, word(20));
  show_list_value(osdset_child(OSDSET_TIME_TYPE_ID), osd.time_type);
  enable_row(OSDSET_TIME_TYPE_ID, osd.show_date && time_type_offered());
  fill_masked_list(OSDSET_ATTRIBUTE_ID, osd_attributes, word(18));
  show_list_value(osdset_child(OSDSET_ATTRIBUTE_ID), osd.attribute);
  enable_row(OSDSET_ATTRIBUTE_ID, attribute_offered());
}

// The reference word packs the width in its low 16 bits and the height in the high 16: 0x00F00140
// gives 320 by 240. An item that is not offered, not dragged or has a zero side gets its reference
// from set_default.
void set_box_reference(osd_box& box, const osd_item_words& words, void (*set_default)()) {
  const int width = static_cast<int>(words.reference & 0xFFFF), height = static_cast<int>(words.reference >> 16);
  if (words.offered && words.mode == OSD_POSITION_DRAGGED && width && height) {
    box.reference_width = width;
    box.reference_height = height;
  } else {
    set_default();
  }
}

// For a listed item the reference word is not a size but a mask of corners: 9 fills the list with
// left top (1) and right bottom (8). In other modes the row is hidden.
void show_position(int id, const osd_item_words& words, int stored) {
  if (words.offered && words.mode == OSD_POSITION_LISTED) {
    fill_masked_list(id, osd_positions, words.reference);
    show_labelled_control(1, osdset_tab, id);
    enable_row(id, true);
    show_list_value(osdset_child(id), stored);
  } else {
    show_labelled_control(0, osdset_tab, id);
  }
}

void show_positions(HWND tab, const osd_section& osd) {
  const osd_item_words name = osd_name_words(osdset_capability), time = osd_time_words(osdset_capability);
  set_box_reference(osd_name_box, name, set_name_osd_reference);
  set_box_reference(osd_time_box, time, set_time_osd_reference);
  if (name.offered && name.mode == OSD_POSITION_DRAGGED) place_name_osd_box(osdset_working, tab);
  if (time.offered && time.mode == OSD_POSITION_DRAGGED) place_time_osd_box(osdset_working, tab);
  show_position(OSDSET_TIME_POSITION_ID, time, osd.time_position);
  show_position(OSDSET_NAME_POSITION_ID, name, osd.name_position);
}

// The name field's text into the record: at most 32 bytes, zero-padded.
void read_name(camera_settings& settings) {
  char text[OSD_NAME_BYTES + 1] = {};
  send_osdset(OSDSET_NAME_ID, MSG_QUERY_TEXT, OSD_NAME_BYTES, reinterpret_cast<LPARAM>(text));
  // Clearing the whole field first keeps the tail of a longer earlier name from surviving behind a
  // shorter one.
  std::memset(settings.name, 0, sizeof settings.name);
  std::memcpy(settings.name, text, strnlen(text, OSD_NAME_BYTES));
}

// A list's value into the field; an empty list answers an error code,
// which must not become the value.
void read_list_value(int id, uint8_t& field) {
  if (int value = 0; read_shown_value(osdset_child(id), &value) && value <= 0xFF) field = static_cast<uint8_t>(value);
}

void read_controls(HWND tab) {
  read_name(osdset_working);
  // Starting from the section already held lets the types, the attribute and the corners keep
  // their values when their control is not offered.
  osd_section osd = osd_of(osdset_working);
  osd.show_name = osdset_checked(OSDSET_SHOW_NAME_ID) ? 1 : 0;
  osd.show_date = osdset_checked(OSDSET_SHOW_DATE_ID) ? 1 : 0;
  // With the date hidden the week flag is left alone, so on_show_date_changed can restore the tick
  // when the date is switched on again.
  if (osd.show_date) osd.show_week = week_offered() && osdset_checked(OSDSET_SHOW_WEEK_ID) ? 1 : 0;
  if (date_type_offered()) read_list_value(OSDSET_DATE_TYPE_ID, osd.date_type);
  if (time_type_offered()) read_list_value(OSDSET_TIME_TYPE_ID, osd.time_type);
  if (attribute_offered()) read_list_value(OSDSET_ATTRIBUTE_ID, osd.attribute);
  const osd_item_words name = osd_name_words(osdset_capability), time = osd_time_words(osdset_capability);
  if (time.offered && time.mode == OSD_POSITION_LISTED) read_list_value(OSDSET_TIME_POSITION_ID, osd.time_position);
  if (name.offered && name.mode == OSD_POSITION_LISTED) read_list_value(OSDSET_NAME_POSITION_ID, osd.name_position);
  set_osd(osdset_working, osd);
  // Must come after set_osd, which writes the whole section including the x and y fields; the
  // other way round, the old coordinates would overwrite the dragged ones.
  osd_read_box_positions(tab, osdset_working);
}

// Takes only the name and the OSD section from source and leaves the rest as
// default_camera_settings returns it, so other settings in the page's copy, which may be out of
// date by now, are not stored.
camera_settings committed_osd_record(int channel, const camera_settings& source) {
  get_output_session(main_output);
  camera_settings record = default_camera_settings(channel);
  std::memcpy(record.name, source.name, sizeof record.name);
  set_osd(record, osd_of(source));
  get_output_session(main_output);
  return record;
}

void on_osdset_camera_changed(HWND tab) {
  const auto chosen = static_cast<int>(send_osdset(OSDSET_CAMERA_ID, MSG_CB_GET_CUR_VALUE));
  if (!in_camera_range(chosen) || !in_camera_range(osdset_channel)) {
    osd_drop_drags();
    osd_repaint_live_box(tab);
    return;
  }
  if (chosen != osdset_channel) {
    // Parks the old channel while the controls still show its values and osdset_channel still
    // points to its slot; switching first would file the old edits under the new channel.
    if (const int code = save_osdset(tab, 1); code != 0) {
      show_osdset_error(tab, code);
      osd_drop_drags();
      send_osdset(OSDSET_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(osdset_channel));
      return;
    }
    osdset_channel = chosen;
    if (load_osdset_channel(tab, chosen) != 0) {
      show_hint_box("commons", "getcamerahint", tab, BOX_STOP);
      osd_drop_drags();
      osd_repaint_live_box(tab);
    }
    show_for_analog_channel(CAMERA_COPY_ID, chosen, tab);
  }
  enable_osdset_apply();
}

void on_show_date_changed() {
  if (osdset_checked(OSDSET_SHOW_DATE_ID)) {
    enable_row(OSDSET_SHOW_WEEK_ID, week_offered());
    if (week_offered()) set_osdset_check(OSDSET_SHOW_WEEK_ID, osd_of(osdset_working).show_week != 0);
    enable_row(OSDSET_DATE_TYPE_ID, date_type_offered());
    enable_row(OSDSET_TIME_TYPE_ID, time_type_offered());
  } else {
    enable_row(OSDSET_SHOW_WEEK_ID, false);
    enable_row(OSDSET_DATE_TYPE_ID, false);
    enable_row(OSDSET_TIME_TYPE_ID, false);
  }
  enable_osdset_apply();
}

void osdset_copy(HWND tab) {
  EnableWindow(cameramenu_window, FALSE);
  open_copychan(osdset_channel, 1, tab);
  EnableWindow(cameramenu_window, TRUE);
  const uint64_t mask = copychan_result;
  if (mask != 0) {
    // Also reads the controls into osdset_working, so the copies made below carry edits that have
    // not been applied yet.
    if (const int code = save_osdset(tab, 1); code != 0) {
      show_osdset_error(tab, code);
      return;
    }
    const int analog = device_caps.analog_channels;
    for (int n = 1; n <= analog + 1 && n <= CAMERA_SLOTS; ++n) {
      // Bit 0 is channel 1, so a mask of 6 picks channels 2 and 3.
      if (!(mask >> (n - 1) & 1)) continue;
      osdset_slot& slot = osdset_slots[n - 1];
      // A slot that is already dirty keeps its parked edits. A clean one is blank, so it needs the
      // channel's record before the section is put in.
      if (!slot.dirty) {
        get_output_session(main_output);
        slot.settings = default_camera_settings(n);
        slot.dirty = 1;
      }
      // The target keeps its own name; nothing is stored until Apply.
      set_osd(slot.settings, osd_of(osdset_working));
    }
  }
  enable_osdset_apply();
}

void osdset_apply(HWND tab) {
  if (const int code = save_osdset(tab, 0); code != 0) {
    show_osdset_error(tab, code);
    return;
  }
  send_osdset(PAGE_ID_APPLY, MSG_SET_ENABLED, 0);
}

void on_osdset_command(HWND tab, int id, int code) {
  switch (id) {
    case OSDSET_CAMERA_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) on_osdset_camera_changed(tab);
      return;
    case OSDSET_NAME_ID:
      if (code != NOTIFY_EDIT_CHANGED_SLE) return;
      enable_osdset_apply();
      osd_repaint_live_box(tab);
      return;
    // The boxes also tell of the focus coming and going, which changes nothing.
    case OSDSET_SHOW_NAME_ID:
    case OSDSET_SHOW_WEEK_ID:
      if (code == NOTIFY_BTN_CLICKED) enable_osdset_apply();
      return;
    case OSDSET_SHOW_DATE_ID:
      if (code == NOTIFY_BTN_CLICKED) on_show_date_changed();
      return;
    case OSDSET_DATE_TYPE_ID:
    case OSDSET_TIME_TYPE_ID:
    case OSDSET_ATTRIBUTE_ID:
      if (code != NOTIFY_CB_SEL_CHANGED) return;
      enable_osdset_apply();
      osd_repaint_live_box(tab);
      return;
    case OSDSET_TIME_POSITION_ID:
    case OSDSET_NAME_POSITION_ID:
      if (code == NOTIFY_CB_SEL_CHANGED) enable_osdset_apply();
      return;
    case CAMERA_COPY_ID: osdset_copy(tab); return;
    case PAGE_ID_APPLY: osdset_apply(tab); return;
    case PAGE_ID_CLOSE: close_camera_menu(); return;
    default: return;
  }
}

// Drops whatever an earlier opening of the page left parked, then selects and loads the first
// camera. Without a positive channel from fill_camera_combobox nothing is loaded.
void osdset_init_channel(HWND tab) {
  for (osdset_slot& slot : osdset_slots) slot = osdset_slot{};
  const int first = fill_camera_combobox(tab, OSDSET_CAMERA_ID, 1);
  osdset_channel = first;
  if (first > 0) {
    send_osdset(OSDSET_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(first));
    load_osdset_channel(tab, first);
  }
  show_for_analog_channel(CAMERA_COPY_ID, first, tab);
}

void on_osdset_page_created(HWND tab) {
  // Comes first because creating the controls and loading the channel already send messages
  // through osdset_tab.
  osdset_tab = tab;
  osdset_on_page_created(tab);
  create_osdset_controls(tab);
  osdset_init_channel(tab);
}

// The outlines are painted after the live box so that they lie on top of it. EndPaint runs even
// without a live box, as BeginPaint needs its counterpart.
void osdset_paint_live_box(HWND tab) {
  const HDC dc = BeginPaint(tab);
  if (Rect box{}; osd_live_box(tab, &box)) {
    paint_live_box(tab, dc, box, osdset_channel);
    osd_paint_box_outlines(tab, dc);
  }
  EndPaint(tab, dc);
}

void close_osdset(HWND page) {
  osdset_tab = HWND_INVALID;
  close_camera_subpage(page);
}

void end_drag_of(HWND tab) { osd_drag_end(tab); }

const camera_page_desc kOsdSetPage{OSDSET_SECTION, osdset_base_proc, close_osdset, end_drag_of};

// Coordinates are signed 16-bit values: 0xFFFB becomes -5, not 65531. Without the cast a pointer
// left of the tab would look like one far to its right.
int low_word(LPARAM value) { return static_cast<int>(static_cast<int16_t>(value & 0xFFFF)); }
int high_word(LPARAM value) { return static_cast<int>(static_cast<int16_t>((value >> 16) & 0xFFFF)); }

}  // namespace

// Returns a copy, so changes to it reach the record only through set_osd.
osd_section osd_of(const camera_settings& settings) {
  osd_section osd{};
  std::memcpy(&osd, reinterpret_cast<const uint8_t*>(&settings) + kOsdOffset, sizeof osd);
  return osd;
}

void set_osd(camera_settings& settings, const osd_section& osd) {
  std::memcpy(reinterpret_cast<uint8_t*>(&settings) + kOsdOffset, &osd, sizeof osd);
}

osd_item_words osd_name_words(const osd_capability& c) {
  return {c.words[1], c.words[2], c.words[3], c.words[4], c.words[5]};
}

// Not consecutive like the name's words 2 to 6: word 9 tells whether the item is offered, word 10
// belongs to the week day, and the rest are 11 to 14.
osd_item_words osd_time_words(const osd_capability& c) {
  return {c.words[8], c.words[10], c.words[11], c.words[12], c.words[13]};
}

int load_osdset_channel(HWND tab, int channel) {
  // Parked edits win over the stored record; otherwise going back to a channel would lose them.
  if (channel >= 1 && channel <= CAMERA_SLOTS && osdset_slots[channel - 1].dirty) {
    osdset_working = osdset_slots[channel - 1].settings;
  } else {
    get_output_session(main_output);
    osdset_working = default_camera_settings(channel);
  }
  // Has to precede the rows below, as the offered checks and the list masks read
  // osdset_capability.
  load_capability(channel);
  const osd_section osd = osd_of(osdset_working);
  show_name_text();
  enable_row(OSDSET_SHOW_NAME_ID, name_offered());
  if (name_offered()) set_osdset_check(OSDSET_SHOW_NAME_ID, osd.show_name != 0);
  show_date_rows(osd);
  show_type_lists(osd);
  show_positions(tab, osd);
  osd_repaint_live_box(tab);
  return 0;
}

int save_osdset(HWND tab, int mode) {
  read_controls(tab);
  if (mode == 1) {
    get_output_session(main_output);
    if (osdset_channel >= 1 && osdset_channel <= CAMERA_SLOTS)
      osdset_slots[osdset_channel - 1] = osdset_slot{osdset_working, 1};
    return 0;
  }
  const auto shown = static_cast<int>(send_osdset(OSDSET_CAMERA_ID, MSG_CB_GET_CUR_VALUE));
  store_camera_settings(shown, committed_osd_record(shown, osdset_working));
  for (int n = 1; n <= CAMERA_SLOTS; ++n) {
    // The shown channel's slot may be older than its controls: park channel 2, visit 3, return and
    // edit 2, and its slot still holds the first state. Storing that here would undo the call
    // above.
    if (n == shown || !osdset_slots[n - 1].dirty) continue;
    store_camera_settings(n, committed_osd_record(n, osdset_slots[n - 1].settings));
  }
  const osd_item_words name = osd_name_words(osdset_capability), time = osd_time_words(osdset_capability);
  if (name.offered && name.mode == OSD_POSITION_DRAGGED) place_name_osd_box(osdset_working, tab);
  if (time.offered && time.mode == OSD_POSITION_DRAGGED) place_time_osd_box(osdset_working, tab);
  // Slots left dirty would bring old edits back on the next load and store them again on the next
  // Apply.
  for (osdset_slot& slot : osdset_slots) slot = osdset_slot{};
  return 0;
}

void show_osdset_error(HWND tab, int code) {
  if (code == 0) return;
  if (code == kBadNameCode) {
    show_name_hint(OSDSET_SECTION, "camname", tab);
    if (const HWND field = osdset_child(OSDSET_NAME_ID); field && field != HWND_INVALID) SetFocusChild(field);
  } else {
    show_save_failed(tab, code);
  }
  osd_repaint_live_box(tab);
}

HWND open_osdset(HWND menu) {
  return open_camera_subpage(menu, OSDSET_SECTION, "win_osdset", kOsdSetVisitId, osdset_proc);
}

LRESULT osdset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return camera_page_proc(page, message, wParam, lParam, kOsdSetPage);
}

// The mouse and tick cases break rather than return, so record_tab_proc gets those messages too;
// erasing and drawing are finished here and do not reach it.
LRESULT osdset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_LEFT_BUTTON_PRESSED: osd_drag_start(tab, low_word(lParam), high_word(lParam)); break;
    case MSG_POINTER_MOVED: osd_drag_move(tab, low_word(lParam), high_word(lParam)); break;
    case MSG_LEFT_BUTTON_RELEASED:
    case MSG_FRAME_LEFT_RELEASED: osd_drag_end(tab); break;
    case MSG_NO_INPUT_TICK: osd_drag_idle_repaint(tab, static_cast<int>(wParam)); break;
    case MSG_ERASE_BACKGROUND:
      erase_camera_tab(tab, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam), OSDSET_SECTION);
      return 0;
    case MSG_DRAW_CLIENT: osdset_paint_live_box(tab); return DefaultPageProc(tab, message, wParam, lParam);
    default: break;
  }
  return record_tab_proc(tab, message, wParam, lParam, on_osdset_page_created, on_osdset_command, nullptr);
}
