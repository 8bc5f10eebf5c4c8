// The host layer: one host window whose client area is the toolkit's frame
// buffer, with rectangle updates and the recorder-style input words. Two back
// ends: "x11" (a real window) and "offscreen" (memory only, for tests),
// chosen by LUMGUI_HOST (default x11).
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>

#include "host/video_layer.h"

namespace host {

struct FrameFormat {
  int width = 0, height = 0;
  int bits_per_pixel = 0;  // 8, 16, 24 or 32
  int bytes_per_pixel = 0;
  int pitch = 0;                             // bytes per row, rows top-down
  uint32_t rmask = 0, gmask = 0, bmask = 0;  // 0 for palette formats
};

struct PaletteEntry {
  uint8_t r, g, b, unused;
};

// Host pointer buttons by their X numbers; the wheel turns as buttons 4 and 5.
enum PointerButton : int {
  kButtonLeft = 1,
  kButtonMiddle = 2,
  kButtonRight = 3,
  kWheelAway = 4,
  kWheelToward = 5,
};

// One input transition as the host saw it, with the words it leaves behind.
struct InputRecord {
  enum Kind { kPointer, kKey } kind = kPointer;
  int x = 0, y = 0;       // pointer position in frame-buffer pixels
  int button_value = 0;   // left 1, right 2, middle 4, release 0, wheel 8 / 16
  uint32_t key_data = 0;  // Linux key code in bits 16-23
  int key_down = 0;
};

// Button value a press or release of an X button gives; -1 when the
// transition leaves the value alone (wheel releases, unknown buttons).
int button_value_for(int button, bool pressed);
// Key data of a Linux key code (X keycode - 8): the code in bits 16-23.
constexpr uint32_t key_data_for(int code) { return uint32_t(code & 0xFF) << 16; }

// What the display engine and the input engine need of a back end.
class Backend {
 public:
  virtual ~Backend() = default;
  virtual const char* name() const = 0;
  // Opens the window (or the memory frame) of the given client size.
  // On failure returns false and sets error to a one-line reason.
  virtual bool open(int width, int height, std::string& error) = 0;
  virtual void close() = 0;
  virtual FrameFormat format() const = 0;
  virtual uint8_t* pixels() = 0;
  // Shows a rectangle of the frame buffer in the window. Any thread.
  virtual void update(int x, int y, int width, int height) = 0;
  // Loads palette entries (8-bit frames only).
  virtual void set_palette(int first, int count, const PaletteEntry* colors) = 0;

  // Input words as the input engine reads them: the words of the last
  // transition taken by wait_input, written only by the thread that waits.
  std::atomic<int> button_value{0};
  std::atomic<uint32_t> key_data{0};
  std::atomic<int> key_down{0};
  std::atomic<int> pointer_x{0}, pointer_y{0};

  // Waits until the mouse or key event is set or timeout_ms passes (-1: for
  // ever, 0: no wait). Each queued transition sets the event of its kind once;
  // the wait takes the oldest, publishes its words above and returns 1 for
  // the mouse event, 2 for the key event, 0 on time-out or interrupt.
  int wait_input(int timeout_ms);
  // Wakes a waiter without input (shut-down); kept for the next wait when
  // nobody waits.
  void interrupt();

  // Places a picture in the frame's format (rows pitch bytes apart) in the
  // video layer at (x, y) and shows the frame again; null pixels empty it.
  void set_video_layer(int x, int y, int width, int height, const uint8_t* pixels, int pitch);

 protected:
  const VideoLayer& video_layer() const { return video_layer_; }

  // Input sources of the back ends (any thread). A plain move carries the
  // button value of the last press or release (a wheel turn is not held);
  // consecutive plain moves fold into one queued transition.
  void post_pointer_move(int x, int y);
  void post_button(int button, bool pressed, int x, int y);
  void post_key(int code, bool down);

 private:
  struct Queued {
    InputRecord record;
    bool plain_move = false;
  };
  void post(const Queued& entry);

  std::mutex input_mutex_;
  std::condition_variable input_ready_;
  std::deque<Queued> input_queue_;
  bool interrupted_ = false;
  int held_buttons_ = 0;  // button value of the last posted press or release
  VideoLayer video_layer_;
};

// Creates the back end named by name, or by LUMGUI_HOST when name is null
// ("x11" when unset): "x11", "offscreen" or "offscreen:<depth>" with depth
// 8, 15, 16, 24 or 32. Null with a one-line reason in error for a bad name.
std::unique_ptr<Backend> create_backend(const char* name, std::string& error);

}  // namespace host
