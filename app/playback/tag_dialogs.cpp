// The tag dialogs.
#include "playback/tag_dialogs.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <ctime>

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/pages/caption_format.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/formatting.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"
#include "core/pages/page_visits.h"
#include "core/pages/result_pager.h"
#include "core/pages/result_slots.h"
#include "lumgui/edit.h"
#include "lumgui/listview.h"
#include "playback/playback_common.h"
#include "playback/tag_search.h"

// Shows the tags as a paged list with edit and delete cells, and opens a modal dialog for the time
// and name of one tag. The page's procedure builds the controls and fills the list; clicks, keys
// and pager buttons then lead to edit_tag, delete_tag or a refresh. The page number and selection
// are kept in the result slot TAG_PAGER_SLOT. The three variables here carry the mode and row into
// the dialog and its answer back, so a caller sets the first two before opening it and reads the
// third afterwards.
int tag_dialog_editing = 0;
// An index into the whole list, not into the visible page. It is read only while
// tag_dialog_editing is 1.
int tag_dialog_row = 0;
// Stays 1 unless the OK button was pressed, so a dialog closed in some other way counts as
// cancelled.
int tag_dialog_cancelled = 1;

namespace {

constexpr int kTagCustomVisit = 31;
constexpr int kTagCount = 1;  // the one tag of the simulated device
// The slot with the selection of the tag list being played. It is separate from TAG_PAGER_SLOT,
// which belongs to this page, and delete_tag has to keep both in step.
constexpr int kSideBarTagSlot = 6;
constexpr int kKeyEdit = 147, kKeyDelete = 153;

int64_t clock_now() { return static_cast<int64_t>(std::time(nullptr)); }

// Splits one layout item into a label and a field side by side. With a width of 400 and
// label_width_tenths at 3, the label gets 120 and the field the remaining 280. The item must not
// be null; a missing caption becomes an empty label.
void labelled_field(HWND window, const ControlLayout* item, int label_id, DWORD label_ex, const char* field_class,
                    int field_id, DWORD field_style, DWORD field_ex) {
  const int label_w = item->w * label_width_tenths / 10;
  CreateWindowEx("static", item->caption ? item->caption : "", 0x48000105, label_ex, label_id, item->x, item->y,
                 label_w, item->h, window, 0);
  CreateWindowEx(field_class, "", field_style, field_ex, field_id, item->x + label_w, item->y, item->w - label_w,
                 item->h, window, 0);
}

void create_tag_custom_controls(HWND window) {
  Rect client{};
  GetClientRect(window, &client);
  if (const ControlLayout* time = layout_item("tag_custom", "time")) {
    labelled_field(window, time, ID_TAG_TIME_LABEL, 1, "static", ID_TAG_TIME_VALUE, 0x4800000D, 0x10000);
  }
  if (const ControlLayout* name = layout_item("tag_custom", "name")) {
    labelled_field(window, name, ID_TAG_NAME_LABEL, 16, "sledit", ID_TAG_NAME_EDIT, 0x48000000, 0x80000);
    // The same limit sizes the name buffers in this file, which add one byte for the terminator.
    SendDlgItemMessage(window, ID_TAG_NAME_EDIT, MSG_EDIT_SET_LIMIT, TAG_NAME_LENGTH, 0);
  }
  HWND cancel = 0;
  // Both pairs need the same type for the braced list to work in a range loop, hence the
  // conversion of the enumerator to int. The id 2 marks the cancel button, which gets the focus
  // after the loop.
  for (const auto& [key, id] : {std::pair{"ok", int{ID_TAG_OK}}, std::pair{"cancel", 2}}) {
    const ControlLayout* item = layout_item("tag_custom", key);
    if (!item) continue;
    const HWND button = CreateWindowEx("button", item->caption ? item->caption : "", 0x48008000, 0, id, item->x,
                                       client.bottom - 40, item->w, item->h, window, 0);
    if (id == 2) cancel = button;
  }
  SetFocusChild(valid_window(cancel) ? cancel : 0);
}

// A new tag (mode 0) shows the present time and leaves the name empty; an edited one (mode 1)
// shows the time and name read from its record. In any other mode both fields stay blank.
void fill_tag_custom_fields(HWND window) {
  char time[128] = "";
  if (tag_dialog_editing == 0) {
    format_datetime_text(time, clock_now(), 64);
    SetDlgItemText(window, ID_TAG_TIME_VALUE, time);
  } else if (tag_dialog_editing == 1) {
    const tag_record tag = read_tag_record(tag_dialog_row);
    format_datetime_text(time, tag.time, 64);
    SetDlgItemText(window, ID_TAG_TIME_VALUE, time);
    char name[TAG_NAME_LENGTH + 1] = "";
    tag_name_text(tag, name, sizeof name);
    SetDlgItemText(window, ID_TAG_NAME_EDIT, name);
  }
}

// The answer is written to tag_dialog_cancelled before the close request is sent, because edit_tag
// reads it as soon as the modal call returns.
LRESULT tag_custom_proc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  if (auto answer = modal_dialog_basics(window, message, wParam, lParam)) return *answer;
  switch (message) {
    case MSG_DIALOG_START:
      // Reset at each start, so an OK from an earlier dialog cannot be taken for the answer to
      // this one.
      tag_dialog_cancelled = 1;
      create_tag_custom_controls(window);
      fill_tag_custom_fields(window);
      break;
    case MSG_ITEM_COMMAND:
      if ((wParam & 0xFFFF) == 2) {
        tag_dialog_cancelled = 1;
        SendMessage(window, MSG_CLOSE_REQUEST, 0, 0);
        return 0;
      }
      if ((wParam & 0xFFFF) == ID_TAG_OK) {
        tag_dialog_cancelled = 0;
        SendMessage(window, MSG_CLOSE_REQUEST, 0, 0);
      }
      break;
    case MSG_ERASE_BACKGROUND:
      erase_dialog_background_band(reinterpret_cast<const Rect*>(lParam), window, reinterpret_cast<HDC>(wParam));
      return 0;
    default: break;
  }
  return BaseDialogProc(window, message, wParam, lParam);
}

HWND tag_list(HWND page) { return GetDlgItem(page, ID_TAG_LIST); }

// The pictures of the edit and delete cells, taken from the layout each
// time: a language switch reloads them.
Bitmap* cell_picture(int which) {
  // Static because the list cells are given pointers to these bitmaps after the function has
  // returned. Each kind of cell has its own entry, so loading one picture does not overwrite the
  // other.
  static Bitmap pictures[2]{};
  Bitmap current{};
  // A missing picture gives null, and set_cell then leaves the bitmap flag unset.
  if (!GetLayoutBitmap("commons", which == 0 ? "listv_bmp_set" : "listv_bmp_delete", &current)) return nullptr;
  pictures[which] = current;
  return &pictures[which];
}

// The row is the handle returned when the item was added, not its position. The cast is there
// because the structure has a non-const text pointer, although the text is only being set.
void set_cell(HWND list, LRESULT row, int column, const char* text, Bitmap* picture) {
  ListViewSubItemInfo cell{};
  cell.column = column;
  cell.text = const_cast<char*>(text);
  cell.text_colour = SysPixelIndex[SYSCOLOR_LIGHTWHITE];
  if (picture) {
    cell.flags = LVCF_BITMAP;
    cell.image = picture;
  }
  SendMessage(list, MSG_LV_SET_SUBITEM, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&cell));
}

// Rebuilds the visible page from the slot's page number. Refreshing is suspended while rows are
// added and must be resumed on the way out, so an early return between the two would leave the
// list frozen.
void fill_tag_list(HWND list) {
  if (!valid_window(list)) return;
  SendMessage(list, MSG_LV_DEL_ALL_ITEMS, 0, 0);
  SendMessage(list, MSG_LV_SUSPEND_REFRESH, 0, 0);
  result_slot& slot = result_slot_at(TAG_PAGER_SLOT);
  const int first = (slot.page - 1) * RESULT_ROWS_PER_PAGE;
  // On the last page fewer rows remain than fit. With 10 rows to a page and one tag, page 1 gives
  // min(10, 1) = 1 row; page 2 would give 1 - 10 = -9, and the loop would not run.
  const int rows = std::min(RESULT_ROWS_PER_PAGE, kTagCount - first);
  for (int i = 0; i < rows; ++i) {
    ListViewItemInfo item{};
    item.position = i;
    item.height = list_row_height(current_output);
    const LRESULT row = SendMessage(list, MSG_LV_ADD_ITEM, 0, reinterpret_cast<LPARAM>(&item));
    // Both values mean that no usable row handle came back, so the row's cells are not filled.
    if (row == -1 || row == 0) continue;
    const tag_record tag = read_tag_record(first + i);
    char channel[16] = "", name[TAG_NAME_LENGTH + 1] = "", time[128] = "";
    std::snprintf(channel, sizeof channel, "A%d", 1);
    tag_name_text(tag, name, sizeof name);
    format_datetime_text(time, tag.time, sizeof time);
    set_cell(list, row, 0, channel, nullptr);
    set_cell(list, row, 1, name, nullptr);
    set_cell(list, row, 2, time, nullptr);
    set_cell(list, row, 3, "", cell_picture(0));
    set_cell(list, row, 4, "", cell_picture(1));
  }
  SendMessage(list, MSG_LV_RESUME_REFRESH, 0, 0);
  SendMessage(list, MSG_LV_SELECT_ITEM, 0, 0);
  // The first row has just been highlighted, and the slot records its index in the whole list. The
  // lower bound of 0 covers a page number below 1.
  slot.selected = std::max(first, 0);
}

// The index in the whole list of the list's highlighted row; -1 for none.
int selected_index(HWND list) {
  int position = -1;
  if (!SendMessage(list, MSG_LV_GET_SELECTED_ITEM, 0, reinterpret_cast<LPARAM>(&position)) || position < 0) return -1;
  // Position 2 on page 3 with 10 rows to a page gives 2 + 2 * 10 = 22.
  return std::max(position + (result_slot_at(TAG_PAGER_SLOT).page - 1) * RESULT_ROWS_PER_PAGE, 0);
}

// Works from the handle of the clicked row, so the result does not depend on which row is
// highlighted. The position on the page is then moved by the rows of the earlier pages, as in
// selected_index.
int row_index(HWND list, LPARAM row_handle) {
  const int position = static_cast<int>(SendMessage(list, MSG_LV_GET_ITEM_POSITION, 0, row_handle));
  return std::max(position + (result_slot_at(TAG_PAGER_SLOT).page - 1) * RESULT_ROWS_PER_PAGE, 0);
}

HWND host_of(HWND list) { return GetParent(list); }

// A click on a cell arrives as NOTIFY_LV_CELL_CLICKED plus the column: 3 is the edit cell and 4
// the delete cell, as fill_tag_list lays them out. A double click edits the highlighted row. Other
// codes leave the index at -1 and are ignored.
LRESULT on_tag_list_notify(HWND list, LPARAM data, int code, DWORD) {
  const HWND page = host_of(list);
  int index = -1;
  if (code == NOTIFY_LV_ITEM_DBLCLK) {
    index = selected_index(list);
  } else if (code == NOTIFY_LV_CELL_CLICKED + 3 || code == NOTIFY_LV_CELL_CLICKED + 4) {
    index = row_index(list, data);
  }
  if (index < 0) return 0;
  result_slot_at(TAG_PAGER_SLOT).selected = index;
  if (code == NOTIFY_LV_CELL_CLICKED + 4) {
    delete_tag(main_output, page, index);
  } else {
    edit_tag(index, page);
  }
  return 0;
}

// Creates the list with its pager and the cancel button. Without the list's layout item there is
// no pager either, as it is placed relative to the list.
void create_tagmanage_controls(HWND page) {
  Rect client{};
  GetClientRect(page, &client);
  if (const ControlLayout* item = layout_item("tagmanage", "listv")) {
    const HWND list = CreateWindowEx("ListView", "List View", 0x484C4000, 0, ID_TAG_LIST, item->x, item->y, item->w,
                                     item->h, page, 0);
    if (valid_window(list)) {
      SetNotificationCallback(list, on_tag_list_notify);
      // The order here fixes the column numbers that fill_tag_list and on_tag_list_notify use, so
      // moving a column means changing both of them.
      static const list_column_def kColumns[] = {{"chan", 0, nullptr},
                                                 {"name", 0, nullptr},
                                                 {"time", 0, nullptr},
                                                 {"set", 0, nullptr},
                                                 {"delete", 0, nullptr}};
      fill_list_columns(kColumns, 5, page, ID_TAG_LIST, "tagmanage");
    }
    create_result_pager(page, item->x, item->y, item->h, item->w);
  }
  if (const ControlLayout* cancel = layout_item("tagmanage", "cancel")) {
    const HWND button = CreateWindowEx("button", cancel->caption ? cancel->caption : "", 0x48008000, 0, 2, cancel->x,
                                       client.bottom - 40, cancel->w, cancel->h, page, 0);
    if (valid_window(button)) SetFocusChild(button);
  }
}

// The slot is reset first, so a page number from an earlier visit is not used. The refresh comes
// last because it writes to the list, label and pager buttons created just before it.
void init_tagmanage_page(HWND page) {
  result_slot& slot = result_slot_at(TAG_PAGER_SLOT);
  slot = result_slot{};
  create_tagmanage_controls(page);
  refresh_tag_page(main_output, page);
}

void erase_tagmanage_page(const Rect* update, HWND page, HDC given) {
  EraseDC dc(page, given, update);
  erase_dialog_background_band(update, page, dc.get());
  if (const ControlLayout* item = layout_item("tagmanage", "listv")) {
    // The pager's background picture is drawn directly below the list, starting at the list's
    // bottom edge and using its width.
    FillBoxWithBitampCombineEx(dc.get(), item->x, item->y + item->h, item->w, 0, result_pager_bitmap("page_bkg"), TRUE,
                               TRUE, FALSE, FALSE);
  }
}

bool list_focused(HWND page) { return GetFocusChild(page) == tag_list(page); }

// Serves the edit and delete keys. They act only while the list has the focus, so the same keys
// pressed on another control do nothing here. With no highlighted row, the user gets a hint to
// select one.
void on_selected_tag(HWND page, bool remove) {
  if (!list_focused(page)) return;
  const int index = selected_index(tag_list(page));
  if (index < 0) {
    show_hint_box("commons", "itemselect", page, BOX_INFORMATION);
    return;
  }
  result_slot_at(TAG_PAGER_SLOT).selected = index;
  if (remove) {
    delete_tag(main_output, page, index);
  } else {
    edit_tag(index, page);
  }
}

// The refresh that goto_result_page is given to call, so a jump to a page ends in the same place
// as the other pager buttons.
void refresh_fill(int output, HWND page, WPARAM command, LPARAM extra) {
  refresh_tag_page(output, page, command, extra);
}

// Changes the page number in the slot and then refreshes once at the end. A step before the first
// or past the last page returns early, without rebuilding the list.
void page_command(HWND page, WPARAM wParam, LPARAM lParam) {
  const int id = static_cast<int>(wParam & 0xFFFF);
  const bool plain = (wParam >> 16) == 0;
  result_slot& slot = result_slot_at(TAG_PAGER_SLOT);
  switch (id) {
    case PAGER_FIRST_ID:
      if (!plain) return;
      slot.page = 1;
      break;
    case PAGER_PREV_ID:
      if (!plain || slot.page <= 1) return;
      --slot.page;
      break;
    case PAGER_NEXT_ID:
      if (!plain || slot.page >= slot.page_count || slot.page == INT_MAX) return;
      ++slot.page;
      break;
    case PAGER_LAST_ID:
      if (!plain) return;
      // A page count below 1 still leads to page 1, since pages count from 1.
      slot.page = std::max(slot.page_count, 1);
      break;
    // Passes on wParam and lParam whole and returns, because the refresh is left to the callback;
    // going on to the refresh below could fill the list twice.
    case PAGER_GO_ID: goto_result_page(wParam, TAG_PAGER_SLOT, page, main_output, lParam, refresh_fill); return;
    default: return;
  }
  refresh_tag_page(main_output, page);
}

}  // namespace

// Expects tag_dialog_editing to be set already, as it decides both the title and the fields. The
// return value is 0 in every case; the user's answer is in tag_dialog_cancelled.
int open_tag_custom(HWND host) {
  DialogTemplate dialog = centred_dialog_template("tag_custom", "win_tag_custom");
  const ControlLayout* edit = layout_item("tag_custom", "tag_title_edit");
  if (tag_dialog_editing == 1 && edit && edit->caption) dialog.caption = edit->caption;
  count_page_visit(main_output, kTagCustomVisit);
  DialogBoxIndirectParam(&dialog, host, tag_custom_proc, 0);
  return 0;
}

// Hands the row to the dialog through the shared variables and waits for it to close. After a
// cancel the list is left untouched.
void edit_tag(int index, HWND page) {
  tag_dialog_editing = 1;
  tag_dialog_row = index;
  open_tag_custom(page);
  if (tag_dialog_cancelled != 0) return;
  fill_tag_list(tag_list(page));
  // Filling the list highlights its first row, so the edited one is highlighted again here. The
  // index is brought back to a position on the page: 12 with 10 rows to a page is row 2.
  SendMessage(tag_list(page), MSG_LV_SELECT_ITEM, static_cast<WPARAM>(index % RESULT_ROWS_PER_PAGE), 0);
}

void delete_tag(int output, HWND page, int index) {
  // An answer of 7 ends the call with nothing changed. The playback state is read only after the
  // question, so it is the state at the time of the answer.
  if (ask_yes_no("tagmanage", "tag_delete_ack", page) == 7) return;
  playback_output_state& s = playback_pair(output);
  // The tag that is playing right now is refused with a hint. All three conditions must hold, so
  // the same row passes when playback is in another mode or state.
  if (s.mode == PLAY_MODE_TAG_LIST && s.state == PLAY_STATE_PLAYING && index == playback_result_position) {
    show_hint_box("tagmanage", "tag_delete_playing", page, BOX_INFORMATION);
    return;
  }
  // The page of the row, within the pages the list has now.
  result_slot& slot = result_slot_at(TAG_PAGER_SLOT);
  // Rounds the division up: with 10 rows to a page, 1 tag gives 10 / 10 = 1 page and 21 tags would
  // give 30 / 10 = 3. An empty list still counts as one page.
  slot.page_count = std::max(1, (kTagCount + RESULT_ROWS_PER_PAGE - 1) / RESULT_ROWS_PER_PAGE);
  // Index 12 with 10 rows to a page belongs to page 2; the clamp brings it back when there are
  // fewer pages than that.
  slot.page = std::clamp(index / RESULT_ROWS_PER_PAGE + 1, 1, slot.page_count);
  refresh_tag_page(output, page);
  if (s.mode == PLAY_MODE_TAG_LIST) {
    result_slot& played = result_slot_at(kSideBarTagSlot);
    // A row before the played one moves the played one up by a place. With index 2 and a selection
    // of 5, the selection becomes 4 and playback_result_position also goes down by one. A row
    // behind it changes neither.
    if (index < played.selected) {
      played.selected = std::max(0, played.selected - 1);
      --playback_result_position;
    }
  }
}

// Brings list, label and pager buttons in line with the slot, so callers set the page number
// first. The label's format takes three numbers: the tag count, the page and the page count.
// Without that caption the label keeps its text.
void refresh_tag_page(int, HWND page, WPARAM, LPARAM) {
  SetCursor(GetSystemCursor(13));
  fill_tag_list(tag_list(page));
  if (const char* format = layout_caption("tagmanage", "result")) {
    const result_slot& slot = result_slot_at(TAG_PAGER_SLOT);
    char text[256] = "";
    format_caption(text, sizeof text, format, "ddd", kTagCount, slot.page, slot.page_count);
    SendDlgItemMessage(page, PAGER_LABEL_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  }
  update_result_pager_buttons(TAG_PAGER_SLOT, page);
  SetCursor(GetSystemCursor(0));
}

// Connects the page's messages to the functions above. Visibility and page commands are answered
// here directly, while keys and most item commands also go on to DefaultPageProc.
LRESULT filemanage_tag_proc(HWND page, int message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case MSG_PAGE_CREATED: init_tagmanage_page(page); break;
    case MSG_PAGE_VISIBILITY: return 1;
    case MSG_PAGE_COMMAND: return 0;
    case MSG_KEY_PRESSED:
      if (wParam == kKeyEdit) on_selected_tag(page, false);
      if (wParam == kKeyDelete) on_selected_tag(page, true);
      break;
    case MSG_ERASE_BACKGROUND:
      erase_tagmanage_page(reinterpret_cast<const Rect*>(lParam), page, reinterpret_cast<HDC>(wParam));
      return 0;
    case MSG_DRAW_CLIENT: EndPaint(page, BeginPaint(page)); break;
    case MSG_ITEM_COMMAND:
      if ((wParam & 0xFFFF) == 2) {
        // Control id 2 is the cancel button. The return skips both the pager handling and
        // DefaultPageProc once the host has been told to close.
        close_host_window(page);
        return 0;
      }
      page_command(page, wParam, lParam);
      break;
    default: break;
  }
  return DefaultPageProc(page, message, wParam, lParam);
}
