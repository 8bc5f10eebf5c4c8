/*
 * Copies parts of the off-screen frame into pictures and measures what a control drew there. Reads
 * go through area_of, which fetches the whole frame under the screen lock and crops its own copy
 * after the lock is released. inked_columns repaints a control before it scans the result, and
 * steady_screen_area repeats its reads until two agree.
 */
#include "support/screen_area.h"

#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>

#include "host/offscreen.h"

namespace testsupport {

namespace {

RgbPicture area_of(const Rect& r, bool shown) {
  auto* frame = host::OffscreenBackend::active();
  std::vector<uint8_t> rgb;
  {
    std::lock_guard guard(ScreenLockMain);
    rgb = shown ? frame->shown_rgb() : frame->rgb();
  }
  const int pitch = frame->format().width * 3;
  RgbPicture picture{r.right - r.left, r.bottom - r.top, {}};
  for (int y = r.top; y < r.bottom; ++y) {
    // Offsets are in bytes: in a frame 100 pixels wide, left 10 and top 2 start at 2 * 300 + 30 =
    // 630.
    const auto row = rgb.begin() + ptrdiff_t(y) * pitch + r.left * 3;
    picture.rgb.insert(picture.rgb.end(), row, row + picture.width * 3);
  }
  return picture;
}

}  // namespace

RgbPicture screen_area(const Rect& r) { return area_of(r, false); }
RgbPicture shown_screen_area(const Rect& r) { return area_of(r, true); }

// Rows at the top and bottom that a box's frame may take.
constexpr int kFrameRows = 2;

RgbPicture repainted_client_area(HWND control) {
  InvalidateRect(control, nullptr, TRUE);
  UpdateWindow(control, TRUE);
  Rect box{};
  GetClientRect(control, &box);
  // screen_area takes screen coordinates, so both corners of the client rectangle are converted.
  ClientToScreen(control, &box.left, &box.top);
  ClientToScreen(control, &box.right, &box.bottom);
  return screen_area(box);
}

InkedColumns inked_columns(HWND control) {
  const RgbPicture picture = repainted_client_area(control);
  InkedColumns inked{-1, -1, picture.width};
  for (int x = 0; x < picture.width; ++x) {
    bool ink = false;
    // Row kFrameRows serves as each column's background, so the scan starts below it. In a box 20
    // high, rows 3 to 17 are compared with row 2.
    for (int y = kFrameRows + 1; y < picture.height - kFrameRows && !ink; ++y)
      ink = std::memcmp(picture.at(x, y), picture.at(x, kFrameRows), 3) != 0;
    if (!ink) continue;
    if (inked.first < 0) inked.first = x;
    inked.last = x;
  }
  return inked;
}

RgbPicture steady_screen_area(const Rect& r, const std::function<void()>& serve) {
  RgbPicture last;
  for (int i = 0; i < 100; ++i) {
    serve();
    RgbPicture now = screen_area(r);
    // The first read has nothing to be compared with; without the test on i, an empty area would
    // agree with the unset picture.
    if (i > 0 && now.rgb == last.rgb) return now;
    last = std::move(now);
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return last;
}

}  // namespace testsupport
