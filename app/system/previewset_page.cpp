// The live-view settings page and its base tab.
#include "system/previewset_page.h"

#include "core/device/capabilities.h"
#include "core/device/device.h"
#include "core/device/live_windows.h"
#include "core/device/outputs.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_handlers.h"
#include "core/pages/page_open.h"
#include "core/pages/page_visits.h"
#include "system/previewset_view.h"

namespace {

constexpr char kPreviewSetSection[] = "previewset";
constexpr int kPreviewSetVisit = 91;
constexpr DWORD kPreviewSetPushButton = 0x48008000, kPreviewSetDropList = 0x4800000B, kCheckBox = 0x49000003;
constexpr DWORD kVolumeTrack = 0x49000081;

// A caption key of the section and the value its combobox entry stands for.
struct Vocabulary {
  const char* key;
  int value;
};

// The values are the layout codes held in preview_config, not window counts: "mode_screen16" is
// code 6. layout_window_count turns a code into its count.
const Vocabulary kLayoutModes[] = {{"mode_screen1", 1},  {"mode_screen4", 2},  {"mode_screen6", 3},
                                   {"mode_screen8", 4},  {"mode_screen9", 5},  {"mode_screen16", 6},
                                   {"mode_screen25", 7}, {"mode_screen32", 8}, {"mode_screen36", 9}};
// Codes again, not seconds: "dwelltime_30" is stored as 4.
const Vocabulary kDwellCodes[] = {{"dwelltime_no", 0}, {"dwelltime_5", 1},  {"dwelltime_10", 2},  {"dwelltime_20", 3},
                                  {"dwelltime_30", 4}, {"dwelltime_60", 5}, {"dwelltime_120", 6}, {"dwelltime_300", 7}};
const Vocabulary kDelays[] = {{"switchtime_1", 1}, {"switchtime_2", 2},  {"switchtime_3", 3}, {"switchtime_4", 4},
                              {"switchtime_5", 5}, {"switchtime_6", 6},  {"switchtime_7", 7}, {"switchtime_8", 8},
                              {"switchtime_9", 9}, {"switchtime_10", 10}};

// The base tab's state; one page exists at a time.
struct BaseTab {
  // The output whose settings the controls show. While a switch is under way the combobox already
  // holds the new output and this still the old one.
  int output = -1;
  preview_config work{};
  // This and the delay are not part of a kept copy, so a switch of output leaves both rows as they
  // are.
  uint16_t event_output = 0;
  uint16_t delay = 0;
  // Indexed by the output's value.
  kept_preview_copy kept[KEPT_PREVIEW_SLOTS]{};
};
BaseTab base;

// An entry is offered when the section has both a caption and a layout item for the key; otherwise
// it is left out without an error.
void add_preview_entry(HWND tab, int id, int value, const char* key) {
  if (const char* text = layout_caption(kPreviewSetSection, key); text && layout_item(kPreviewSetSection, key))
    SendDlgItemMessage(tab, id, MSG_CB_ADD_STRING, static_cast<WPARAM>(value), reinterpret_cast<LPARAM>(text));
}

template <size_t N>
void fill_keys(HWND tab, int id, const Vocabulary (&items)[N]) {
  // Emptied first, so that a second fill does not offer the entries twice.
  SendDlgItemMessage(tab, id, MSG_CB_RESET_CONTENT, 0, 0);
  for (const Vocabulary& item : items) add_preview_entry(tab, id, item.value, item.key);
}

// Offers the layouts the output supports, asking by window count but storing the code. The refill
// drops the selection, so callers select the layout again afterwards.
void fill_layout_modes(HWND tab, int output) {
  SendDlgItemMessage(tab, PREVIEWSET_LAYOUT, MSG_CB_RESET_CONTENT, 0, 0);
  for (const Vocabulary& item : kLayoutModes)
    if (is_preview_mode_supported(layout_window_count(item.value), output))
      add_preview_entry(tab, PREVIEWSET_LAYOUT, item.value, item.key);
}

int tab_current_value(HWND tab, int id) {
  return static_cast<int>(SendDlgItemMessage(tab, id, MSG_CB_GET_CUR_VALUE, 0, 0));
}
void select_preview_value(HWND tab, int id, int value) {
  SendDlgItemMessage(tab, id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(value), 0);
}
void enable_tab_item(HWND tab, int id, int on) { SendDlgItemMessage(tab, id, MSG_SET_ENABLED, on ? 1 : 0, 0); }

void labelled_row(HWND tab, const char* key, const char* cls, DWORD style, DWORD ex_style, int id) {
  const ControlLayout* item = layout_item(kPreviewSetSection, key);
  // A row missing from the layout is simply not created.
  if (!item) return;
  create_labelled_control(item->w, ex_style, cls, item->caption ? item->caption : "", style, id, item->x, item->y,
                          item->h, tab, 0);
}

void create_base_controls(HWND tab) {
  // Apply starts disabled; base_command and switch_previewset_output enable it on a change.
  create_bottom_button(tab, kPreviewSetSection, "base_apply", PAGE_ID_APPLY, kPreviewSetPushButton | STYLE_DISABLED,
                       0x500000);
  create_bottom_button(tab, kPreviewSetSection, "base_close", PAGE_ID_CLOSE, kPreviewSetPushButton, 0x500000);
  labelled_row(tab, "outport", "combobox", kPreviewSetDropList, 0x510000, PREVIEWSET_OUTPUT);
  labelled_row(tab, "prevmode", "combobox", kPreviewSetDropList, 0x500000, PREVIEWSET_LAYOUT);
  labelled_row(tab, "turntime", "combobox", kPreviewSetDropList, 0x500000, PREVIEWSET_DWELL);
  labelled_row(tab, "audio", "button", kCheckBox, 0x500000, PREVIEWSET_AUDIO);
  labelled_row(tab, "audio_value", "trackbar", kVolumeTrack, 0x580000, PREVIEWSET_VOLUME);
  labelled_row(tab, "eventout", "combobox", kPreviewSetDropList, 0x510000, PREVIEWSET_EVENT_OUTPUT);
  labelled_row(tab, "delay", "combobox", kPreviewSetDropList, 0x580000, PREVIEWSET_DELAY);
}

// The auxiliary output has audio rows when bit 0x8 of event_flags is set; other outputs pass this
// check whatever the flags say.
bool audio_unsupported(int output) { return output == aux_output && !(device_caps.event_flags & 0x8); }

// Rows that do not apply to the output are disabled.
void disable_rows_for(HWND tab, int output) {
  // Disabling is all this does. A caller coming from another output has to enable the three rows
  // first, as load_previewset_output does.
  if (output > 3) {
    enable_labelled_control(tab, 0, PREVIEWSET_LAYOUT);
    enable_labelled_control(tab, 0, PREVIEWSET_AUDIO);
    enable_labelled_control(tab, 0, PREVIEWSET_VOLUME);
  } else if (audio_unsupported(output)) {
    enable_labelled_control(tab, 0, PREVIEWSET_AUDIO);
    enable_labelled_control(tab, 0, PREVIEWSET_VOLUME);
  }
}

// The layout is left to the callers, because its list depends on the output and must be refilled
// before a value is selected.
void show_work_values(HWND tab) {
  select_preview_value(tab, PREVIEWSET_DWELL, base.work.dwell_code);
  SendDlgItemMessage(tab, PREVIEWSET_AUDIO, MSG_BTN_SET_CHECK, base.work.audio ? 1 : 0, 0);
  SendDlgItemMessage(tab, PREVIEWSET_VOLUME, MSG_TB_SET_POS, base.work.volume, 0);
}

void fill_base(HWND tab) {
  // Copies left by an earlier page are dropped, or they would be taken for edits of this one.
  for (kept_preview_copy& slot : base.kept) slot = kept_preview_copy{};
  fill_output_list(tab, PREVIEWSET_OUTPUT);
  base.output = main_output;
  select_preview_value(tab, PREVIEWSET_OUTPUT, base.output);
  // Without a main output there is no record to ask for, and the tab starts from zeros.
  if (base.output < 0)
    base.work = preview_config{};
  else
    load_preview_record(base.output, &base.work);
  fill_layout_modes(tab, base.output);
  select_preview_value(tab, PREVIEWSET_LAYOUT, base.work.layout_mode);
  fill_keys(tab, PREVIEWSET_DWELL, kDwellCodes);
  // The range of 1 to 5 is set before show_work_values places the slider in it.
  SendDlgItemMessage(tab, PREVIEWSET_VOLUME, MSG_TB_SET_RANGE, 1, 5);
  show_work_values(tab);
  disable_rows_for(tab, base.output);
  base.event_output = 0;
  base.delay = 0;
  fill_output_list(tab, PREVIEWSET_EVENT_OUTPUT);
  fill_keys(tab, PREVIEWSET_DELAY, kDelays);
  select_preview_value(tab, PREVIEWSET_EVENT_OUTPUT, 0);
  select_preview_value(tab, PREVIEWSET_DELAY, 0);
}

// Copies the controls into base.work. It relies on base.output still being the output they were
// filled for.
void read_controls(HWND tab) {
  // For outputs from 4 up the layout row is disabled and set to 1, which is not the record's
  // value. Skipping it keeps the loaded layout.
  if (base.output < 4) base.work.layout_mode = static_cast<uint8_t>(tab_current_value(tab, PREVIEWSET_LAYOUT));
  base.work.dwell_code = static_cast<uint16_t>(tab_current_value(tab, PREVIEWSET_DWELL));
  base.work.audio = SendDlgItemMessage(tab, PREVIEWSET_AUDIO, MSG_BTN_GET_CHECK, 0, 0) == 1 ? 1 : 0;
  base.work.volume = static_cast<uint8_t>(SendDlgItemMessage(tab, PREVIEWSET_VOLUME, MSG_TB_GET_POS, 0, 0));
  base.event_output = static_cast<uint16_t>(tab_current_value(tab, PREVIEWSET_EVENT_OUTPUT));
  base.delay = static_cast<uint16_t>(tab_current_value(tab, PREVIEWSET_DELAY));
}

bool in_slots(int output) { return output >= 0 && output < KEPT_PREVIEW_SLOTS; }

// The simulated device refuses nothing; the result is checked all the same.
int keep_current(HWND tab) {
  // The edits are filed under the output being left: going from 1 to 3 stores them in kept[1]. An
  // output outside the slots keeps nothing, and that is no error.
  read_controls(tab);
  if (in_slots(base.output)) base.kept[base.output] = {1, base.work};
  return 0;
}

// The output's kept copy, else the device's record; false when the device
// has none (the controls stay as they were).
bool load_previewset_output(HWND tab, int output) {
  // Loaded into a local first, so that a failure leaves base.work untouched.
  preview_config loaded{};
  // A kept copy comes before the device's record; otherwise edits would be gone on returning to an
  // output.
  if (in_slots(output) && base.kept[output].kept) {
    loaded = base.kept[output].config;
  } else if (load_preview_record(output, &loaded) != 0) {
    show_hint_box("commons", "getsettingshint", tab, BOX_STOP);
    return false;
  }
  base.work = loaded;
  // disable_rows_for never enables a row. Without this, rows disabled for output 4 would stay so
  // after going back to output 1.
  for (int id : {PREVIEWSET_LAYOUT, PREVIEWSET_AUDIO, PREVIEWSET_VOLUME}) enable_labelled_control(tab, 1, id);
  if (output <= 3) {
    fill_layout_modes(tab, output);
    select_preview_value(tab, PREVIEWSET_LAYOUT, base.work.layout_mode);
  } else {
    select_preview_value(tab, PREVIEWSET_LAYOUT, 1);
  }
  show_work_values(tab);
  disable_rows_for(tab, output);
  return true;
}

void switch_previewset_output(HWND tab) {
  const int chosen = tab_current_value(tab, PREVIEWSET_OUTPUT);
  if (chosen != base.output) {
    // Must run before base.output changes, since it reads and files the controls under the old
    // output.
    if (const int code = keep_current(tab); code != 0) {
      previewset_report_error(tab, code);
      select_preview_value(tab, PREVIEWSET_OUTPUT, base.output);
      return;
    }
    const int left = base.output;
    base.output = chosen;
    // When the new output has no record, the old number and selection are put back: from 1 to 2
    // and a failed load, the tab is on 1 again.
    if (!load_previewset_output(tab, chosen)) {
      base.output = left;
      select_preview_value(tab, PREVIEWSET_OUTPUT, left);
    }
  }
  // Also reached after choosing the same output or after a load that was taken back; a failed keep
  // returns earlier.
  enable_tab_item(tab, PAGE_ID_APPLY, 1);
}

// Copies the four fields this tab edits. The record's window order belongs to the view tab and
// stays as loaded.
void put_base_fields(preview_config* record, const preview_config& from) {
  record->layout_mode = from.layout_mode;
  record->audio = from.audio;
  record->volume = from.volume;
  record->dwell_code = from.dwell_code;
}

// The device keeps no live-view settings: the records are built and handed
// nowhere, so a later load shows the defaults again.
int apply_base(HWND tab) {
  read_controls(tab);
  const int output = tab_current_value(tab, PREVIEWSET_OUTPUT);
  preview_config record{};
  load_preview_record(output, &record);
  put_base_fields(&record, base.work);
  for (int i = 0; i < KEPT_PREVIEW_SLOTS; ++i) {
    // The chosen output was handled above from base.work, which is newer than any copy kept for
    // it.
    if (i == output || !base.kept[i].kept) continue;
    // Loaded anew for each kept output, so that the fields outside this tab are that output's own
    // and not those of the previous round.
    load_preview_record(i, &record);
    put_base_fields(&record, base.kept[i].config);
  }
  // From here on a switch of output loads the record again instead of a copy.
  for (kept_preview_copy& slot : base.kept) slot = kept_preview_copy{};
  return 0;
}

void base_command(HWND tab, int id, int code) {
  switch (id) {
    case PAGE_ID_APPLY:
      // Apply is disabled after a success; after an error it stays enabled for another try.
      if (const int result = apply_base(tab); result != 0)
        previewset_report_error(tab, result);
      else
        enable_tab_item(tab, PAGE_ID_APPLY, 0);
      break;
    case PAGE_ID_CLOSE:
      // The request goes to the whole system menu, not to this tab.
      if (systemmenu_window != HWND_INVALID) SendMessage(systemmenu_window, MSG_CLOSE_REQUEST, 0, 0);
      break;
    case PREVIEWSET_OUTPUT:
      if (code == NOTIFY_CB_SEL_CHANGED) switch_previewset_output(tab);
      break;
    case PREVIEWSET_LAYOUT:
    case PREVIEWSET_DWELL:
    case PREVIEWSET_EVENT_OUTPUT:
    case PREVIEWSET_DELAY:
      if (code == NOTIFY_CB_SEL_CHANGED) enable_tab_item(tab, PAGE_ID_APPLY, 1);
      break;
    case PREVIEWSET_AUDIO: enable_tab_item(tab, PAGE_ID_APPLY, 1); break;
    case PREVIEWSET_VOLUME:
      // Just these two slider notifications count as a change.
      if (code == NOTIFY_TB_DRAGGING || code == NOTIFY_TB_KEY_MOVE) enable_tab_item(tab, PAGE_ID_APPLY, 1);
      break;
    default: break;
  }
}

void build_sheet(HWND page) {
  // Without this layout item the page stays empty.
  if (!layout_item(kPreviewSetSection, "tab_previewset")) return;
  Rect client{};
  GetClientRect(page, &client);
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x08000002, 0, PAGE_PROPSHEET_ID, 0, 0, client.right, client.bottom, page, 0);
  add_layout_tab(sheet, kPreviewSetSection, "tab_previewset_base", previewset_base_proc);
  add_layout_tab(sheet, kPreviewSetSection, "tab_previewset_view", previewset_view_proc);
  // Index 0 is the base tab, the first one added.
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, 0, 0);
}

}  // namespace

// The record is emptied before the request, so a caller that reuses one for several outputs does
// not carry over the previous output's fields.
int load_preview_record(int output, preview_config* out) {
  *out = preview_config{};
  get_output_session(main_output);
  return get_preview_config(output, out);
}

// Value 1 needs a nonzero output_option. With storage bit 0x4 and display bit 0x1 both set the
// list ends there. Otherwise value 2 is "vout_auxcvbs" when bit 0x4 is clear and output_option is
// at least 2, else "vout_hdmi", and value 3 follows. So output_option 0 with no flags offers 2 as
// HDMI and 3.
void fill_output_list(HWND tab, int id) {
  SendDlgItemMessage(tab, id, MSG_CB_RESET_CONTENT, 0, 0);
  const bool apart = device_caps.storage_flags & 0x4;
  const bool only_main = apart && (device_caps.display_flags & 0x1);
  if (device_caps.output_option != 0) add_preview_entry(tab, id, 1, "vout_maincvbs");
  if (only_main) return;
  if (!apart && device_caps.output_option >= 2)
    add_preview_entry(tab, id, 2, "vout_auxcvbs");
  else
    add_preview_entry(tab, id, 2, "vout_hdmi");
  add_preview_entry(tab, id, 3, "vout_vga");
}

LRESULT previewset_base_proc(HWND tab, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_ERASE_BACKGROUND:
      erase_tab_background(tab, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_PAGE_CREATED:
      // The controls have to exist before fill_base sends them their lists and values.
      create_base_controls(tab);
      fill_base(tab);
      break;
    // The low 16 bits carry the control's id, the bits above them the notification code.
    case MSG_ITEM_COMMAND: base_command(tab, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16)); break;
    default: {
      LRESULT result = 0;
      if (settings_tab_message(tab, message, &result)) return result;
    }
  }
  return DefaultPageProc(tab, message, wParam, lParam);
}

LRESULT previewset_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return systemmenu_page_message(page, message, wParam, lParam, build_sheet, destroy_systemmenu_page);
}

HWND open_previewset(HWND menu) {
  // Counted before the window is made, so an open that fails counts too.
  count_page_visit(main_output, kPreviewSetVisit);
  return open_systemmenu_page(kPreviewSetSection, "win_previewset", menu, previewset_proc);
}
