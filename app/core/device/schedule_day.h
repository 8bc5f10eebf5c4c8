// The day algorithms of the schedule editors: painting a type over whole
// hours, erasing whole hours, sorting a day and checking a day's rows. Pure
// functions over a day record; any thread.
#pragma once
#include "core/device/schedule_types.h"

// Minutes since 00:00 of the segment's start and stop.
int segment_start(const schedule_segment& segment);
int segment_stop(const schedule_segment& segment);
bool segment_is_empty(const schedule_segment& segment);
// The segment [start, stop) in minutes with the type (24:00 for 1440).
schedule_segment make_segment(int start, int stop, int type);

// What an edit of whole hours did to a day: nothing to change, changed, or
// refused because the result needs more segments than a day holds (the day
// stays as it was).
enum class DayEdit { kept, changed, full };

// Gives the hours first_hour..last_hour (0-23) the type.
DayEdit paint_day_hours(schedule_day& day, int first_hour, int last_hour, int type);
// Takes the hours first_hour..last_hour out of the day.
DayEdit erase_day_hours(schedule_day& day, int first_hour, int last_hour);
// Sorts the segments by start; empty segments go last, equal starts keep
// their order.
void sort_day_segments(schedule_day& day);

// The segment rule of every schedule editor: 0; -3 for a non-empty segment
// whose start is not before its stop; -2 for two overlapping non-empty
// segments (touching is allowed). Times in minutes.
int check_arming_segments(int count, const int* starts, const int* stops);
