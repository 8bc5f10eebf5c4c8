// The soft keyboard in a whole program on the X11 host, driven by real X
// input: x11_ime_probe opens a name field whose Enter opens the keyboard;
// xdotool clicks keys and the PinYin candidate, and xshot takes the pictures.
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "lumgui.h"
#include "nvrsim/x11_screen.h"
#include "support/probe_process.h"
#include "support/reference_picture.h"
#include "support/watchdog.h"

namespace {

using namespace std::chrono_literals;
using testsupport::number;
using testsupport::ProbeProcess;

using x11screen::kInputLimit;
using x11screen::kStartLimit;

using x11screen::bin;
using x11screen::settled;

class X11SoftKeyboardTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!testsupport::have_display()) GTEST_SKIP() << "DISPLAY is not set";
    ASSERT_TRUE(probe_.start(bin("x11_ime_probe")));
    auto ready = probe_.next("ready", kStartLimit);
    ASSERT_TRUE(ready && ready->size() == 6) << probe_.seen();
    x_window_ = ready->at(1);
    field_ = Rect{number(*ready, 2), number(*ready, 3), number(*ready, 4), number(*ready, 5)};
  }

  int move(int x, int y) {
    return testsupport::xdotool("mousemove --window " + x_window_ + " --sync " + std::to_string(x) + " " +
                                std::to_string(y));
  }
  int click(int x, int y) { return move(x, y) == 0 ? testsupport::xdotool("mousedown 1 sleep 0.1 mouseup 1") : -1; }
  // A key of the keyboard by its centre in the keyboard's client area.
  int key(int x, int y) { return click(keyboard_.x + x, keyboard_.y + y); }
  // The answer the field was given and where the keyboard stands.
  int key_handling() {
    auto line = probe_.next("keyhandling", kInputLimit);
    if (!line || line->size() != 4) return -1;
    keyboard_ = Point{number(*line, 2), number(*line, 3)};
    return number(*line, 1);
  }
  std::string text() {
    auto line = probe_.next("text", kInputLimit);
    return line && line->size() == 2 ? line->at(1) : "";
  }

  ProbeProcess probe_;
  std::string x_window_;
  Rect field_{};
  Point keyboard_{};
};

TEST_F(X11SoftKeyboardTest, EnterOpensTheKeyboardAndClicksType) {
  Watchdog watchdog(300s, "the X11 soft keyboard test");
  ASSERT_EQ(click(field_.left + 10, field_.top + 10), 0);
  ASSERT_EQ(testsupport::xdotool("key --window " + x_window_ + " Return"), 0);
  ASSERT_EQ(key_handling(), 157) << probe_.seen();
  EXPECT_EQ(keyboard_.x, field_.left) << "under the field";
  EXPECT_EQ(keyboard_.y, field_.bottom + 2);

  ASSERT_EQ(key(30, 89), 0);  // a
  EXPECT_EQ(text(), "61") << probe_.seen();
  ASSERT_EQ(key(166, 125), 0);  // b
  EXPECT_EQ(text(), "6162") << probe_.seen();
  ASSERT_EQ(move(field_.right + 300, field_.top), 0);
  const Rect board{keyboard_.x, keyboard_.y, keyboard_.x + 304, keyboard_.y + 180};
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_softkbd_en", settled(board)));

  ASSERT_EQ(key(58, 161), 0);   // the PinYin key
  ASSERT_EQ(key(196, 125), 0);  // n
  ASSERT_EQ(key(226, 53), 0);   // i
  ASSERT_EQ(move(field_.right + 300, field_.top), 0);
  EXPECT_TRUE(testsupport::matches_reference_picture("x11_softkbd_pinyin_ni", settled(board)));
  ASSERT_EQ(key(8, 9), 0);  // the first candidate, 你
  EXPECT_EQ(text(), "6162C4E3") << probe_.seen();

  ASSERT_EQ(key(271, 161), 0);  // Enter with nothing typed
  EXPECT_EQ(key_handling(), 153) << probe_.seen();
  EXPECT_EQ(probe_.wait_exit(30s), 0) << probe_.seen();
}

}  // namespace
