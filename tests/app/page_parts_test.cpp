// The smaller page parts: shapes drawn on a page, controls kept for analog
// channels, and the date-time rows of search pages.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <functional>
#include <string>

#include "appsupport/app_fixture.h"
#include "core/device/device.h"
#include "core/device/rights.h"
#include "core/pages/page_framework.h"

namespace {

using testsupport::RgbPicture;

// Checks the shape, analog channel and date-time row functions by what ends up on the page. Shapes
// are drawn straight onto the freshly painted page and judged by single pixels of the captured
// picture; controls are judged by their enabled and visible state, and date-time rows by the
// number of seconds read back. The analog channel count and the TZ variable belong to the whole
// process, so the tests that change them save the old value first and put it back at the end.
class PagePartsTest : public AppGuiTest {
 protected:
  // What fn draws in white on the page, which is painted first.
  RgbPicture drawn(const std::function<void(HDC)>& fn) {
    // The erase removes the previous case's shape, and pump must handle the paint before fn draws,
    // or the late paint would cover the drawing.
    InvalidateRect(page(), nullptr, 1);
    pump();
    HDC dc = GetClientDC(page());
    SetPenColor(dc, RGB2Pixel(dc, 0xFF, 0xFF, 0xFF));
    fn(dc);
    ReleaseDC(dc);
    return capture(kPageRect.right, kPageRect.bottom);
  }
  static bool lit(const RgbPicture& picture, int x, int y) {
    const uint8_t* p = picture.at(x, y);
    return p[0] == 0xFF && p[1] == 0xFF && p[2] == 0xFF;
  }
};

TEST_F(PagePartsTest, ShapesAreOpenOrClosedPolylinesAndTwoPointDoubleLines) {
  // (60, 20) lies on the first side, (80, 50) is the middle of the second, and (40, 50) the middle
  // of the side from the last point back to the first, which is lit only when the shape is closed.
  const Point triangle[] = {{20, 20}, {100, 20}, {60, 80}};
  // Drawn double, the rule gets a twin at y 160 and the ends are joined: x 20 and x 200 are lit at
  // y 155, while the middle at x 110 stays dark there.
  const Point rule[] = {{20, 150}, {200, 150}};
  struct Case {
    const char* name;
    const Point* points;
    int count, double_line, closed;
    std::vector<Point> lit, dark;
  } cases[] = {
      {"open triangle", triangle, 3, 0, 0, {{60, 20}, {80, 50}}, {{40, 50}}},
      {"closed triangle", triangle, 3, 0, 1, {{60, 20}, {80, 50}, {40, 50}}, {}},
      {"a lone point draws nothing", triangle, 1, 0, 1, {}, {{20, 20}}},
      {"a double rule with its twin ten pixels below",
       rule,
       2,
       1,
       0,
       {{110, 150}, {110, 160}, {20, 155}, {200, 155}},
       {{110, 155}}},
      {"a double line takes only two points", triangle, 3, 1, 1, {}, {{60, 20}}},
  };
  for (const Case& c : cases) {
    const RgbPicture picture = drawn([&](HDC dc) { draw_shape(c.points, dc, c.count, c.double_line, c.closed); });
    for (Point p : c.lit) EXPECT_TRUE(lit(picture, p.x, p.y)) << c.name << " at " << p.x << ", " << p.y;
    for (Point p : c.dark) EXPECT_FALSE(lit(picture, p.x, p.y)) << c.name << " at " << p.x << ", " << p.y;
  }
}

TEST_F(PagePartsTest, AnAnalogOnlyControlIsDisabledOrHiddenForOtherChannels) {
  constexpr int kId = 700;
  const int analog_before = device_caps.analog_channels;
  // With 16 analog channels, 1 to 16 count as analog, so 16 leaves the control enabled while 17
  // and 0 disable it. With none, the function works on visibility instead: channel 1 shows the
  // control and 17 leaves it hidden.
  struct Case {
    int analog_channels, channel;
    bool enabled, visible;
  } cases[] = {
      {16, 3, true, true},  {16, 16, true, true}, {16, 17, false, true},
      {16, 0, false, true}, {0, 17, true, false}, {0, 1, true, true},
  };
  for (const Case& c : cases) {
    HWND control = CreateWindowEx("button", "Copy", STYLE_VISIBLE, 0, kId, 20, 20, 80, 26, page(), 0);
    ASSERT_NE(control, HWND_INVALID);
    // Hidden beforehand, so that visibility in the last case must come from the call.
    if (c.analog_channels == 0) ShowWindow(control, SHOW_CMD_HIDE);
    device_caps.analog_channels = c.analog_channels;
    show_for_analog_channel(kId, c.channel, page());
    EXPECT_EQ(IsWindowEnabled(control) != 0, c.enabled) << c.analog_channels << " analog, channel " << c.channel;
    EXPECT_EQ(IsWindowVisible(control) != 0, c.visible) << c.analog_channels << " analog, channel " << c.channel;
    // The next case creates its control under the same id, so this one has to go first.
    DestroyWindow(control);
  }
  device_caps.analog_channels = analog_before;
}

TEST_F(PagePartsTest, DateTimeRowsReadBackTheTimeTheyShowWhateverTheHostZone) {
  const datetime_row_desc from{page(), "coresample", "from_date", "from_time", 0, 0, 1};
  // 66 is the starting y of 40 plus the label's height of 26.
  EXPECT_EQ(create_datetime_row(&from, "from_label", 40), 66) << "the row takes the label's height";
  for (int id : {DATETIME_FROM_LABEL, DATETIME_FROM_LABEL + 1, DATETIME_FROM_LABEL + 2})
    ASSERT_NE(GetDlgItem(page(), id), HWND(0)) << id;
  Rect date{}, time{};
  GetWindowRect(GetDlgItem(page(), DATETIME_FROM_LABEL + 1), &date);
  GetWindowRect(GetDlgItem(page(), DATETIME_FROM_LABEL + 2), &time);
  EXPECT_EQ(time.left, date.right) << "the time follows the date";

  setup_time_control(page(), DATETIME_FROM_LABEL + 2);
  const HWND date_box = GetDlgItem(page(), DATETIME_FROM_LABEL + 1);
  // Year and month go in before the day, because February has a 29th only in a leap year.
  SendMessage(date_box, MSG_CB_DATE_SET_YEAR, 2024, 0);
  SendMessage(date_box, MSG_CB_DATE_SET_MONTH, 2, 0);
  SendMessage(date_box, MSG_CB_DATE_SET_DAY, 29, 0);
  // Setting field 2 to 30 gives 00:30:00; the other fields are left as setup_time_control put
  // them.
  SendMessage(GetDlgItem(page(), DATETIME_FROM_LABEL + 2), MSG_CB_TIME_SET_FIELD, 2, 30);
  // The same clock as the day ranges of playback and search, on a host east and west of UTC.
  const std::string zone_before = std::getenv("TZ") ? std::getenv("TZ") : "";
  // POSIX zone strings count hours west of UTC, so "JST-9" is nine hours east and "EST5EDT" five
  // hours west. tzset makes the C library take up the new value.
  for (const char* zone : {"UTC0", "JST-9", "EST5EDT"}) {
    setenv("TZ", zone, 1);
    tzset();
    int64_t read = 0;
    get_datetime_from_row(page(), 1, &read);
    // 1709164800 is midnight UTC of that day, and the half hour adds 1800. Reading the row through
    // the host's local time would shift the result by the zone's offset.
    EXPECT_EQ(read, 1709166600) << "2024-02-29 00:30:00 with the host in " << zone;
  }
  if (zone_before.empty())
    unsetenv("TZ");
  else
    setenv("TZ", zone_before.c_str(), 1);
  tzset();

  // The last member selects the row: 1 uses the ids from DATETIME_FROM_LABEL, 0 those from
  // DATETIME_TO_LABEL.
  const datetime_row_desc missing{page(), "coresample", "from_date", "from_time", 0, 0, 0};
  EXPECT_EQ(create_datetime_row(&missing, "no_such_label", 40), 40);
  EXPECT_EQ(GetDlgItem(page(), DATETIME_TO_LABEL), HWND(0)) << "no row without its label";
}

}  // namespace
