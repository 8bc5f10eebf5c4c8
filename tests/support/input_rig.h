// The input path on its own: the off-screen host window, a configuration of
// the test's own, the event system with the "Win" engine and the event
// thread, and a desktop thread whose procedure logs every message it gets.
// The tick thread does not run: tests set the tick count themselves.
#pragma once
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "host/offscreen.h"
#include "lumgui.h"
#include "support/temp_files.h"

struct DesktopMessage {
  int message;
  WPARAM wParam;
  LPARAM lParam;
  bool operator==(const DesktopMessage&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const DesktopMessage& m) {
  return out << "{" << m.message << ", 0x" << std::hex << m.wParam << ", 0x" << m.lParam << std::dec << "}";
}

// The [system], [mouse] and [event] sections as the generated file has them;
// an empty dblclicktime leaves the key out.
std::string InputConfig(const std::string& dblclicktime = "300", int timeoutusec = 300000);

class InputRig {
 public:
  // config: the whole configuration file's text.
  explicit InputRig(const std::string& config = InputConfig());
  ~InputRig();
  InputRig(const InputRig&) = delete;
  InputRig& operator=(const InputRig&) = delete;

  // False when a step of the start failed (the rest is then not started).
  bool started() const { return started_; }
  host::OffscreenBackend& host() { return *host_; }

  // Waits until count messages have reached the desktop since the last take
  // (or a few seconds have passed) and takes what has arrived.
  std::vector<DesktopMessage> take(size_t count);
  // Takes every message made of the input injected so far: a press and a
  // release of a key no test uses follow it through the queue, and what
  // arrives before them is the answer. The marker key leaves no key held.
  std::vector<DesktopMessage> take_all();
  // The same for the input time-outs, which the other two never return.
  std::vector<DesktopMessage> take_timeouts(size_t count);
  static constexpr int kMarkerKey = 250;

 private:
  void run_desktop();

  testsupport::TempDir dir_;
  host::OffscreenBackend* host_ = nullptr;
  bool graphics_ = false, events_ = false, started_ = false;
  std::thread desktop_;
};

// The pointer messages' lParam for a point.
inline LPARAM At(int x, int y) { return MAKE_POINT_PARAM(x, y); }
