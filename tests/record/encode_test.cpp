// The encoding page opened over the fixture's page: the custom bit rate and
// its range, the list/custom memory, expiry days, WD1, the sub-stream's IP
// channel and the snapshot tab's copies.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/device/device.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"
#include "record/encode_columns.h"
#include "record/encode_page.h"
#include "record/record_fixture.h"

namespace {

// The page is opened in SetUp, with the device as the base fixture leaves it. A test that changes
// device_caps must close and open again, which also refreshes the tab handles.
class EncodeTest : public RecordPageTest {
 protected:
  void SetUp() override {
    RecordPageTest::SetUp();
    open();
  }
  void TearDown() override {
    close();
    RecordPageTest::TearDown();
  }
  void open() {
    page_window_ = open_encodeset(page());
    ASSERT_NE(page_window_, HWND_INVALID);
    pump();
    const HWND sheet = GetDlgItem(page_window_, PAGE_PROPSHEET_ID);
    // Tab 0 is the record tab, 1 the sub-stream and 2 the snapshots.
    for (int i = 0; i < 3; ++i) tabs_[i] = static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_PAGE, i, 0));
  }
  void close() {
    // A test may already have closed the page when TearDown closes it again.
    if (IsWindow(page_window_)) SendMessage(page_window_, MSG_CLOSE_REQUEST, 0, 0);
    pump();
  }
  HWND record() const { return tabs_[0]; }
  // Picks a value in a box and tells the tab, as a choice in the list does.
  static void choose(HWND tab, int id, int value) {
    send_to(tab, id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(value));
    command(tab, id, NOTIFY_CB_SEL_CHANGED);
  }
  static std::string text_of(HWND tab, int id) {
    char text[64] = "";
    GetWindowText(GetDlgItem(tab, id), text, sizeof text);
    return text;
  }
  // The tab is sent the change notice that it gets when a user types, so that it takes note of the
  // new text.
  static void type(HWND tab, int id, const char* text) {
    SetWindowText(GetDlgItem(tab, id), text);
    command(tab, id, NOTIFY_EDIT_CHANGED_SLE);
  }

  // The text a drop-down box shows.
  static std::string shown(HWND tab, int id) {
    char text[64] = "";
    GetWindowText(GetDlgItem(GetDlgItem(tab, id), COMBOBOX_EDIT_ID), text, sizeof text);
    return text;
  }
  // The boxes of each tab that a fresh device fills: column boxes, then the snapshot's.
  std::vector<std::pair<HWND, int>> value_boxes() const {
    std::vector<std::pair<HWND, int>> boxes;
    // Three columns of seven boxes make 21, and the snapshot tab adds two groups of three, 27 in
    // all. The custom rate field is not among them.
    for (auto [tab, base] : {std::pair{record(), NORMAL_COLUMN_BASE}, std::pair{record(), EVENT_COLUMN_BASE},
                             std::pair{tabs_[1], SUB_COLUMN_BASE}})
      for (int offset :
           {COL_STREAM, COL_RESOLUTION, COL_RATE_TYPE, COL_QUALITY, COL_FRAME_RATE, COL_RATE_MODE, COL_RATE_LIST})
        boxes.emplace_back(tab, base + offset);
    for (int first : {SNAPSHOT_NORMAL_FIRST_ID, SNAPSHOT_EVENT_FIRST_ID})
      for (int field = 0; field < 3; ++field) boxes.emplace_back(tabs_[2], first + field);
    return boxes;
  }

  HWND page_window_ = HWND_INVALID;
  HWND tabs_[3]{};
};

TEST_F(EncodeTest, ThreeTabsAndWithoutThePictureFeatureTwo) {
  EXPECT_EQ(SendMessage(GetDlgItem(page_window_, PAGE_PROPSHEET_ID), MSG_PS_GET_PAGE_COUNT, 0, 0), 3);
  EXPECT_EQ(record_tab_channel, 1);
  EXPECT_EQ(text_of(record(), NORMAL_COLUMN_BASE + COL_RANGE), "32~8192(Kbps)") << "the range of 4CIF";
  close();
  // The third tab depends on this feature bit, which counts only when the page is opened again.
  device_caps.features &= ~0x80u;
  open();
  EXPECT_EQ(SendMessage(GetDlgItem(page_window_, PAGE_PROPSHEET_ID), MSG_PS_GET_PAGE_COUNT, 0, 0), 2);
}

TEST_F(EncodeTest, EveryBoxOfAFreshDeviceShowsAValue) {
  // Channel 1 is what the tabs show on opening; 16 makes each of them load another channel's
  // record.
  for (int channel : {1, 16}) {
    choose(record(), ENCODE_CAMERA_ID, channel);
    // The sub-stream's camera box has the column's base as its id, with no offset.
    choose(tabs_[1], SUB_COLUMN_BASE, channel);
    choose(tabs_[2], SNAPSHOT_CAMERA_ID, channel);
    for (auto [tab, id] : value_boxes()) {
      // The value and the shown text are checked apart: a box can hold a current value and still
      // show nothing.
      EXPECT_GE(send_to(tab, id, MSG_CB_GET_CUR_VALUE), 0) << "channel " << channel << ", box " << id;
      EXPECT_NE(shown(tab, id), "") << "channel " << channel << ", box " << id;
    }
  }
  EXPECT_EQ(shown(record(), NORMAL_COLUMN_BASE + COL_STREAM), layout_caption("encodeset", "videostream"));
}

TEST_F(EncodeTest, AppliedValuesAreShownWhenThePageOpensAgain) {
  struct Case {
    int tab;
    int id;
    int value;
  } cases[] = {
      {0, NORMAL_COLUMN_BASE + COL_QUALITY, 4},
      {0, EVENT_COLUMN_BASE + COL_RATE_LIST, 22},
      {0, ENCODE_PRE_ID, 3},
      {1, SUB_COLUMN_BASE + COL_QUALITY, 5},
      {2, SNAPSHOT_NORMAL_FIRST_ID + 1, 40},
      {2, SNAPSHOT_EVENT_FIRST_ID + 2, 3600},
  };
  for (const auto& c : cases) {
    // A box that already stood on the value would pass after reopening even if nothing had been
    // stored.
    ASSERT_NE(send_to(tabs_[c.tab], c.id, MSG_CB_GET_CUR_VALUE), c.value) << c.id << " starts elsewhere";
    choose(tabs_[c.tab], c.id, c.value);
  }
  // Each tab has its own Apply button, so each is pressed in turn, and none may bring up a
  // message.
  for (const HWND tab : tabs_) EXPECT_FALSE(catch_box([&] { command(tab, PAGE_ID_APPLY); }).shown);
  close();
  open();
  for (const auto& c : cases) EXPECT_EQ(send_to(tabs_[c.tab], c.id, MSG_CB_GET_CUR_VALUE), c.value) << c.id;
  // The quality of 4 was applied to camera 1 and must not show up on camera 2.
  choose(record(), ENCODE_CAMERA_ID, 2);
  EXPECT_NE(send_to(record(), NORMAL_COLUMN_BASE + COL_QUALITY, MSG_CB_GET_CUR_VALUE), 4) << "another camera";
}

TEST_F(EncodeTest, ACustomRateIsStoredWithItsFlagAndShownAgain) {
  choose(record(), NORMAL_COLUMN_BASE + COL_RATE_MODE, 1);
  type(record(), NORMAL_CUSTOM_ID, "2048");
  ASSERT_EQ(save_stream_columns(record()), 0);
  // The rate is kept in bits per second with 1024 to the kilobit, and the top bit marks it as
  // custom: 2048 << 10 is 0x200000, and the flag makes it 0x80200000.
  EXPECT_EQ(encode_records[1].main_normal.video_bitrate, 0x80200000u);
  // Filling the column from the record checks the way back: flag to custom mode, and bits to the
  // number typed.
  fill_stream_column(record(), 1, COLUMN_NORMAL);
  EXPECT_EQ(text_of(record(), NORMAL_CUSTOM_ID), "2048");
  EXPECT_EQ(send_to(record(), NORMAL_COLUMN_BASE + COL_RATE_MODE, MSG_CB_GET_CUR_VALUE), 1);
  // The custom field and the rate list take turns; only the one for the current mode may be
  // visible.
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(record(), NORMAL_CUSTOM_ID)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(record(), NORMAL_COLUMN_BASE + COL_RATE_LIST)));
}

TEST_F(EncodeTest, CustomRatesThatAreNotWholeNumbersInTheDevicesRangeAreRefused) {
  // Both ends of the range, 32 and 8192, are accepted. 99999999 shifted left by 10 would not fit
  // in 32 bits, so it has to be refused before it is converted. Letters, an empty field and a
  // leading space are refused too.
  struct Case {
    const char* text;
    bool refused;
  } cases[] = {{"31", true},       {"32", false},  {"8192", false}, {"8193", true},
               {"99999999", true}, {"100a", true}, {"", true},      {" 100", true}};
  choose(record(), NORMAL_COLUMN_BASE + COL_RATE_MODE, 1);
  for (const auto& c : cases) {
    // Cleared for each case, so a refused rate cannot be mistaken for one stored by the case
    // before.
    encode_records[1].main_normal.video_bitrate = 0;
    type(record(), NORMAL_CUSTOM_ID, c.text);
    int result = 0;
    const SeenBox box = catch_box([&] { result = save_stream_columns(record()); });
    EXPECT_EQ(result, c.refused ? -1 : 0) << c.text;
    EXPECT_EQ(box.shown, c.refused) << c.text;
    if (c.refused) {
      EXPECT_EQ(encode_records[1].main_normal.video_bitrate, 0u) << c.text << ": nothing stored";
      // The message has to tell the user the upper limit.
      EXPECT_TRUE(std::any_of(box.texts.begin(), box.texts.end(), [](const std::string& t) {
        return t.find("8192") != std::string::npos;
      })) << c.text;
    }
  }
  type(record(), NORMAL_CUSTOM_ID, "9000");
  catch_box([&] { command(record(), PAGE_ID_APPLY); });
  // The button is enabled by hand, so the last check shows that a refused apply does not turn it
  // off.
  send_to(record(), PAGE_ID_APPLY, MSG_SET_ENABLED, 1);
  const SeenBox box = catch_box([&] { command(record(), PAGE_ID_APPLY); });
  EXPECT_TRUE(box.shown);
  EXPECT_TRUE(enabled(record(), PAGE_ID_APPLY)) << "apply stays";
}

TEST_F(EncodeTest, SwitchingBetweenListAndCustomRemembersTheOtherValue) {
  // List value 23 stands for 2048: on the change to custom, the list's rate is carried into the
  // field as a number.
  choose(record(), NORMAL_COLUMN_BASE + COL_RATE_LIST, 23);
  choose(record(), NORMAL_COLUMN_BASE + COL_RATE_MODE, 1);
  EXPECT_EQ(text_of(record(), NORMAL_CUSTOM_ID), "2048");
  choose(record(), NORMAL_COLUMN_BASE + COL_RATE_MODE, 0);
  // Going back to the list brings the earlier choice back.
  EXPECT_EQ(send_to(record(), NORMAL_COLUMN_BASE + COL_RATE_LIST, MSG_CB_GET_CUR_VALUE), 23);

  // A column that starts on a custom rate goes to "1792" the first time.
  encode_records[2].main_normal.video_bitrate = CUSTOM_BITRATE_FLAG | 1000u << 10;
  encode_records[2].main_normal.resolution = 3;
  encode_records[2].modified = 1;
  choose(record(), ENCODE_CAMERA_ID, 2);
  ASSERT_EQ(record_tab_channel, 2);
  EXPECT_EQ(text_of(record(), NORMAL_CUSTOM_ID), "1000");
  choose(record(), NORMAL_COLUMN_BASE + COL_RATE_MODE, 0);
  EXPECT_EQ(send_to(record(), NORMAL_COLUMN_BASE + COL_RATE_LIST, MSG_CB_GET_CUR_VALUE), 22);
}

TEST_F(EncodeTest, ExpiryDays) {
  // The four outcomes: 61 is refused with a message and the camera stays; 0 brings a message but
  // is stored; a1 is passed over in silence and the old 7 stays; 30 is stored without a message.
  struct Case {
    const char* text;
    const char* message;  // null: no box
    bool goes_on;
    uint32_t stored;
  } cases[] = {
      {"61", "exceedexpired", false, 7},
      {"0", "expiredtime", true, 0},
      {"a1", nullptr, true, 7},
      {"30", nullptr, true, 30},
  };
  for (const auto& c : cases) {
    // A 7 is in none of the texts, so finding it afterwards means that nothing was written.
    encode_records[1].expiry_days = 7;
    type(record(), ENCODE_DAYS_ID, c.text);
    // Changing the camera makes the tab store the expiry days of the camera it leaves. The value
    // and the notice are sent separately here so that only the notice runs under catch_box.
    send_to(record(), ENCODE_CAMERA_ID, MSG_CB_SET_CUR_VALUE, 3);
    const SeenBox box = catch_box([&] { command(record(), ENCODE_CAMERA_ID, NOTIFY_CB_SEL_CHANGED); });
    EXPECT_EQ(box.shown, c.message != nullptr) << c.text;
    if (c.message) {
      EXPECT_TRUE(box.has(layout_caption("encodeset", c.message))) << c.text;
    }
    EXPECT_EQ(record_tab_channel, c.goes_on ? 3 : 1) << c.text;
    // Record 1 is the camera being left, even when the tab now shows camera 3.
    EXPECT_EQ(encode_records[1].expiry_days, c.stored) << c.text;
    if (!c.goes_on) {
      EXPECT_EQ(send_to(record(), ENCODE_CAMERA_ID, MSG_CB_GET_CUR_VALUE), 1) << "the box returns";
      // The user is taken back to the field that has to be corrected.
      EXPECT_EQ(GetFocusChild(record()), GetDlgItem(record(), ENCODE_DAYS_ID));
      int applied = 0;
      // Apply makes the same check and reports the refusal with -1.
      EXPECT_TRUE(catch_box([&] { applied = apply_encodeset_record(record()); }).shown);
      EXPECT_EQ(applied, -1);
    }
    // An empty field does not hold back the change of camera, so the next case starts on camera 1
    // again.
    type(record(), ENCODE_DAYS_ID, "");
    choose(record(), ENCODE_CAMERA_ID, 1);
    ASSERT_EQ(record_tab_channel, 1);
  }
}

TEST_F(EncodeTest, UncheckingWd1OnTheWd1ResolutionFallsBackToTheFirstEntry) {
  // The resolutions the device supports are read when the page is opened, so it is closed before
  // they change.
  close();
  device_caps.main_stream_resolutions |= 0x100;  // channels support WD1
  open();
  // The box must be checked before the WD1 resolution can be chosen; the assertion below makes
  // sure that the choice took, or the fallback would prove nothing.
  send_to(record(), ENCODE_WD1_ID, MSG_BTN_SET_CHECK, 1);
  command(record(), ENCODE_WD1_ID);
  choose(record(), NORMAL_COLUMN_BASE + COL_RESOLUTION, WD1_RESOLUTION);
  ASSERT_EQ(send_to(record(), NORMAL_COLUMN_BASE + COL_RESOLUTION, MSG_CB_GET_CUR_VALUE), WD1_RESOLUTION);
  send_to(record(), ENCODE_WD1_ID, MSG_BTN_SET_CHECK, 0);
  command(record(), ENCODE_WD1_ID);
  EXPECT_NE(send_to(record(), NORMAL_COLUMN_BASE + COL_RESOLUTION, MSG_CB_GET_CUR_VALUE), WD1_RESOLUTION);
  // Unchecking takes the chosen entry out of the list, so the box must move to an entry that is
  // still there.
  EXPECT_EQ(send_to(record(), NORMAL_COLUMN_BASE + COL_RESOLUTION, MSG_CB_GET_CUR_VALUE), 3) << "the list's first";
  // The frame rates depend on the resolution, so their list must not be left empty after the
  // fallback.
  EXPECT_GT(send_to(record(), NORMAL_COLUMN_BASE + COL_FRAME_RATE, MSG_CB_GET_COUNT), 0);
}

TEST_F(EncodeTest, TheSubStreamRefusesTheIpChannel) {
  const HWND sub = tabs_[1];
  // The entry is added by hand so that channel 17 can be chosen and the refusal itself is reached.
  SendMessage(GetDlgItem(sub, SUB_COLUMN_BASE), MSG_CB_ADD_STRING, 17, reinterpret_cast<LPARAM>("IP"));
  send_to(sub, SUB_COLUMN_BASE, MSG_CB_SET_CUR_VALUE, 17);
  const SeenBox box = catch_box([&] { command(sub, SUB_COLUMN_BASE, NOTIFY_CB_SEL_CHANGED); });
  EXPECT_TRUE(box.has(layout_caption("commons", "chan_not_sup")));
  // Both the box and the tab's channel must be back on 1, or later edits would go to a channel the
  // box does not show.
  EXPECT_EQ(send_to(sub, SUB_COLUMN_BASE, MSG_CB_GET_CUR_VALUE), 1);
  EXPECT_EQ(sub_tab_channel, 1);
}

TEST_F(EncodeTest, SnapshotCopiesStayOnTheCopiedChannels) {
  const HWND snap = tabs_[2];
  choose(snap, SNAPSHOT_NORMAL_FIRST_ID + 1, 60);
  choose(snap, SNAPSHOT_NORMAL_FIRST_ID + 2, 86400);
  choose(snap, SNAPSHOT_EVENT_FIRST_ID + 2, 3600);
  // Bit 0 is channel 1, so 0b110 leaves out the channel being copied from.
  copy_choosing(0b110, [&] { command(snap, ENCODE_COPY_ID); });  // channels 2 and 3
  // The copy also stores what was chosen on the source channel, although Apply was not pressed.
  EXPECT_EQ(snapshot_records[1].normal.interval, 86400u);
  // Channel 2 is checked through the boxes, which also covers turning the stored seconds back into
  // a choice; channel 3 is checked in its record.
  choose(snap, SNAPSHOT_CAMERA_ID, 2);
  EXPECT_EQ(snapshot_tab_channel, 2);
  EXPECT_EQ(send_to(snap, SNAPSHOT_NORMAL_FIRST_ID + 1, MSG_CB_GET_CUR_VALUE), 60);
  EXPECT_EQ(send_to(snap, SNAPSHOT_NORMAL_FIRST_ID + 2, MSG_CB_GET_CUR_VALUE), 86400) << "24 hours round-trip";
  EXPECT_EQ(send_to(snap, SNAPSHOT_EVENT_FIRST_ID + 2, MSG_CB_GET_CUR_VALUE), 3600);
  EXPECT_EQ(snapshot_records[3].normal.interval, 86400u);
  // The records are indexed by channel number, so this is channel 4, the first one after those
  // copied to.
  EXPECT_EQ(snapshot_records[4].modified, 0u) << "a channel not chosen is left alone";
  EXPECT_EQ(snapshot_records[4].normal.interval, 0u);
}

}  // namespace
