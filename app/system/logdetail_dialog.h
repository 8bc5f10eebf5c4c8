// The log detail dialog: one log entry field by field, or a disk's identity
// and S.M.A.R.T. attributes for disk-information entries, with steps to the
// previous and next entry of the search. Modal; GUI thread.
#pragma once
#include <cstdint>

#include "core/device/disk_list.h"
#include "lumgui.h"
#include "system/log_types.h"

constexpr int LOGDETAIL_TIME_ID = 20848;
constexpr int LOGDETAIL_TYPE_ID = 20849;
constexpr int LOGDETAIL_USER_ID = 20850;
constexpr int LOGDETAIL_HOST_ID = 20851;
constexpr int LOGDETAIL_PARAM_ID = 20852;
constexpr int LOGDETAIL_NUMBER_ID = 20853;
constexpr int LOGDETAIL_DETAIL_ID = 20855;
constexpr int LOGDETAIL_SMART_ID = 20856;
constexpr int LOGDETAIL_NEXT_ID = 4112;
constexpr int LOGDETAIL_PREV_ID = 4113;

// The 1-based number of the entry the dialog shows.
extern int32_t log_detail_number;

// What the dialog shows of a disk-information entry's disk.
struct log_disk_record {
  smart_info smart;
  char firmware[9];
  char model[40];
  char serial[21];
};

int open_logdetail(HWND host);
// Shows the entry in the open dialog's rows and details area.
void fill_log_detail(HWND dialog, const log_record& entry);
// The user of an entry: the remote name for a remote entry, else the local
// name or "N/A"; at most 16 characters either way.
void log_user_name(const log_record& entry, char* out, size_t size);
void log_channel_text(char* out, size_t size, int channel);
// The label key (section "logdetail") and value text of the number row.
const char* log_number_row(const log_record& entry, char* value, size_t size);
