/*
 * Shows the results of a log search in a modal, paged list and leads from a highlighted row to its
 * playback or detail dialog. On start the reported count is copied into log_result_total, which
 * then bounds filling, paging and export until the dialog ends. The list holds just the current
 * page: a page change empties it and adds the rows anew. A row's position becomes an index over
 * all pages, stored in the pager slot, before its entry is opened. Playing an entry first sets a
 * search around its time, then the playback mode, then opens the small playback window.
 */
#include "system/logresult_dialog.h"

#include <algorithm>
#include <cstdio>
#include <iterator>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/rights.h"
#include "core/device/search_state.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "core/pages/result_pager.h"
#include "lumgui/listview.h"
#include "playback/log_playback.h"
#include "system/control_styles.h"
#include "system/logdetail_dialog.h"

// Copied into log_result_total when the dialog starts, so a later change does not reach a dialog
// that is already open.
int32_t log_result_count = 0;

namespace {

constexpr char kLogresultSection[] = "logresult";
constexpr int kLogresultVisit = 112;
constexpr int kSlot = LOGRESULT_PAGER_SLOT;
// Fills a page and also turns a row position into an index over all pages, so both calculations
// must keep using this one number.
constexpr int kRowsPerPage = 100;
constexpr int64_t kLatestTime = 4'102'444'799;  // 2099-12-31 23:59:59
constexpr int kKeyPlay = 150;
constexpr int kKeyDetail = 153;
// Notification codes that log_list_notify compares against: 25 starts playback of the row, 26
// opens its details.
constexpr int kPlayCellCode = 25;
constexpr int kDetailCellCode = 26;
constexpr int kPlayModeSmall = 14;
constexpr int kViewModePlayback = 9;
constexpr uint32_t kFeatureOtherSource = 0x40;

// What a log entry's playback asks of the device: the source of each
// output's playback and its pre- and post-event bytes.
struct LogPlayback {
  // Indexed by output 0 to 3. prepare_log_playback writes 0 before the first search and 3 before a
  // second try.
  int32_t source[4];
  uint8_t pre_post[4][2];
};
LogPlayback log_playback{};

struct ResultPictures {
  Bitmap alarm, exception, operation, information, play, detail;
};
ResultPictures pictures;
int32_t log_result_total = 0;

void load_result_pictures() {
  GetLayoutBitmap(kLogresultSection, "log_alarm_bmp", &pictures.alarm);
  GetLayoutBitmap(kLogresultSection, "log_exception_bmp", &pictures.exception);
  GetLayoutBitmap(kLogresultSection, "log_operation_bmp", &pictures.operation);
  GetLayoutBitmap(kLogresultSection, "log_information_bmp", &pictures.information);
  GetLayoutBitmap("commons", "listv_bmp_play", &pictures.play);
  GetLayoutBitmap("commons", "listv_bmp_right", &pictures.detail);
}

// Writes one cell of a row. The text goes through a writable local buffer that lasts until
// SendMessage returns, and anything beyond 127 characters is cut. The bitmap flag is set only when
// an image is passed.
void set_result_cell(HWND list, LRESULT row, int column, const char* text, const Bitmap* image = nullptr) {
  char copy[128];
  std::snprintf(copy, sizeof copy, "%s", text);
  ListViewSubItemInfo cell{};
  cell.column = column;
  cell.text = copy;
  cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
  if (image) {
    cell.flags = LVCF_BITMAP;
    cell.image = const_cast<Bitmap*>(image);
  }
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// Fills the seven columns in the order create_logresult_controls declares them; the two places
// must change together. The last two cells carry a picture and no text.
void set_entry_cells(HWND list, LRESULT row, int number, const log_record& entry) {
  char text[128];
  std::snprintf(text, sizeof text, "%d", number);
  set_result_cell(list, row, 0, text);
  log_major_text(entry, text, sizeof text);
  set_result_cell(list, row, 1, text, &pictures.operation);
  format_datetime_text(text, entry.time, sizeof text);
  set_result_cell(list, row, 2, text);
  // The buffer still holds the time text here; emptying it keeps the time out of the minor type
  // cell should log_minor_text write nothing.
  text[0] = 0;
  log_minor_text(entry, text, sizeof text);
  set_result_cell(list, row, 3, text);
  log_param_text(entry, text, sizeof text);
  set_result_cell(list, row, 4, text);
  set_result_cell(list, row, 5, "", &pictures.play);
  set_result_cell(list, row, 6, "", &pictures.detail);
}

// Rebuilds the list for the pager's current page. Refresh is suspended while rows are added, and
// both it and the normal cursor are restored before the first row is selected.
void fill_log_result_list(HWND dialog) {
  const HWND list = GetDlgItem(dialog, LOGRESULT_LIST_ID);
  if (!list) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  SetCursorEx(GetSystemCursor(kBusyCursor), 0);
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  const log_record entry = fixed_log_entry();
  const int first = result_page_first_index(kSlot);
  // Stops at a full page or at the last entry. With 250 entries and first at 200, a runs from 0 to
  // 49 and the rows are numbered 201 to 250.
  for (int a = 0; a < kRowsPerPage && first + a + 1 <= log_result_total; ++a) {
    ListViewItemInfo item{};
    item.position = a;
    item.add_data = a;
    item.height = list_row_height(current_output);
    const LRESULT row = SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
    // A row that could not be added has no usable handle, so its cells are skipped and the loop
    // goes on with the next.
    if (row == 0 || row == -1) continue;
    set_entry_cells(list, row, first + a + 1, entry);
  }
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  SetCursorEx(GetSystemCursor(0), 0);
  SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
  // Stores the page's first entry as the selection, matching the row just selected: page 3 gives
  // 100 * (3 - 1) = 200.
  set_result_selection(kRowsPerPage * (result_slot_at(kSlot).page - 1), kSlot);
}

void refresh_page(HWND dialog) {
  fill_log_result_list(dialog);
  update_result_page_label(kSlot, log_result_total, dialog);
  update_result_pager_buttons(kSlot, dialog);
}

// Fits refresh_page to the callback signature that goto_result_page takes.
void refill(int, HWND dialog, WPARAM, LPARAM) { refresh_page(dialog); }

// The highlighted row's entry index over all pages, stored as the
// selection; -1 when nothing is highlighted or there are no entries.
int select_highlighted(HWND dialog) {
  if (log_result_total <= 0) return -1;
  int position = -1;
  const HWND list = GetDlgItem(dialog, LOGRESULT_LIST_ID);
  if (!list || SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)) == 0) return -1;
  // Pages count from 1 and positions from 0, so position 4 on page 3 becomes 100 * 2 + 4 = 204.
  return set_result_selection(kRowsPerPage * (result_slot_at(kSlot).page - 1) + position, kSlot);
}

// Stores the highlighted row as the selection on whatever notification arrives, before looking at
// the code, so playback and details start with a current selection. Without a highlighted row
// nothing happens.
LRESULT log_list_notify(HWND list, LPARAM, int code, DWORD) {
  const HWND dialog = GetParent(list);
  if (select_highlighted(dialog) < 0) return 0;
  if (code == NOTIFY_LV_ITEM_DBLCLK || code == kDetailCellCode) open_logdetail(dialog);
  if (code == kPlayCellCode) play_log_entry(main_output, dialog);
  return 0;
}

// Every text a column's cells can show in the current language, so that the
// columns divide per language and the list scrolls sideways where it is short.
std::vector<std::vector<std::string>> log_cell_texts() {
  std::vector<std::vector<std::string>> cells(5);
  // The total is the longest number the column can show; an empty result is measured as 1.
  cells[0].push_back(std::to_string(std::max(log_result_total, 1)));
  cells[1] = captions_of(log_major_items, LOGSEARCH_SECTION);
  char time[64];
  format_datetime_text(time, kLatestTime, sizeof time);
  cells[2].emplace_back(time);
  // Rows of every major type can appear in the same column, so the minor captions of all of them
  // are measured together.
  for (int major = LOG_MAJOR_ALARM; major <= LOG_MAJOR_INFORMATION; ++major)
    std::ranges::copy(captions_of(log_minor_items(major), LOGSEARCH_SECTION), std::back_inserter(cells[3]));
  static constexpr value_key_item kOtherTexts[] = {{"logtype_minor_rec_error_nopic", 0}};
  std::ranges::copy(captions_of(kOtherTexts, LOGSEARCH_SECTION), std::back_inserter(cells[3]));
  cells[4] = captions_of(log_param_items, LOGSEARCH_SECTION);
  static constexpr value_key_item kOtherParams[] = {{"param_hddcycle", 0}, {"param_recplan", 0}};
  std::ranges::copy(captions_of(kOtherParams, LOGSEARCH_SECTION), std::back_inserter(cells[4]));
  return cells;
}

void create_logresult_controls(HWND dialog) {
  // Without a layout entry for the list, neither the list nor its pager is created, and the dialog
  // has just its bottom buttons.
  if (const ControlLayout* item = layout_item(kLogresultSection, "loglist")) {
    const HWND list = CreateWindowEx("ListView", "List View", 0x484C0000, 0, LOGRESULT_LIST_ID, item->x, item->y,
                                     item->w, item->h, dialog, 0);
    if (list != HWND_INVALID) SetNotificationCallback(list, log_list_notify);
    // Numbers get their own comparison because as text 10 would sort before 9. The two picture
    // columns have no comparison.
    static const list_column_def kColumns[] = {
        {"listv_no", 0, compare_rows_number}, {"listv_major", 0, compare_rows_text},
        {"listv_time", 0, compare_rows_text}, {"listv_minor", 0, compare_rows_text},
        {"listv_para", 0, compare_rows_text}, {"listv_play", 0, nullptr},
        {"listv_detail", 0, nullptr}};
    // The major type stands after its picture.
    const int picture_rooms[] = {0, static_cast<int>(pictures.operation.width) + 2};
    // Needs the operation picture loaded already, since its width plus 2 is the room kept free in
    // the major type column.
    fill_fitted_list_columns(kColumns, 7, dialog, LOGRESULT_LIST_ID, kLogresultSection, log_cell_texts(),
                             std::min(log_result_total, kRowsPerPage), picture_rooms);
    create_result_pager(dialog, item->x, item->y, item->h, item->w);
  }
  create_bottom_button(dialog, kLogresultSection, "export", LOGRESULT_EXPORT_ID, kPushButton, kBottomButtonExStyle);
  create_bottom_button(dialog, kLogresultSection, "close", kCloseId, kPushButton, kBottomButtonExStyle);
}

// The order matters: the total feeds the pager and the column widths, the pictures feed the column
// widths, and the controls must exist before refresh_page fills them.
void start_logresult(HWND dialog) {
  log_result_total = log_result_count;
  load_result_pictures();
  start_result_pages(kSlot, log_result_total);
  create_logresult_controls(dialog);
  refresh_page(dialog);
  if (const HWND close = GetDlgItem(dialog, kCloseId)) SetFocusChild(close);
}

void export_results(HWND dialog) {
  if (log_result_total == 0) return;
  export_source = EXPORT_SOURCE_LOG_RESULTS;
  open_export(dialog);
}

void logresult_command(HWND dialog, int id, int code) {
  if (id == PAGER_GO_ID) {
    // Packs id and code back into one WPARAM, id in the low 16 bits and code above, undoing the
    // split made in logresult_proc.
    goto_result_page(static_cast<WPARAM>(id) | static_cast<WPARAM>(code) << 16, kSlot, dialog, main_output, 0, refill);
    return;
  }
  if (id >= PAGER_FIRST_ID && id <= PAGER_LAST_ID) {
    // The list is rebuilt only when step_result_page returns nonzero, which spares a refill when
    // the step had no effect.
    if (code == 0 && step_result_page(kSlot, id)) refresh_page(dialog);
    return;
  }
  if (id == LOGRESULT_EXPORT_ID) export_results(dialog);
  if (id == kCloseId) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
}

// Acts only while the list has the focus. With no entries the detail key is ignored silently,
// while the play key goes on to the check for a highlighted row and its hint.
void logresult_key(HWND dialog, int key) {
  const HWND list = GetDlgItem(dialog, LOGRESULT_LIST_ID);
  if (!list || GetFocusChild(dialog) != list || (key != kKeyPlay && key != kKeyDetail)) return;
  if (key == kKeyDetail && log_result_total == 0) return;
  if (SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, 0) == 0) {
    show_hint_box("commons", "itemselect", dialog, BOX_INFORMATION);
    return;
  }
  if (select_highlighted(dialog) < 0) return;
  if (key == kKeyPlay) {
    play_log_entry(main_output, dialog);
    return;
  }
  // Keeps the maintenance menu window disabled for as long as the modal detail dialog runs; every
  // path past this line must enable it again.
  EnableWindow(maintenancemenu_window, 0);
  open_logdetail(dialog);
  EnableWindow(maintenancemenu_window, 1);
}

void erase_logresult(HWND dialog, HDC given, const Rect* update) {
  EraseDC erase(dialog, given, update);
  const HDC dc = erase.get();
  Rect client{};
  if (!dc || !GetClientRect(dialog, &client)) return;
  const int w = client.right - client.left, h = client.bottom - client.top;
  // Paints the whole client area dark, then covers all but the lowest DIALOG_BAND_HEIGHT rows with
  // the normal background, which leaves the dark band behind the bottom buttons. The pager strip
  // is drawn last, directly below the list.
  SetBrushColor(dc, RGB2Pixel(dc, 34, 34, 34));
  FillBox(dc, 0, 0, w, h);
  SetBrushColor(dc, SystemInfo.background_pixel);
  FillBox(dc, 0, 0, w, h - DIALOG_BAND_HEIGHT);
  if (const ControlLayout* list = layout_item(kLogresultSection, "loglist"))
    FillBoxWithBitampCombineEx(dc, list->x, list->y + list->h, list->w, 0, result_pager_bitmap("page_bkg"), TRUE, TRUE,
                               FALSE, FALSE);
}

LRESULT logresult_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_DIALOG_START: start_logresult(dialog); return 0;
    case MSG_ITEM_COMMAND:
      logresult_command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16));
      return 0;
    // Breaks instead of returning, so BaseDialogProc still gets the key after logresult_key has
    // seen it.
    case MSG_KEY_PRESSED: logresult_key(dialog, static_cast<int>(wParam)); break;
    case MSG_CLOSE_REQUEST: EndDialog(dialog, 0); return 0;
    case MSG_WINDOW_DESTROYING: DestroyAllControls(dialog); return 0;
    case MSG_ERASE_BACKGROUND:
      erase_logresult(dialog, reinterpret_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

// The search around the entry: its channel from a minute before to ten
// minutes after it.
int prepare_log_playback(int output, const log_record& entry) {
  int32_t channels[MAX_CHANNEL_LIST]{};
  channels[0] = static_cast<int32_t>(entry.channel);
  // An entry with channel 0 belongs to no channel, so the search gets an empty channel list.
  set_search_channels(channels, entry.channel ? 1 : 0, output);
  const int slot = std::clamp(output, 0, 3);
  log_playback.source[slot] = 0;
  log_playback.pre_post[slot][0] = 255;
  log_playback.pre_post[slot][1] = 255;
  // The time is widened to 64 bits before the arithmetic, so time 0 gives the range -60 to 600
  // without wrapping.
  set_search_time_range(output, int64_t{entry.time} - 60, int64_t{entry.time} + 600);
  int outcome = mark_search_done(output);
  // Only outcome 106 on a device with feature bit 0x40 gets a second try, and that second outcome
  // is the one returned.
  if (outcome == 106 && (device_caps.features & kFeatureOtherSource)) {
    log_playback.source[slot] = 3;
    outcome = mark_search_done(output);
  }
  return outcome;
}

}  // namespace

// Sets four fields and leaves the others at their initial values.
log_record fixed_log_entry() {
  log_record entry{};
  entry.major_type = LOG_MAJOR_OPERATION;
  entry.minor_type = 85;
  entry.channel = 1;
  entry.info_type = 1;
  return entry;
}

void play_log_entry(int output, HWND dialog) {
  const log_record entry = fixed_log_entry();
  // The right is checked before anything changes, so a refused user leaves the output's search and
  // mode as they were.
  if (!user_has_right(RIGHT_LOCAL_PLAYBACK, static_cast<int>(entry.channel))) {
    show_no_permission(dialog);
    return;
  }
  const int outcome = prepare_log_playback(output, entry);
  // Outcomes 0 and 105 both let playback go ahead; any other is reported as no file found.
  if (outcome != 0 && outcome != 105) {
    show_hint_box(kLogresultSection, "log_play_err_nofile", dialog, BOX_INFORMATION);
    return;
  }
  set_playback_mode(kPlayModeSmall, output);
  // The mode is set before starting, so a failed start has to put it back to 0.
  if (const int error = start_play_small(output); error != 0) {
    show_playback_error(dialog, error, output);
    set_playback_mode(0, output);
    return;
  }
  // A reference to this output's own flag: it is 0 while open_play_small runs and 1 afterwards,
  // whatever it held before.
  int32_t& idle_lock = output_copy(output_idle_lock_enabled, output);
  set_output_view_mode(output, kViewModePlayback);
  idle_lock = 0;
  open_play_small(dialog);
  set_output_view_mode(output, 0);
  idle_lock = 1;
}

int open_logresult(HWND host) {
  DialogTemplate dialog = centred_dialog_template(kLogresultSection, "win_logresult");
  count_page_visit(main_output, kLogresultVisit);
  return static_cast<int>(DialogBoxIndirectParam(&dialog, host, logresult_proc, 0));
}
