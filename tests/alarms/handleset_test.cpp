// The alarm linkage dialog: the tabs each source kind gets, the schedule's
// days and their checks, copying a day, the rule tab's list and note, the
// PTZ calls, and what apply, OK and cancel leave in the caller's records.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "core/device/device.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copyweek_dialog.h"
#include "core/pages/language.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "lumgui/listview.h"
#include "network/handleset_dialog.h"
#include "record/record_fixture.h"
#include "support/screen_area.h"

namespace {

// A source's records as a calling page keeps them.
struct CallerRecords {
  // Holds the action bits and the mask of outputs to trigger. Both are set before the dialog opens
  // and read after it has stored.
  alarm_linkage linkage{};
  // Seven days from Monday at 0 to Sunday at 6, with eight segments each. A segment that is all
  // zero counts as unused.
  arming_segment week[7][8]{};
  // The holiday day of the diagnosis kind alone; the other kinds use handleset_holiday_schedule.
  arming_segment holiday[8]{};
  // One bit per camera, lowest first: box GRID_ANALOG_ID + 2 is bit 2 of byte 0, value 0x4.
  uint8_t cameras[8]{};
  // The first index picks the setting, such as 0 for preset on, 1 for the preset number and 4 for
  // pattern on; the second picks the camera.
  uint8_t ptz[6][HANDLESET_PTZ_CAMERAS]{};

  // Gives out pointers into this object and copies nothing, so the object must outlive the dialog.
  // Assigning a fresh CallerRecords clears the contents but keeps the addresses.
  handleset_target target() {
    handleset_target t;
    t.linkage = &linkage;
    t.week = week;
    t.own_holiday = holiday;
    t.camera_mask = cameras;
    for (int a = 0; a < 6; ++a) t.ptz[a] = ptz[a];
    return t;
  }
};

class HandlesetTest : public RecordPageTest {
 protected:
  void TearDown() override {
    // handleset_caller still points into records_, which goes away with the fixture, so the
    // pointers are dropped here.
    handleset_caller = handleset_target{};
    std::memset(handleset_holiday_schedule, 0, sizeof handleset_holiday_schedule);
    RecordPageTest::TearDown();
  }
  // Opens the dialog of kind over the page with records as the caller's;
  // inside runs in its loop with the dialog; the dialog is closed afterwards
  // when inside left it open.
  void with_dialog(int kind, const std::function<void(HWND dialog)>& inside) {
    handleset_caller = records_.target();
    in_modal([&] { open_handleset(kind, page()); },
             [&](HWND dialog) {
               inside(dialog);
               // inside may already have ended the dialog with OK or Cancel. One left open is
               // closed here, so that the modal loop ends.
               if (IsWindow(dialog)) SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
             });
  }
  static HWND sheet(HWND dialog) { return GetDlgItem(dialog, PAGE_PROPSHEET_ID); }
  static std::vector<std::string> tab_titles(HWND dialog) {
    std::vector<std::string> titles;
    const int count = static_cast<int>(SendMessage(sheet(dialog), MSG_PS_GET_PAGE_COUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      // Zeroed first, so a title the sheet does not fill in reads as an empty string.
      char title[64] = {};
      SendMessage(sheet(dialog), MSG_PS_GET_TITLE, i, reinterpret_cast<LPARAM>(title));
      titles.emplace_back(title);
    }
    return titles;
  }
  // The tab captioned by the layout key.
  static HWND tab(HWND dialog, const char* key) {
    // The caption is looked up at each call, so the tab is found in whichever language is loaded.
    // A key without a caption, or a tab this kind lacks, gives HWND_INVALID.
    const char* caption = layout_caption("handleset", key);
    const std::vector<std::string> titles = tab_titles(dialog);
    for (size_t i = 0; i < titles.size(); ++i)
      if (caption && titles[i] == caption) return static_cast<HWND>(SendMessage(sheet(dialog), MSG_PS_GET_PAGE, i, 0));
    return HWND_INVALID;
  }
  static void set_segment(HWND schedule, int segment, int start_hour, int start_minute, int stop_hour,
                          int stop_minute) {
    const HWND time = GetDlgItem(schedule, HANDLESET_TIME_ID + segment);
    const int fields[] = {start_hour, start_minute, stop_hour, stop_minute};
    // The control numbers its fields from 1: start hour, start minute, stop hour, stop minute. No
    // notification is sent here, so a test that needs the tab to know of the edit sends one
    // itself.
    for (int f = 0; f < 4; ++f) SendMessage(time, MSG_CB_TIME_SET_FIELD, f + 1, fields[f]);
  }
  static int field(HWND schedule, int segment, int f) {
    return static_cast<int>(send_to(schedule, HANDLESET_TIME_ID + segment, MSG_CB_TIME_GET_FIELD, f + 1));
  }
  // Days 0 to 6 are Monday to Sunday and 7 is the holiday day. The notification makes the tab
  // store the day on show before it loads the new one.
  void choose_day(HWND schedule, int day) {
    send_to(schedule, HANDLESET_DAY_ID, MSG_CB_SET_CUR_VALUE, day);
    command(schedule, HANDLESET_DAY_ID, 1);
  }
  // Reads the control's own style bit, so the answer does not depend on whether its tab is in
  // front.
  static bool visible(HWND parent, int id) { return GetWindowStyle(GetDlgItem(parent, id)) & STYLE_VISIBLE; }
  static Rect rect_of(HWND parent, int id) {
    Rect r{};
    GetWindowRect(GetDlgItem(parent, id), &r);
    return r;
  }

  CallerRecords records_;
};

std::vector<std::string> captions(std::initializer_list<const char*> keys) {
  std::vector<std::string> out;
  // Each key must exist in the layout, because a string cannot be built from a null caption.
  for (const char* key : keys) out.emplace_back(layout_caption("handleset", key));
  return out;
}

TEST_F(HandlesetTest, EachKindGetsItsTabs) {
  const char* camera = "tab_handleset_camera";
  const char* schedule = "tab_handleset_schedule";
  const char* rule = "tab_handleset_rule";
  const char* ptz = "tab_handleset_ptz";
  const struct {
    int kind;
    std::vector<std::string> tabs;
  } cases[] = {
      {HANDLE_SRC_ALARMOUT, captions({schedule})},
      {HANDLE_SRC_MOTION, captions({camera, schedule, rule})},
      {HANDLE_SRC_ALARMIN, captions({camera, schedule, rule, ptz})},
      {HANDLE_SRC_VCA, captions({camera, schedule, rule, ptz})},
      {HANDLE_SRC_TAMPER, captions({schedule, rule})},
      {HANDLE_SRC_VIDEOLOSS, captions({schedule, rule})},
      {HANDLE_SRC_DIAGNOSIS, captions({schedule, rule})},
      {4, {}},
  };
  for (const auto& c : cases) {
    with_dialog(c.kind, [&](HWND dialog) { EXPECT_EQ(tab_titles(dialog), c.tabs) << "kind " << c.kind; });
    // Checked for kind 4 too, which gets a dialog without tabs but is still recorded as the
    // source.
    EXPECT_EQ(handleset_source, c.kind);
  }
}

TEST_F(HandlesetTest, TheHolidayDayRoundTrips) {
  // The shared holiday day for most kinds, the diagnosis page's own for kind 7.
  for (int kind : {HANDLE_SRC_MOTION, HANDLE_SRC_DIAGNOSIS}) {
    records_ = CallerRecords{};
    std::memset(handleset_holiday_schedule, 0, sizeof handleset_holiday_schedule);
    arming_segment* shared = reinterpret_cast<arming_segment*>(handleset_holiday_schedule);
    // Picks the day that this kind must read and write, so the same steps test both places.
    arming_segment* holiday = kind == HANDLE_SRC_DIAGNOSIS ? records_.holiday : shared;
    holiday[0] = {6, 0, 7, 30};
    with_dialog(kind, [&](HWND dialog) {
      const HWND schedule = tab(dialog, "tab_handleset_schedule");
      // The segment put in the record, 6:00 to 7:30, must show as start hour 6 in field 0 and stop
      // minute 30 in field 3.
      choose_day(schedule, 7);
      EXPECT_EQ(field(schedule, 0, 0), 6);
      EXPECT_EQ(field(schedule, 0, 3), 30);
      // The end of the day is given as 24:00, which must be accepted and kept as hour 24.
      set_segment(schedule, 1, 20, 0, 24, 0);
      command(schedule, PAGE_ID_OK);
    });
    EXPECT_EQ(holiday[1].start_hour, 20) << kind;
    EXPECT_EQ(holiday[1].end_hour, 24) << kind;
    if (kind == HANDLE_SRC_DIAGNOSIS) {
      EXPECT_EQ(shared[1].start_hour, 0) << "the shared day is not the diagnosis page's";
    }
  }
}

TEST_F(HandlesetTest, SegmentRules) {
  // Segments may touch, as 8:00-12:00 and 12:00-18:00 do, but a start at 11:59 overlaps by a
  // minute. Equal start and end is refused for 10:00, while all zeros means unused, and 0:00-24:00
  // covers the whole day.
  const struct {
    int a[4];
    int b[4];
    const char* message;  // null: accepted
  } cases[] = {
      {{8, 0, 12, 0}, {12, 0, 18, 0}, nullptr},
      {{8, 0, 12, 0}, {11, 59, 13, 0}, "settimeerr"},
      {{10, 0, 10, 0}, {0, 0, 0, 0}, "settimefailed"},
      {{0, 0, 24, 0}, {0, 0, 0, 0}, nullptr},
  };
  for (const auto& c : cases) {
    records_ = CallerRecords{};
    with_dialog(HANDLE_SRC_TAMPER, [&](HWND dialog) {
      const HWND schedule = tab(dialog, "tab_handleset_schedule");
      set_segment(schedule, 0, c.a[0], c.a[1], c.a[2], c.a[3]);
      set_segment(schedule, 1, c.b[0], c.b[1], c.b[2], c.b[3]);
      const SeenBox box = catch_box([&] { command(schedule, PAGE_ID_APPLY); });
      if (c.message) {
        EXPECT_TRUE(box.has(layout_caption("handleset", c.message))) << c.message;
      } else {
        EXPECT_FALSE(box.shown);
      }
    });
    // In the overlap case the first segment is valid by itself, yet its end hour stays 0: a day is
    // stored as a whole or not at all. The dialog opens on day 0, so that is where accepted
    // segments land.
    EXPECT_EQ(records_.week[0][0].end_hour, c.message ? 0 : c.a[2]) << "stored only when accepted";
  }
}

TEST_F(HandlesetTest, ABadSegmentKeepsTheDay) {
  with_dialog(HANDLE_SRC_MOTION, [&](HWND dialog) {
    const HWND schedule = tab(dialog, "tab_handleset_schedule");
    set_segment(schedule, 0, 8, 0, 12, 0);
    // 9:00-10:00 lies inside 8:00-12:00, so the check on leaving the day must fail.
    set_segment(schedule, 1, 9, 0, 10, 0);
    const SeenBox box = catch_box([&] { choose_day(schedule, 2); });
    EXPECT_TRUE(box.has(layout_caption("handleset", "settimeerr")));
    // The box was already set to day 2 when the check ran, so the refusal has to put it back to 0.
    EXPECT_EQ(send_to(schedule, HANDLESET_DAY_ID, MSG_CB_GET_CUR_VALUE), 0);
    EXPECT_EQ(handleset_current_day, 0);
    EXPECT_EQ(field(schedule, 1, 0), 9) << "the segments stay as typed";
    // set_segment sent no notification and the refused move must not count as an edit either, so
    // Apply stays off.
    EXPECT_FALSE(enabled(schedule, PAGE_ID_APPLY));
  });
}

TEST_F(HandlesetTest, MondayCopiedOverTuesdayAndSunday) {
  // An old segment in Tuesday's fourth place, which Monday does not use; it would survive if just
  // the filled segments were copied.
  records_.week[1][3] = {1, 0, 2, 0};
  records_.week[2][0] = {3, 0, 4, 0};
  with_dialog(HANDLE_SRC_MOTION, [&](HWND dialog) {
    const HWND schedule = tab(dialog, "tab_handleset_schedule");
    // Monday is typed but not applied, so the copy has to work from what the tab shows.
    set_segment(schedule, 0, 8, 0, 12, 0);
    in_modal([&] { command(schedule, HANDLESET_COPY_ID); },
             [&](HWND copy) {
               send_to(copy, COPYWEEK_DAY_ID + 1, MSG_BTN_SET_CHECK, 1);
               send_to(copy, COPYWEEK_DAY_ID + 6, MSG_BTN_SET_CHECK, 1);
               command(copy, PAGE_ID_OK);
             });
    // Day boxes 1 and 6 are Tuesday and Sunday: 0x2 + 0x40 = 0x42.
    EXPECT_EQ(copyweek_day_mask, 0x42u);
    EXPECT_TRUE(enabled(schedule, PAGE_ID_APPLY));
    // The copy changes the dialog's working week; OK is what brings it to the caller's records.
    command(schedule, PAGE_ID_OK);
  });
  for (int day : {0, 1, 6}) {
    EXPECT_EQ(records_.week[day][0].start_hour, 8) << day;
    EXPECT_EQ(records_.week[day][3].start_hour, 0) << day << ": all eight segments replaced";
  }
  EXPECT_EQ(records_.week[2][0].start_hour, 3) << "Wednesday stays";
}

TEST_F(HandlesetTest, TheTriggerShowsTheListAndMovesTheNote) {
  set_linkage_actions(records_.linkage, LINK_POPUP);
  // Outputs 1 and 3 are in the mask although the trigger action is off, so the hidden list must
  // already have their rows checked.
  set_linkage_outputs(records_.linkage, 0x5);
  with_dialog(HANDLE_SRC_ALARMIN, [&](HWND dialog) {
    const HWND rule = tab(dialog, "tab_handleset_rule");
    const HWND list = GetDlgItem(rule, HANDLESET_OUTPUT_LIST_ID);
    EXPECT_EQ(SendMessage(list, MSG_LV_GET_ITEM_COUNT, 0, 0), 4);
    EXPECT_FALSE(visible(rule, HANDLESET_OUTPUT_LIST_ID));
    EXPECT_TRUE(visible(rule, HANDLESET_ALARM_TIP_ID));
    // Taken while the list is hidden; its rectangle is valid all the same and serves as the
    // measure for both places of the note.
    const Rect list_rect = rect_of(rule, HANDLESET_OUTPUT_LIST_ID);
    EXPECT_EQ(rect_of(rule, HANDLESET_ALARM_TIP_ID).top, list_rect.top) << "the note in the list's place";
    send_to(rule, HANDLESET_TRIGGER_ID, MSG_BTN_SET_CHECK, 1);
    command(rule, HANDLESET_TRIGGER_ID);
    EXPECT_TRUE(visible(rule, HANDLESET_OUTPUT_LIST_ID));
    EXPECT_EQ(rect_of(rule, HANDLESET_ALARM_TIP_ID).top, list_rect.bottom) << "the note below the list";
    EXPECT_TRUE(enabled(rule, PAGE_ID_APPLY));
    // The note belongs to the popup action, so it goes when popup is unchecked, although the
    // trigger stays on.
    send_to(rule, HANDLESET_POPUP_ID, MSG_BTN_SET_CHECK, 0);
    command(rule, HANDLESET_POPUP_ID);
    EXPECT_FALSE(visible(rule, HANDLESET_ALARM_TIP_ID));
    command(rule, PAGE_ID_OK);
  });
  EXPECT_EQ(linkage_actions(records_.linkage), LINK_TRIGGER);
  EXPECT_EQ(linkage_outputs(records_.linkage), 0x5u) << "the rows checked from the record";
}

TEST_F(HandlesetTest, FtpSnapshotNeedsTheFtpCapability) {
  // 0xB7 and 0xA7 differ in bit 0x10 alone, so that bit decides about the box. The tamper kind
  // gets no box even with the bit set.
  const struct {
    int kind;
    uint32_t net_features;
    bool box;
  } cases[] = {
      {HANDLE_SRC_MOTION, 0xB7, true},
      {HANDLE_SRC_MOTION, 0xA7, false},
      {HANDLE_SRC_TAMPER, 0xB7, false},
  };
  for (const auto& c : cases) {
    device_caps.net_features = c.net_features;
    // 0x40 is an action bit without a box in this dialog, and apply must carry it through
    // unchanged.
    set_linkage_actions(records_.linkage, LINK_FTP_SNAPSHOT | 0x40);
    with_dialog(c.kind, [&](HWND dialog) {
      const HWND rule = tab(dialog, "tab_handleset_rule");
      EXPECT_EQ(GetDlgItem(rule, HANDLESET_FTP_ID) != 0, c.box) << c.kind;
      if (c.box) {
        EXPECT_EQ(send_to(rule, HANDLESET_FTP_ID, MSG_BTN_GET_CHECK), 1);
      }
      command(rule, PAGE_ID_APPLY);
    });
    const uint32_t actions = linkage_actions(records_.linkage);
    // Three outcomes: a checked box keeps the bit, motion without the capability loses it on
    // apply, and tamper keeps it because that kind does not edit it.
    EXPECT_EQ((actions & LINK_FTP_SNAPSHOT) != 0, c.box || c.kind == HANDLE_SRC_TAMPER) << c.kind;
    EXPECT_TRUE(actions & 0x40) << "bits the dialog does not edit stay";
  }
}

TEST_F(HandlesetTest, PtzCallsExcludeEachOther) {
  records_.ptz[0][0] = 1;  // preset on
  records_.ptz[1][0] = 255;
  // Preset and pattern are both on in the record, which the dialog does not allow, so it has to
  // choose one when it loads.
  records_.ptz[4][0] = 1;  // pattern on
  records_.ptz[5][0] = 1;
  records_.ptz[1][1] = 7;
  with_dialog(HANDLE_SRC_ALARMIN, [&](HWND dialog) {
    const HWND ptz = tab(dialog, "tab_handleset_ptz");
    EXPECT_EQ(send_to(ptz, HANDLESET_CALL_PRESET_ID, MSG_BTN_GET_CHECK), 0);
    EXPECT_EQ(send_to(ptz, HANDLESET_CALL_PATTERN_ID, MSG_BTN_GET_CHECK), 1) << "the last flag set wins";
    EXPECT_FALSE(enabled(ptz, HANDLESET_PRESET_ID));
    EXPECT_EQ(send_to(ptz, HANDLESET_PRESET_ID, MSG_CB_SPIN_GET_VALUE), 255);
    int low = 0, high = 0;
    // The two ends of the range come back through the pointers passed as the message's parameters.
    send_to(ptz, HANDLESET_PRESET_ID, MSG_CB_SPIN_GET_RANGE, reinterpret_cast<WPARAM>(&low),
            reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, 1);
    EXPECT_EQ(high, 255) << "a byte keeps presets up to 255";
    send_to(ptz, HANDLESET_CALL_PRESET_ID, MSG_BTN_SET_CHECK, 1);
    command(ptz, HANDLESET_CALL_PRESET_ID);
    // Checking preset must clear pattern and swap which of the two number boxes is enabled.
    EXPECT_EQ(send_to(ptz, HANDLESET_CALL_PATTERN_ID, MSG_BTN_GET_CHECK), 0);
    EXPECT_TRUE(enabled(ptz, HANDLESET_PRESET_ID));
    EXPECT_FALSE(enabled(ptz, HANDLESET_PATTERN_ID));
    // Camera 2 shows its own preset; camera 1's choice is kept on the way.
    send_to(ptz, HANDLESET_PTZ_CAMERA_ID, MSG_CB_SET_CUR_VALUE, 2);
    // The camera box counts from 1, so value 2 shows index 1, whose preset was set to 7 above.
    command(ptz, HANDLESET_PTZ_CAMERA_ID, 1);
    EXPECT_EQ(send_to(ptz, HANDLESET_PRESET_ID, MSG_CB_SPIN_GET_VALUE), 7);
    command(ptz, PAGE_ID_OK);
  });
  EXPECT_EQ(records_.ptz[0][0], 1);
  EXPECT_EQ(records_.ptz[1][0], 255) << "preset 255 round-trips";
  // The pattern flag was 1 at the start, so 0 here shows that the exclusion reaches the record and
  // not just the boxes.
  EXPECT_EQ(records_.ptz[4][0], 0);
}

TEST_F(HandlesetTest, CancelAfterApplyKeepsWhatApplyStored) {
  with_dialog(HANDLE_SRC_MOTION, [&](HWND dialog) {
    const HWND cameras = tab(dialog, "tab_handleset_camera");
    send_to(cameras, GRID_ANALOG_ID + 2, MSG_BTN_SET_CHECK, 1);
    command(cameras, GRID_ANALOG_ID + 2);
    EXPECT_TRUE(enabled(cameras, PAGE_ID_APPLY));
    command(cameras, PAGE_ID_APPLY);
    EXPECT_FALSE(enabled(cameras, PAGE_ID_APPLY));
    // A second camera is checked after apply. If cancel stored it, the mask would be 0x4 + 0x8 =
    // 0xC and not 0x4.
    send_to(cameras, GRID_ANALOG_ID + 3, MSG_BTN_SET_CHECK, 1);
    command(cameras, GRID_ANALOG_ID + 3);
    command(cameras, PAGE_ID_CANCEL);
    EXPECT_FALSE(IsWindow(dialog));
  });
  EXPECT_EQ(records_.cameras[0], 0x4) << "the applied camera, not the cancelled one";
}

TEST_F(HandlesetTest, OkOnOneTabStoresTheEditsOfEveryTab) {
  with_dialog(HANDLE_SRC_ALARMIN, [&](HWND dialog) {
    const HWND cameras = tab(dialog, "tab_handleset_camera");
    send_to(cameras, GRID_ANALOG_ID + 1, MSG_BTN_SET_CHECK, 1);
    command(cameras, GRID_ANALOG_ID + 1);
    const HWND schedule = tab(dialog, "tab_handleset_schedule");
    set_segment(schedule, 0, 9, 0, 17, 0);
    // Tells the tab that a time field changed, which set_segment does not do by itself.
    command(schedule, HANDLESET_TIME_ID, 1);
    const HWND rule = tab(dialog, "tab_handleset_rule");
    send_to(rule, HANDLESET_AUDIO_ID, MSG_BTN_SET_CHECK, 1);
    command(rule, HANDLESET_AUDIO_ID);
    // OK is pressed on the PTZ tab, which has no edits, so the three results below can come only
    // from the other tabs being stored too.
    command(tab(dialog, "tab_handleset_ptz"), PAGE_ID_OK);
    EXPECT_FALSE(IsWindow(dialog));
  });
  EXPECT_EQ(records_.cameras[0], 0x2);
  EXPECT_EQ(records_.week[0][0].end_hour, 17);
  EXPECT_EQ(linkage_actions(records_.linkage), uint32_t{LINK_AUDIO});
}

TEST_F(HandlesetTest, OkKeepsTheDialogAndShowsATabThatRefusesItsEdits) {
  with_dialog(HANDLE_SRC_MOTION, [&](HWND dialog) {
    const HWND schedule = tab(dialog, "tab_handleset_schedule");
    // Equal start and end at 10:00 is refused, and the notification marks the tab as edited so
    // that OK has to check it.
    set_segment(schedule, 0, 10, 0, 10, 0);
    command(schedule, HANDLESET_TIME_ID, 1);
    const HWND rule = tab(dialog, "tab_handleset_rule");
    // Index 2 is the rule tab, so the schedule tab is not in front and OK must bring it there by
    // itself.
    SendMessage(sheet(dialog), MSG_PS_SET_ACTIVE_INDEX, 2, 0);
    const SeenBox box = catch_box([&] { command(rule, PAGE_ID_OK); });
    EXPECT_TRUE(box.has(layout_caption("handleset", "settimefailed")));
    ASSERT_TRUE(IsWindow(dialog));
    EXPECT_EQ(static_cast<HWND>(SendMessage(sheet(dialog), MSG_PS_GET_ACTIVE_PAGE, 0, 0)), schedule);
  });
  // The refused segment must not reach the caller, even though the dialog was told to store
  // everything.
  EXPECT_EQ(records_.week[0][0].end_hour, 0);
}

TEST_F(HandlesetTest, TabsAsDrawnInBothLanguages) {
  // The records are filled so that each of the four tabs has something to show: checked cameras, a
  // segment, actions with an output, and a PTZ call.
  set_linkage_actions(records_.linkage, LINK_POPUP | LINK_TRIGGER | LINK_EMAIL);
  set_linkage_outputs(records_.linkage, 0x2);
  records_.week[0][0] = {8, 0, 17, 30};
  records_.cameras[0] = 0x5;
  records_.ptz[2][0] = 1;
  records_.ptz[3][0] = 2;
  const char* const names[] = {"camera", "schedule", "rule", "ptz"};
  for (int language : {1, 2}) {
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
    with_dialog(HANDLE_SRC_ALARMIN, [&](HWND dialog) {
      // The index follows the tab order of the alarm input kind: camera, schedule, rule, PTZ, as
      // in names.
      for (int index = 0; index < 4; ++index) {
        SendMessage(sheet(dialog), MSG_PS_SET_ACTIVE_INDEX, index, 0);
        pump();
        Rect r{};
        GetWindowRect(dialog, &r);
        const std::string name = std::string("alarms_handleset_") + names[index] + (language == 1 ? "_en" : "_zh");
        EXPECT_TRUE(testsupport::matches_reference_picture(name, testsupport::screen_area(r)));
      }
    });
  }
  // This fixture's TearDown leaves the language alone, so the test switches back to 1 itself for
  // the tests after it.
  app_device_info.language = 1;
  begin_language_switch();
  finish_language_switch();
}

}  // namespace
