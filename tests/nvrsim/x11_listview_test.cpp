// The list view in a whole program on the X11 host, used with real X
// pointer and keys: x11_listview_probe reports its lists' state and
// notifications while xdotool clicks, turns the wheel, types and drags, and
// xshot takes the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "lumgui.h"
#include "lumgui/listview.h"
#include "lumgui/scrolled.h"
#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/reference_picture.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using x11screen::ProbeWindowTest;
using x11screen::settled;

using x11screen::kInputLimit;
constexpr int kTableId = 401, kTreeId = 402;

struct ListState {
  std::string first;
  int content_y = 0, first_width = 0, key_handling = 0, content_height = 0;
};

class X11ListViewTest : public ProbeWindowTest {
 protected:
  void SetUp() override {
    start_probe("x11_listview_probe", 2);
    if (HasFatalFailure() || IsSkipped()) return;
    for (int i = 0; i < 2; ++i) {
      auto head = probe_.next("head", kInputLimit);
      ASSERT_TRUE(head && head->size() == 4) << probe_.seen();
      heading_[number(*head, 1)] = number(*head, 2);
      row_height_ = number(*head, 3);
    }
  }

  int click(int x, int y) { return move(x, y) == 0 ? testsupport::xdotool("mousedown 1 sleep 0.2 mouseup 1") : -1; }
  int key(const char* names) { return testsupport::xdotool(std::string("key --delay 150 ") + names); }
  // The middle of a row's cell in x, for a list scrolled to its top.
  int row_y(int id, int row) const {
    return controls_.at(id).top + heading_.at(id) + row * row_height_ + row_height_ / 2;
  }
  int heading_y(int id) const { return controls_.at(id).top + heading_.at(id) / 2; }

  // State lines of the list until one satisfies done; none when none does.
  std::optional<ListState> until_state(int id, const std::function<bool(const ListState&)>& done) {
    for (;;) {
      auto line = probe_.next("state", kInputLimit);
      if (!line || line->size() != 7) return std::nullopt;
      if (number(*line, 1) != id) continue;
      ListState s{line->at(2), number(*line, 3), number(*line, 4), number(*line, 5), number(*line, 6)};
      if (done(s)) return s;
    }
  }
  bool notified(int id, int code) {
    for (;;) {
      auto line = probe_.next("notify", kInputLimit);
      if (!line || line->size() != 3) return false;
      if (number(*line, 1) == id && number(*line, 2) == code) return true;
    }
  }

  std::map<int, int> heading_;
  int row_height_ = 0;
};

TEST_F(X11ListViewTest, RealInputSortsScrollsChecksFoldsFramesAndWidens) {
  Watchdog watchdog(300s, "the X11 list view test");
  const Rect table = controls_[kTableId], tree = controls_[kTreeId];
  auto first_is = [](const char* text) { return [text](const ListState& s) { return s.first == text; }; };

  // The first heading click sorts descending, the second ascending.
  ASSERT_EQ(click(table.left + 60, heading_y(kTableId)), 0);
  EXPECT_TRUE(until_state(kTableId, first_is("Row_199"))) << probe_.seen();
  ASSERT_EQ(click(table.left + 60, heading_y(kTableId)), 0);
  EXPECT_TRUE(until_state(kTableId, first_is("Row_000"))) << probe_.seen();

  // The wheel scrolls down a line and back.
  ASSERT_EQ(move(table.left + 200, row_y(kTableId, 5)), 0);
  ASSERT_EQ(testsupport::xdotool("click 5"), 0);
  EXPECT_TRUE(until_state(kTableId, [](const ListState& s) { return s.content_y > 0; })) << probe_.seen();
  ASSERT_EQ(testsupport::xdotool("click 4"), 0);
  EXPECT_TRUE(until_state(kTableId, [](const ListState& s) { return s.content_y == 0; })) << probe_.seen();

  // A click in the first column of a checkable row checks it.
  ASSERT_EQ(click(table.left + 10, row_y(kTableId, 1)), 0);
  EXPECT_TRUE(notified(kTableId, NOTIFY_LV_ITEM_CHECKED)) << probe_.seen();

  // The fold box of the tree's group shows its three children: the tree
  // grows taller than its view.
  const int view_height = tree.bottom - tree.top - heading_[kTreeId];
  ASSERT_EQ(click(tree.left + 8, row_y(kTreeId, 0)), 0);
  EXPECT_TRUE(notified(kTreeId, NOTIFY_LV_UNFOLDED)) << probe_.seen();
  EXPECT_TRUE(until_state(kTreeId, [&](const ListState& s) { return s.content_height > view_height; }))
      << probe_.seen();

  // Enter and Right frame the table's second cell of the highlighted row.
  ASSERT_EQ(click(table.left + 300, row_y(kTableId, 2)), 0);
  ASSERT_EQ(key("Return Right"), 0);
  EXPECT_TRUE(until_state(kTableId, [](const ListState& s) { return s.key_handling == LISTVIEW_KEYS_COLUMNS; }))
      << probe_.seen();

  // Dragging the first column's border widens it.
  const int border = table.left + 1 + 120;
  ASSERT_EQ(move(border - 1, heading_y(kTableId)), 0);
  ASSERT_EQ(testsupport::xdotool("mousedown 1 sleep 0.2 mousemove_relative --sync 60 0 sleep 0.2 mouseup 1"), 0);
  auto widened = until_state(kTableId, [](const ListState& s) { return s.first_width != 120; });
  ASSERT_TRUE(widened) << probe_.seen();
  EXPECT_EQ(widened->first_width, 180);

  ASSERT_EQ(park_pointer(), 0);
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_listview_done", settled(window_)));
}

}  // namespace
