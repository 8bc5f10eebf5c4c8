// The search and result pages of the playback side bar.
#include "playback/sidebar_pages.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <map>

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
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/result_pager.h"
#include "core/pages/result_slots.h"
#include "core/pages/search_fields.h"
#include "lumgui/combobox.h"
#include "lumgui/edit.h"
#include "lumgui/listview.h"
#include "playback/picture_playback.h"
#include "playback/playback_bar.h"
#include "playback/playback_common.h"
#include "playback/playback_layout_items.h"
#include "playback/playback_sidebar.h"
#include "playback/playback_skins.h"
#include "playback/playback_start.h"
#include "playback/playback_view.h"
#include "playback/search_pages.h"
#include "playback/searching_dialog.h"
#include "playback/tag_search.h"
#include "playback/time_bar.h"

// The type last chosen in the event search page. Creating that page resets it to motion, and a
// missing combo box makes it -1.
int32_t sidebar_event_type = EVENT_TYPE_MOTION;

namespace {

constexpr DWORD kPictureButtonStyle = 0x48008007;
constexpr DWORD kSidebarListStyle = 0x480C4001;
constexpr DWORD kTitleStyle = 0x4800C500;
constexpr DWORD kFramedEx = 0x90011;
// Distance from the client bottom to the top of the bottom button. The list heights subtract the
// same value, so a change moves both together.
constexpr int kBottomGap = 40;
// Each result list pages through its own slot, which holds its page, page count and selected
// index.
constexpr int kTagSlot = 6, kSidebarPictureSlot = 7;
// Page indexes within the sheets. They must match the order in which the pages were added, because
// MSG_PS_GET_PAGE looks pages up by index. Picture pages live in a sheet of their own and count
// separately.
constexpr int kSidebarSheetEventSearch = 1, kSidebarSheetEventResult = 2;
constexpr int kSidebarSheetTagSearch = 3, kSidebarSheetTagResult = 4;
constexpr int kPictureSheetSearch = 1, kPictureSheetResult = 2;
// Limits the edit control and sizes the buffer that reads it, so both stay in step.
constexpr int kTagKeyLimit = 40;

// The number is stored with the combo entry and becomes the condition's sub_kind in an event
// search.
const value_key_item kMinorTypes[] = {
    {"rule_type_all", 0},          {"rule_type_crossline", 1},      {"rule_type_invade", 2},
    {"rule_type_audioexp", 3},     {"rule_type_soundintensity", 4}, {"rule_type_face", 5},
    {"rule_type_virtualfocus", 6}, {"rule_type_scenechange", 7},
};

// Looks the item up for the main output, even where a caller works on an output passed to it. The
// height and y helpers below turn a missing item into 0, so position sums still work without it.
const ControlLayout* sidebar_item(const char* key) { return playback_item(main_output, "sidebar", key); }
int sidebar_item_h(const char* key) { return sidebar_item(key) ? sidebar_item(key)->h : 0; }
int sidebar_item_y(const char* key) { return sidebar_item(key) ? sidebar_item(key)->y : 0; }
const char* sidebar_caption(const ControlLayout* i) { return i && i->caption ? i->caption : ""; }

Rect client_of(HWND page) {
  Rect client{};
  GetClientRect(page, &client);
  return client;
}

// The pager band under each result list, kept for the page's background.
std::map<HWND, Rect>& pager_bands() {
  // Keyed by page window. A band is added when the result controls are created and must be erased
  // when the page is destroyed, or a later window with the same handle would inherit it.
  static std::map<HWND, Rect> bands;
  return bands;
}

// A picture button centred across the page with its item's size.
HWND picture_button(HWND page, const char* key, int id, int y, const char* picture, const char* disabled) {
  const ControlLayout* i = sidebar_item(key);
  if (!i) return HWND_INVALID;
  Bitmap* face = playback_picture(picture);
  // Centres the button by its layout width: a page 240 wide and an item 100 wide give x = 70. Only
  // the width and height come from the item; y is the caller's.
  const HWND button = CreateWindowEx("button", "", kPictureButtonStyle, 0, id, (client_of(page).right - i->w) / 2, y,
                                     i->w, i->h, page, reinterpret_cast<LPARAM>(face));
  if (!valid_window(button)) return button;
  SetWindowSkinBitmaps(button, face, nullptr, 1);
  SetWindowSkinBitmaps(button, face, nullptr, 2);
  // State 3 takes the separate disabled picture when one is given and otherwise the same face as
  // the other states.
  SetWindowSkinBitmaps(button, disabled ? playback_picture(disabled) : face, nullptr, 3);
  return button;
}

// Uses the same item as the page's picture button, but carries its caption and stands at y 0. The
// id is the same on each page, so one page should hold one such button.
void hidden_button(HWND page, const char* key) {
  const ControlLayout* i = sidebar_item(key);
  if (!i) return;
  CreateWindowEx("button", sidebar_caption(i), kHiddenButtonStyle, 0, ID_SIDEBAR_HIDDEN_BUTTON,
                 (client_of(page).right - i->w) / 2, 0, i->w, i->h, page, 0);
}

// The title and its control on one row at y; the row's bottom.
int labelled_row(HWND page, int y, const char* title_key, int title_id, const char* key, const char* cls, int id) {
  const ControlLayout* title = sidebar_item(title_key);
  const ControlLayout* field = sidebar_item(key);
  if (title)
    CreateWindowEx("static", sidebar_caption(title), kTitleStyle, 0x20, title_id, title->x, y, title->w, title->h, page,
                   0);
  if (field) CreateWindowEx(cls, "", kComboStyle, 0, id, field->x, y, field->w, field->h, page, 0);
  // The taller of the two sets the row's bottom: at y 100 a title of 24 and a field of 30 give
  // 130. A missing item counts as 0, so the row shrinks instead of failing.
  return y + std::max(title ? title->h : 0, field ? field->h : 0);
}

// The column count comes from the array's type, so the table must be passed as an array and not as
// a pointer. A list without a header still has its columns; just the header height is set to 0.
template <size_t N>
HWND make_list(HWND page, int id, DWORD ex_style, const Rect& r, const list_column_def (&columns)[N], bool header) {
  const HWND list = CreateWindowEx("ListView", "List View", kSidebarListStyle, ex_style, id, r.left, r.top,
                                   r.right - r.left, r.bottom - r.top, page, 0);
  if (!valid_window(list)) return list;
  fill_list_columns(columns, static_cast<int>(N), page, id, "sidebar");
  if (!header) SendMessage(list, MSG_LV_SET_HEADER_HEIGHT, 0, 0);
  SetNotificationCallback(list, on_sidebar_list_notify);
  return list;
}

// Ticks rows by index, so it has to run after the list has been filled; rows added later are not
// ticked.
void check_all(HWND list) {
  const int rows = static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0));
  for (int row = 0; row < rows; ++row) SendMessage(list, MSG_LV_SET_CHECK_BY_INDEX, static_cast<WPARAM>(row), 0);
}

// Rebuilds the combo box from the table. An entry is left out when the layout has no caption for
// it or when the filter refuses it; a null filter offers each entry that has a caption.
template <size_t N>
void fill_typecfg(HWND page, int id, const value_key_item (&table)[N], bool (*offered)(int)) {
  const HWND combo = GetDlgItem(page, id);
  if (!valid_window(combo)) return;
  SendMessage(combo, MSG_CB_RESET_CONTENT, 0, 0);
  for (const value_key_item& entry : table) {
    const char* text = layout_caption("typecfg", entry.key_or_name);
    if (!text || (offered && !offered(entry.value))) continue;
    // The value travels with the string, so selections are set and read by value and do not shift
    // when entries are left out.
    SendMessage(combo, MSG_CB_ADD_STRING, static_cast<WPARAM>(entry.value), reinterpret_cast<LPARAM>(text));
  }
}

// The fallback covers a missing combo box only, not one without a selection.
int sidebar_combo_value(HWND page, int id, int missing) {
  const HWND combo = GetDlgItem(page, id);
  return valid_window(combo) ? static_cast<int>(SendMessage(combo, MSG_CB_GET_CUR_VALUE, 0, 0)) : missing;
}

void show_sidebar_control(HWND page, int id, bool on) {
  if (const HWND control = GetDlgItem(page, id); valid_window(control))
    ShowWindow(control, on ? SHOW_CMD_SHOW : SHOW_CMD_HIDE);
}

// The date-time rows of a search page from y; the bottom of the second.
int datetime_rows(HWND page, int y, const char* prefix) {
  char keys[6][48];
  const char* const kParts[] = {"starttime_title", "starttime_date", "starttime_time",
                                "stoptime_title",  "stoptime_date",  "stoptime_time"};
  // The prefix selects the page's layout items: "tag" gives "tag_starttime_title" and so on.
  // Entries 0 to 2 belong to the start row, 3 to 5 to the stop row.
  for (int i = 0; i < 6; ++i) std::snprintf(keys[i], sizeof keys[i], "%s_%s", prefix, kParts[i]);
  // The last argument marks the start row with 1 and the stop row with 0, the same convention that
  // get_datetime_from_row uses when a search reads the rows back. Each title's y is a gap to what
  // stands above it.
  y = create_sidebar_datetime_row(y + sidebar_item_y(keys[0]), page, keys[0], keys[1], keys[2], 1);
  y = create_sidebar_datetime_row(y + sidebar_item_y(keys[3]), page, keys[3], keys[4], keys[5], 0);
  setup_time_control(page, DATETIME_FROM_LABEL + 2);
  setup_time_control(page, DATETIME_TO_LABEL + 2);
  return y;
}

HWND playback_window_of(int output) { return get_output_playback_window(output); }

// Makes page index of the sheet the output's side-bar page and shows it.
HWND activate_sidebar_page(int output, int sheet_id, int index) {
  // Only looks the page up and records it for the output; the visible page changes in set_active.
  // Callers that show results fill the page between the two calls, so it is filled before it
  // appears.
  const HWND window = playback_window_of(output);
  const HWND sheet = valid_window(window) ? GetDlgItem(window, sheet_id) : HWND_INVALID;
  // Without a window or sheet the recorded page stays as it was, and the invalid handle makes the
  // page fillers return early.
  if (!valid_window(sheet)) return HWND_INVALID;
  const HWND page = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, static_cast<WPARAM>(index), 0));
  // The main output and the other outputs record their page in separate copies.
  if (output == main_output) {
    output_window_slots.playback_sidebar.main_copy = page;
  } else {
    output_window_slots.playback_sidebar.aux_copy = page;
  }
  return page;
}

void set_active(int output, int sheet_id, int index) {
  const HWND window = playback_window_of(output);
  if (valid_window(window))
    SendDlgItemMessage(window, sheet_id, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(index), 0);
}

// The page's "%d items, page %d of %d" label; a count of -1 reads 0.
void show_page_info(HWND page, const char* key, int id, int slot, int count) {
  // The slot must already be on the page to be described: 250 items on page 2 of 3 fill the format
  // with 250, 2 and 3.
  const result_slot& s = result_slot_at(slot);
  char text[256] = "";
  format_caption(text, sizeof text, sidebar_caption(sidebar_item(key)), "ddd", std::max(count, 0), s.page,
                 s.page_count);
  SetDlgItemText(page, id, text);
}

void set_text_cell(HWND list, LRESULT row, int column, const char* text) {
  ListViewSubItemInfo cell{};
  cell.column = column;
  cell.text = const_cast<char*>(text);
  cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

void set_play_cell(HWND list, LRESULT row, int column) {
  // Taken from the layout each time: a language switch reloads its pictures.
  static Bitmap play{};
  Bitmap current{};
  // Without the picture the cell is left alone, and the static bitmap keeps its last contents.
  if (!GetLayoutBitmap("commons", "listv_bmp_play", &current)) return;
  play = current;
  ListViewSubItemInfo cell{};
  cell.flags = LVCF_BITMAP;
  cell.column = column;
  // The static bitmap keeps this address valid after the function returns; the rows share it.
  cell.image = &play;
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// Result rows carry their row on the page as their position.
LRESULT add_result_row(HWND list, int index) {
  ListViewItemInfo row{};
  // Reduces the index in the whole result to a row on its page: with 100 rows to a page, index 205
  // becomes position 5.
  row.position = index % RESULT_ROWS_PER_PAGE;
  row.height = list_row_height(current_output);
  const LRESULT handle = SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&row));
  // Folds the list's failure value -1 into 0, so callers test for one value.
  return handle == -1 ? 0 : handle;
}

// Gives the time of day without a date or a time zone shift: 3661 becomes 01:01:01. The tm fields
// are cleared first, so a failed conversion prints zeros.
void clock_text(int64_t time, char* out, size_t size) {
  const time_t t = static_cast<time_t>(time);
  tm f{};
  gmtime_r(&t, &f);
  std::snprintf(out, size, "%02d:%02d:%02d", f.tm_hour, f.tm_min, f.tm_sec);
}

// Fills the slot's current page of the list: rows = min(100, count on the
// page); add makes the row of the index (false: skipped).
void fill_result_list(HWND page, int slot, int count, bool (*add)(HWND list, int index)) {
  const HWND list = GetDlgItem(page, ID_SIDEBAR_LIST);
  if (!valid_window(list)) return;
  // Refreshing is suspended while rows are removed and added; the resume below has to be reached
  // on each path after this line.
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  const int first = result_page_first_index(slot);
  // A row that add refuses still uses up its index, so the page may show fewer rows than the slot
  // counts and the next row is not pulled forward.
  for (int r = 0; r < result_page_rows(slot, count); ++r) add(list, first + r);
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
}

// Describes one result page by layout keys and control ids, so that a single builder serves
// events, tags and pictures. A null pre_title means the page has no delay rows.
struct ResultKeys {
  const char* back;
  int back_id;
  list_column_def columns[3];
  const char* info;
  int info_id;
  const char* pre_title;
  const char* pre;
  const char* post_title;
  const char* post;
  int pre_id;  // the titles are one less; post the same
  int post_id;
};

const ResultKeys kEventKeys{"eventresult_back",
                            ID_EVENTRESULT_BACK,
                            {{"source", 0, nullptr}, {"starttime", 0, nullptr}, {"play", 0, nullptr}},
                            "eventresult_page_info",
                            ID_EVENTRESULT_INFO,
                            "eventresult_prev_title",
                            "eventresult_prev",
                            "eventresult_delay_title",
                            "eventresult_delay",
                            ID_EVENTRESULT_PRE,
                            ID_EVENTRESULT_POST};
const ResultKeys kTagKeys{
    "tagresult_back",
    ID_TAGRESULT_BACK,
    {{"tagresult_channo", 0, nullptr}, {"tagresult_tagname", 0, nullptr}, {"tagresult_play", 0, nullptr}},
    "tagresult_page_info",
    ID_TAGRESULT_INFO,
    "tagresult_prev_title",
    "tagresult_prev",
    "tagresult_delay_title",
    "tagresult_delay",
    ID_TAGRESULT_PRE,
    ID_TAGRESULT_POST};
// Pictures have no delay combo boxes, so those keys are null and the builder gives the list a
// frame and the rows' space instead.
const ResultKeys kPictureResultKeys{
    "picresult_back",
    ID_PICRESULT_BACK,
    {{"picresult_channo", 0, nullptr}, {"picresult_time", 0, nullptr}, {"picresult_play", 0, nullptr}},
    "picresult_page_info",
    ID_PICRESULT_INFO,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    0,
    0};

// A missing band picture gives 0, which lets the label move up directly under the list.
int pager_height() {
  const Bitmap* band = result_pager_bitmap("page_bkg");
  return band ? static_cast<int>(band->height) : 0;
}

// The list, its pager, the label and (events and tags) the delay rows over
// the back button at the page bottom.
void create_result_controls(HWND page, const ResultKeys& k) {
  const Rect client = client_of(page);
  picture_button(page, k.back, k.back_id, client.bottom - kBottomGap, "playback_back_bmp", nullptr);
  // The list takes what the fixed parts leave over. With a client 600 high, a pager of 30, a label
  // of 20 with a gap of 5 and the bottom gap of 40, 505 remain; two delay titles of 24 with gaps
  // of 6 reduce that to 445.
  int list_h = client.bottom - pager_height() - (sidebar_item_h(k.info) + sidebar_item_y(k.info)) - kBottomGap;
  if (k.pre_title) {
    list_h -= sidebar_item_h(k.pre_title) + sidebar_item_y(k.pre_title) + sidebar_item_h(k.post_title) +
              sidebar_item_y(k.post_title);
  } else {
    // Here the back button's layout y serves as the gap between the label and the button, not as a
    // position.
    list_h -= sidebar_item_y(k.back);
  }
  const DWORD ex = k.pre_title ? 0 : kFramedEx;
  make_list(page, ID_SIDEBAR_LIST, ex, Rect{0, 0, client.right, list_h}, k.columns, true);
  create_result_pager(page, 0, 0, list_h, client.right);
  // Remembered here because the band is painted with the page background and not by a control; it
  // must match the rectangle the pager buttons were placed in.
  pager_bands()[page] = Rect{0, list_h, client.right, list_h + pager_height()};
  int y = list_h + pager_height() + sidebar_item_y(k.info);
  if (const ControlLayout* info = sidebar_item(k.info)) {
    CreateWindowEx("static", "", kTitleStyle, 0x20, k.info_id, info->x, y, info->w, info->h, page, 0);
    y += info->h;
  }
  if (!k.pre_title) return;
  // The pre row's bottom is the starting point of the post row, so a taller control pushes the
  // second row down.
  y = labelled_row(page, y + sidebar_item_y(k.pre_title), k.pre_title, k.pre_id - 1, k.pre, "combobox", k.pre_id);
  labelled_row(page, y + sidebar_item_y(k.post_title), k.post_title, k.post_id - 1, k.post, "combobox", k.post_id);
}

void erase_result_page(HWND page, WPARAM wParam, LPARAM lParam) {
  EraseDC dc(page, static_cast<HDC>(wParam), nullptr);
  // The common background goes first and the band over it; the other way round the band would be
  // covered.
  erase_sidebar_background(reinterpret_cast<const Rect*>(lParam), page, dc.get());
  auto band = pager_bands().find(page);
  if (band != pager_bands().end()) {
    const Rect& r = band->second;
    FillBoxWithBitampCombineEx(dc.get(), r.left, r.top, r.right - r.left, 0, result_pager_bitmap("page_bkg"), TRUE,
                               TRUE, FALSE, FALSE);
  }
}

// The values are selected after filling, since an empty combo box has no entry with the value 30
// to select.
void fill_delays(HWND page, int pre_id, int post_id) {
  fill_pre_event_combobox(page, pre_id);
  fill_post_event_combobox(page, post_id);
  SendDlgItemMessage(page, pre_id, MSG_CB_SET_CUR_VALUE, 30, 0);
  SendDlgItemMessage(page, post_id, MSG_CB_SET_CUR_VALUE, 30, 0);
}

// The pager's buttons and page entry of a result page; true when handled.
bool sidebar_pager_command(HWND page, int output, WPARAM wParam, int slot, result_page_fill fill) {
  const int id = static_cast<int>(wParam & 0xFFFF);
  if ((wParam >> 16) != 0) return false;
  if (id >= PAGER_FIRST_ID && id <= PAGER_LAST_ID) {
    // The list is refilled only when the step really moved to another page.
    if (step_result_page(slot, id)) fill(output, page, wParam, 0);
    return true;
  }
  if (id == PAGER_GO_ID) {
    goto_result_page(wParam, slot, page, output, 0, fill);
    return true;
  }
  return false;
}

// Back from a list of records: playback stops, the day is whole again and
// the search page of the mode shows.
void back_to_search(int output, int mode, int index) {
  const HWND window = playback_window_of(output);
  // Playback ends before the mode and the page change, so the search page does not come up over a
  // running playback.
  stop_playback(output, window);
  // The playback table is touched for outputs 0 to 3 only.
  if (output >= 0 && output <= 3) {
    playback_table(output).hour_start = 0;
    playback_table(output).hour_end = 24;
  }
  // This message takes its hours as text, so the strings "0" and "24" are passed as pointers,
  // while the table above holds numbers.
  SendDlgItemMessage(window, ID_TIME_BAR, MSG_TB_SET_HOUR_SPAN, reinterpret_cast<WPARAM>("0"),
                     reinterpret_cast<LPARAM>("24"));
  set_playback_mode(mode, output);
  activate_sidebar_page(output, PAGE_PROPSHEET_ID, index);
  set_active(output, PAGE_PROPSHEET_ID, index);
  refresh_playback_bar(window, output);
}

// ---- events ----

event_record event_row(int index) {
  event_record event{};
  // The type comes from the condition of the last event search and not from the row, so rows read
  // after a new search take on the new type.
  event.major_type = event_search_condition.kind;
  if (index == 0) {
    event.channel_mask = 1;
    event.channel = 1;
  }
  return event;
}

bool add_event_row(HWND list, int index) {
  const event_record event = event_row(index);
  const LRESULT row = add_result_row(list, index);
  if (!row) return false;
  char source[128] = "", start[16] = "";
  // Alarm events are named after their input, other events after their channel. The cells below
  // follow the column order of kEventKeys: source, start time, play.
  if (event.major_type == EVENT_TYPE_ALARM_IN) {
    format_channel_display_name(event, source);
  } else {
    channel_name(event.channel, source, sizeof source);
  }
  clock_text(event.start, start, sizeof start);
  set_text_cell(list, row, 0, source);
  set_text_cell(list, row, 1, start);
  set_play_cell(list, row, 2);
  return true;
}

// Adapts the page filler to the pager's callback form; the two message parameters are not needed.
void event_page_fill(int output, HWND page, WPARAM, LPARAM) { show_event_result_page(output, page); }

void create_event_search_controls(HWND page) {
  const Rect client = client_of(page);
  hidden_button(page, "event_search");
  // On this page the button's distance from the bottom comes from the layout, unlike the other
  // search pages, which use kBottomGap.
  picture_button(page, "event_search", ID_EVENT_SEARCH, client.bottom - sidebar_item_y("event_search"),
                 "playback_search_bmp", nullptr);
  const int type_y = client.top + sidebar_item_y("event_type_title");
  // The lists begin under the type row. The y of "event_type" is added here as spacing, while
  // labelled_row places the combo box at type_y itself.
  const int lists_top = type_y + sidebar_item_y("event_type") + sidebar_item_h("event_type");
  labelled_row(page, type_y, "event_type_title", ID_EVENT_TYPE_TITLE, "event_type", "combobox", ID_EVENT_TYPE);
  const int list_h = client.bottom - lists_top - sidebar_item_y("event_type_title") -
                     sidebar_item_h("event_starttime_title") - sidebar_item_h("event_stoptime_title") -
                     sidebar_item_y("event_stoptime_title") - kBottomGap;
  // The alarm input list and the channel list share this rectangle, and the minor type row with
  // its camera list lies inside it too. Only one group may therefore be visible at a time, which
  // show_event_source_list sees to.
  const Rect lists{0, lists_top, client.right, lists_top + list_h};
  static const list_column_def kAlarmIn[] = {{"alarmin", 0, nullptr}};
  static const list_column_def kChannels[] = {{"channame", 0, nullptr}};
  make_list(page, ID_SIDEBAR_ALARMIN_LIST, 0, lists, kAlarmIn, false);
  make_list(page, ID_SIDEBAR_LIST, 0, lists, kChannels, false);
  const int below_minor =
      labelled_row(page, lists_top + sidebar_item_y("vcadetection_minor_type_title"), "vcadetection_minor_type_title",
                   ID_EVENT_MINOR_TITLE, "vcadetection_minor_type", "combobox", ID_EVENT_MINOR_TYPE);
  // The camera list starts under the minor type row but ends at the same bottom as the others, so
  // the date rows below need no adjustment.
  make_list(page, ID_SIDEBAR_CAMERA_LIST, 0, Rect{0, below_minor, client.right, lists.bottom}, kChannels, false);
  const int from_y = lists.bottom + sidebar_item_y("event_starttime_title");
  const int to_y = create_sidebar_datetime_row(from_y, page, "event_starttime_title", "event_starttime_date",
                                               "event_starttime_time", 1);
  create_sidebar_datetime_row(to_y + sidebar_item_y("event_stoptime_title"), page, "event_stoptime_title",
                              "event_stoptime_date", "event_stoptime_time", 0);
}

// Controls are created first, then filled, then preset, because each step looks its controls up by
// id. Channels and cameras start out ticked, so a search without further choices covers the listed
// ones.
void start_event_search_page(HWND page) {
  const int output = main_output;
  create_event_search_controls(page);
  fill_typecfg(page, ID_EVENT_TYPE, kEventTypes, vca_event_offered);
  fill_sidebar_alarm_input_list(output, GetDlgItem(page, ID_SIDEBAR_ALARMIN_LIST));
  const HWND channels = GetDlgItem(page, ID_SIDEBAR_LIST);
  fill_sidebar_channel_list(output, channels, 6);
  check_all(channels);
  fill_typecfg(page, ID_EVENT_MINOR_TYPE, kMinorTypes, nullptr);
  SendDlgItemMessage(page, ID_EVENT_MINOR_TYPE, MSG_CB_SET_CUR_VALUE, 0, 0);
  const HWND cameras = GetDlgItem(page, ID_SIDEBAR_CAMERA_LIST);
  fill_sidebar_channel_list(output, cameras, 7);
  check_all(cameras);
  setup_time_control(page, DATETIME_FROM_LABEL + 2);
  setup_time_control(page, DATETIME_TO_LABEL + 2);
  sidebar_event_type = EVENT_TYPE_MOTION;
  SendDlgItemMessage(page, ID_EVENT_TYPE, MSG_CB_SET_CUR_VALUE, EVENT_TYPE_MOTION, 0);
  // Hides what belongs to alarm inputs and VCA, which leaves the channel list visible to match the
  // motion type preset above.
  for (int id : {int{ID_SIDEBAR_ALARMIN_LIST}, int{ID_EVENT_MINOR_TITLE}, int{ID_EVENT_MINOR_TYPE},
                 int{ID_SIDEBAR_CAMERA_LIST}}) {
    show_sidebar_control(page, id, false);
  }
}

// ---- tags ----

bool add_tag_row(HWND list, int index) {
  const tag_record tag = read_tag_record(index);
  // Checked before a row is added, so tags on channels the user may not play leave no empty row.
  // The page label still shows the full result count.
  if (!user_has_right(RIGHT_LOCAL_PLAYBACK, tag.channel)) return false;
  const LRESULT row = add_result_row(list, index);
  if (!row) return false;
  char channel[128] = "", name[TAG_NAME_LENGTH + 1] = "";
  channel_name(tag.channel, channel, sizeof channel);
  tag_name_text(tag, name, sizeof name);
  set_text_cell(list, row, 0, channel);
  set_text_cell(list, row, 1, name);
  set_play_cell(list, row, 2);
  return true;
}

void tag_page_fill(int output, HWND page, WPARAM, LPARAM) { show_tag_result_page(output, page); }

// The channel check list from the page top down to the rows under it.
void channel_check_list(HWND page, int bottom) {
  static const list_column_def kChannels[] = {{"channame", 0, nullptr}};
  make_list(page, ID_SIDEBAR_LIST, 0, Rect{0, 0, client_of(page).right, bottom}, kChannels, false);
}

void create_tag_search_controls(HWND page) {
  const Rect client = client_of(page);
  hidden_button(page, "tag_search");
  picture_button(page, "tag_search", ID_TAG_SEARCH, client.bottom - kBottomGap, "playback_search_bmp", nullptr);
  // The list gets the height that the key title, the key field, the two date rows and the bottom
  // gap leave over. These terms must mirror the rows created below, or the rows and the list would
  // overlap.
  const int list_h = client.bottom - (sidebar_item_h("tag_key_title") + sidebar_item_y("tag_key_title")) -
                     sidebar_item_h("tag_key") - sidebar_item_h("tag_starttime_title") -
                     sidebar_item_y("tag_starttime_title") -
                     (sidebar_item_h("tag_stoptime_title") + sidebar_item_y("tag_stoptime_title")) - kBottomGap;
  channel_check_list(page, list_h);
  int y = list_h + sidebar_item_y("tag_key_title");
  // y moves on only for controls whose layout item exists, so a missing title lets the key field
  // move up.
  if (const ControlLayout* title = sidebar_item("tag_key_title")) {
    CreateWindowEx("static", sidebar_caption(title), kTitleStyle, 0x20, ID_TAG_KEY_TITLE, title->x, y, title->w,
                   title->h, page, 0);
    y += title->h;
  }
  if (const ControlLayout* key = sidebar_item("tag_key")) {
    const HWND edit = CreateWindowEx("sledit", "", 0x48000000, 0, ID_TAG_KEY, key->x, y, key->w, key->h, page, 0);
    if (valid_window(edit)) SendMessage(edit, MSG_EDIT_SET_LIMIT, kTagKeyLimit, 0);
    y += key->h;
  }
  datetime_rows(page, y, "tag");
}

// ---- pictures ----

struct picture_row {
  int32_t channel;
  int64_t time;
};

picture_row read_picture_row(int index) { return picture_row{index == 0 ? 1 : 0, 0}; }

bool add_sidebar_picture_row(HWND list, int index) {
  const picture_row picture = read_picture_row(index);
  if (!user_has_right(RIGHT_LOCAL_PLAYBACK, picture.channel)) return false;
  const LRESULT row = add_result_row(list, index);
  if (!row) return false;
  char channel[128] = "", time[16] = "";
  channel_name(picture.channel, channel, sizeof channel);
  clock_text(picture.time, time, sizeof time);
  set_text_cell(list, row, 0, channel);
  set_text_cell(list, row, 1, time);
  set_play_cell(list, row, 2);
  return true;
}

void picture_page_fill(int output, HWND page, WPARAM, LPARAM) { show_picture_result_page(output, page); }

void create_picture_search_controls(HWND page) {
  const Rect client = client_of(page);
  hidden_button(page, "pic_search");
  picture_button(page, "pic_search", ID_PIC_SEARCH, client.bottom - kBottomGap, "playback_search_bmp", nullptr);
  const int list_h = client.bottom - (sidebar_item_h("pic_starttime_title") + sidebar_item_y("pic_starttime_title")) -
                     (sidebar_item_h("pic_stoptime_title") + sidebar_item_y("pic_stoptime_title")) - kBottomGap;
  channel_check_list(page, list_h);
  // channel_check_list creates its list without a frame, so the picture page adds the frame style
  // afterwards.
  IncludeWindowExStyle(GetDlgItem(page, ID_SIDEBAR_LIST), kFramedEx);
  // The rows start right at the list's bottom; the gap comes from the y of the first title.
  datetime_rows(page, list_h, "pic");
}

void create_device_file_controls(HWND page) {
  const Rect client = client_of(page);
  hidden_button(page, "dev_refresh");
  picture_button(page, "dev_refresh", ID_DEVICE_REFRESH, client.bottom - kBottomGap, "playback_refresh_bmp",
                 "playback_refresh_dis_bmp");
  const int y = client.top + sidebar_item_y("dev_name_title");
  const int list_top =
      labelled_row(page, y, "dev_name_title", ID_DEVICE_NAME_TITLE, "dev_name", "combobox", ID_DEVICE_NAME);
  // The list fills the space between the device row and the refresh button, with the layout's y
  // values of the title and the button used as gaps.
  const int list_h =
      client.bottom - list_top - sidebar_item_y("dev_name_title") - sidebar_item_y("dev_refresh") - kBottomGap;
  static const list_column_def kFiles[] = {{"filename", 0, nullptr}, {"dev_play", 0, nullptr}};
  // Created directly instead of through make_list, because this list has its own style and its own
  // notification handler.
  const HWND list = CreateWindowEx("ListView", "List View", 0x480C0001, kFramedEx, ID_DEVICE_FILE_LIST, 0, list_top,
                                   client.right, list_h, page, 0);
  if (!valid_window(list)) return;
  fill_list_columns(kFiles, 2, page, ID_DEVICE_FILE_LIST, "sidebar");
  SetNotificationCallback(list, on_device_file_list_notify);
}

// The messages every side-bar page answers alike; true when handled.
bool sidebar_common(HWND page, int message, WPARAM wParam, LPARAM lParam, LRESULT* result) {
  bool handled = false;
  *result = sidebar_page_message(page, message, wParam, lParam, &handled);
  // The result is meant to be used only when this answers true; the page procedures then return it
  // without doing anything further.
  return handled;
}

// The result pages call this before sidebar_common, so the pager band is painted whatever the
// common handler does with the erase message.
bool result_erase(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  if (message != MSG_ERASE_BACKGROUND) return false;
  erase_result_page(page, wParam, lParam);
  return true;
}

bool plain_click(WPARAM wParam) { return (wParam >> 16) == 0; }

}  // namespace

void fill_sidebar_alarm_input_list(int, HWND list) {
  if (!valid_window(list)) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  for (int input = 1; input <= device_caps.alarm_inputs; ++input) {
    alarm_in_config config{};
    // Inputs count from 1 here, while the settings call takes them from 0. An input whose settings
    // cannot be read gets no row.
    if (get_alarm_in_config(&config, 0, 0, 0, input - 1) != 0) continue;
    ListViewItemInfo item{};
    // The position keeps the input's number even when an earlier one was skipped: input 4 has
    // position 3, although it may be the third row.
    item.position = input - 1;
    item.height = list_row_height(current_output);
    const LRESULT row = list_add_item(list, item, true);
    // Either value means that no row was added, so there is nothing to put the check box in.
    if (row == -1 || row == 0) continue;
    char text[128] = "";
    format_local_alarm_name(text, sizeof text, 0, input);
    // The search takes the ticked inputs, so each row carries its check box.
    ListViewSubItemInfo cell{};
    cell.flags = LVCF_CHECKBOX;
    cell.text = text;
    cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
    SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
  }
  SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
}

void show_event_source_list(int type, HWND page) {
  // Other types, including -1 from a missing combo box, leave the visible controls as they are.
  // For a known type one group is shown and the other two are hidden.
  if (type != EVENT_TYPE_ALARM_IN && type != EVENT_TYPE_MOTION && type != EVENT_TYPE_VCA) return;
  show_sidebar_control(page, ID_SIDEBAR_ALARMIN_LIST, type == EVENT_TYPE_ALARM_IN);
  show_sidebar_control(page, ID_SIDEBAR_LIST, type == EVENT_TYPE_MOTION);
  for (int id : {int{ID_EVENT_MINOR_TITLE}, int{ID_EVENT_MINOR_TYPE}, int{ID_SIDEBAR_CAMERA_LIST}}) {
    show_sidebar_control(page, id, type == EVENT_TYPE_VCA);
  }
}

void on_sidebar_event_search(HWND page, int) {
  const int output = main_output;
  // Set before the search runs, because finish_search picks the result page and the nothing-found
  // text by this kind.
  output_search_state(output).kind = SEARCH_KIND_SIDEBAR_EVENT;
  SetCursor(GetSystemCursor(13));
  smart_search_condition c{};
  // Each channel is marked as chosen here; the user's real selection goes into the mask in the
  // condition's body below.
  std::fill(std::begin(c.chosen), std::begin(c.chosen) + MAX_CHANNEL_LIST, 1);
  const int type = sidebar_combo_value(page, ID_EVENT_TYPE, -1);
  // A missing combo box gives -1, which is stored as 65535; no list matches that type, so no mask
  // is written.
  c.kind = static_cast<uint16_t>(type);
  c.sub_kind = type == EVENT_TYPE_VCA ? static_cast<uint16_t>(sidebar_combo_value(page, ID_EVENT_MINOR_TYPE, 0)) : 0;
  get_datetime_from_row(page, 1, &c.start);
  get_datetime_from_row(page, 0, &c.end);
  uint64_t mask = 0;
  bool with_mask = true;
  if (type == EVENT_TYPE_ALARM_IN) {
    get_checked_alarmin_mask(nullptr, nullptr, &mask, GetDlgItem(page, ID_SIDEBAR_ALARMIN_LIST));
  } else if (type == EVENT_TYPE_MOTION) {
    mask = get_checked_items_mask(GetDlgItem(page, ID_SIDEBAR_LIST));
  } else if (type == EVENT_TYPE_VCA) {
    mask = get_checked_items_mask(GetDlgItem(page, ID_SIDEBAR_CAMERA_LIST));
  } else {
    with_mask = false;
  }
  // The mask takes the first eight bytes of the body. For a type without a list the body stays
  // zero.
  if (with_mask) std::memcpy(c.body.bytes, &mask, sizeof mask);
  // The condition is built in a local and stored whole before the search starts, so nothing of the
  // previous search remains in it.
  event_search_condition = c;
  const HWND window = playback_window_of(output);
  // Returns only when the searching dialog has ended, so the outcome is there for finish_search in
  // the next step.
  open_searching(window);
  finish_search(output, window);
  SetCursor(GetSystemCursor(0));
}

void show_sidebar_event_results(int output) {
  set_playback_mode(PLAY_MODE_EVENT_LIST, output);
  const HWND page = activate_sidebar_page(output, PAGE_PROPSHEET_ID, kSidebarSheetEventResult);
  // The page is filled while the old one still shows, and made active afterwards.
  init_eventresult_page(page, output);
  set_active(output, PAGE_PROPSHEET_ID, kSidebarSheetEventResult);
  refresh_playback_bar(playback_window_of(output), output);
  result_slot_at(kSidebarEventSlot).selected = 0;
}

void init_eventresult_page(HWND page, int output) {
  // Must come before the page is shown: it sets up the slot from which the list, the pager buttons
  // and the label take their page numbers.
  start_result_pages(kSidebarEventSlot, get_search_result_count(output));
  fill_delays(page, ID_EVENTRESULT_PRE, ID_EVENTRESULT_POST);
  show_event_result_page(output, page);
}

void show_event_result_page(int output, HWND page) {
  if (!valid_window(page)) return;
  SetCursor(GetSystemCursor(13));
  const int count = get_search_result_count(output);
  fill_result_list(page, kSidebarEventSlot, count, add_event_row);
  // Selects the first result of the page just shown, as an index into the whole result. The lower
  // bound of 0 covers a negative first index.
  result_slot_at(kSidebarEventSlot).selected = std::max(result_page_first_index(kSidebarEventSlot), 0);
  update_result_pager_buttons(kSidebarEventSlot, page);
  show_page_info(page, "eventresult_page_info", ID_EVENTRESULT_INFO, kSidebarEventSlot, count);
  SetCursor(GetSystemCursor(0));
}

// Also prepares the picture search page, which uses the same list and date control ids. It leaves
// the channel that is first in the output's playback list ticked and clears the rest.
void init_tag_search_page(int output, HWND page) {
  const HWND list = GetDlgItem(page, ID_SIDEBAR_LIST);
  fill_sidebar_channel_list(output, list, 1);
  int32_t channels[MAX_CHANNEL_LIST];
  get_playback_channels(channels, output);
  const int rows = valid_window(list) ? static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0)) : 0;
  for (int row = 0; row < rows; ++row) {
    SendMessage(list, MSG_LV_CLEAR_CHECK_BY_INDEX, static_cast<WPARAM>(row), 0);
  }
  for (int row = 0; row < rows; ++row) {
    // Rows store the channel number less one: position 4 belongs to channel 5. Positions are
    // compared instead of row indexes because the list need not hold each channel. Without a match
    // no row is ticked.
    if (SendMessage(list, MSG_LV_GET_ITEM_POSITION, static_cast<WPARAM>(row), 0) + 1 != channels[0]) continue;
    SendMessage(list, MSG_LV_SELECT_ITEM, static_cast<WPARAM>(row), 0);
    SendMessage(list, MSG_LV_SET_CHECK_BY_INDEX, static_cast<WPARAM>(row), 0);
    break;
  }
  setup_time_control(page, DATETIME_FROM_LABEL + 2);
  setup_time_control(page, DATETIME_TO_LABEL + 2);
}

// Unlike the event and picture searches, this one does not go through the searching dialog. It
// stores the condition, sets the found count to 0 and opens the result page directly.
void on_sidebar_tag_search(int, HWND page) {
  const int output = main_output;
  SetCursor(GetSystemCursor(13));
  tag_search_condition_record c{};
  const uint64_t mask = get_checked_items_mask(GetDlgItem(page, ID_SIDEBAR_LIST));
  // Spreads the mask over one entry per channel: mask 0x5 sets chosen[0] and chosen[2], which are
  // channels 1 and 3.
  for (int n = 1; n <= MAX_CHANNEL_LIST; ++n) c.chosen[n - 1] = (mask >> (n - 1)) & 1 ? 1 : 0;
  int64_t start = 0, end = 0;
  get_datetime_from_row(page, 1, &start);
  get_datetime_from_row(page, 0, &end);
  // The rows deliver 64-bit times, but the tag condition keeps 32-bit ones.
  c.start = static_cast<int32_t>(start);
  c.end = static_cast<int32_t>(end);
  char key[kTagKeyLimit + 1] = "";
  SendDlgItemMessage(page, ID_TAG_KEY, MSG_QUERY_TEXT, sizeof key, reinterpret_cast<LPARAM>(key));
  // The length is capped at 40 and stored beside the key, so the key is copied without relying on
  // a terminator.
  const size_t length = strnlen(key, kTagKeyLimit);
  std::memcpy(c.key, key, length);
  c.key_length = static_cast<int16_t>(length);
  c.draw_frame_option = output >= 0 && output <= 3 ? playback_table(output).draw_frame_option : 0;
  tag_search_condition = c;
  // Closing the searching dialog would switch these back on; as this search runs without it, they
  // are set here.
  idle_handling_enabled = 1;
  EnableSwitchDispDev(1);
  PowerKeyDownFlag = 0;
  SetCursor(GetSystemCursor(0));
  // The count has to be stored before init_tagresult_page, which derives the number of pages from
  // it.
  set_search_found_count(0, output);
  output_search_state(output).kind = SEARCH_KIND_SIDEBAR_TAG;
  set_playback_mode(PLAY_MODE_TAG_LIST, output);
  const HWND result = activate_sidebar_page(output, PAGE_PROPSHEET_ID, kSidebarSheetTagResult);
  init_tagresult_page(result, output);
  set_active(output, PAGE_PROPSHEET_ID, kSidebarSheetTagResult);
  refresh_playback_bar(playback_window_of(output), output);
  result_slot_at(kTagSlot).selected = 0;
}

void init_tagresult_page(HWND page, int output) {
  start_result_pages(kTagSlot, get_search_result_count(output));
  fill_delays(page, ID_TAGRESULT_PRE, ID_TAGRESULT_POST);
  show_tag_result_page(output, page);
}

void show_tag_result_page(int output, HWND page) {
  if (!valid_window(page)) return;
  SetCursor(GetSystemCursor(13));
  const int count = get_search_result_count(output);
  fill_result_list(page, kTagSlot, count, add_tag_row);
  result_slot_at(kTagSlot).selected = std::max(result_page_first_index(kTagSlot), 0);
  update_result_pager_buttons(kTagSlot, page);
  show_page_info(page, "tagresult_page_info", ID_TAGRESULT_INFO, kTagSlot, count);
  SetCursor(GetSystemCursor(0));
}

void on_sidebar_picture_search(int, HWND page) {
  const int output = main_output;
  // Must precede the search, since the kind decides what the worker reports and which result page
  // finish_search opens.
  output_search_state(output).kind = SEARCH_KIND_SIDEBAR_PICTURE;
  SetCursor(GetSystemCursor(13));
  picture_search_condition c{};
  const uint64_t mask = get_checked_items_mask(GetDlgItem(page, ID_SIDEBAR_LIST));
  for (int n = 1; n <= MAX_CHANNEL_LIST; ++n) c.chosen[n - 1] = (mask >> (n - 1)) & 1 ? 1 : 0;
  c.picture_type = 255;
  get_datetime_from_row(page, 1, &c.start);
  get_datetime_from_row(page, 0, &c.end);
  picture_condition = c;
  const HWND window = playback_window_of(output);
  open_searching(window);
  finish_search(output, window);
  if (valid_window(window)) {
    // Read after finish_search, because showing the results may already have started picture
    // playback. The control is enabled unless the output is stopped.
    SendDlgItemMessage(window, ID_HIDE_CONTROLS, MSG_SET_ENABLED, get_play_state(output) == PLAY_STATE_STOPPED ? 0 : 1,
                       0);
  }
  SetCursor(GetSystemCursor(0));
}

// Unlike the event and tag results, this starts playing at once from the first picture. The slot
// and the playback position are both reset before the start, and the controls are refreshed only
// when it succeeds.
void show_sidebar_picture_results(int output) {
  set_playback_mode(PLAY_MODE_PICTURE_SHOW, output);
  picture_started = 0;
  const HWND page = activate_sidebar_page(output, ID_SIDEBAR_PIC_SHEET, kPictureSheetResult);
  start_result_pages(kSidebarPictureSlot, get_search_result_count(output));
  show_picture_result_page(output, page);
  set_active(output, ID_SIDEBAR_PIC_SHEET, kPictureSheetResult);
  result_slot_at(kSidebarPictureSlot).selected = 0;
  playback_result_position = 0;
  if (start_picture_playback(output, playback_window_of(output)) == 0) refresh_picture_controls(output);
}

void show_picture_result_page(int output, HWND page) {
  if (!valid_window(page)) return;
  SetCursor(GetSystemCursor(13));
  const int count = get_search_result_count(output);
  fill_result_list(page, kSidebarPictureSlot, count, add_sidebar_picture_row);
  int selected = result_page_first_index(kSidebarPictureSlot);
  // During a slideshow the selection is placed one step before the page's first row in play
  // direction: with a first index of 100 that is 99 forwards and 101 in reverse. On the first page
  // forwards, -1 is raised to 0 below.
  if (slideshow_running) selected += get_reverse_flag(output) ? 1 : -1;
  result_slot_at(kSidebarPictureSlot).selected = std::max(selected, 0);
  update_result_pager_buttons(kSidebarPictureSlot, page);
  show_page_info(page, "picresult_page_info", ID_PICRESULT_INFO, kSidebarPictureSlot, count);
  SetCursor(GetSystemCursor(0));
}

LRESULT sidebar_event_search_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; sidebar_common(page, message, wParam, lParam, &result)) return result;
  if (message == MSG_PAGE_CREATED) {
    start_event_search_page(page);
  } else if (message == MSG_ITEM_COMMAND) {
    const int id = command_id(wParam);
    // Only a changed selection switches the lists; the combo box's other notifications go on to
    // the default handler.
    if (id == ID_EVENT_TYPE && (wParam >> 16) == NOTIFY_CB_SEL_CHANGED) {
      sidebar_event_type = sidebar_combo_value(page, ID_EVENT_TYPE, -1);
      show_event_source_list(sidebar_event_type, page);
    } else if (id == ID_EVENT_SEARCH && plain_click(wParam)) {
      on_sidebar_event_search(page, main_output);
    }
  }
  return DefaultPageProc(page, message, wParam, lParam);
}

LRESULT sidebar_eventresult_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  if (result_erase(page, message, wParam, lParam)) return 0;
  if (LRESULT result = 0; sidebar_common(page, message, wParam, lParam, &result)) return result;
  if (message == MSG_PAGE_CREATED) {
    create_result_controls(page, kEventKeys);
  } else if (message == MSG_ITEM_COMMAND) {
    // The pager is asked first; only a click it does not claim can be the Back button.
    if (!sidebar_pager_command(page, main_output, wParam, kSidebarEventSlot, event_page_fill) && plain_click(wParam) &&
        command_id(wParam) == ID_EVENTRESULT_BACK) {
      back_to_search(main_output, PLAY_MODE_EVENT, kSidebarSheetEventSearch);
    }
  } else if (message == MSG_WINDOW_DESTROYING) {
    pager_bands().erase(page);
  }
  return DefaultPageProc(page, message, wParam, lParam);
}

LRESULT sidebar_tag_search_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; sidebar_common(page, message, wParam, lParam, &result)) return result;
  if (message == MSG_PAGE_CREATED) {
    create_tag_search_controls(page);
    // Needs the controls from the line before, as it looks up the list and the time fields by id.
    init_tag_search_page(main_output, page);
  } else if (message == MSG_ITEM_COMMAND && command_id(wParam) == ID_TAG_SEARCH && plain_click(wParam)) {
    on_sidebar_tag_search(main_output, page);
  }
  return DefaultPageProc(page, message, wParam, lParam);
}

LRESULT sidebar_tagresult_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  if (result_erase(page, message, wParam, lParam)) return 0;
  if (LRESULT result = 0; sidebar_common(page, message, wParam, lParam, &result)) return result;
  if (message == MSG_PAGE_CREATED) {
    create_result_controls(page, kTagKeys);
  } else if (message == MSG_ITEM_COMMAND) {
    if (!sidebar_pager_command(page, main_output, wParam, kTagSlot, tag_page_fill) && plain_click(wParam) &&
        command_id(wParam) == ID_TAGRESULT_BACK) {
      back_to_search(main_output, PLAY_MODE_TAG, kSidebarSheetTagSearch);
    }
  } else if (message == MSG_WINDOW_DESTROYING) {
    pager_bands().erase(page);
  }
  return DefaultPageProc(page, message, wParam, lParam);
}

LRESULT sidebar_device_files_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; sidebar_common(page, message, wParam, lParam, &result)) return result;
  if (message == MSG_PAGE_CREATED) {
    create_device_file_controls(page);
  } else if (message == MSG_ITEM_COMMAND && command_id(wParam) == ID_DEVICE_NAME &&
             (wParam >> 16) == NOTIFY_CB_SEL_CHANGED) {
    // Handled completely here, so this notification does not reach the default page procedure.
    SendDlgItemMessage(page, ID_DEVICE_NAME, MSG_CB_SELECT_EDIT_TEXT, 0, 0);
    return 0;
  }
  return DefaultPageProc(page, message, wParam, lParam);
}

LRESULT sidebar_pic_search_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  if (LRESULT result = 0; sidebar_common(page, message, wParam, lParam, &result)) return result;
  if (message == MSG_PAGE_CREATED) {
    create_picture_search_controls(page);
    init_tag_search_page(main_output, page);
  } else if (message == MSG_ITEM_COMMAND && command_id(wParam) == ID_PIC_SEARCH && plain_click(wParam)) {
    on_sidebar_picture_search(main_output, page);
  }
  return DefaultPageProc(page, message, wParam, lParam);
}

LRESULT sidebar_picresult_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  if (result_erase(page, message, wParam, lParam)) return 0;
  if (LRESULT result = 0; sidebar_common(page, message, wParam, lParam, &result)) return result;
  if (message == MSG_PAGE_CREATED) {
    create_result_controls(page, kPictureResultKeys);
  } else if (message == MSG_ITEM_COMMAND) {
    if (!sidebar_pager_command(page, main_output, wParam, kSidebarPictureSlot, picture_page_fill) &&
        plain_click(wParam) && command_id(wParam) == ID_PICRESULT_BACK) {
      const int output = main_output;
      const HWND window = playback_window_of(output);
      // Pictures have their own way back instead of back_to_search: picture playback is stopped,
      // the hour span is left alone, and the picture controls are refreshed once the search page
      // is active.
      stop_picture_playback(window, output);
      set_playback_mode(PLAY_MODE_PICTURE_SEARCH, output);
      activate_sidebar_page(output, ID_SIDEBAR_PIC_SHEET, kPictureSheetSearch);
      set_active(output, ID_SIDEBAR_PIC_SHEET, kPictureSheetSearch);
      show_picture_controls(output, window);
      update_prev_next_picture(output, window, playback_result_position);
    }
  } else if (message == MSG_WINDOW_DESTROYING) {
    pager_bands().erase(page);
  }
  return DefaultPageProc(page, message, wParam, lParam);
}

// Gives other pages access to an event by its index in the whole result; the channel selection
// dialog reads the selected event through it.
event_record read_sidebar_event(int index) { return event_row(index); }
