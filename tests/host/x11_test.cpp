// The X11 back end on the display the test command provides (Xvfb): the
// window, pixels reaching the screen, real input through xdotool, and the end
// of the process when the window is closed.
#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>

#include "host/png_file.h"
#include "host/x11_backend.h"
#include "support/png_read.h"

namespace {

// Opens real windows through the back end and checks them from outside. A second display
// connection reads the screen and the window's properties, xdotool supplies pointer and key
// events, and a forked child shows what closing a window does to its process. The server works
// asynchronously, so tests wait with a time limit for a first visible result and then check what
// must hold along with it. The fixtures share the window and the probe connection; the closing
// tests use neither, because their window belongs to the child.
constexpr int kWidth = 1024, kHeight = 768;
// An upper limit: a wait ends as soon as its condition or event arrives, so a larger value costs
// time mainly when something fails.
constexpr int kWaitMs = 5000;

// A variable that is set but empty counts as no display.
bool have_display() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// Polls a condition on the X server until it holds or time runs out.
template <class Condition>
bool eventually(Condition condition) {
  // The steady clock keeps the limit right when the system time is changed. The condition is tried
  // before the deadline is looked at, so it runs at least once.
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(kWaitMs);
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

int run(const std::string& command) { return std::system(command.c_str()); }

// Where the test program and the tools of the build live.
std::string program_dir() {
  char path[4096];
  // readlink does not end the path with a zero byte, so the string is built from the returned
  // length; a failure returns -1 and is treated as length 0.
  ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
  std::string self(path, n > 0 ? size_t(n) : 0);
  return self.substr(0, self.rfind('/'));
}

// unique_ptr skips the deleter for a null pointer, so a connection that failed to open is not
// closed.
struct DisplayCloser {
  void operator()(Display* d) const { XCloseDisplay(d); }
};
using DisplayPtr = std::unique_ptr<Display, DisplayCloser>;

// Scales each 8-bit channel to the width of its mask, rounding to nearest. With the green mask
// 0x7E0 the maximum is 63, so 8 becomes (8 * 63 + 127) / 255 = 2, shifted to 0x40. The masks must
// not be zero, since counting the trailing zeros of 0 is undefined.
uint32_t pixel_of(const host::FrameFormat& f, uint8_t r, uint8_t g, uint8_t b) {
  auto scale = [](uint8_t v, uint32_t mask) {
    uint32_t max = mask >> __builtin_ctz(mask);
    return ((uint32_t(v) * max + 127) / 255) << __builtin_ctz(mask);
  };
  return scale(r, f.rmask) | scale(g, f.gmask) | scale(b, f.bmask);
}

// Writes into the frame alone; the screen changes after an update or an expose. Bytes go out
// lowest first, as many as a pixel has. Nothing is clipped, so the rectangle must lie inside the
// frame.
void fill(host::Backend& backend, int x0, int y0, int w, int h, uint32_t value) {
  host::FrameFormat f = backend.format();
  for (int y = y0; y < y0 + h; ++y)
    for (int x = x0; x < x0 + w; ++x) {
      uint8_t* p = backend.pixels() + y * f.pitch + x * f.bytes_per_pixel;
      for (int i = 0; i < f.bytes_per_pixel; ++i) p[i] = uint8_t(value >> (8 * i));
    }
}

// One back end window plus a connection of the test's own to look at it.
class X11Fixture {
 protected:
  // The back end comes first because the probe asks about its window. Reading through a separate
  // connection makes the server the witness, not the back end's own state.
  void open_window(host::X11Backend::Options options) {
    backend_ = std::make_unique<host::X11Backend>(options);
    std::string error;
    ASSERT_TRUE(backend_->open(kWidth, kHeight, error)) << error;
    probe_.reset(XOpenDisplay(nullptr));
    ASSERT_TRUE(probe_);
  }
  Window window() const { return Window(backend_->window()); }

  // Whether the screen shows value inside the rectangle and black around it.
  bool screen_shows(int x0, int y0, int w, int h, unsigned long value) {
    Window root = DefaultRootWindow(probe_.get()), child;
    int sx, sy;
    // Finds where the point one pixel up and left of the rectangle lies on the root window, since
    // the picture is taken from the screen itself.
    XTranslateCoordinates(probe_.get(), window(), root, x0 - 1, y0 - 1, &sx, &sy, &child);
    // The area includes a one-pixel border, which must also lie on the screen. A caller wanting
    // the whole window therefore passes 1, 1, kWidth - 2, kHeight - 2, which reads exactly
    // 1024x768.
    XImage* image = XGetImage(probe_.get(), root, sx, sy, w + 2, h + 2, AllPlanes, ZPixmap);
    if (!image) return false;
    bool ok = true;
    for (int y = 0; y < h + 2 && ok; ++y)
      for (int x = 0; x < w + 2 && ok; ++x) {
        // In the image the rectangle covers 1 to w and 1 to h; the border around it must be black,
        // so a copy that spills over is noticed.
        bool inside = x > 0 && y > 0 && x <= w && y <= h;
        ok = XGetPixel(image, x, y) == (inside ? value : 0);
      }
    XDestroyImage(image);
    return ok;
  }

  // Reads one pixel from the window without a border, so it also works in the window's corners,
  // where screen_shows would reach outside. A failed read gives ~0ul.
  unsigned long screen_pixel(int x, int y) {
    XImage* image = XGetImage(probe_.get(), window(), x, y, 1, 1, AllPlanes, ZPixmap);
    if (!image) return ~0ul;
    unsigned long value = XGetPixel(image, 0, 0);
    XDestroyImage(image);
    return value;
  }

  // Declared before the probe, so the probe connection is closed first when the fixture is
  // destroyed.
  std::unique_ptr<host::X11Backend> backend_;
  DisplayPtr probe_;
};

class X11Window : public X11Fixture, public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "DISPLAY is not set";
    open_window({.shared_memory = GetParam()});
    // Until its first paint a new window shows what lay under it, which may
    // be an earlier test's window.
    ASSERT_TRUE(eventually([&] { return screen_shows(1, 1, kWidth - 2, kHeight - 2, 0); }));
  }
};

TEST_P(X11Window, ClientAreaIsTheFrameInTheScreenFormat) {
  XWindowAttributes attributes;
  ASSERT_TRUE(XGetWindowAttributes(probe_.get(), window(), &attributes));
  EXPECT_EQ(attributes.width, kWidth);
  EXPECT_EQ(attributes.height, kHeight);
  EXPECT_EQ(attributes.map_state, IsViewable);

  char* title = nullptr;
  ASSERT_TRUE(XFetchName(probe_.get(), window(), &title));
  EXPECT_STREQ(title, "LumGUI");
  XFree(title);

  XSizeHints hints{};
  long supplied = 0;
  ASSERT_TRUE(XGetWMNormalHints(probe_.get(), window(), &hints, &supplied));
  // Equal minimum and maximum sizes are how a window tells the window manager that it cannot be
  // resized.
  EXPECT_TRUE((hints.flags & PMinSize) && (hints.flags & PMaxSize));
  EXPECT_EQ(hints.min_width, kWidth);
  EXPECT_EQ(hints.max_width, kWidth);
  EXPECT_EQ(hints.min_height, kHeight);
  EXPECT_EQ(hints.max_height, kHeight);

  host::FrameFormat f = backend_->format();
  Visual* visual = DefaultVisual(probe_.get(), DefaultScreen(probe_.get()));
  EXPECT_EQ(f.width, kWidth);
  EXPECT_EQ(f.height, kHeight);
  EXPECT_EQ(f.pitch, kWidth * f.bytes_per_pixel);
  EXPECT_EQ(f.bits_per_pixel, f.bytes_per_pixel * 8);
  EXPECT_EQ(f.rmask, visual->red_mask);
  EXPECT_EQ(f.gmask, visual->green_mask);
  EXPECT_EQ(f.bmask, visual->blue_mask);
  // Shared memory is expected when it was asked for and the server has the extension, so the test
  // also holds on a server without it.
  EXPECT_EQ(backend_->uses_shared_memory(), GetParam() && XShmQueryExtension(probe_.get()));
}

TEST_P(X11Window, UpdatedRectangleReachesTheScreen) {
  host::FrameFormat f = backend_->format();
  uint32_t red = pixel_of(f, 255, 0, 0), blue = pixel_of(f, 0, 0, 255);
  fill(*backend_, 100, 50, 200, 100, red);
  backend_->update(100, 50, 200, 100);
  EXPECT_TRUE(eventually([&] { return screen_shows(100, 50, 200, 100, red); }));
  // Many small updates at once are gathered; every one still arrives.
  for (int i = 0; i < 100; ++i) {
    // The hundred single pixels join into one line from x = 400 to 499, which is then checked as a
    // 100x1 rectangle.
    fill(*backend_, 400 + i, 300, 1, 1, blue);
    backend_->update(400 + i, 300, 1, 1);
  }
  EXPECT_TRUE(eventually([&] { return screen_shows(400, 300, 100, 1, blue); }));
  // Only the given rectangles are copied: pixels drawn without an update (or
  // with an empty or off-frame one) stay unseen while later updates arrive.
  fill(*backend_, 700, 600, 10, 10, red);
  // The first rectangle has no width, the second ends at -10 and the third starts just past the
  // lower right corner, so none of them covers a frame pixel.
  backend_->update(700, 600, 0, 10);
  backend_->update(-50, -50, 40, 40);
  backend_->update(kWidth, kHeight, 10, 10);
  // This later update serves as a marker: once it is visible, the unannounced red square can be
  // checked without a guessed delay.
  fill(*backend_, 20, 20, 5, 5, blue);
  backend_->update(20, 20, 5, 5);
  EXPECT_TRUE(eventually([&] { return screen_shows(20, 20, 5, 5, blue); }));
  EXPECT_TRUE(screen_shows(700, 600, 10, 10, 0));
}

// The video layer under the frame is empty here: the key colour shows black
// on the screen, while the frame itself keeps it for whoever reads it.
TEST_P(X11Window, TheKeyColourShowsBlackAndStaysInTheFrame) {
  host::FrameFormat f = backend_->format();
  // The near key differs by a green value of 8, enough to stay a different pixel with six bits of
  // green, where it becomes 2.
  const uint32_t key = pixel_of(f, 255, 0, 255), near_key = pixel_of(f, 255, 8, 255), green = pixel_of(f, 0, 255, 0);
  fill(*backend_, 50, 60, 40, 30, key);
  fill(*backend_, 150, 60, 10, 30, near_key);
  fill(*backend_, 250, 60, 10, 30, green);
  // One rectangle from x = 50 to 259 covers the three areas, so when the green one is visible the
  // other two can be read at once.
  backend_->update(50, 60, 210, 30);
  EXPECT_TRUE(eventually([&] { return screen_shows(250, 60, 10, 30, green); }));
  EXPECT_TRUE(screen_shows(50, 60, 40, 30, 0));
  EXPECT_TRUE(screen_shows(150, 60, 10, 30, near_key)) << "only the exact key colour is see-through";
  uint32_t kept = 0;
  // Copies the bytes of one pixel; the rest of the variable stays 0, as in the value it is
  // compared with.
  std::memcpy(&kept, backend_->pixels() + 60 * f.pitch + 50 * f.bytes_per_pixel, f.bytes_per_pixel);
  EXPECT_EQ(kept, key);
}

TEST_P(X11Window, ExposeCopiesTheWholeFrame) {
  host::FrameFormat f = backend_->format();
  uint32_t green = pixel_of(f, 0, 255, 0);
  // No update follows, so these pixels can reach the screen only through the repaint.
  fill(*backend_, 10, 700, 30, 20, green);
  // A width and height of 0 mean up to the window's edges, and True asks for an Expose event.
  XClearArea(probe_.get(), window(), 0, 0, 0, 0, True);  // the server asks for a repaint
  XFlush(probe_.get());
  EXPECT_TRUE(eventually([&] { return screen_shows(10, 700, 30, 20, green); }));
}

INSTANTIATE_TEST_SUITE_P(SharedMemoryAndPlain, X11Window, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "SharedMemory" : "PlainPutImage"; });

class X11Input : public X11Fixture, public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "DISPLAY is not set";
    open_window({});
    // Without a window manager the keyboard follows the pointer.
    // The pointer may rest where the last test left it: a move there would
    // report nothing, so it passes another point first.
    const std::string move = "mousemove --window " + std::to_string(window());
    ASSERT_EQ(run("xdotool " + move + " 10 10 " + move + " 200 100"), 0);
    ASSERT_TRUE(eventually([&] {
      // Empties the input queue, so that the movements made here are not taken for a test's first
      // event.
      while (backend_->wait_input(0) != 0) {
      }
      return backend_->pointer_x == 200 && backend_->pointer_y == 100;
    }));
  }
};

TEST_F(X11Input, ClickedButtonsSetTheButtonValueAndTheMouseEvent) {
  struct Case {
    // The wheel buttons come first: if one of their releases did report something, the next row
    // would receive it and find the wrong value.
    int button, value;
  } cases[] = {{5, 8}, {4, 16}, {1, 1}, {3, 2}, {2, 4}};  // wheel releases give nothing
  for (const Case& c : cases) {
    ASSERT_EQ(run("xdotool click " + std::to_string(c.button)), 0);
    ASSERT_EQ(backend_->wait_input(kWaitMs), 1) << "button " << c.button;
    EXPECT_EQ(backend_->button_value, c.value) << "button " << c.button;
    EXPECT_EQ(backend_->pointer_x, 200);
    EXPECT_EQ(backend_->pointer_y, 100);
    // Buttons 1 to 3 also report their release, with a value of 0; it has to be taken out before
    // the next click.
    if (c.button <= 3) {
      ASSERT_EQ(backend_->wait_input(kWaitMs), 1) << "button " << c.button;
      EXPECT_EQ(backend_->button_value, 0) << "button " << c.button;
    }
  }
}

TEST_F(X11Input, PressedKeysSetKeyDataTheDownFlagAndTheKeyEvent) {
  struct Case {
    const char* key;
    int code;
  } cases[] = {{"Escape", 1}, {"Return", 28}, {"Up", 103}, {"Left", 105}, {"Right", 106}, {"Down", 108}, {"a", 30}};
  for (const Case& c : cases) {
    ASSERT_EQ(run(std::string("xdotool key ") + c.key), 0);
    // One xdotool key call gives a press and then a release, both returned as 2, where mouse
    // buttons return 1.
    for (int down : {1, 0}) {
      ASSERT_EQ(backend_->wait_input(kWaitMs), 2) << c.key;
      // The code sits above the low 16 bits: Escape, 1, gives 0x10000.
      EXPECT_EQ(backend_->key_data, uint32_t(c.code) << 16) << c.key;
      EXPECT_EQ(backend_->key_down, down) << c.key;
    }
  }
}

TEST_F(X11Input, HeldKeyArrivesAsRepeatedPresses) {
  // The key is left down so that the server's automatic repeat produces the further presses.
  ASSERT_EQ(run("xdotool keydown Return"), 0);
  int presses = 0;
  while (presses < 3 && backend_->wait_input(kWaitMs) == 2 && backend_->key_down == 1) ++presses;
  // Comes before the count is checked, so the key is not left held for later tests.
  ASSERT_EQ(run("xdotool keyup Return"), 0);
  EXPECT_EQ(presses, 3) << "the host's repeat arrived as releases, or not at all";
  // Takes out repeats that were already queued until the release arrives; a timeout also ends the
  // loop.
  while (backend_->key_down == 1 && backend_->wait_input(kWaitMs) == 2) {
  }
  EXPECT_EQ(backend_->key_down, 0);
  EXPECT_EQ(backend_->key_data, 28u << 16);
}

class X11Screenshot : public X11Fixture, public ::testing::Test {
 protected:
  void SetUp() override {
    if (!have_display()) GTEST_SKIP() << "DISPLAY is not set";
    open_window({});
  }
};

TEST_F(X11Screenshot, ToolSavesTheClientArea) {
  host::FrameFormat f = backend_->format();
  uint32_t background = pixel_of(f, 0x20, 0x40, 0x60), white = pixel_of(f, 255, 255, 255);
  fill(*backend_, 0, 0, kWidth, kHeight, background);
  // Reaches exactly to the lower right corner: 1000 + 24 = 1024 and 700 + 68 = 768.
  fill(*backend_, 1000, 700, 24, 68, white);
  backend_->update(0, 0, kWidth, kHeight);
  // Waits for two opposite corners so that the tool does not run before the picture is on the
  // screen.
  ASSERT_TRUE(eventually([&] { return screen_pixel(1023, 767) == white && screen_pixel(0, 0) == background; }));

  const char* out = std::getenv("LUMGUI_TEST_OUT");
  // The process id keeps the files of simultaneous runs apart.
  std::string path = std::string(out ? out : ".") + "/xshot_test_" + std::to_string(::getpid()) + ".png";
  // The tool gets a path but no window id, so it has to find the window by itself.
  ASSERT_EQ(run(program_dir() + "/xshot " + path), 0);
  auto picture = testsupport::read_png(path);
  ASSERT_TRUE(picture);
  EXPECT_EQ(picture->width, kWidth);
  EXPECT_EQ(picture->height, kHeight);
  // The points at x = 999 and x = 1000 lie on either side of the white area's left edge, so a
  // shift by one column shows.
  struct Probe {
    int x, y;
    uint32_t pixel;
  } probes[] = {{0, 0, background}, {999, 767, background}, {1000, 700, white}, {1023, 767, white}};
  for (const Probe& p : probes) {
    uint8_t expected[3];
    // The expected colour goes through the screen's format, because a screen with fewer bits per
    // channel does not keep 0x20, 0x40, 0x60 exactly.
    host::pixel_to_rgb(f, p.pixel, nullptr, expected);
    const uint8_t* got = picture->at(p.x, p.y);
    EXPECT_TRUE(got[0] == expected[0] && got[1] == expected[1] && got[2] == expected[2]) << "at " << p.x << "," << p.y;
  }
  std::remove(path.c_str());
}

// Closing the window ends the process at once with status 0; what it wrote to
// standard output before is not lost.
class X11Closing : public ::testing::TestWithParam<const char*> {};

// Differs from 0, so the parent can tell a window that did not open from a proper close.
enum { kChildFailed = 3 };

// Runs in the forked child and does not return. Standard output goes to the pipe, and the first
// line tells the parent which window to close.
[[noreturn]] void hold_window_open(int out) {
  dup2(out, STDOUT_FILENO);
  host::X11Backend backend;
  std::string error;
  if (!backend.open(kWidth, kHeight, error)) _exit(kChildFailed);
  std::printf("window %lu\n", backend.window());
  std::fflush(stdout);
  // Left unflushed on purpose of the test: output to a pipe is buffered in full, so this line
  // reaches the parent only if the closing path flushes it.
  std::printf("written before the close\n");
  // Waits without a limit and has no way out, so the process has to end inside wait_input.
  for (;;) backend.wait_input(-1);
}

// One line from the child, or what came before it went quiet.
std::string read_line(int fd) {
  std::string line;
  // Reading single characters leaves what follows the newline in the pipe for read_all.
  char c;
  pollfd ready{fd, POLLIN, 0};
  while (poll(&ready, 1, kWaitMs) == 1 && read(fd, &c, 1) == 1 && c != '\n') line += c;
  return line;
}

// Ends when no process holds the writing end any more, so the parent must have closed its copy and
// the child must be gone.
std::string read_all(int fd) {
  std::string text;
  char buffer[256];
  ssize_t n;
  while ((n = read(fd, buffer, sizeof buffer)) > 0) text.append(buffer, size_t(n));
  return text;
}

// The child's exit status, or -1 when it did not end in time.
int wait_for_exit(pid_t child) {
  // A process descriptor becomes readable when the process ends, which lets poll wait for a child
  // with a time limit.
  int pidfd = int(syscall(SYS_pidfd_open, child, 0));
  if (pidfd >= 0) {
    pollfd fd{pidfd, POLLIN, 0};
    poll(&fd, 1, kWaitMs);
    close(pidfd);
  }
  int status = 0;
  // With WNOHANG a result other than the child's id means it is still running; it is then killed
  // and collected, so it does not stay behind.
  if (waitpid(child, &status, WNOHANG) != child) {
    kill(child, SIGKILL);
    waitpid(child, &status, 0);
    return -1;
  }
  // Death by a signal becomes 128 plus its number, such as 143 for signal 15, and cannot look like
  // status 0.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// Sends the request a window manager sends for its close button. With no event mask the server
// delivers it to the client that created the window.
void send_delete_window(Window window) {
  DisplayPtr d(XOpenDisplay(nullptr));
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = window;
  event.xclient.message_type = XInternAtom(d.get(), "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = long(XInternAtom(d.get(), "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(d.get(), window, False, NoEventMask, &event);
  XFlush(d.get());
}

TEST_P(X11Closing, EndsTheProcessWithStatusZero) {
  if (!have_display()) GTEST_SKIP() << "DISPLAY is not set";
  int pipe_fds[2];
  ASSERT_EQ(pipe(pipe_fds), 0);
  // Text still buffered at the fork would be copied into the child and could come out through the
  // pipe ahead of the window line.
  std::fflush(nullptr);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    close(pipe_fds[0]);
    hold_window_open(pipe_fds[1]);
  }
  // While the parent kept this end open, read_all would never see the end of the data.
  close(pipe_fds[1]);
  unsigned long window = 0;
  std::string first = read_line(pipe_fds[0]);
  bool started = std::sscanf(first.c_str(), "window %lu", &window) == 1;
  if (started) {
    std::string how = GetParam();
    if (how == "windowclose")
      EXPECT_EQ(run("xdotool windowclose " + std::to_string(window)), 0);
    else
      send_delete_window(Window(window));
  }
  // Comes before the check of started, so the child is collected even when its window did not
  // open.
  EXPECT_EQ(wait_for_exit(child), started ? 0 : int(kChildFailed));
  ASSERT_TRUE(started) << first;
  EXPECT_EQ(read_all(pipe_fds[0]), "written before the close\n");
  close(pipe_fds[0]);
}

INSTANTIATE_TEST_SUITE_P(DestroyAndDeleteRequest, X11Closing, ::testing::Values("windowclose", "wm_delete_window"));

}  // namespace
