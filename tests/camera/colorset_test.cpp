// The image settings page: the rows this system offers and their corners,
// rows closing up under a hidden one, the controls' own range rules, parking
// per channel, the commit order and what an IP channel commits, the wheel.
#include <gtest/gtest.h>

#include "camera/camera_page_frame.h"
#include "camera/colorset_page.h"
#include "camera_fixture.h"
#include "core/live/image_settings.h"
#include "core/pages/image_choices.h"
#include "core/pages/layout_text.h"
#include "core/pages/page_framework.h"

namespace {

// Drives the image settings page with the same control messages a user's input would produce, then
// checks the page's globals, its controls and the settings it hands over. SetUp opens the page on
// a fresh fixture and the tests work on the resulting tab_. A released slider or an edited number
// box goes into colorset_working, a change of camera parks those values in colorset_slots, and
// Apply turns the shown and the parked channels into entries of stored_settings. Messages sent to
// a control must be followed by its notification, because the page acts on the notification.
class ColorsetTest : public CameraPageTest {
 protected:
  void SetUp() override {
    CameraPageTest::SetUp();
    tab_ = open(open_colorset);
    ASSERT_NE(tab_, HWND_INVALID);
  }
  // The list value is the channel number itself. It is set before the notification so that the
  // page finds the new channel when it handles the selection change.
  void choose_camera(int channel) {
    send_to(tab_, COLORSET_CAMERA_ID, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(channel));
    command(tab_, COLORSET_CAMERA_ID, NOTIFY_CB_SEL_CHANGED);
  }
  // Stands for the end of a drag: the position is set first, then the page is told.
  // NOTIFY_TB_DRAG_END is the notification that stores the value; NOTIFY_TB_DRAGGING does not.
  void release_trackbar(int id, int position) {
    send_to(tab_, id, MSG_TB_SET_POS, static_cast<WPARAM>(position));
    command(tab_, id, NOTIFY_TB_DRAG_END);
  }
  // The mask keeps four style bits, 0x1, 0x10, 0x10000 and 0x80000, one for each rounded corner of
  // the block of rows. Other extended styles a control may carry are dropped, so the tests can
  // compare for equality.
  DWORD ex_style(int id) const { return GetWindowExStyle(GetDlgItem(tab_, id)) & 0x90011; }
  // A row's label is found from its slider: label id = slider id + LABEL_ID_OFFSET.
  int label_top(int id) const { return rect_of(tab_, id + LABEL_ID_OFFSET).top; }
  HWND tab_ = HWND_INVALID;
};

TEST_F(ColorsetTest, FiveRowsShownWithTheFramesCornersOnTheFirstAndLast) {
  // A row's slider has the row's id and its number box the id after it.
  for (int id :
       {COLORSET_BRIGHTNESS_ID, COLORSET_CONTRAST_ID, COLORSET_SATURATION_ID, COLORSET_HUE_ID, COLORSET_SHARPNESS_ID}) {
    EXPECT_TRUE(visible(tab_, id)) << id;
    EXPECT_TRUE(visible(tab_, id + 1)) << id;
  }
  for (int id : {COLORSET_DENOISING_ID, COLORSET_DENOISING_ID + 1, COLORSET_DEFOG_TITLE_ID, COLORSET_DEFOG_MODE_ID,
                 COLORSET_DEFOG_LEVEL_ID, COLORSET_DEFOG_LEVEL_ID + 1})
    EXPECT_FALSE(visible(tab_, id)) << id;
  EXPECT_EQ(label_top(COLORSET_SHARPNESS_ID), layout_item("colorset", "sharpness")->y) << "rows keep their places";
  // The first row carries the two top corners, one on its label and one on its number box; the
  // last visible row carries the two bottom ones in the same way. Sharpness gets them because the
  // rows after it are hidden.
  EXPECT_EQ(ex_style(COLORSET_BRIGHTNESS_ID + LABEL_ID_OFFSET), 0x1u);
  EXPECT_EQ(ex_style(COLORSET_BRIGHTNESS_ID + 1), 0x10000u);
  EXPECT_EQ(ex_style(COLORSET_SHARPNESS_ID + LABEL_ID_OFFSET), 0x10u);
  EXPECT_EQ(ex_style(COLORSET_SHARPNESS_ID + 1), 0x80000u);
  // A row in the middle has none of the four corner bits.
  EXPECT_EQ(ex_style(COLORSET_HUE_ID + 1), 0u);
  EXPECT_FALSE(enabled(tab_, PAGE_ID_APPLY));
}

TEST_F(ColorsetTest, AHiddenRowLiftsTheRowsBelowByItsHeight) {
  // The page was already laid out in SetUp, so the changed capability takes effect only through
  // the explicit layout_image_rows call.
  colorset_capability.entries[1].supported = 0;  // contrast
  layout_image_rows();
  const int height = layout_item("colorset", "contrast")->h;
  EXPECT_FALSE(visible(tab_, COLORSET_CONTRAST_ID));
  // Brightness lies above the hidden row and stays; the rows below move up by exactly one row
  // height, labels and number boxes alike.
  EXPECT_EQ(label_top(COLORSET_BRIGHTNESS_ID), layout_item("colorset", "brightness")->y);
  EXPECT_EQ(label_top(COLORSET_SATURATION_ID), layout_item("colorset", "saturation")->y - height);
  EXPECT_EQ(rect_of(tab_, COLORSET_SHARPNESS_ID + 1).top, layout_item("colorset", "sharpness_spin")->y - height);
}

// The slider and the number box of a row never contradict each other: both
// take the device's range, and either one moved shows in the other.
TEST_F(ColorsetTest, TheSliderAndTheNumberBoxOfARowStayInStep) {
  for (int id :
       {COLORSET_BRIGHTNESS_ID, COLORSET_CONTRAST_ID, COLORSET_SATURATION_ID, COLORSET_HUE_ID, COLORSET_SHARPNESS_ID}) {
    // Both start at -1 so that a range query that wrote nothing would fail the check that high is
    // greater than low.
    int low = -1, high = -1;
    send_to(tab_, id + 1, MSG_CB_SPIN_GET_RANGE, reinterpret_cast<WPARAM>(&low), reinterpret_cast<LPARAM>(&high));
    EXPECT_EQ(low, send_to(tab_, id, MSG_TB_GET_MIN)) << id;
    EXPECT_EQ(high, send_to(tab_, id, MSG_TB_GET_MAX)) << id;
    EXPECT_GT(high, low) << id << ": a range the page can use";
  }
  release_trackbar(COLORSET_BRIGHTNESS_ID, 5);
  EXPECT_EQ(colorset_working.image.brightness, 5);
  EXPECT_EQ(send_to(tab_, COLORSET_BRIGHTNESS_ID + 1, MSG_CB_SPIN_GET_VALUE), 5) << "the box shows the slider";
  EXPECT_TRUE(enabled(tab_, PAGE_ID_APPLY));
  send_to(tab_, COLORSET_CONTRAST_ID + 1, MSG_CB_SPIN_SET_VALUE, 60);
  command(tab_, COLORSET_CONTRAST_ID + 1, NOTIFY_CB_SPIN_KEY);
  EXPECT_EQ(send_to(tab_, COLORSET_CONTRAST_ID, MSG_TB_GET_POS), 60) << "the slider shows the box";
  EXPECT_EQ(colorset_working.image.contrast, 60);
  // The slider stands at 7, but only a finished drag is stored, so the working hue is still 0.
  send_to(tab_, COLORSET_HUE_ID, MSG_TB_SET_POS, 7);
  command(tab_, COLORSET_HUE_ID, NOTIFY_TB_DRAGGING);
  EXPECT_EQ(colorset_working.image.hue, 0) << "dragging stores nothing";
}

TEST_F(ColorsetTest, EditsComeBackFromTheSlotAndApplyCommitsShownThenParked) {
  release_trackbar(COLORSET_BRIGHTNESS_ID, 4);
  release_trackbar(COLORSET_SHARPNESS_ID, 6);
  // Leaving channel 1 parks its 4 and 6 in its slot; coming back must read them from there and not
  // from the defaults.
  choose_camera(2);
  EXPECT_EQ(colorset_channel, 2);
  EXPECT_EQ(send_to(tab_, COLORSET_BRIGHTNESS_ID, MSG_TB_GET_POS), 0) << "channel 2 starts from defaults";
  choose_camera(1);
  EXPECT_EQ(send_to(tab_, COLORSET_BRIGHTNESS_ID, MSG_TB_GET_POS), 4);
  EXPECT_EQ(colorset_working.image.sharpness, 6);

  choose_camera(3);
  release_trackbar(COLORSET_CONTRAST_ID, 9);
  ASSERT_TRUE(enabled(tab_, PAGE_ID_APPLY));
  command(tab_, PAGE_ID_APPLY);
  // Channel 2 was only looked at, yet it is committed too: leaving a channel parks it whether or
  // not a control was moved.
  ASSERT_EQ(stored_settings.size(), 3u) << "3 shown; 1 and 2 parked";
  EXPECT_EQ(stored_settings[0].channel, 3) << "the shown channel first";
  EXPECT_EQ(stored_settings[0].settings.image.contrast, 9);
  // The parked channels follow by slot order, after the shown one.
  EXPECT_EQ(stored_settings[1].channel, 1);
  EXPECT_EQ(stored_settings[1].settings.image.brightness, 4);
  EXPECT_EQ(stored_settings[1].settings.image.sharpness, 6);
  EXPECT_STREQ(stored_settings[1].settings.name, "Channel1");
  EXPECT_EQ(stored_settings[2].channel, 2);
  for (const colorset_slot& slot : colorset_slots) EXPECT_EQ(slot.dirty, 0u);
  EXPECT_FALSE(enabled(tab_, PAGE_ID_APPLY));
}

TEST_F(ColorsetTest, AnIpChannelCommitsOnlyItsFirstWord) {
  // The channel and its values are written straight into the page's state, without the controls,
  // so the commit alone is under test.
  colorset_channel = 17;
  colorset_working.image.brightness = 3;
  colorset_working.image.sharpness = 8;
  colorset_working.image.defogging_level = 2;
  // The list gets an entry with the value 17 and selects it, so that the selection agrees with
  // colorset_channel.
  send_to(tab_, COLORSET_CAMERA_ID, MSG_CB_ADD_STRING, 17, reinterpret_cast<LPARAM>("IP"));
  send_to(tab_, COLORSET_CAMERA_ID, MSG_CB_SET_CUR_VALUE, 17);
  command(tab_, PAGE_ID_APPLY);
  ASSERT_EQ(stored_settings.size(), 1u);
  EXPECT_EQ(stored_settings[0].channel, 17);
  EXPECT_EQ(stored_settings[0].settings.image.brightness, 3);
  // The 8 and the 2 set above lie outside the first word and arrive as 0, while the brightness of
  // 3 in the first word is kept.
  EXPECT_EQ(stored_settings[0].settings.image.sharpness, 0);
  EXPECT_EQ(stored_settings[0].settings.image.defogging_level, 0);
}

TEST_F(ColorsetTest, CopyParksAndMarksTheChosenChannels) {
  release_trackbar(COLORSET_SATURATION_ID, 2);
  // Bit n - 1 stands for channel n, so 0b1100 chooses channels 3 and 4. The source, channel 1, is
  // marked as well, and channel 2 stays untouched.
  copy_choosing(0b1100, [&] { command(tab_, CAMERA_COPY_ID); });
  for (int n : {1, 3, 4}) EXPECT_EQ(colorset_slots[n - 1].dirty, 1u) << n;
  EXPECT_EQ(colorset_slots[1].dirty, 0u);
  EXPECT_EQ(colorset_slots[3].settings.image.saturation, 2);
}

TEST_F(ColorsetTest, TheWheelIsSwallowedOverTheRowsButNotTheLastSpinBoxes) {
  // Gives the middle of a layout item, packed the way a mouse message carries a position, so the
  // hit test is tried well inside the control.
  auto centre = [](const char* key) {
    const ControlLayout* item = layout_item("colorset", key);
    return CameraPageTest::point(item->x + item->w / 2, item->y + item->h / 2);
  };
  for (const char* key : {"brightness", "brightness_spin", "hue_btn", "sharpness"})
    EXPECT_TRUE(colorset_wheel_over_row(centre(key))) << key;
  for (const char* key : {"denoising_spin", "defogging_spin", "camsel"})
    EXPECT_FALSE(colorset_wheel_over_row(centre(key))) << key;
}

}  // namespace

namespace {

TEST_F(ColorsetTest, ColourModesAndDefaultResetTheValuesToThePreset) {
  EXPECT_EQ(send_to(tab_, COLORSET_COLOURMODE_ID, MSG_CB_GET_COUNT), 4) << "standard, indoor, night, outdoor";
  release_trackbar(COLORSET_BRIGHTNESS_ID, 6);
  // Set directly because the defogging controls are hidden on this device.
  colorset_working.image.defogging_mode = 1;
  // Mode 2 brings back the preset's brightness, so the 6 released above becomes 0 in the working
  // copy and on the slider.
  send_to(tab_, COLORSET_COLOURMODE_ID, MSG_CB_SET_CUR_VALUE, 2);
  command(tab_, COLORSET_COLOURMODE_ID, NOTIFY_CB_SEL_CHANGED);
  EXPECT_EQ(colorset_working.image.colour_mode, 2);
  EXPECT_EQ(colorset_working.image.brightness, 0);
  EXPECT_EQ(send_to(tab_, COLORSET_BRIGHTNESS_ID, MSG_TB_GET_POS), 0);
  EXPECT_EQ(colorset_working.image.defogging_mode, 1) << "a mode change keeps the defogging";
  // Default goes further than a mode change: it clears the defogging mode as well but leaves the
  // chosen colour mode at 2.
  command(tab_, COLORSET_DEFAULT_ID);
  EXPECT_EQ(colorset_working.image.defogging_mode, 0) << "Default also resets it";
  EXPECT_EQ(colorset_working.image.colour_mode, 2);
  fill_colormode_combobox(17, tab_, COLORSET_COLOURMODE_ID);
  EXPECT_EQ(send_to(tab_, COLORSET_COLOURMODE_ID, MSG_CB_GET_COUNT), 1) << "an IP camera: custom only";
}

}  // namespace
