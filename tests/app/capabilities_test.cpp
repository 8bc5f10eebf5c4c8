// Choice lists and answers built from the capability record's defaults.
#include "core/device/capabilities.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "appsupport/app_fixture.h"
#include "core/device/device.h"

namespace {

using Items = std::vector<std::pair<int, std::string>>;

// The used slots; every slot after the first unused one must be unused too.
Items used(const cap_item* list, int slots) {
  Items items;
  int i = 0;
  // An id of -1 marks an unused slot, and the list ends at the first one or at the given number of
  // slots.
  for (; i < slots && list[i].id != -1; ++i) items.emplace_back(list[i].id, list[i].name);
  for (; i < slots; ++i) EXPECT_TRUE(list[i].id == -1 && list[i].name[0] == '\0') << "slot " << i;
  return items;
}

// Drops the names and keeps the list's order, so the comparisons below check the order as well.
std::vector<int> ids(const Items& items) {
  std::vector<int> found;
  for (const auto& item : items) found.push_back(item.first);
  return found;
}

// Each test starts from a freshly prepared simulated device, so changes to device_caps in one test
// do not reach the next.
class CapabilitiesTest : public ::testing::Test {
 protected:
  void SetUp() override { prepare_simulated_device(); }
  void TearDown() override { InstallAppServices(nullptr); }
};

TEST_F(CapabilitiesTest, OutputResolutionsOfBothIdSchemes) {
  cap_item list[16];
  ASSERT_EQ(list_device_vga_resolutions(list), 0);
  // The expected order is that of the list, not of the ids: 107 stands before 105 and 116 before
  // 111.
  EXPECT_EQ(used(list, 16), (Items{{103, "1024*768/60HZ"},
                                   {107, "1280*720/60HZ"},
                                   {105, "1280*1024/60HZ"},
                                   {116, "1600*1200/60HZ"},
                                   {111, "1920*1080/60HZ(1080P)"}}));
  ASSERT_EQ(list_device_hdmi_resolutions(list), 0);
  EXPECT_EQ(used(list, 16), (Items{{103, "1024*768/60HZ"},
                                   {107, "1280*720/60HZ"},
                                   {105, "1280*1024/60HZ"},
                                   {116, "1600*1200/60HZ"},
                                   {112, "1920*1080/50HZ(1080P)"},
                                   {111, "1920*1080/60HZ(1080P)"}}));

  // Device class 1 switches to the other set of ids. The VGA list still has five entries, while
  // the HDMI list shrinks from six to four.
  device_caps.device_class = 1;
  list_device_vga_resolutions(list);
  EXPECT_EQ(ids(used(list, 16)), (std::vector<int>{3, 6, 5, 9, 8}));
  list_device_hdmi_resolutions(list);
  EXPECT_EQ(ids(used(list, 16)), (std::vector<int>{10, 11, 12, 15}));

  // Every VGA and HDMI row of the first scheme carries an id of its own.
  device_caps.vga_resolution_mask = 0x1FFF;
  device_caps.hdmi_resolution_mask = 0xFFF;
  for (auto lister : {list_vga_resolutions, list_hdmi_resolutions}) {
    lister(list);
    std::vector<int> found = ids(used(list, 16));
    // Sorting brings equal ids side by side, which is what adjacent_find needs to report a
    // duplicate.
    std::sort(found.begin(), found.end());
    EXPECT_EQ(std::adjacent_find(found.begin(), found.end()), found.end());
  }
  list_vga_resolutions(list);
  EXPECT_EQ(list[1].id, 2) << list[1].name;

  // Only bits above the known rows are set. That is a valid call with an empty result, so it
  // returns 0, while a null list returns -1.
  device_caps.vga_resolution_mask = 0xFFFF0000;
  EXPECT_EQ(list_vga_resolutions(list), 0);
  EXPECT_TRUE(used(list, 16).empty());
  EXPECT_EQ(list_vga_resolutions(nullptr), -1);
}

TEST_F(CapabilitiesTest, StreamListsOfAnalogAndIpChannels) {
  cap_item list[48];
  // An IP channel is its number from 1 combined with the flag; analog channels are passed as the
  // plain number.
  const uint32_t ip3 = IP_CHANNEL_FLAG | 3;
  ASSERT_EQ(get_channel_resolutions(ip3, list, 1), 0);
  EXPECT_EQ(ids(used(list, 48)), (std::vector<int>{3}));
  // The third argument is the stream type: the same analog channel offers four resolutions for
  // type 1 and only two for type 2.
  get_channel_resolutions(1, list, 1);
  EXPECT_EQ(ids(used(list, 48)), (std::vector<int>{3, 4, 1, 2}));
  get_channel_resolutions(1, list, 2);
  EXPECT_EQ(ids(used(list, 48)), (std::vector<int>{1, 2}));

  ASSERT_EQ(get_channel_bitrates(ip3, list, 1, 3), 0);
  Items rates = used(list, 48);
  // Ids 2 to 23 make 22 rates, so the count and the two ends together show that the range is
  // complete.
  ASSERT_EQ(rates.size(), 22u);
  EXPECT_EQ(rates.front(), (std::pair<int, std::string>{2, "32"}));
  EXPECT_EQ(rates.back(), (std::pair<int, std::string>{23, "2048"}));

  // An analog channel reaches three rates further than the IP channel, up to id 26.
  get_channel_bitrates(5, list, 1, 3);
  rates = used(list, 48);
  ASSERT_EQ(rates.size(), 25u);
  EXPECT_EQ(rates.back(), (std::pair<int, std::string>{26, "8192"}));
  get_channel_bitrates(5, list, 1, 36);
  EXPECT_TRUE(used(list, 48).empty()) << "WD1 is not among the default resolutions";
  get_channel_bitrates(17, list, 1, 3);
  EXPECT_TRUE(used(list, 48).empty()) << "channel 17 counts as unsupported";

  ASSERT_EQ(get_channel_frame_rates(ip3, list, 1, 3), 0);
  Items frames = used(list, 48);
  // Id 0 comes first and ids 9 to 24 follow, 17 entries in all. From position 1 on the id is
  // therefore the position plus 8: frames[4] is id 12 and frames[13] is id 21.
  std::vector<int> expected_bits{0};
  for (int i = 9; i <= 24; ++i) expected_bits.push_back(i);
  EXPECT_EQ(ids(frames), expected_bits);
  EXPECT_EQ(frames[0].second, "25fps");
  EXPECT_EQ(frames[1].second, "6fps");
  EXPECT_EQ(frames[4].second, "1fps") << "index 12";
  EXPECT_EQ(frames[5].second, "1/2fps") << "index 13";
  EXPECT_EQ(frames[8].second, "1/16fps") << "index 16";
  EXPECT_EQ(frames[9].second, "7fps") << "index 17";
  EXPECT_EQ(frames[13].second, "1/2fps") << "index 21";

  // The first four pairs fail on the channel: 0 and 18 lie outside the plain numbers, and the
  // flagged 5 and 0 outside the IP cameras. The last two fail on the stream type, with a channel
  // that is accepted above.
  struct Refused {
    uint32_t channel;
    int type;
  } refused[] = {{0, 1}, {18, 1}, {IP_CHANNEL_FLAG | 5, 1}, {IP_CHANNEL_FLAG, 1}, {1, 0}, {1, 4}};
  for (const Refused& r : refused) {
    EXPECT_EQ(get_channel_resolutions(r.channel, list, r.type), -1) << r.channel << "/" << r.type;
    EXPECT_EQ(get_channel_bitrates(r.channel, list, r.type, 3), -1) << r.channel << "/" << r.type;
  }
}

TEST_F(CapabilitiesTest, AnswersOnSingleCapabilities) {
  std::vector<int> modes;
  // Asks for every count in turn and keeps those accepted, so an unexpected extra mode fails the
  // comparison as much as a missing one.
  for (int windows : {1, 2, 4, 6, 7, 8, 9, 10, 12, 13, 16, 25, 32, 36})
    if (is_preview_mode_supported(windows, 0)) modes.push_back(windows);
  EXPECT_EQ(modes, (std::vector<int>{1, 4, 6, 8, 9, 16}));
  EXPECT_EQ(is_preview_mode_supported(3, 0), 1) << "an unlisted count asks the bit of one window";
  // The layout bit alone does not admit 25 windows; the display flag set next has to come with it.
  device_caps.preview_layouts |= 1u << 11;
  EXPECT_EQ(is_preview_mode_supported(25, 0), 0) << "above 16 only with display flag 1";
  device_caps.display_flags |= 1;
  EXPECT_EQ(is_preview_mode_supported(25, 0), 1);
  EXPECT_EQ(is_preview_mode_supported(25, 1), 0) << "output kind 1 stops at 16";

  int out = -1;
  EXPECT_EQ(get_event_cap(4, &out), 0);
  EXPECT_EQ(out, 1);
  get_event_cap(5, &out);
  EXPECT_EQ(out, 0);
  get_event_cap(255, &out);
  EXPECT_EQ(out, 1);
  EXPECT_EQ(get_event_cap(1, nullptr), -1);
  int32_t record = -1;
  // The output pointer comes first here and the event code second, the reverse of get_event_cap.
  get_vca_event_cap(&record, 4098);
  EXPECT_EQ(record, 1);
  get_vca_event_cap(&record, 4105);
  EXPECT_EQ(record, 0);

  for (int type = 1; type <= 6; ++type) EXPECT_EQ(is_nettype_supported(type), 1) << type;
  EXPECT_EQ(is_nettype_supported(7), 0);
  EXPECT_EQ(channel_supports_wd1(1), 0);

  int max = 0, min = 0;
  // The maximum is passed before the minimum, and the result is 1 for success and 0 for refusal,
  // unlike the list functions with their 0 and -1.
  EXPECT_EQ(get_stream_bitrate_range(1, 3, &max, &min, 3), 1);
  EXPECT_EQ(min, 32);
  EXPECT_EQ(max, 8192);
  // Resolution 36 has a range here although the bitrate list for it is empty by default.
  EXPECT_EQ(get_stream_bitrate_range(1, 3, &max, &min, 36), 1);
  EXPECT_EQ(max, 6144);
  EXPECT_EQ(get_stream_bitrate_range(1, 17, &max, &min, 3), 0);
}

TEST_F(CapabilitiesTest, OtherListsAndAreaDefaults) {
  cap_item list[32];
  list_capture_resolutions(list);
  EXPECT_EQ(ids(used(list, 16)), (std::vector<int>{2, 3, 4}));
  ASSERT_EQ(list_baud_rates(2, list), 0);
  Items rs232 = used(list, 32);
  ASSERT_EQ(rs232.size(), 7u);
  EXPECT_EQ(rs232.front().second, "2400");
  EXPECT_EQ(rs232.back().second, "115200");
  list_baud_rates(1, list);
  EXPECT_EQ(used(list, 32).size(), 14u) << "all but 76800";
  // A refused port kind still clears the list, which held 14 rates from the call before.
  EXPECT_EQ(list_baud_rates(3, list), -1);
  EXPECT_TRUE(used(list, 32).empty());
  list_stream_protocols(list, 0);
  EXPECT_EQ(used(list, 32), (Items{{1, "RTSP"}}));
  EXPECT_EQ(list_stream_protocols(list, 2), -1);

  uint8_t record[96] = {};
  ASSERT_EQ(get_privacymask_defaults(record, 1), 0);
  uint16_t words[14];
  // The record is a byte buffer, so its 16-bit fields are copied out instead of being read through
  // a cast pointer. Word 4 is bytes 8 and 9.
  std::memcpy(words, record, sizeof words);
  EXPECT_EQ(words[1], 4);
  EXPECT_EQ(words[4], 704);
  EXPECT_EQ(words[5], 576);
  EXPECT_EQ(words[12], 1);
  EXPECT_EQ(get_videotamper_defaults(record, 17), -1);
  // A null record is accepted for channel 2, whereas channel 17 is refused even with a buffer.
  EXPECT_EQ(get_videotamper_defaults(nullptr, 2), 0);
  ASSERT_EQ(get_osd_defaults(record, 1), 0);
  int32_t language_word;
  // The language field takes bytes 84 to 87 of the 96-byte buffer.
  std::memcpy(&language_word, record + 84, 4);
  EXPECT_EQ(language_word, 63) << "a fresh store reads language 2";
}

}  // namespace
