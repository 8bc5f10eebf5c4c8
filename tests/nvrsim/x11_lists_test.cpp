// The choice controls in a whole program on the X11 host, driven by real X
// input: x11_lists_probe runs on the test display with a drop-down box near
// the bottom of its window, a date box and a time box, and reports what its
// main window hears, while xdotool clicks, rolls the wheel and types.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "lumgui.h"
#include "support/png_read.h"
#include "support/probe_process.h"
#include "support/reference_picture.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::ProbeProcess;
using testsupport::RgbPicture;

constexpr auto kStartLimit = 60s;
constexpr auto kInputLimit = 20s;
constexpr int kListId = 301, kDateId = 302, kTimeId = 303;

std::string bin(const char* program) { return (std::filesystem::current_path() / program).string(); }

RgbPicture crop(const RgbPicture& whole, const Rect& r) {
  RgbPicture part{r.right - r.left, r.bottom - r.top, {}};
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) part.rgb.insert(part.rgb.end(), whole.at(x, y), whole.at(x, y) + 3);
  return part;
}

RgbPicture screenshot() {
  const std::string file = (std::filesystem::temp_directory_path() / "x11_lists_shot.png").string();
  if (std::system((bin("xshot") + " " + file + " >/dev/null").c_str()) != 0) return {};
  auto picture = testsupport::read_png(file);
  std::filesystem::remove(file);
  return picture ? *picture : RgbPicture{};
}

// The picture of r once two pictures in a row agree.
RgbPicture settled(const Rect& r) {
  RgbPicture last = crop(screenshot(), r);
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(200ms);
    RgbPicture now = crop(screenshot(), r);
    if (now.rgb == last.rgb) break;
    last = now;
  }
  return last;
}

struct Notice {
  int id = 0, code = 0;
  long value = 0;
  std::string text;
};

class X11ListsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::have_display()) GTEST_SKIP() << "DISPLAY is not set";
    ASSERT_TRUE(probe_.start(bin("x11_lists_probe")));
    for (int i = 0; i < 3; ++i) {
      auto control = probe_.next("control", kStartLimit);
      ASSERT_TRUE(control && control->size() == 6) << probe_.seen();
      boxes_[number(*control, 1)] = Rect{number(*control, 2), number(*control, 3), number(*control, 4),
                                         number(*control, 5)};
    }
    auto ready = probe_.next("ready", kStartLimit);
    ASSERT_TRUE(ready && ready->size() == 6) << probe_.seen();
    x_window_ = ready->at(1);
    window_ = Rect{number(*ready, 2), number(*ready, 3), number(*ready, 4), number(*ready, 5)};
  }

  int move(int x, int y) {
    return testsupport::xdotool("mousemove --window " + x_window_ + " --sync " + std::to_string(x) + " " +
                                std::to_string(y));
  }
  int park_pointer() { return move(window_.right + 40, window_.bottom + 40); }
  int click(int x, int y) { return move(x, y) == 0 ? testsupport::xdotool("mousedown 1 sleep 0.2 mouseup 1") : -1; }
  // The box's arrow, at its right end.
  int click_arrow(int id) { return click(boxes_[id].right - 8, (boxes_[id].top + boxes_[id].bottom) / 2); }
  int key(const char* name) { return testsupport::xdotool(std::string("key --delay 150 ") + name); }

  // Notifications until one from `id` with `code`; empty when none comes.
  std::optional<Notice> until(int id, int code) {
    for (;;) {
      auto line = probe_.next("notify", kInputLimit);
      if (!line || line->size() != 5) return std::nullopt;
      Notice n{number(*line, 1), number(*line, 2), std::strtol(line->at(3).c_str(), nullptr, 10), line->at(4)};
      if (n.id == id && n.code == code) return n;
    }
  }
  std::optional<Rect> drop(int id, int* row_height) {
    auto line = probe_.next("drop", kInputLimit);
    if (!line || line->size() != 7 || number(*line, 1) != id) return std::nullopt;
    *row_height = number(*line, 6);
    return Rect{number(*line, 2), number(*line, 3), number(*line, 4), number(*line, 5)};
  }

  ProbeProcess probe_;
  std::map<int, Rect> boxes_;
  std::string x_window_;
  Rect window_{};
};

TEST_F(X11ListsTest, RealInputChoosesFromTheListTheCalendarAndTheTime) {
  Watchdog watchdog(300s, "the X11 lists test");
  const Rect box = boxes_[kListId];

  // The arrow opens the list above the box: there is no room below it.
  ASSERT_EQ(click_arrow(kListId), 0);
  ASSERT_TRUE(until(kListId, NOTIFY_CB_DROPDOWN)) << probe_.seen();
  int row = 0;
  auto list = drop(kListId, &row);
  ASSERT_TRUE(list) << probe_.seen();
  EXPECT_LE(list->bottom, box.top) << "the list ends above the box";
  ASSERT_GT(row, 0);
  ASSERT_EQ(park_pointer(), 0);
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_lists_open", settled(window_)));

  // The wheel scrolls one entry; a click on the seventh entry chooses it.
  ASSERT_EQ(move(list->left + 30, list->top + row / 2 + 1), 0);
  ASSERT_EQ(testsupport::xdotool("click 5"), 0);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(click(list->left + 30, list->top + 1 + (6 - 1) * row + row / 2), 0);
  auto chosen = until(kListId, NOTIFY_CB_SEL_CHANGED);
  ASSERT_TRUE(chosen) << probe_.seen();
  EXPECT_EQ(chosen->value, 107) << probe_.seen();
  EXPECT_EQ(chosen->text, "Channel_07") << "the edit shows the entry";

  // The date arrow drops the calendar; the next month, then the 20th.
  ASSERT_EQ(click_arrow(kDateId), 0);
  ASSERT_TRUE(until(kDateId, NOTIFY_CB_DROPDOWN)) << probe_.seen();
  auto calendar = drop(kDateId, &row);
  ASSERT_TRUE(calendar) << probe_.seen();
  EXPECT_EQ(calendar->top, boxes_[kDateId].bottom + 2) << "below the box";
  ASSERT_EQ(click(calendar->left + 81, calendar->top + 14), 0);
  ASSERT_TRUE(until(kDateId, NOTIFY_CB_SEL_CHANGED)) << probe_.seen();
  // April 2024 begins on a Monday: the 20th is a Saturday in the third row.
  const int width = calendar->right - calendar->left, column = width / 7, margin = (width % 7) / 2;
  // The bands and day rows of the main output's calendar pictures.
  const int grid_top = calendar->top + 28 + 22, day = 24;
  ASSERT_EQ(click(calendar->left + margin + 6 * column + column / 2, grid_top + 2 * day + day / 2), 0);
  auto picked = until(kDateId, NOTIFY_CB_SELECT_OK);
  ASSERT_TRUE(picked) << probe_.seen();
  EXPECT_EQ(picked->value, 20240420) << probe_.seen();
  EXPECT_EQ(picked->text, "2024-04-20");

  // Enter, Home, Up, Enter step the hour.
  ASSERT_EQ(click_arrow(kTimeId), 0);
  std::this_thread::sleep_for(300ms);
  ASSERT_EQ(key("Return Home Up Return"), 0);
  std::optional<Notice> stepped;
  do {
    stepped = until(kTimeId, NOTIFY_CB_SEL_CHANGED);
    ASSERT_TRUE(stepped) << probe_.seen();
  } while (stepped->value != 9);
  EXPECT_EQ(stepped->text, "09:30:00");
  ASSERT_EQ(park_pointer(), 0);
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_lists_done", settled(window_)));
}

}  // namespace
