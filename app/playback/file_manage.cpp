/*
 * Builds and runs a tabbed dialog that lists clips, pictures and locked files, plus a tag tab
 * handled elsewhere. One constant FileTab per list tab holds what differs, and the same functions
 * create, fill, paint and drive all three pages from it. filemanage_proc creates the tabs; each
 * page then goes through start_file_page, which sets the search kind of main_output, clears the
 * tab's marks, makes the controls and fills the first page. List notices, keys and buttons change
 * marks through mark_item, after which show_totals renews the text. The search kind is shared with
 * the rest of the program, so the dialog saves it on start and restores it on close.
 */
#include "playback/file_manage.h"

#include <algorithm>
#include <cstdio>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/pages/caption_format.h"
#include "core/pages/channel_grid.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "core/pages/result_pager.h"
#include "lumgui/listview.h"
#include "lumgui/propsheet.h"
#include "playback/playback_bar.h"
#include "playback/playback_common.h"
#include "playback/result_list_parts.h"
#include "playback/tag_dialogs.h"

// Number of marked clips. mark_item keeps it in step with the clip marks and start_file_page sets
// it to 0 along with them; the other tabs have no such count.
int32_t clip_selected_count = 0;
// Width and height last written to the picture size text. No bitmap measures -1, so that value
// forces the next update to write the text.
int32_t shown_picture_size[2] = {-1, -1};
// Search kind that main_output had before the dialog opened; the tabs overwrite it while they are
// in use.
int32_t filemanage_saved_search_kind = 0;

namespace {

constexpr char kFileManageSection[] = "filemanage";
constexpr char kClipSection[] = "clip_export";
// Zero-based, so this is the fourth column of the locked file list. It is also added to
// NOTIFY_LV_CELL_CLICKED to recognise a click on the lock cell.
constexpr int kLockColumn = 3;

// Item records as the device layer gives them; the simulated one has none.
struct clip_item {
  // 0 leaves the channel cell of the clip row blank.
  uint8_t channel;
  int64_t start;
  int64_t end;
  int32_t size;  // KB
};
struct lockfile_item {
  uint8_t channel;
  int64_t start;
  int64_t end;
  int32_t size;  // KB
  int32_t locked;
};
struct file_picture_item {
  int32_t channel;
  uint8_t disk[2];
  int64_t time;
  int32_t size;  // bytes
};

// The three readers ignore the index and return a zeroed record, so an item marked through them
// adds 0 to the total.
clip_item read_clip(int) { return {}; }
lockfile_item read_lockfile(int) { return {}; }
file_picture_item read_file_picture(int) { return {}; }
// Numbers disks from 1, two to each step of disk[0]: {0, 0} gives 1, {0, 1} gives 2 and {1, 0}
// gives 3.
int picture_disk_number(const file_picture_item& p) { return p.disk[1] + 2 * p.disk[0] + 1; }

// Pairs a layout entry, looked up in the tab's section, with the id of the control made from it. A
// null key marks an unused entry and must be tested before use.
struct DetailKey {
  const char* key;
  int id;
};

// What tells one list tab from another.
struct FileTab {
  // Chooses the record reader, row builder and detail text wherever the tabs differ in behaviour;
  // a kind that matches neither locked files nor pictures is handled as clips.
  int kind;
  // The tab's own place in the result pager, so that its current page and selected item stay apart
  // from those of the other tabs.
  int slot;
  // Must differ between the tabs: on_tab_changed tells the active page by which of these ids it
  // contains.
  int list_id;
  const char* section;
  const char* list_key;
  // Only the first column_count entries are filled; the clip tab uses three of the four.
  list_column_def columns[4];
  int column_count;
  DetailKey details[3];
  DetailKey total;
  DetailKey export_all;
  DetailKey export_one;
  const char* cancel_key;
  const char* frame_key;
  bool dark_page;  // the whole page in the dialog colour, not the menu's
};

// The three tab constants are also template arguments of fill_page_of and on_file_list, so they
// must stay objects with static storage, not locals or temporaries.
const FileTab kClipTab{
    SEARCH_KIND_CLIPS,
    8,
    ID_FM_CLIP_LIST,
    kClipSection,
    "listv_result",
    {{"sequence", 0x10, nullptr}, {"rec_listv_time", 0, nullptr}, {"recordsize", 5, nullptr}},
    3,
    {{"rec_channel", ID_FM_CLIP_CHANNEL}, {"rec_starttime", ID_FM_CLIP_START}, {"rec_endtime", ID_FM_CLIP_END}},
    {"totalsize", ID_FM_CLIP_TOTAL},
    {"export_all", ID_FM_CLIP_EXPORT_ALL},
    {"export", ID_FM_CLIP_EXPORT},
    "cancel",
    "rec_frame_pos",
    true};

const FileTab kLockfileTab{SEARCH_KIND_LOCKED_FILES,
                           10,
                           ID_FM_LOCKFILE_LIST,
                           kFileManageSection,
                           "lockfile_listv",
                           {{"lockfile_listv_sequence", 0x10, nullptr},
                            {"lockfile_listv_time", 0, nullptr},
                            {"lockfile_listv_size", 5, nullptr},
                            {"lockfile_listv_lock", 0, nullptr}},
                           4,
                           {{"lockfile_hdd", ID_FM_LOCKFILE_HDD},
                            {"lockfile_starttime", ID_FM_LOCKFILE_START},
                            {"lockfile_endtime", ID_FM_LOCKFILE_END}},
                           {"lockfile_totalsize", ID_FM_LOCKFILE_TOTAL},
                           {"lockfile_export_all", ID_FM_LOCKFILE_EXPORT_ALL},
                           {"lockfile_export", ID_FM_LOCKFILE_EXPORT},
                           "lockfile_cancel",
                           "lockfile_frame_pos",
                           false};

// Has a single detail, the picture size, so the other two entries carry null keys that
// create_file_controls skips.
const FileTab kPictureTab{SEARCH_KIND_FILE_PICTURES,
                          11,
                          ID_FM_PIC_LIST,
                          kFileManageSection,
                          "pic_listv",
                          {{"pic_listv_sequence", 0x10, nullptr},
                           {"pic_listv_hdd", 0, nullptr},
                           {"pic_listv_time", 0, nullptr},
                           {"pic_listv_size", 5, nullptr}},
                          4,
                          {{"pic_size", ID_FM_PIC_SIZE}, {nullptr, 0}, {nullptr, 0}},
                          {"pic_totalsize", ID_FM_PIC_TOTAL},
                          {"pic_export_all", ID_FM_PIC_EXPORT_ALL},
                          {"pic_export", ID_FM_PIC_EXPORT},
                          "pic_cancel",
                          "pic_frame_pos",
                          false};

// One set of marks per tab. They outlive the dialog, and a page clears only its own set when it is
// created again.
file_selection clip_marks{}, lockfile_marks{}, picture_marks{};

file_selection& selection_of(const FileTab& tab) { return filemanage_selection(tab.kind); }

const FileTab& tab_of_kind(int kind) {
  if (kind == SEARCH_KIND_LOCKED_FILES) return kLockfileTab;
  if (kind == SEARCH_KIND_FILE_PICTURES) return kPictureTab;
  return kClipTab;
}

int item_count() { return get_search_result_count(main_output); }
int first_item(const FileTab& tab) { return result_page_first_index(tab.slot); }

void set_caption_text(HWND page, int id, const char* text) {
  SendDlgItemMessage(page, id, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

// The item's size and the mark it leaves while checked.
int64_t item_size(const FileTab& tab, int item) {
  if (tab.kind == SEARCH_KIND_LOCKED_FILES) return read_lockfile(item).size;
  if (tab.kind == SEARCH_KIND_FILE_PICTURES) return read_file_picture(item).size;
  return read_clip(item).size;
}
// Zeroed records carry no distinguishing field, so the mark is the item's
// own number, never 0.
int32_t item_mark(int item) { return item + 1; }

// The number or size is put into a caption from the layout. Without that caption the text stays
// empty but is still sent, so an outdated total does not remain on the page.
void show_totals(const FileTab& tab, HWND page) {
  char size[64] = "", text[256] = "";
  format_size_text(size, sizeof size, selection_of(tab).selected_total_size);
  if (const char* format = layout_caption(tab.section, tab.total.key))
    format_caption(text, sizeof text, format, "s", size);
  set_caption_text(page, tab.total.id, text);
  if (tab.kind != SEARCH_KIND_CLIPS) return;
  // The buffer still holds the total size; without this reset a missing "selected_clip" caption
  // would show the total a second time.
  text[0] = '\0';
  if (const char* format = layout_caption(kClipSection, "selected_clip"))
    format_caption(text, sizeof text, format, "d", clip_selected_count);
  set_caption_text(page, ID_FM_CLIP_SELECTED, text);
}

// The single place where marks change, so the total and the clip count always move with them.
// Setting a state the item already has does nothing: if item 4 is checked and the whole page is
// then checked, item 4 is not added twice.
void mark_item(const FileTab& tab, int item, bool checked) {
  // Items from FILEMANAGE_MARKS upwards have no place in the array. They stay unmarked, count in
  // no total, and fill_file_page shows them as unchecked.
  if (item < 0 || item >= FILEMANAGE_MARKS) return;
  file_selection& s = selection_of(tab);
  const bool clip = tab.kind == SEARCH_KIND_CLIPS;
  if (checked && s.marks[item] == 0) {
    s.marks[item] = item_mark(item);
    s.selected_total_size += item_size(tab, item);
    if (clip) ++clip_selected_count;
  } else if (!checked && s.marks[item] != 0) {
    s.marks[item] = 0;
    s.selected_total_size -= item_size(tab, item);
    if (clip) --clip_selected_count;
  }
}

// Works on the current page only: with first at 20 and 3 rows it goes through items 20, 21 and 22,
// and marks on other pages stay as they are.
void select_file_page(const FileTab& tab, HWND page, bool checked) {
  const int first = first_item(tab);
  const int rows = result_page_rows(tab.slot, item_count());
  for (int item = first; item < first + rows; ++item) mark_item(tab, item, checked);
  // "All" of nothing is not ticked.
  const HWND list = GetDlgItem(page, tab.list_id);
  if (checked && SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0) == 0) {
    SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
    InvalidateRect(list, nullptr, TRUE);
  }
  show_totals(tab, page);
}

// ---- details ---------------------------------------------------------------

// A detail caption used as a format for "\n" and the time.
void show_time_detail(HWND page, const FileTab& tab, const DetailKey& detail, int64_t time) {
  char date[64] = "", text[256] = "";
  format_datetime_text(date, time, sizeof date);
  if (const char* format = layout_caption(tab.section, detail.key))
    format_caption(text, sizeof text, format, "ss", "\n", date);
  set_caption_text(page, detail.id, text);
}

void show_number_detail(HWND page, const FileTab& tab, const DetailKey& detail, int number) {
  char text[256] = "";
  if (const char* format = layout_caption(tab.section, detail.key))
    format_caption(text, sizeof text, format, "d", number);
  set_caption_text(page, detail.id, text);
}

void show_details_statics(HWND page, const FileTab& tab) {
  for (const DetailKey& d : tab.details)
    if (d.key) ShowWindow(GetDlgItem(page, d.id), SHOW_CMD_SHOW);
}

// Reads the item from the pager slot, not from the list, so set_result_selection has to run before
// this.
void reset_clip_details(HWND page) {
  const clip_item clip = read_clip(result_slot_at(kClipTab.slot).selected);
  show_details_statics(page, kClipTab);
  show_number_detail(page, kClipTab, kClipTab.details[0], clip.channel);
  show_time_detail(page, kClipTab, kClipTab.details[1], clip.start);
  show_time_detail(page, kClipTab, kClipTab.details[2], clip.end);
  reset_picture_preview(page, kClipSection, kClipTab.frame_key);
}

// Takes its item from the pager slot just as the clip details do.
void reset_lockfile_details(HWND page) {
  const lockfile_item file = read_lockfile(result_slot_at(kLockfileTab.slot).selected);
  constexpr int kDiskIndex = 0;  // the record names no disk
  show_details_statics(page, kLockfileTab);
  show_number_detail(page, kLockfileTab, kLockfileTab.details[0], kDiskIndex + 1);
  show_time_detail(page, kLockfileTab, kLockfileTab.details[1], file.start);
  show_time_detail(page, kLockfileTab, kLockfileTab.details[2], file.end);
  reset_picture_preview(page, kFileManageSection, kLockfileTab.frame_key);
}

// The preview is reset on each call, while the text is rewritten only when the size differs from
// the last one shown.
void update_picture_size_text(HWND page) {
  reset_picture_preview(page, kFileManageSection, kPictureTab.frame_key);
  const Bitmap& shown = picture_preview().bitmap;
  const int w = static_cast<int>(shown.width), h = static_cast<int>(shown.height);
  if (w == shown_picture_size[0] && h == shown_picture_size[1]) return;
  shown_picture_size[0] = w;
  shown_picture_size[1] = h;
  const char* caption = layout_caption(kFileManageSection, "pic_size");
  char text[256] = "";
  std::snprintf(text, sizeof text, "%s: %d x %d", caption ? caption : "", w, h);
  set_caption_text(page, ID_FM_PIC_SIZE, text);
}

// The kinds exclude one another, so one branch runs. For clips and locked files the selected item
// must already be stored in the tab's slot.
void show_details(const FileTab& tab, HWND page) {
  if (tab.kind == SEARCH_KIND_CLIPS) reset_clip_details(page);
  if (tab.kind == SEARCH_KIND_LOCKED_FILES) reset_lockfile_details(page);
  if (tab.kind == SEARCH_KIND_FILE_PICTURES) update_picture_size_text(page);
}

// ---- rows ------------------------------------------------------------------

LRESULT add_clip_row(HWND list, int item) {
  const clip_item clip = read_clip(item);
  const LRESULT row = result_lists::add_row(list, item, true);
  // Both failure values, 0 and -1, become 0 so that the caller has one value to test.
  if (row == 0 || row == -1) return 0;
  char cells[3][128] = {};
  if (clip.channel != 0) result_lists::channel_text(clip.channel, cells[0]);
  format_time_span(cells[1], clip.start, clip.end);
  format_size_text_kb(cells[2], clip.size);
  for (int c = 0; c < 3; ++c) result_lists::set_text(list, row, c, cells[c]);
  return row;
}

LRESULT add_lockfile_row(HWND list, int item) {
  const lockfile_item file = read_lockfile(item);
  // Tested before the row is added, so a file on a channel without the backup right leaves no
  // blank row behind.
  if (!user_has_right(RIGHT_LOCAL_BACKUP, file.channel)) return 0;
  const LRESULT row = result_lists::add_row(list, item, true);
  if (row == 0 || row == -1) return 0;
  // Three texts for four columns: the lock column gets a picture instead.
  char cells[3][128] = {};
  channel_name(file.channel, cells[0], sizeof cells[0]);
  format_time_span(cells[1], file.start, file.end);
  format_size_text_kb(cells[2], file.size);
  for (int c = 0; c < 3; ++c) result_lists::set_text(list, row, c, cells[c]);
  result_lists::set_picture(list, row, kLockColumn,
                            result_lists::commons_picture(file.locked ? "listv_bmp_lock" : "listv_bmp_unlock"));
  return row;
}

LRESULT add_file_picture_row(HWND list, int item) {
  const file_picture_item picture = read_file_picture(item);
  if (!user_has_right(RIGHT_LOCAL_BACKUP, picture.channel)) return 0;
  const LRESULT row = result_lists::add_row(list, item, true);
  if (row == 0 || row == -1) return 0;
  char cells[4][128] = {};
  channel_name(picture.channel, cells[0], sizeof cells[0]);
  std::snprintf(cells[1], sizeof cells[1], "%d", picture_disk_number(picture));
  format_datetime_text(cells[2], picture.time, sizeof cells[2]);
  format_size_text(cells[3], sizeof cells[3], picture.size);
  for (int c = 0; c < 4; ++c) result_lists::set_text(list, row, c, cells[c]);
  return row;
}

LRESULT add_row_of(const FileTab& tab, HWND list, int item) {
  if (tab.kind == SEARCH_KIND_LOCKED_FILES) return add_lockfile_row(list, item);
  if (tab.kind == SEARCH_KIND_FILE_PICTURES) return add_file_picture_row(list, item);
  return add_clip_row(list, item);
}

// Rebuilds the list for the slot's current page. Marks are indexed by the item's number in the
// whole result, not by row, so check marks come back when the user pages away and returns; the
// highlight does not, and goes to the first row.
void fill_file_page(const FileTab& tab, HWND page) {
  // The cursor is put back only at the end of the function, so an early return added in between
  // would have to restore it too.
  set_system_cursor(13);
  const HWND list = GetDlgItem(page, tab.list_id);
  const int first = first_item(tab);
  const int rows = result_page_rows(tab.slot, item_count());
  const file_selection& s = selection_of(tab);
  // all_checked starts true and would stay true for a page without rows; any_row keeps the header
  // unticked in that case.
  bool all_checked = true, any_row = false;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  // Refresh is held back while rows are added and checked, and must be resumed before leaving or
  // the list would stay suspended.
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  for (int item = first; item < first + rows; ++item) {
    const LRESULT row = add_row_of(tab, list, item);
    if (row == 0) continue;
    // The bound is tested first, so marks is not read past its end for high item numbers.
    const bool marked = item < FILEMANAGE_MARKS && s.marks[item] != 0;
    SendMessage(list, marked ? MSG_LV_SET_CHECK : MSG_LV_CLEAR_CHECK, 0, row);
    all_checked = all_checked && marked;
    any_row = true;
  }
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, any_row && all_checked ? 1 : 0, 0);
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
  // Stored before show_details, because the clip and locked file details read the selected item
  // from the slot.
  set_result_selection(first, tab.slot);
  show_details(tab, page);
  // Only the clip tab writes its totals here; the other two write theirs when a mark is changed.
  if (tab.kind == SEARCH_KIND_CLIPS) show_totals(tab, page);
  update_result_page_label(tab.slot, item_count(), page);
  update_result_pager_buttons(tab.slot, page);
  set_system_cursor(0);
}

// The pager takes a plain function with no room for a tab, so the tab is bound at compile time and
// each instance has its own address.
template <const FileTab& Tab>
void fill_page_of(int, HWND page, WPARAM, LPARAM) {
  fill_file_page(Tab, page);
}

result_page_fill page_fill_of(const FileTab& tab) {
  if (tab.kind == SEARCH_KIND_LOCKED_FILES) return fill_page_of<kLockfileTab>;
  if (tab.kind == SEARCH_KIND_FILE_PICTURES) return fill_page_of<kPictureTab>;
  return fill_page_of<kClipTab>;
}

// The lock cell shows the other picture; the simulated device keeps no
// lock, so the record's flag stays what it was.
void toggle_file_lock(HWND page, int item) {
  const lockfile_item file = read_lockfile(item);
  // Only a locked file brings up the question, and the answer 7 leaves the cell unchanged.
  if (file.locked && ask_yes_no("searchresult", "lockexpired", page) == 7) return;
  const HWND list = GetDlgItem(page, ID_FM_LOCKFILE_LIST);
  // The picture goes to the highlighted row, not to a row worked out from item. Both callers
  // derive item from the highlighted position, so the two agree.
  const LRESULT row = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0);
  result_lists::set_picture(list, row, kLockColumn,
                            result_lists::commons_picture(file.locked ? "listv_bmp_unlock" : "listv_bmp_lock"));
  // Turns the item's number into its row on the page: with 10 rows to a page, item 23 would be row
  // 3.
  SendMessage(list, MSG_LV_SHOW_ITEM, static_cast<WPARAM>(item % RESULT_ROWS_PER_PAGE), 0);
}

// As with fill_page_of, the tab is a template argument because the list's callback has no
// parameter for it.
template <const FileTab& Tab>
LRESULT on_file_list(HWND list, LPARAM, int code, DWORD) {
  const HWND page = GetParent(list);
  // Row position plus the page's first item: 20 and position 2 give item 22. With no row selected
  // the negative position becomes 0, so the notice applies to the first row.
  const int item = first_item(Tab) + std::max(result_lists::selected_position(list), 0);
  if (code == kNotifyHighlight) {
    set_result_selection(item, Tab.slot);
    show_details(Tab, page);
  } else if (code == NOTIFY_LV_ITEM_CHECKED || code == NOTIFY_LV_ITEM_UNCHECKED) {
    mark_item(Tab, item, code == NOTIFY_LV_ITEM_CHECKED);
    show_totals(Tab, page);
  } else if (code == NOTIFY_LV_ALL_CHECKED || code == NOTIFY_LV_ALL_UNCHECKED) {
    select_file_page(Tab, page, code == NOTIFY_LV_ALL_CHECKED);
  } else if (Tab.kind == SEARCH_KIND_LOCKED_FILES && code == NOTIFY_LV_CELL_CLICKED + kLockColumn) {
    toggle_file_lock(page, item);
  }
  return 0;
}

NOTIFPROC list_notify_of(const FileTab& tab) {
  if (tab.kind == SEARCH_KIND_LOCKED_FILES) return on_file_list<kLockfileTab>;
  if (tab.kind == SEARCH_KIND_FILE_PICTURES) return on_file_list<kPictureTab>;
  return on_file_list<kClipTab>;
}

// ---- page ------------------------------------------------------------------

HWND create_file_bottom_button(HWND page, const FileTab& tab, const char* key, int id) {
  return create_bottom_button(page, tab.section, key, id, 0x48008000, kBottomButtonExStyle);
}

// Columns are added only if the list was created. The cancel button comes last and, when it
// exists, takes the focus, so the list's keys do nothing until the list is focused.
void create_file_controls(const FileTab& tab, HWND page) {
  if (result_lists::create_list(page, tab.section, tab.list_key, tab.list_id, list_notify_of(tab)) != HWND_INVALID)
    fill_list_columns(tab.columns, tab.column_count, page, tab.list_id, tab.section);
  for (const DetailKey& d : tab.details)
    if (d.key) result_lists::create_static(page, tab.section, d.key, d.id, false);
  result_lists::create_static(page, tab.section, tab.total.key, tab.total.id, true);
  if (tab.kind == SEARCH_KIND_CLIPS)
    result_lists::create_static(page, kClipSection, "selected_clip", ID_FM_CLIP_SELECTED, true);
  create_file_bottom_button(page, tab, tab.export_all.key, tab.export_all.id);
  create_file_bottom_button(page, tab, tab.export_one.key, tab.export_one.id);
  if (create_file_bottom_button(page, tab, tab.cancel_key, PAGE_ID_CANCEL) != HWND_INVALID)
    SetFocusChild(GetDlgItem(page, PAGE_ID_CANCEL));
}

// The order matters: the search kind and pager slot are set up first, old marks are cleared before
// fill_file_page reads them, and the controls must exist before rows and texts are sent to them.
void start_file_page(const FileTab& tab, HWND page) {
  output_search_state(main_output).kind = tab.kind;
  start_result_pages(tab.slot, item_count());
  selection_of(tab) = {};
  if (tab.kind == SEARCH_KIND_CLIPS) clip_selected_count = 0;
  // Forces the size text to be written for the new control, even if the picture size is the same
  // as last time.
  if (tab.kind == SEARCH_KIND_FILE_PICTURES) shown_picture_size[0] = shown_picture_size[1] = -1;
  create_file_controls(tab, page);
  fill_file_page(tab, page);
}

// Runs no export; every path ends in a message box. For locked files, an empty list gives
// "lockfile_export_none" from the file manage section, while a list with items gives
// "export_err_nofile" from "searchresult".
void file_export_command(const FileTab& tab, HWND page, int id) {
  const bool all = id == tab.export_all.id;
  const char* section = tab.kind == SEARCH_KIND_CLIPS          ? kClipSection
                        : tab.kind == SEARCH_KIND_LOCKED_FILES ? "searchresult"
                                                               : "picresult";
  const char* key = tab.kind == SEARCH_KIND_FILE_PICTURES ? "export_err_nopic" : "export_err_nofile";
  // An empty list has nothing to check: asking for a check would mislead.
  if (item_count() <= 0 && tab.kind != SEARCH_KIND_CLIPS) {
    section = kFileManageSection;
    key = tab.kind == SEARCH_KIND_FILE_PICTURES ? "pic_export_none" : "lockfile_export_none";
  }
  if (all) {
    set_system_cursor(13);
    set_system_cursor(0);
  } else if (tab.kind != SEARCH_KIND_LOCKED_FILES && !user_has_right(RIGHT_LOCAL_BACKUP, -1)) {
    show_no_permission(page);
    return;
  }
  show_hint_box(section, key, page, BOX_INFORMATION);
}

void file_page_command(const FileTab& tab, HWND page, WPARAM command) {
  // The low 16 bits hold the control id and the high bits the notice code: 0x00020005 is id 5 with
  // code 2.
  const int id = static_cast<int>(command & 0xFFFF), code = static_cast<int>(command >> 16);
  // The pager buttons get the first look, and a command they take goes no further.
  if (code == 0 && result_lists::pager_command(page, id, code, command, tab.slot, page_fill_of(tab))) return;
  if (id == tab.export_all.id || id == tab.export_one.id) {
    file_export_command(tab, page, id);
  } else if (id == PAGE_ID_CANCEL) {
    close_host_window(page);
  }
}

// Returns true when the key was used, which keeps it from the default page procedure. Without
// focus on the list the key is left alone, so it still works for other controls.
bool file_page_key(const FileTab& tab, HWND page, int key) {
  if (!result_lists::list_has_focus(page, tab.list_id)) return false;
  const HWND list = GetDlgItem(page, tab.list_id);
  const bool lock = tab.kind == SEARCH_KIND_LOCKED_FILES && key == kKeyLock;
  if (key == kKeyToggleRow || lock) {
    const int row = result_lists::selected_position(list);
    // Unlike a list notice, a key with nothing highlighted does not fall back to the first row;
    // the user is asked to select an item, and the key counts as used.
    if (row < 0) {
      show_hint_box("commons", "itemselect", page, BOX_INFORMATION);
      return true;
    }
    const int item = first_item(tab) + row;
    if (lock) {
      toggle_file_lock(page, item);
    } else {
      // The row is toggled first and its new state becomes the mark, so list and marks stay equal.
      mark_item(tab, item, result_lists::toggle_highlighted(list));
      show_totals(tab, page);
    }
    return true;
  }
  if (key == kKeyToggleAll) {
    // The header is toggled and then read back, so that select_file_page receives the new state.
    SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
    select_file_page(tab, page, SendMessage(list, MSG_LV_GET_HEADER_CHECK, 0, 0) != 0);
    return true;
  }
  return false;
}

// Paints from back to front: background, frame, preview, the strip under the list, then the bottom
// band. Each step may cover the one before, so the order must be kept.
void erase_file_page(const FileTab& tab, HWND page, HDC given, const Rect* update) {
  EraseDC erase(page, given, update);
  const HDC dc = erase.get();
  Rect client{};
  if (!dc || !GetClientRect(page, &client)) return;
  const int w = client.right - client.left, h = client.bottom - client.top;
  if (tab.dark_page) {
    SetBrushColor(dc, RGB2Pixel(dc, 34, 34, 34));
    FillBox(dc, 0, 0, w, h);
  } else {
    // This fill stops above the bottom band, which the last step paints for both kinds of page.
    SetBrushColor(dc, SystemInfo.background_pixel);
    FillBox(dc, 0, 0, w, h - DIALOG_BAND_HEIGHT);
  }
  // The whole page serves as the frame if the layout has no entry for it. Otherwise position and
  // size become edges: x 10 and w 100 give a right edge of 110.
  Rect frame = client;
  if (const ControlLayout* item = layout_item(tab.section, tab.frame_key))
    frame = Rect{item->x, item->y, item->x + item->w, item->y + item->h};
  DrawSkinFrame(GetWindowElementColorEx(page, WE_bkc_control_normal), &frame, dc, 0, 0x90011, TRUE);
  draw_picture_preview(dc, tab.section, tab.frame_key);
  if (const ControlLayout* list = layout_item(tab.section, tab.list_key))
    FillBoxWithBitampCombineEx(dc, list->x, list->y + list->h, list->w, 0, result_pager_bitmap("page_bkg"), TRUE, TRUE,
                               FALSE, FALSE);
  SetBrushColor(dc, RGB2Pixel(dc, 28, 26, 27));
  FillBox(dc, 0, h - DIALOG_BAND_HEIGHT, w, DIALOG_BAND_HEIGHT);
}

// Cases that break go on to DefaultPageProc after their own work; cases that return keep the
// message from it.
LRESULT file_page_proc(const FileTab& tab, HWND page, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED: start_file_page(tab, page); break;
    case MSG_PAGE_VISIBILITY: return 1;
    case MSG_PAGE_COMMAND: return 0;
    case MSG_ITEM_COMMAND:
      file_page_command(tab, page, wParam);
      // The command has already asked the host window to close, so the default procedure is not
      // given it for this page.
      if ((wParam & 0xFFFF) == PAGE_ID_CANCEL) return 0;
      break;
    case MSG_KEY_PRESSED:
      if (file_page_key(tab, page, static_cast<int>(wParam))) return 0;
      break;
    case MSG_ERASE_BACKGROUND:
      erase_file_page(tab, page, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    default: break;
  }
  return DefaultPageProc(page, message, wParam, lParam);
}

// ---- dialog ----------------------------------------------------------------

bool add_tab(HWND sheet, HWND dialog, const char* key, WNDPROC proc) {
  const ControlLayout* item = layout_item(kFileManageSection, key);
  if (!item) return false;
  DialogTemplate page{};
  page.caption = item->caption ? item->caption : "";
  page.additional_data = static_cast<LPARAM>(dialog);
  return SendMessage(sheet, MSG_PS_ADD_PAGE, reinterpret_cast<WPARAM>(&page), reinterpret_cast<LPARAM>(proc)) >= 0;
}

void create_filemanage_tabs(HWND dialog) {
  const ControlLayout* item = layout_item(kFileManageSection, "tab_filemanage");
  if (!item) return;
  const HWND sheet =
      CreateWindowEx("propsheet", "", 0x8000002, 0, PAGE_PROPSHEET_ID, item->x, item->y, item->w, item->h, dialog, 0);
  if (sheet == HWND_INVALID) return;
  add_tab(sheet, dialog, "tab_filemanage_clip", filemanage_clip_proc);
  // Without the 0x80 feature bit add_tab is not called at all. The flag is true only if the
  // picture tab really was added, which the index below relies on.
  const bool pictures =
      (device_caps.features & 0x80) && add_tab(sheet, dialog, "tab_filemanage_pic", filemanage_pic_proc);
  add_tab(sheet, dialog, "tab_filemanage_lockfile", filemanage_lockfile_proc);
  add_tab(sheet, dialog, "tab_filemanage_tag", filemanage_tag_proc);
  // Opens the tag tab, the last one. With pictures the order is clip 0, picture 1, locked files 2,
  // tag 3; without them tag moves to 2.
  SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, pictures ? 3 : 2, 0);
}

// The tab that became active is known by its list, whatever its index.
void on_tab_changed(HWND dialog) {
  const HWND sheet = GetDlgItem(dialog, PAGE_PROPSHEET_ID);
  const auto page = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
  for (const FileTab* tab : {&kClipTab, &kPictureTab, &kLockfileTab}) {
    if (GetDlgItem(page, tab->list_id) == 0) continue;
    output_search_state(main_output).kind = tab->kind;
    show_details(*tab, page);
    return;
  }
}

}  // namespace

file_selection& filemanage_selection(int search_kind) {
  if (search_kind == SEARCH_KIND_LOCKED_FILES) return lockfile_marks;
  if (search_kind == SEARCH_KIND_FILE_PICTURES) return picture_marks;
  return clip_marks;
}

// Changes marks and totals only. No window is told, so an open page shows the change when it is
// next filled or its totals are next written.
void select_file_item(int search_kind, int item, bool checked) { mark_item(tab_of_kind(search_kind), item, checked); }

// Counts the visit, then runs the dialog; its result is not used, and the return value is always
// 0.
int open_filemanage(HWND parent) {
  count_page_visit(main_output, FILEMANAGE_PAGE_VISIT);
  DialogTemplate dialog = centred_dialog_template(kFileManageSection, "win_filemanage");
  DialogBoxIndirectParam(&dialog, parent, filemanage_proc, 0);
  return 0;
}

LRESULT filemanage_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START:
      // Must come before the tabs are created, because start_file_page overwrites the kind.
      filemanage_saved_search_kind = output_search_state(main_output).kind;
      forget_picture_preview();
      create_filemanage_tabs(dialog);
      break;
    case MSG_ITEM_COMMAND:
      if ((wParam & 0xFFFF) == PAGE_PROPSHEET_ID && (wParam >> 16) == NOTIFY_PS_PAGE_CHANGED) on_tab_changed(dialog);
      break;
    case MSG_KEY_PRESSED:
      // A result of 0 means the tab change was handled and ends the key here; otherwise the base
      // dialog procedure gets it.
      if (wParam == KEY_CODE_LEFT && propsheet_prev_tab(dialog, HWND_INVALID, 0) == 0) return 0;
      if (wParam == KEY_CODE_RIGHT && propsheet_next_tab(dialog) == 0) return 0;
      break;
    case MSG_CLOSE_REQUEST:
      unload_picture_preview();
      // Restored before EndDialog, so the caller finds the search kind it had when it opened the
      // dialog.
      output_search_state(main_output).kind = filemanage_saved_search_kind;
      EndDialog(dialog, 0);
      return 0;
    case MSG_ERASE_BACKGROUND:
      erase_filemanage_background(reinterpret_cast<HDC>(wParam), dialog, reinterpret_cast<const Rect*>(lParam));
      return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    // The paint cycle is opened and closed without drawing; the dialog's background is drawn by
    // the erase case.
    case MSG_DRAW_CLIENT: EndPaint(dialog, BeginPaint(dialog)); break;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// This and the next two procedures only bind a tab, since a window procedure has no parameter for
// it; add_tab receives them by address.
LRESULT filemanage_clip_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return file_page_proc(kClipTab, page, message, wParam, lParam);
}

LRESULT filemanage_pic_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return file_page_proc(kPictureTab, page, message, wParam, lParam);
}

LRESULT filemanage_lockfile_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  return file_page_proc(kLockfileTab, page, message, wParam, lParam);
}
