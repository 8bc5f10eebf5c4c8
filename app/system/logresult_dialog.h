// The log result dialog: the entries of a log search a hundred to a page,
// with their export, the small playback around an entry and its detail
// dialog. The simulated device keeps no logs, so every row shows the same
// fixed entry. Modal over the log search page; GUI thread.
#pragma once
#include <cstdint>

#include "lumgui.h"
#include "system/log_types.h"

constexpr int LOGRESULT_LIST_ID = 20848;
constexpr int LOGRESULT_EXPORT_ID = 20849;
constexpr int LOGRESULT_PAGER_SLOT = 4;

// The number of entries the last log search reported.
extern int32_t log_result_count;

// Runs the dialog over host; 0.
int open_logresult(HWND host);
// The entry every row shows: an operation entry (start of recording) on
// channel 1 at time 0.
log_record fixed_log_entry();
// Plays the recording around the selected entry in the small playback
// window over dialog.
void play_log_entry(int output, HWND dialog);
