// The recorder's video layer under the GUI frame: wherever the frame holds
// the see-through key colour (255, 0, 255) the display shows this layer. The
// simulator has no video; the layer holds one picture, black around it.
#pragma once
#include <cstdint>
#include <mutex>
#include <vector>

namespace host {

struct FrameFormat;

class VideoLayer {
 public:
  // Holds the picture, in the frame's pixel format with rows pitch bytes
  // apart, at (x, y) clipped to the frame; null pixels leave the layer black.
  void set(const FrameFormat& frame, int x, int y, int width, int height, const uint8_t* pixels, int pitch);
  // Copies a rectangle of the frame into out (a buffer of the frame's
  // layout) as the display shows it: key-colour pixels give the layer's.
  // Palette frames have no key colour here and are copied as they are.
  void show(const FrameFormat& frame, const uint8_t* pixels, uint8_t* out, int x, int y, int width, int height) const;

 private:
  mutable std::mutex mutex_;
  std::vector<uint8_t> pixels_;  // frame-sized; empty while black
};

}  // namespace host
