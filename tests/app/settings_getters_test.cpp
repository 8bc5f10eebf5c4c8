// The settings records of the simulated device and the page-visit counts.
#include "core/device/settings_getters.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/pages/page_visits.h"

namespace {

// Copies the two bytes instead of casting the pointer, so an offset that is not aligned for
// uint16_t stays well defined. The value is read in the host's byte order, and offset must be at
// most N - 2, which nothing here checks.
template <size_t N>
int u16_at(const uint8_t (&bytes)[N], size_t offset) {
  uint16_t v;
  std::memcpy(&v, bytes + offset, 2);
  return v;
}

TEST(SettingsGettersTest, PreviewAndAlarmRecords) {
  preview_config preview;
  // The fill value differs from every value expected below, so a field the getter left alone fails
  // the check.
  std::memset(&preview, 0x33, sizeof preview);
  ASSERT_EQ(get_preview_config(7, &preview), 0);
  EXPECT_EQ(preview.layout_mode, 6);
  EXPECT_EQ(preview.dwell_code, 0);
  EXPECT_EQ(preview.audio, 0);
  for (int group = 0; group < 8; ++group)
    for (int window = 0; window < 64; ++window)
      EXPECT_EQ(preview.windows[group][window], window < 16 ? window : 0xFF) << group << "/" << window;
  // Index 7 is accepted above, so 8 and -1 are the nearest refused values on either side of the
  // range.
  EXPECT_EQ(get_preview_config(8, &preview), -1);
  EXPECT_EQ(get_preview_config(-1, &preview), -1);
  EXPECT_EQ(get_preview_config(0, nullptr), -1);

  alarm_in_config alarm;
  // The index counts from zero and the name from one: 15 gives "Alarm Input16", and 16 is refused.
  ASSERT_EQ(get_alarm_in_config(&alarm, 0, 0, 0, 15), 0);
  EXPECT_STREQ(reinterpret_cast<const char*>(alarm.bytes), "Alarm Input16");
  EXPECT_EQ(alarm.bytes[40], 1);
  EXPECT_EQ(alarm.bytes[96 + 31], 1);
  EXPECT_EQ(alarm.bytes[128], 0);
  EXPECT_EQ(get_alarm_in_config(&alarm, 0, 0, 0, 16), -1);
  // With a valid index a null record answers 0 here, unlike get_preview_config, which answers -1.
  EXPECT_EQ(get_alarm_in_config(nullptr, 0, 0, 0, 3), 0);

  network_config network;
  get_network_config(&network);
  EXPECT_EQ(u16_at(network.bytes, 28), 8000);
  EXPECT_EQ(u16_at(network.bytes, 432), 554);
  EXPECT_EQ(network.bytes[352], 2);
  channel_config channel;
  get_channel_config(&channel, 4);
  // The channel number goes into the name as passed, without the step of one that the alarm inputs
  // have.
  EXPECT_STREQ(reinterpret_cast<const char*>(channel.bytes + 132), "Channel4");
  EXPECT_EQ(get_ipc_channel_config().size(), 31596u);
  EXPECT_EQ(get_ptz_protocols(), 3);
  EXPECT_STREQ(ptz_protocols.entries[0].name, "QUENLARK");
  EXPECT_EQ(ptz_protocols.entries[0].id, 1);
  EXPECT_STREQ(ptz_protocols.entries[2].name, "PELCO-P");
  EXPECT_EQ(ptz_protocols.count, 3);
}

TEST(SettingsGettersTest, SmallAnswers) {
  char name[16];
  // "eth0x" shows that the whole name is compared and not its beginning; an unknown name comes
  // back unchanged.
  const char* cases[][2] = {{"eth0", "LAN1"}, {"eth1", "LAN2"}, {"eth2", "eth2"}, {"eth0x", "eth0x"}};
  for (auto& c : cases) {
    get_nic_display_name(name, c[0]);
    EXPECT_STREQ(name, c[1]);
  }
  // An interface name that fills its 16 bytes without a terminator.
  char unterminated[16];
  std::memset(unterminated, 'n', sizeof unterminated);
  get_nic_display_name(name, unterminated);
  EXPECT_EQ(std::strlen(name), 15u);

  int width = 0, height = 0;
  EXPECT_EQ(get_play_small_size(&height, 4, &width), 0);
  EXPECT_EQ(width, 336);
  EXPECT_EQ(height, 240);
  // The 7 is a marker: a refused index must leave the caller's width as it was.
  width = height = 7;
  EXPECT_EQ(get_play_small_size(&height, 5, &width), -1);
  EXPECT_EQ(width, 7);

  int32_t resolution[6] = {0};
  // Element 0 is the window asked for, and 0 stands for the whole output, whose size comes back in
  // elements 3 and 4.
  ASSERT_EQ(get_output_resolution(resolution, 3), 0);
  EXPECT_EQ(resolution[3], 1024);
  EXPECT_EQ(resolution[4], 768);
  EXPECT_EQ(resolution[5], 1);
  struct Window {
    int window;
    int32_t x, y, w, h;
  };
  // The live windows of the default 16-window split.
  for (const Window& c : {Window{1, 0, 0, 256, 192}, Window{6, 256, 192, 256, 192}, Window{16, 768, 576, 256, 192}}) {
    resolution[0] = c.window;
    ASSERT_EQ(get_output_resolution(resolution, 3), 0) << c.window;
    EXPECT_EQ(resolution[1], c.x) << c.window;
    EXPECT_EQ(resolution[2], c.y) << c.window;
    EXPECT_EQ(resolution[3], c.w) << c.window;
    EXPECT_EQ(resolution[4], c.h) << c.window;
  }
  for (int outside : {17, -1}) {
    resolution[0] = outside;
    EXPECT_EQ(get_output_resolution(resolution, 3), -1) << outside;
  }

  // No starting value is on its grid, so each rounding down shows. The height tells its step: 99
  // gives 98, where a step of 4 would give 96.
  int x = 13, w = 101, h = 99;
  uint16_t area[2] = {21, 0};
  align_area_rect(&x, area, &w, &h);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(area[0], 16);
  EXPECT_EQ(w, 100);
  EXPECT_EQ(h, 98);
  align_area_rect(nullptr, nullptr, nullptr, nullptr);
}

TEST(SettingsGettersTest, TheCalendarClockCanBeReplaced) {
  set_calendar_clock([]() -> int64_t { return 1700000000; });
  local_time now{};
  EXPECT_EQ(get_local_time(&now), 1);
  EXPECT_EQ(now.year, 2023);
  EXPECT_EQ(now.month, 11);
  EXPECT_EQ(now.day, 14);
  EXPECT_EQ(now.hour, 22);
  EXPECT_EQ(now.offset, 0);
  EXPECT_EQ(get_time_seconds(), 1700000000);
  // Null puts the real clock back, so the fixed time does not leak into later tests.
  set_calendar_clock(nullptr);
  EXPECT_GT(get_time_seconds(), 1700000000);
}

TEST(PageVisitsTest, CountsPerOutputAndPage) {
  init_page_visit_table();
  for (const auto& block : page_visits)
    for (int i = 0; i < PAGE_NAME_COUNT; ++i) {
      EXPECT_EQ(block[i].count, 0);
      EXPECT_EQ(block[i].page_id, i);
      EXPECT_STREQ(block[i].name, page_name_table[i].name);
    }
  EXPECT_STREQ(page_visits[0][21].name, "Mainmenu");
  EXPECT_STREQ(page_visits[0][115].name, "Play_Filemanage");
  count_page_visit(3, 21);
  count_page_visit(3, 21);
  count_page_visit(5, 21);
  count_page_visit(-1, 21);
  count_page_visit(1, 116);
  // Two calls count, both for output 3 and page 21. The sum over the whole table shows that output
  // 5, output -1 and page 116 were written nowhere, which a look at single records would miss.
  int total = 0;
  for (const auto& block : page_visits)
    for (const auto& record : block) total += record.count;
  EXPECT_EQ(page_visits[3][21].count, 2);
  EXPECT_EQ(page_visits[1][21].count, 0);
  EXPECT_EQ(total, 2);
}

}  // namespace
