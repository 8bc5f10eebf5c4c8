// The alarm page: its status lists, one input or output at a time through
// the cache, the restart question, copying, names that may be empty, the
// holiday day a device input starts with, and the copy dialogs' masks.
#include <gtest/gtest.h>

#include <cstring>

#include "alarms/alarm_fixture.h"
#include "core/device/device.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "network/alarmset_page.h"
#include "network/copyalarm_dialogs.h"
#include "network/handleset_dialog.h"

namespace {

// Drives the alarm page by messages to its controls and reads back both the controls and the
// page's globals. open() must run first, as it stores the window the tab helpers search; tab 0
// holds the status lists, 1 the inputs and 2 the outputs. choose and rename set a control and then
// send the notification a user's action would cause. An input that is browsed away from waits in
// alarmset_input_cache until apply empties it, and several tests count or look up entries there.
// The second fixture covers the copy dialogs, which report the checked rows as a bit mask.
class AlarmsetTest : public AlarmPageTest {
 protected:
  void open() {
    // ASSERT macros need a function returning void, and on failure they leave open() only, not the
    // calling test.
    ASSERT_NE(open_alarmset(page()), HWND_INVALID);
    pump();
    page_window_ = systemmenu_page;
    ASSERT_TRUE(IsWindow(page_window_));
  }
  HWND tab(int index) const { return sheet_page(page_window_, index); }
  HWND input_tab() const { return tab(1); }
  HWND output_tab() const { return tab(2); }
  void choose(HWND t, int id, int value) {
    send_to(t, id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(value));
    command(t, id, NOTIFY_CB_SEL_CHANGED);
  }
  void rename(HWND t, int id, const char* name) {
    SetWindowText(GetDlgItem(t, id), name);
    command(t, id, NOTIFY_EDIT_CHANGED_SLE);
  }
  static int cached_inputs() {
    int n = 0;
    for (const alarm_in_cache_entry& e : alarmset_input_cache) n += e.in_use ? 1 : 0;
    return n;
  }
  // Takes the zero-based index, one less than the number chosen on the page: input 3 is
  // cached_input(2). The result is null when no used entry has the index. It points into the live
  // cache, so it is read before the page stores or applies again.
  static const alarm_in_cache_entry* cached_input(int index) {
    for (const alarm_in_cache_entry& e : alarmset_input_cache)
      if (e.in_use && e.index == index) return &e;
    return nullptr;
  }
  HWND page_window_ = HWND_INVALID;
};

TEST_F(AlarmsetTest, StatusListsEveryInputAndOutput) {
  open();
  const HWND inputs = GetDlgItem(tab(0), ALARMSET_INPUT_LIST_ID);
  const HWND outputs = GetDlgItem(tab(0), ALARMSET_OUTPUT_LIST_ID);
  ASSERT_EQ(row_count(inputs), 16);
  EXPECT_EQ(cell_text(inputs, 0, 0), caption("commons", "local") + "<-1");
  EXPECT_EQ(cell_text(inputs, 0, 1), "Alarm Input1");
  EXPECT_EQ(cell_text(inputs, 0, 2), caption("alarmset", "normallyopen"));
  // Rows count from 0 and names from 1, so the last of 16 rows is input 16.
  EXPECT_EQ(cell_text(inputs, 15, 1), "Alarm Input16");
  ASSERT_EQ(row_count(outputs), 4);
  EXPECT_EQ(cell_text(outputs, 3, 0), caption("commons", "local") + "->4");
  EXPECT_EQ(cell_text(outputs, 3, 2), caption("typecfg", "delay_value_5"));
  EXPECT_EQ(alarmset_status_tab, tab(0));
}

TEST_F(AlarmsetTest, TypeChangeAsksForRestartAndNoDisablesApply) {
  open();
  const HWND t = input_tab();
  choose(t, ALARMSET_INPUT_NUMBER_ID, 3);
  choose(t, ALARMSET_INPUT_TYPE_ID, 1);
  ASSERT_TRUE(enabled(t, PAGE_ID_APPLY));
  // The type change alone raises the restart question, and the box is answered while the command
  // is still running.
  const SeenBox box = answer_box([&] { command(t, PAGE_ID_APPLY); }, kNo);
  EXPECT_TRUE(box.has(caption("alarmset", "reboothint")));
  EXPECT_FALSE(enabled(t, PAGE_ID_APPLY));
  // The refused change leaves no entry behind that a later apply could pick up.
  EXPECT_EQ(cached_inputs(), 0);

  // The same type again asks nothing.
  choose(t, ALARMSET_INPUT_TYPE_ID, 0);
  EXPECT_FALSE(catch_box([&] { command(t, PAGE_ID_APPLY); }).shown);
  EXPECT_FALSE(enabled(t, PAGE_ID_APPLY));
}

TEST_F(AlarmsetTest, ARenamedInputComesBackFromTheCacheUntilApply) {
  open();
  const HWND t = input_tab();
  choose(t, ALARMSET_INPUT_NUMBER_ID, 2);
  rename(t, ALARMSET_INPUT_NAME_ID, "Back door");
  choose(t, ALARMSET_INPUT_NUMBER_ID, 5);
  EXPECT_EQ(text_of(t, ALARMSET_INPUT_NAME_ID), "Alarm Input5");
  choose(t, ALARMSET_INPUT_NUMBER_ID, 2);
  EXPECT_EQ(text_of(t, ALARMSET_INPUT_NAME_ID), "Back door");
  // Leaving an input caches it, edited or not: the page starts on 1, then 1, 2 and 5 are left in
  // turn before 2 is shown again.
  EXPECT_EQ(cached_inputs(), 3) << "1, 2 and 5";
  // A new name raises no restart question, unlike a new type.
  EXPECT_FALSE(catch_box([&] { command(t, PAGE_ID_APPLY); }).shown);
  EXPECT_EQ(cached_inputs(), 0);
}

// A name may be empty: the input is kept and browsed away from, and apply
// answers only with its result.
TEST_F(AlarmsetTest, AnEmptyInputNameIsKeptAndApplied) {
  open();
  const HWND t = input_tab();
  rename(t, ALARMSET_INPUT_NAME_ID, "");
  // The browsing itself is watched for a box, since leaving an input is a point where its name
  // could be refused.
  EXPECT_FALSE(catch_box([&] { choose(t, ALARMSET_INPUT_NUMBER_ID, 4); }).shown);
  EXPECT_EQ(alarmset_current_input, 4);
  choose(t, ALARMSET_INPUT_NUMBER_ID, 1);
  EXPECT_EQ(text_of(t, ALARMSET_INPUT_NAME_ID), "") << "kept in the cache";
  EXPECT_FALSE(catch_box([&] { command(t, PAGE_ID_APPLY); }).shown);
  EXPECT_FALSE(enabled(t, PAGE_ID_APPLY));
  EXPECT_EQ(cached_inputs(), 0);
}

// The device names no output: an unnamed one is browsed, edited and applied.
TEST_F(AlarmsetTest, UnnamedOutputsAreBrowsedAndApplied) {
  open();
  const HWND o = output_tab();
  EXPECT_FALSE(catch_box([&] { choose(o, ALARMSET_OUTPUT_NUMBER_ID, 2); }).shown);
  EXPECT_EQ(alarmset_current_output, 2);
  // A refused move could show in the global or in the number box, so both are checked.
  EXPECT_EQ(send_to(o, ALARMSET_OUTPUT_NUMBER_ID, MSG_CB_GET_CUR_VALUE), 2);
  choose(o, ALARMSET_OUTPUT_DELAY_ID, 3);
  EXPECT_FALSE(catch_box([&] { command(o, PAGE_ID_APPLY); }).shown);
  EXPECT_FALSE(enabled(o, PAGE_ID_APPLY));
  rename(o, ALARMSET_OUTPUT_NAME_ID, "Siren");
  EXPECT_FALSE(catch_box([&] { choose(o, ALARMSET_OUTPUT_NUMBER_ID, 3); }).shown);
  EXPECT_FALSE(catch_box([&] { choose(o, ALARMSET_OUTPUT_NUMBER_ID, 2); }).shown);
  EXPECT_EQ(text_of(o, ALARMSET_OUTPUT_NAME_ID), "Siren") << "an edited output comes back from the cache";
}

TEST_F(AlarmsetTest, AThirtyTwoByteNameStaysBounded) {
  open();
  const HWND t = input_tab();
  const std::string longest(32, 'n');
  // 35 characters go in and 32 are kept.
  rename(t, ALARMSET_INPUT_NAME_ID, (longest + "xyz").c_str());
  choose(t, ALARMSET_INPUT_NUMBER_ID, 2);
  const alarm_in_cache_entry* first = cached_input(0);
  ASSERT_NE(first, nullptr);
  // A name of the full length has no terminator within its 32 bytes, so it is read by length and
  // not as a C string.
  EXPECT_EQ(std::string(first->record.name, 32), longest);
  choose(t, ALARMSET_INPUT_NUMBER_ID, 1);
  EXPECT_EQ(text_of(t, ALARMSET_INPUT_NAME_ID), longest);
}

TEST_F(AlarmsetTest, TheHolidayDayFollowsTheInputAndADeviceInputStartsEmpty) {
  open();
  const HWND t = input_tab();
  // Written straight into the page's global for the shown input: 8:00 to 18:00. Leaving input 1
  // must store it and coming back must restore it.
  alarmset_input_holiday[0] = arming_segment{8, 0, 18, 0};
  choose(t, ALARMSET_INPUT_NUMBER_ID, 2);
  EXPECT_EQ(alarmset_input_holiday[0].end_hour, 0) << "input 2 has no holiday arming of input 1";
  choose(t, ALARMSET_INPUT_NUMBER_ID, 1);
  EXPECT_EQ(alarmset_input_holiday[0].start_hour, 8);
  EXPECT_EQ(alarmset_input_holiday[0].end_hour, 18);
}

TEST_F(AlarmsetTest, CopyingKeepsTheTargetsNamesAndRecordChannels) {
  open();
  const HWND t = input_tab();
  choose(t, ALARMSET_INPUT_NUMBER_ID, 3);
  rename(t, ALARMSET_INPUT_NAME_ID, "Gate");
  alarmset_input_record.record_channels[0] = 0x10;
  // Leaving input 3 caches its name and channel mask, so the copy meets one target that is already
  // cached and one, input 2, that was not visited.
  choose(t, ALARMSET_INPUT_NUMBER_ID, 1);
  choose(t, ALARMSET_INPUT_TYPE_ID, 1);
  send_to(t, ALARMSET_INPUT_HANDLED_ID, MSG_BTN_SET_CHECK, 0);
  // The source's own mask 0x3 differs from both targets' masks, so a channel mask copied by
  // mistake would show.
  alarmset_input_record.record_channels[0] = 0x3;
  set_linkage_actions(alarmset_input_record.linkage, LINK_AUDIO);
  alarmset_input_record.preset[0] = 9;
  // Day 2 is set, not day 0, so that copying just the first day would not pass.
  alarmset_input_record.week[2][0] = arming_segment{1, 0, 2, 0};
  in_modal([&] { command(t, ALARMSET_COPY_ID); },
           [&](HWND dialog) {
             const HWND list = GetDlgItem(dialog, COPYALARMIN_LIST_ID);
             // Rows 1 and 2 stand for inputs 2 and 3 and give bits 1 and 2: 0x2 + 0x4 = 0x6.
             set_row_checked(list, 1, true);
             set_row_checked(list, 2, true);
             command(dialog, PAGE_ID_OK);
           });
  EXPECT_EQ(copyalarmin_mask, 0x6u);
  const struct {
    int index;
    const char* name;
    uint8_t channels;
  } targets[] = {{1, "Alarm Input2", 0}, {2, "Gate", 0x10}};
  // Name and channel mask stay the target's own; type, handling, linkage, preset and week come
  // from input 1.
  for (const auto& c : targets) {
    const alarm_in_cache_entry* e = cached_input(c.index);
    ASSERT_NE(e, nullptr) << c.index;
    EXPECT_STREQ(e->record.name, c.name);
    EXPECT_EQ(e->record.record_channels[0], c.channels);
    EXPECT_EQ(e->record.type, 1);
    EXPECT_EQ(e->record.handle, 0);
    EXPECT_EQ(linkage_actions(e->record.linkage), LINK_AUDIO);
    EXPECT_EQ(e->record.preset[0], 9);
    EXPECT_EQ(e->record.week[2][0].end_hour, 2);
  }
  // Index 3 is input 4, whose row was not checked, so the copy must not create an entry for it.
  EXPECT_EQ(cached_input(3), nullptr);
}

TEST_F(AlarmsetTest, WithoutOutputsOnlyStatusAndInputTabs) {
  // Changed before open(), because the page settles which tabs it shows while it is being opened.
  device_caps.alarm_outputs = 0;
  open();
  const HWND sheet = GetDlgItem(page_window_, PAGE_PROPSHEET_ID);
  // The message answers -1 when the tab is already in the asked state. Asking to hide tab 2 and to
  // show tab 1 therefore reads their state without changing it.
  EXPECT_EQ(SendMessage(sheet, MSG_PS_SHOW_PAGE, 2, 0), -1) << "the output tab is off already";
  EXPECT_EQ(SendMessage(sheet, MSG_PS_SHOW_PAGE, 1, 1), -1) << "the input tab is on";
}

TEST_F(AlarmsetTest, AGuestIsRefused) {
  log_in_as(1);
  HWND made = 0;
  const SeenBox box = catch_box([&] { made = open_alarmset(page()); });
  EXPECT_EQ(made, HWND_INVALID);
  EXPECT_TRUE(box.has(caption("commons", "permission")));
  // The refusal must come before a window is made, so the slot holds no live page.
  EXPECT_FALSE(IsWindow(systemmenu_page));
}

TEST_F(AlarmsetTest, TheLinkageDialogEditsTheShownInputAndItsHoliday) {
  open();
  const HWND t = input_tab();
  in_modal([&] { command(t, ALARMSET_INPUT_LINKAGE_ID); },
           [&](HWND dialog) {
             std::memset(handleset_holiday_schedule, 0, sizeof handleset_holiday_schedule);
             // Byte 2 of the shared holiday buffer is the end hour of its first segment, after
             // start hour and start minute. The page must bring it back as end_hour 5.
             handleset_holiday_schedule[2] = 5;
             *handleset_caller.camera_mask = 0x7;
             // The dialog is closed without OK, yet the page takes over what now stands in the
             // records and enables Apply.
             SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
           });
  EXPECT_EQ(alarmset_input_record.record_channels[0], 0x7);
  EXPECT_EQ(alarmset_input_holiday[0].end_hour, 5);
  EXPECT_TRUE(enabled(t, PAGE_ID_APPLY));
}

// ---- copy dialogs ------------------------------------------------------------

class CopyAlarmTest : public AlarmPageTest {};

TEST_F(CopyAlarmTest, TheSourceRowNeverGetsChecked) {
  // The expected mask has one bit per row except the source's. Sixteen inputs without input 1 give
  // 0xFFFE; four outputs without output 2 give 0xF - 0x2 = 0xD.
  const struct {
    int (*open)(HWND);
    int list_id;
    int32_t* current;
    int source;
    const uint64_t* mask;
    uint64_t all;
  } cases[] = {
      {open_copyalarmin, COPYALARMIN_LIST_ID, &alarmset_current_input, 1, &copyalarmin_mask, 0xFFFE},
      {open_copyalarmout, COPYALARMOUT_LIST_ID, &alarmset_current_output, 2, &copyalarmout_mask, 0xD},
  };
  for (const auto& c : cases) {
    *c.current = c.source;
    in_modal([&] { c.open(page()); },
             [&](HWND dialog) {
               const HWND list = GetDlgItem(dialog, c.list_id);
               SetFocusChild(list);
               key(dialog, 155);
               // Sources count from 1 and list rows from 0, so input 1 is row 0 and output 2 is
               // row 1.
               select_row(list, c.source - 1);
               key(dialog, 154);
               EXPECT_FALSE(row_checked(list, c.source - 1));
               // Sent a second time to the same row: the mask read after OK shows that neither
               // press added the source or dropped another row.
               key(dialog, 154);
               command(dialog, PAGE_ID_OK);
             });
    EXPECT_EQ(*c.mask, c.all) << c.list_id;
  }
}

TEST_F(CopyAlarmTest, RowsTwoAndFourGiveTenAndCancelGivesNothing) {
  alarmset_current_input = 1;
  // The cancel round comes second on purpose: the first leaves 0xA in the mask, so the 0 expected
  // afterwards shows that cancelling clears an older result.
  for (int ok : {1, 0}) {
    in_modal([&] { open_copyalarmin(page()); },
             [&](HWND dialog) {
               const HWND list = GetDlgItem(dialog, COPYALARMIN_LIST_ID);
               EXPECT_EQ(row_count(list), 16);
               EXPECT_EQ(cell_text(list, 3, 1), "Alarm Input4");
               EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, DLG_ID_CANCEL));
               set_row_checked(list, 1, true);
               set_row_checked(list, 3, true);
               command(dialog, ok ? PAGE_ID_OK : DLG_ID_CANCEL);
             });
    // Rows 1 and 3 give bits 1 and 3: 0x2 + 0x8 = 0xA.
    EXPECT_EQ(copyalarmin_mask, ok ? 0xAu : 0u);
  }
}

}  // namespace
