// Windows for painting tests: main windows and controls of the test thread
// over a 64 x 48 memory screen, sharing one procedure that logs what it is
// sent and, on MSG_DRAW_CLIENT, fills everything BeginPaint lets it draw.
#pragma once
#include <gtest/gtest.h>

#include <map>
#include <mutex>
#include <optional>
#include <ostream>
#include <vector>

#include "support/dc_screen.h"
#include "support/fake_windows.h"
#include "support/window_records.h"
#include "window/invalidation.h"

inline bool operator==(const Rect& a, const Rect& b) { return EqualRect(&a, &b); }
inline std::ostream& operator<<(std::ostream& out, const Rect& r) {
  return out << "{" << r.left << "," << r.top << "," << r.right << "," << r.bottom << "}";
}

// One message a window procedure was given. The frame and background
// messages carry a rectangle or null.
struct Sent {
  HWND window;
  int message;
  std::optional<Rect> rect;
  bool operator==(const Sent& other) const {
    return window == other.window && message == other.message && rect == other.rect;
  }
};
void PrintTo(const Sent& sent, std::ostream* out);

constexpr uint32_t kPainted = 0xFF0000;

class ThreadMapScope {
 public:
  ThreadMapScope() { CreateThreadMap(); }
  ~ThreadMapScope() { DestroyThreadMap(); }
};

class PaintTest : public ::testing::Test {
 protected:
  PaintTest();
  ~PaintTest() override;

  // The first main window made becomes the test thread's first window.
  MainWindow* Main(Rect window, Rect client, uint32_t ex_style = 0);
  ControlWindow* Control(WindowFields* parent, Rect window, Rect client, uint32_t ex_style = 0);
  // Takes the test thread's messages until none is left and dispatches them;
  // the windows that MSG_DRAW_CLIENT named, in order.
  std::vector<HWND> DispatchPending();
  // What the procedures were sent since the last call.
  std::vector<Sent> TakeLog();
  // Only these messages of the log.
  std::vector<Sent> TakeLog(std::initializer_list<int> messages);

  static uint32_t Pattern(int x, int y) { return uint32_t((x + 1) << 8 | (y + 1)); }
  // Every screen pixel set to Pattern(x, y).
  void FillScreenWithPattern();
  void SetScreenPixel(int x, int y, uint32_t pixel);
  static Rect UpdateRect(const WindowFields* window);
  // True when the point (client coordinates) is in the window's invalid region.
  static bool Invalid(const WindowFields* window, int x, int y);

  static LRESULT Procedure(HWND window, int message, WPARAM wParam, LPARAM lParam);

  MemoryScreen screen{32, 64, 48};
  ThreadMapScope thread_map;
  OwnQueue own;
  TestWindows windows;

 private:
  static std::mutex log_lock_;
  static std::vector<Sent> log_;
  std::vector<WindowFields*> made_;
  HWND first_main_ = 0;
};
