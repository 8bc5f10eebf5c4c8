// The log vocabulary the log pages share: the entry record, the major,
// minor and parameter type tables and the texts of an entry's types.
#pragma once
#include <cstddef>
#include <cstdint>
#include <span>

#include "core/pages/page_framework.h"

constexpr int LOG_MAJOR_ALL = 65535;
constexpr int LOG_MAJOR_ALARM = 1;
constexpr int LOG_MAJOR_EXCEPTION = 2;
constexpr int LOG_MAJOR_OPERATION = 3;
constexpr int LOG_MAJOR_INFORMATION = 4;
constexpr int LOG_USER_NAME_SIZE = 16;
// The log search page's layout section; its items caption the log types too.
constexpr char LOGSEARCH_SECTION[] = "logsearch";

struct log_record {
  uint32_t time;  // seconds since 1970, shown as UTC
  uint32_t major_type;
  uint32_t minor_type;
  char local_user[LOG_USER_NAME_SIZE];
  char remote_user[LOG_USER_NAME_SIZE];
  uint32_t remote_flag;
  uint32_t param_type;
  uint32_t channel;
  uint32_t disk_number;
  uint32_t alarm_input;
  uint32_t alarm_output;
  uint32_t reserved;
  uint32_t info_type;
  uint32_t detail_length;
  char detail[512];
};

extern const value_key_item log_major_items[5];
// The minor types of a major (1 to 4), keys of section "logsearch"; empty
// for any other major.
std::span<const value_key_item> log_minor_items(int major);
extern const value_key_item log_param_items[22];

int log_major_text(const log_record& record, char* out, int size);
// Leaves out unchanged for a major outside 1 to 4 and 65535.
int log_minor_text(const log_record& record, char* out, int size);
// 0, or -1 and "Unknown Type Value: <minor>" for a code not listed.
int log_exception_text(char* out, int minor, int size);
int log_param_text(const log_record& record, char* out, int size);
