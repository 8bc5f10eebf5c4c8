// What the shown tip leaves in the off-screen frame: a one-pixel light grey
// frame around a box of the tip colour with its text; without a "static"
// class the box alone.
#include <gtest/gtest.h>

#include <chrono>
#include <mutex>
#include <thread>

#include "host/offscreen.h"
#include "support/reference_picture.h"
#include "support/screen_area.h"
#include "tip/tip_fixture.h"

namespace tiptest {
namespace {

constexpr const char* kText = "Motion detection records channel 1 on every day of the week";
constexpr int kMargin = 2;

struct Rgb {
  uint8_t r, g, b;
  bool operator==(const Rgb&) const = default;
};

Rgb RgbOf(uint32_t pixel) {
  Rgb c{};
  Pixel2RGB(0, pixel, &c.r, &c.g, &c.b);
  return c;
}

// The tip draws on its own thread: the frame is read between its drawings.
testsupport::RgbPicture Capture(const Rect& r) { return testsupport::screen_area(r); }

Rgb At(const testsupport::RgbPicture& p, int x, int y) {
  const uint8_t* c = p.at(x, y);
  return Rgb{c[0], c[1], c[2]};
}

bool Contains(const Rect& r, int x, int y) { return x >= r.left && x < r.right && y >= r.top && y < r.bottom; }

class TipPixels : public TipTest {
 protected:
  // Shows the tip centred above a control and waits until its area, with a
  // margin, has its frame drawn and stays the same.
  testsupport::RgbPicture ShowAndCapture() {
    answer_.text = kText;
    HWND control = Control(Rect{400, 300, 520, 330}, &answer_);
    Request(control, Point{450, 315});
    Tick();
    EXPECT_TRUE(Shown());
    tip_rect_ = TipRect();
    area_ =
        Rect{tip_rect_.left - kMargin, tip_rect_.top - kMargin, tip_rect_.right + kMargin, tip_rect_.bottom + kMargin};
    testsupport::RgbPicture last;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
      PumpMessages(host_);
      testsupport::RgbPicture now = Capture(area_);
      if (now.rgb == last.rgb && At(now, kMargin, kMargin) == kGrey) return now;
      if (std::chrono::steady_clock::now() > deadline) {
        ADD_FAILURE() << "the tip was not painted";
        return now;
      }
      last = std::move(now);
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
  }

  // Every pixel of the area: the host around the tip, the frame on its
  // edge, the tip colour inside except for text inside the text area.
  // Returns the number of text pixels.
  int CheckBox(const testsupport::RgbPicture& picture, const Rect& text_area) {
    const Rgb host = RgbOf(0x123456), fill = RgbOf(WinElementColors[WE_bkc_tip_normal]);
    const Rgb text = RgbOf(kTextColour);
    int text_pixels = 0, wrong = 0;
    for (int y = 0; y < picture.height; ++y) {
      for (int x = 0; x < picture.width; ++x) {
        const int sx = area_.left + x, sy = area_.top + y;
        const Rgb got = At(picture, x, y);
        Rgb want = fill;
        if (!Contains(tip_rect_, sx, sy))
          want = host;
        else if (sx == tip_rect_.left || sy == tip_rect_.top || sx == tip_rect_.right - 1 || sy == tip_rect_.bottom - 1)
          want = kGrey;
        else if (Contains(text_area, sx, sy) && got == text)
          want = text;
        text_pixels += want == text;
        if (got != want && ++wrong <= 5)
          ADD_FAILURE() << "(" << sx << ", " << sy << "): " << int(got.r) << ", " << int(got.g) << ", " << int(got.b);
      }
    }
    EXPECT_EQ(wrong, 0);
    return text_pixels;
  }

  static constexpr Rgb kGrey{192, 192, 192};
  TipAnswer answer_;
  Rect tip_rect_{}, area_{};
};

TEST_F(TipPixels, TheTipIsAFramedBoxWithItsTextInside) {
  const testsupport::RgbPicture picture = ShowAndCapture();
  HWND text = GetDlgItem(tip_, TIP_TEXT_CONTROL_ID);
  Rect text_area{};
  GetWindowRect(text, &text_area);
  text_area = Rect{tip_rect_.left + text_area.left, tip_rect_.top + text_area.top, tip_rect_.left + text_area.right,
                   tip_rect_.top + text_area.bottom};
  EXPECT_GT(CheckBox(picture, text_area), 0) << "the text is drawn";
  EXPECT_TRUE(testsupport::matches_reference_picture("bubble_tip_box", picture));
}

class TipWithoutStatic : public TipPixels {
 protected:
  static void SetUpTestSuite() { StartSuite(false); }
};

TEST_F(TipWithoutStatic, TheBoxShowsWithoutItsTextControl) {
  EXPECT_EQ(GetDlgItem(tip_, TIP_TEXT_CONTROL_ID), 0u);
  const testsupport::RgbPicture picture = ShowAndCapture();
  const TipSize size = MeasuredTip(kText);
  EXPECT_EQ(tip_rect_.right - tip_rect_.left, size.width);
  EXPECT_EQ(tip_rect_.bottom - tip_rect_.top, size.height);
  EXPECT_EQ(CheckBox(picture, Rect{}), 0) << "no text without a text control";
}

}  // namespace
}  // namespace tiptest
