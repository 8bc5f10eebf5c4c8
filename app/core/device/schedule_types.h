// The record and snapshot schedules of one channel: per weekday and for the
// holiday either one type for the whole day or up to eight time segments.
// Days are 0-6 Monday to Sunday and 7 the holiday.
#pragma once
#include <cstdint>

constexpr int SCHEDULE_DAYS = 8;
constexpr int SCHEDULE_HOLIDAY = 7;
constexpr int SCHEDULE_SEGMENTS = 8;
constexpr int MINUTES_PER_DAY = 1440;

// Trigger types; 255 on the week bar erases.
enum ScheduleType : uint8_t {
  SCHEDULE_TYPE_TIME = 0,
  SCHEDULE_TYPE_MOTION = 1,
  SCHEDULE_TYPE_ALARM = 2,
  SCHEDULE_TYPE_MOTION_OR_ALARM = 3,
  SCHEDULE_TYPE_MOTION_AND_ALARM = 4,
  SCHEDULE_TYPE_COMMAND = 5,
  SCHEDULE_TYPE_MANUAL = 6,
  SCHEDULE_TYPE_VCA = 9,
  SCHEDULE_TYPE_SNAPSHOT = 10,
  SCHEDULE_TYPE_PLAY_SNAPSHOT = 11,
  SCHEDULE_TYPE_ALL = 255,
};

// Empty when start and stop are both 00:00; in force when start < stop.
// A stop hour of 24 has minute 0 (the end of the day).
struct schedule_segment {
  uint8_t start_hour;
  uint8_t start_minute;
  uint8_t stop_hour;
  uint8_t stop_minute;
  uint8_t type;
  uint8_t reserved[3];
};
static_assert(sizeof(schedule_segment) == 8);

// A set all-day flag gives the whole day the all-day type; the segments stay
// stored but are not in force.
struct record_schedule_day {
  uint16_t all_day;
  uint8_t all_day_type;
  uint8_t reserved;
};
struct snapshot_schedule_day {
  uint8_t all_day;
  uint8_t all_day_type;
  uint8_t reserved[2];
};

// Handed over by the device layer in two parts, the weekly and the holiday one.
struct record_schedule {
  uint32_t enable;
  record_schedule_day days[7];
  schedule_segment segments[7][SCHEDULE_SEGMENTS];
  uint8_t reserved[24];
  record_schedule_day holiday;
  schedule_segment holiday_segments[SCHEDULE_SEGMENTS];
};

struct snapshot_schedule {
  uint8_t enable;
  uint8_t reserved[3];
  snapshot_schedule_day days[7];
  schedule_segment segments[7][SCHEDULE_SEGMENTS];
  snapshot_schedule_day holiday;
  schedule_segment holiday_segments[SCHEDULE_SEGMENTS];
};

// A day of either variant, as the day algorithms see it.
struct schedule_day {
  int all_day;
  uint8_t all_day_type;
  schedule_segment segments[SCHEDULE_SEGMENTS];
};

// The day's entry and segments in the schedule; null for a day outside 0-7.
record_schedule_day* day_entry(record_schedule& schedule, int day);
snapshot_schedule_day* day_entry(snapshot_schedule& schedule, int day);
schedule_segment* day_segments(record_schedule& schedule, int day);
schedule_segment* day_segments(snapshot_schedule& schedule, int day);

// Copies of a day out of and into a schedule (the entry's reserved bytes
// stay); day 0-7.
schedule_day read_day(record_schedule& schedule, int day);
schedule_day read_day(snapshot_schedule& schedule, int day);
void write_day(record_schedule& schedule, int day, const schedule_day& value);
void write_day(snapshot_schedule& schedule, int day, const schedule_day& value);
