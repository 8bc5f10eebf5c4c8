/*
 * Runs three modal dialogs that list the main output's search results page by page: record files,
 * events and pictures. The record and picture dialogs share one procedure, driven by a table of
 * callbacks, and one selection whose marks, count and total survive page changes. The event dialog
 * has its own procedure and reads the check boxes of the shown page when a request is made. Each
 * start handler sets up the pages, builds the controls and fills the first page last. Row contents
 * are made up here from the result index, and only the result count comes from the search.
 */
#include "playback/result_dialogs.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/device/smart_condition.h"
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
#include "core/pages/search_fields.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"
#include "playback/export_dialogs.h"
#include "playback/play_small.h"
#include "playback/playback_bar.h"
#include "playback/playback_common.h"
#include "playback/playback_start.h"
#include "playback/result_list_parts.h"

// Set by the dialog's start handler and put back to HWND_INVALID on the close request, so a valid
// value means the dialog is up. The two handles below work the same way.
HWND searchresult_window = HWND_INVALID;
HWND eventresult_window = HWND_INVALID;
HWND picresult_window = HWND_INVALID;

namespace {

constexpr int kKeyPlay = 150;
// Each dialog passes its own slot to the pager calls, which keeps the page positions of the three
// lists apart.
constexpr int kRecordSlot = 0;
constexpr int kEventResultSlot = 1;
constexpr int kPictureResultSlot = 3;
constexpr int kResultSize = 100;  // KB
constexpr int64_t kKiB = 1024;

// Shared by the record and picture dialogs and zeroed when either starts, so marks do not carry
// over from one to the other. Closing leaves it as it is, for readers of
// current_result_selection().
result_selection selection{};
// Names of the channels in the checked events that lack the backup right. Rewritten by each
// note_checked_events() and read by event_request() right after.
std::string refused_names;

int result_count() { return get_search_result_count(main_output); }

HWND create_result_bottom_button(HWND dialog, const char* section, const char* key, int id) {
  return create_bottom_button(dialog, section, key, id, kButtonStyle, kBottomButtonExStyle);
}

// Record files count their sizes in KB, pictures in bytes.
void set_total_text(HWND dialog, int id, const char* section, int64_t unit_bytes) {
  // Without a layout text the label is set to an empty string.
  const char* format = layout_caption(section, "totalsize");
  char size[64] = "", text[256] = "";
  // One checked record file of 100 gives 100 * 1024 = 102400 bytes; one checked picture of 100,
  // with a unit of 1, stays 100 bytes.
  format_size_text(size, sizeof size, selection.total * unit_bytes);
  if (format) format_caption(text, sizeof text, format, "s", size);
  SendDlgItemMessage(dialog, id, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

// Checking marks a result once and unchecking only takes back what was
// marked, so the count and the total follow the checked rows.
void select_one(int r, bool on, int mark, int64_t size) {
  // An index outside the mark table changes neither the count nor the total.
  if (r < 0 || r >= RESULT_MARKS) return;
  int32_t& slot = selection.marks[r];
  if (on) {
    // A mark of 0 means the result cannot be selected, so checking its row adds nothing. Checking
    // result 0 (mark 1, size 100) twice leaves a count of 1 and a total of 100.
    if (slot != 0 || mark == 0) return;
    slot = mark;
    ++selection.count;
    selection.total += size;
  } else {
    // Taking back an unmarked result must do nothing, or clearing a whole page would subtract rows
    // that were never added.
    if (slot == 0) return;
    slot = 0;
    --selection.count;
    // A size larger than the total is not taken off, so the total cannot go below zero.
    if (selection.total - size >= 0) selection.total -= size;
  }
}

void erase_result_dialog(HWND dialog, HDC given, const Rect* update, const char* section, const char* list_key,
                         bool preview) {
  // Drawing goes through this object's DC, whether or not the message brought one. The layers are
  // painted back to front: body, picture frame and preview, pager strip, bottom band.
  EraseDC erase(dialog, given, update);
  const HDC dc = erase.get();
  Rect client{};
  if (!dc || !GetClientRect(dialog, &client)) return;
  const int w = client.right - client.left, h = client.bottom - client.top;
  SetBrushColor(dc, SystemInfo.background_pixel);
  // Stops above the bottom band, which is filled in its own colour at the end.
  FillBox(dc, 0, 0, w, h - DIALOG_BAND_HEIGHT);
  if (preview) {
    // The frame falls back to the whole client area when the layout has no picture position.
    Rect frame = client;
    if (const ControlLayout* item = layout_item(section, "pic_frame_pos"))
      frame = Rect{item->x, item->y, item->x + item->w, item->y + item->h};
    DrawSkinFrame(GetWindowElementColorEx(dialog, WE_bkc_control_normal), &frame, dc, 0, 0x90011, TRUE);
    draw_picture_preview(dc, section, "pic_frame_pos");
  }
  // The strip starts at the lower edge of the list, so it follows the list's layout.
  if (const ControlLayout* list = layout_item(section, list_key))
    FillBoxWithBitampCombineEx(dc, list->x, list->y + list->h, list->w, 0, result_pager_bitmap("page_bkg"), TRUE, TRUE,
                               FALSE, FALSE);
  SetBrushColor(dc, RGB2Pixel(dc, 28, 26, 27));
  FillBox(dc, 0, h - DIALOG_BAND_HEIGHT, w, DIALOG_BAND_HEIGHT);
}

// One page of a list whose rows carry check boxes: add_row_of adds result
// r's row (0 when the row is left out), each row is checked by its mark,
// row 0 is highlighted; then the details, the label and the strip.
void fill_checked_page(HWND dialog, int list_id, int slot, LRESULT (*add_row_of)(HWND list, int r),
                       void (*details)(HWND dialog)) {
  // Cursor 13 stays set for the whole fill and cursor 0 comes back on the last line, so an early
  // return added in between would leave the wrong cursor.
  set_system_cursor(13);
  const HWND list = GetDlgItem(dialog, list_id);
  const int first = result_page_first_index(slot);
  const int rows = result_page_rows(slot, result_count());
  // An empty page must not show a checked header. One unmarked row clears it; rows that were left
  // out do not count.
  bool all_checked = rows > 0;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  // Refresh stays suspended until the loop is done, so a row that is left out must continue the
  // loop, not leave the function.
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  for (int r = first; r < first + rows; ++r) {
    const LRESULT row = add_row_of(list, r);
    if (row == 0) continue;
    // Marks go by result index, not by row, which is how the checks come back when the user pages
    // away and returns.
    if (selection.marks[r]) {
      SendMessage(list, MSG_LV_SET_CHECK, 0, row);
    } else {
      SendMessage(list, MSG_LV_CLEAR_CHECK, 0, row);
      all_checked = false;
    }
  }
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, all_checked ? 1 : 0, 0);
  SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
  // Paging moves the stored selection to the first result of the new page, before the details,
  // label and buttons are brought up to date.
  set_result_selection(first, slot);
  details(dialog);
  update_result_page_label(slot, result_count(), dialog);
  update_result_pager_buttons(slot, dialog);
  set_system_cursor(0);
}

// The procedure the record and picture result dialogs share.
struct CheckedResults {
  // Layout section of the dialog, here used to find the positions for painting the background.
  const char* section;
  void (*start)(HWND dialog);
  void (*command)(HWND dialog, int id, int code, WPARAM command);
  // Returns true for a key it has used up; any other key goes on to BaseDialogProc.
  bool (*key)(HWND dialog, int key);
  // Runs before the preview is unloaded and the dialog is ended.
  void (*closing)();
};

LRESULT checked_results_proc(const CheckedResults& kind, HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // The start message still goes on to BaseDialogProc after the handler.
    case MSG_DIALOG_START: kind.start(dialog); break;
    case MSG_ITEM_COMMAND:
      kind.command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16), wParam);
      // The command handler has already closed the dialog by now, so the message must not reach
      // BaseDialogProc.
      if ((wParam & 0xFFFF) == PAGE_ID_CANCEL) return 0;
      break;
    case MSG_KEY_PRESSED:
      if (kind.key(dialog, static_cast<int>(wParam))) return 0;
      break;
    case MSG_ERASE_BACKGROUND:
      erase_result_dialog(dialog, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam), kind.section,
                          "listv_result", true);
      return 0;
    case MSG_CLOSE_REQUEST:
      // Cancel also ends up here, so whatever has to happen on closing belongs here and not in the
      // command handlers.
      kind.closing();
      unload_picture_preview();
      EndDialog(dialog, 0);
      return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// ---- Record files ----------------------------------------------------------

constexpr char kRec[] = "searchresult";

// Channels count from 1 and 0 means none; disks count from 0 and are shown one higher. The channel
// also serves as the selection mark, so a file without a channel cannot be selected.
struct record_file_item {
  uint8_t channel;
  uint8_t disk;
  int64_t start;
  int64_t end;
  int32_t size;
  int32_t locked;
};

// Results 0 and 1 are files of 100 KB on channels 1 and 2. Any other index gives a zeroed item
// with channel 0.
record_file_item record_file(int r) {
  record_file_item file{};
  if (r == 0 || r == 1) {
    file.channel = static_cast<uint8_t>(r + 1);
    file.size = kResultSize;
  }
  return file;
}

// Toggling changes these flags and the picture in the list only; record_start() clears both.
int32_t locked_files[2] = {0, 0};  // the shown lock of the first two results

void show_record_page(int output, HWND dialog, WPARAM, LPARAM);

// The simulated device gives no details: every file reads disk 1 and times of 0.
void show_record_details(HWND dialog) {
  const record_file_item zero{};
  char text[256] = "", date[128] = "";
  if (const char* f = layout_caption(kRec, "rec_hdd")) format_caption(text, sizeof text, f, "d", zero.disk + 1);
  SendDlgItemMessage(dialog, SEARCHRESULT_HDD_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  format_datetime_text(date, zero.start, sizeof date);
  // The buffer is reused, so it is emptied first; otherwise a missing layout text would leave the
  // disk text in the start time label.
  text[0] = '\0';
  if (const char* f = layout_caption(kRec, "rec_starttime")) format_caption(text, sizeof text, f, "ss", "\n", date);
  SendDlgItemMessage(dialog, SEARCHRESULT_START_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  format_datetime_text(date, zero.end, sizeof date);
  text[0] = '\0';
  if (const char* f = layout_caption(kRec, "rec_endtime")) format_caption(text, sizeof text, f, "ss", "\n", date);
  SendDlgItemMessage(dialog, SEARCHRESULT_END_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  reset_picture_preview(dialog, kRec, "pic_frame_pos");
}

// Opens the small player on the main output. The mode has to be set before start_play_small() and
// goes back to 0 if that reports an error.
void play_record(HWND dialog) {
  const int o = main_output;
  set_playback_mode(PLAY_MODE_SMALL_RECORD, o);
  if (const int code = start_play_small(o); code != 0) {
    show_playback_error(dialog, code, o);
    set_playback_mode(0, o);
    return;
  }
  // The view mode and the idle lock are changed only while open_play_small() runs and put back
  // once it returns. The error path above leaves before either is touched.
  set_output_view_mode(o, VIEW_MODE_PLAYBACK);
  output_copy(output_idle_lock_enabled, o) = 0;
  open_play_small(dialog);
  set_output_view_mode(o, VIEW_MODE_LIVE);
  output_copy(output_idle_lock_enabled, o) = 1;
}

void toggle_lock(HWND list, int r) {
  if (r < 0) return;
  const LRESULT row = SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0);
  // Only the first two results have a stored lock. For the others the dummy starts at 0, so they
  // switch to locked without a question and nothing is kept.
  int32_t dummy = 0;
  int32_t& locked = r < 2 ? locked_files[r] : dummy;
  // Only unlocking asks first, and any answer other than 6 leaves the lock as it was.
  if (locked && ask_yes_no(kRec, "lockexpired", GetParent(list)) != 6) return;
  locked = !locked;
  result_lists::set_picture(list, row, 4,
                            result_lists::commons_picture(locked ? "listv_bmp_lock" : "listv_bmp_unlock"));
  // The list wants the row on the page, not the result index: with 10 rows a page, result 23 would
  // be row 3.
  SendMessage(list, MSG_LV_SHOW_ITEM, static_cast<WPARAM>(r % RESULT_ROWS_PER_PAGE), 0);
}

void select_record_page(HWND dialog, bool on) {
  const int first = result_page_first_index(kRecordSlot);
  const int rows = result_page_rows(kRecordSlot, result_count());
  // Covers the shown page only; marks on other pages stay. Rows already in the wanted state are
  // skipped by select_one(): with result 0 checked, checking all adds just result 1, for a count
  // of 2 and a total of 200 KB.
  for (int r = first; r < first + rows; ++r) {
    const record_file_item file = record_file(r);
    select_one(r, on, file.channel, file.size);
  }
  set_total_text(dialog, SEARCHRESULT_TOTAL_ID, kRec, kKiB);
}

LRESULT on_record_list(HWND list, LPARAM, int code, DWORD) {
  const HWND dialog = GetParent(list);
  // The result is taken from the highlighted row, not from the notification. With no highlight the
  // position is negative and is raised to 0, which keeps it usable as an index.
  const int r = std::max(result_lists::selected_position(list), 0);
  set_result_selection(r, kRecordSlot);
  if (code == kNotifyHighlight) {
    show_record_details(dialog);
  } else if (code == NOTIFY_LV_ITEM_DBLCLK || code == NOTIFY_LV_CELL_CLICKED + 3) {
    // The number added to NOTIFY_LV_CELL_CLICKED is the column: 3 holds the play picture and 4 the
    // lock, as add_record_row() places them. The position is asked again because r no longer shows
    // that nothing is highlighted.
    if (result_lists::selected_position(list) >= 0) play_record(dialog);
  } else if (code == NOTIFY_LV_ITEM_CHECKED || code == NOTIFY_LV_ITEM_UNCHECKED) {
    const record_file_item file = record_file(r);
    select_one(r, code == NOTIFY_LV_ITEM_CHECKED, file.channel, file.size);
    set_total_text(dialog, SEARCHRESULT_TOTAL_ID, kRec, kKiB);
  } else if (code == NOTIFY_LV_ALL_CHECKED || code == NOTIFY_LV_ALL_UNCHECKED) {
    select_record_page(dialog, code == NOTIFY_LV_ALL_CHECKED);
  } else if (code == NOTIFY_LV_CELL_CLICKED + 4) {
    toggle_lock(list, r);
  }
  return 0;
}

LRESULT add_record_row(HWND list, int r) {
  const record_file_item file = record_file(r);
  // Files on channels the user may not back up are left out of the list; 0 tells
  // fill_checked_page() to skip them.
  if (!user_has_right(RIGHT_LOCAL_BACKUP, file.channel)) return 0;
  const LRESULT row = result_lists::add_row(list, r, true);
  // Both failure values of add_row() are turned into the 0 that the caller skips.
  if (row == -1 || row == 0) return 0;
  char cells[3][128] = {};
  result_lists::channel_text(file.channel, cells[0]);
  format_time_span(cells[1], file.start, file.end);
  format_size_text_kb(cells[2], file.size);
  for (int c = 0; c < 3; ++c) result_lists::set_text(list, row, c, cells[c]);
  result_lists::set_picture(list, row, 3, result_lists::commons_picture("listv_bmp_play"));
  // The index test has to come first, as there are only two lock flags.
  const bool locked = r < 2 && locked_files[r];
  result_lists::set_picture(list, row, 4,
                            result_lists::commons_picture(locked ? "listv_bmp_lock" : "listv_bmp_unlock"));
  return row;
}

// The output is ignored because the result count is always the main output's; the parameters are
// there to match the callback pager_command() takes.
void show_record_page(int, HWND dialog, WPARAM, LPARAM) {
  fill_checked_page(dialog, SEARCHRESULT_LIST_ID, kRecordSlot, add_record_row, show_record_details);
}

void record_start(HWND dialog) {
  forget_picture_preview();
  searchresult_window = dialog;
  start_result_pages(kRecordSlot, result_count());
  // Marks and locks must be cleared before the first page is filled, since the fill reads both to
  // draw the rows.
  selection = {};
  locked_files[0] = locked_files[1] = 0;
  // The columns, the total and the export buttons are made for a record file search only; other
  // kinds get the details and the cancel button.
  const bool files = output_search_state(main_output).kind == SEARCH_KIND_RECORD_FILES;
  if (result_lists::create_list(dialog, kRec, "listv_result", SEARCHRESULT_LIST_ID, on_record_list) != HWND_INVALID &&
      files) {
    // The order must match the cells of add_record_row(): texts in 0 to 2, the play picture in 3
    // and the lock in 4.
    static const list_column_def kColumns[] = {{"sequence", 16, nullptr},
                                               {"rec_listv_time", 0, nullptr},
                                               {"recordsize", 5, nullptr},
                                               {"rec_listv_play", 0, nullptr},
                                               {"rec_listv_lock", 0, nullptr}};
    fill_list_columns(kColumns, 5, dialog, SEARCHRESULT_LIST_ID, kRec);
  }
  result_lists::create_static(dialog, kRec, "rec_hdd", SEARCHRESULT_HDD_ID, false);
  result_lists::create_static(dialog, kRec, "rec_starttime", SEARCHRESULT_START_ID, false);
  result_lists::create_static(dialog, kRec, "rec_endtime", SEARCHRESULT_END_ID, false);
  if (files) {
    result_lists::create_static(dialog, kRec, "totalsize", SEARCHRESULT_TOTAL_ID, true);
    create_result_bottom_button(dialog, kRec, "export_all", SEARCHRESULT_EXPORT_ALL_ID);
    create_result_bottom_button(dialog, kRec, "export", SEARCHRESULT_EXPORT_ID);
  }
  if (create_result_bottom_button(dialog, kRec, "cancel", PAGE_ID_CANCEL) != HWND_INVALID)
    SetFocusChild(GetDlgItem(dialog, PAGE_ID_CANCEL));
  set_total_text(dialog, SEARCHRESULT_TOTAL_ID, kRec, kKiB);
  // Comes last because filling the page writes to the list, the detail labels and the pager
  // controls.
  show_record_page(main_output, dialog, 0, 0);
}

void record_command(HWND dialog, int id, int code, WPARAM command) {
  // The pager sees each command first, and what it takes is not looked at further.
  if (result_lists::pager_command(dialog, id, code, command, kRecordSlot, show_record_page)) return;
  if (id == PAGE_ID_CANCEL) {
    // Sent, not posted: the close handling has finished when this returns, and
    // checked_results_proc() relies on that.
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  } else if (id == SEARCHRESULT_EXPORT_ALL_ID) {
    set_system_cursor(13);
    set_system_cursor(0);
    // Must be set before the export opens, as it tells which dialog's results are meant; the
    // picture dialog sets its own value.
    export_source = EXPORT_SOURCE_RECORD_RESULTS;
    open_export(dialog);
  } else if (id == SEARCHRESULT_EXPORT_ID) {
    // With files checked the export fails for want of a device to write to.
    show_hint_box(kRec, selection.count > 0 ? "export_nodevice" : "export_err_nofile", dialog, BOX_INFORMATION);
  }
}

bool record_key(HWND dialog, int key) {
  // Keys count only while the list has the focus, so buttons keep theirs.
  if (!result_lists::list_has_focus(dialog, SEARCHRESULT_LIST_ID)) return false;
  const HWND list = GetDlgItem(dialog, SEARCHRESULT_LIST_ID);
  const int r = result_lists::selected_position(list);
  // These three keys act on the highlighted row and need one. Toggling all is not among them,
  // because it works on the whole page.
  if ((key == kKeyPlay || key == kKeyLock || key == kKeyToggleRow) && r < 0) {
    show_hint_box("commons", "itemselect", dialog, BOX_INFORMATION);
    return true;
  }
  if (key == kKeyPlay) {
    play_record(dialog);
  } else if (key == kKeyLock) {
    toggle_lock(list, r);
  } else if (key == kKeyToggleRow) {
    // For other search kinds the key is used up without effect, so BaseDialogProc does not act on
    // it either.
    if (output_search_state(main_output).kind != SEARCH_KIND_RECORD_FILES) return true;
    const record_file_item file = record_file(r);
    // The list flips the check box first and its new state decides whether the result is added or
    // taken back, which keeps the selection in step with the list.
    select_one(r, result_lists::toggle_highlighted(list), file.channel, file.size);
    set_total_text(dialog, SEARCHRESULT_TOTAL_ID, kRec, kKiB);
  } else if (key == kKeyToggleAll) {
    if (output_search_state(main_output).kind != SEARCH_KIND_RECORD_FILES) return true;
    // The new state of the header check box is applied to every result of the page.
    const LRESULT state = SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
    select_record_page(dialog, state != 0);
  } else {
    return false;
  }
  return true;
}

// The entries go by position in CheckedResults. The lambda captures nothing, so it converts to the
// plain function pointer the table holds.
const CheckedResults kRecordResults{kRec, record_start, record_command, record_key,
                                    [] { searchresult_window = HWND_INVALID; }};

LRESULT searchresult_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return checked_results_proc(kRecordResults, dialog, message, wParam, lParam);
}

// ---- Events ----------------------------------------------------------------

constexpr char kEvt[] = "eventresult";

// For one channel: whether a checked event names it, and whether the user may back it up. The
// second value means something only when the first is set.
struct ChannelRight {
  int32_t seen;
  int32_t allowed;
};
// Indexed by channel minus 1 and valid for the latest request only.
ChannelRight channel_rights[MAX_CHANNEL_LIST];

// Result 0 is an event on channel 1, with bit 0 set in its mask. All other results have an empty
// mask, so note_channels() finds no channel in them. The type is that of the search condition for
// every result.
event_record event_at(int r) {
  event_record event{};
  event.major_type = event_search_condition.kind;
  if (r == 0) {
    event.channel_mask = 1;
    event.channel = 1;
  }
  return event;
}

// Unlike fill_checked_page(), this restores no checks: the rows are deleted and added afresh, so a
// request covers checked rows of the shown page only.
void show_event_page(int, HWND dialog, WPARAM, LPARAM) {
  const HWND list = GetDlgItem(dialog, EVENTRESULT_LIST_ID);
  const int count = result_count();
  const int first = result_page_first_index(kEventResultSlot);
  const int rows = result_page_rows(kEventResultSlot, count);
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  for (int r = first; r < first + rows; ++r) {
    const event_record event = event_at(r);
    const LRESULT row = result_lists::add_row(list, r, true);
    if (row == -1 || row == 0) continue;
    char cells[3][128] = {};
    // Alarm input events get their name from the whole record, the others from the channel number
    // alone.
    if (event.major_type == kEventAlarmIn)
      format_channel_display_name(event, cells[0]);
    else
      channel_name(event.channel, cells[0], sizeof cells[0]);
    format_datetime_text(cells[1], event.start, sizeof cells[1]);
    format_datetime_text(cells[2], event.end, sizeof cells[2]);
    for (int c = 0; c < 3; ++c) result_lists::set_text(list, row, c, cells[c]);
  }
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_SET_HEADER_CHECK, 0, 0);
  SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
  set_result_selection(first, kEventResultSlot);
  update_result_page_label(kEventResultSlot, count, dialog);
  update_result_pager_buttons(kEventResultSlot, dialog);
}

void note_channels(const event_record& event) {
  for (int ch = 1; ch <= MAX_CHANNEL_LIST; ++ch) {
    // Bit ch - 1 stands for channel ch, so a mask of 5 means channels 1 and 3. A channel already
    // seen is skipped, so its right is looked up once per request however many events name it.
    if (!(event.channel_mask >> (ch - 1) & 1) || channel_rights[ch - 1].seen) continue;
    channel_rights[ch - 1] = {1, user_has_right(RIGHT_LOCAL_BACKUP, ch) ? 1 : 0};
  }
  // From here on the steps run for each checked event, even one with an empty mask.
  set_search_found_count(1, main_output);
  idle_handling_enabled = 1;
  EnableSwitchDispDev(1);
}

// Notes the channels of every checked row; the number of checked rows.
int note_checked_events(HWND dialog) {
  const int o = main_output;
  // The idle lock is off while the rows are gone through and back on afterwards; there is no
  // return in between.
  output_copy(output_idle_lock_enabled, o) = 0;
  // Starting from an empty table drops the channels of the previous request and has the user's
  // rights looked up again.
  std::fill(std::begin(channel_rights), std::end(channel_rights), ChannelRight{});
  set_system_cursor(13);
  set_event_pre_post_time(dialog, EVENTRESULT_PRE_ID, EVENTRESULT_POST_ID, o);
  const HWND list = GetDlgItem(dialog, EVENTRESULT_LIST_ID);
  const int rows = static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0));
  int checked = 0;
  for (int row = 0; row < rows; ++row) {
    // Zero and negative answers both count as unchecked.
    if (SendMessage(list, MSG_LV_GET_CHECK, static_cast<WPARAM>(row), 0) <= 0) continue;
    ++checked;
    // On later pages the row number is not the result index, so the list is asked for the index
    // before event_at() is called.
    note_channels(event_at(static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_POSITION, row, 0))));
  }
  set_system_cursor(0);
  output_copy(output_idle_lock_enabled, o) = 1;
  uint64_t refused = 0;
  // If channels 1 and 3 are seen and only 1 is allowed, refused becomes 4. The 1 is 64 bits wide
  // because shifting a plain int would fail for the higher channels.
  for (int ch = 1; ch <= MAX_CHANNEL_LIST; ++ch)
    if (channel_rights[ch - 1].seen && !channel_rights[ch - 1].allowed) refused |= uint64_t{1} << (ch - 1);
  refused_names = joined_channel_names(refused);
  // Counts rows, not channels, so the caller can tell that nothing was checked from that no
  // channel was allowed.
  return checked;
}

// One permitted channel is enough for a request to go on; with no channel seen the answer is
// false.
bool any_allowed() {
  return std::any_of(std::begin(channel_rights), std::end(channel_rights),
                     [](const ChannelRight& c) { return c.seen && c.allowed; });
}

void event_request(HWND dialog, bool export_request) {
  // This call also fills channel_rights and refused_names, which the tests below read, so it has
  // to come first.
  if (note_checked_events(dialog) == 0) {
    show_hint_box("commons", "itemselect", dialog, BOX_INFORMATION);
    return;
  }
  // Checked events that name no channel end here too, for example when only result 1 is checked.
  if (!any_allowed()) {
    show_hint_box("commons", "permission", dialog, BOX_INFORMATION);
    SetPowerKeyDownFlag(0);
    return;
  }
  // Asked only for an export in which some channels are allowed and others refused; a detail
  // request goes on without a question.
  if (export_request && !refused_names.empty()) {
    char text[512] = "";
    if (const char* format = layout_caption(kEvt, "event_nobackupright"))
      format_caption(text, sizeof text, format, "s", refused_names.c_str());
    // Any answer other than 6 gives up the whole request, including the permitted channels.
    if (ask_yes_no_text(text, dialog) != 6) return;
  }
  show_hint_box("search", "search_err_nofile", dialog, BOX_INFORMATION);
}

bool event_result_key(HWND dialog, int key) {
  if (!result_lists::list_has_focus(dialog, EVENTRESULT_LIST_ID)) return false;
  const HWND list = GetDlgItem(dialog, EVENTRESULT_LIST_ID);
  // The play key is used up without effect, and keys other than the two toggles go on to
  // BaseDialogProc.
  if (key != kKeyToggleRow && key != kKeyToggleAll) return key == kKeyPlay;
  // Here both toggles need a highlighted row, while record_key() asks for one only for the single
  // row.
  if (result_lists::selected_position(list) < 0) {
    show_hint_box("commons", "itemselect", dialog, BOX_INFORMATION);
    return true;
  }
  // No selection is updated, because note_checked_events() reads the check boxes from the list
  // itself.
  if (key == kKeyToggleRow)
    result_lists::toggle_highlighted(list);
  else
    SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
  return true;
}

// Follows the highlight only; check notifications need no handling as the boxes are read on
// request.
LRESULT on_event_list(HWND list, LPARAM, int, DWORD) {
  set_result_selection(std::max(result_lists::selected_position(list), 0), kEventResultSlot);
  return 0;
}

void event_start(HWND dialog) {
  eventresult_window = dialog;
  start_result_pages(kEventResultSlot, result_count());
  if (result_lists::create_list(dialog, kEvt, "listv", EVENTRESULT_LIST_ID, on_event_list) != HWND_INVALID) {
    // The three columns match the cells show_event_page() writes: name, start, end.
    static const list_column_def kColumns[] = {
        {"eventchan_export", 16, nullptr}, {"starttime", 0, nullptr}, {"endtime", 0, nullptr}};
    fill_list_columns(kColumns, 3, dialog, EVENTRESULT_LIST_ID, kEvt);
  }
  create_item_labelled(dialog, kEvt, "ahead", "combobox", 0x4800000b, EVENTRESULT_PRE_ID, 0);
  create_item_labelled(dialog, kEvt, "delay", "combobox", 0x4800000b, EVENTRESULT_POST_ID, 0);
  create_result_bottom_button(dialog, kEvt, "export", EVENTRESULT_EXPORT_ID);
  create_result_bottom_button(dialog, kEvt, "detail", EVENTRESULT_DETAIL_ID);
  if (create_result_bottom_button(dialog, kEvt, "cancel", PAGE_ID_CANCEL) != HWND_INVALID)
    SetFocusChild(GetDlgItem(dialog, PAGE_ID_CANCEL));
  fill_pre_event_combobox(dialog, EVENTRESULT_PRE_ID);
  // The value is chosen after the box has been filled, since it has to be among the entries. Both
  // boxes start at 30.
  SendDlgItemMessage(dialog, EVENTRESULT_PRE_ID, MSG_CB_SET_CUR_VALUE, 30, 0);
  fill_post_event_combobox(dialog, EVENTRESULT_POST_ID);
  SendDlgItemMessage(dialog, EVENTRESULT_POST_ID, MSG_CB_SET_CUR_VALUE, 30, 0);
  show_event_page(main_output, dialog, 0, 0);
}

void event_result_command(HWND dialog, int id, int code, WPARAM command) {
  if (result_lists::pager_command(dialog, id, code, command, kEventResultSlot, show_event_page)) return;
  if (id == PAGE_ID_CANCEL)
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  else if (id == EVENTRESULT_EXPORT_ID)
    event_request(dialog, true);
  else if (id == EVENTRESULT_DETAIL_ID)
    event_request(dialog, false);
}

// Follows the same course as checked_results_proc(), but without a picture preview to paint or
// unload.
LRESULT eventresult_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: event_start(dialog); break;
    case MSG_ITEM_COMMAND:
      event_result_command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16), wParam);
      if ((wParam & 0xFFFF) == PAGE_ID_CANCEL) return 0;
      break;
    case MSG_KEY_PRESSED:
      if (event_result_key(dialog, static_cast<int>(wParam))) return 0;
      break;
    case MSG_ERASE_BACKGROUND:
      erase_result_dialog(dialog, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam), kEvt, "listv",
                          false);
      return 0;
    case MSG_CLOSE_REQUEST:
      eventresult_window = HWND_INVALID;
      EndDialog(dialog, 0);
      return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// ---- Pictures --------------------------------------------------------------

constexpr char kPicResult[] = "picresult";
// Set just before the cancel button closes the dialog, so that picture_closing() can tell cancel
// from any other way of closing.
bool pic_closed_by_cancel = false;
// The picture size last written to the label; -1 matches no size, so the first details after a
// start are written.
int shown_width = -1, shown_height = -1;

// The size is in bytes, unlike that of a record file. Disks are shown one higher than stored.
struct picture_item {
  int64_t time;
  int32_t channel;
  int32_t size;
  int32_t disk;
};

picture_item picture_at(int r) {
  picture_item p{};
  // A picture on channel 1 with 100 bytes; its disk value of 1 appears in the list as 2.
  if (r == 0) p = {0, 1, kResultSize, 1};
  return p;
}

// Only result 0 can be selected; select_one() ignores checking the others because their mark is 0.
int picture_mark(int r) { return r == 0 ? 1 : 0; }

void show_picture_details(HWND dialog) {
  reset_picture_preview(dialog, kPicResult, "pic_frame_pos");
  const int width = 0, height = 0;  // the zeroed picture information
  // The preview is reset on each call, but the label is rewritten only when the size changes. With
  // 0 x 0 the first call after picture_start() writes it and later ones return here.
  if (width == shown_width && height == shown_height) return;
  shown_width = width;
  shown_height = height;
  const char* label = layout_caption(kPicResult, "pic_size");
  char text[256];
  std::snprintf(text, sizeof text, "%s: %d x %d", label ? label : "", width, height);
  SendDlgItemMessage(dialog, PICRESULT_SIZE_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
}

LRESULT add_picture_result_row(HWND list, int r) {
  // The search kind decides which right a row needs: playback for the side-bar search, backup for
  // the others.
  const bool playing = output_search_state(main_output).kind == SEARCH_KIND_SIDEBAR_PICTURE;
  const picture_item p = picture_at(r);
  if (!user_has_right(playing ? RIGHT_LOCAL_PLAYBACK : RIGHT_LOCAL_BACKUP, p.channel)) return 0;
  const LRESULT row = result_lists::add_row(list, r, true);
  if (row == -1 || row == 0) return 0;
  char cells[4][128] = {};
  result_lists::channel_text(p.channel, cells[0]);
  std::snprintf(cells[1], sizeof cells[1], "%d", p.disk + 1);
  format_datetime_text(cells[2], p.time, sizeof cells[2]);
  format_size_text(cells[3], sizeof cells[3], p.size);
  for (int c = 0; c < 4; ++c) result_lists::set_text(list, row, c, cells[c]);
  result_lists::set_picture(list, row, 4, result_lists::commons_picture("listv_bmp_play"));
  return row;
}

void show_picture_page(int, HWND dialog, WPARAM, LPARAM) {
  fill_checked_page(dialog, PICRESULT_LIST_ID, kPictureResultSlot, add_picture_result_row, show_picture_details);
}

void select_picture_page(HWND dialog, bool on) {
  const int first = result_page_first_index(kPictureResultSlot);
  const int rows = result_page_rows(kPictureResultSlot, result_count());
  // Checking a first page adds only result 0, for a count of 1 and a total of 100 bytes.
  for (int r = first; r < first + rows; ++r) select_one(r, on, picture_mark(r), picture_at(r).size);
  set_total_text(dialog, PICRESULT_TOTAL_ID, kPicResult, 1);
}

LRESULT on_picture_list(HWND list, LPARAM, int code, DWORD) {
  const HWND dialog = GetParent(list);
  const int r = std::max(result_lists::selected_position(list), 0);
  set_result_selection(r, kPictureResultSlot);
  if (code == kNotifyHighlight) {
    show_picture_details(dialog);
  } else if (code == NOTIFY_LV_ITEM_CHECKED || code == NOTIFY_LV_ITEM_UNCHECKED) {
    select_one(r, code == NOTIFY_LV_ITEM_CHECKED, picture_mark(r), picture_at(r).size);
    set_total_text(dialog, PICRESULT_TOTAL_ID, kPicResult, 1);
  } else if (code == NOTIFY_LV_ALL_CHECKED || code == NOTIFY_LV_ALL_UNCHECKED) {
    select_picture_page(dialog, code == NOTIFY_LV_ALL_CHECKED);
  }
  return 0;
}

void picture_start(HWND dialog) {
  pic_closed_by_cancel = false;
  forget_picture_preview();
  picresult_window = dialog;
  start_result_pages(kPictureResultSlot, result_count());
  shown_width = shown_height = -1;
  selection = {};
  const bool export_kind = output_search_state(main_output).kind == SEARCH_KIND_PICTURE;
  if (result_lists::create_list(dialog, kPicResult, "listv_result", PICRESULT_LIST_ID, on_picture_list) !=
      HWND_INVALID) {
    // Cells 0 to 3 hold the same kinds of text in both tables; the play picture goes to cell 4,
    // which only kPlay has a column for.
    static const list_column_def kExport[] = {{"export_sequence", 16, nullptr},
                                              {"export_hdd", 0, nullptr},
                                              {"export_rec_listv_time", 0, nullptr},
                                              {"export_recordsize", 5, nullptr}};
    static const list_column_def kPlay[] = {{"sequence", 0, nullptr},
                                            {"rec_hdd", 0, nullptr},
                                            {"rec_listv_time", 0, nullptr},
                                            {"recordsize", 5, nullptr},
                                            {"rec_listv_play", 0, nullptr}};
    if (export_kind)
      fill_list_columns(kExport, 4, dialog, PICRESULT_LIST_ID, kPicResult);
    else
      fill_list_columns(kPlay, 5, dialog, PICRESULT_LIST_ID, kPicResult);
  }
  result_lists::create_static(dialog, kPicResult, "pic_size", PICRESULT_SIZE_ID, false);
  if (export_kind) {
    result_lists::create_static(dialog, kPicResult, "totalsize", PICRESULT_TOTAL_ID, true);
    create_result_bottom_button(dialog, kPicResult, "export_all", PICRESULT_EXPORT_ALL_ID);
    create_result_bottom_button(dialog, kPicResult, "export", PICRESULT_EXPORT_ID);
  }
  if (create_result_bottom_button(dialog, kPicResult, "cancel", PAGE_ID_CANCEL) != HWND_INVALID)
    SetFocusChild(GetDlgItem(dialog, PAGE_ID_CANCEL));
  set_total_text(dialog, PICRESULT_TOTAL_ID, kPicResult, 1);
  show_picture_page(main_output, dialog, 0, 0);
}

void picture_command(HWND dialog, int id, int code, WPARAM command) {
  if (result_lists::pager_command(dialog, id, code, command, kPictureResultSlot, show_picture_page)) return;
  if (id == PAGE_ID_CANCEL) {
    // Must be set before the send, since the close handling that reads it runs inside that call.
    pic_closed_by_cancel = true;
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  } else if (id == PICRESULT_EXPORT_ALL_ID) {
    set_system_cursor(13);
    set_system_cursor(0);
    export_source = EXPORT_SOURCE_PICTURE_RESULTS;
    open_export(dialog);
  } else if (id == PICRESULT_EXPORT_ID) {
    show_hint_box(kPicResult, "export_err_nopic", dialog, BOX_INFORMATION);
  }
}

bool picture_key(HWND dialog, int key) {
  // Selection by key exists only for the picture export search; for other kinds each key goes on
  // to BaseDialogProc.
  if (!result_lists::list_has_focus(dialog, PICRESULT_LIST_ID) ||
      output_search_state(main_output).kind != SEARCH_KIND_PICTURE)
    return false;
  const HWND list = GetDlgItem(dialog, PICRESULT_LIST_ID);
  if (key == kKeyToggleRow) {
    const int r = result_lists::selected_position(list);
    if (r < 0) {
      show_hint_box("commons", "itemselect", dialog, BOX_INFORMATION);
    } else {
      // The flipped check box decides between adding and taking back, as in record_key().
      select_one(r, result_lists::toggle_highlighted(list), picture_mark(r), picture_at(r).size);
      set_total_text(dialog, PICRESULT_TOTAL_ID, kPicResult, 1);
    }
    return true;
  }
  if (key == kKeyToggleAll) {
    const LRESULT state = SendMessage(list, MSG_LV_TOGGLE_HEADER_CHECK, 0, 0);
    select_picture_page(dialog, state != 0);
    return true;
  }
  return false;
}

void picture_closing() {
  // Only cancel clears picture_started; any other close request leaves it as it is. The flag is
  // reset so it cannot affect a later close.
  if (pic_closed_by_cancel) {
    pic_closed_by_cancel = false;
    picture_started = 0;
  }
  picresult_window = HWND_INVALID;
}

const CheckedResults kPictureResults{kPicResult, picture_start, picture_command, picture_key, picture_closing};

LRESULT picresult_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  return checked_results_proc(kPictureResults, dialog, message, wParam, lParam);
}

}  // namespace

// The dialog is modal, so this returns after it has ended, and the result is 0 however it was
// closed.
int open_searchresult(HWND parent) {
  DialogTemplate dialog = centred_dialog_template(kRec, "win_searchresult");
  count_page_visit(main_output, 35);
  DialogBoxIndirectParam(&dialog, parent, searchresult_proc, 0);
  return 0;
}

int open_eventresult(HWND parent) {
  DialogTemplate dialog = centred_dialog_template(kEvt, "win_eventresult");
  // The template keeps a pointer to this text, so the buffer must last as long as the dialog;
  // being static, it is overwritten by the next call.
  static char caption[256];
  value_to_layout_text(caption, kEventTypes, static_cast<int>(std::size(kEventTypes)), "typecfg",
                       event_search_condition.kind, sizeof caption);
  dialog.caption = caption;
  count_page_visit(main_output, 37);
  DialogBoxIndirectParam(&dialog, parent, eventresult_proc, 0);
  return 0;
}

int open_picresult(HWND parent) {
  DialogTemplate dialog = centred_dialog_template(kPicResult, "win_picresult");
  count_page_visit(main_output, 40);
  DialogBoxIndirectParam(&dialog, parent, picresult_proc, 0);
  return 0;
}

// A reference to the live object: it changes with each check box and is emptied when a record or
// picture dialog starts, so a caller that needs the values longer must copy them.
const result_selection& current_result_selection() { return selection; }

std::string joined_channel_names(uint64_t mask) {
  std::string names;
  for (int ch = 1; ch <= MAX_CHANNEL_LIST; ++ch) {
    if (!(mask >> (ch - 1) & 1)) continue;
    char name[16] = "";
    channel_name(ch, name, sizeof name);
    // Stops before a name that would take the text past 255 bytes, so no name is cut. At 250 bytes
    // a name of 5 still fits, while one of 6 ends the list even if a shorter one follows.
    if (names.size() + std::strlen(name) > 255) break;
    names += name;
  }
  return names;
}
