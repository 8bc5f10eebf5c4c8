// The result dialogs the searching dialog opens after an export-menu
// search: record files ('searchresult'), events ('eventresult') and
// pictures ('picresult'). Each lists its results 100 a page under the
// pager strip; the simulated device gives zeroed records but for the
// first results. GUI thread.
#pragma once
#include <cstdint>
#include <string>

#include "lumgui.h"

constexpr int SEARCHRESULT_LIST_ID = 17568;
constexpr int SEARCHRESULT_HDD_ID = 17569;
constexpr int SEARCHRESULT_START_ID = 17570;
constexpr int SEARCHRESULT_END_ID = 17571;
constexpr int SEARCHRESULT_TOTAL_ID = 17573;
constexpr int SEARCHRESULT_EXPORT_ALL_ID = 17574;
constexpr int SEARCHRESULT_EXPORT_ID = 17575;
constexpr int EVENTRESULT_LIST_ID = 17632;
constexpr int EVENTRESULT_PRE_ID = 17633;
constexpr int EVENTRESULT_POST_ID = 17634;
constexpr int EVENTRESULT_EXPORT_ID = 17635;
constexpr int EVENTRESULT_DETAIL_ID = 17636;
constexpr int PICRESULT_LIST_ID = 17744;
constexpr int PICRESULT_SIZE_ID = 17745;
constexpr int PICRESULT_TOTAL_ID = 17746;
constexpr int PICRESULT_EXPORT_ALL_ID = 17747;
constexpr int PICRESULT_EXPORT_ID = 17748;
constexpr int RESULT_MARKS = 4000;

// Each runs its dialog over parent; 0.
int open_searchresult(HWND parent);
int open_eventresult(HWND parent);
int open_picresult(HWND parent);

// The open dialogs; HWND_INVALID when none.
extern HWND searchresult_window;
extern HWND eventresult_window;
extern HWND picresult_window;

// The checked results of the open record or picture result dialog.
struct result_selection {
  int32_t marks[RESULT_MARKS];  // 0 not checked, else the result's channel
  int32_t count;
  int64_t total;
};
const result_selection& current_result_selection();

// The names of the mask's channels 1..18 joined without separator ("A2D1"),
// at most 255 characters: the channels an event export is refused for.
std::string joined_channel_names(uint64_t mask);
