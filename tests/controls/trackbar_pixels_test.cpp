#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>

#include "gfx/font/system_fonts.h"
#include "support/reference_picture.h"
#include "trackbar_fixture.h"

namespace {

class TrackbarPixels : public TrackbarTest {};

struct Form {
  const char* name;  // the reference picture, trackbar_<name>.png
  DWORD style;
  int w, h;
  std::function<void(HWND)> set_up;
};

void At(HWND bar, int position) { SendMessage(bar, MSG_TB_SET_POS, WPARAM(position), 0); }

void Time(HWND bar, const char* start, const char* end, const char* time) {
  SendMessage(bar, MSG_TB_SET_HOUR_SPAN, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
  SendMessage(bar, MSG_TB_SET_TIME, reinterpret_cast<WPARAM>(time), 0);
}

TEST_F(TrackbarPixels, EachFormMatchesItsReferencePicture) {
  const Form forms[] = {
      {"horizontal", 0, 160, 30, [](HWND b) { At(b, 4); }},
      {"horizontal_ticks", TRACKBAR_STYLE_TICKS, 160, 30, [](HWND b) { At(b, 6); }},
      {"framed_focused", TRACKBAR_STYLE_FRAMED, 160, 30,
       [](HWND b) {
         At(b, 3);
         SendMessage(b, MSG_FOCUS_GAINED, 0, 0);
       }},
      {"vertical", TRACKBAR_STYLE_VERTICAL, 30, 120, [](HWND b) { At(b, 7); }},
      {"blocks", TRACKBAR_STYLE_BLOCKS, 122, 20, [](HWND b) { At(b, 6); }},
      {"disabled", STYLE_DISABLED, 160, 30, [](HWND b) { At(b, 4); }},
      {"blocks_disabled", TRACKBAR_STYLE_BLOCKS | STYLE_DISABLED, 122, 20, [](HWND b) { At(b, 6); }},
      {"timebar", TRACKBAR_STYLE_TIMEBAR_BOTTOM, 600, 48, [](HWND b) { Time(b, "0", "24", "09:30:00"); }},
      {"timebar_top", TRACKBAR_STYLE_TIMEBAR_TOP, 600, 48, [](HWND b) { Time(b, "0", "24", "17:05:00"); }},
      {"timebar_zoom", TRACKBAR_STYLE_TIMEBAR_BOTTOM | TRACKBAR_STYLE_ZOOM_RIGHT, 600, 48,
       [](HWND b) { Time(b, "6", "12", "08:45:00"); }},
  };
  for (const Form& f : forms) {
    HWND bar = Make(f.style, f.w, f.h);
    f.set_up(bar);
    InvalidateRect(bar, nullptr, 1);
    Paint();
    // The zoom buttons are another class's drawing: the picture stops before them.
    int width = -1;
    if (HWND zoom_in = GetDlgItem(bar, TRACKBAR_ZOOM_IN_ID)) {
      Rect r{};
      GetWindowRect(zoom_in, &r);
      width = r.left;
    }
    EXPECT_TRUE(testsupport::matches_reference_picture(std::string("trackbar_") + f.name, Capture(bar, width)))
        << f.name;
    DestroyWindow(bar);
    // Block bars erase nothing: the next form starts on the parent's background.
    InvalidateRect(main_, nullptr, 1);
    Paint();
  }
}

// Thai lines are taller than two fit in the playback page's 40-pixel bar:
// the cursor's time still ends above the hour numbers, with a clear row.
TEST_F(TrackbarPixels, TheCursorTimeInThaiEndsAboveTheHourNumbers) {
  constexpr int kThai = 10, kEnglish = 1;
  ASSERT_EQ(RecreateSystemFonts(kThai), 1);
  HWND bar = Make(TRACKBAR_STYLE_TIMEBAR_BOTTOM, 600, 40);
  Time(bar, "0", "24", "09:30:00");
  InvalidateRect(bar, nullptr, 1);
  Paint();
  const testsupport::RgbPicture shown = Capture(bar);
  DestroyWindow(bar);
  EXPECT_EQ(RecreateSystemFonts(kEnglish), 1);
  InvalidateRect(main_, nullptr, 1);
  Paint();
  EXPECT_TRUE(testsupport::matches_reference_picture("trackbar_timebar_thai", shown));
}

// The cursor's time reads as the hour numbers do: written in their colour,
// not in the cursor's dark blue, whichever scale the bar has.
TEST_F(TrackbarPixels, TheCursorTimeIsWrittenInTheColourOfTheHourNumbers) {
  for (DWORD style : {TRACKBAR_STYLE_TIMEBAR_BOTTOM, TRACKBAR_STYLE_TIMEBAR_TOP}) {
    SCOPED_TRACE(style == TRACKBAR_STYLE_TIMEBAR_TOP ? "top scale" : "bottom scale");
    HWND bar = Make(style, 600, 48);
    Time(bar, "0", "24", "09:30:00");
    InvalidateRect(bar, nullptr, 1);
    Paint();
    const int cursor = int(SendMessage(bar, MSG_TB_GET_POS, 0, 0));
    HDC dc = GetClientDC(bar);
    std::array<uint8_t, 3> numbers{}, blue{};
    Pixel2RGB(dc, GetWindowElementColorEx(bar, WE_fgc_timetagtrack_normal), &numbers[0], &numbers[1], &numbers[2]);
    Pixel2RGB(dc, GetWindowElementColorEx(bar, WE_bkc_control_hilite), &blue[0], &blue[1], &blue[2]);
    ReleaseDC(dc);
    const testsupport::RgbPicture shown = Capture(bar);
    DestroyWindow(bar);
    InvalidateRect(main_, nullptr, 1);
    Paint();
    // The time stands right of the cursor, over the hour numbers' rows too
    // for the top scale: only the span it covers and no hour number does.
    int in_numbers = 0, in_blue = 0;
    for (int y = 0; y < shown.height; ++y)
      for (int x = cursor + 3; x < cursor + 40; ++x) {
        const std::array<uint8_t, 3> at{shown.at(x, y)[0], shown.at(x, y)[1], shown.at(x, y)[2]};
        in_numbers += at == numbers;
        in_blue += at == blue;
      }
    EXPECT_GT(in_numbers, 20) << "the time is written in the hour numbers' colour";
    EXPECT_EQ(in_blue, 0) << "no part of the time is in the cursor's blue";
  }
}

// A drag repaints the two thumbs and the bar between them and nothing else.
TEST_F(TrackbarPixels, ADragStepRepaintsOnlyTheThumbsAndTheBarBetween) {
  HWND bar = Make(0, 160, 30);
  At(bar, 2);
  Paint();
  Send(bar, MSG_LEFT_BUTTON_PRESSED, 0, PointAt(40, 15));
  Paint();
  const int before = int(Send(bar, MSG_TB_GET_POS));
  int x = 100, y = 15;
  ClientToScreen(bar, &x, &y);
  Send(bar, MSG_POINTER_MOVED, 0, PointAt(x, y));
  ASSERT_NE(Send(bar, MSG_TB_GET_POS), before);
  Rect invalid{};
  ASSERT_TRUE(GetUpdateRect(bar, &invalid));
  const Bitmap* thumb = GetStockBitmap("trackbar_hslider", -1, -1);
  const int w = int(thumb->width), h = int(thumb->height);
  EXPECT_LE(invalid.right - invalid.left, 100 - 40 + w + 2) << "no wider than both thumbs and the bar between";
  EXPECT_EQ(invalid.bottom - invalid.top, h);
  Paint();
  Send(bar, MSG_LEFT_BUTTON_RELEASED);
}

// Whether the frame shows the 2-pixel focus outline at the control's corner.
bool Outlined(HWND bar, const testsupport::RgbPicture& shown) {
  HDC dc = GetClientDC(bar);
  std::array<uint8_t, 3> outline{};
  Pixel2RGB(dc, GetWindowElementColorEx(bar, WE_wec_frame_control_hilite), &outline[0], &outline[1], &outline[2]);
  ReleaseDC(dc);
  return std::equal(outline.begin(), outline.end(), shown.at(1, 1));
}

// Whatever the pointer does, the focused one of two sliders shows its focus
// and the other shows none: a slider the pointer only passed over gives the
// focus back; one that was pressed, wheeled or keyed meanwhile, or that had
// the focus already, or that has no one to give it to, keeps it and shows it.
TEST_F(TrackbarPixels, APassingPointerLeavesTheFocusedSliderOutlined) {
  struct Case {
    const char* what;
    DWORD style;
    bool other_focused_first, bar_focused_first;
    int use;  // 0 none, else the message sent while hovered
    bool bar_keeps_focus;
  } cases[] = {
      {"passing over", 0, true, false, 0, false},
      {"passing over a framed one", TRACKBAR_STYLE_FRAMED, true, false, 0, false},
      {"pressed on the way", 0, true, false, MSG_LEFT_BUTTON_PRESSED, true},
      {"wheeled on the way", 0, true, false, MSG_WHEEL_DOWN, true},
      {"keyed on the way", 0, true, false, MSG_KEY_PRESSED, true},
      {"focused already", 0, false, true, 0, true},
      {"focused already, framed", TRACKBAR_STYLE_FRAMED, false, true, 0, true},
      {"nothing focused before", 0, false, false, 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    HWND other = Make(c.style, 160, 30, 10, 60);
    HWND bar = Make(c.style | TRACKBAR_STYLE_NOTIFY, 160, 30, 10, 10);
    if (c.other_focused_first) SetFocusChild(other);
    if (c.bar_focused_first) SetFocusChild(bar);
    Paint();
    Send(bar, MSG_POINTER_ENTER_LEAVE, 1);
    if (c.use == MSG_LEFT_BUTTON_PRESSED) {
      Send(bar, MSG_LEFT_BUTTON_PRESSED, 0, PointAt(80, 15));
      Send(bar, MSG_LEFT_BUTTON_RELEASED);
    } else if (c.use == MSG_KEY_PRESSED) {
      Send(bar, MSG_KEY_PRESSED, 106);
    } else if (c.use) {
      Send(bar, c.use);
    }
    Paint();
    Codes();
    Send(bar, MSG_POINTER_ENTER_LEAVE, 0);
    Paint();
    const HWND focused = c.bar_keeps_focus ? bar : other;
    const HWND unfocused = c.bar_keeps_focus ? other : bar;
    EXPECT_EQ(GetFocusChild(main_), focused);
    EXPECT_TRUE(Outlined(focused, Capture(focused))) << "the focus shows";
    EXPECT_FALSE(Outlined(unfocused, Capture(unfocused))) << "no mark away from the focus";
    EXPECT_EQ(Codes(), (std::vector<int>{NOTIFY_TB_FOCUS_OUT})) << "the pointer's leaving is still reported";
    DestroyWindow(bar);
    DestroyWindow(other);
  }
}

}  // namespace
