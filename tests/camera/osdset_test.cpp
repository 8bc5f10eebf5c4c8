// The OSD settings page: the format lists the device offers, the show-date
// rows, the week kept while the date is off, the copy keeping the target
// names, the bounded name, the hidden position lists and the name error;
// and the position boxes: placement, the clamp at the area's bottom, the
// grid of converted positions, an untouched coordinate and a release
// outside the client.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "camera/camera_page_frame.h"
#include "camera/osdset_page.h"
#include "camera_fixture.h"
#include "core/device/device.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"

namespace {

// Drives the OSD settings page by window messages and checks its controls, its working record and
// the settings that Apply stores. A test edits a control or drags a box, save_osdset reads the
// page into osdset_working, and Apply puts the result in stored_settings. To show a chosen record,
// a test fills the channel's entry in osdset_slots, marks it dirty and reloads. The position tests
// write osdset_working directly and then place the two boxes again, because their rectangles are
// kept apart from the record.
class OsdsetTest : public CameraPageTest {
 protected:
  void SetUp() override {
    CameraPageTest::SetUp();
    tab_ = open(open_osdset);
    // A fatal failure in SetUp makes googletest skip the test body, so no test sends messages to
    // an invalid tab.
    ASSERT_NE(tab_, HWND_INVALID);
  }
  // Asks the box for its row count and then for each row's text. The message carries no buffer
  // size, so a row has to fit 128 bytes with its terminator. The buffer is zeroed for each row, so
  // a row that answers nothing gives an empty string and not the text before it.
  std::vector<std::string> list_texts(int id) const {
    std::vector<std::string> texts;
    const auto count = static_cast<int>(send_to(tab_, id, MSG_CB_GET_COUNT));
    for (int i = 0; i < count; ++i) {
      char text[128] = {};
      send_to(tab_, id, MSG_CB_GET_TEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      texts.emplace_back(text);
    }
    return texts;
  }
  static std::vector<std::string> captions(std::initializer_list<const char*> keys) {
    std::vector<std::string> texts;
    for (const char* key : keys) texts.emplace_back(layout_caption("osdset", key));
    return texts;
  }
  void reload(int channel) { load_osdset_channel(tab_, channel); }
  // Reads the whole record, changes one field and writes it all back, so the other device values
  // stay as they were. Callers reload the page afterwards to see the effect.
  void set_language(int language) {
    DeviceInfo info{};
    get_device_info(&info);
    info.language = language;
    set_device_info(&info);
  }
  void click(int id) { command(tab_, id, NOTIFY_BTN_CLICKED); }
  void set_name(const char* text) {
    send_to(tab_, OSDSET_NAME_ID, MSG_REPLACE_TEXT, 0, reinterpret_cast<LPARAM>(text));
  }
  // Setting the box and sending the selection notification together stand for a user's pick.
  void choose_camera(int channel) {
    send_to(tab_, OSDSET_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(channel));
    command(tab_, OSDSET_CAMERA_ID, NOTIFY_CB_SEL_CHANGED);
  }
  Rect live() const {
    Rect box{};
    osd_live_box(tab_, &box);
    return box;
  }
  void press(int x, int y) { SendMessage(tab_, MSG_LEFT_BUTTON_PRESSED, 0, point(x, y)); }
  void move(int x, int y) { SendMessage(tab_, MSG_POINTER_MOVED, 0, point(x, y)); }
  void release(int x, int y) { SendMessage(tab_, MSG_LEFT_BUTTON_RELEASED, 0, point(x, y)); }
  // osd_of fills a local copy here, so set_osd has to write it back. Both boxes are then placed
  // again; without that their rectangles would still show the former positions.
  void store_positions(uint16_t name_x, uint16_t name_y, uint16_t time_x, uint16_t time_y) {
    osd_section osd = osd_of(osdset_working);
    osd.name_x = name_x;
    osd.name_y = name_y;
    osd.time_x = time_x;
    osd.time_y = time_y;
    set_osd(osdset_working, osd);
    place_name_osd_box(osdset_working, tab_);
    place_time_osd_box(osdset_working, tab_);
  }
  HWND tab_ = HWND_INVALID;
};

TEST_F(OsdsetTest, DateTypesFollowTheDeviceLanguageAndTheAttributeItsMask) {
  struct Case {
    int language;
    std::vector<std::string> dates;
  };
  const Case cases[] = {
      {2, captions({"osdype0", "osdype1", "osdype2", "osdype3", "osdype4", "osdype5"})},
      {3, captions({"osdype0", "osdype1", "osdype2", "osdype3", "osdype4", "osdype5"})},
      {1, captions({"osdype0", "osdype1", "osdype2"})},
      {31, captions({"osdype0", "osdype1", "osdype2"})},
  };
  // Each reload must rebuild the list from nothing: one that only appended would show more than
  // six rows by the second case.
  for (const Case& c : cases) {
    set_language(c.language);
    reload(1);
    EXPECT_EQ(list_texts(OSDSET_DATE_TYPE_ID), c.dates) << c.language;
  }
  // Mask 5 has bits 0 and 2 set, hence two rows.
  EXPECT_EQ(list_texts(OSDSET_ATTRIBUTE_ID), captions({"osdattrib2", "osdattrib4"})) << "mask 5";
  EXPECT_EQ(list_texts(OSDSET_TIME_TYPE_ID), captions({"hour_type0", "hour_type1"}));
}

// The device's default record stores mode 0, which mask 5 does not offer:
// the box shows the first mode it offers, and that is what Apply stores.
TEST_F(OsdsetTest, TheModeBoxShowsAnOfferedModeAndApplyStoresWhatItShows) {
  struct Case {
    int stored;
    const char* shown;
    int committed;
  };
  // Modes 2 and 4 are offered. A stored 4 is therefore kept, while 0 and 3 fall back to 2, both on
  // screen and in what is stored.
  const Case cases[] = {{0, "osdattrib2", 2}, {4, "osdattrib4", 4}, {3, "osdattrib2", 2}};
  for (const Case& c : cases) {
    osdset_slots[0].settings = osdset_working;
    osd_section osd = osd_of(osdset_working);
    osd.attribute = static_cast<uint8_t>(c.stored);
    set_osd(osdset_slots[0].settings, osd);
    // Channel 1 uses slot 0. With the slot marked dirty, the reload shows the record put there.
    osdset_slots[0].dirty = 1;
    reload(1);
    char shown[64] = {};
    GetWindowText(GetDlgItem(tab_, OSDSET_ATTRIBUTE_ID), shown, sizeof shown);
    EXPECT_EQ(std::string(shown), layout_caption("osdset", c.shown)) << c.stored;
    // Emptied in each round, so that front() is the record of this Apply and not of an earlier
    // case.
    stored_settings.clear();
    command(tab_, PAGE_ID_APPLY);
    ASSERT_FALSE(stored_settings.empty());
    EXPECT_EQ(osd_of(stored_settings.front().settings).attribute, c.committed) << c.stored;
  }
}

TEST_F(OsdsetTest, ShowDateGatesWeekAndTypesAndTheStoredWeekSurvives) {
  osd_section osd = osd_of(osdset_working);
  osd.show_date = 1;
  osd.show_week = 1;
  osdset_slots[0].settings = osdset_working;
  set_osd(osdset_slots[0].settings, osd);
  osdset_slots[0].dirty = 1;
  reload(1);
  ASSERT_TRUE(enabled(tab_, OSDSET_SHOW_WEEK_ID));
  // Control and record now disagree on purpose: a save that read the tick would store 0, one that
  // keeps the record leaves 1.
  send_to(tab_, OSDSET_SHOW_WEEK_ID, MSG_BTN_SET_CHECK, 0);  // shown unticked, stored ticked
  send_to(tab_, OSDSET_SHOW_DATE_ID, MSG_BTN_SET_CHECK, 0);
  // The tick was set by message, so the click notification is sent as well to make the page enable
  // or disable the dependent rows.
  click(OSDSET_SHOW_DATE_ID);
  for (int id : {OSDSET_SHOW_WEEK_ID, OSDSET_DATE_TYPE_ID, OSDSET_TIME_TYPE_ID}) {
    EXPECT_FALSE(enabled(tab_, id)) << id;
    EXPECT_FALSE(enabled(tab_, id + LABEL_ID_OFFSET)) << id;
  }
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
  save_osdset(tab_, 1);
  EXPECT_EQ(osd_of(osdset_working).show_date, 0);
  EXPECT_EQ(osd_of(osdset_working).show_week, 1) << "reading with the date off keeps the week";

  // Ticking the date again has to refill the week box from the record, since the box itself was
  // last set to unticked.
  send_to(tab_, OSDSET_SHOW_DATE_ID, MSG_BTN_SET_CHECK, 1);
  click(OSDSET_SHOW_DATE_ID);
  EXPECT_TRUE(enabled(tab_, OSDSET_SHOW_WEEK_ID));
  EXPECT_EQ(send_to(tab_, OSDSET_SHOW_WEEK_ID, MSG_BTN_GET_CHECK), 1) << "the stored week comes back";
  EXPECT_TRUE(enabled(tab_, OSDSET_DATE_TYPE_ID));
  EXPECT_TRUE(enabled(tab_, OSDSET_TIME_TYPE_ID));
}

TEST_F(OsdsetTest, CopyKeepsTheTargetsNamesAndApplyCommitsTheEditedName) {
  set_name("Gate");
  send_to(tab_, OSDSET_SHOW_NAME_ID, MSG_BTN_SET_CHECK, 1);
  // Bit n stands for channel n + 1, so 0b110 picks channels 2 and 3 as targets.
  copy_choosing(0b110, [&] { command(tab_, CAMERA_COPY_ID); });
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
  command(tab_, PAGE_ID_APPLY);
  EXPECT_FALSE(enabled(tab_, PAGE_ID_APPLY));
  // The edited channel and its two targets, stored in channel order.
  ASSERT_EQ(stored_settings.size(), 3u);
  EXPECT_EQ(stored_settings[0].channel, 1);
  EXPECT_STREQ(stored_settings[0].settings.name, "Gate");
  for (size_t i = 1; i < 3; ++i) {
    const int channel = static_cast<int>(i) + 1;
    EXPECT_EQ(stored_settings[i].channel, channel);
    EXPECT_EQ(std::string(stored_settings[i].settings.name), "Channel" + std::to_string(channel));
    EXPECT_EQ(osd_of(stored_settings[i].settings).show_name, 1);
  }
  for (const osdset_slot& slot : osdset_slots) EXPECT_FALSE(slot.dirty);
}

TEST_F(OsdsetTest, AThirtyTwoCharacterNameStaysBounded) {
  const std::string full(OSD_NAME_BYTES, 'N');
  // 32 characters plus the 8 of "overflow" make 40, of which the field may keep 32.
  set_name((full + "overflow").c_str());
  char shown[64] = {};
  GetWindowText(GetDlgItem(tab_, OSDSET_NAME_ID), shown, sizeof shown);
  EXPECT_EQ(std::string(shown), full) << "the field stops at 32";
  save_osdset(tab_, 1);
  // A full name leaves no room for a terminator, so the bytes are compared by length and not as a
  // C string.
  EXPECT_EQ(std::memcmp(osdset_working.name, full.data(), OSD_NAME_BYTES), 0) << "all 32 bytes, no terminator";
  EXPECT_EQ(osd_of(osdset_working).attribute, 2) << "the byte after the name holds the mode shown, nothing of the name";
  // Going to camera 2 and back makes the page load the full name into the field again.
  choose_camera(2);
  choose_camera(1);
  GetWindowText(GetDlgItem(tab_, OSDSET_NAME_ID), shown, sizeof shown);
  EXPECT_EQ(std::string(shown), full) << "read back without running past the name";
  command(tab_, PAGE_ID_APPLY);
  ASSERT_FALSE(stored_settings.empty());
  EXPECT_EQ(std::string(stored_settings[0].settings.name, OSD_NAME_BYTES), full);
}

TEST_F(OsdsetTest, BothPositionListsHiddenAndABadNameFocusesTheField) {
  EXPECT_FALSE(visible(tab_, OSDSET_TIME_POSITION_ID));
  EXPECT_FALSE(visible(tab_, OSDSET_NAME_POSITION_ID));
  EXPECT_FALSE(visible(tab_, OSDSET_NAME_POSITION_ID + LABEL_ID_OFFSET));
  const std::vector<std::string> texts = catch_box([&] { show_osdset_error(tab_, 0x200005); });
  ASSERT_FALSE(texts.empty());
  bool named = false;
  // The caption is searched for inside each text, because the message may say more than the
  // field's name.
  for (const std::string& text : texts)
    if (text.find(layout_caption("osdset", "camname")) != std::string::npos) named = true;
  EXPECT_TRUE(named);
  EXPECT_EQ(GetFocusChild(tab_), GetDlgItem(tab_, OSDSET_NAME_ID));
}

TEST_F(OsdsetTest, AStoredPositionPlacesTheBoxOnTheLiveBox) {
  const Rect box = live();
  // The pixel numbers below hold for a live box of 336 by 240 only.
  ASSERT_EQ(box.right - box.left, 336);
  ASSERT_EQ(box.bottom - box.top, 240);
  // Stored positions span 704 by 576, so 352 * 336 / 704 = 168 and 288 * 240 / 576 = 120. The
  // height of 32 units becomes 32 * 240 / 576 = 13 after truncation.
  store_positions(352, 288, 0, 0);
  EXPECT_EQ(osd_name_box.rect.left, box.left + 168);
  EXPECT_EQ(osd_name_box.rect.top, box.top + 120);
  EXPECT_EQ(osd_name_box.rect.bottom - osd_name_box.rect.top, 13);
  EXPECT_GE(osd_name_box.rect.right - osd_name_box.rect.left, 16);
}

TEST_F(OsdsetTest, ADragBelowStopsAtTheAreaBottomAndConvertsToTheGrid) {
  const Rect box = live();
  store_positions(352, 288, 0, 0);
  const int x = osd_name_box.rect.left + 4, y = osd_name_box.rect.top + 4;
  press(x, y);
  ASSERT_EQ(osd_name_box.held, 1);
  // The box was grabbed 4 rows below its top, so this pointer would put the top 6 rows above the
  // area's bottom. A box 13 high would stick out, which brings the clamp into play.
  move(x + 10, box.bottom - 2);
  const int h = 32 * 240 / 576;
  // The top is rounded up to an even row while the bottom stays on the edge. With a bottom of 300,
  // 287 becomes 288 and the box is 12 high.
  EXPECT_EQ(osd_name_box.rect.top, ((box.bottom - h) + 1) & ~1);
  EXPECT_EQ(osd_name_box.rect.bottom, box.bottom);
  release(x + 10, box.bottom - 2);
  EXPECT_EQ(osd_name_box.held, 0);
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
  save_osdset(tab_, 1);
  const osd_section osd = osd_of(osdset_working);
  EXPECT_EQ(osd.name_x % 16, 0);
  EXPECT_EQ(osd.name_y % 16, 0);
  EXPECT_GT(osd.name_y, 288);
}

TEST_F(OsdsetTest, AHorizontalDragKeepsTheStoredYExactly) {
  store_positions(96, 50, 0, 0);  // its top falls on an even row, so the box does not snap
  const int x = osd_name_box.rect.left + 2, y = osd_name_box.rect.top + 2;
  press(x, y);
  // 40 live pixels are about 84 stored units, several grid steps of 16, so the stored X has to
  // change.
  move(x + 40, y);
  release(x + 40, y);
  save_osdset(tab_, 1);
  const osd_section osd = osd_of(osdset_working);
  // 50 * 240 / 576 gives row 20, and row 20 converts back to 48. An exact 50 shows that a
  // coordinate the drag left alone is not recomputed.
  EXPECT_EQ(osd.name_y, 50) << "not a multiple of 16, yet untouched";
  EXPECT_NE(osd.name_x, 96);
  EXPECT_EQ(osd.name_x % 16, 0);
}

TEST_F(OsdsetTest, AReleaseOutsideTheClientEndsTheDragAndTheTimeBoxGoesFirst) {
  // Both boxes start at the same corner, so the press falls where they overlap.
  store_positions(0, 0, 0, 0);
  const int x = osd_time_box.rect.left + 2, y = osd_time_box.rect.top + 2;
  press(x, y);
  EXPECT_EQ(osd_time_box.held, 1) << "the time box is grabbed before the name box under it";
  EXPECT_EQ(osd_name_box.held, 0);
  // The release reaches the page window as a frame message and not the tab, and it must still let
  // go of the box.
  SendMessage(page_window_, MSG_FRAME_LEFT_RELEASED, 0, point(2000, 2000));
  EXPECT_EQ(osd_time_box.held, 0);
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
}

}  // namespace
