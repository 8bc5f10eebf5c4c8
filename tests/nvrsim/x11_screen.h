// Pictures of the X server's screen for the whole-program tests: taken with
// xshot from the test's own folder, cropped, and waited on until painting
// has settled.
#pragma once
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include <unistd.h>

#include "lumgui/types.h"
#include "support/png_read.h"

namespace x11screen {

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

}  // namespace x11screen
