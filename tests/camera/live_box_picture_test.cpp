// What the live box of each camera page shows through its key colour: the
// chosen camera's own picture, whole and scaled into the box, following the
// camera list; once the page closes the place shows what it showed before.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <mutex>

#include "camera/area_pages.h"
#include "camera/camera_event_pages.h"
#include "camera/camera_page_frame.h"
#include "camera/colorset_page.h"
#include "camera/osdset_page.h"
#include "camera/ptzset_page.h"
#include "camera_fixture.h"
#include "core/device/outputs.h"
#include "core/device/video_output.h"
#include "core/live/live_view.h"
#include "core/live/ptz_control.h"
#include "core/pages/page_framework.h"
#include "core/pages/ptz_state.h"
#include "host/offscreen.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"

namespace {

using testsupport::RgbPicture;

struct LiveBoxPage {
  const char* name;
  HWND (*open)(HWND menu);
  const char* section;
  int camera_id;
  int tab;  // the page's tab with the box
};

constexpr LiveBoxPage kPages[] = {
    {"image", open_colorset, "colorset", COLORSET_CAMERA_ID, 0},
    {"OSD", open_osdset, OSDSET_SECTION, OSDSET_CAMERA_ID, 0},
    {"motion", open_motionset, "motionset", MOTIONSET_CAMERA_ID, 0},
    {"privacy mask", open_privacyset, "privacyset", PRIVACYSET_CAMERA_ID, 0},
    {"tampering", open_videotamperset, "videotamperset", TAMPERSET_CAMERA_ID, 0},
    {"video loss", open_videolossset, "videolossset", EVENTPAGE_CAMERA_ID, 0},
    {"video diagnosis", open_videodiagnosisset, "videodiagnosisset", DIAGNOSIS_CAMERA_ID, 0},
    {"PTZ", open_ptzset, PTZSET_SECTION, PTZTAB_CAMERA_ID, 1},
};

bool is_key(const uint8_t* rgb) { return rgb[0] == 255 && rgb[1] == 0 && rgb[2] == 255; }

// What the display shows under the key colour in r: the frame's pixels there
// are keyed for the read and put back after it.
RgbPicture under_key_colour(const Rect& r) {
  auto* frame = host::OffscreenBackend::active();
  const host::FrameFormat f = frame->format();
  std::vector<uint8_t> kept;
  std::vector<uint8_t> shown;
  {
    std::lock_guard guard(ScreenLockMain);
    const uint32_t key = f.rmask | f.bmask;
    for (int y = r.top; y < r.bottom; ++y) {
      uint8_t* row = frame->pixels() + size_t(y) * f.pitch + size_t(r.left) * f.bytes_per_pixel;
      kept.insert(kept.end(), row, row + size_t(r.right - r.left) * f.bytes_per_pixel);
      for (int x = 0; x < r.right - r.left; ++x)
        std::memcpy(row + size_t(x) * f.bytes_per_pixel, &key, f.bytes_per_pixel);
    }
    shown = frame->shown_rgb();
    const size_t row_bytes = size_t(r.right - r.left) * f.bytes_per_pixel;
    for (int y = r.top; y < r.bottom; ++y)
      std::memcpy(frame->pixels() + size_t(y) * f.pitch + size_t(r.left) * f.bytes_per_pixel,
                  kept.data() + size_t(y - r.top) * row_bytes, row_bytes);
  }
  RgbPicture picture{r.right - r.left, r.bottom - r.top, {}};
  for (int y = r.top; y < r.bottom; ++y) {
    const auto row = shown.begin() + (ptrdiff_t(y) * f.width + r.left) * 3;
    picture.rgb.insert(picture.rgb.end(), row, row + picture.width * 3);
  }
  return picture;
}

class LiveBoxPictureTest : public CameraPageTest {
 protected:
  void SetUp() override {
    CameraPageTest::SetUp();
    ptz_opened_from_menu[main_output] = 1;
    show_video_layer_for_view_mode(VIEW_MODE_LIVE);  // as the live view has it
  }
  void TearDown() override {
    CameraPageTest::TearDown();
    show_video_layer_for_view_mode(VIEW_MODE_PLAYBACK);
    ptz_opened_from_menu[main_output] = 0;
  }
  HWND open_page(const LiveBoxPage& p) {
    HWND tab = open(p.open);
    if (p.tab == 0) return tab;
    const HWND sheet = GetDlgItem(page_window_, PAGE_PROPSHEET_ID);
    SendMessage(sheet, MSG_PS_SET_ACTIVE_INDEX, static_cast<WPARAM>(p.tab), 0);
    pump();
    return static_cast<HWND>(SendMessage(sheet, MSG_PS_GET_ACTIVE_PAGE, 0, 0));
  }
  // The box on the screen.
  static Rect screen_box(HWND tab, const char* section) {
    Rect box{};
    EXPECT_TRUE(camera_live_box(tab, section, current_output, &box));
    ClientToScreen(tab, &box.left, &box.top);
    ClientToScreen(tab, &box.right, &box.bottom);
    return box;
  }
  void choose_camera(HWND tab, const LiveBoxPage& p, int channel) {
    // A page may report that the camera's settings could not be read; it shows the camera all the same.
    catch_box([&] {
      send_to(tab, p.camera_id, MSG_CB_SET_CUR_VALUE, static_cast<WPARAM>(channel));
      command(tab, p.camera_id, NOTIFY_CB_SEL_CHANGED);
    });
    pump();
  }
  // Where the page draws the key colour the display shows the reference
  // picture's pixel; most of the box is keyed.
  static void expect_shows(const Rect& box, const char* reference) {
    const auto expected =
        testsupport::read_png(testsupport::PictureFolders::from_environment().data + "/" + reference + ".png");
    ASSERT_TRUE(expected) << reference;
    ASSERT_EQ(expected->width, box.right - box.left);
    ASSERT_EQ(expected->height, box.bottom - box.top);
    const RgbPicture drawn = testsupport::screen_area(box), shown = testsupport::shown_screen_area(box);
    int keyed = 0, wrong = 0;
    for (int y = 0; y < drawn.height; ++y)
      for (int x = 0; x < drawn.width; ++x) {
        if (!is_key(drawn.at(x, y))) continue;
        ++keyed;
        if (!std::equal(shown.at(x, y), shown.at(x, y) + 3, expected->at(x, y))) ++wrong;
      }
    EXPECT_GE(keyed, drawn.width * drawn.height / 2) << reference;
    EXPECT_EQ(wrong, 0) << reference << ": keyed pixels showing another picture";
  }
};

// The image page's box is all key colour: what the display shows there is
// the camera's picture as a whole.
TEST_F(LiveBoxPictureTest, TheImagePagesBoxShowsTheChosenCamerasPicture) {
  const HWND tab = open_page(kPages[0]);
  const Rect box = screen_box(tab, kPages[0].section);
  EXPECT_TRUE(testsupport::matches_reference_picture("camera_live_box_a1", testsupport::shown_screen_area(box)));
  choose_camera(tab, kPages[0], 2);
  EXPECT_TRUE(testsupport::matches_reference_picture("camera_live_box_a2", testsupport::shown_screen_area(box)));
}

TEST_F(LiveBoxPictureTest, EveryPagesBoxFollowsItsCameraListAndGivesThePlaceBackOnClosing) {
  const RgbPicture before = under_key_colour(Rect{0, 0, 1024, 768});
  for (const LiveBoxPage& p : kPages) {
    SCOPED_TRACE(p.name);
    const HWND tab = open_page(p);
    ASSERT_NE(tab, HWND_INVALID);
    const Rect box = screen_box(tab, p.section);
    ASSERT_NO_FATAL_FAILURE(expect_shows(box, "camera_live_box_a1"));
    choose_camera(tab, p, 2);
    ASSERT_NO_FATAL_FAILURE(expect_shows(box, "camera_live_box_a2"));
    close_page();
    const RgbPicture after = under_key_colour(box);
    bool same = true;
    for (int y = 0; y < after.height && same; ++y)
      same = std::equal(after.at(0, y), after.at(0, y) + 3 * after.width, before.at(box.left, box.top + y));
    EXPECT_TRUE(same) << "the place shows what it showed before the page";
  }
}

}  // namespace
