// The host layer: one host window whose client area is the toolkit's frame
// buffer, with rectangle updates and the recorder-style input words. Two back
// ends: "x11" (a real window) and "offscreen" (memory only, for tests),
// chosen by LUMGUI_HOST (default x11).
#pragma once
#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

namespace host {

struct FrameFormat {
  int width = 0, height = 0;
  int bits_per_pixel = 0;   // 8, 16, 24 or 32
  int bytes_per_pixel = 0;
  int pitch = 0;            // bytes per row, rows top-down
  uint32_t rmask = 0, gmask = 0, bmask = 0;  // 0 for palette formats
};

struct PaletteEntry {
  uint8_t r, g, b, unused;
};

// One input transition as the host saw it; transitions are queued so that a
// press and release faster than the reader still arrive as two.
struct InputRecord {
  enum Kind { kPointer, kKey } kind = kPointer;
  int x = 0, y = 0;          // pointer position in frame-buffer pixels
  int button_value = 0;      // left 1, right 2, middle 4, release 0, wheel 8 / 16
  uint32_t key_data = 0;     // Linux key code in bits 16-23
  int key_down = 0;
};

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
  // Shows a rectangle of the frame buffer in the window.
  virtual void update(int x, int y, int width, int height) = 0;
  // Loads palette entries (8-bit frames only).
  virtual void set_palette(int first, int count, const PaletteEntry* colors) = 0;

  // Input. The button value, key data and key-down flag are the latest seen;
  // the two auto-reset events wake the event thread.
  std::atomic<int> button_value{0};
  std::atomic<uint32_t> key_data{0};
  std::atomic<int> key_down{0};
  std::atomic<int> pointer_x{0}, pointer_y{0};
  // Takes the oldest queued transition; false when none is queued.
  virtual bool next_input(InputRecord& out) = 0;
  // Waits until the mouse or key event is set or timeout_ms passes (-1: for
  // ever). Returns 1 for mouse, 2 for key, 0 on time-out; resets the event.
  virtual int wait_input(int timeout_ms) = 0;
  // Wakes a waiter without input (shut-down).
  virtual void interrupt() = 0;
};

// Creates the back end named by LUMGUI_HOST (or by name when given).
// Null with a reason in error for an unknown name.
std::unique_ptr<Backend> create_backend(const char* name, std::string& error);

}  // namespace host
