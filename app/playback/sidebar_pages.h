// The search and result pages of the playback side bar: event search and
// results, tag search and results, device files, picture search and
// results. Each page's additional data is the playback window. GUI thread.
#pragma once
#include <cstdint>

#include "core/device/search_state.h"
#include "lumgui.h"

enum SidebarPageId {
  ID_SIDEBAR_HIDDEN_BUTTON = 4098,
  ID_SIDEBAR_ALARMIN_LIST = 17586,
  ID_SIDEBAR_CAMERA_LIST = 17590,
  ID_EVENT_TYPE_TITLE = 17600,
  ID_EVENT_TYPE = 17601,
  ID_EVENT_SEARCH = 17602,
  ID_EVENT_MINOR_TITLE = 17603,
  ID_EVENT_MINOR_TYPE = 17604,
  ID_EVENTRESULT_INFO = 17616,
  ID_EVENTRESULT_PRE = 17618,
  ID_EVENTRESULT_POST = 17620,
  ID_EVENTRESULT_BACK = 17621,
  ID_TAG_KEY_TITLE = 17632,
  ID_TAG_KEY = 17633,
  ID_TAG_SEARCH = 17634,
  ID_TAGRESULT_INFO = 17648,
  ID_TAGRESULT_PRE = 17650,
  ID_TAGRESULT_POST = 17652,
  ID_TAGRESULT_BACK = 17653,
  ID_PIC_SEARCH = 17664,
  ID_PICRESULT_INFO = 17680,
  ID_PICRESULT_BACK = 17681,
  ID_DEVICE_FILE_LIST = 4128,
  ID_DEVICE_NAME = 4130,
  ID_DEVICE_NAME_TITLE = 17696,
  ID_DEVICE_REFRESH = 17697,
};

constexpr int EVENT_TYPE_ALARM_IN = 4098;
constexpr int EVENT_TYPE_MOTION = 4099;
constexpr int EVENT_TYPE_VCA = 4104;

// The type whose sources the event search page shows; one for all outputs.
extern int32_t sidebar_event_type;

LRESULT sidebar_event_search_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT sidebar_eventresult_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT sidebar_tag_search_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT sidebar_tagresult_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT sidebar_device_files_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT sidebar_pic_search_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);
LRESULT sidebar_picresult_proc(HWND page, int message, WPARAM wParam, LPARAM lParam);

void fill_sidebar_alarm_input_list(int output, HWND list);
void show_event_source_list(int type, HWND page);
void on_sidebar_event_search(HWND page, int output);
// After a side-bar event or picture search that ended without error.
void show_sidebar_event_results(int output);
void show_sidebar_picture_results(int output);
void init_eventresult_page(HWND page, int output);
void show_event_result_page(int output, HWND page);

// The side-bar event list's row as the device gives it: all zero but row
// 0, which names channel 1.
event_record read_sidebar_event(int index);
void init_tag_search_page(int output, HWND page);
void on_sidebar_tag_search(int output, HWND page);
void init_tagresult_page(HWND page, int output);
void show_tag_result_page(int output, HWND page);

void on_sidebar_picture_search(int output, HWND page);
void show_picture_result_page(int output, HWND page);
