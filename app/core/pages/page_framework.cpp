// Labelled fields, control groups, value texts and small texts of the pages.
#include "core/pages/page_framework.h"

#include <cstdio>
#include <cstring>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/pages/caption_format.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_layout.h"

int32_t label_width_tenths = 3;

// The values jump from 6 to 10, so rows are found by value and not by index: status 10 is in row
// 7. disk_status_text passes the row count 16 as a literal, which must change with the table.
const value_key_item disk_status_table[16] = {
    {"disk_status_normal", 0},         {"disk_status_unformatted", 1},   {"disk_status_abnormal", 2},
    {"disk_status_smartfailed", 3},    {"disk_status_mismatch", 4},      {"disk_status_idle", 5},
    {"disk_status_notOnline", 6},      {"disk_status_repairing", 10},    {"disk_status_formating", 11},
    {"disk_status_waitingformat", 12}, {"disk_status_unloaded", 13},     {"disk_status_not_exist", 14},
    {"disk_status_deleting", 15},      {"disk_status_waitingclone", 16}, {"disk_status_cloning", 17},
    {"disk_status_cloned", 18},
};

namespace {

constexpr DWORD kPageLabelStyle = 0x40000105;
constexpr DWORD kScaleBits = 0x100000 | 0x400000;
// These bits go to the label of a labelled field and are taken off its control.
constexpr DWORD kMovedToLabel = 0x1 | 0x10;

// Either scale bit gives the label both, so the label is scaled whenever its control is. For
// 0x110001 the label gets 0x500001, while create_labelled_control leaves 0x110000 on the control.
DWORD label_ex_style(DWORD ex_style) {
  DWORD label = ex_style & kScaleBits ? 0x500000 : 0;
  const bool a = ex_style & 0x10000, b = ex_style & 0x80000;
  if (a && b)
    label |= 0x11;
  else if (a)
    label |= 0x1;
  else if (b)
    label |= 0x10;
  return label | (ex_style & kMovedToLabel);
}

// A null table counts as empty, and the first row wins when a value occurs twice.
const value_key_item* find_row(const value_key_item* table, int count, int value) {
  for (int i = 0; table && i < count; ++i)
    if (table[i].value == value) return &table[i];
  return nullptr;
}

// The constant -1 lets callers return this result directly as their own "unknown value" answer.
int unknown_value_text(int value, char* out, int length) {
  const char* unknown = layout_caption("commons", "unknown_value");
  if (!unknown) unknown = "";
  if (is_rtl_language())
    std::snprintf(out, static_cast<size_t>(length), "%d :%s", value, unknown);
  else
    std::snprintf(out, static_cast<size_t>(length), "%s: %d", unknown, value);
  return -1;
}

void set_show(HWND control, int show) { ShowWindow(control, show ? SHOW_CMD_SHOW : SHOW_CMD_HIDE); }

const char* alarm_direction(int kind) { return kind == 0 ? "<-%d" : "->%d"; }

}  // namespace

HWND create_labelled_control(int total_width, DWORD ex_style, const char* class_name, const char* label, DWORD style,
                             LPARAM id, int x, int y, int height, HWND parent, LPARAM data) {
  // A total of 255 with 3 tenths gives the label 76 and the control 179: the control's width is
  // the remainder, so the two always fill the row exactly.
  const int label_width = total_width * label_width_tenths / 10;
  // The label starts out visible or disabled as its control does; the control's other style bits
  // are not passed on to it.
  const DWORD label_style = kPageLabelStyle | (style & STYLE_VISIBLE) | (style & STYLE_DISABLED);
  const HWND label_window = CreateWindowEx("static", label ? label : "", label_style, label_ex_style(ex_style),
                                           id + LABEL_ID_OFFSET, x, y, label_width, height, parent, 0);
  const HWND control = CreateWindowEx(class_name, "", style, ex_style & ~kMovedToLabel, id, x + label_width, y,
                                      total_width - label_width, height, parent, data);
  if (std::strcmp(class_name, "combobox") == 0) line_up_with(control, label_window);
  return control;
}

void line_up_with(HWND control, HWND beside) {
  if (!control || control == HWND_INVALID || !beside || beside == HWND_INVALID) return;
  Rect own{}, other{};
  GetWindowRect(control, &own);
  GetWindowRect(beside, &other);
  // Boxes that already agree are left alone, which spares a move and a repaint. Otherwise only top
  // and height change; left and width stay the control's own.
  if (own.top == other.top && own.bottom == other.bottom) return;
  MoveWindow(control, own.left, other.top, own.right - own.left, other.bottom - other.top, TRUE);
}

void enable_labelled_control(HWND parent, int enable, LPARAM id) {
  SendMessage(GetDlgItem(parent, id + LABEL_ID_OFFSET), MSG_SET_ENABLED, enable, 0);
  SendMessage(GetDlgItem(parent, id), MSG_SET_ENABLED, enable, 0);
}

void show_labelled_control(int show, HWND parent, LPARAM id) {
  set_show(GetDlgItem(parent, id + LABEL_ID_OFFSET), show);
  const HWND control = GetDlgItem(parent, id);
  if (control) set_show(control, show);
}

// Ids without a child are skipped, so a range may have gaps. An empty range, with first above
// last, hides the group label even when show is set.
void show_control_range(LPARAM first, HWND parent, LPARAM group_label, LPARAM last, int show) {
  bool any = false;
  for (LPARAM id = first; id <= last; ++id) {
    const HWND control = GetDlgItem(parent, id);
    if (!control) continue;
    set_show(control, show);
    any = true;
  }
  set_show(GetDlgItem(parent, group_label), any && show);
}

int value_to_text(const value_key_item* table, int count, int value, char* out, int length) {
  if (!out || length <= 0) return -1;
  const value_key_item* row = find_row(table, count, value);
  if (!row) return unknown_value_text(value, out, length);
  std::snprintf(out, static_cast<size_t>(length), "%s", row->key_or_name);
  return 0;
}

// A result of 0 means that the value has a row, not that there is text: a row whose key has no
// caption gives an empty string and 0.
int value_to_layout_text(char* out, const value_key_item* table, int count, const char* section, int value,
                         int length) {
  if (!out || length <= 0) return -1;
  const value_key_item* row = find_row(table, count, value);
  if (!row) return unknown_value_text(value, out, length);
  const char* caption = layout_caption(section, row->key_or_name);
  std::snprintf(out, static_cast<size_t>(length), "%s", caption ? caption : "");
  return 0;
}

int value_or_dash_text(char* out, const value_key_item* table, int count, const char* section, int value, int length) {
  if (!out || length <= 0) return -1;
  // Looked up first, because value_to_layout_text would write the unknown-value text instead of a
  // dash.
  if (find_row(table, count, value)) return value_to_layout_text(out, table, count, section, value, length);
  std::snprintf(out, static_cast<size_t>(length), "-");
  return -1;
}

// The table must have at least five rows, since no count is passed, and out must hold 256 bytes.
// An output that is neither the main nor the auxiliary one gives an empty text and 0.
int playback_value_to_text(const value_key_item* table, int output, int value, char* out) {
  if (!out) return -1;
  const value_key_item* row = find_row(table, 5, value);
  if (!row) return unknown_value_text(value, out, 256);
  ControlLayout* item = nullptr;
  bool found = false;
  if (output == aux_output)
    found = GetAuxControlLayout("playback", row->key_or_name, &item);
  else if (output == main_output)
    found = GetControlLayout("playback", row->key_or_name, &item);
  std::snprintf(out, 256, "%s", found && item && item->caption ? item->caption : "");
  return 0;
}

int fill_value_combobox(int count, const value_key_item* table, HWND parent, LPARAM id, const char* section,
                        int use_layout) {
  if (!table || count <= 0 || (use_layout && !section)) return -1;
  const HWND combo = GetDlgItem(parent, id);
  char text[128];
  for (int i = 0; i < count; ++i) {
    if (use_layout)
      value_to_layout_text(text, table, count, section, table[i].value, sizeof text);
    else
      value_to_text(table, count, table[i].value, text, sizeof text);
    // The row's value travels with its text, so that show_list_value can later select the entry by
    // value rather than by position.
    SendMessage(combo, MSG_CB_ADD_STRING, static_cast<WPARAM>(table[i].value), reinterpret_cast<LPARAM>(text));
  }
  // Handy as the initial choice, but a table whose first value is -1 cannot be told from a failed
  // call.
  return table[0].value;
}

int disk_status_text(char* out, int status, int length) {
  const int result = value_to_layout_text(out, disk_status_table, 16, "disk_base", status, length);
  // A result of 0 also shows that out is usable and terminated, which strlen below relies on.
  // Statuses 11 and 17 are the formatting and cloning rows.
  if (result == 0 && (status == 11 || status == 17)) {
    char percent[16];
    std::snprintf(percent, sizeof percent, " %02d%%", 0);
    const size_t used = std::strlen(out);
    if (used < static_cast<size_t>(length))
      std::snprintf(out + used, static_cast<size_t>(length) - used, "%s", percent);
  }
  return result;
}

uint32_t get_schedule_colour(int type) {
  struct Colour {
    uint8_t r, g, b;
  };
  // The colour for type 0 and for each type without a case below.
  Colour c{99, 125, 236};
  switch (type) {
    case 1: c = {116, 181, 87}; break;
    case 2: c = {184, 63, 66}; break;
    case 3: c = {229, 136, 5}; break;
    case 4: c = {185, 226, 254}; break;
    case 9: c = {255, 122, 122}; break;
    default: break;
  }
  return RGB2Pixel(0, c.r, c.g, c.b);
}

// The language's own form is used only if its conversions are a string and then an integer;
// otherwise the name is put together from the "local" caption and the arrow. With the caption
// "Local", kind 0 and number 3 that gives "Local<-3".
int format_local_alarm_name(char* out, int length, int kind, int number) {
  if (!out || length <= 0) return -1;
  const char* local = layout_caption("commons", "local");
  // The language's form of the name ("%s<-%d"), which may leave out the word
  // "local" and the arrow.
  if (const char* form = layout_caption("commons", kind == 0 ? "alarm_in_name" : "alarm_out_name");
      form && caption_conversions_match(form, "sd")) {
    format_caption(out, static_cast<size_t>(length), form, "sd", local ? local : "", number);
    return 0;
  }
  // An int takes at most 11 characters, so the arrow, the number and the terminator need 14 bytes
  // at most.
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, alarm_direction(kind), number);
  std::snprintf(out, static_cast<size_t>(length), "%s%s", local ? local : "", suffix);
  return 0;
}

int format_ipc_alarm_name(int length, int kind, const ipc_camera_address* camera, int number, char* out) {
  if (!out || length <= 0 || !camera) return -1;
  char suffix[24];
  std::snprintf(suffix, sizeof suffix, alarm_direction(kind), number);
  // The precision stops the read at 64 bytes, so an address that fills its array without a
  // terminator is still read within bounds.
  std::snprintf(out, static_cast<size_t>(length), "%.*s:%d%s", static_cast<int>(sizeof camera->address),
                camera->address, camera->port, suffix);
  return 0;
}

int bool_to_mask(int value) { return value ? 0xFF : 0; }

// No length is passed: out must have room for 8 bytes, the terminator included.
int get_default_ip(char* out) {
  if (!out) return -1;
  std::strcpy(out, "0.0.0.0");
  return 0;
}

void show_list_value(HWND list, int value) {
  // A negative answer means that the list has no entry with this value.
  if (SendMessage(list, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(value), 0) >= 0) return;
  if (SendMessage(list, MSG_CB_GET_COUNT, 0, 0) > 0) SendMessage(list, MSG_CB_SET_CUR_SEL, 0, 0);
}

void draw_item_frame(HWND window, HDC given, const Rect* update, const ControlLayout& item, int bottom) {
  // A DC obtained here is released at the end; one that was given stays the caller's.
  const HDC dc = given ? given : GetClientDC(window);
  if (update) {
    Rect clip = *update;
    IncludeClipRect(dc, &clip);
  }
  int x = item.x, w = item.w;
  ScaleHorzToScreen(&x, &w);
  // Only left and width were scaled; top and bottom are used as they come. The right edge is taken
  // after scaling, so it follows the scaled width.
  const Rect box{x, item.y, x + w, bottom};
  DrawSkinFrame(GetWindowElementColorEx(window, WE_bkc_control_normal), &box, dc, 0, 0x90011, TRUE);
  if (!given) ReleaseDC(dc);
}

DialogTemplate placed_dialog_template(const char* section, const char* window_key, DWORD style, DWORD ex_style) {
  return dialog_template_at(layout_item(section, window_key), style, ex_style);
}

DialogTemplate centred_dialog_template(const char* section, const char* window_key, DWORD style, DWORD ex_style) {
  DialogTemplate dialog = placed_dialog_template(section, window_key, style, ex_style);
  // Without the item the rectangle stays empty at its own place instead of being moved to the
  // middle of the screen. On a screen 1920 wide, a dialog 800 wide gets x 560.
  if (layout_item(section, window_key)) {
    dialog.x = (screen_width() - dialog.w) / 2;
    dialog.y = (screen_height() - dialog.h) / 2;
  }
  return dialog;
}

// An empty optional tells the dialog's procedure to go on with its own cases, whereas a held 0 is
// a final answer. Test has_value rather than the number.
std::optional<LRESULT> modal_dialog_basics(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_CLOSE_REQUEST: EndDialog(dialog, 0); return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    // The BeginPaint and EndPaint pair marks the client area as painted; without it the paint
    // request would stay pending.
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); return BaseDialogProc(dialog, message, wParam, lParam);
    default: return std::nullopt;
  }
}
