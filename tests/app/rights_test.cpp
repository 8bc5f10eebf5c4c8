// Rights of the current output's user, per channel, and the login state.
#include "core/device/rights.h"

#include <gtest/gtest.h>

#include "appsupport/app_fixture.h"
#include "core/device/device.h"
#include "core/device/outputs.h"

namespace {

// Checks who may do what on the simulated device, for the user logged in at an output. User, login
// id, re-login flag and view mode are kept as pairs of globals, one value for the main output and
// one for the auxiliary, so a test first logs a user in and then asks the rights functions, which
// look up the current output. SetUp prepares the device before each test, and TearDown returns the
// pairs to their resting values and removes the app services so that no login carries over.
class RightsTest : public ::testing::Test {
 protected:
  void SetUp() override { prepare_simulated_device(); }
  void TearDown() override {
    output_user_index = {0, 0};
    output_login_id = {-1, -1};
    output_relogin_flag = {0, 0};
    output_view_mode = {0, 0};
    InstallAppServices(nullptr);
  }
  static void log_in(int user) { set_output_login(-1, user, current_output); }
};

TEST_F(RightsTest, RightsTable) {
  // User 0 holds the rights asked for here even on channels 99 and -1, and -2, nobody logged in,
  // holds none. User 1 has playback on 17 but not on 0 or 18. The log right is not bound to a
  // channel, so channel 3 gives the same answer as -1.
  struct Case {
    int user;
    uint32_t right;
    int channel;
    int held;
  } cases[] = {
      {0, RIGHT_LOCAL_RECORD, 0, 1},    {0, RIGHT_LOCAL_PTZ, 99, 1},       {0, RIGHT_REMOTE_SHUTDOWN, -1, 1},
      {-2, RIGHT_LOCAL_PLAYBACK, 5, 0}, {-2, RIGHT_LOCAL_LOG, -1, 0},      {1, RIGHT_LOCAL_PLAYBACK, 5, 1},
      {1, RIGHT_LOCAL_LOG, -1, 1},      {1, RIGHT_LOCAL_LOG, 3, 1},        {1, RIGHT_LOCAL_RECORD, 1, 0},
      {1, RIGHT_LOCAL_RECORD, -1, 0},   {1, RIGHT_LOCAL_PLAYBACK, 18, 0},  {1, RIGHT_LOCAL_PLAYBACK, 17, 1},
      {1, RIGHT_LOCAL_PLAYBACK, 0, 0},  {1, RIGHT_REMOTE_PLAYBACK, 16, 1}, {2, RIGHT_LOCAL_LOG, -1, 0},
      {32, RIGHT_LOCAL_LOG, -1, 0},
  };
  for (const Case& c : cases) {
    log_in(c.user);
    EXPECT_EQ(user_has_right(c.right, c.channel), c.held)
        << "user " << c.user << " right 0x" << std::hex << c.right << std::dec << " channel " << c.channel;
  }
}

TEST_F(RightsTest, ChannelMasksAndChannelRights) {
  // The two lists divide rights into those checked per channel and those held as a whole.
  for (uint32_t right : {0x1u, 0x2u, 0x4u, 0x100u, 0x1000u, 0x2000u, 0x4000u, 0x80000u})
    EXPECT_EQ(is_channel_right(right), 1) << right;
  for (uint32_t right : {0x8u, 0x10u, 0x200u, 0x40000u}) EXPECT_EQ(is_channel_right(right), 0) << right;
  // The all-ones right gives a full mask even for user 5, while a user number of 32 or -2 gives an
  // empty one.
  EXPECT_EQ(get_right_channel_mask(0xFFFFFFFFu, 5), ~uint64_t{0});
  EXPECT_EQ(get_right_channel_mask(RIGHT_LOCAL_PLAYBACK, 1), ~uint64_t{0});
  EXPECT_EQ(get_right_channel_mask(RIGHT_LOCAL_RECORD, 1), 0u);
  // User 0 does hold this right, as the table above shows; an empty mask here means the right has
  // no channels, not that it is refused.
  EXPECT_EQ(get_right_channel_mask(RIGHT_LOCAL_LOG, 0), 0u) << "no mask for that right";
  EXPECT_EQ(get_right_channel_mask(RIGHT_LOCAL_PTZ, 32), 0u);
  EXPECT_EQ(get_right_channel_mask(RIGHT_LOCAL_PTZ, -2), 0u);

  log_in(1);
  EXPECT_EQ(any_channel_has_right(RIGHT_LOCAL_PLAYBACK), 1);
  EXPECT_EQ(any_channel_has_right(RIGHT_LOCAL_PTZ), 0);
}

TEST_F(RightsTest, TheIpChannelIsAvailableOnlyToTheAdministratorInPlayback) {
  // Channel 17 needs both user 0 and view mode 9. User 1 is refused it although the playback right
  // covers 17, and still gets channel 16. Channels 0 and 18 are out of range even for user 0.
  struct Case {
    int user, mode, channel, available;
  } cases[] = {{0, 9, 17, 1}, {0, 0, 17, 0}, {1, 9, 17, 0}, {1, 0, 16, 1}, {0, 9, 0, 0}, {0, 9, 18, 0}};
  for (const Case& c : cases) {
    log_in(c.user);
    set_output_view_mode(current_output, c.mode);
    EXPECT_EQ(is_channel_available(c.channel), c.available) << c.user << "/" << c.mode << "/" << c.channel;
  }
  EXPECT_EQ(has_channel_for_feature(3), 1);
  // Feature 3 depends on analog channels being present; feature 11 does not.
  device_caps.analog_channels = 0;
  EXPECT_EQ(has_channel_for_feature(3), 0);
  EXPECT_EQ(has_channel_for_feature(11), 1);
}

TEST_F(RightsTest, LoginStatePerOutput) {
  set_output_login(-1, 1, main_output);
  // The login id comes before the user. Output 0 is neither named output, so the pair lands in the
  // auxiliary copy.
  set_output_login(7, 4, 0);
  EXPECT_EQ(get_output_user_index(main_output), 1);
  EXPECT_EQ(get_output_login_id(aux_output), 7) << "any other output is the auxiliary copy";
  EXPECT_EQ(get_output_user_index(aux_output), 4);

  // Logging out with -2 writes -2 to both the user and the login id, although the call answers -1.
  EXPECT_EQ(logout_output_user(main_output, -2), -1);
  EXPECT_EQ(get_output_user_index(main_output), -2);
  EXPECT_EQ(get_output_login_id(main_output), -2);

  set_output_login(-1, 1, aux_output);
  // With -1 the outcome depends on the re-login flag: clear, the call fails and leaves user 1
  // logged in; set, it answers 0.
  EXPECT_EQ(logout_output_user(aux_output, -1), -1) << "without the re-login flag";
  EXPECT_EQ(get_output_user_index(aux_output), 1);
  output_relogin_flag.aux_copy = 1;
  EXPECT_EQ(logout_output_user(aux_output, -1), 0);
  EXPECT_EQ(get_output_user_index(aux_output), 1) << "the simulated device never reports a change";
}

}  // namespace
