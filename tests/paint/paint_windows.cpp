/*
 * Builds windows whose shared procedure records what it is given, and drains the test thread's
 * queue through them. Main and Control register each window with that procedure and an empty
 * invalid region, so sent and dispatched messages alike end in one static log. The log is static
 * because the procedure has no fixture pointer, and a mutex guards it. Taking the log also empties
 * it, and the constructor and destructor do so to keep tests apart.
 */
#include "paint_windows.h"

#include <algorithm>

std::mutex PaintTest::log_lock_;
std::vector<Sent> PaintTest::log_;

void PrintTo(const Sent& sent, std::ostream* out) {
  *out << "{window " << reinterpret_cast<void*>(sent.window) << ", message " << sent.message;
  if (sent.rect) *out << ", " << *sent.rect;
  *out << "}";
}

PaintTest::PaintTest() { TakeLog(); }

PaintTest::~PaintTest() {
  // This runs before the members are destroyed, so the window records still exist while their
  // regions are emptied.
  for (WindowFields* window : made_) EmptyClipRgn(&window->invalid_rgn);
  TakeLog();
}

MainWindow* PaintTest::Main(Rect window, Rect client, uint32_t ex_style) {
  MainWindow* w = windows.Main(window, client);
  w->ex_style = ex_style;
  w->proc = Procedure;
  w->queue = own.get()->queue;
  w->thread = own.get()->thread;
  InitClipRgn(&w->invalid_rgn, &ClipRectHeap);
  made_.push_back(w);
  // The queue is peeked through this first window, so a test must make a main window before it
  // calls DispatchPending.
  if (!first_main_) {
    first_main_ = Handle(w);
    own.get()->first_main_window = first_main_;
  }
  return w;
}

ControlWindow* PaintTest::Control(WindowFields* parent, Rect window, Rect client, uint32_t ex_style) {
  ControlWindow* w = windows.Control(parent, window, client, ex_style);
  w->proc = Procedure;
  InitClipRgn(&w->invalid_rgn, &ClipRectHeap);
  made_.push_back(w);
  return w;
}

std::vector<HWND> PaintTest::DispatchPending() {
  std::vector<HWND> painted;
  Message msg;
  // Bounded: a window that never empties its region would be named forever.
  for (int i = 0; i < 64 && PeekMessage(&msg, first_main_, 0, 0, 1); ++i) {
    // The window is noted before dispatch, so the result lists paint messages even if the handler
    // draws nothing.
    if (msg.message == MSG_DRAW_CLIENT) painted.push_back(msg.window);
    DispatchMessage(&msg);
  }
  return painted;
}

std::vector<Sent> PaintTest::TakeLog() {
  std::lock_guard guard(log_lock_);
  return std::exchange(log_, {});
}

std::vector<Sent> PaintTest::TakeLog(std::initializer_list<int> messages) {
  std::vector<Sent> all = TakeLog(), kept;
  std::copy_if(all.begin(), all.end(), std::back_inserter(kept),
               [&](const Sent& s) { return std::find(messages.begin(), messages.end(), s.message) != messages.end(); });
  return kept;
}

void PaintTest::SetScreenPixel(int x, int y, uint32_t pixel) {
  Surface* s = screen.surface();
  // The pitch counts bytes, so the row is found on a byte pointer before the cast to 32-bit
  // pixels.
  reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch)[x] = pixel;
}

void PaintTest::FillScreenWithPattern() {
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) SetScreenPixel(x, y, Pattern(x, y));
}

Rect PaintTest::UpdateRect(const WindowFields* window) {
  // The odd start value shows up in a comparison if GetUpdateRect reports success without writing
  // a rectangle.
  Rect r{-1, -1, -1, -1};
  EXPECT_EQ(GetUpdateRect(Handle(window), &r), 1);
  return r;
}

bool PaintTest::Invalid(const WindowFields* window, int x, int y) { return PtInRegion(&window->invalid_rgn, x, y); }

LRESULT PaintTest::Procedure(HWND window, int message, WPARAM, LPARAM lParam) {
  Sent sent{window, message, std::nullopt};
  if ((message == MSG_DRAW_FRAME || message == MSG_ERASE_BACKGROUND) && lParam)
    sent.rect = *reinterpret_cast<const Rect*>(lParam);
  {
    // The lock ends before painting starts, so a message sent during BeginPaint can be logged
    // without locking this non-recursive mutex twice.
    std::lock_guard guard(log_lock_);
    log_.push_back(sent);
  }
  if (message == MSG_DRAW_CLIENT) {
    HDC dc = BeginPaint(window);
    if (dc) {
      SetBrushColor(dc, kPainted);
      // The box is far larger than the screen, so what gets painted is decided by the DC's
      // clipping.
      FillBox(dc, -1000, -1000, 4000, 4000);
    }
    EndPaint(window, dc);
  }
  return 0;
}
