// The per-output search store, the search error boxes and the event helpers.
#include "core/device/search_state.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/device/outputs.h"
#include "core/device/smart_condition.h"
#include "core/pages/search_fields.h"
#include "playback/playback_fixture.h"

namespace {

using SearchStateTest = PlaybackTest;

// Output 3 is the main output and has its own search copy, while outputs 1, 2 and 7 meet in the
// auxiliary one. Day ranges are kept per output, and only for 0 to 3, so a write through 7 must
// leave them alone.
TEST_F(SearchStateTest, RangesGoToTheCopyOfTheOutputAndItsDayRange) {
  ASSERT_EQ(main_output, 3);
  set_search_time_range(3, 100, 200);
  set_search_time_range(2, 300, 400);
  EXPECT_EQ(output_search_state(3).start, 100);
  EXPECT_EQ(output_search_state(1).start, 300) << "output 2 writes the auxiliary copy";
  EXPECT_EQ(output_day_range(2).start, 300);
  EXPECT_EQ(output_day_range(2).end, 400);

  set_search_time_range(7, 500, 600);
  EXPECT_EQ(output_search_state(1).end, 600) << "output 7 writes the auxiliary copy";
  for (int o = 0; o <= 3; ++o) EXPECT_NE(output_day_range(o).start, 500) << "output 7 has no day range; " << o;

  int64_t start = -1;
  // Either both results or just one can be asked for: the null end is skipped. Output 2 now sees
  // 500, the start last written through output 7.
  get_search_time_range(&start, nullptr, 2);
  EXPECT_EQ(start, 500);
}

TEST_F(SearchStateTest, ChannelsAndCounts) {
  const int32_t list[MAX_CHANNEL_LIST] = {4, 5, 6};
  set_search_channels(list, 2, 3);
  // A null list changes only the count, so the channels stored by the call before must survive it.
  set_search_channels(nullptr, 7, 3);
  int32_t out[MAX_CHANNEL_LIST] = {};
  EXPECT_EQ(get_search_channels(out, 3), 7);
  EXPECT_EQ(out[2], 6) << "the whole list is copied, whatever the count";

  set_search_found_count(5, 3);
  // A negative count is ignored, so 5 stays until mark_search_done replaces it with 1.
  set_search_found_count(-1, 3);
  EXPECT_EQ(get_search_found_count(3), 5);
  EXPECT_EQ(mark_search_done(3), 0);
  EXPECT_EQ(get_search_found_count(3), 1);
}

TEST_F(SearchStateTest, SearchErrorBoxes) {
  const std::string overflow = caption_of("search", "search_err_overflow");
  // Without a placeholder in the caption, the comparison below would not show that the limit of
  // 4000 is filled in.
  ASSERT_NE(overflow.find("%d"), std::string::npos);
  char expected[256];
  std::snprintf(expected, sizeof expected, overflow.c_str(), 4000, 4000);
  // The start value 9 is neither of the two expected results, so a result that is not written
  // shows up. Exceeding the limit returns 0, as opposed to -1 for the other codes.
  int result = 9;
  Seen seen = box_of([&] { return show_search_error(page(), SEARCH_ERR_EXCEED); }, &result);
  EXPECT_TRUE(seen.has(expected));
  EXPECT_EQ(seen.title, caption_of("commons", "attention"));
  EXPECT_EQ(result, 0);

  struct Case {
    int code;
    const char* key;
  };
  for (const Case& c : {Case{106, "search_err_nofile"}, Case{103, "search_err_nofile"}, Case{0, "search_err_nofile"},
                        Case{101, "search_err_time"}, Case{102, "search_err_nochan"}}) {
    Seen s = box_of([&] { return show_search_error(page(), c.code); }, &result);
    EXPECT_TRUE(s.has(caption_of("search", c.key))) << c.code;
    EXPECT_EQ(result, -1) << c.code;
  }
}

// Bit n stands for channel n + 1: bits 0 and 17 are channels 1 and 18, which makes two. Bits 18
// and 30 lie above channel 18, so the last mask counts as one channel and fails.
TEST_F(SearchStateTest, PlayRightNeedsTwoAllowedChannels) {
  EXPECT_EQ(has_play_right_on_channels(0x1), 0);
  EXPECT_EQ(has_play_right_on_channels(0x1 | 1ull << 17), 1);
  EXPECT_EQ(has_play_right_on_channels(0x1 | 1ull << 18 | 1ull << 30), 0) << "channels above 18 are ignored";
}

TEST_F(SearchStateTest, EventEndTimeWithPostEventToRangeEnd) {
  event_record event{};
  event.end = 1000;
  post_event_seconds = 30;
  EXPECT_EQ(event_play_end_time(event), 1030);
  // The constant is a marker, not a number of seconds: the end of the event search range replaces
  // the sum, so 1000 plays no part in the result.
  post_event_seconds = POST_EVENT_TO_RANGE_END;
  event_search_condition.end = 5000;
  EXPECT_EQ(event_play_end_time(event), 5000);
}

TEST_F(SearchStateTest, PrePostComboboxesAndTheirValues) {
  const HWND pre = CreateWindowEx("combobox", "", 0x48000000, 0, 300, 10, 10, 120, 24, page(), 0);
  const HWND post = CreateWindowEx("combobox", "", 0x48000000, 0, 301, 10, 40, 120, 24, page(), 0);
  ASSERT_NE(pre, HWND_INVALID);
  fill_pre_event_combobox(page(), 300);
  fill_post_event_combobox(page(), 301);
  SendMessage(pre, MSG_CB_SET_CUR_VALUE, 30, 0);
  SendMessage(post, MSG_CB_SET_CUR_VALUE, POST_EVENT_TO_RANGE_END, 0);
  // The filter starts at 0 so that the 255 checked below can only come from the call, which resets
  // both filters besides reading the two comboboxes.
  record_type_filter(3) = 0;
  set_event_pre_post_time(page(), 300, 301, 3);
  EXPECT_EQ(pre_event_seconds, 30);
  EXPECT_EQ(post_event_seconds, POST_EVENT_TO_RANGE_END);
  EXPECT_EQ(record_type_filter(3), 255);
  EXPECT_EQ(file_status_filter(3), 255);
}

TEST(SmartConditionTest, RuleTypeChangeClearsTheBody) {
  // The condition and its saved copy are globals that outlive a test, so both are put in a known
  // state first.
  reset_smart_search_store();
  clear_smart_search_condition();
  EXPECT_EQ(smart_condition.kind, SMART_KIND_GRID);
  EXPECT_EQ(smart_condition.sub_kind, SMART_KIND_GRID);
  set_smart_search_kind(SMART_KIND_RULE, SMART_RULE_LINE);
  smart_condition.body.rule.point_count = 2;
  smart_condition.body.rule.points[1] = {0.5f, 0.5f};
  set_smart_search_kind(SMART_KIND_RULE, SMART_RULE_LINE);
  EXPECT_EQ(smart_condition.body.rule.point_count, 2u) << "the same type keeps the body";
  // Only a different rule type wipes the body. The points must go along with the count, or the
  // line's second point would linger in the area rule.
  set_smart_search_kind(SMART_KIND_RULE, SMART_RULE_AREA);
  EXPECT_EQ(smart_condition.body.rule.point_count, 0u);
  EXPECT_EQ(smart_condition.body.rule.points[1].x, 0.0f);
  EXPECT_EQ(smart_condition.body.rule.rule_type, SMART_RULE_AREA);
  EXPECT_EQ(is_intrusion_rule(SMART_RULE_AREA), 1);
  EXPECT_EQ(is_intrusion_rule(SMART_RULE_LINE), 0);
}

TEST(SmartConditionTest, NothingIsRestoredBeforeACopyWasSaved) {
  // A copy saved by an earlier test would make the first restore succeed, so the store has to be
  // emptied before it.
  reset_smart_search_store();
  smart_condition.chosen[0] = 1;
  EXPECT_FALSE(restore_smart_search_condition());
  EXPECT_EQ(smart_condition.chosen[0], 1) << "the live condition stays";
  save_smart_search_condition();
  smart_condition.chosen[0] = 0;
  EXPECT_TRUE(restore_smart_search_condition());
  EXPECT_EQ(smart_condition.chosen[0], 1);
}

}  // namespace
