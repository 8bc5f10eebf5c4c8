// The channel grid on a page, channel masks and channel names.
#include "core/pages/channel_grid.h"

#include <gtest/gtest.h>

#include "app/recording_control.h"
#include "app/sample_page.h"
#include "appsupport/app_fixture.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/rights.h"
#include "lumgui/combobox.h"
#include "lumgui/listview.h"

namespace {

// Reads the grid's buttons back from the test page by id. The logins and the user table are
// globals that outlast a page, so TearDown resets them.
class ChannelGridTest : public AppGuiTest {
 protected:
  void TearDown() override {
    set_user_table_override(nullptr);
    output_user_index = {0, 0};
    AppGuiTest::TearDown();
  }
  // The ids of the grid's buttons that exist, in id order.
  std::vector<int> buttons() const {
    std::vector<int> found;
    // Relies on the two toggles, the analog buttons and the IP buttons having ids in one run. It
    // looks one past the first IP button, so a second camera's button would be noticed.
    for (int id = GRID_ALL_ANALOG_ID; id <= GRID_IP_ID + 1; ++id)
      if (GetDlgItem(page(), id)) found.push_back(id);
    return found;
  }
  // Gives a button's place relative to the page: the page's client origin in screen coordinates is
  // taken off each edge.
  Rect place(int id) const {
    Rect r{};
    GetWindowRect(GetDlgItem(page(), id), &r);
    int x = 0, y = 0;
    ClientToScreen(page(), &x, &y);
    return Rect{r.left - x, r.top - y, r.right - x, r.bottom - y};
  }
  int check(int id) const { return static_cast<int>(SendMessage(GetDlgItem(page(), id), MSG_BTN_GET_CHECK, 0, 0)); }
  bool visible(int id) const { return IsWindowVisible(GetDlgItem(page(), id)); }
};

TEST_F(ChannelGridTest, KindOneShowsOnlyTheUsersChannels) {
  UserRecord users[USER_COUNT];
  get_user_table(users);
  users[3].rights = RIGHT_LOCAL_PLAYBACK;
  users[3].local_playback_channels = 0b10010;  // channels 2 and 5
  set_user_table_override(users);
  // The rights that count are those of the user logged in on the output, so user 3 is put on the
  // current one before the grid is built.
  set_output_login(-1, 3, current_output);
  const int bottom = build_sample_page(page(), 1);
  // Button ids stay tied to the channel number, whichever channels are left out. The IP toggle
  // exists in this kind too and is only hidden.
  EXPECT_EQ(buttons(), (std::vector<int>{GRID_ALL_ANALOG_ID, GRID_ALL_IP_ID, GRID_ANALOG_ID + 1, GRID_ANALOG_ID + 4}));
  EXPECT_EQ(GetWindowCaption(GetDlgItem(page(), GRID_ANALOG_ID + 1)), std::string("A2"));
  EXPECT_EQ(GetWindowCaption(GetDlgItem(page(), GRID_ANALOG_ID + 4)), std::string("A5"));
  const Rect a2 = place(GRID_ANALOG_ID + 1), a5 = place(GRID_ANALOG_ID + 4);
  // Left-out channels leave no gap: A5 moves up to the place right beside A2, 56 further on in the
  // same row.
  EXPECT_EQ(a2.left, 20);
  EXPECT_EQ(a5.left, 76) << "the second column";
  EXPECT_EQ(a2.top, 120);
  EXPECT_EQ(a5.top, 120);
  EXPECT_FALSE(visible(GRID_ALL_IP_ID)) << "kind 1 has no IP button";
  EXPECT_EQ(bottom, 148);
}

TEST_F(ChannelGridTest, KindZeroEndsWithTheIpRowBelowTheAnalogRows) {
  const int bottom = build_sample_page(page());
  // Two toggles, sixteen analog channels and one IP camera.
  EXPECT_EQ(buttons().size(), 2u + 16u + 1u);
  const Rect last = place(GRID_ANALOG_ID + 15), d1 = place(GRID_IP_ID), toggle = place(GRID_ALL_IP_ID);
  EXPECT_EQ(last.top, 148);
  // The IP camera starts a row of its own, 8 below the last analog button.
  EXPECT_EQ(d1.top, last.bottom + 8);
  EXPECT_EQ(d1.left, 20);
  EXPECT_EQ(toggle.top, d1.top);
  EXPECT_EQ(toggle.left, 100);
  EXPECT_EQ(GetWindowCaption(GetDlgItem(page(), GRID_IP_ID)), std::string("D1"));
  EXPECT_EQ(bottom, d1.bottom);
  EXPECT_TRUE(visible(GRID_ALL_IP_ID));

  channel_grid_desc missing{"coresample", nullptr, page(), nullptr, "chan_area", 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(create_channel_grid(&missing), -1) << "no per-row count";
  // With the per-row count now given, the missing area key is the only reason left for the
  // refusal.
  missing.per_row = 4;
  missing.area_key = nullptr;
  EXPECT_EQ(create_channel_grid(&missing), -1);
}

TEST_F(ChannelGridTest, MasksCheckTheButtonsAndTheToggles) {
  build_sample_page(page());
  // Bits 0 to 15 are the analog channels and bit 16 the first IP camera. A toggle is checked only
  // when every button of its group is, so clearing bit 6 below also clears the analog one.
  channel_grid_set_mask(page(), 0xFFFF);
  EXPECT_EQ(check(GRID_ALL_ANALOG_ID), 1);
  EXPECT_EQ(check(GRID_IP_ID), 0);
  EXPECT_EQ(get_channel_grid_mask(page(), 0), 0xFFFFu);
  channel_grid_set_mask(page(), 0xFFFF & ~(1u << 6));
  EXPECT_EQ(check(GRID_ALL_ANALOG_ID), 0);
  EXPECT_EQ(check(GRID_ANALOG_ID + 6), 0);
  // There is one IP camera, so its single bit is enough to check the IP toggle.
  channel_grid_set_mask(page(), uint64_t{1} << 16 | 0b101);
  EXPECT_EQ(check(GRID_IP_ID), 1);
  EXPECT_EQ(check(GRID_ALL_IP_ID), 1);
  EXPECT_EQ(get_channel_grid_mask(page(), 0), (uint64_t{1} << 16) | 0b101);

  channel_grid_set_checks(page(), 0, 0);
  EXPECT_EQ(get_channel_grid_mask(page(), 0), 0u);
  SendMessage(GetDlgItem(page(), GRID_ALL_ANALOG_ID), MSG_BTN_SET_CHECK, 1, 0);
  // The high word carries the notification code and the low word the id. Code 1 is not a click, so
  // the call returns 1 and changes nothing; the bare id below has code 0 and returns 0.
  EXPECT_EQ(channel_grid_set_all(0x00010000u | GRID_ALL_ANALOG_ID, page(), 0), 1);
  EXPECT_EQ(get_channel_grid_mask(page(), 0), 0u) << "a notification other than a click";
  EXPECT_EQ(channel_grid_set_all(GRID_ALL_ANALOG_ID, page(), 0), 0);
  EXPECT_EQ(get_channel_grid_mask(page(), 0), 0xFFFFu);
  SendMessage(GetDlgItem(page(), GRID_ANALOG_ID + 2), MSG_BTN_SET_CHECK, 0, 0);
  // The handler reads the button's current state, so it has to be unchecked before the call.
  channel_grid_on_click(0, page(), GRID_ANALOG_ID + 2);
  EXPECT_EQ(check(GRID_ALL_ANALOG_ID), 0);
  // Channel 4 is still checked from the toggle above, so clicking it must not clear the toggle set
  // here by hand.
  SendMessage(GetDlgItem(page(), GRID_ALL_ANALOG_ID), MSG_BTN_SET_CHECK, 1, 0);
  channel_grid_on_click(0, page(), GRID_ANALOG_ID + 3);
  EXPECT_EQ(check(GRID_ALL_ANALOG_ID), 1) << "a checked button changes nothing";
}

TEST_F(ChannelGridTest, EnablingTheGrid) {
  build_sample_page(page());
  // Enables the analog half only: the IP button and the IP toggle stay disabled until the whole
  // grid is enabled.
  channel_grid_enable_analog(page());
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page(), GRID_ANALOG_ID)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page(), GRID_IP_ID)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(page(), GRID_ALL_IP_ID)));
  channel_grid_enable(page());
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page(), GRID_IP_ID)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(page(), GRID_ALL_ANALOG_ID)));
}

// Needs no window, so it does without the fixture and prepares the device and removes the services
// itself.
TEST(ChannelNamesTest, NamesAndRanges) {
  prepare_simulated_device();
  char text[64];
  // Channels count from 1. Number 0 gives -2, which sets it apart from the -1 for a null buffer.
  EXPECT_EQ(channel_name(0, text, sizeof text), -2);
  EXPECT_EQ(channel_name(17, text, sizeof text), 0);
  EXPECT_STREQ(text, "D1");
  channel_name(16, text, sizeof text);
  EXPECT_STREQ(text, "A16");
  EXPECT_EQ(channel_name(3, nullptr, 8), -1);
  // Room for one character and the terminator, so A12 is cut to A.
  char tiny[2];
  channel_name(12, tiny, sizeof tiny);
  EXPECT_STREQ(tiny, "A");

  // Neighbouring channels are joined into a range, and two are enough for it. Bits 0, 1, 2, 4 and
  // 16 give A1~A3 A5 D1, while A1 and A16 stay apart.
  struct Case {
    uint64_t mask;
    const char* text;
  } cases[] = {{0b10111 | uint64_t{1} << 16, "A1~A3 A5 D1 "},
               {0, ""},
               {0xFFFF, "A1~A16 "},
               {uint64_t{3} << 16, "D1~D2 "},
               {0b1000000000000001, "A1 A16 "}};
  for (const Case& c : cases) {
    EXPECT_EQ(format_channel_ranges(text, sizeof text, c.mask), 0);
    EXPECT_STREQ(text, c.text) << std::hex << c.mask;
  }
  // Five characters and the terminator fit, so the text stops right after the first range.
  char small[6];
  format_channel_ranges(small, sizeof small, 0b10111);
  EXPECT_STREQ(small, "A1~A3");
  EXPECT_EQ(format_channel_ranges(nullptr, 4, 1), -1);
  InstallAppServices(nullptr);
}

TEST_F(ChannelGridTest, CameraListsAndCheckedRows) {
  // The recorder class must exist before windows of it are created. Each one gets a pointer to its
  // Recorder as the creation parameter and notes the messages it is sent there.
  register_recorder_class();
  Recorder combo, list;
  CreateWindowEx("recorder", "", STYLE_CHILD, 0, 40, 0, 0, 10, 10, page(), reinterpret_cast<LPARAM>(&combo));
  EXPECT_EQ(fill_camera_combobox(page(), 40, 11), 1);
  // One reset, sixteen analog channels and one IP camera. Each entry carries its channel number in
  // wParam, so the camera after the sixteen is 17.
  ASSERT_EQ(combo.messages.size(), 1u + 16u + 1u);
  EXPECT_EQ(combo.messages[0].message, MSG_CB_RESET_CONTENT);
  EXPECT_EQ(combo.messages[1].text, "Analog 1");
  EXPECT_EQ(combo.messages[1].wParam, 1u);
  EXPECT_EQ(combo.messages.back().message, MSG_CB_ADD_STRING_STATE8);
  EXPECT_EQ(combo.messages.back().text, "IP Camera 1");
  EXPECT_EQ(combo.messages.back().wParam, 17u);

  CreateWindowEx("recorder", "", STYLE_CHILD, 0, 41, 0, 0, 10, 10, page(), reinterpret_cast<LPARAM>(&list));
  // Rows are checked beyond the number of alarm outputs and inputs, and their positions differ
  // from their row numbers, so the three functions give different masks.
  list.checked_rows = {0, 3, 15, 17};
  list.positions = {{0, 5}, {3, 9}, {15, 2}, {17, 40}};
  // Preset to a value that is not expected back, so an output left unwritten would show.
  uint64_t first = 9, second = 9, mask = 9;
  get_checked_alarmout_mask(&first, &second, &mask, GetDlgItem(page(), 41));
  EXPECT_EQ(first, 0u);
  EXPECT_EQ(mask, 0b1001u) << "four alarm outputs";
  get_checked_alarmin_mask(&first, &second, &mask, GetDlgItem(page(), 41));
  // Rows 0, 3 and 15 give bits 0, 3 and 15, while row 17 lies beyond the inputs and is dropped.
  EXPECT_EQ(mask, 0b1000000000001001u);
  // This mask is built from the positions, not the rows: 5, 9, 2 and 40. The last needs the 64-bit
  // shift.
  EXPECT_EQ(get_checked_items_mask(GetDlgItem(page(), 41)),
            (uint64_t{1} << 5) | (1u << 9) | (1u << 2) | (uint64_t{1} << 40));
}

}  // namespace
