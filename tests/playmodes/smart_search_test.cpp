// The smart search strip: drawing kinds, the condition it builds, the
// outcome texts, and what opening, searching and leaving do.
#include "playback/smart_search.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/device/smart_condition.h"
#include "core/live/live_view_drawing.h"
#include "core/pages/layout_text.h"
#include "core/pages/live_drawing_state.h"
#include "playback/playback_fixture.h"
#include "playback/playback_start.h"
#include "playback/searching_dialog.h"
#include "playback/time_bar.h"
#include "support/screen_area.h"

namespace {

// Drives the smart search strip through its handlers and window messages, then checks the shared
// globals it leaves behind. Drawing lands in preview_area, where rules[0] holds the line and
// rules[1] the area; preparing a search turns that into smart_condition, with points as fractions;
// a search also keeps a saved copy, which a later stop reads back. Because these globals outlive a
// test, the fixture resets the preview area and the error code before and after each one. The
// tests that open the strip set the smart area view mode first and pump messages before looking at
// the result.
class SmartSearchTest : public PlaybackTest {
 protected:
  void SetUp() override {
    PlaybackTest::SetUp();
    reset_preview_area_state();
    search_outcome.error_code = 0;
  }
  // A failed ASSERT can leave the strip open, so it is closed here first, before the base fixture
  // is torn down.
  void TearDown() override {
    if (smartsearch_window != HWND_INVALID) SendMessage(smartsearch_window, MSG_CLOSE_REQUEST, 0, 0);
    search_outcome.error_code = 0;
    reset_preview_area_state();
    PlaybackTest::TearDown();
  }
  static void press(int id) { on_smartsearch_draw_kind(static_cast<WPARAM>(id)); }
  // Counts the marked cells of one grid row: the row's first four bytes are copied into a word,
  // masked to the column bits, and the bits left are counted. Copying avoids reading the byte grid
  // through a misaligned pointer.
  static int marked_columns(int row) {
    uint32_t bits = 0;
    std::memcpy(&bits, preview_area.grid + row * REGION_GRID_ROW_BYTES, sizeof bits);
    return __builtin_popcount(bits & REGION_GRID_FULL_ROW);
  }
};

TEST_F(SmartSearchTest, DrawingKindsKeepOrClearWhatIsDrawn) {
  press(ID_SMART_DRAW_RECT);
  EXPECT_EQ(smart_condition.kind, SMART_KIND_GRID);
  // A mark set by hand shows whether the second press keeps the grid: picking the kind already
  // chosen must not clear it.
  smart_condition.body.grid[5] = 0x7;
  press(ID_SMART_DRAW_RECT);
  EXPECT_EQ(smart_condition.body.grid[5], 0x7) << "the grid stays";
  // Adding the full screen marks all 22 columns of each preview row, yet it must drop the 0x7 from
  // the condition's own grid.
  press(ID_SMART_ADD_FULL);
  EXPECT_EQ(smart_condition.body.grid[5], 0);
  for (int row = 0; row < preview_area.rows; ++row) EXPECT_EQ(marked_columns(row), 22) << row;

  press(ID_SMART_DRAW_LINE);
  EXPECT_EQ(smart_condition.kind, SMART_KIND_RULE);
  EXPECT_EQ(smart_condition.sub_kind, SMART_SUBKIND_RULE);
  EXPECT_EQ(smart_condition.body.rule.rule_type, SMART_RULE_LINE);
  smart_condition.body.rule.point_count = 2;
  press(ID_SMART_DRAW_LINE);
  EXPECT_EQ(smart_condition.body.rule.point_count, 2u) << "the line twice keeps its points";
  // Changing from line to area drops the points, here from 2 to 0, although both are rule
  // drawings.
  press(ID_SMART_DRAW_AREA);
  EXPECT_EQ(smart_condition.body.rule.rule_type, SMART_RULE_AREA);
  EXPECT_EQ(smart_condition.body.rule.point_count, 0u);
  // A notification code other than a click changes nothing.
  on_smartsearch_draw_kind(ID_SMART_DRAW_LINE | (1u << 16));
  EXPECT_EQ(smart_condition.body.rule.rule_type, SMART_RULE_AREA);
}

TEST_F(SmartSearchTest, DeleteAllClearsOnlyTheCurrentRule) {
  press(ID_SMART_DRAW_AREA);
  // Both rules get points so that the delete can be seen to pick one: with the area chosen,
  // rules[1] falls from 4 to 0 while rules[0] keeps its 2.
  preview_area.rules[0].point_count = 2;
  preview_area.rules[1].point_count = 4;
  smart_condition.body.rule.points[0] = {0.25f, 0.25f};
  on_smartsearch_delete_all(ID_SMART_DELETE_ALL);
  EXPECT_EQ(preview_area.rules[1].point_count, 0u);
  EXPECT_EQ(preview_area.rules[0].point_count, 2u);
  EXPECT_EQ(smart_condition.body.rule.points[0].x, 0.0f);
}

TEST_F(SmartSearchTest, LineRuleConditionForTheDevice) {
  const int32_t channels[MAX_CHANNEL_LIST] = {3};
  set_playback_channels(3, 1, channels);
  press(ID_SMART_DRAW_LINE);
  preview_area.rules[0].point_count = 2;
  // Pixel positions become fractions: 512 of 1024 and 384 of 768 both give 0.5, and 256 of 1024
  // gives 0.25.
  preview_area.rules[0].points[0] = {512, 384};
  preview_area.rules[0].points[1] = {256, 192};
  prepare_smart_search_condition(3);
  const smart_rule_body& r = smart_condition.body.rule;
  // The chosen array counts from 0, so channel 3 sets entry 2, while rule_channel keeps the number
  // 3.
  EXPECT_EQ(smart_condition.chosen[2], 1);
  EXPECT_EQ(r.rule_channel, 3);
  EXPECT_EQ(r.param_a, 1);
  EXPECT_EQ(r.param_b, 1);
  EXPECT_EQ(r.param_c, 1);
  EXPECT_EQ(r.param_d, 0);
  EXPECT_EQ(r.param_e, 0);
  EXPECT_EQ(r.param_f, 1);
  EXPECT_EQ(r.param_g, 0);
  EXPECT_EQ(r.line_param, 5);
  EXPECT_EQ(r.area_flag, 0);
  EXPECT_EQ(r.point_count, 2u);
  EXPECT_FLOAT_EQ(r.points[0].x, 0.5f);
  EXPECT_FLOAT_EQ(r.points[0].y, 0.5f);
  EXPECT_FLOAT_EQ(r.points[1].x, 0.25f);

  press(ID_SMART_DRAW_AREA);
  // The area takes its points from rules[1], so the 2 points still in rules[0] must not show: the
  // count has to be 3.
  preview_area.rules[1].point_count = 3;
  prepare_smart_search_condition(3);
  EXPECT_EQ(smart_condition.body.rule.area_flag, 1);
  EXPECT_EQ(smart_condition.body.rule.point_count, 3u);
}

TEST_F(SmartSearchTest, OutcomeTexts) {
  set_smart_search_hit_count(7, 3);
  char text[256];
  search_outcome.error_code = SEARCH_ERR_EXCEED;
  smart_search_outcome_text(3, text, sizeof text);
  char expected[256];
  // The caption takes the hit count twice, so the 7 fills both places.
  std::snprintf(expected, sizeof expected, layout_caption("searching", "searching_err_exceed"), 7, 7);
  EXPECT_STREQ(text, expected);
  search_outcome.error_code = 110;
  smart_search_outcome_text(3, text, sizeof text);
  // Copied out because the next call overwrites text; codes 110 and 111 must give the same words.
  const std::string param = text;
  search_outcome.error_code = 111;
  smart_search_outcome_text(3, text, sizeof text);
  EXPECT_EQ(param, text);
  EXPECT_EQ(param, layout_caption("searching", "searching_err_param"));
  search_outcome.error_code = -1;
  smart_search_outcome_text(3, text, sizeof text);
  EXPECT_STREQ(text, layout_caption("searching", "searching_err_fail"));
}

TEST_F(SmartSearchTest, ExitWithoutSearchRestoresPlayback) {
  set_output_view_mode(3, VIEW_MODE_SMART_AREA);
  const HWND window = open_smartsearch(page());
  ASSERT_NE(window, HWND_INVALID);
  pump();
  EXPECT_EQ(smartsearch_window, window);
  EXPECT_EQ(idle_handling_enabled, 0);
  // The int{} conversions give the braced list a single element type, which the loop needs to
  // deduce it.
  for (int id : {int{ID_SMART_DRAW_LINE}, int{ID_SMART_ADD_FULL}, int{ID_SMART_RUN_SEARCH}, 2}) {
    EXPECT_NE(GetDlgItem(window, id), HWND_INVALID) << id;
  }
  // A right click does nothing.
  SendMessage(window, MSG_RIGHT_BUTTON_RELEASED, 0, 0);
  EXPECT_EQ(smartsearch_window, window);
  // Set after opening, so a count still at 4 once the strip is gone shows that leaving without a
  // search did not touch it.
  set_smart_search_hit_count(4, 3);
  SendMessage(window, MSG_ITEM_COMMAND, 2, 0);
  pump();
  EXPECT_EQ(smartsearch_window, HWND_INVALID);
  EXPECT_EQ(get_output_view_mode(3), VIEW_MODE_PLAYBACK);
  EXPECT_EQ(idle_handling_enabled, 1);
  EXPECT_EQ(smartsearch_search_run, 0);
  EXPECT_EQ(get_smart_search_hit_count(3), 4) << "no marks rebuilt";
}

TEST_F(SmartSearchTest, SearchKeepsTheConditionAndClosesThePage) {
  const int32_t channels[MAX_CHANNEL_LIST] = {1};
  set_playback_channels(3, 1, channels);
  set_playback_mode(PLAY_MODE_SMART, 3);
  set_play_state(PLAY_STATE_PLAYING, 3);
  set_output_view_mode(3, VIEW_MODE_SMART_AREA);
  const HWND window = open_smartsearch(page());
  ASSERT_NE(window, HWND_INVALID);
  pump();
  SendMessage(window, MSG_ITEM_COMMAND, ID_SMART_DRAW_LINE, 0);
  // The points go in after the line is chosen and before the search command reads them.
  preview_area.rules[0].point_count = 2;
  preview_area.rules[0].points[1] = {512, 384};
  SendMessage(window, MSG_ITEM_COMMAND, ID_SMART_RUN_SEARCH, 0);
  pump();
  EXPECT_EQ(smartsearch_window, HWND_INVALID) << "the search closes the page";
  EXPECT_EQ(get_output_view_mode(3), VIEW_MODE_PLAYBACK);
  const smart_search_condition* saved = saved_smart_search_condition();
  // Stops the test on a null copy, which the next lines would dereference.
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->body.rule.rule_type, SMART_RULE_LINE);
  EXPECT_FLOAT_EQ(saved->body.rule.points[1].x, 0.5f);
  // A stop in smart mode brings the searched rule back.
  std::memset(&smart_condition.body, 0, sizeof smart_condition.body);
  stop_playback(3, HWND_INVALID);
  EXPECT_EQ(smart_condition.body.rule.rule_type, SMART_RULE_LINE);
  // The body was zeroed just before the stop, so these 2 points can only have come from the saved
  // condition.
  EXPECT_EQ(smart_condition.body.rule.point_count, 2u);
}

TEST_F(SmartSearchTest, StripAsTheUserSeesIt) {
  set_output_view_mode(3, VIEW_MODE_SMART_AREA);
  const HWND window = open_smartsearch(page());
  ASSERT_NE(window, HWND_INVALID);
  pump();
  PumpMessages(window);
  Rect r{};
  GetWindowRect(window, &r);
  // Centred over the bottom, one strip height above the screen's edge.
  EXPECT_EQ(r.right - r.left, 480);
  // The strip is 40 high and ends 40 above the bottom edge, so its top is at 688.
  EXPECT_EQ(r.top, 768 - 2 * 40);
  EXPECT_TRUE(testsupport::matches_reference_picture("playmodes_smart_strip", testsupport::screen_area(r)));
  // Key code 1 must close the strip, as command 2 does in the exit test.
  SendMessage(window, MSG_KEY_PRESSED, 1, 0);
  pump();
  EXPECT_EQ(smartsearch_window, HWND_INVALID);
}

// The searched rule is drawn over the video in its own colour once the
// search found hits, and not before.
TEST_F(SmartSearchTest, TheSearchedRuleIsDrawnInItsColourOnlyWithHits) {
  set_playback_mode(PLAY_MODE_SMART, 3);
  set_play_state(PLAY_STATE_PLAYING, 3);
  set_smart_search_kind(SMART_KIND_RULE, SMART_RULE_LINE);
  smart_condition.body.rule.point_count = 2;
  // A level line at half height: in the 480 by 320 video it runs from x 120 to 360 at y 160, the
  // row scanned below.
  smart_condition.body.rule.points[0] = {0.25f, 0.5f};
  smart_condition.body.rule.points[1] = {0.75f, 0.5f};
  save_smart_search_condition();
  int left = 0, top = 0;
  ClientToScreen(page(), &left, &top);
  playback_table(3).video_rect = Rect{left, top, left + 480, top + 320};
  for (const int hits : {0, 2}) {
    set_smart_search_hit_count(hits, 3);
    // Repainting the page before the overlay keeps one pass's drawing out of the next pass's
    // picture.
    InvalidateRect(page(), nullptr, 1);
    pump();
    const HDC dc = GetClientDC(page());
    paint_smart_rule_overlay(3, page(), dc);
    ReleaseDC(dc);
    const testsupport::RgbPicture shot = capture(480, 320);
    int rule_pixels = 0;
    for (int x = 120; x < 360; ++x) {
      const uint8_t* p = shot.at(x, 160);
      if (p[0] == 217 && p[1] == 13 && p[2] == 176) ++rule_pixels;
    }
    // The scan covers 240 pixels, and more than 200 in the rule's colour count as a drawn line.
    // Comparing the two conditions lets one check demand the line with 2 hits and reject it with
    // 0.
    EXPECT_EQ(rule_pixels > 200, hits > 0) << hits << " hits, " << rule_pixels << " rule pixels";
  }
  // SmartSearchTest's own TearDown resets neither the hit count nor the saved condition, so the
  // test does it.
  set_smart_search_hit_count(0, 3);
  reset_smart_search_store();
}

}  // namespace
