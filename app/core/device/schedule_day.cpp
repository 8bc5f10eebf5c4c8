/*
 * Edits one day of a recording or snapshot schedule as a list of minute ranges and checks such
 * lists for bad rows. Callers copy a day out of a schedule with the read functions, which turn
 * both schedule layouts into one common day record, edit or sort that copy, and write it back.
 * Painting and erasing work on a scratch copy of the segments, so an edit that needs too many
 * slots leaves the day untouched. They leave segments in slot order rather than time order, and
 * sorting is a separate step.
 */
#include "core/device/schedule_day.h"

#include <algorithm>
#include <cstring>
#include <utility>

int segment_start(const schedule_segment& segment) { return segment.start_hour * 60 + segment.start_minute; }

int segment_stop(const schedule_segment& segment) { return segment.stop_hour * 60 + segment.stop_minute; }

// Only the times decide, so a slot with a leftover type still counts as free. A whole day is 0 to
// 1440 and therefore not empty.
bool segment_is_empty(const schedule_segment& segment) {
  return segment_start(segment) == 0 && segment_stop(segment) == 0;
}

// Minute 1440 becomes 24:00 and 605 becomes 10:05; the reserved bytes are zeroed.
schedule_segment make_segment(int start, int stop, int type) {
  schedule_segment segment{};
  segment.start_hour = static_cast<uint8_t>(start / 60);
  segment.start_minute = static_cast<uint8_t>(start % 60);
  segment.stop_hour = static_cast<uint8_t>(stop / 60);
  segment.stop_minute = static_cast<uint8_t>(stop % 60);
  segment.type = static_cast<uint8_t>(type);
  return segment;
}

namespace {

using Segments = schedule_segment[SCHEDULE_SEGMENTS];

void clear_segments(schedule_day& day) { std::memset(day.segments, 0, sizeof day.segments); }

void set_start(schedule_segment& segment, int minutes) {
  segment.start_hour = static_cast<uint8_t>(minutes / 60);
  segment.start_minute = static_cast<uint8_t>(minutes % 60);
}

void set_stop(schedule_segment& segment, int minutes) {
  segment.stop_hour = static_cast<uint8_t>(minutes / 60);
  segment.stop_minute = static_cast<uint8_t>(minutes % 60);
}

// Puts the segment into the first empty slot; false when there is none.
bool place(Segments& segments, const schedule_segment& segment) {
  for (auto& slot : segments) {
    // Callers free slots by zeroing them before they place anything, so a slot released by the
    // same edit can be reused here.
    if (segment_is_empty(slot)) {
      slot = segment;
      return true;
    }
  }
  return false;
}

// An all-day day split around [start, stop): the new range (when given) and
// the old all-day type before and after it.
void split_all_day(schedule_day& day, int start, int stop, const schedule_segment* range) {
  const int old_type = day.all_day_type;
  day.all_day = 0;
  // Segments stored under the all-day flag would come into force once the flag is cleared, so they
  // are dropped first.
  clear_segments(day);
  int slot = 0;
  // Painting hours 8-9 gives 08:00-10:00, 00:00-08:00 and 10:00-24:00 in that slot order. A range
  // touching midnight on either side leaves out the empty piece there.
  if (range) day.segments[slot++] = *range;
  if (start > 0) day.segments[slot++] = make_segment(0, start, old_type);
  if (stop < MINUTES_PER_DAY) day.segments[slot] = make_segment(stop, MINUTES_PER_DAY, old_type);
}

}  // namespace

// Clears, trims or absorbs each stored segment that meets the range, then places the range as one
// new segment. Same-type neighbours are merged into it, which saves slots.
DayEdit paint_day_hours(schedule_day& day, int first_hour, int last_hour, int type) {
  int range_start = 60 * first_hour;
  // The last hour is inclusive, so hours 8-9 give 480 to 600 and hour 23 ends at 1440.
  int range_stop = 60 * (last_hour + 1);
  if (day.all_day) {
    if (type == day.all_day_type) return DayEdit::kept;
    const schedule_segment range = make_segment(range_start, range_stop, type);
    split_all_day(day, range_start, range_stop, &range);
    return DayEdit::changed;
  }
  Segments copy;
  std::memcpy(copy, day.segments, sizeof copy);
  bool covered = false, have_tail = false;
  schedule_segment tail{};
  for (auto& segment : copy) {
    const int s = segment_start(segment), e = segment_stop(segment);
    // Strict comparisons let segments that merely touch the range through, so that same-type
    // neighbours can merge. Touching segments of another type come out of the trimming unchanged.
    if (e < range_start || s > range_stop) continue;
    const bool same = segment.type == type;
    if (s > range_start && e < range_stop) {
      segment = {};
    } else if ((s > range_start && e >= range_stop) || (s == range_start && e > range_stop)) {
      if (same) {
        // Painting 08:00-10:00 over a same-type 09:00-12:00 moves the range's end to 12:00 and
        // frees the slot. Later segments are compared with the grown range.
        range_stop = e;
        segment = {};
      } else if (e == range_stop) {
        segment = {};
      } else {
        set_start(segment, range_stop);
      }
    } else if (s <= range_start && e <= range_stop) {
      if (same) {
        range_start = s;
        segment = {};
      } else if (s == range_start) {
        segment = {};
      } else {
        set_stop(segment, range_start);
      }
    } else if (same) {
      covered = true;  // the segment already holds the whole range
    } else {
      // The segment sticks out on both sides: painting 08:00-10:00 into 06:00-12:00 leaves
      // 06:00-08:00 in place and 10:00-12:00 as the tail. One tail is enough as long as the stored
      // segments don't overlap.
      tail = make_segment(range_stop, e, segment.type);
      have_tail = true;
      set_stop(segment, range_start);
    }
  }
  // The tail and the new range may each need a free slot; failing on either returns before the day
  // is written.
  if (have_tail && !place(copy, tail)) return DayEdit::full;
  if (!covered && !place(copy, make_segment(range_start, range_stop, type))) return DayEdit::full;
  if (covered && !have_tail && std::memcmp(copy, day.segments, sizeof copy) == 0) return DayEdit::kept;
  std::memcpy(day.segments, copy, sizeof copy);
  return DayEdit::changed;
}

// Trims like painting but ignores types and places no new range. The result is "changed" even if
// no segment met the hours, unless the day is full.
DayEdit erase_day_hours(schedule_day& day, int first_hour, int last_hour) {
  const int range_start = 60 * first_hour;
  const int range_stop = 60 * (last_hour + 1);
  if (day.all_day) {
    split_all_day(day, range_start, range_stop, nullptr);
    return DayEdit::changed;
  }
  Segments copy;
  std::memcpy(copy, day.segments, sizeof copy);
  bool have_tail = false;
  schedule_segment tail{};
  for (auto& segment : copy) {
    const int s = segment_start(segment), e = segment_stop(segment);
    if (e < range_start || s > range_stop) continue;
    if (s >= range_start && e <= range_stop) {
      segment = {};
    } else if (s >= range_start) {
      set_start(segment, range_stop);
    } else if (e <= range_stop) {
      set_stop(segment, range_start);
    } else {
      // Erasing from the middle of a segment is the one case that needs an extra slot: 06:00-12:00
      // without hours 8-9 becomes 06:00-08:00 and 10:00-12:00.
      tail = make_segment(range_stop, e, segment.type);
      have_tail = true;
      set_stop(segment, range_start);
    }
  }
  if (have_tail && !place(copy, tail)) return DayEdit::full;
  std::memcpy(day.segments, copy, sizeof copy);
  return DayEdit::changed;
}

// Bubble sort from the back: each pass brings the smallest remaining key to the front, so seven
// passes suffice for eight slots. Empty slots get key 1440, or their start of 0 would put them
// first.
void sort_day_segments(schedule_day& day) {
  auto key = [](const schedule_segment& segment) {
    return segment_is_empty(segment) ? MINUTES_PER_DAY : segment_start(segment);
  };
  for (int pass = 0; pass < SCHEDULE_SEGMENTS - 1; ++pass) {
    bool swapped = false;
    for (int i = SCHEDULE_SEGMENTS - 1; i > 0; --i) {
      if (key(day.segments[i]) < key(day.segments[i - 1])) {
        std::swap(day.segments[i], day.segments[i - 1]);
        swapped = true;
      }
    }
    if (!swapped) return;
  }
}

int check_arming_segments(int count, const int* starts, const int* stops) {
  auto empty = [&](int i) { return starts[i] == 0 && stops[i] == 0; };
  // All rows are checked for order before any pair is compared, so -3 wins over -2 and the overlap
  // test can rely on start < stop.
  for (int i = 0; i < count; ++i) {
    if (!empty(i) && starts[i] >= stops[i]) return -3;
  }
  for (int i = 0; i < count; ++i) {
    if (empty(i)) continue;
    for (int j = i + 1; j < count; ++j) {
      if (empty(j)) continue;
      // The row that starts later must not start before the other one stops. With 480-600, a row
      // starting at 600 passes and one starting at 570 gives -2.
      const bool overlap = starts[j] >= starts[i] ? starts[j] < stops[i] : stops[j] > starts[i];
      if (overlap) return -2;
    }
  }
  return 0;
}

// The weekday array holds only 0-6, so day 7 must go to the separate holiday entry. The pointer
// leads into the caller's schedule.
record_schedule_day* day_entry(record_schedule& schedule, int day) {
  if (day < 0 || day > SCHEDULE_HOLIDAY) return nullptr;
  return day == SCHEDULE_HOLIDAY ? &schedule.holiday : &schedule.days[day];
}

snapshot_schedule_day* day_entry(snapshot_schedule& schedule, int day) {
  if (day < 0 || day > SCHEDULE_HOLIDAY) return nullptr;
  return day == SCHEDULE_HOLIDAY ? &schedule.holiday : &schedule.days[day];
}

schedule_segment* day_segments(record_schedule& schedule, int day) {
  if (day < 0 || day > SCHEDULE_HOLIDAY) return nullptr;
  return day == SCHEDULE_HOLIDAY ? schedule.holiday_segments : schedule.segments[day];
}

schedule_segment* day_segments(snapshot_schedule& schedule, int day) {
  if (day < 0 || day > SCHEDULE_HOLIDAY) return nullptr;
  return day == SCHEDULE_HOLIDAY ? schedule.holiday_segments : schedule.segments[day];
}

namespace {

// A day outside 0-7 reads as a zeroed day without the all-day flag or segments.
template <typename Schedule>
schedule_day read_any(Schedule& schedule, int day) {
  schedule_day out{};
  const auto* entry = day_entry(schedule, day);
  if (!entry) return out;
  out.all_day = entry->all_day;
  out.all_day_type = entry->all_day_type;
  std::memcpy(out.segments, day_segments(schedule, day), sizeof out.segments);
  return out;
}

template <typename Schedule>
void write_any(Schedule& schedule, int day, const schedule_day& value) {
  auto* entry = day_entry(schedule, day);
  if (!entry) return;
  // The flag is two bytes wide in the record schedule and one in the snapshot schedule, so the
  // cast follows the entry's own type.
  entry->all_day = static_cast<decltype(entry->all_day)>(value.all_day);
  entry->all_day_type = value.all_day_type;
  std::memcpy(day_segments(schedule, day), value.segments, sizeof value.segments);
}

}  // namespace

schedule_day read_day(record_schedule& schedule, int day) { return read_any(schedule, day); }
schedule_day read_day(snapshot_schedule& schedule, int day) { return read_any(schedule, day); }
void write_day(record_schedule& schedule, int day, const schedule_day& value) { write_any(schedule, day, value); }
void write_day(snapshot_schedule& schedule, int day, const schedule_day& value) { write_any(schedule, day, value); }
