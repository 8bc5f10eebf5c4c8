// The network pages' helpers the camera pages lean on until those pages
// exist: the tab backgrounds and the Apply switch.
#include <gtest/gtest.h>

#include "camera_fixture.h"
#include "core/page_framework.h"
#include "core/stand_ins.h"
#include "support/screen_area.h"

namespace {

using NetworkStandInsTest = CameraPageTest;

uint32_t rgb_at(const testsupport::RgbPicture& picture, int x, int y) {
  const uint8_t* p = picture.at(x, y);
  return uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
}

uint32_t rgb_of(uint32_t pixel) {
  uint8_t r = 0, g = 0, b = 0;
  Pixel2RGB(0, pixel, &r, &g, &b);
  return uint32_t{r} << 16 | uint32_t{g} << 8 | b;
}

TEST_F(NetworkStandInsTest, TheTabBackgroundsFillTheClientAndTheBottomBand) {
  Rect client{};
  GetClientRect(page(), &client);
  const int h = client.bottom - client.top;
  struct {
    int (*erase)(HWND);
    int band;
  } cases[] = {{[](HWND w) { return erase_page_background(0, 0, w); }, 0},
               {[](HWND w) { return erase_tab_background_band(0, w, 0); }, 50}};
  for (const auto& c : cases) {
    EXPECT_EQ(c.erase(page()), 0);
    const testsupport::RgbPicture picture = capture(100, h);
    EXPECT_EQ(rgb_at(picture, 50, 0), rgb_of(SystemInfo.background_pixel)) << c.band;
    EXPECT_EQ(rgb_at(picture, 50, h - 51), rgb_of(SystemInfo.background_pixel)) << c.band;
    EXPECT_EQ(rgb_at(picture, 50, h - 50), c.band ? 0x222222u : rgb_of(SystemInfo.background_pixel)) << c.band;
    EXPECT_EQ(rgb_at(picture, 50, h - 1), c.band ? 0x222222u : rgb_of(SystemInfo.background_pixel)) << c.band;
  }
}

TEST_F(NetworkStandInsTest, EnableApplyButtonEnablesControl4098) {
  const HWND apply = CreateWindowEx("button", "Apply", 0x4c008000, 0, PAGE_ID_APPLY, 10, 10, 80, 30, page(), 0);
  ASSERT_TRUE(GetWindowStyle(apply) & STYLE_DISABLED);
  enable_apply_button(page());
  EXPECT_FALSE(GetWindowStyle(apply) & STYLE_DISABLED);
}

}  // namespace
