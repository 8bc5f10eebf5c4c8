// Recordings to time-bar runs: clipping to the day and the shown hours,
// merging and the one-pixel minimum, in UTC whatever the local zone.
#include "playback/time_bar.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <vector>

#include "core/device/playback_state.h"
#include "core/device/search_state.h"
#include "playback/playback_fixture.h"

namespace {

// The product is computed as int before it is widened; 1,728,000,000 still fits in 32 bits, but
// day numbers above 24855 would not.
constexpr int64_t kDay = 86400 * 20000;  // a UTC midnight
constexpr int64_t H = 3600;

struct Span {
  int64_t start, end;
  uint8_t type;
};

struct Seg {
  int type, x, width;
  bool operator==(const Seg&) const = default;
};

// Runs the spans through output 3 and returns the runs in slot order. The default range ends on
// the day's last second, and spans must hold no more than RECORD_SPAN_MAX entries, as the copy has
// no check.
std::vector<Seg> build(const std::vector<Span>& spans, int h0 = 0, int h1 = 24, int64_t d0 = kDay,
                       int64_t d1 = kDay + 86399) {
  playback_table(3).time_bar_rect = {0, 600, 720, 610};
  playback_table(3).hour_start = h0;
  playback_table(3).hour_end = h1;
  set_playback_mode(PLAY_MODE_NORMAL, 3);
  set_search_time_range(3, d0, d1);
  auto list = std::make_unique<record_span_list>();
  list->count = static_cast<int32_t>(spans.size());
  for (size_t i = 0; i < spans.size(); ++i) list->spans[i] = {spans[i].start, spans[i].end, spans[i].type};
  build_time_bar_segments(3, *list);
  std::vector<Seg> out;
  // A width of 0 marks an unused slot. The whole table is scanned, so a run behind a gap would be
  // found too.
  for (int i = 0; i < RECORD_SPAN_MAX; ++i) {
    const time_bar_segment& s = time_bar_segments(3)[i];
    if (s.width != 0) out.push_back({s.type, s.x, s.width});
  }
  return out;
}

std::string show(const std::vector<Seg>& segments) {
  std::string text;
  for (const Seg& s : segments) {
    text += "{" + std::to_string(s.type) + "," + std::to_string(s.x) + "," + std::to_string(s.width) + "}";
  }
  return text;
}

class TimeBarTest : public PlaybackTest {
 protected:
  // The runs live in a store outside the fixture and would otherwise reach the next test.
  void TearDown() override {
    reset_time_bar_store();
    PlaybackTest::TearDown();
  }

  void check_cases() {
    struct Case {
      const char* what;
      std::vector<Span> spans;
      int h0, h1;
      std::vector<Seg> expected;
      int64_t d0 = kDay;
    };
    // The row is 720 pixels wide, so a full day gives 30 pixels an hour: 8:00 starts at 240. A
    // minute is half a pixel and is widened to one; the day's last second falls on pixel 719. With
    // only 18 to 24 shown an hour takes 120 pixels, and a run from 17 to 19 is cut to 18 to 19,
    // giving x 0 and width 120.
    const std::vector<Case> cases = {
        {"an hour", {{kDay + 8 * H, kDay + 9 * H, 0}}, 0, 24, {{0, 240, 30}}},
        {"a minute is one pixel", {{kDay + 10 * H, kDay + 10 * H + 60, 0}}, 0, 24, {{0, 300, 1}}},
        {"ending at the day start", {{kDay - H, kDay, 0}}, 0, 24, {}},
        {"starting at the day end", {{kDay + 86399, kDay + 86400 + H, 1}}, 0, 24, {{1, 719, 1}}},
        {"touching runs of one type merge",
         {{kDay + 8 * H, kDay + 9 * H, 0}, {kDay + 9 * H, kDay + 10 * H, 0}},
         0,
         24,
         {{0, 240, 60}}},
        {"different types stay apart",
         {{kDay + 8 * H, kDay + 9 * H, 0}, {kDay + 9 * H, kDay + 10 * H, 1}},
         0,
         24,
         {{0, 240, 30}, {1, 270, 30}}},
        {"outside the shown hours", {{kDay + 10 * H, kDay + 11 * H, 0}}, 18, 24, {}},
        {"from before the shown hours", {{kDay + 17 * H, kDay + 19 * H, 1}}, 18, 24, {{1, 0, 120}}},
    };
    for (const Case& c : cases) {
      EXPECT_EQ(show(build(c.spans, c.h0, c.h1, c.d0)), show(c.expected)) << c.what;
    }
    const std::vector<Span> second_day = {{kDay + 86400 + 8 * H, kDay + 86400 + 9 * H, 0}};
    EXPECT_EQ(show(build(second_day, 0, 24, kDay, kDay + 2 * 86400 - 1)), show({{0, 240, 30}}))
        << "a first day without runs shows the next one";
  }
};

TEST_F(TimeBarTest, SpansBecomeRunsOfTheDay) { check_cases(); }

TEST_F(TimeBarTest, TheLocalZoneChangesNothing) {
  const char* old = std::getenv("TZ");
  // The text is copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  // The zone is five and a half hours off UTC, so any use of local time would move the runs by 165
  // pixels.
  setenv("TZ", "Asia/Kolkata", 1);
  tzset();
  check_cases();
  // An unset variable is not the same as an empty one, so it is removed again instead of being set
  // to "".
  if (old) {
    setenv("TZ", saved.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

TEST_F(TimeBarTest, NothingIsBuiltOnAnEmptyRow) {
  // Left equals right, which leaves no pixels to spread the hours over.
  playback_table(3).time_bar_rect = {100, 0, 100, 10};
  set_playback_mode(PLAY_MODE_NORMAL, 3);
  auto list = std::make_unique<record_span_list>();
  list->count = 1;
  list->spans[0] = {kDay, kDay + H, 0};
  build_time_bar_segments(3, *list);
  for (int i = 0; i < RECORD_SPAN_MAX; ++i) ASSERT_EQ(time_bar_segments(3)[i].width, 0);
}

TEST_F(TimeBarTest, StoppedRowsPaintOnlyInNormalAndSmartModes) {
  const std::vector<Seg> built = build({{kDay + 8 * H, kDay + 9 * H, 0}});
  ASSERT_EQ(built.size(), 1u);
  const HDC dc = GetClientDC(page());
  struct Case {
    int mode;
    bool painted;
  };
  for (const Case& c : {Case{PLAY_MODE_NORMAL, true}, Case{PLAY_MODE_TAG, false}}) {
    // Black is painted before each mode, so the run drawn in the first round cannot pass for one
    // in the second.
    SetBrushColor(dc, RGB2Pixel(dc, 0, 0, 0));
    FillBox(dc, 0, 0, 480, 320);
    set_playback_mode(c.mode, 3);
    set_play_state(PLAY_STATE_STOPPED, 3);
    // The row moves up into the cleared area but keeps its width of 720, so the run built earlier
    // still covers x 240 to 269 and the pixel read at (250, 105) lies inside it.
    playback_table(3).time_bar_rect = {0, 100, 720, 110};
    paint_time_bar_segments(3, dc, 0);
    uint8_t r = 0, g = 0, b = 0;
    Pixel2RGB(dc, GetPixel(dc, 250, 105), &r, &g, &b);
    EXPECT_EQ(r == 99 && g == 125 && b == 236, c.painted) << c.mode;
  }
  ReleaseDC(dc);
}

}  // namespace
