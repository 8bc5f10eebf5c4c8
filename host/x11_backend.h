// The X11 back end: a window titled "LumGUI" whose client area shows the
// frame buffer through an XImage in the screen's format (shared memory when
// the server offers it), the video layer under key-colour pixels. One thread
// of the back end owns the X connection: it reads input, answers Expose and
// pushes the gathered update rectangles.
#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/host.h"
#include "host/recorder_keys.h"

namespace host {

class X11Backend : public Backend {
 public:
  struct Options {
    bool shared_memory = true;  // use MIT-SHM when the server offers it
  };
  X11Backend();
  explicit X11Backend(Options options);
  ~X11Backend() override;

  const char* name() const override { return "x11"; }
  // Fails (with the reason) when no display is reachable or its screen is not
  // a true-colour screen of 15, 16, 24 or 32 bits.
  bool open(int width, int height, std::string& error) override;
  void close() override;
  FrameFormat format() const override { return format_; }
  uint8_t* pixels() override { return pixels_; }
  void update(int x, int y, int width, int height) override;
  // True-colour screens have no palette to load.
  void set_palette(int, int, const PaletteEntry*) override {}

  unsigned long window() const { return window_; }
  bool uses_shared_memory() const { return shm_attached_; }

 private:
  struct Rect {
    int x, y, width, height;
  };
  struct Connection;  // the Xlib objects, kept out of this header

  bool create_image(std::string& error);
  void create_window(int width, int height);
  void release();
  void run();
  void handle_event(void* event);
  void push(const std::vector<Rect>& rects);
  void copy_to_screen(const Rect& r);
  void wake();  // with mutex_ held

  Options options_;
  RecorderKeyMap recorder_keys_;
  std::unique_ptr<Connection> x_;
  FrameFormat format_;
  uint8_t* pixels_ = nullptr;
  std::vector<uint8_t> frame_;         // what the toolkit draws, in the image's format
  std::vector<uint8_t> plain_pixels_;  // the X image when shared memory is not used
  bool shm_attached_ = false;
  unsigned long window_ = 0;
  std::thread thread_;
  std::atomic<bool> stopping_{false};

  // Guards the members below once the X thread runs; an update touches none
  // of them before it sees running_ under the lock.
  std::mutex mutex_;
  int wake_pipe_[2] = {-1, -1};
  bool running_ = false;  // updates are taken only while the thread runs
  std::condition_variable mapped_changed_;
  std::vector<Rect> pending_;
  bool mapped_ = false;
};

}  // namespace host
