#include "playback/playback_fixture.h"

#include <algorithm>

#include "core/device.h"
#include "core/layout_text.h"
#include "core/outputs.h"
#include "playback/playback_state.h"
#include "playback/search_state.h"
#include "playback/smart_condition.h"

void PlaybackTest::SetUp() {
  AppGuiTest::SetUp();
  reset_search_state_store();
  reset_playback_store();
  reset_smart_search_store();
}

void PlaybackTest::TearDown() {
  output_window_slots.playback = {HWND_INVALID, HWND_INVALID};
  output_window_slots.playback_sidebar = {HWND_INVALID, HWND_INVALID};
  app_device_info.language = 1;
  AppGuiTest::TearDown();
}

bool PlaybackTest::Seen::has(const std::string& text) const {
  return std::find(texts.begin(), texts.end(), text) != texts.end();
}

PlaybackTest::Seen PlaybackTest::box_of(const std::function<int()>& call, int* result) {
  Seen seen;
  const int r = with_box(call, [&](HWND box) {
    if (box == HWND_INVALID || box == 0) return;
    seen.box = true;
    seen.title = title_of(box);
    seen.texts = texts_of(box);
    answer(box, 1);
  });
  if (result) *result = r;
  return seen;
}

std::string caption_of(const char* section, const char* key) {
  const char* caption = layout_caption(section, key);
  return caption ? caption : "";
}
