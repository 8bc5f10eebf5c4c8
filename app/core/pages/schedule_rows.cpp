/*
 * Reads and checks a day's time rows and limits their minutes. Values travel as messages to the
 * time controls, whose fields 1 to 4 are start hour, start minute, stop hour and stop minute. The
 * code from validate_schedule_rows is meant to be passed to show_schedule_rows_error.
 */
#include "core/pages/schedule_rows.h"

#include "core/device/schedule_day.h"
#include "core/device/schedule_types.h"
#include "core/pages/message_boxes.h"
#include "lumgui/combobox.h"

namespace {

LRESULT send_to_time_control(HWND dialog, int control, int message, WPARAM wParam, LPARAM lParam = 0) {
  return SendMessage(GetDlgItem(dialog, control), message, wParam, lParam);
}

}  // namespace

void limit_end_minutes(LPARAM time_control_id, HWND dialog) {
  const int control = static_cast<int>(time_control_id);
  const LRESULT start_hour = send_to_time_control(dialog, control, MSG_CB_TIME_GET_FIELD, 1);
  // Hour 24 cuts the minute range to 0..0, so 24:00 is the latest time; other hours allow 0..59.
  send_to_time_control(dialog, control, MSG_CB_TIME_SET_FIELD1_RANGE, 0, start_hour == 24 ? 0 : 59);
  const LRESULT stop_hour = send_to_time_control(dialog, control, MSG_CB_TIME_GET_FIELD, 3);
  send_to_time_control(dialog, control, MSG_CB_TIME_SET_FIELD3_RANGE, 0, stop_hour == 24 ? 0 : 59);
}

int validate_schedule_rows(HWND dialog, int first_row_id, uint8_t rows[8][4]) {
  int starts[SCHEDULE_SEGMENTS], stops[SCHEDULE_SEGMENTS];
  for (int row = 0; row < SCHEDULE_SEGMENTS; ++row) {
    // Row controls are two ids apart: row 3 is first_row_id + 6.
    const HWND time = GetDlgItem(dialog, first_row_id + 2 * row);
    for (int field = 0; field < 4; ++field) {
      rows[row][field] = time ? static_cast<uint8_t>(SendMessage(time, MSG_CB_TIME_GET_FIELD, field + 1, 0)) : 255;
    }
    // Minutes since midnight, so 08:30 becomes 510. A missing control gives 255 * 60 + 255 =
    // 15555, far past the day's 1440.
    starts[row] = rows[row][0] * 60 + rows[row][1];
    stops[row] = rows[row][2] * 60 + rows[row][3];
  }
  return check_arming_segments(SCHEDULE_SEGMENTS, starts, stops);
}

void show_schedule_rows_error(int code, HWND owner) {
  // Other codes, including 0 for a good schedule, show nothing.
  if (code == -3) show_hint_box("handleset", "settimefailed", owner, BOX_INFORMATION);
  if (code == -2) show_hint_box("handleset", "settimeerr", owner, BOX_INFORMATION);
}
