// What every menu page takes from the common module: labelled fields,
// control groups, value-to-text tables, choice lists, list columns and rows
// with their sort comparers, date-time rows, area outlines, tab keys and a
// few small texts. All run on the page's GUI thread.
#pragma once
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "lumgui.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"

// Command ids shared by the pages.
constexpr int PAGE_ID_OK = 4097;
constexpr int PAGE_ID_CANCEL = 2;
constexpr int PAGE_ID_APPLY = 4098;
constexpr int PAGE_ID_CLOSE = 4103;
constexpr int PAGE_PROPSHEET_ID = 4101;
// A labelled control's label has the control's id plus this.
constexpr int LABEL_ID_OFFSET = 256;

// A device value and its text: a layout key whose caption is the text, or
// the text itself.
struct value_key_item {
  char key_or_name[64];
  int32_t value;
};

struct list_column_def {
  char key[32];  // layout key of the title; the item's width is the column's
  int32_t style;
  ListViewRowCompare compare;  // null: not sortable
};

// Tenths of a labelled row given to its label; 3 unless the layout says else.
extern int32_t label_width_tenths;

// Labelled rows made while it lives give their label tenths/10 of the row,
// for pages whose labels need more room than the rest.
class ScopedLabelWidth {
 public:
  explicit ScopedLabelWidth(int32_t tenths) : usual_(std::exchange(label_width_tenths, tenths)) {}
  ~ScopedLabelWidth() { label_width_tenths = usual_; }
  ScopedLabelWidth(const ScopedLabelWidth&) = delete;
  ScopedLabelWidth& operator=(const ScopedLabelWidth&) = delete;

 private:
  int32_t usual_;
};

// A drop-down box takes its arrow picture's height when it is made; beside a
// label box it takes the label's top and height instead, so both line up.
void line_up_with(HWND control, HWND beside);

// The label (a "static", id + 256) and the control of a labelled field.
// The control's HWND, HWND_INVALID when it could not be made.
HWND create_labelled_control(int total_width, DWORD ex_style, const char* class_name, const char* label, DWORD style,
                             LPARAM id, int x, int y, int height, HWND parent, LPARAM data);
// What every modal dialog of the menus answers alike: a close request ends
// it with 0, its controls are destroyed with it, its client paints nothing
// of its own. Nothing for any other message.
std::optional<LRESULT> modal_dialog_basics(HWND dialog, int message, WPARAM wParam, LPARAM lParam);
// A dialog's template with the caption and size of the layout item, centred
// on the screen; empty caption and rectangle when the item is missing.
DialogTemplate centred_dialog_template(const char* section, const char* window_key, DWORD style = 0x38400000,
                                       DWORD ex_style = 0x20000000);
// The same at the item's own place.
DialogTemplate placed_dialog_template(const char* section, const char* window_key, DWORD style, DWORD ex_style);

// Draws a layout item's frame (the control colour, rounded corners) on a
// window being erased: left, top and width from the item, the left and width
// scaled to the screen, the bottom given; clipped to update when there is one.
void draw_item_frame(HWND window, HDC given, const Rect* update, const ControlLayout& item, int bottom);

// A drop-down list shows value; when the list does not offer it (a stored
// default the device's capabilities leave out) the list's first entry is
// shown, so that the box never reads empty and what it shows is what is
// read back.
void show_list_value(HWND list, int value);

void enable_labelled_control(HWND parent, int enable, LPARAM id);
void show_labelled_control(int show, HWND parent, LPARAM id);
// Shows or hides the children first..last; the group label follows when
// one of them exists and is hidden when none does.
void show_control_range(LPARAM first, HWND parent, LPARAM group_label, LPARAM last, int show);

// The row's text for value (at most length - 1 bytes); an unknown value
// reads "Unknown Type Value: <v>" (mirrored in right-to-left languages)
// and gives -1.
int value_to_text(const value_key_item* table, int count, int value, char* out, int length);
// The same with the rows' keys looked up in the section's captions.
int value_to_layout_text(char* out, const value_key_item* table, int count, const char* section, int value, int length);
// The same, but an unknown value reads "-": for status texts a person reads.
int value_or_dash_text(char* out, const value_key_item* table, int count, const char* section, int value, int length);
// Over five rows of section "playback" of the output's layout (256 bytes).
int playback_value_to_text(const value_key_item* table, int output, int value, char* out);
// One combobox entry per row; the first row's value, -1 for an empty table
// or use_layout without a section.
int fill_value_combobox(int count, const value_key_item* table, HWND parent, LPARAM id, const char* section,
                        int use_layout);
// The disk status caption; formatting and cloning get " 00%".
int disk_status_text(char* out, int status, int length);
// The screen pixel of a record type's schedule colour.
uint32_t get_schedule_colour(int type);
// "<local><-n" (kind 0, an alarm input) or "<local>->n" (kind 1).
int format_local_alarm_name(char* out, int length, int kind, int number);
struct ipc_camera_address {
  char address[64];
  int32_t port;
};
// "<address>:<port><-n" or "...->n".
int format_ipc_alarm_name(int length, int kind, const ipc_camera_address* camera, int number, char* out);
// 0 for 0, 0xFF for anything else.
int bool_to_mask(int value);
// "0.0.0.0"; -1 for a null text.
int get_default_ip(char* out);

// Columns of the list view from the section's title items, redivided so that
// every title stands whole where the list's width allows (as below).
void fill_list_columns(const list_column_def* columns, int count, HWND parent, LPARAM list_id, const char* section);
// Widths for a list's columns: a column narrower than its title needs is
// widened into the room the columns leave free in the list, then by taking
// from the columns wider than their titles need, the widest spare first.
// What no column can give stays wanting, and the list scrolls sideways.
std::vector<int> fitted_column_widths(std::span<const int> widths, std::span<const int> needs, int room);
// A title starts further in than a cell's text and ends before the divider
// the heading draws at the column's right edge: this keeps it 2 pixels clear.
constexpr int LIST_TITLE_GAP = 5;
// The width a column's title needs in the DC's font, its insets and the
// room before the heading's divider included.
int column_title_need(HDC dc, const char* title);
// The same columns, redivided so that every title stands whole where the
// list's width allows (fitted_column_widths): what a language's titles need
// differs from one language to another.
void fill_fitted_list_columns(const list_column_def* columns, int count, HWND parent, LPARAM list_id,
                              const char* section);
// The rows draw no lines between their cells: a cell's text keeps this gap
// to the next column's text besides its insets.
constexpr int LIST_CELL_GAP = 6;
// The width a cell's text needs in the DC's font, its insets and gap included.
int column_cell_need(HDC dc, const char* text);
// As above, and each column also needs room for the widest of the texts its
// cells show (cell_texts[i], in the current language); a list of rows that
// outgrow its height leaves room for its vertical bar. What the list cannot
// give scrolls sideways.
// picture_rooms[i]: room a picture takes before column i's texts.
void fill_fitted_list_columns(const list_column_def* columns, int count, HWND parent, LPARAM list_id,
                              const char* section, std::span<const std::vector<std::string>> cell_texts, int rows,
                              std::span<const int> picture_rooms = {});
// The captions of the table's keys in the section, as cell texts.
std::vector<std::string> captions_of(std::span<const value_key_item> table, const char* section);
// A row of count cells from consecutive 128-byte texts, with the item flags
// row_flags; the row handle, or -1 when the list refused it.
LRESULT list_add_row(HWND list, int value, int count, const char* texts, uint32_t row_flags = 0);
// Adds the row; with check_box its first cell's check box (a cell of
// LVCF_CHECKBOX) toggles on a click. The row, or 0 or -1 when refused.
LRESULT list_add_item(HWND list, ListViewItemInfo item, bool check_box);
// Sets the row's first cell to text beside a check box, in the list's light text colour.
void list_set_check_cell(HWND list, LRESULT row, char* text);
// Sort comparers for list columns: texts, size texts, decimal numbers, and
// one that keeps the order. Cells are compared on their first 63 bytes.
int compare_rows_text(HWND list, ListViewRow* row_a, ListViewRow* row_b, ListViewSortInfo* info);
int compare_rows_size(HWND list, ListViewRow* row_a, ListViewRow* row_b, ListViewSortInfo* info);
int compare_rows_number(HWND list, ListViewRow* row_a, ListViewRow* row_b, ListViewSortInfo* info);
int compare_rows_keep(HWND list, ListViewRow* row_a, ListViewRow* row_b, ListViewSortInfo* info);

// Date-time rows: from-row ids 4640 label, 4641 date, 4642 time; to-row
// 4643, 4644, 4645.
constexpr int DATETIME_FROM_LABEL = 4640;
constexpr int DATETIME_TO_LABEL = 4643;
struct datetime_row_desc {
  HWND parent;
  const char* section;
  const char* date_key;
  const char* time_key;
  DWORD label_ex_style;
  DWORD time_ex_style;
  int is_from;
};
// y plus the label item's height (y when it is missing).
int create_datetime_row(const datetime_row_desc* row, const char* label_key, int y);
int create_sidebar_datetime_row(int y, HWND parent, const char* label_key, const char* date_key, const char* time_key,
                                int is_from);
void setup_time_control(HWND parent, LPARAM id);
// The row's date and time as local time in seconds since 1970.
void get_datetime_from_row(HWND parent, int is_from, int64_t* time);

// Lines through the points (x, y as 16-bit values); -1 for fewer than 2.
int draw_polyline(int count, const Point* points, HDC dc);
// The polyline, closed on request; a double line of 2 points is drawn with
// its copy 10 pixels away.
void draw_shape(const Point* points, HDC dc, int count, int double_line, int closed);

// Tab keys of a settings page: nothing (-1) while the soft keyboard is up or
// the focused control takes Left and Right (a slider, a list wider than its
// view).
// On the first tab the previous-tab key gives the focus back to the menu's
// control.
int propsheet_prev_tab(HWND parent, HWND menu, LPARAM control_id);
int propsheet_next_tab(HWND parent);

// The section of a disk status table.
extern const value_key_item disk_status_table[16];

// Message and command split of MSG_ITEM_COMMAND.
inline int command_id(WPARAM wParam) { return static_cast<int>(wParam & 0xFFFF); }
inline int command_code(WPARAM wParam) { return static_cast<int>(wParam >> 16); }
