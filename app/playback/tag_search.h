// The tags of recordings as the playback side bar and the tag dialogs see
// them: the one tag search condition of the program, the tag records the
// device answers and the end of a playback started from a tag. The
// simulated device answers every row with a tag on channel 1 with an empty
// name and zero times. GUI thread.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr int TAG_NAME_LENGTH = 40;
constexpr int TAG_CONDITION_CHANNELS = 48;

struct tag_search_condition_record {
  int32_t chosen[TAG_CONDITION_CHANNELS];  // index channel - 1
  int32_t start;
  int32_t end;
  int16_t key_length;
  char key[42];
  int32_t draw_frame_option;
};

extern tag_search_condition_record tag_search_condition;

// One tag; the name fills its 40 bytes and need not end in a zero.
struct tag_record {
  int32_t channel;
  char name[TAG_NAME_LENGTH];
  int64_t time;
  int64_t end;
};

// The tag at the index of the last tag search.
tag_record read_tag_record(int index);
// The tag's name as a terminated text into out (at least 41 bytes).
void tag_name_text(const tag_record& tag, char* out, size_t size);
// The tag's end plus the post-event seconds; with the post-event choice at
// its maximum, the end of the searched range.
int64_t tag_play_end_time(tag_record tag);
