// The built-in controls in a whole program on the X11 host, driven by real X
// input: x11_controls_probe and x11_lists_probe run on the test display and
// report the notifications and answers their main windows get, while xdotool
// moves, clicks, drags, rolls the wheel and types, and xshot takes the
// pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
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
using testsupport::RgbPicture;
using x11screen::ProbeWindowTest;

using x11screen::kInputLimit;
using x11screen::kStartLimit;
constexpr int kPushId = 101, kAskId = 102, kCheckId = 103, kTrackId = 104, kSheetId = 105;

using testsupport::number;
using x11screen::bin;
using x11screen::crop;
using x11screen::screenshot;
using x11screen::settled;

// Painting follows input a little later: the picture of r once it differs
// from before and has settled (a picture taken while the repaint is under
// way shows only part of it), or the last one taken when none differs in
// time.
RgbPicture changed_from(const RgbPicture& before, const Rect& r) {
  RgbPicture now;
  for (int i = 0; i < 50; ++i) {
    now = crop(screenshot(), r);
    if (now.rgb != before.rgb) return settled(r);
    std::this_thread::sleep_for(100ms);
  }
  return now;
}

class X11ControlsTest : public ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("x11_controls_probe", 5); }

  // Held a moment, as a person would.
  int press_and_release() { return testsupport::xdotool("mousedown 1 sleep 0.2 mouseup 1"); }
  int click(int x, int y) { return move(x, y) == 0 ? press_and_release() : -1; }
  int click_in(int id, int dx, int dy) { return click(controls_[id].left + dx, controls_[id].top + dy); }

  // The next notification as {id, code, value}.
  std::vector<int> notification() {
    auto line = probe_.next("notify", kInputLimit);
    if (!line || line->size() != 4) return {};
    return {number(*line, 1), number(*line, 2), number(*line, 3)};
  }
};

TEST_F(X11ControlsTest, RealInputWorksTheControlsAndAMessageBox) {
  Watchdog watchdog(300s, "the X11 controls test");

  // The pointer over a push button frames it; leaving it puts it back.
  const Rect push = controls_[kPushId];
  ASSERT_EQ(move(window_.right - 20, window_.bottom - 20), 0);
  const RgbPicture plain = settled(push);
  ASSERT_EQ(move(push.left + 30, push.top + 15), 0);
  const RgbPicture hovered = changed_from(plain, push);
  ASSERT_NE(hovered.rgb, plain.rgb) << "hovering did not repaint the button";
  // The edge turns one colour, unlike the face inside it.
  const int h = hovered.height / 2, w = hovered.width / 2;
  const auto colour = [](const RgbPicture& p, int x, int y) {
    return std::vector<uint8_t>(p.at(x, y), p.at(x, y) + 3);
  };
  EXPECT_EQ(colour(hovered, 0, h), colour(hovered, w, 1));
  EXPECT_EQ(colour(hovered, 0, h), colour(hovered, hovered.width - 1, h));
  EXPECT_NE(colour(hovered, 0, h), colour(plain, 0, h));
  EXPECT_NE(colour(hovered, 0, h), colour(hovered, 3, h));

  // One click, one notification: the next one comes from the check box.
  ASSERT_EQ(press_and_release(), 0);
  EXPECT_EQ(notification(), (std::vector<int>{kPushId, NOTIFY_BTN_CLICKED, 0})) << probe_.seen();
  ASSERT_EQ(click_in(kCheckId, 10, 15), 0);
  EXPECT_EQ(notification(), (std::vector<int>{kCheckId, NOTIFY_BTN_CLICKED, 1})) << probe_.seen();
  // Far enough apart not to make a double click: past the toolkit's
  // double-click time (dblclicktime in conf/system.ini, 300 ms) with a margin.
  ASSERT_EQ(testsupport::xdotool("sleep 0.4"), 0);
  ASSERT_EQ(press_and_release(), 0);
  EXPECT_EQ(notification(), (std::vector<int>{kCheckId, NOTIFY_BTN_CLICKED, 0})) << probe_.seen();

  // The thumb dragged past the right end stops at the maximum.
  const Rect track = controls_[kTrackId];
  const int middle = (track.top + track.bottom) / 2;
  ASSERT_EQ(move(track.left + 8, middle), 0);
  ASSERT_EQ(testsupport::xdotool("mousedown 1"), 0);
  for (int x = track.left + 60; x < track.right + 40; x += 60) ASSERT_EQ(move(x, middle), 0);
  ASSERT_EQ(testsupport::xdotool("mouseup 1"), 0);
  std::vector<int> drag;
  do {
    drag = notification();
    ASSERT_EQ(drag.size(), 3u) << probe_.seen();
    ASSERT_EQ(drag[0], kTrackId) << probe_.seen();
  } while (drag[1] != NOTIFY_TB_DRAG_END);
  EXPECT_EQ(drag[2], 100) << probe_.seen();

  // The second page, added last, shows from the start: the first tab's
  // click and then the second's each tell the main window of the change,
  // and the second page shows as the picture has it.
  const Rect sheet = controls_[kSheetId];
  const auto sheet_notification = [&] {
    std::vector<int> n;
    do n = notification();
    while (n.size() == 3 && n[0] != kSheetId);
    return n;
  };
  ASSERT_EQ(click(sheet.left + 90, sheet.top + 15), 0);
  EXPECT_EQ(sheet_notification(), (std::vector<int>{kSheetId, NOTIFY_PS_PAGE_CHANGED, 0})) << probe_.seen();
  ASSERT_EQ(click(sheet.left + 290, sheet.top + 15), 0);
  EXPECT_EQ(sheet_notification(), (std::vector<int>{kSheetId, NOTIFY_PS_PAGE_CHANGED, 1})) << probe_.seen();
  ASSERT_EQ(park_pointer(), 0);
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_controls_window", settled(window_)));

  // Yes in the message box answers the question, and the probe ends.
  ASSERT_EQ(click_in(kAskId, 30, 15), 0);
  auto box = probe_.next("box", kInputLimit);
  ASSERT_TRUE(box && box->size() == 3) << probe_.seen();
  ASSERT_EQ(click(number(*box, 1), number(*box, 2)), 0);
  auto answer = probe_.next("answer", kInputLimit);
  ASSERT_TRUE(answer && answer->size() == 2) << probe_.seen();
  EXPECT_EQ(number(*answer, 1), DLG_ID_YES);
  EXPECT_EQ(probe_.wait_exit(30s), 0) << probe_.seen();
}

// ---- the choice controls ------------------------------------------------------
// x11_lists_probe holds a drop-down box near the bottom of its window, a date
// box and a time box, and reports what its main window hears.

constexpr int kListId = 301, kDateId = 302, kTimeId = 303;

struct Notice {
  int id = 0, code = 0;
  long value = 0;
  std::string text;
};

class X11ListsTest : public ProbeWindowTest {
 protected:
  void SetUp() override { start_probe("x11_lists_probe", 3); }

  int click(int x, int y) { return move(x, y) == 0 ? testsupport::xdotool("mousedown 1 sleep 0.2 mouseup 1") : -1; }
  // The box's arrow, at its right end.
  int click_arrow(int id) { return click(controls_[id].right - 8, (controls_[id].top + controls_[id].bottom) / 2); }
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
};

TEST_F(X11ListsTest, RealInputChoosesFromTheListTheCalendarAndTheTime) {
  Watchdog watchdog(300s, "the X11 lists test");
  const Rect box = controls_[kListId];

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
  const RgbPicture unscrolled = settled(*list);
  ASSERT_EQ(testsupport::xdotool("click 5"), 0);
  changed_from(unscrolled, *list);  // scrolled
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
  EXPECT_EQ(calendar->top, controls_[kDateId].bottom + 2) << "below the box";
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
  const RgbPicture closed = settled(window_);
  ASSERT_EQ(click_arrow(kTimeId), 0);
  changed_from(closed, window_);  // the box open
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

// The drop-down's scroll bar scrolls and keeps the list open: its arrow
// steps one entry, a held arrow repeats, the track pages; only a click on a
// row chooses, and the row is the one shown under the pointer.
TEST_F(X11ListsTest, TheDropDownsScrollBarScrollsWithoutChoosing) {
  Watchdog watchdog(300s, "the X11 drop-down scroll bar test");
  int row = 0;
  // Opens the list and answers the value of its first shown row, clicked
  // after `scroll` acted on the open list's bar.
  auto first_row_after = [&](const std::function<int(const Rect&)>& scroll) -> long {
    if (click_arrow(kListId) != 0 || !until(kListId, NOTIFY_CB_DROPDOWN)) return -1;
    auto list = drop(kListId, &row);
    if (!list || row <= 0) return -1;
    const RgbPicture before = settled(*list);
    if (scroll(*list) != 0) return -1;
    changed_from(before, *list);
    if (click(list->left + 30, list->top + 1 + row / 2) != 0) return -1;
    auto chosen = until(kListId, NOTIFY_CB_SEL_CHANGED);
    return chosen ? chosen->value : -1;
  };
  const int bar = 16;  // the scroll bar's width, metric cxvscroll of the resources
  auto bar_x = [&](const Rect& list) { return list.right - 1 - bar / 2; };

  const long stepped = first_row_after([&](const Rect& list) { return click(bar_x(list), list.bottom - 1 - bar / 2); });
  EXPECT_EQ(stepped, 102) << "one arrow click, one entry down\n" << probe_.seen();

  const long held = first_row_after([&](const Rect& list) {
    return move(bar_x(list), list.bottom - 1 - bar / 2) == 0 ? testsupport::xdotool("mousedown 1 sleep 1.5 mouseup 1")
                                                             : -1;
  });
  EXPECT_GT(held, stepped + 2) << "a held arrow repeats\n" << probe_.seen();

  const long paged = first_row_after([&](const Rect& list) { return click(bar_x(list), list.top + bar + 3); });
  EXPECT_GE(paged, 101);
  EXPECT_LT(paged, held - 1) << "the track above the thumb pages up\n" << probe_.seen();
}

}  // namespace
