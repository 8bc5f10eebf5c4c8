// The off-screen back end: the frame buffer in memory, with a test interface
// that injects input and reads back what was drawn and updated.
#pragma once
#include <atomic>
#include <deque>
#include <mutex>
#include <string>
#include <vector>

#include "host/host.h"

namespace host {

struct UpdateRect {
  int x, y, width, height;
  bool operator==(const UpdateRect&) const = default;
};

class OffscreenBackend : public Backend {
 public:
  // depth: 32 (0xFF0000/0xFF00/0xFF, the default), 24 (same masks, 3 bytes),
  // 16 (5-6-5), 15 (5-5-5 in 16 bits) or 8 (palette).
  explicit OffscreenBackend(int depth = 32);
  ~OffscreenBackend() override;

  const char* name() const override { return "offscreen"; }
  bool open(int width, int height, std::string& error) override;
  void close() override;
  FrameFormat format() const override { return format_; }
  uint8_t* pixels() override { return frame_.empty() ? nullptr : frame_.data(); }
  void update(int x, int y, int width, int height) override;
  void set_palette(int first, int count, const PaletteEntry* colors) override;

  // The back end opened last and not yet closed, so tests reach the frame the
  // display engine draws into; null when none is open.
  static OffscreenBackend* active();

  // Test interface. Input goes through the same queue as a window's.
  void inject_pointer(int x, int y);
  void inject_button(int button, bool pressed);  // PointerButton numbers
  void inject_key(int code, bool down);          // Linux key code

  uint32_t pixel(int x, int y) const;  // raw pixel value
  std::vector<uint8_t> rgb() const;    // the frame as RGB bytes, rows top-down
  // The frame as a display shows it over the video layer, as RGB bytes.
  std::vector<uint8_t> shown_rgb() const;
  bool save_png(const std::string& path, std::string& error) const;
  std::vector<PaletteEntry> palette() const;

  // The updates since the last clear; only the newest kUpdatesKept are kept,
  // so a long run without clears stays bounded.
  static constexpr size_t kUpdatesKept = 65536;
  std::vector<UpdateRect> updates() const;
  void clear_updates();

 private:
  int depth_;
  FrameFormat format_;
  std::vector<uint8_t> frame_;
  mutable std::mutex mutex_;  // guards updates_ and palette_
  std::deque<UpdateRect> updates_;
  std::vector<PaletteEntry> palette_;
  std::atomic<int> pointer_x_{0}, pointer_y_{0};  // where injected buttons happen
};

}  // namespace host
