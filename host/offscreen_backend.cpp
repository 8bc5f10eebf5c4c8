// The off-screen back end and its test interface.
#include <algorithm>
#include <atomic>

#include "host/offscreen.h"
#include "host/png_file.h"

namespace host {

namespace {

// Shared by all instances; open overwrites it, and close clears it only for its own instance.
std::atomic<OffscreenBackend*> active_backend{nullptr};

// Depth 8 leaves the masks at 0, which marks a palette format. Depth 15 still takes 16 bits, so 16
// / 8 gives 2 bytes per pixel; any depth not listed becomes 32.
FrameFormat format_of_depth(int depth) {
  FrameFormat f;
  switch (depth) {
    case 8: f.bits_per_pixel = 8; break;
    case 15:
      f.bits_per_pixel = 16;
      f.rmask = 0x7C00;
      f.gmask = 0x03E0;
      f.bmask = 0x001F;
      break;
    case 16:
      f.bits_per_pixel = 16;
      f.rmask = 0xF800;
      f.gmask = 0x07E0;
      f.bmask = 0x001F;
      break;
    case 24:
      f.bits_per_pixel = 24;
      f.rmask = 0xFF0000;
      f.gmask = 0xFF00;
      f.bmask = 0xFF;
      break;
    default:
      f.bits_per_pixel = 32;
      f.rmask = 0xFF0000;
      f.gmask = 0xFF00;
      f.bmask = 0xFF;
      break;
  }
  f.bytes_per_pixel = f.bits_per_pixel / 8;
  return f;
}

}  // namespace

// All 256 entries exist from the start, so every 8-bit pixel value has a colour, black until
// set_palette loads one.
OffscreenBackend::OffscreenBackend(int depth) : depth_(depth), palette_(256, PaletteEntry{0, 0, 0, 0}) {}

OffscreenBackend::~OffscreenBackend() { close(); }

OffscreenBackend* OffscreenBackend::active() { return active_backend.load(); }

bool OffscreenBackend::open(int width, int height, std::string& error) {
  // At the limit a 32-bit row takes 16384 * 4 = 65536 bytes, so the pitch fits an int; the frame
  // size is computed in size_t.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    error = "off-screen frame size " + std::to_string(width) + " x " + std::to_string(height) + " out of range";
    return false;
  }
  format_ = format_of_depth(depth_);
  format_.width = width;
  format_.height = height;
  format_.pitch = width * format_.bytes_per_pixel;
  frame_.assign(size_t(format_.pitch) * height, 0);
  active_backend = this;
  return true;
}

void OffscreenBackend::close() {
  OffscreenBackend* self = this;
  // Another back end may have been opened since; the exchange then fails and leaves that one
  // active. A failed exchange overwrites its expected value, hence the local copy of this.
  active_backend.compare_exchange_strong(self, nullptr);
  frame_.clear();
  frame_.shrink_to_fit();
}

void OffscreenBackend::update(int x, int y, int width, int height) {
  std::lock_guard lock(mutex_);
  // Dropping the oldest entry makes room for the new one. Rectangles are recorded as given,
  // without clipping to the frame.
  if (updates_.size() == kUpdatesKept) updates_.pop_front();
  updates_.push_back({x, y, width, height});
}

void OffscreenBackend::set_palette(int first, int count, const PaletteEntry* colors) {
  if (!colors || first < 0 || count < 1 || first >= 256) return;
  std::lock_guard lock(mutex_);
  // The count is cut at the table's end: first 250 with count 10 copies 6 entries.
  std::copy_n(colors, std::min(count, 256 - first), palette_.begin() + first);
}

void OffscreenBackend::inject_pointer(int x, int y) {
  // Button injection takes no position, so the last one is remembered for it.
  pointer_x_ = x;
  pointer_y_ = y;
  post_pointer_move(x, y);
}

void OffscreenBackend::inject_button(int button, bool pressed) { post_button(button, pressed, pointer_x_, pointer_y_); }

void OffscreenBackend::inject_key(int code, bool down) { post_key(code, down); }

uint32_t OffscreenBackend::pixel(int x, int y) const {
  if (frame_.empty() || x < 0 || y < 0 || x >= format_.width || y >= format_.height) return 0;
  return read_pixel(format_, frame_.data(), x, y);
}

std::vector<uint8_t> OffscreenBackend::rgb() const {
  if (frame_.empty()) return {};
  // Working on a copy of the palette keeps the lock from being held during the conversion.
  auto colors = palette();
  return frame_to_rgb(format_, frame_.data(), colors.data());
}

std::vector<uint8_t> OffscreenBackend::shown_rgb() const {
  if (frame_.empty()) return {};
  // Composing into a separate buffer keeps the key-colour pixels in the frame itself.
  std::vector<uint8_t> shown(frame_.size());
  video_layer().show(format_, frame_.data(), shown.data(), 0, 0, format_.width, format_.height);
  auto colors = palette();
  return frame_to_rgb(format_, shown.data(), colors.data());
}

bool OffscreenBackend::save_png(const std::string& path, std::string& error) const {
  // After close, rgb() is empty while format_ keeps its size; write_png then refuses because the
  // bytes are too few.
  return write_png(path, format_.width, format_.height, rgb(), error);
}

std::vector<PaletteEntry> OffscreenBackend::palette() const {
  std::lock_guard lock(mutex_);
  return palette_;
}

std::vector<UpdateRect> OffscreenBackend::updates() const {
  std::lock_guard lock(mutex_);
  return {updates_.begin(), updates_.end()};
}

void OffscreenBackend::clear_updates() {
  std::lock_guard lock(mutex_);
  updates_.clear();
}

}  // namespace host
