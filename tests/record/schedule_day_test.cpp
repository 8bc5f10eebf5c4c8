// The day algorithms of the schedule editors on plain day records: painting
// and erasing whole hours, sorting, and the segment rule.
#include "core/device/schedule_day.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Times count from midnight and stop is the first minute no longer covered, so 08:00-11:00 is 480
// to 660 and a segment reaching the end of the day stops at 1440.
struct Seg {
  int start, stop, type;  // minutes
};

// Fills the slots in list order and leaves the rest zero, which is what an empty segment looks
// like. The list may hold at most eight entries, the number of slots in a day.
schedule_day day_of(const std::vector<Seg>& segments) {
  schedule_day day{};
  for (size_t i = 0; i < segments.size(); ++i)
    day.segments[i] = make_segment(segments[i].start, segments[i].stop, segments[i].type);
  return day;
}

// Gives one token per slot in slot order, with "-" for an empty one, so a comparison checks the
// positions as well as the times. The "all/" prefix appears only while the all-day flag is set; an
// expected text without it therefore also checks that the flag is clear. Each token ends in a
// space, which the expected strings must carry too.
std::string text_of(const schedule_day& day) {
  std::string out;
  if (day.all_day) out += "all/" + std::to_string(day.all_day_type) + " ";
  for (const auto& s : day.segments) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%02d:%02d-%02d:%02d/%d ", s.start_hour, s.start_minute, s.stop_hour,
                  s.stop_minute, s.type);
    out += segment_is_empty(s) ? "- " : buffer;
  }
  return out;
}

constexpr int h(int hours) { return 60 * hours; }

// The limit is on the segments that would result. Painting 10:00-11:00 with type 2 into
// 08:00-12:00 of type 1 turns one segment into three; with seven slots in use that makes nine, so
// the edit is refused although one slot is free.
TEST(ScheduleDay, PaintingWholeHours) {
  struct Case {
    const char* name;
    std::vector<Seg> before;
    // Both hours are inclusive: 8 to 10 covers three cells and ends at 11:00, and 23 to 23 ends at
    // 24:00.
    int first_hour, last_hour, type;
    DayEdit outcome;
    const char* after;  // sorted
  } cases[] = {
      {"empty day gets the range", {}, 8, 10, 1, DayEdit::changed, "08:00-11:00/1 - - - - - - - "},
      {"the last cell ends at 24:00", {}, 23, 23, 2, DayEdit::changed, "23:00-24:00/2 - - - - - - - "},
      {"a gap between two of the same type merges",
       {{h(8), h(9), 1}, {h(10), h(12), 1}},
       9,
       9,
       1,
       DayEdit::changed,
       "08:00-12:00/1 - - - - - - - "},
      {"another type inside splits",
       {{h(8), h(12), 1}},
       10,
       10,
       2,
       DayEdit::changed,
       "08:00-10:00/1 10:00-11:00/2 11:00-12:00/1 - - - - - "},
      {"the same type inside changes nothing",
       {{h(8), h(12), 1}},
       10,
       10,
       1,
       DayEdit::kept,
       "08:00-12:00/1 - - - - - - - "},
      {"touching another type leaves it",
       {{h(8), h(9), 2}},
       9,
       9,
       1,
       DayEdit::changed,
       "08:00-09:00/2 09:00-10:00/1 - - - - - - "},
      {"over another type trims its ends",
       {{h(7), h(9), 2}, {h(11), h(13), 3}},
       8,
       11,
       1,
       DayEdit::changed,
       "07:00-08:00/2 08:00-12:00/1 12:00-13:00/3 - - - - - "},
      {"a ninth segment is refused",
       {{h(0), h(1), 1},
        {h(2), h(3), 1},
        {h(4), h(5), 1},
        {h(6), h(7), 1},
        {h(8), h(9), 1},
        {h(10), h(11), 1},
        {h(12), h(13), 1},
        {h(14), h(15), 1}},
       20,
       20,
       2,
       DayEdit::full,
       "00:00-01:00/1 02:00-03:00/1 04:00-05:00/1 06:00-07:00/1 08:00-09:00/1 10:00-11:00/1 12:00-13:00/1 "
       "14:00-15:00/1 "},
      {"a split among seven needs two free slots",
       {{h(0), h(1), 1},
        {h(2), h(3), 1},
        {h(4), h(5), 1},
        {h(6), h(7), 1},
        {h(8), h(12), 1},
        {h(13), h(14), 1},
        {h(15), h(16), 1}},
       10,
       10,
       2,
       DayEdit::full,
       "00:00-01:00/1 02:00-03:00/1 04:00-05:00/1 06:00-07:00/1 08:00-12:00/1 13:00-14:00/1 15:00-16:00/1 - "},
  };
  for (const auto& c : cases) {
    schedule_day day = day_of(c.before);
    EXPECT_EQ(paint_day_hours(day, c.first_hour, c.last_hour, c.type), c.outcome) << c.name;
    // Sorting first keeps the test independent of the slots the new pieces land in. The lists of
    // the refused cases are already in order, so for them the text shows that the day was left as
    // it was.
    sort_day_segments(day);
    EXPECT_EQ(text_of(day), c.after) << c.name;
  }
}

TEST(ScheduleDay, PaintingAnAllDayDaySplitsIt) {
  schedule_day day{};
  day.all_day = 1;
  day.all_day_type = 1;
  // The day already has type 1 at 06:00, so nothing changes and the flag survives. Only a
  // different type forces the day to be broken into segments.
  EXPECT_EQ(paint_day_hours(day, 6, 6, 1), DayEdit::kept) << "the same type";
  EXPECT_EQ(day.all_day, 1);
  EXPECT_EQ(paint_day_hours(day, 6, 6, 2), DayEdit::changed);
  sort_day_segments(day);
  // Hour 6 cuts the day into 00:00-06:00, 06:00-07:00 and 07:00-24:00. The missing "all/" prefix
  // shows that the flag was cleared.
  EXPECT_EQ(text_of(day), "00:00-06:00/1 06:00-07:00/2 07:00-24:00/1 - - - - - ");
  EXPECT_EQ(day.all_day_type, 1) << "the type byte stays";
}

// Erasing hours 8 to 10 removes 08:00 up to 11:00. An all-day day becomes the segments left on
// either side, 00:00-08:00 and 11:00-24:00, with the all-day type carried over. Cutting the middle
// out of a segment needs one more slot, so with all eight in use the result is full and the day
// stays unchanged.
TEST(ScheduleDay, ErasingWholeHours) {
  struct Case {
    const char* name;
    std::vector<Seg> before;
    int all_day_type;  // -1: not an all-day day
    int first_hour, last_hour;
    DayEdit outcome;
    const char* after;
  } cases[] = {
      {"the whole day", {{h(1), h(3), 1}, {h(20), h(24), 2}}, -1, 0, 23, DayEdit::changed, "- - - - - - - - "},
      {"the middle of an all-day day", {}, 4, 8, 10, DayEdit::changed, "00:00-08:00/4 11:00-24:00/4 - - - - - - "},
      {"the start of an all-day day", {}, 4, 0, 5, DayEdit::changed, "06:00-24:00/4 - - - - - - - "},
      {"the ends of two segments",
       {{h(1), h(9), 1}, {h(10), h(20), 2}},
       -1,
       8,
       10,
       DayEdit::changed,
       "01:00-08:00/1 11:00-20:00/2 - - - - - - "},
      {"a split", {{h(1), h(20), 3}}, -1, 8, 9, DayEdit::changed, "01:00-08:00/3 10:00-20:00/3 - - - - - - "},
      {"a split without a free slot",
       {{h(0), h(1), 1},
        {h(2), h(3), 1},
        {h(4), h(5), 1},
        {h(6), h(7), 1},
        {h(8), h(12), 1},
        {h(13), h(14), 1},
        {h(15), h(16), 1},
        {h(17), h(18), 1}},
       -1,
       10,
       10,
       DayEdit::full,
       "00:00-01:00/1 02:00-03:00/1 04:00-05:00/1 06:00-07:00/1 08:00-12:00/1 13:00-14:00/1 15:00-16:00/1 "
       "17:00-18:00/1 "},
  };
  for (const auto& c : cases) {
    schedule_day day = day_of(c.before);
    // Type 0 is a possible all-day type, which is why -1 marks the ordinary days and the test is
    // >= 0.
    if (c.all_day_type >= 0) {
      day.all_day = 1;
      day.all_day_type = static_cast<uint8_t>(c.all_day_type);
    }
    EXPECT_EQ(erase_day_hours(day, c.first_hour, c.last_hour), c.outcome) << c.name;
    sort_day_segments(day);
    EXPECT_EQ(text_of(day), c.after) << c.name;
  }
}

TEST(ScheduleDay, SortingPutsEmptySegmentsLastAndKeepsEqualStarts) {
  schedule_day day{};
  // An empty segment starts at 0 just like the real one in slot 5, so ordering by start alone
  // could not tell them apart; emptiness has to be looked at first.
  day.segments[0] = make_segment(0, 0, 0);
  day.segments[1] = make_segment(h(9), h(10), 2);
  day.segments[2] = make_segment(h(3), h(4), 5);
  // Starts at 03:00 like slot 2. The two must come out in slot order, type 5 before type 6.
  day.segments[3] = make_segment(h(3), h(5), 6);
  day.segments[5] = make_segment(0, h(1), 1);
  sort_day_segments(day);
  EXPECT_EQ(text_of(day), "00:00-01:00/1 03:00-04:00/5 03:00-05:00/6 09:00-10:00/2 - - - - ");
}

TEST(ScheduleDay, SegmentRule) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> rows;
    // 0 accepts the rows, -2 reports an overlap and -3 a row whose stop is not after its start. A
    // row of 0 to 0 counts as empty and passes, but 255:255 is 15555 for both ends and gives -3.
    // Touching at 720 is allowed, while a start at 719 against a stop at 720 overlaps. In the last
    // case the first two rows overlap, yet the reversed third row decides the result.
    int expected;
  } cases[] = {
      {"touching rows", {{h(8), h(12)}, {h(12), h(18)}}, 0},
      {"overlapping rows", {{h(8), h(12)}, {h(12) - 1, h(18)}}, -2},
      {"overlap found when the later row starts first", {{h(12) - 1, h(18)}, {h(8), h(12)}}, -2},
      {"start equal to stop", {{h(10), h(10)}}, -3},
      {"empty rows", {{0, 0}, {0, 0}}, 0},
      {"the whole day", {{0, h(24)}}, 0},
      {"a missing row reads 255:255", {{h(1), h(2)}, {255 * 60 + 255, 255 * 60 + 255}}, -3},
      {"an order fault wins over an overlap", {{h(8), h(12)}, {h(9), h(10)}, {h(5), h(4)}}, -3},
  };
  for (const auto& c : cases) {
    // The rule takes starts and stops as two parallel arrays, with the count giving the length of
    // both.
    std::vector<int> starts, stops;
    for (auto [start, stop] : c.rows) {
      starts.push_back(start);
      stops.push_back(stop);
    }
    EXPECT_EQ(check_arming_segments(static_cast<int>(starts.size()), starts.data(), stops.data()), c.expected)
        << c.name;
  }
}

}  // namespace
