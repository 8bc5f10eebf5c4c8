// The manual record and snapshot pages: who gets the grid and the all-day
// buttons and where they stand, how the all-toggles and the channel buttons
// follow each other, the all-day question and its refusals, the channel-mask
// text, and the legend as drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "appsupport/layout_patch.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "core/pages/allday_record.h"
#include "core/pages/channel_grid.h"
#include "core/pages/language.h"
#include "core/pages/layout_text.h"
#include "core/pages/menu_page_slots.h"
#include "core/pages/page_framework.h"
#include "record/manual_record_page.h"
#include "record/record_fixture.h"
#include "support/screen_area.h"

namespace {

// One recorded call of the all-day setter, with its arguments in the order they came.
struct AllDayCall {
  int output;
  int kind;
};
// At file scope because the setter is a plain function pointer, so its replacement has no object
// to keep the calls in. SetUp empties it, and a test that loops over cases empties it again for
// each case.
std::vector<AllDayCall> allday_calls;
// Has the signature of set_allday_record, so it can take that function's place in
// allday_record_setter and no test changes the recording settings.
int record_allday_call(int output, int kind) {
  allday_calls.push_back({output, kind});
  return 1;
}

// Swaps the all-day setter for a recording one and keeps the open page and its current tab for the
// helpers. The setter, the user table and manualmenu_page are globals, so TearDown puts each of
// them back for the next test.
class ManualRecordTest : public RecordPageTest {
 protected:
  void SetUp() override {
    RecordPageTest::SetUp();
    allday_calls.clear();
    allday_record_setter = record_allday_call;
  }
  void TearDown() override {
    // The page is closed while the fixture's windows still exist, before the base class takes them
    // down.
    close();
    allday_record_setter = set_allday_record;
    set_user_table_override(nullptr);
    manualmenu_page = HWND_INVALID;
    RecordPageTest::TearDown();
  }
  // Closes the last page first, so a test can call it once per opener or language. A failed ASSERT
  // here leaves only this helper, and the calling test goes on.
  void open(int (*opener)(HWND) = open_manualrecord) {
    close();
    ASSERT_EQ(opener(page()), 0);
    pump();
    page_window_ = manualmenu_page;
    ASSERT_NE(page_window_, HWND_INVALID);
    // The controls sit on the property sheet's current page, so the tests look ids up in tab_ and
    // not in page_window_.
    tab_ = static_cast<HWND>(SendMessage(GetDlgItem(page_window_, PAGE_PROPSHEET_ID), MSG_PS_GET_PAGE, 0, 0));
  }
  // Does nothing harmful when no page is open, as the handle is then HWND_INVALID and fails
  // IsWindow. The handle is reset in either case, so a second call sends nothing.
  void close() {
    if (IsWindow(page_window_)) SendMessage(page_window_, MSG_CLOSE_REQUEST, 0, 0);
    page_window_ = HWND_INVALID;
    pump();
  }
  // The current user's rights and record channels, others as the built-in guest.
  static void log_in_with(uint32_t rights, uint64_t record_channels) {
    // Static, so the table outlives this call while the override is in force.
    static UserRecord users[USER_COUNT];
    // Filled from the current table first, so the fields not set below and the other users keep
    // their values.
    get_user_table(users);
    users[1].rights = rights;
    users[1].local_record_channels = record_channels;
    set_user_table_override(users);
    log_in_as(1);
  }
  // Gives the top as GetWindowRect reports it, with no conversion to the tab's own coordinates.
  int top_of(int id) const {
    Rect r{};
    GetWindowRect(GetDlgItem(tab_, id), &r);
    return r.top;
  }
  int check(int id) const { return static_cast<int>(send_to(tab_, id, MSG_BTN_GET_CHECK)); }
  // Flips the check state and only then sends the notification, the order of a real click: the
  // page's handler reads the state the button already has.
  void click(int id) {
    send_to(tab_, id, MSG_BTN_SET_CHECK, check(id) ? 0 : 1);
    command(tab_, id, NOTIFY_BTN_CLICKED);
  }

  HWND page_window_ = HWND_INVALID;
  HWND tab_ = HWND_INVALID;
};

// Bits 0 to 15 are named A1 to A16 and the bits from 16 on D1 upwards, so 0x10003 (bits 0, 1 and
// 16) gives A1 A2 D1. Only a mask of zero reads None; a mask with nothing but unnamed bits gives
// an empty text.
TEST_F(ManualRecordTest, ChannelMaskText) {
  const struct {
    uint64_t mask;
    size_t size;
    const char* text;
  } cases[] = {
      {0x10003, 256, "A1 A2 D1 "},     {0, 256, "None"},
      {uint64_t{1} << 17, 256, "D2 "}, {0x10003, 5, "A1 A"},  // cut at the buffer, still ended
      {uint64_t{1} << 20, 256, ""},                           // beyond the channels a text can name
  };
  for (const auto& c : cases) {
    char text[256];
    // Filled with a visible character, so a missing terminator shows up in the comparison. With
    // size 5, four characters and the terminator fit.
    std::memset(text, 'x', sizeof text);
    // The function takes the low and the high 32 bits as separate arguments, low half first.
    format_channel_mask(c.size, static_cast<uint32_t>(c.mask), static_cast<uint32_t>(c.mask >> 32), text);
    EXPECT_STREQ(text, c.text) << std::hex << c.mask;
  }
}

TEST_F(ManualRecordTest, RecordPageHasGridLegendAndAllDayButtons) {
  open();
  EXPECT_EQ(manualmenu_page, page_window_);
  for (int i = 0; i < 16; ++i) EXPECT_NE(GetDlgItem(tab_, GRID_ANALOG_ID + i), 0u) << i;
  EXPECT_NE(GetDlgItem(tab_, GRID_IP_ID), 0u);
  EXPECT_TRUE(enabled(tab_, GRID_ANALOG_ID));
  EXPECT_FALSE(enabled(tab_, GRID_IP_ID)) << "the IP camera is not switched by hand";
  const int bottom = manualrecord_grid_bottom[1];
  const ControlLayout* legend = layout_item("manualrecord", "onoff_schedule");
  ASSERT_NE(legend, nullptr);
  // A legend row is as high as the taller of its text and its picture, and the lower of the two is
  // centred in it. With a text of 16 and a picture of 20 the row is 20 and the text starts 2 below
  // the grid.
  const int row = std::max<int>(legend->h, manualrecord_pictures[0].height);
  EXPECT_EQ(top_of(MANUALREC_SCHEDULE_LEGEND_ID), bottom + (row - legend->h) / 2);
  // The all-day buttons start under both legend rows, the schedule one and the manual one.
  const int below =
      bottom + row + std::max<int>(layout_item("manualrecord", "onoff_manual")->h, manualrecord_pictures[1].height);
  const ControlLayout* timing = layout_item("manualrecord", "alldayrec_timing");
  // The layout's y counts from the end of the legend, not from the top of the page. The motion
  // button has no offset of its own here: it follows the timing button directly.
  EXPECT_EQ(top_of(MANUALREC_TIMING_ID), below + timing->y);
  EXPECT_EQ(top_of(MANUALREC_MOTION_ID), below + timing->y + timing->h);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(tab_, MANUAL_HIDDEN_CLOSE_ID)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(tab_, PAGE_ID_CLOSE)));
}

TEST_F(ManualRecordTest, WithoutTheRecordRightNoGridAndTheButtonsMoveUp) {
  // The parameter right alone keeps the all-day buttons, while the grid and its legend depend on
  // the record right.
  log_in_with(RIGHT_LOCAL_PARAM, 0);
  open();
  EXPECT_EQ(GetDlgItem(tab_, GRID_ANALOG_ID), 0u);
  EXPECT_EQ(GetDlgItem(tab_, MANUALREC_SCHEDULE_LEGEND_ID), 0u);
  EXPECT_EQ(manualrecord_pictures[0].width, 0u) << "no legend pictures loaded";
  const ControlLayout* timing = layout_item("manualrecord", "alldayrec_timing");
  // With no grid to stand under, the buttons count from a fixed 10 instead of the legend's end.
  EXPECT_EQ(top_of(MANUALREC_TIMING_ID), 10 + timing->y);
}

TEST_F(ManualRecordTest, WithoutTheParameterRightNoAllDayButtons) {
  // All sixteen analog channels are allowed, so the missing parameter right is the only thing that
  // can remove the buttons.
  log_in_with(RIGHT_LOCAL_RECORD, 0xFFFF);
  open();
  EXPECT_NE(GetDlgItem(tab_, GRID_ANALOG_ID), 0u);
  EXPECT_EQ(GetDlgItem(tab_, MANUALREC_TIMING_ID), 0u);
  EXPECT_EQ(GetDlgItem(tab_, MANUALREC_MOTION_ID), 0u);
}

// Runs the same steps on the record and the snapshot page, which must behave alike.
TEST_F(ManualRecordTest, TogglesAndButtonsFollowEachOther) {
  for (auto opener : {open_manualrecord, open_manualsnapshot}) {
    open(opener);
    click(GRID_ALL_ANALOG_ID);
    for (int i = 0; i < 16; ++i) EXPECT_EQ(check(GRID_ANALOG_ID + i), 1) << i;
    // Switching one channel off must clear the all-toggle without passing that cleared state on to
    // the other channels.
    click(GRID_ANALOG_ID + 4);
    EXPECT_EQ(check(GRID_ALL_ANALOG_ID), 0);
    EXPECT_EQ(check(GRID_ANALOG_ID + 3), 1) << "the others stay on";
    // Both IP boxes are set to checked by message first, so the click turns the camera off and the
    // toggle has something to lose.
    send_to(tab_, GRID_ALL_IP_ID, MSG_BTN_SET_CHECK, 1);
    send_to(tab_, GRID_IP_ID, MSG_BTN_SET_CHECK, 1);
    click(GRID_IP_ID);
    EXPECT_EQ(check(GRID_ALL_IP_ID), 0);
    // Another notification than a click leaves the buttons alone.
    send_to(tab_, GRID_ALL_ANALOG_ID, MSG_BTN_SET_CHECK, 1);
    // The toggle is checked again but the code is not NOTIFY_BTN_CLICKED, so channel 5, switched
    // off above, must stay off.
    command(tab_, GRID_ALL_ANALOG_ID, 3);
    EXPECT_EQ(check(GRID_ANALOG_ID + 4), 0);
  }
}

TEST_F(ManualRecordTest, SwitchingOnReportsNoFailureBox) {
  open();
  const SeenBox box = catch_box([&] { click(GRID_ALL_ANALOG_ID); });
  EXPECT_FALSE(box.shown) << "the buttons switch nothing that could fail";
}

// The caption comes from the layout and serves as a format for the channel text. It is filled in
// only if its conversions fit a single string, with flags and width allowed as in %-4s.
TEST_F(ManualRecordTest, FailedChannelsAreNamedUnderAnyTranslation) {
  LayoutPatch caption("manualrecord", "manualrecord_err_chan");
  ASSERT_TRUE(caption.found());
  struct Case {
    const char* caption;  // nullptr: the layout's own
    const char* shown;
  } cases[] = {
      {nullptr, "Recording could not be started on: A2 D1 "},
      {"Failed: %-4s|", "Failed: A2 D1 |"},
      // A translation with other conversions is shown as it stands.
      {"%s%s%s%s%n", "%s%s%s%s%n"},
      {"%d channels", "%d channels"},
  };
  for (const Case& c : cases) {
    // Nothing in the loop puts the layout's own caption back, so the nullptr case has to stand
    // first.
    if (c.caption) caption.set_caption(c.caption);
    // The last mask holds the channels named: 0x10002 has bits 1 and 16, hence A2 and D1. The 0x3
    // before it adds no A1 to the text.
    const SeenBox box = catch_box([&] { report_manualrecord_failures(page(), 0x3, 0x10002); });
    ASSERT_TRUE(box.shown) << c.shown;
    EXPECT_TRUE(box.has(c.shown)) << c.shown;
  }
}

// Kind 0 stands for the timing button and kind 1 for motion. A No leaves the list of calls empty,
// yet the view mode still returns to 0.
TEST_F(ManualRecordTest, AllDayAsksAndTellsTheKind) {
  open();
  const struct {
    int id;
    int answer;
    const char* question;
    std::vector<int> kinds;
  } cases[] = {
      {MANUALREC_TIMING_ID, DLG_ID_YES, "Every camera will record all day. Continue?", {0}},
      {MANUALREC_MOTION_ID, DLG_ID_YES, "Every camera will record motion all day. Continue?", {1}},
      {MANUALREC_TIMING_ID, DLG_ID_NO, "Every camera will record all day. Continue?", {}},
  };
  for (const auto& c : cases) {
    allday_calls.clear();
    // A mode other than 0 is set first, as the return to 0 could not be told from no change
    // otherwise.
    set_output_view_mode(current_output, 5);
    SeenBox seen;
    // The command blocks inside its question, so the second function works on the box meanwhile.
    // The texts are read before the answer, which ends the box.
    in_modal([&] { command(tab_, c.id); },
             [&](HWND box) {
               seen.texts = texts_of(box);
               answer(box, c.answer);
             });
    EXPECT_TRUE(seen.has(c.question));
    std::vector<int> kinds;
    // The calls must name main_output, though the view mode is checked on current_output.
    for (const auto& call : allday_calls) {
      kinds.push_back(call.kind);
      EXPECT_EQ(call.output, main_output);
    }
    EXPECT_EQ(kinds, c.kinds);
    EXPECT_EQ(get_output_view_mode(current_output), 0);
  }
}

TEST_F(ManualRecordTest, AllDayWithoutTheParameterRightIsRefused) {
  log_in_with(RIGHT_LOCAL_RECORD, 0xFFFF);
  SetPowerKeyDownFlag(1);
  set_output_view_mode(current_output, 5);
  // Called directly, since a user without the parameter right gets no button to press. The refusal
  // must still clear the power key flag and reset the view mode, both set above to values that
  // would show a leftover.
  const SeenBox box = catch_box([&] { start_allday_motion_record(page(), main_output); });
  EXPECT_TRUE(box.has(layout_caption("commons", "permission")));
  EXPECT_EQ(PowerKeyDownFlag.load(), 0);
  EXPECT_TRUE(allday_calls.empty());
  EXPECT_EQ(get_output_view_mode(current_output), 0);
}

TEST_F(ManualRecordTest, AllDayWithoutChannelsShowsTheHint) {
  // The question is never reached without analog channels: the hint appears in its place and the
  // setter is not called.
  device_caps.analog_channels = 0;
  const SeenBox box = catch_box([&] { start_allday_timing_record(page(), main_output); });
  EXPECT_TRUE(box.has(layout_caption("mainmenu", "addipc_hint")));
  EXPECT_TRUE(allday_calls.empty());
}

TEST_F(ManualRecordTest, CloseAsksTheMenuToClose) {
  open();
  // The page stands in for its menu: the close request it gets destroys it.
  manualmenu_window = page_window_;
  command(tab_, PAGE_ID_CLOSE);
  pump();
  // Reset before the checks, as the global would otherwise keep the handle of a destroyed window.
  manualmenu_window = HWND_INVALID;
  EXPECT_FALSE(IsWindow(page_window_));
  EXPECT_EQ(manualmenu_page, HWND_INVALID);
}

}  // namespace

namespace {

TEST_F(ManualRecordTest, RecordPageAsDrawnInBothLanguages) {
  for (int language : {1, 2}) {
    // Setting the language number alone is not enough for the test: the page is opened only after
    // both halves of the switch have run.
    app_device_info.language = language;
    begin_language_switch();
    finish_language_switch();
    open();
    // One checked channel puts both button states into the picture.
    click(GRID_ANALOG_ID + 2);
    pump();
    Rect r{};
    GetWindowRect(page_window_, &r);
    EXPECT_TRUE(testsupport::matches_reference_picture(
        language == 1 ? "alarms_manualrecord_en" : "alarms_manualrecord_zh", testsupport::screen_area(r)));
    close();
  }
  // The language is global, so it goes back to English for the tests that follow.
  app_device_info.language = 1;
  begin_language_switch();
  finish_language_switch();
}

TEST_F(ManualRecordTest, LegendPicturesSitLeftOfTheirTexts) {
  for (auto opener : {open_manualrecord, open_manualsnapshot}) {
    open(opener);
    pump();
    const bool record = opener == open_manualrecord;
    const char* section = record ? "manualrecord" : "manualsnapshot";
    const Bitmap* pictures = record ? manualrecord_pictures : manualsnapshot_pictures;
    const int bottom = record ? manualrecord_grid_bottom[1] : manualsnapshot_grid_bottom[1];
    // The picture ends 2 pixels left of the text's x, so its middle lies at x minus the width
    // minus 2 plus half the width. For x 50 and width 20 that is 38.
    const ControlLayout* schedule = layout_item(section, "onoff_schedule");
    ASSERT_NE(pictures[0].width, 0u);
    // The middle of each picture: the schedule swatch green, the manual one the accent.
    const int x = schedule->x - static_cast<int>(pictures[0].width) - 2 + static_cast<int>(pictures[0].width) / 2;
    const int row = std::max<int>(schedule->h, pictures[0].height);
    // Repeats the page's centring and then goes half a picture down. With bottom 100, text 16 and
    // picture 20 the row is 20, y0 is 110 and y1, one row lower, is 130.
    const int y0 = bottom + (row - static_cast<int>(pictures[0].height)) / 2 + static_cast<int>(pictures[0].height) / 2;
    const int y1 = y0 + row;
    EXPECT_EQ(pixel_at(tab_, x, y0), 0x48B870u) << section;
    EXPECT_EQ(pixel_at(tab_, x, y1), 0x2D8CF0u) << section;
  }
}

}  // namespace
