/*
 * Keeps one frame-sized picture and merges it into copies of the GUI frame wherever a pixel has
 * the key colour. Backend::set_video_layer stores the picture through set, then requests a full
 * update; show later composes a rectangle into the caller's buffer. Both work on pixels_ under
 * mutex_. It has the frame's pitch and pixel size, so one byte offset serves frame, layer and
 * output.
 */
#include "host/video_layer.h"

#include <algorithm>
#include <cstring>

#include "host/host.h"

namespace host {

namespace {

template <int Bytes>
void show_row(uint8_t* out, const uint8_t* video, int count, uint32_t colour_bits, uint32_t key) {
  for (int x = 0; x < count; ++x, out += Bytes) {
    uint32_t value = 0;
    std::memcpy(&value, out, Bytes);
    // Padding bits are left out of the comparison: with 8-bit channels, 0xFFFF00FF still matches
    // the key 0xFF00FF.
    if ((value & colour_bits) != key) continue;
    uint32_t under = 0;
    if (video) std::memcpy(&under, video + size_t(x) * Bytes, Bytes);
    value = (value & ~colour_bits) | (under & colour_bits);
    std::memcpy(out, &value, Bytes);
  }
}

}  // namespace

void VideoLayer::set(const FrameFormat& frame, int x, int y, int width, int height, const uint8_t* pixels, int pitch) {
  std::lock_guard lock(mutex_);
  pixels_.clear();
  if (!pixels || frame.rmask == 0) return;
  pixels_.assign(size_t(frame.pitch) * frame.height, 0);
  const int bytes = frame.bytes_per_pixel;
  // With x = -10 and width 30, columns 0 to 19 are filled, starting 10 pixels into each source
  // row.
  const int left = std::max(x, 0), right = std::min(x + width, frame.width);
  if (left >= right) return;
  for (int row = std::max(y, 0); row < std::min(y + height, frame.height); ++row) {
    const uint8_t* from = pixels + size_t(row - y) * pitch + size_t(left - x) * bytes;
    std::memcpy(pixels_.data() + size_t(row) * frame.pitch + size_t(left) * bytes, from, size_t(right - left) * bytes);
  }
}

void VideoLayer::show(const FrameFormat& frame, const uint8_t* pixels, uint8_t* out, int x, int y, int width,
                      int height) const {
  const int bytes = frame.bytes_per_pixel;
  const uint32_t colour_bits = frame.rmask | frame.gmask | frame.bmask;
  const uint32_t key = frame.rmask | frame.bmask;
  std::lock_guard lock(mutex_);
  // The rectangle is not clipped here; it must lie inside the frame.
  for (int row = y; row < y + height; ++row) {
    const size_t start = size_t(row) * frame.pitch + size_t(x) * bytes;
    std::memcpy(out + start, pixels + start, size_t(width) * bytes);
    const uint8_t* video = pixels_.empty() ? nullptr : pixels_.data() + start;
    if (colour_bits == 0) continue;
    if (bytes == 4)
      show_row<4>(out + start, video, width, colour_bits, key);
    else if (bytes == 3)
      show_row<3>(out + start, video, width, colour_bits, key);
    else
      show_row<2>(out + start, video, width, colour_bits, key);
  }
}

void Backend::set_video_layer(int x, int y, int width, int height, const uint8_t* pixels, int pitch) {
  const FrameFormat f = format();
  video_layer_.set(f, x, y, width, height, pixels, pitch);
  // The layer is set first so that this update already shows it; before open the width is 0 and
  // nothing is redrawn.
  if (f.width > 0) update(0, 0, f.width, f.height);
}

}  // namespace host
