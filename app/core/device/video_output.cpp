#include "core/device/video_output.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "core/device/outputs.h"

namespace {

// The live view's picture is the split of the analog cameras, channel n in
// window n row by row, each window framed by a line of the split's own.
constexpr int kSplitSide = 4;
constexpr int kSplitFrame = 1;

struct VideoOutput {
  std::mutex mutex;
  bool split_shown = false;
  bool boxed = false;
  int box_channel = 0;
  Rect box{};
};

VideoOutput& video_output() {
  static VideoOutput output;
  return output;
}

// The w x h part of whole at (x, y), sharing its pixels.
Bitmap part_of(const Bitmap& whole, int x, int y, int w, int h) {
  Bitmap part = whole;
  part.pixels = whole.pixels + size_t(y) * whole.pitch + size_t(x) * whole.bytes_per_pixel;
  part.width = uint32_t(w);
  part.height = uint32_t(h);
  return part;
}

// The channel's own picture inside the split, without the split's frame.
bool channel_picture(const Bitmap& split, int channel, Bitmap* picture) {
  const int w = int(split.width) / kSplitSide, h = int(split.height) / kSplitSide;
  if (channel < 1 || channel > kSplitSide * kSplitSide || w <= 2 * kSplitFrame || h <= 2 * kSplitFrame) return false;
  const int column = (channel - 1) % kSplitSide, row = (channel - 1) / kSplitSide;
  *picture = part_of(split, column * w + kSplitFrame, row * h + kSplitFrame, w - 2 * kSplitFrame, h - 2 * kSplitFrame);
  return true;
}

bool inside(const Rect& box, const Bitmap& picture) {
  return box.left >= 0 && box.top >= 0 && box.right > box.left && box.bottom > box.top &&
         box.right <= int(picture.width) && box.bottom <= int(picture.height);
}

// The box black, then the channel's picture scaled into it.
void put_channel(Bitmap& layer, const Bitmap& split, int channel, const Rect& box) {
  if (!inside(box, layer)) return;
  const size_t row_bytes = size_t(box.right - box.left) * layer.bytes_per_pixel;
  Bitmap target = part_of(layer, box.left, box.top, box.right - box.left, box.bottom - box.top);
  for (uint32_t y = 0; y < target.height; ++y) std::memset(target.pixels + size_t(y) * target.pitch, 0, row_bytes);
  if (Bitmap picture{}; channel_picture(split, channel, &picture)) ScaleBitmap(&target, &picture);
}

// The layout's own picture each time: a reloaded layout frees older copies.
void hand_to_display(const VideoOutput& output) {
  Bitmap split{};
  if ((!output.split_shown && !output.boxed) || !GetLayoutBitmap("startmenu", "video_bmp", &split) || !split.pixels) {
    SetVideoLayerBitmap(nullptr, 0, 0);
    return;
  }
  std::vector<uint8_t> pixels(size_t(split.pitch) * split.height, 0);
  if (output.split_shown) std::memcpy(pixels.data(), split.pixels, pixels.size());
  Bitmap layer = part_of(split, 0, 0, int(split.width), int(split.height));
  layer.pixels = pixels.data();
  if (output.boxed) put_channel(layer, split, output.box_channel, output.box);
  SetVideoLayerBitmap(&layer, 0, 0);
}

}  // namespace

void show_live_split(bool shown) {
  VideoOutput& output = video_output();
  std::lock_guard lock(output.mutex);
  output.split_shown = shown;
  hand_to_display(output);
}

bool live_split_shown() {
  VideoOutput& output = video_output();
  std::lock_guard lock(output.mutex);
  return output.split_shown;
}

void show_channel_in_box(int channel, const Rect& box) {
  VideoOutput& output = video_output();
  std::lock_guard lock(output.mutex);
  if (output.boxed && channel == output.box_channel && EqualRect(&box, &output.box)) return;
  output.boxed = true;
  output.box_channel = channel;
  output.box = box;
  hand_to_display(output);
}

void close_channel_box() {
  VideoOutput& output = video_output();
  std::lock_guard lock(output.mutex);
  if (!output.boxed) return;
  output.boxed = false;
  output.box_channel = 0;
  output.box = Rect{};
  hand_to_display(output);
}

// While the main output plays back there is no video: the simulated device
// has no recordings.
void show_video_layer_for_view_mode(int mode) { show_live_split(mode != VIEW_MODE_PLAYBACK); }
