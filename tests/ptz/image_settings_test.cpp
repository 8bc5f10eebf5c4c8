// The image settings over the live view: where it opens, which rows a
// channel gets, the colour modes and Default, the slider and spin box pair,
// the wheel, Escape, and the copy to other channels.
#include "core/live/image_settings.h"

#include <gtest/gtest.h>

#include <utility>

#include "core/device/outputs.h"
#include "core/live/live_view.h"
#include "core/live/quick_toolbar.h"
#include "core/pages/channel_grid.h"
#include "core/pages/copy_and_folder_dialogs.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_view_state.h"
#include "core/pages/page_framework.h"
#include "ptz/ptz_fixture.h"

namespace {

constexpr int kVisitImage = 19;

class ImageSettingsTest : public PtzDialogTest {
 protected:
  // Opens the dialog from the toolbar for the tile's channel.
  bool with_image(int channel, const std::function<void(HWND)>& inside) {
    set_preview_tile_value(main_output, channel);
    return with_modal([&] { notify(TB_ID_COLORSET, NOTIFY_BTN_CLICKED); }, inside);
  }
  static bool has(HWND dialog, int id) { return GetDlgItem(dialog, id) != 0; }
  static int spin(HWND dialog, int trackbar_id) {
    return static_cast<int>(SendDlgItemMessage(dialog, trackbar_id + 1, MSG_CB_SPIN_GET_VALUE, 0, 0));
  }
  static int position(HWND dialog, int trackbar_id) {
    return static_cast<int>(SendDlgItemMessage(dialog, trackbar_id, MSG_TB_GET_POS, 0, 0));
  }
  static LPARAM centre_of(const char* key) {
    const ControlLayout* item = layout_item("leftcolorset", key);
    return static_cast<LPARAM>((item->y + item->h / 2) << 16 | (item->x + item->w / 2));
  }
};

TEST_F(ImageSettingsTest, ChannelFiveOpensAtTheLowerRightWithFiveRowsAtZero) {
  const ControlLayout* place = layout_item("leftcolorset", "leftcolorset_rect");
  const ControlLayout* frame = layout_item("leftcolorset", "colorset_rect");
  const ControlLayout* denoising = layout_item("leftcolorset", "denoisingpos");
  ASSERT_TRUE(place && frame && denoising);
  const int before = visits(main_output, kVisitImage);
  const bool seen = with_image(5, [&](HWND dialog) {
    Rect r{};
    GetWindowRect(dialog, &r);
    EXPECT_EQ(r.left, screen_width() - place->x - place->w);
    EXPECT_EQ(r.top, screen_height() - place->y - place->h);
    EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_IMAGE_SETTINGS);
    EXPECT_EQ(output_window_slots.image_settings, dialog);
    EXPECT_EQ(SendDlgItemMessage(dialog, IMAGE_ID_COLOURMODE, MSG_CB_GET_CUR_VALUE, 0, 0), 0);
    char mode[64] = "";
    GetWindowText(GetDlgItem(dialog, IMAGE_ID_COLOURMODE), mode, sizeof mode);
    EXPECT_EQ(std::string(mode), caption("typecfg", "standard"));
    for (int id : {IMAGE_ID_BRIGHTNESS, IMAGE_ID_CONTRAST, IMAGE_ID_SATURATION, IMAGE_ID_CHROMA, IMAGE_ID_SHARPNESS}) {
      EXPECT_TRUE(has(dialog, id - 1) && has(dialog, id) && has(dialog, id + 1)) << id;
      EXPECT_EQ(position(dialog, id), 0) << id;
      EXPECT_EQ(spin(dialog, id), 0) << id;
    }
    for (int id :
         {int{IMAGE_ID_DENOISING}, IMAGE_ID_DENOISING + 1, int{IMAGE_ID_DEFOG_MODE}, int{IMAGE_ID_DEFOG_LEVEL}})
      EXPECT_FALSE(has(dialog, id)) << id;
    EXPECT_EQ(colorset_rect.bottom, frame->y + frame->h - denoising->h);
    for (int id : {IMAGE_ID_DEFAULT, IMAGE_ID_COPY, IMAGE_ID_OK}) EXPECT_TRUE(has(dialog, id)) << id;
    EXPECT_EQ(GetFocusChild(dialog), GetDlgItem(dialog, IMAGE_ID_OK));
    EXPECT_STREQ(image_working_values.name, "Channel5");
    command(dialog, IMAGE_ID_OK);
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(visits(main_output, kVisitImage), before + 1);
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
  EXPECT_EQ(output_window_slots.image_settings, HWND_INVALID);
  EXPECT_EQ(get_quick_toolbar_shown(main_output), 0);
}

TEST_F(ImageSettingsTest, TheIpChannelOffersOnlyCustomAndNeitherDefaultNorCopy) {
  const bool seen = with_image(17, [&](HWND dialog) {
    EXPECT_EQ(SendDlgItemMessage(dialog, IMAGE_ID_COLOURMODE, MSG_CB_GET_COUNT, 0, 0), 1);
    char mode[64] = "x";
    GetWindowText(GetDlgItem(dialog, IMAGE_ID_COLOURMODE), mode, sizeof mode);
    EXPECT_EQ(std::string(mode), "") << "the working mode 0 is not in the list";
    EXPECT_FALSE(has(dialog, IMAGE_ID_DEFAULT));
    EXPECT_FALSE(has(dialog, IMAGE_ID_COPY));
    EXPECT_TRUE(has(dialog, IMAGE_ID_OK));
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  });
  ASSERT_TRUE(seen);
}

TEST_F(ImageSettingsTest, NightZeroesTheValuesAndKeepsDefoggingWhichDefaultResets) {
  image_section night{}, reset{};
  const bool seen = with_image(5, [&](HWND dialog) {
    image_section& image = image_working_values.image;
    image.brightness = 7, image.contrast = 6, image.hue = 5, image.saturation = 4, image.sharpness = 3;
    image.denoising = 2, image.defogging_mode = 2, image.defogging_level = 9;
    SendDlgItemMessage(dialog, IMAGE_ID_COLOURMODE, MSG_CB_SET_CUR_VALUE, 2, 0);
    command(dialog, IMAGE_ID_COLOURMODE, NOTIFY_CB_SEL_CHANGED);
    night = image;
    image.brightness = 7;
    command(dialog, IMAGE_ID_DEFAULT);
    reset = image;
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(night.colour_mode, 2);
  for (uint8_t v : {night.brightness, night.contrast, night.hue, night.saturation, night.sharpness, night.denoising})
    EXPECT_EQ(v, 0);
  EXPECT_EQ(night.defogging_mode, 2) << "a colour mode keeps the defogging mode";
  EXPECT_EQ(reset.colour_mode, 2);
  EXPECT_EQ(reset.brightness, 0);
  EXPECT_EQ(reset.defogging_mode, 0) << "Default also sets defogging to auto";
  EXPECT_EQ(reset.defogging_level, 9);
}

TEST_F(ImageSettingsTest, ADraggedThumbShowsInTheSpinBoxAndIsStoredWhenReleased) {
  int shown_while_dragging = -1, stored_while_dragging = -1, stored_after = -1, stored_by_key = -1;
  std::pair<int, int> range_of_box, range_of_slider;
  const bool seen = with_image(5, [&](HWND dialog) {
    // Both controls of a row take the device's range.
    int low = -1, high = -1;
    SendDlgItemMessage(dialog, IMAGE_ID_BRIGHTNESS + 1, MSG_CB_SPIN_GET_RANGE, reinterpret_cast<WPARAM>(&low),
                       reinterpret_cast<LPARAM>(&high));
    range_of_box = {low, high};
    range_of_slider = {static_cast<int>(SendDlgItemMessage(dialog, IMAGE_ID_BRIGHTNESS, MSG_TB_GET_MIN, 0, 0)),
                       static_cast<int>(SendDlgItemMessage(dialog, IMAGE_ID_BRIGHTNESS, MSG_TB_GET_MAX, 0, 0))};
    SendDlgItemMessage(dialog, IMAGE_ID_BRIGHTNESS, MSG_TB_SET_POS, 3, 0);
    command(dialog, IMAGE_ID_BRIGHTNESS, NOTIFY_TB_DRAGGING);
    shown_while_dragging = spin(dialog, IMAGE_ID_BRIGHTNESS);
    stored_while_dragging = image_working_values.image.brightness;
    command(dialog, IMAGE_ID_BRIGHTNESS, NOTIFY_TB_DRAG_END);
    stored_after = image_working_values.image.brightness;
    SendDlgItemMessage(dialog, IMAGE_ID_CONTRAST, MSG_TB_SET_POS, 2, 0);
    command(dialog, IMAGE_ID_CONTRAST, NOTIFY_TB_KEY_MOVE);
    stored_by_key = image_working_values.image.contrast;
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(range_of_box, range_of_slider);
  EXPECT_GT(range_of_box.second, range_of_box.first) << "a range the dialog can use";
  EXPECT_EQ(shown_while_dragging, 3);
  EXPECT_EQ(stored_while_dragging, 0);
  EXPECT_EQ(stored_after, 3);
  EXPECT_EQ(stored_by_key, 2);
}

TEST_F(ImageSettingsTest, TheWheelOverAFeatureRowIsSwallowedAndEscapeClosesOnlyInItsMode) {
  int row_after_wheel = -1;
  bool survived_escape = false;
  const bool seen = with_image(5, [&](HWND dialog) {
    SendDlgItemMessage(dialog, IMAGE_ID_BRIGHTNESS, MSG_TB_SET_POS, 3, 0);
    EXPECT_EQ(SendMessage(dialog, MSG_WHEEL_DOWN, 0, centre_of("brightness")), 0);
    EXPECT_EQ(SendMessage(dialog, MSG_WHEEL_UP, 0, centre_of("brightness_spin")), 0);
    row_after_wheel = position(dialog, IMAGE_ID_BRIGHTNESS);
    set_output_view_mode(main_output, VIEW_MODE_PTZ);
    SendMessage(dialog, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
    survived_escape = IsWindow(dialog) && output_window_slots.image_settings == dialog;
    set_output_view_mode(main_output, VIEW_MODE_IMAGE_SETTINGS);
    SendMessage(dialog, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(row_after_wheel, 3);
  EXPECT_TRUE(survived_escape);
  EXPECT_EQ(get_output_view_mode(main_output), VIEW_MODE_LIVE);
}

TEST_F(ImageSettingsTest, CopyLaysTheGridOverTheDialogAndKeepsTheTickedChannels) {
  Rect image_rect{}, copy_rect{}, back_at{};
  int mode_in_copy = -1, mode_after = -1;
  bool source_disabled = false, none_checked = true;
  uint64_t mask = ~uint64_t{0};
  bool kept_1 = false, kept_2 = false, kept_4 = true;
  const bool seen = with_image(3, [&](HWND dialog) {
    GetWindowRect(dialog, &image_rect);
    with_inner_modal([&] { command(dialog, IMAGE_ID_COPY); },
                     [&](HWND copy) {
                       GetWindowRect(copy, &copy_rect);
                       mode_in_copy = get_output_view_mode(main_output);
                       source_disabled = !IsWindowEnabled(GetDlgItem(copy, GRID_ANALOG_ID + 2));
                       none_checked = get_channel_grid_mask(copy, 0) == 0;
                       SendDlgItemMessage(copy, GRID_ANALOG_ID, MSG_BTN_SET_CHECK, 1, 0);
                       SendDlgItemMessage(copy, GRID_ANALOG_ID + 1, MSG_BTN_SET_CHECK, 1, 0);
                       MoveWindow(copy, copy_rect.left - 100, copy_rect.top, copy_rect.right - copy_rect.left,
                                  copy_rect.bottom - copy_rect.top, 1);
                       command(copy, PAGE_ID_OK);
                     });
    mask = copychan_result_mask;
    mode_after = get_output_view_mode(main_output);
    kept_1 = image_kept_copies[0].kept == 1;
    kept_2 = image_kept_copies[1].kept == 1;
    kept_4 = image_kept_copies[3].kept == 1;
    GetWindowRect(dialog, &back_at);
    SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
  });
  ASSERT_TRUE(seen);
  EXPECT_EQ(copy_rect.left, image_rect.left);
  EXPECT_EQ(copy_rect.top, image_rect.top);
  EXPECT_EQ(copy_rect.right, image_rect.right);
  EXPECT_EQ(copy_rect.bottom, image_rect.bottom);
  EXPECT_EQ(mode_in_copy, VIEW_MODE_COPY_IMAGE);
  EXPECT_TRUE(source_disabled);
  EXPECT_TRUE(none_checked);
  EXPECT_EQ(mask, 0x3u);
  EXPECT_EQ(mode_after, VIEW_MODE_IMAGE_SETTINGS);
  EXPECT_TRUE(kept_1 && kept_2);
  EXPECT_FALSE(kept_4);
  EXPECT_EQ(back_at.left, image_rect.left - 100) << "the dialog comes back where the copy was left";
  EXPECT_EQ(output_window_slots.copy_image, HWND_INVALID);
}

TEST_F(ImageSettingsTest, CancelEscapeAndCloseGiveAnEmptyChoice) {
  for (int way = 0; way < 3; ++way) {
    copychan_result_mask = 0xFF;
    const bool seen = with_image(3, [&](HWND dialog) {
      with_inner_modal([&] { command(dialog, IMAGE_ID_COPY); },
                       [&](HWND copy) {
                         SendDlgItemMessage(copy, GRID_ANALOG_ID, MSG_BTN_SET_CHECK, 1, 0);
                         if (way == 0) command(copy, PAGE_ID_CANCEL);
                         if (way == 1) SendMessage(copy, MSG_KEY_PRESSED, KEY_CODE_ESCAPE, 0);
                         if (way == 2) SendMessage(copy, MSG_CLOSE_REQUEST, 0, 0);
                         if (IsWindow(copy)) SendMessage(copy, MSG_CLOSE_REQUEST, 0, 0);
                       });
      SendMessage(dialog, MSG_CLOSE_REQUEST, 0, 0);
    });
    ASSERT_TRUE(seen);
    EXPECT_EQ(copychan_result_mask, 0u) << way;
  }
}

}  // namespace
