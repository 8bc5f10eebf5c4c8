// The simulated device's records and the output model.
#include "core/device/device.h"

#include <gtest/gtest.h>

#include <cstring>

#include "core/device/outputs.h"
#include "core/live/services.h"
#include "core/pages/message_boxes.h"

namespace {

// Exercises the device record store, the capability defaults, the state kept for each output and
// the table of application services, all through globals that the whole test program shares. The
// record tests go through this helper, which writes a whole record and reads it into a zeroed one,
// so a field the read leaves alone shows as zero. What a test stores stays stored, and a plain
// TEST has no teardown, so a test that changes the output copies or the language has to put them
// back itself.
DeviceInfo stored_then_read(const DeviceInfo& written) {
  set_device_info(&written);
  DeviceInfo read{};
  get_device_info(&read);
  return read;
}

TEST(DeviceInfoTest, AFreshStoreReadsWithTheDefaults) {
  // Zero counts as unset: language 0 reads as 2, number 0 as 255 and a blank name as the default
  // one.
  DeviceInfo info = stored_then_read(DeviceInfo{});
  EXPECT_EQ(info.status, 0);
  EXPECT_EQ(info.language, 2);
  EXPECT_STREQ(info.name, "Zizidado Raz OZI");
  EXPECT_EQ(info.device_number, 255);
}

TEST(DeviceInfoTest, StoredValuesComeBackExceptTheStatus) {
  DeviceInfo written{};
  written.status = 7;
  written.language = 5;
  // The name is filled to its last byte with no terminator, so it must be compared with memcmp; a
  // string compare would run past the field.
  std::memset(written.name, 'N', sizeof written.name);
  written.device_number = 12;
  written.date_format = 2;
  DeviceInfo read = stored_then_read(written);
  EXPECT_EQ(read.status, 0);
  EXPECT_EQ(read.language, 5);
  EXPECT_EQ(std::memcmp(read.name, written.name, sizeof read.name), 0);
  EXPECT_EQ(read.device_number, 12);
  EXPECT_EQ(read.date_format, 2);

  // The rest of the record is still filled in, which shows that the default is chosen for the
  // language alone and not only for a record that is blank throughout.
  written.language = 0;
  EXPECT_EQ(stored_then_read(written).language, 2);
}

TEST(DeviceCapsTest, FillsTheDefaultsAndLeavesTheModelCounts) {
  EXPECT_EQ(fill_device_caps(nullptr), -1);
  DeviceCaps caps{};
  // Set before the call, because the fill must leave these model counts alone while it writes the
  // fields around them.
  caps.analog_channels = 8;
  caps.alarm_inputs = 2;
  ASSERT_EQ(fill_device_caps(&caps), 0);
  EXPECT_EQ(caps.analog_channels, 8);
  EXPECT_EQ(caps.alarm_inputs, 2);
  EXPECT_EQ(caps.nic_count, 1);
  EXPECT_EQ(caps.local_outputs, 1);
  EXPECT_EQ(caps.pixel_mode, 3);
  EXPECT_EQ(caps.live_features, 0x127u);
  EXPECT_EQ(caps.system_flags, 0x6DB0u);
  EXPECT_EQ(caps.field_112, 0xFFFFFFFFu);
  for (int i = 0; i < 32; ++i) {
    EXPECT_EQ(caps.main_stream_max_bitrate[i], 26u);
    EXPECT_EQ(caps.sub_stream_frame_rates[i], 0x1FFFFu);
  }
}

TEST(OutputsTest, ViewModesExistOnlyForMainAndAux) {
  // Three different modes make a write to the wrong copy visible. Output 3 lands in main_copy,
  // output 1 in aux_copy, and the mode given to output 0 is dropped, so it reads as 0.
  set_output_view_mode(3, VIEW_MODE_PLAYBACK);
  set_output_view_mode(1, VIEW_MODE_PTZ);
  set_output_view_mode(0, VIEW_MODE_DIGITAL_ZOOM);
  EXPECT_EQ(get_output_view_mode(3), VIEW_MODE_PLAYBACK);
  EXPECT_EQ(get_output_view_mode(1), VIEW_MODE_PTZ);
  EXPECT_EQ(get_output_view_mode(0), 0);
  EXPECT_EQ(output_view_mode.main_copy, VIEW_MODE_PLAYBACK);
  EXPECT_EQ(output_view_mode.aux_copy, VIEW_MODE_PTZ);
  EXPECT_EQ(reset_output_view_mode(), 1);
  EXPECT_EQ(get_output_view_mode(current_output), 0);
  // The reset is checked for the current output only, so the aux mode is cleared by hand for the
  // tests that follow.
  set_output_view_mode(1, 0);
}

TEST(OutputsTest, WindowSlotsOfAnyOtherOutputAreTheAuxCopies) {
  output_window_slots.quick_toolbar = {11, 22};
  output_window_slots.playback = {33, 44};
  EXPECT_EQ(get_leftmenu_window(3), 11u);
  // Unlike the view modes, which read as 0 for output 0, the window slots fall back to the aux
  // copy: output 0 gives 22 and output 2 gives 44.
  EXPECT_EQ(get_leftmenu_window(0), 22u);
  EXPECT_EQ(get_output_playback_window(2), 44u);
  EXPECT_EQ(get_current_output_window(), HWND_INVALID);
  output_window_slots.quick_toolbar = {HWND_INVALID, HWND_INVALID};
  output_window_slots.playback = {HWND_INVALID, HWND_INVALID};
}

TEST(OutputsTest, SessionRecordsCarryTheOutputsLoginId) {
  // Two different ids tell the copies apart; fetching a session also writes the matching id into
  // the record.
  output_login_id = {-1, -2};
  EXPECT_EQ(get_output_session(3), &output_session[3]);
  EXPECT_EQ(output_session[3].login_id, -1);
  EXPECT_EQ(get_output_session(0)->login_id, -2) << "neither main nor aux: the aux copy";

  output_session[current_output].login_id = 99;
  // An index outside the outputs, 7 or -1, gives the current output's record and skips the id
  // update, so the 99 survives.
  EXPECT_EQ(get_output_session(7), &output_session[current_output]);
  EXPECT_EQ(output_session[current_output].login_id, 99) << "left as it was";
  EXPECT_EQ(get_output_session(-1), &output_session[current_output]);
  output_login_id = {-1, -1};
}

// The idle time-out asks for a logout; the simulated device never reports
// the changed state that would make one, so every login stays.
TEST(OutputsTest, TheIdleLogoutFindsNoChangedStateOnTheSimulatedDevice) {
  DeviceInfo stored{};
  // The store hands every status back as 0, so this 1 never reaches a reader.
  stored.status = 1;
  set_device_info(&stored);
  output_login_id = {-1, -1};
  for (int output : {main_output, aux_output}) logout_output_if_required(output);
  EXPECT_EQ(output_login_id.main_copy, -1);
  EXPECT_EQ(output_login_id.aux_copy, -1);
  EXPECT_EQ(output_relogin_flag.main_copy, 0);
  EXPECT_EQ(output_session[main_output].login_id, -1) << "the session is refreshed";
  const DeviceInfo blank{};
  set_device_info(&blank);
}

TEST(PointInRectTest, LeftAndTopInsideRightAndBottomOutside) {
  const Rect r = {10, 20, 30, 40};
  struct Case {
    int x, y, inside;
  } cases[] = {{10, 20, 1}, {29, 39, 1}, {30, 20, 0}, {10, 40, 0}, {9, 25, 0}, {15, 19, 0}};
  // The function takes y before x, so the case (29, 39) is passed as 39, 29.
  for (const Case& c : cases) EXPECT_EQ(point_in_rect(&r, c.y, c.x), c.inside) << "(" << c.x << ", " << c.y << ")";
  EXPECT_EQ(point_in_rect(nullptr, 0, 0), 0);
}

TEST(LanguageTest, RightToLeftLanguages) {
  DeviceInfo saved = app_device_info;
  for (int id : {31, 56}) {
    app_device_info.language = id;
    EXPECT_TRUE(is_rtl_language()) << id;
  }
  for (int id : {1, 2, 30}) {
    app_device_info.language = id;
    EXPECT_FALSE(is_rtl_language()) << id;
  }
  app_device_info = saved;
}

// An entry the application forgets would silently fall back to the
// toolkit's default, so every slot of its table is filled.
TEST(ServicesTest, TheApplicationFillsEverySlot) {
  const AppServices& table = application_services();
  static_assert(sizeof(AppServices) % sizeof(void*) == 0);
  // Reading the table as pointer-size words covers a newly added slot without a change here, as
  // long as the table holds nothing but slots of that width.
  uintptr_t words[sizeof(AppServices) / sizeof(void*)];
  std::memcpy(words, &table, sizeof table);
  for (size_t i = 0; i < std::size(words); ++i) EXPECT_NE(words[i], 0u) << "slot " << i;
}

TEST(ServicesTest, TheToolkitReadsTheApplicationOnceInstalled) {
  InstallAppServices(&application_services());
  DeviceInfo info{};
  GetAppServices().get_device_info(&info);
  // The default name appears only while the stored name is blank, and the store is shared: a test
  // that leaves a name behind would break this.
  EXPECT_STREQ(info.name, "Zizidado Raz OZI");
  EXPECT_EQ(GetAppServices().device_caps, &device_caps);
  EXPECT_EQ(GetAppServices().current_output, &current_output);
  // Null takes the application's table out again, so later tests do not run with it installed.
  InstallAppServices(nullptr);
  EXPECT_NE(GetAppServices().device_caps, &device_caps);
}

}  // namespace
