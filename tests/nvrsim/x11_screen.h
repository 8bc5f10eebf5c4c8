// Pictures of the X server's screen for the whole-program tests: taken with
// xshot from the test's own folder, cropped, and waited on until painting
// has settled.
#pragma once
#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <thread>

#include "lumgui/types.h"
#include "support/png_read.h"
#include "support/probe_process.h"
#include "support/reference_picture.h"

namespace x11screen {

// How long a whole program may take to start, and to answer one input.
inline constexpr std::chrono::seconds kStartLimit{60}, kInputLimit{20};

inline std::string bin(const char* program) { return (std::filesystem::current_path() / program).string(); }

// The part of a picture inside r (screen coordinates, which are the X
// window's).
inline testsupport::RgbPicture crop(const testsupport::RgbPicture& whole, const Rect& r) {
  testsupport::RgbPicture part{r.right - r.left, r.bottom - r.top, {}};
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x) part.rgb.insert(part.rgb.end(), whole.at(x, y), whole.at(x, y) + 3);
  return part;
}

// The toolkit's screen as the X server shows it; empty when xshot failed.
inline testsupport::RgbPicture screenshot() {
  const std::string file =
      (std::filesystem::temp_directory_path() / ("x11_shot_" + std::to_string(::getpid()) + ".png")).string();
  if (std::system((bin("xshot") + " " + file + " >/dev/null").c_str()) != 0) return {};
  auto picture = testsupport::read_png(file);
  std::filesystem::remove(file);
  return picture ? *picture : testsupport::RgbPicture{};
}

// The picture of r once two pictures in a row agree.
inline testsupport::RgbPicture settled(const Rect& r) {
  using namespace std::chrono_literals;
  testsupport::RgbPicture last = crop(screenshot(), r);
  for (int i = 0; i < 50; ++i) {
    std::this_thread::sleep_for(200ms);
    testsupport::RgbPicture now = crop(screenshot(), r);
    if (now.rgb == last.rgb) break;
    last = now;
  }
  return last;
}

// The picture of r once only a blinking caret still changes it. Of the
// caret's two states the one with the smaller bytes is taken, so every run
// compares the same state; a picture that never blinks is taken as it is.
inline testsupport::RgbPicture settled_with_caret(const Rect& r) {
  using namespace std::chrono_literals;
  const testsupport::RgbPicture first = settled(r);
  testsupport::RgbPicture other;
  for (int i = 0; i < 20; ++i) {
    std::this_thread::sleep_for(100ms);
    testsupport::RgbPicture now = crop(screenshot(), r);
    if (now.rgb == first.rgb) continue;
    if (!other.rgb.empty() && now.rgb != other.rgb) return now;  // still changing in more than a blink
    other = std::move(now);
  }
  return other.rgb.empty() || first.rgb < other.rgb ? first : other;
}

// Rounded corners let through what lies under a window, which differs from
// the reference's fixture: the corner pixels are taken from the reference.
inline testsupport::RgbPicture with_reference_corners(testsupport::RgbPicture shot, const std::string& name) {
  const auto reference =
      testsupport::read_png(testsupport::PictureFolders::from_environment().data + "/" + name + ".png");
  if (!reference || reference->width != shot.width || reference->height != shot.height) return shot;
  for (int y : {0, shot.height - 1})
    for (int x : {0, shot.width - 1}) std::copy_n(reference->at(x, y), 3, shot.rgb.begin() + (y * shot.width + x) * 3);
  return shot;
}

// A whole program under test: started, the rectangles of its controls and
// its X window read from what it prints first.
class ProbeWindowTest : public ::testing::Test {
 protected:
  // Without a display the whole test is skipped here: a skip inside a
  // helper the test body calls would only leave that helper.
  void SetUp() override {
    if (!testsupport::have_display()) GTEST_SKIP() << "DISPLAY is not set";
  }
  // Starts the program and reads its `controls` "control" lines and its
  // "ready" line.
  void start_probe(const char* program, int controls, const std::vector<std::string>& arguments = {}) {
    if (!testsupport::have_display()) GTEST_SKIP() << "DISPLAY is not set";
    ASSERT_TRUE(probe_.start(bin(program), arguments));
    for (int i = 0; i < controls; ++i) {
      auto control = probe_.next("control", kStartLimit);
      ASSERT_TRUE(control && control->size() == 6) << probe_.seen();
      controls_[testsupport::number(*control, 1)] = rect_at(*control);
    }
    auto ready = probe_.next("ready", kStartLimit);
    ASSERT_TRUE(ready && ready->size() == 6) << probe_.seen();
    x_window_ = ready->at(1);
    window_ = rect_at(*ready);
  }

  int move(int x, int y) {
    return testsupport::xdotool("mousemove --window " + x_window_ + " --sync " + std::to_string(x) + " " +
                                std::to_string(y));
  }
  // Outside the main window, out of its pictures.
  int park_pointer() { return move(window_.right + 40, window_.bottom + 40); }

  // A synchronous move to where the pointer already is waits for a motion
  // that never comes, and a second click there may read as a double click:
  // the pointer goes a few pixels aside first.
  int move_to(Point p) {
    if (p.x == pointer_.x && p.y == pointer_.y)
      if (int status = move(p.x + 5, p.y)) return status;
    pointer_ = p;
    return move(p.x, p.y);
  }
  int click_at(Point p, int button = 1) {
    if (int status = move_to(p)) return status;
    // Held long enough for the input thread, which samples the buttons, to see it.
    return testsupport::xdotool("mousedown " + std::to_string(button) + " sleep 0.2 mouseup " + std::to_string(button));
  }

  testsupport::ProbeProcess probe_;
  std::map<int, Rect> controls_;
  std::string x_window_;
  Rect window_{};
  Point pointer_{-1, -1};  // where move_to left the pointer

 private:
  static Rect rect_at(const std::vector<std::string>& f) {
    using testsupport::number;
    return Rect{number(f, 2), number(f, 3), number(f, 4), number(f, 5)};
  }
};

}  // namespace x11screen
