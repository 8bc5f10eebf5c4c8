// Sizes and places of live video on the outputs, and the menus the output
// switch hides.
#include <gtest/gtest.h>

#include <algorithm>

#include "appsupport/app_fixture.h"
#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/live/output_switch.h"
#include "gfx/font/system_fonts.h"

namespace {

// Checks the sizes and alignment of video windows, the height of list rows against the ink of real
// text, and how the menus of an output are hidden. The first two tests need no window; the rest
// use the application fixture. Row heights follow the global system fonts, so the fonts are
// rebuilt for each language before measuring and set back to English at the end. The menu test
// puts its own windows into the shared output slots.
TEST(OutputModelTest, ViewBoxSizes) {
  struct Case {
    int output, width, height;
  } cases[] = {{0, 336, 240}, {4, 336, 240}, {5, 232, 192}};
  for (const Case& c : cases) {
    int width = 0, height = 0;
    EXPECT_EQ(get_view_box_size(&height, c.output, &width), 0);
    EXPECT_EQ(width, c.width) << c.output;
    EXPECT_EQ(height, c.height) << c.output;
  }
  int width = 0;
  // A null height is skipped as long as the width can be filled; with both null the result is -1.
  EXPECT_EQ(get_view_box_size(nullptr, 5, &width), 0);
  EXPECT_EQ(width, 232);
  EXPECT_EQ(get_view_box_size(nullptr, 5, nullptr), -1);
}

TEST(OutputModelTest, VideoImageSizeByStandard) {
  DeviceInfo info{};
  info.outputs[1].video_standard = 1;
  int size[2] = {};
  get_video_image_size(info, 1, size);
  EXPECT_EQ(size[0], 704);
  EXPECT_EQ(size[1], 480);
  // The standard was set for output 1 alone, so output 0 gets 576 rows.
  get_video_image_size(info, 0, size);
  EXPECT_EQ(size[1], 576);
}

class OutputWindowsTest : public AppGuiTest {};

TEST_F(OutputWindowsTest, VideoRectanglesAlignToEightPixels) {
  // Only x and the width are rounded down to multiples of eight, 13 to 8 and 100 to 96; y and the
  // height stay.
  int x = 13, y = 21, width = 100, height = 99;
  align_video_rect(&x, page(), &y, &width, &height, 0);
  EXPECT_EQ(x, 8);
  EXPECT_EQ(y, 21);
  EXPECT_EQ(width, 96);
  EXPECT_EQ(height, 99);
  // Rounding down would give -8, but this call brings it to 0. The other pointers may be null.
  x = -5;
  align_video_rect(&x, page(), nullptr, nullptr, nullptr, 1);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(get_output_font_height(main_output), g_SysLogFont[1]->size);
}

// A list row holds its text's ink with room above and below, and gives
// the line no more margin than a Latin row has: the Thai line is tall with
// its marks already.
TEST_F(OutputWindowsTest, ListRowsAreAsTallAsTheirTextNeeds) {
  constexpr int kEnglish = 1, kRussian = 20, kThai = 10;
  const struct {
    int language;
    const char* text;  // its tallest marks and lowest letters, in the language's charset
  } cases[] = {
      {kEnglish, "\xc9gj"},
      {kRussian, "\xb9\xe3"},
      {kThai, "\xbb\xd9\xe8 \xb7\xd5\xe8 \xae"},
  };
  ASSERT_EQ(RecreateSystemFonts(kEnglish), 1);
  // Taken with the English fonts before the loop, as the limit every other language is held to.
  const int latin_margin = list_row_height(main_output) - get_output_font_height(main_output);
  for (const auto& c : cases) {
    ASSERT_EQ(RecreateSystemFonts(c.language), 1);
    // Selected again after each rebuild, so that the ink is measured with the current language's
    // font.
    SelectFont(HDC(0), g_SysLogFont[1]);
    int top = 0, bottom = 0;
    ASSERT_EQ(GetTextInkRows(HDC(0), c.text, -1, &top, &bottom), 1) << c.language;
    const int row = list_row_height(main_output);
    EXPECT_GE(row - (bottom - top), 4) << "two clear rows above and below the ink, language " << c.language;
    EXPECT_LE(row - get_output_font_height(main_output), latin_margin) << "language " << c.language;
  }
  ASSERT_EQ(RecreateSystemFonts(kEnglish), 1);
}

TEST_F(OutputWindowsTest, TheQuickToolbarIsHiddenThenClosed) {
  const HWND toolbar = MakeMainWindow(Rect{10, 400, 200, 440}, STYLE_VISIBLE, 0, LoggingProc);
  output_window_slots.quick_toolbar.main_copy = toolbar;
  hide_output_menus(0);
  EXPECT_FALSE(IsWindowVisible(toolbar));
  // Clearing the log and pumping afterwards means that only the close request from
  // hide_output_menus(1) is counted; the earlier call with 0 merely hides.
  message_log().clear();
  hide_output_menus(1);
  PumpMessages(toolbar);
  const std::vector<int> got = message_log().of(toolbar);
  EXPECT_EQ(std::count(got.begin(), got.end(), MSG_CLOSE_REQUEST), 1);

  const HWND dialog = MakeMainWindow(Rect{10, 10, 200, 100}, STYLE_VISIBLE, 0, LoggingProc);
  output_window_slots.image_settings = dialog;
  // The dialog's slot is paired with its view mode before hiding.
  set_output_view_mode(current_output, VIEW_MODE_IMAGE_SETTINGS);
  hide_output_menus(0);
  EXPECT_FALSE(IsWindowVisible(dialog));
  EXPECT_FALSE(IsWindowVisible(toolbar));
  // The mode and slots are cleared before the windows are destroyed, so no slot is left holding a
  // dead handle.
  reset_output_view_mode();
  output_window_slots.image_settings = HWND_INVALID;
  output_window_slots.quick_toolbar.main_copy = HWND_INVALID;
  DestroyAndCleanUp(dialog);
  DestroyAndCleanUp(toolbar);
}

}  // namespace
