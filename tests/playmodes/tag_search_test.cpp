// Tag records: names that fill their field and playback ends past 2038.
#include "playback/tag_search.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstring>

#include "core/device/search_state.h"

namespace {

// Checks that a tag name without a terminator is cut to fit the field and the caller's buffer, and
// that a tag's play end is worked out in 64 bits.
TEST(TagSearchTest, NameFillingItsFieldIsCutAtTheField) {
  tag_record tag{};
  std::memset(tag.name, 'x', sizeof tag.name);
  char text[TAG_NAME_LENGTH + 1];
  tag_name_text(tag, text, sizeof text);
  EXPECT_EQ(std::strlen(text), 40u);
  char small[8];
  tag_name_text(tag, small, sizeof small);
  // Eight bytes hold seven characters and the terminator.
  EXPECT_STREQ(small, "xxxxxxx");
  std::strcpy(tag.name, "door");
  tag_name_text(tag, text, sizeof text);
  EXPECT_STREQ(text, "door");
}

TEST(TagSearchTest, PlayEndIsComputedWithoutOverflow) {
  const int32_t saved = post_event_seconds;
  tag_record tag{};
  tag.end = INT32_MAX;
  post_event_seconds = 300;
  EXPECT_EQ(tag_play_end_time(tag), int64_t{INT32_MAX} + 300);
  tag_search_condition.end = 1765843199;
  post_event_seconds = POST_EVENT_TO_RANGE_END;
  // This setting takes the end of the searched range, not the tag's own INT32_MAX.
  EXPECT_EQ(tag_play_end_time(tag), 1765843199);
  post_event_seconds = saved;
}

}  // namespace
