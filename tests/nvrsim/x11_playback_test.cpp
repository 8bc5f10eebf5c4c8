// The playback page of the whole program on the X11 host, driven by real X
// input: No to the disk question, right click, Main menu, Playback; the
// recorder's digit 2 (Super + 2) tells that A2 has no recordings; Stop, A1-A4
// ticked in the side bar and the calendar's day double-clicked start four
// windows with the frame on the first; the next-window key (Super + N) moves
// it; Escape goes back to the main menu. The video area shows black on the X
// screen (the empty video layer under the key colour) but for the frame.
// Over the same four windows: digital zoom waits for a window, zooms the one
// clicked, and a right click or Escape gives the page back; double clicks in
// full screen enlarge a window and bring the page back; a quick click opens
// the mode menu, which stays. The recorder's select key (the host's Menu
// key) takes playback to full screen and back, and Escape brings the page
// back from full screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <string>
#include <thread>

#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/reference_picture.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::xdotool;

constexpr auto kPlaybackLimit = 60s;

struct Places {
  int stop_x, stop_y;
  int row_x[4], row_y[4];
  int day_x, day_y;
};

// "places <stop x y> <row x y> x 4 <day x y>"
bool read_places(const std::vector<std::string>& line, Places& p) {
  if (line.size() != 13) return false;
  p.stop_x = number(line, 1);
  p.stop_y = number(line, 2);
  for (int i = 0; i < 4; ++i) {
    p.row_x[i] = number(line, 3 + 2 * i);
    p.row_y[i] = number(line, 4 + 2 * i);
  }
  p.day_x = number(line, 11);
  p.day_y = number(line, 12);
  return true;
}

class X11PlaybackTest : public x11screen::ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("nvrsim_x11_probe", 0, {"x11playback"}); }

  // Moves with --sync, which waits for the move: never to where the pointer is.
  int point_at(int x, int y) {
    parked_ = false;
    return move(x, y);
  }
  int click_at(int x, int y, int button = 1) {
    if (int status = point_at(x, y)) return status;
    // Held long enough for the input thread, which samples the buttons, to see it.
    return xdotool("mousedown " + std::to_string(button) + " sleep 0.2 mouseup " + std::to_string(button));
  }
  int key(const std::string& keys) { return xdotool("key --window " + x_window_ + " " + keys); }
  // The centre of control id in a "prompt" line ("prompt kind l t r b [id x y]...").
  static bool control_centre(const std::vector<std::string>& line, int id, int& x, int& y) {
    for (size_t i = 6; i + 2 < line.size(); i += 3)
      if (number(line, i) == id) {
        x = number(line, i + 1);
        y = number(line, i + 2);
        return true;
      }
    return false;
  }
  // Until the probe says playback stands as wanted: play state, channels
  // of the windows, selected window, pause button shown.
  bool state_reaches(const std::vector<int>& wanted, std::chrono::seconds limit) {
    while (auto line = probe_.next("state", limit)) {
      if (line->size() != 5) return false;
      std::vector<int> now;
      for (size_t i = 1; i < 5; ++i) now.push_back(number(*line, i));
      if (now == wanted) return true;
    }
    return false;
  }
  // Until the probe's "view" line is the wanted one: page shown, digital
  // zoom, zoom window, controls hidden, enlarged (the play mode not asked).
  bool view_reaches(const std::vector<int>& wanted, std::chrono::seconds limit) {
    while (auto line = probe_.next("view", limit)) {
      if (line->size() != 7) return false;
      std::vector<int> now;
      for (size_t i = 1; i <= wanted.size(); ++i) now.push_back(number(*line, i));
      if (now == wanted) return true;
    }
    return false;
  }
  // Until a popup menu is up (its rectangle in menu) or, for shown false, gone.
  bool menu_reaches(bool shown, std::chrono::seconds limit, Rect* menu = nullptr) {
    while (auto line = probe_.next("menu", limit)) {
      if (number(*line, 1) != (shown ? 1 : 0)) continue;
      if (menu && line->size() == 6)
        *menu = Rect{number(*line, 2), number(*line, 3), number(*line, 4), number(*line, 5)};
      return true;
    }
    return false;
  }
  // A double click at (x, y), tried again while the view does not become
  // the wanted one: a loaded machine may deliver the presses too far apart.
  bool double_click_reaches(int x, int y, const std::vector<int>& wanted) {
    if (point_at(x, y) != 0) return false;
    for (int attempt = 0; attempt < 3; ++attempt) {
      if (xdotool("click --repeat 2 --delay 60 1") != 0) return false;
      if (view_reaches(wanted, std::chrono::seconds(5))) return true;
    }
    return false;
  }
  // No to the disk question, right click, Main menu, Playback: the page's
  // video area and the places of its controls.
  void open_playback_page() {
    auto disk = probe_.next("prompt", kPlaybackLimit);
    ASSERT_TRUE(disk && disk->size() >= 6 && disk->at(1) == "diskcheck") << probe_.seen();
    int x = 0, y = 0;
    ASSERT_TRUE(control_centre(*disk, 7, x, y)) << probe_.seen();  // No
    ASSERT_EQ(click_at(x, y), 0);
    ASSERT_TRUE(probe_.next("live", kPlaybackLimit)) << probe_.seen();

    ASSERT_EQ(click_at(512, 384, 3), 0);
    auto popup = probe_.next("popup", kPlaybackLimit);
    ASSERT_TRUE(popup && popup->size() == 5) << probe_.seen();
    // "Main menu", the popup's first row.
    ASSERT_EQ(click_at(number(*popup, 1) + 60, number(*popup, 2) + 20), 0);
    auto menu = probe_.next("mainmenu", kPlaybackLimit);
    ASSERT_TRUE(menu && menu->size() == 7) << probe_.seen();
    ASSERT_EQ(click_at(number(*menu, 5), number(*menu, 6)), 0);

    auto playback = probe_.next("playback", kPlaybackLimit);
    ASSERT_TRUE(playback && playback->size() == 5) << probe_.seen();
    video_ = Rect{number(*playback, 1), number(*playback, 2), number(*playback, 3), number(*playback, 4)};
    ASSERT_GT(video_.right - video_.left, 0);
    ASSERT_GT(video_.bottom - video_.top, 0);
    auto places_line = probe_.next("places", kPlaybackLimit);
    ASSERT_TRUE(places_line && read_places(*places_line, places_)) << probe_.seen();
    auto tools = probe_.next("tools", kPlaybackLimit);
    ASSERT_TRUE(tools && tools->size() == 7) << probe_.seen();
    for (int i = 0; i < 6; ++i) tools_[i] = number(*tools, 1 + i);
  }
  // Stop, A1-A4 ticked and the calendar's day double-clicked: four windows
  // play with the pause button shown.
  void start_four_windows() {
    ASSERT_EQ(click_at(places_.stop_x, places_.stop_y), 0);
    for (int row = 0; row < 4; ++row) ASSERT_EQ(click_at(places_.row_x[row], places_.row_y[row]), 0);
    ASSERT_TRUE(state_reaches({6, 4, 1, 0}, kPlaybackLimit)) << "stopped, four channels ticked: " << probe_.seen();
    // Two presses in quick succession; a loaded machine may deliver them too
    // far apart for a double click, which then only picks the same day again.
    bool started = false;
    ASSERT_EQ(point_at(places_.day_x, places_.day_y), 0);
    for (int attempt = 0; attempt < 3 && !started; ++attempt) {
      ASSERT_EQ(xdotool("click --repeat 2 --delay 60 1"), 0);
      started = state_reaches({7, 4, 1, 1}, std::chrono::seconds(5));
    }
    ASSERT_TRUE(started) << "four windows play, the pause button shown: " << probe_.seen();
  }
  int click_tool(int index) { return click_at(tools_[2 * index], tools_[2 * index + 1]); }

  // The whole screen once painting has settled, the pointer parked at the
  // bottom right where it lights nothing.
  testsupport::RgbPicture screen() {
    if (!parked_ && move(window_.right - 4, window_.bottom - 4) != 0) return {};
    parked_ = true;
    return x11screen::settled(window_);
  }

  Rect video_{};
  Places places_{};
  int tools_[6]{};  // zoom, hide controls, mode: x y each

 private:
  bool parked_ = false;
};

// Pixels that are neither black nor the selection frame's colour (that of
// the area's top-left pixel, where the first window's frame starts).
int other_than_black_and_frame(const testsupport::RgbPicture& shot) {
  const uint8_t* frame = shot.at(0, 0);
  int other = 0;
  for (size_t i = 0; i + 2 < shot.rgb.size(); i += 3) {
    const uint8_t* p = &shot.rgb[i];
    const bool black = (p[0] | p[1] | p[2]) == 0;
    other += !black && !std::equal(p, p + 3, frame);
  }
  return other;
}

bool same_colour(const uint8_t* a, const uint8_t* b) { return std::equal(a, a + 3, b); }

TEST_F(X11PlaybackTest, NumberKeyFourChannelsOfTheDayAndTheNextWindow) {
  Watchdog watchdog(240s, "the X11 playback test");
  ASSERT_NO_FATAL_FAILURE(open_playback_page());
  const Rect video = video_;
  ASSERT_TRUE(state_reaches({7, 0, 1, 1}, kPlaybackLimit)) << "today plays, no channel yet: " << probe_.seen();
  const testsupport::RgbPicture opened = x11screen::crop(screen(), video);
  ASSERT_FALSE(opened.rgb.empty());
  const uint8_t* frame = opened.at(0, 0);
  EXPECT_GT(frame[2], frame[0]) << "the selection frame is blue";
  EXPECT_EQ(other_than_black_and_frame(opened), 0) << "the video area is the empty video layer";

  // The recorder's digit 2; after a second without another digit the entry ends.
  ASSERT_EQ(key("super+2"), 0);
  auto box = probe_.next("box", kPlaybackLimit);
  ASSERT_TRUE(box && box->size() >= 4) << probe_.seen();
  std::string text;
  for (size_t i = 3; i < box->size(); ++i) text += (i > 3 ? " " : "") + box->at(i);
  EXPECT_EQ(text, "A2 has no recordings today.");
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_playback_no_recordings", screen()));
  ASSERT_EQ(click_at(number(*box, 1), number(*box, 2)), 0);
  ASSERT_TRUE(probe_.next("nobox", kPlaybackLimit)) << probe_.seen();

  ASSERT_NO_FATAL_FAILURE(start_four_windows());
  const testsupport::RgbPicture four = screen();
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_playback_four_windows", four));
  const testsupport::RgbPicture four_video = x11screen::crop(four, video);
  const int half = four_video.width / 2 + 8;  // on the top edge of window 2
  EXPECT_TRUE(same_colour(four_video.at(0, 0), frame)) << "the frame on window 1";
  EXPECT_FALSE(same_colour(four_video.at(half, 0), frame));
  EXPECT_EQ(other_than_black_and_frame(four_video), 0) << "nothing drawn in the windows";

  ASSERT_EQ(key("super+n"), 0);
  ASSERT_TRUE(state_reaches({7, 4, 2, 1}, kPlaybackLimit)) << "the next window: " << probe_.seen();
  const testsupport::RgbPicture next = screen();
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_playback_next_window", next));
  const testsupport::RgbPicture next_video = x11screen::crop(next, video);
  EXPECT_FALSE(same_colour(next_video.at(0, 0), frame));
  EXPECT_TRUE(same_colour(next_video.at(half, 0), frame)) << "the frame on window 2";

  ASSERT_EQ(key("Escape"), 0);
  ASSERT_TRUE(probe_.next("mainmenu", kPlaybackLimit)) << probe_.seen();
  ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
  EXPECT_EQ(probe_.wait_exit(kPlaybackLimit), 0) << probe_.seen();
}

// The digital zoom tool, full screen and the mode button, each as a person
// uses them over four playing windows. The page's view is reported as
// (page shown, zoom: 1 asked for, 2 on a window; zoom window, controls
// hidden, enlarged, play mode).
TEST_F(X11PlaybackTest, ZoomFullScreenAndTheModeMenuGiveThePageBack) {
  Watchdog watchdog(240s, "the X11 playback zoom test");
  ASSERT_NO_FATAL_FAILURE(open_playback_page());
  ASSERT_NO_FATAL_FAILURE(start_four_windows());
  constexpr int kZoom = 0, kHide = 1, kMode = 2;
  // The live view's full-screen layout of four: window 2 top right, 3 bottom left.
  constexpr int kWindow2X = 768, kWindow2Y = 192, kWindow3X = 256, kWindow3Y = 576;

  ASSERT_EQ(click_tool(kZoom), 0);
  ASSERT_TRUE(view_reaches({0, 1, 0, 0, 0}, kPlaybackLimit)) << "the page gives way: " << probe_.seen();
  ASSERT_EQ(click_at(kWindow2X, kWindow2Y), 0);
  ASSERT_TRUE(view_reaches({0, 2, 2, 0, 0}, kPlaybackLimit)) << "window 2 zooms: " << probe_.seen();
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_playback_zoomed", screen()));
  ASSERT_EQ(click_at(kWindow3X, kWindow3Y, 3), 0);
  ASSERT_TRUE(view_reaches({1, 0, 0, 0, 0}, kPlaybackLimit)) << "the right click ends it: " << probe_.seen();

  ASSERT_EQ(click_tool(kZoom), 0);
  ASSERT_TRUE(view_reaches({0, 1, 0, 0, 0}, kPlaybackLimit)) << probe_.seen();
  ASSERT_EQ(key("Escape"), 0);
  ASSERT_TRUE(view_reaches({1, 0, 0, 0, 0}, kPlaybackLimit)) << "Escape ends it: " << probe_.seen();

  ASSERT_EQ(click_tool(kHide), 0);
  ASSERT_TRUE(view_reaches({0, 0, 0, 1, 0}, kPlaybackLimit)) << "full screen: " << probe_.seen();
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_playback_full_screen", screen()));
  EXPECT_TRUE(double_click_reaches(kWindow3X, kWindow3Y, {0, 0, 0, 1, 1})) << "window 3 enlarged: " << probe_.seen();
  EXPECT_TRUE(double_click_reaches(kWindow3X, kWindow3Y, {1, 0, 0, 0, 0})) << "the page back: " << probe_.seen();

  // A quick click, as a person clicks, right after the pointer came onto the
  // button: the menu opens and stays while the button's tip comes due (it
  // shows at the tip window's next 400 ms tick), so its Event item is there
  // to be clicked a second later.
  ASSERT_EQ(point_at(tools_[2 * kMode], tools_[2 * kMode + 1]), 0);
  ASSERT_EQ(xdotool("click 1"), 0);
  Rect menu{};
  ASSERT_TRUE(menu_reaches(true, std::chrono::seconds(10), &menu)) << "the mode menu opens: " << probe_.seen();
  std::this_thread::sleep_for(1s);
  ASSERT_EQ(click_at(menu.left + 60, menu.top + 52), 0);  // "Event", the second 32-pixel row
  EXPECT_TRUE(view_reaches({1, 0, 0, 0, 0, 5}, kPlaybackLimit)) << "event playback chosen: " << probe_.seen();

  ASSERT_EQ(key("Escape"), 0);
  ASSERT_TRUE(probe_.next("mainmenu", kPlaybackLimit)) << probe_.seen();
  ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
  EXPECT_EQ(probe_.wait_exit(kPlaybackLimit), 0) << probe_.seen();
}

// Full screen by keys alone: the select key toggles it, and Escape gives
// the page back however full screen was reached; the keys then reach the
// page again (Escape leaves it).
TEST_F(X11PlaybackTest, TheSelectKeyAndEscapeLeaveFullScreen) {
  Watchdog watchdog(240s, "the X11 playback full screen keys test");
  ASSERT_NO_FATAL_FAILURE(open_playback_page());
  ASSERT_TRUE(state_reaches({7, 0, 1, 1}, kPlaybackLimit)) << "today plays: " << probe_.seen();
  constexpr int kHide = 1;
  const std::vector<int> page{1, 0, 0, 0, 0}, full{0, 0, 0, 1, 0};
  ASSERT_EQ(key("Menu"), 0);
  ASSERT_TRUE(view_reaches(full, kPlaybackLimit)) << "the select key fills the screen: " << probe_.seen();
  ASSERT_EQ(key("Menu"), 0);
  EXPECT_TRUE(view_reaches(page, kPlaybackLimit)) << "and gives the page back: " << probe_.seen();
  ASSERT_EQ(key("Menu"), 0);
  ASSERT_TRUE(view_reaches(full, kPlaybackLimit)) << probe_.seen();
  ASSERT_EQ(key("Escape"), 0);
  EXPECT_TRUE(view_reaches(page, kPlaybackLimit)) << "Escape gives the page back: " << probe_.seen();
  ASSERT_EQ(click_tool(kHide), 0);
  ASSERT_TRUE(view_reaches(full, kPlaybackLimit)) << "the hide button: " << probe_.seen();
  ASSERT_EQ(key("Escape"), 0);
  EXPECT_TRUE(view_reaches(page, kPlaybackLimit)) << "Escape gives the page back: " << probe_.seen();

  ASSERT_EQ(key("Escape"), 0);
  ASSERT_TRUE(probe_.next("mainmenu", kPlaybackLimit)) << probe_.seen();
  ASSERT_EQ(xdotool("windowclose " + x_window_), 0);
  EXPECT_EQ(probe_.wait_exit(kPlaybackLimit), 0) << probe_.seen();
}

}  // namespace
