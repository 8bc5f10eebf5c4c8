// The records the camera pages share: the area formats, the settings record's
// sections, the editor sizes of PAL and NTSC devices, and the save-failed
// box whose caption is used as a format.
#include "core/device/camera_records.h"

#include <gtest/gtest.h>

#include "camera/area_editor.h"
#include "camera/area_pages.h"
#include "camera_fixture.h"
#include "core/device/device.h"
#include "core/pages/layout_text.h"
#include "core/pages/message_boxes.h"

namespace {

using CameraRecordsTest = CameraPageTest;

// Pins down the byte layout and editor sizes the camera pages depend on, and how the save-failed
// caption is used as a format. The layout checks need no window; the other tests run on the camera
// fixture, whose tear-down prepares the simulated device again after a test has changed it.
TEST(CameraRecords, AreaRowsAndZonesKeepTheirBytes) {
  uint8_t area[AREA_BYTES] = {};
  // Row 63 starts at byte 63 * 12 = 756 and is stored low byte first: 0x01 at 756, 0x80 at 759.
  set_area_row(area, 63, 0x80000001u);
  EXPECT_EQ(area[63 * 12], 0x01);
  EXPECT_EQ(area[63 * 12 + 3], 0x80);
  EXPECT_EQ(area_row(area, 63), 0x80000001u);
  set_area_zone(area, 1, motion_zone{8, 2, 704, 576, {9, 9, 9, 9}});
  EXPECT_EQ(area[12], 8);
  EXPECT_EQ(area_zone_at(area, 1).right, 704);
  EXPECT_EQ(offsetof(camera_settings, motion) + sizeof(motion_section), offsetof(camera_settings, tamper));
  EXPECT_EQ(offsetof(camera_settings, privacy) + sizeof(privacy_section), sizeof(channel_config))
      << "the privacy section ends the record";
  EXPECT_STREQ(default_camera_settings(12).name, "Channel12");
}

TEST_F(CameraRecordsTest, TheAnalogGridIsTwentyTwoByEighteenOnPalAndNtsc) {
  area_editor editor;
  for (uint8_t standard : {uint8_t{2}, uint8_t{1}}) {
    DeviceInfo info{};
    get_device_info(&info);
    info.outputs[1].video_standard = standard;
    set_device_info(&info);
    set_editor_sizes(editor, motion_capability_of(1));
    EXPECT_EQ(editor.columns, 22) << int{standard};
    EXPECT_EQ(editor.rows, 18) << int{standard};
    // An empty capability falls back on the video standard: 480 lines give 15 rows and 576 give
    // 18, 32 lines to a row either way.
    set_editor_sizes(editor, motion_capability{});
    EXPECT_EQ(editor.rows, standard == 1 ? 15 : 18) << "a capability without sizes";
    EXPECT_EQ(editor.reference_height, standard == 1 ? 480 : 576);
  }
}

TEST_F(CameraRecordsTest, TheSaveFailedCaptionIsFormattedOnlyWhenItsConversionsFit) {
  const std::vector<std::string> texts = catch_box([&] { show_save_failed(page(), 7); });
  EXPECT_NE(std::find(texts.begin(), texts.end(), "Failed to save the settings (error 7)."), texts.end());
  ControlLayout* item = nullptr;
  ASSERT_TRUE(GetControlLayout("commons", "savefailed_code", &item));
  char* const kept = item->caption;
  // The call supplies an error number, so used as a format this text would make %s and %n treat
  // arguments as pointers; it must come out unformatted.
  char hostile[] = "%s%s%n";
  item->caption = hostile;
  const std::vector<std::string> shown = catch_box([&] { show_save_failed(page(), 7); });
  // Restored before the check, because the layout item must not keep pointing at this function's
  // local array.
  item->caption = kept;
  EXPECT_NE(std::find(shown.begin(), shown.end(), "%s%s%n"), shown.end()) << "shown as plain text";
}

}  // namespace
