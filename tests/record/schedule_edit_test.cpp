// The schedule edit dialog over the schedule page's record tab and the
// copy-to-days dialog it opens: days typed row by row, the segment rule's
// messages, the minute lock of hour 24, apply and cancel, copying days.
#include "record/schedule_edit.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/device/schedule_day.h"
#include "core/pages/copyweek_dialog.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "core/pages/schedule_rows.h"
#include "record/record_fixture.h"
#include "record/schedule_page.h"

namespace {

// The dialog is opened on the record tab and edits the working copy of the channel that tab shows,
// so the schedule page has to be open first. Results are read back through shown().
class ScheduleEditTest : public RecordPageTest {
 protected:
  void SetUp() override {
    RecordPageTest::SetUp();
    schedule_page_ = open_scheduleset(page());
    ASSERT_NE(schedule_page_, HWND_INVALID);
    pump();
    // Read only after the page has been opened, since the tab window belongs to that page.
    tab_ = schedule_tabs[SCHEDULE_TAB_RECORD].window;
  }
  void TearDown() override {
    // The page lies over the fixture's page, so it goes before the base class tears that one down.
    if (IsWindow(schedule_page_)) SendMessage(schedule_page_, MSG_CLOSE_REQUEST, 0, 0);
    pump();
    RecordPageTest::TearDown();
  }
  // Runs the edit dialog; inside gets it, then it is cancelled unless closed.
  void with_edit(const std::function<void(HWND dialog)>& inside) {
    in_modal([&] { open_scheduleedit(tab_); },
             [&](HWND dialog) {
               inside(dialog);
               // OK closes the dialog by itself, so the handle may already be dead when inside
               // returns.
               if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
  // Each row takes two consecutive ids, the time control and then its type box. Row 1 has its time
  // at offset 2 and its type at offset 3.
  static int row_time(int row) { return SCHEDULE_EDIT_ROW_ID + 2 * row; }
  static void set_row(HWND dialog, int row, int h0, int m0, int h1, int m1, int type) {
    const int values[4] = {h0, m0, h1, m1};
    for (int field = 0; field < 4; ++field) {
      if (field == 0 || field == 2) send_to(dialog, row_time(row), MSG_CB_TIME_SET_FIELD1_RANGE + field, 0, 59);
      // The control counts its fields from 1: start hour, start minute, stop hour, stop minute.
      // Index 0 of values therefore goes to field 1 and index 3 to field 4.
      send_to(dialog, row_time(row), MSG_CB_TIME_SET_FIELD, field + 1, values[field]);
    }
    send_to(dialog, row_time(row) + 1, MSG_CB_SET_CUR_VALUE, type);
  }
  // Returns the live working copy, not a snapshot, so tests can prepare a day through it before
  // the dialog opens and see what was stored afterwards. The shown channel must have a slot,
  // because record_slot can return null.
  static record_schedule& shown() { return record_slot(record_schedule_channel)->schedule; }

  HWND schedule_page_ = HWND_INVALID;
  HWND tab_ = HWND_INVALID;
};

TEST_F(ScheduleEditTest, TheSegmentRuleAndItsMessages) {
  struct Row {
    int h0, m0, h1, m1;
  };
  struct Case {
    const char* name;
    Row first, second;
    const char* message;  // null: stored
  } cases[] = {
      {"touching rows", {8, 0, 12, 0}, {12, 0, 18, 0}, nullptr},
      {"overlapping rows", {8, 0, 12, 0}, {11, 59, 18, 0}, "settimeerr"},
      {"an empty period", {10, 0, 10, 0}, {0, 0, 0, 0}, "settimefailed"},
      {"empty rows", {0, 0, 0, 0}, {0, 0, 0, 0}, nullptr},
      {"the whole day", {0, 0, 24, 0}, {0, 0, 0, 0}, nullptr},
  };
  for (const auto& c : cases) {
    // The page stays open across the cases, so the segments stored by one would still be there for
    // the next. Clearing them also makes a stop of 0 mean that nothing was written.
    shown() = record_schedule{};
    with_edit([&](HWND dialog) {
      set_row(dialog, 0, c.first.h0, c.first.m0, c.first.h1, c.first.m1, 1);
      set_row(dialog, 1, c.second.h0, c.second.m0, c.second.h1, c.second.m1, 2);
      const SeenBox box = catch_box([&] { command(dialog, PAGE_ID_APPLY); });
      if (c.message) {
        EXPECT_TRUE(box.has(layout_caption("handleset", c.message))) << c.name;
        // Both refused cases have a first row with a stop other than 0, at 12:00 or 10:00, so a
        // stored row would show here.
        EXPECT_EQ(segment_stop(shown().segments[0][0]), 0) << c.name << ": nothing stored";
      } else {
        EXPECT_FALSE(box.shown) << c.name;
        // The whole day gives 24 * 60 + 0 = 1440. For the empty rows the expected 0 equals the
        // cleared state, so that case rests on the absent message and the disabled Apply button.
        EXPECT_EQ(segment_stop(shown().segments[0][0]), c.first.h1 * 60 + c.first.m1) << c.name;
        EXPECT_FALSE(enabled(dialog, PAGE_ID_APPLY)) << c.name;
      }
    });
  }
}

TEST_F(ScheduleEditTest, HourTwentyFourLocksItsMinuteAtZero) {
  with_edit([&](HWND dialog) {
    const int time = row_time(0);
    // The minute is set while the hour still allows it, so that limit_end_minutes finds a 30 it
    // has to clear once the hour is 24.
    send_to(dialog, time, MSG_CB_TIME_SET_FIELD, 2, 30);
    send_to(dialog, time, MSG_CB_TIME_SET_FIELD, 1, 24);
    limit_end_minutes(time, dialog);
    EXPECT_EQ(send_to(dialog, time, MSG_CB_TIME_GET_FIELD, 2), 0);
    send_to(dialog, time, MSG_CB_TIME_SET_FIELD, 2, 45);
    EXPECT_EQ(send_to(dialog, time, MSG_CB_TIME_GET_FIELD, 2), 0) << "locked";
    // Going back to 23 and calling limit_end_minutes again must lift the lock, or 59 would be
    // refused as 45 was.
    send_to(dialog, time, MSG_CB_TIME_SET_FIELD, 1, 23);
    limit_end_minutes(time, dialog);
    send_to(dialog, time, MSG_CB_TIME_SET_FIELD, 2, 59);
    EXPECT_EQ(send_to(dialog, time, MSG_CB_TIME_GET_FIELD, 2), 59);
    // The same rule for the second pair of fields, the stop time: 24:10 becomes 24:00.
    send_to(dialog, time, MSG_CB_TIME_SET_FIELD, 3, 24);
    send_to(dialog, time, MSG_CB_TIME_SET_FIELD, 4, 10);
    limit_end_minutes(time, dialog);
    EXPECT_EQ(send_to(dialog, time, MSG_CB_TIME_GET_FIELD, 4), 0);
  });
}

TEST_F(ScheduleEditTest, CancelAfterApplyRestoresTheAppliedState) {
  with_edit([&](HWND dialog) {
    set_row(dialog, 0, 1, 0, 2, 0, 3);
    // Apply sets the state that Cancel returns to. The later 05:00-06:00 does reach the working
    // copy through the day change, but it was never applied, so Cancel has to bring back
    // 01:00-02:00.
    command(dialog, PAGE_ID_APPLY);
    set_row(dialog, 0, 5, 0, 6, 0, 3);
    send_to(dialog, SCHEDULE_EDIT_DAY_ID, MSG_CB_SET_CUR_VALUE, 2);
    // Setting the box's value and reporting the change are separate steps. This command, with
    // notification code 1, is what makes the dialog switch days.
    command(dialog, SCHEDULE_EDIT_DAY_ID, 1);  // stores Monday 05-06
    EXPECT_EQ(schedule_edit_day, 2);
    EXPECT_EQ(segment_start(shown().segments[0][0]), 5 * 60);
    command(dialog, PAGE_ID_CANCEL);
  });
  EXPECT_EQ(segment_start(shown().segments[0][0]), 60) << "the applied state";
  EXPECT_EQ(shown().segments[0][0].type, 3);
}

TEST_F(ScheduleEditTest, AnInvalidDayKeepsTheSelectorOnIt) {
  with_edit([&](HWND dialog) {
    // The stop lies before the start, so the row cannot be stored and the day must not be left.
    set_row(dialog, 0, 10, 0, 9, 0, 1);
    send_to(dialog, SCHEDULE_EDIT_DAY_ID, MSG_CB_SET_CUR_VALUE, 3);
    const SeenBox box = catch_box([&] { command(dialog, SCHEDULE_EDIT_DAY_ID, 1); });
    EXPECT_TRUE(box.has(layout_caption("handleset", "settimefailed")));
    EXPECT_EQ(schedule_edit_day, 0);
    // The box was already on 3 when the change was refused. It has to be put back to 0, or it
    // would name one day while the rows show another.
    EXPECT_EQ(send_to(dialog, SCHEDULE_EDIT_DAY_ID, MSG_CB_GET_CUR_VALUE), 0);
  });
}

TEST_F(ScheduleEditTest, AllDayKeepsTheSegmentsAndDisablesTheRows) {
  // Put into the working copy before the dialog opens, so there is a segment that the all-day
  // setting could wrongly wipe out.
  shown().segments[0][0] = make_segment(60, 120, 2);
  with_edit([&](HWND dialog) {
    send_to(dialog, SCHEDULE_EDIT_ALLDAY_ID, MSG_BTN_SET_CHECK, 1);
    // Setting the check mark alone does not tell the dialog; the command makes it react and
    // disable the rows.
    command(dialog, SCHEDULE_EDIT_ALLDAY_ID);
    EXPECT_FALSE(enabled(dialog, row_time(0)));
    send_to(dialog, SCHEDULE_EDIT_TYPE_ID, MSG_CB_SET_CUR_VALUE, 9);
    command(dialog, PAGE_ID_OK);
    EXPECT_FALSE(IsWindow(dialog)) << "OK closes";
  });
  EXPECT_EQ(shown().days[0].all_day, 1);
  EXPECT_EQ(shown().days[0].all_day_type, 9);
  EXPECT_EQ(segment_stop(shown().segments[0][0]), 120) << "the segments stay";
}

TEST_F(ScheduleEditTest, CopyingMondayReplacesTheChosenDaysSegments) {
  // Tuesday and the holiday start as all-day days, so the copy has to clear that flag for the
  // copied segments to count.
  shown().days[1] = record_schedule_day{1, 4, 0};
  shown().holiday = record_schedule_day{1, 2, 0};
  with_edit([&](HWND dialog) {
    // This row is neither applied nor stored by a day change before the copy. The 11:00 stops
    // checked at the end show that the copy takes what is typed.
    set_row(dialog, 0, 8, 0, 11, 0, 1);
    in_modal([&] { command(dialog, SCHEDULE_EDIT_COPY_ID); },
             [&](HWND copy) {
               EXPECT_FALSE(enabled(copy, COPYWEEK_DAY_ID)) << "Monday is the source";
               send_to(copy, COPYWEEK_DAY_ID + 1, MSG_BTN_SET_CHECK, 1);
               send_to(copy, COPYWEEK_DAY_ID + 7, MSG_BTN_SET_CHECK, 1);
               command(copy, PAGE_ID_OK);
             });
    // Bit n stands for day n and bit 7 for the holiday: days 1 and 7 give 0x02 + 0x80 = 0x82.
    EXPECT_EQ(copyweek_day_mask, 0x82u);
    EXPECT_TRUE(enabled(dialog, PAGE_ID_APPLY));
  });
  for (const auto* entry : {&shown().days[1], &shown().holiday}) EXPECT_EQ(entry->all_day, 0);
  EXPECT_EQ(shown().days[1].all_day_type, 4) << "the type bytes stay";
  EXPECT_EQ(shown().holiday.all_day_type, 2);
  EXPECT_EQ(segment_stop(shown().segments[1][0]), 11 * 60);
  EXPECT_EQ(segment_stop(shown().holiday_segments[0]), 11 * 60);
  // Day 2 was not ticked and must stay as it was.
  EXPECT_TRUE(segment_is_empty(shown().segments[2][0]));
}

class CopyWeekTest : public RecordPageTest {
 protected:
  // The mask is preset to a value that no test expects. A result of 0 therefore means the dialog
  // cleared it, not that it was left untouched.
  uint64_t run(int day, const std::function<void(HWND)>& inside) {
    copyweek_day_mask = 0xDEAD;
    in_modal([&] { open_copyweek(day, page()); }, inside);
    return copyweek_day_mask;
  }
};

TEST_F(CopyWeekTest, ChoicesBecomeTheDayMask) {
  // Day 2 is the source, so its box cannot be ticked by hand. Boxes 0 and 7 give 0x01 + 0x80 =
  // 0x81.
  EXPECT_EQ(run(2,
                [&](HWND d) {
                  EXPECT_FALSE(enabled(d, COPYWEEK_DAY_ID + 2));
                  EXPECT_TRUE(enabled(d, COPYWEEK_DAY_ID + 7));
                  send_to(d, COPYWEEK_DAY_ID, MSG_BTN_SET_CHECK, 1);
                  send_to(d, COPYWEEK_DAY_ID + 7, MSG_BTN_SET_CHECK, 1);
                  command(d, PAGE_ID_OK);
                }),
            0x81u);
  EXPECT_EQ(run(2,
                [&](HWND d) {
                  send_to(d, COPYWEEK_ALL_ID, MSG_BTN_SET_CHECK, 1);
                  command(d, COPYWEEK_ALL_ID);
                  command(d, PAGE_ID_OK);
                }),
            0xFFu)
      << "all checks the source day too";
  // Clearing one day must also clear the "all" box, as it no longer holds. Seven days are still
  // ticked when Cancel is pressed, yet the mask has to be 0.
  EXPECT_EQ(run(2,
                [&](HWND d) {
                  send_to(d, COPYWEEK_ALL_ID, MSG_BTN_SET_CHECK, 1);
                  command(d, COPYWEEK_ALL_ID);
                  send_to(d, COPYWEEK_DAY_ID + 4, MSG_BTN_SET_CHECK, 0);
                  command(d, COPYWEEK_DAY_ID + 4);
                  EXPECT_EQ(send_to(d, COPYWEEK_ALL_ID, MSG_BTN_GET_CHECK), 0);
                  command(d, PAGE_ID_CANCEL);
                }),
            0u);
  EXPECT_EQ(run(2, [&](HWND d) { SendMessage(d, MSG_CLOSE_REQUEST, 0, 0); }), 0u);
}

TEST_F(CopyWeekTest, WithoutTheHolidayItemThereIsNoHolidayBox) {
  // Must be in place before the dialog opens, because that is when the boxes are created.
  HiddenLayoutItem hidden("scheduleset", "rect_hol");
  // With seven boxes left, "all" gives bits 0 to 6, 0x7F. Bit 7 must not be set for a day that has
  // no box.
  EXPECT_EQ(run(0,
                [&](HWND d) {
                  EXPECT_EQ(GetDlgItem(d, COPYWEEK_DAY_ID + 7), 0u);
                  send_to(d, COPYWEEK_ALL_ID, MSG_BTN_SET_CHECK, 1);
                  command(d, COPYWEEK_ALL_ID);
                  command(d, PAGE_ID_OK);
                }),
            0x7Fu);
}

}  // namespace
