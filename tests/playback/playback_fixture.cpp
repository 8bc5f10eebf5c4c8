/*
 * Puts the playback, search and smart-search stores back to their start values before each test
 * and clears the window slots after it. It also gives the tests two ways to look at the result:
 * box_of collects the texts of a message box and answers it, and the time bar check reads pixels
 * from the screen.
 */
#include "playback/playback_fixture.h"

#include <algorithm>

#include "core/device/device.h"
#include "core/device/outputs.h"
#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "core/device/smart_condition.h"
#include "core/pages/layout_text.h"
#include "support/screen_area.h"

void PlaybackTest::SetUp() {
  // The base fixture comes up first here and goes down last in TearDown, so the slots are cleared
  // while the toolkit still runs.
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
    // Title and texts are copied before the answer, which ends the box and its controls.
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

::testing::AssertionResult time_text_clears_the_hour_captions(HWND bar) {
  Rect client{};
  GetClientRect(bar, &client);
  const int height = client.bottom - client.top;
  const HDC dc = GetClientDC(bar);
  if (!dc) return ::testing::AssertionFailure() << "no drawing context";
  SelectFont(dc, GetWindowFont(bar));
  const int font = GetFontHeight(dc);
  ReleaseDC(dc);
  const Bitmap* hour = GetStockBitmap("timebar_hour", -1, -1);
  // The mark's height is needed for the captions' top edge. For example, a bar 60 high with a mark
  // of 10 and a font of 16 gives 60 - 10 - 16 - 2 = 32.
  if (!hour) return ::testing::AssertionFailure() << "no hour mark picture";
  // The captions stand on the hour marks, which stand on the baseline.
  const int captions_top = height - static_cast<int>(hour->height) - font - 2;
  Rect area{0, 0, client.right, height};
  ClientToScreen(bar, &area.left, &area.top);
  ClientToScreen(bar, &area.right, &area.bottom);
  const testsupport::RgbPicture shot = testsupport::screen_area(area);
  const int cursor = static_cast<int>(SendMessage(bar, MSG_TB_GET_POS, 0, 0));
  // The ink is sampled in row 2 of the cursor, which is two pixels wide, so both columns and at
  // least three rows must exist.
  if (cursor < 0 || cursor + 2 > shot.width || height < 3)
    return ::testing::AssertionFailure() << "cursor at " << cursor << " outside the bar";
  // The text is written in the cursor's colour.
  const uint8_t* ink = shot.at(cursor, 2);
  for (int y = std::max(captions_top, 0); y < height; ++y)
    for (int x = 0; x < shot.width; ++x) {
      // The cursor's own columns run through the captions' row in the same colour and would count
      // as text.
      if (x == cursor || x == cursor + 1) continue;
      if (std::equal(ink, ink + 3, shot.at(x, y)))
        return ::testing::AssertionFailure() << "time text at (" << x << ", " << y << ") in the captions' row from y "
                                             << captions_top << " of a bar " << height << " high";
    }
  return ::testing::AssertionSuccess();
}
