// The export menu's search pages: record files ('search_gen'), events
// ('search_event') and pictures ('search_pic'). Each stands in the menu's
// content rectangle with one tab, keeps its conditions for the output and
// runs its search behind the searching dialog. GUI thread.
#pragma once
#include <cstddef>
#include <cstdint>

#include "lumgui.h"

constexpr int SEARCH_GEN_SEARCH_ID = 18205;
constexpr int SEARCH_GEN_RECTIME_ID = 18192;
constexpr int SEARCH_GEN_RECMODE_ID = 18193;
constexpr int SEARCH_GEN_RECTYPE_ID = 18194;
constexpr int SEARCH_GEN_FILESTATUS_ID = 18195;
constexpr int SEARCH_EVENT_TYPE_ID = 18208;
constexpr int SEARCH_EVENT_SEARCH_ID = 18215;
constexpr int SEARCH_EVENT_CLOSE_ID = 18216;
constexpr int SEARCH_EVENT_RULE_ID = 18217;
constexpr int SEARCH_EVENT_LIST_ID = 18223;
constexpr int SEARCH_PIC_TYPE_ID = 18224;
constexpr int SEARCH_PIC_SEARCH_ID = 18231;
constexpr int SEARCH_EVENT_VCA_BASE = 4096;

// Each opens its page over the export menu and answers the window.
HWND open_search_gen_page(HWND menu);
HWND open_search_event_page(HWND menu);
HWND open_search_pic_page(HWND menu);
// The export menu's openers: 0.
int open_search_gen(HWND menu);
int open_search_event(HWND menu);
int open_search_pic(HWND menu);

// The record search condition the page fills for the device layer.
struct record_search_condition {
  int32_t chosen[18];
  int32_t login_id;
  uint8_t record_type;
  uint8_t file_status;
  int64_t start;
  int64_t end;
  int32_t record_mode;
};
extern record_search_condition record_condition;

// The picture search condition, shared with the side-bar picture search.
struct picture_search_condition {
  int32_t chosen[18];
  uint8_t picture_type;
  int64_t start;
  int64_t end;
};
extern picture_search_condition picture_condition;

// The text of an export result code into 256 bytes; the message-box style.
int export_error_text(char* out, int code);
