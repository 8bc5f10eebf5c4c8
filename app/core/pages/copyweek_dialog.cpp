/*
 * Lets the user tick days in a modal dialog and leaves them as a bit mask in copyweek_day_mask.
 * open_copyweek stores the source day; the start message then clears the mask, creates the boxes
 * and buttons, and sets their states, in that order. Clicks keep the all toggle and the day boxes
 * in step, and OK collects the checks before asking for the close. The grid's bottom edge is kept
 * from creation for the frame drawn on erasing.
 */
#include "core/pages/copyweek_dialog.h"

#include <cstdio>

#include "core/pages/channel_grid.h"
#include "core/pages/dialog_backgrounds.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/page_procs.h"

int copyweek_source_day = 0;
uint64_t copyweek_day_mask = 0;
int copyweek_grid_bottom = 0;

namespace {

constexpr char kCopyWeekSection[] = "copyweek";
constexpr int kPerRow = 6;
constexpr int kDays = 8;
constexpr int kHoliday = 7;

// Lays the boxes out 6 to a row from one layout cell; a missing cell entry gives zero positions
// and sizes.
void create_day_buttons(HWND dialog) {
  const ControlLayout* grid = layout_item(kCopyWeekSection, "week_day");
  const int x0 = grid ? grid->x : 0, y0 = grid ? grid->y : 0;
  const int w = grid ? grid->w : 0, h = grid ? grid->h : 0;
  if (const ControlLayout* all = layout_item(kCopyWeekSection, "week_all"))
    CreateWindowEx("button", all->caption ? all->caption : "", 0x48004073, 0, COPYWEEK_ALL_ID, all->x, all->y, all->w,
                   all->h, dialog, 0);
  int count = 0, last_y = y0;
  // The running count gives the cell: box 6, the seventh day, falls at row 1, column 0, and the
  // holiday box after it at column 1.
  auto place = [&](const char* caption, DWORD style, int id, int width) {
    last_y = y0 + h * (count / kPerRow);
    CreateWindowEx("button", caption, style, 0, id, x0 + w * (count % kPerRow), last_y, width, h, dialog, 0);
    ++count;
  };
  for (int d = 0; d < kHoliday; ++d) {
    char caption[16];
    // Captions count from 1 while ids and mask bits count from 0.
    std::snprintf(caption, sizeof caption, "%d", d + 1);
    place(caption, 0x48000003, COPYWEEK_DAY_ID + d, w);
  }
  if (const ControlLayout* holiday = layout_item("scheduleset", "rect_hol"))
    place(holiday->caption ? holiday->caption : "", 0x48004073, COPYWEEK_DAY_ID + kHoliday, 5 * w);
  // last_y is the top of the row placed last, so adding one height gives the lower edge of the
  // grid.
  copyweek_grid_bottom = last_y + h;
}

void create_buttons(HWND dialog) {
  Rect client{};
  GetClientRect(dialog, &client);
  const struct {
    const char* key;
    int id;
  } buttons[] = {{"ok", PAGE_ID_OK}, {"cancel", PAGE_ID_CANCEL}};
  for (const auto& b : buttons) {
    const ControlLayout* item = layout_item(kCopyWeekSection, b.key);
    if (!item) continue;
    // The y position is 40 pixels above the client's bottom; the layout's own y is not used.
    CreateWindowEx("button", item->caption ? item->caption : "", 0x48008000, 0, b.id, item->x,
                   client.bottom - client.top - 40, item->w, item->h, dialog, 0);
  }
}

// A disabled box keeps its check against MSG_BTN_SET_CHECK, but the all
// toggle checks the source day's box too.
void set_copyweek_check(HWND dialog, int id, int state) {
  const HWND box = GetDlgItem(dialog, id);
  // The state is noted first, so that only a box that was disabled is enabled for the change and
  // disabled again afterwards.
  const bool disabled = GetWindowStyle(box) & STYLE_DISABLED;
  if (disabled) SendMessage(box, MSG_SET_ENABLED, 1, 0);
  SendMessage(box, MSG_BTN_SET_CHECK, static_cast<WPARAM>(state), 0);
  if (disabled) SendMessage(box, MSG_SET_ENABLED, 0, 0);
}

void init_copyweek_state(HWND dialog) {
  set_copyweek_check(dialog, COPYWEEK_ALL_ID, 0);
  for (int d = 0; d < kDays; ++d) set_copyweek_check(dialog, COPYWEEK_DAY_ID + d, 0);
  const HWND holiday = GetDlgItem(dialog, COPYWEEK_DAY_ID + kHoliday);
  if (holiday) {
    ShowWindow(holiday, SHOW_CMD_SHOW);
    SendMessage(holiday, MSG_SET_ENABLED, 1, 0);
  }
  // Done after the checks are cleared and the holiday box is enabled, which would otherwise undo
  // it for source day 7. A day outside 0 to 7 disables nothing.
  if (copyweek_source_day >= 0 && copyweek_source_day < kDays)
    SendMessage(GetDlgItem(dialog, COPYWEEK_DAY_ID + copyweek_source_day), MSG_SET_ENABLED, 0, 0);
  SetFocusChild(GetDlgItem(dialog, PAGE_ID_CANCEL));
}

// Asks each box for its check, disabled or not, so the source day is included when the all toggle
// has checked it. Days 0 and 7 give 1 + 128 = 129.
uint64_t checked_days(HWND dialog) {
  uint64_t mask = 0;
  for (int d = 0; d < kDays; ++d) {
    if (SendMessage(GetDlgItem(dialog, COPYWEEK_DAY_ID + d), MSG_BTN_GET_CHECK, 0, 0) == 1) mask |= uint64_t{1} << d;
  }
  return mask;
}

void erase_copyweek_background(HWND dialog, HDC dc, const Rect* update) {
  const bool own = dc == 0;
  if (own) dc = GetClientDC(dialog);
  // Clipping comes before the fills, so only the area to be updated is repainted.
  if (update) {
    const Rect clip = update_rect_in_client(dialog, *update);
    IncludeClipRect(dc, &clip);
  }
  Rect client{};
  GetClientRect(dialog, &client);
  const int w = client.right - client.left, h = client.bottom - client.top;
  SetBrushColor(dc, RGB2Pixel(dc, 34, 34, 34));
  FillBox(dc, 0, 0, w, h);
  SetBrushColor(dc, SystemInfo.background_pixel);
  // Covers all but the lowest 50 rows, where the dark fill stays visible as the button band.
  FillBox(dc, 0, 0, w, h - 50);
  if (const ControlLayout* frame = layout_item(kCopyWeekSection, "week_chkbox_rect")) {
    const Rect box{frame->x, frame->y, frame->x + frame->w, copyweek_grid_bottom + 8};
    DrawSkinFrame(GetWindowElementColorEx(dialog, WE_bkc_control_normal), &box, dc, 0, 0x90011, TRUE);
  }
  if (own) ReleaseDC(dc);
}

void copyweek_command(HWND dialog, int id, int code) {
  if (id == COPYWEEK_ALL_ID && code == 0) {
    const LRESULT state = SendMessage(GetDlgItem(dialog, id), MSG_BTN_GET_CHECK, 0, 0);
    // The source day's box takes the toggle's state too.
    for (int d = 0; d < kDays; ++d) set_copyweek_check(dialog, COPYWEEK_DAY_ID + d, static_cast<int>(state));
  } else if (id >= COPYWEEK_DAY_ID && id < COPYWEEK_DAY_ID + kDays && code == 0) {
    // The grid helper works here because the day and toggle ids equal the channel grid's 4192 and
    // 4176 at base 0. Changing either id would break that link.
    channel_grid_on_click(0, dialog, id);
  } else if (id == PAGE_ID_OK) {
    // The checks have to be read before the close request is sent.
    copyweek_day_mask = checked_days(dialog);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  } else if (id == PAGE_ID_CANCEL) {
    copyweek_day_mask = 0;
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  }
}

}  // namespace

LRESULT copyweek_proc(HWND dialog, int message, WPARAM wParam, LPARAM lParam) {
  if (auto answer = modal_dialog_basics(dialog, message, wParam, lParam)) return *answer;
  switch (message) {
    case MSG_DIALOG_START:
      // Zeroed at the start, so closing without OK leaves no days chosen.
      copyweek_day_mask = 0;
      create_day_buttons(dialog);
      create_buttons(dialog);
      init_copyweek_state(dialog);
      break;
    case MSG_ITEM_COMMAND:
      copyweek_command(dialog, static_cast<int>(wParam & 0xFFFF), static_cast<int>(wParam >> 16));
      break;
    case MSG_ERASE_BACKGROUND:
      erase_copyweek_background(dialog, static_cast<HDC>(wParam), reinterpret_cast<const Rect*>(lParam));
      return 0;
    default: break;
  }
  return BaseDialogProc(dialog, message, wParam, lParam);
}

int open_copyweek(int day, HWND owner) {
  // Must precede the modal call, since the start message disables this day's box.
  copyweek_source_day = day;
  DialogTemplate dialog = centred_dialog_template(kCopyWeekSection, "win_copyweek");
  DialogBoxIndirectParam(&dialog, owner, copyweek_proc, 0);
  return 0;
}
