// The playback page's side bar: the synchronous-play page (channel list and
// month calendar with record-day marks), the smart-search calendar page and
// the empty pages of the searches; shared list and calendar notifications.
// GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"

constexpr int ID_SYNC_MAX = 17588;
constexpr int ID_SYNC_MIN = 17589;

int get_sidebar_year(int output);
int get_sidebar_month(int output);
void set_sidebar_year(int value, int output);
void set_sidebar_month(int value, int output);
// The output's 31 day marks (outputs 0..3; above 3 the current output's).
int32_t* record_day_states(int output);

void fill_sidebar_channel_list(int output, HWND list, int kind);
void fill_sidebar_camera_list(int output, HWND list);
void select_sidebar_channels(HWND page, int output);
void refresh_sidebar_channels(HWND page, int output);
void refresh_sidebar_calendar(int output, int month, HWND page, int year);
void prepare_record_days_query(int year, HWND page, int output, int month);
void mark_record_days(int month, int year, HWND page, const int32_t* day_states);
void on_sidebar_calendar_change(HWND page, int output);
void update_sync_play_checks(HWND page, int output);
void show_current_result_page(int output, HWND page);
void refresh_sidebar_result_list(int output, HWND window);
void on_sync_play_button(HWND page, int id);
void on_sidebar_channel_check(HWND page, int output, int row, int checked);
int erase_sidebar_background(const Rect* update, HWND window, HDC dc);

LRESULT sidebar_sync_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT sidebar_smart_calendar_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
// The synchronous-play page of the auxiliary output's side bar, laid out
// from the auxiliary layout.
LRESULT sidebar_sync_aux_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
// The auxiliary playback window's side bar at the right edge of rect (the
// window's client), between its top and bottom bars; the sheet.
HWND create_sidebar_aux(HWND parent, Rect rect);
// What every side-bar page answers alike (visibility, commands, background);
// *handled tells whether the message was one of them.
LRESULT sidebar_page_message(HWND page, int message, WPARAM wParam, LPARAM lParam, bool* handled);
// The notification callbacks of the side-bar lists and of the device-file list.
LRESULT on_sidebar_list_notify(HWND list, LPARAM data, int code, DWORD add_data);
LRESULT on_device_file_list_notify(HWND list, LPARAM data, int code, DWORD add_data);
void play_sidebar_result(HWND list, int output, int index);

// The device's answer to how many channels may play at once: 0 here.
int device_sync_play_max();
void reset_sidebar_store();
