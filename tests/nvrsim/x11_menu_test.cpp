// A popup menu of the toolkit as a whole program on the X11 host, driven by
// real X input: x11_menu_probe opens its menu on a right click, xdotool
// chooses from it with keys and with the pointer, and the screen is read
// back from the X server while the menu shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "lumgui.h"
#include "nvrsim/x11_screen.h"
#include "support/png_read.h"
#include "support/probe_process.h"
#include "support/reference_picture.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::ProbeProcess;
using testsupport::xdotool;

using x11screen::kInputLimit;
using x11screen::kStartLimit;

std::string program(const char* name) { return (std::filesystem::current_path() / name).string(); }

// The screen part r as the X server shows it, through xshot; nothing when
// the shot fails.
std::optional<testsupport::RgbPicture> shot(const Rect& r) {
  const char* out = std::getenv("LUMGUI_TEST_OUT");
  const std::string path = std::string(out ? out : ".") + "/x11_menu_shot.png";
  if (std::system((program("xshot") + " " + path).c_str()) != 0) return std::nullopt;
  std::optional<testsupport::RgbPicture> screen = testsupport::read_png(path);
  if (!screen || r.right > screen->width || r.bottom > screen->height) return std::nullopt;
  testsupport::RgbPicture part{r.right - r.left, r.bottom - r.top, {}};
  for (int y = r.top; y < r.bottom; ++y) part.rgb.insert(part.rgb.end(), screen->at(r.left, y), screen->at(r.right, y));
  return part;
}

// The host shows the frame buffer a little after the desktop draws into it,
// and keys reach the menu on their own time: the shot is taken again until
// it shows the reference or the limit passes.
::testing::AssertionResult shows_reference(const std::string& name, const Rect& r) {
  const testsupport::PictureFolders folders = testsupport::PictureFolders::from_environment();
  const std::optional<testsupport::RgbPicture> reference = testsupport::read_png(folders.data + "/" + name + ".png");
  std::optional<testsupport::RgbPicture> actual;
  for (auto deadline = std::chrono::steady_clock::now() + 10s; std::chrono::steady_clock::now() < deadline;) {
    actual = shot(r);
    if (actual && reference && actual->width == reference->width && actual->rgb == reference->rgb)
      return ::testing::AssertionSuccess();
    std::this_thread::sleep_for(100ms);
  }
  if (!actual) return ::testing::AssertionFailure() << "no screenshot of the X window";
  return testsupport::matches_reference_picture(name, *actual, folders);
}

std::string at(int x, int y) { return std::to_string(x) + " " + std::to_string(y); }

struct Popup {
  Rect rect{};
  std::vector<std::pair<int, Point>> rows;  // id, centre
  Point centre_of(int id) const {
    for (const auto& [row_id, centre] : rows)
      if (row_id == id) return centre;
    ADD_FAILURE() << "no row with id " << id;
    return Point{0, 0};
  }
};

// A right click at the screen point; the popup the probe opened there.
std::optional<Popup> open_popup(ProbeProcess& probe, const std::string& x_window, int x, int y, int rows) {
  if (xdotool("mousemove --window " + x_window + " --sync " + at(x, y) + " click 3") != 0) return std::nullopt;
  auto shown = probe.next("popup", kInputLimit);
  if (!shown || shown->size() != 5) return std::nullopt;
  Popup popup{{number(*shown, 1), number(*shown, 2), number(*shown, 3), number(*shown, 4)}, {}};
  for (int i = 0; i < rows; ++i) {
    auto row = probe.next("row", kInputLimit);
    if (!row || row->size() != 4) return std::nullopt;
    popup.rows.push_back({number(*row, 1), Point{number(*row, 2), number(*row, 3)}});
  }
  return popup;
}

Rect united(const Rect& a, const Rect& b) {
  return Rect{std::min(a.left, b.left), std::min(a.top, b.top), std::max(a.right, b.right),
              std::max(a.bottom, b.bottom)};
}

TEST(X11MenuTest, APopupOpenedByARightClickReportsTheChoiceOfKeysAndOfAClick) {
  if (!testsupport::have_display()) GTEST_SKIP() << "DISPLAY is not set";
  Watchdog watchdog(240s, "the X11 menu test");
  ProbeProcess probe;
  ASSERT_TRUE(probe.start(program("x11_menu_probe")));
  auto ready = probe.next("ready", kStartLimit);
  ASSERT_TRUE(ready && ready->size() == 6) << probe.seen();
  const std::string x_window = ready->at(1);
  const Rect window{number(*ready, 2), number(*ready, 3), number(*ready, 4), number(*ready, 5)};
  constexpr int kItemRows = 4;  // the separator has a row too

  // The menu opens where the pointer is; two Downs go past the checked
  // first item to the second, and Enter chooses it.
  const int click_x = window.left + 40, click_y = window.top + 50;
  std::optional<Popup> popup = open_popup(probe, x_window, click_x, click_y, kItemRows + 1);
  ASSERT_TRUE(popup) << probe.seen();
  EXPECT_EQ(popup->rect.left, click_x);
  EXPECT_EQ(popup->rect.top, click_y);
  // The pointer leaves the menu first, so that the shot shows the menu's
  // text whole; outside the menu it changes nothing.
  ASSERT_EQ(xdotool("mousemove --sync " + at(window.right - 60, window.bottom - 40)), 0);
  ASSERT_EQ(xdotool("windowfocus --sync " + x_window + " key --delay 50 Down Down"), 0);
  EXPECT_TRUE(shows_reference("x11_menu_popup_second_hilited", united(window, popup->rect)));
  ASSERT_EQ(xdotool("key Return"), 0);
  auto command = probe.next("command", kInputLimit);
  ASSERT_TRUE(command && command->size() == 2) << probe.seen();
  EXPECT_EQ(number(*command, 1), 2) << probe.seen();

  // Opened again elsewhere, a click on the last item chooses it; the
  // disabled item between takes no click.
  popup = open_popup(probe, x_window, window.left + 120, window.top + 40, kItemRows + 1);
  ASSERT_TRUE(popup) << probe.seen();
  const Point disabled = popup->centre_of(4), settings = popup->centre_of(5);
  ASSERT_EQ(xdotool("mousemove --sync " + at(disabled.x, disabled.y) + " click 1"), 0);
  ASSERT_EQ(xdotool("mousemove --sync " + at(settings.x, settings.y) + " click 1"), 0);
  command = probe.next("command", kInputLimit);
  ASSERT_TRUE(command && command->size() == 2) << probe.seen();
  EXPECT_EQ(number(*command, 1), 5) << probe.seen();

  // With the menu closed, Escape reaches the window and ends the probe;
  // each choice was told once.
  ASSERT_EQ(xdotool("key Escape"), 0);
  EXPECT_EQ(probe.wait_exit(30s), 0) << probe.seen();
  EXPECT_FALSE(probe.next("command", 1s)) << probe.seen();
}

}  // namespace
