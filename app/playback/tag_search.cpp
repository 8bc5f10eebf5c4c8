// Tag records and the tag search condition.
#include "playback/tag_search.h"

#include <cstring>

#include "core/device/search_state.h"

tag_search_condition_record tag_search_condition{};

tag_record read_tag_record(int) {
  tag_record tag{};
  tag.channel = 1;
  return tag;
}

void tag_name_text(const tag_record& tag, char* out, size_t size) {
  if (!out || size == 0) return;
  // The search for the end stops at the field's size, so a name without a zero is not read past.
  const size_t length = strnlen(tag.name, sizeof tag.name);
  // One byte stays reserved for the terminator: size 41 holds a 40-byte name, size 8 its first 7.
  const size_t kept = length < size - 1 ? length : size - 1;
  std::memcpy(out, tag.name, kept);
  out[kept] = '\0';
}

int64_t tag_play_end_time(tag_record tag) {
  if (post_event_seconds == POST_EVENT_TO_RANGE_END) return tag_search_condition.end;
  return tag.end + static_cast<int64_t>(post_event_seconds);
}
