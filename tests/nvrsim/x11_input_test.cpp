// The toolkit as a whole program on the X11 host, driven by real X input:
// x11_input_probe runs on the test display and reports what its main window
// is given, while xdotool clicks into the window and types.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "lumgui.h"
#include "support/watchdog.h"

namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

// Start-up under the sanitizers loads fonts and pictures: it gets longer
// than anything after it.
constexpr auto kStartLimit = 60s;
constexpr auto kInputLimit = 20s;

bool have_display() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// xdotool, bounded so that a hung call fails the test instead of stalling it.
int xdotool(const std::string& arguments) { return std::system(("timeout 30 xdotool " + arguments).c_str()); }

// The probe as a child process whose standard output is read line by line.
class ProbeProcess {
 public:
  ~ProbeProcess() {
    if (out_ >= 0) close(out_);
    if (pid_ > 0) {
      kill(pid_, SIGKILL);
      waitpid(pid_, nullptr, 0);
    }
  }

  bool start(const std::string& program) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    std::fflush(nullptr);
    pid_ = fork();
    if (pid_ == 0) {
      dup2(fds[1], STDOUT_FILENO);
      close(fds[0]);
      close(fds[1]);
      setenv("LUMGUI_HOST", "x11", 1);
      execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    close(fds[1]);
    out_ = fds[0];
    return pid_ > 0;
  }

  // The next line whose first word is tag, skipping others; none when the
  // probe ends or goes quiet until the limit.
  std::optional<std::vector<std::string>> next(const std::string& tag, std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    for (;;) {
      std::optional<std::string> line = read_line(deadline);
      if (!line) return std::nullopt;
      seen_ += *line + "\n";
      std::istringstream words(*line);
      std::vector<std::string> fields;
      for (std::string word; words >> word;) fields.push_back(word);
      if (!fields.empty() && fields[0] == tag) return fields;
    }
  }

  // The exit status, or -1 when the probe did not end within the limit.
  int wait_exit(std::chrono::seconds limit) {
    const auto deadline = Clock::now() + limit;
    int status = 0;
    while (waitpid(pid_, &status, WNOHANG) == 0) {
      if (Clock::now() > deadline) return -1;
      std::this_thread::sleep_for(20ms);
    }
    pid_ = 0;
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  }

  // Everything the probe has said so far, for failure messages.
  const std::string& seen() const { return seen_; }

 private:
  std::optional<std::string> read_line(Clock::time_point deadline) {
    for (;;) {
      if (size_t end = buffer_.find('\n'); end != std::string::npos) {
        std::string line = buffer_.substr(0, end);
        buffer_.erase(0, end + 1);
        return line;
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
      if (left.count() <= 0) return std::nullopt;
      pollfd ready{out_, POLLIN, 0};
      if (poll(&ready, 1, int(left.count())) != 1) return std::nullopt;
      char chunk[256];
      ssize_t n = read(out_, chunk, sizeof chunk);
      if (n <= 0) return std::nullopt;
      buffer_.append(chunk, size_t(n));
    }
  }

  pid_t pid_ = 0;
  int out_ = -1;
  std::string buffer_, seen_;
};

int number(const std::vector<std::string>& fields, size_t i) { return std::stoi(fields.at(i)); }

TEST(X11InputTest, ClickAndKeysFromTheXServerReachTheMainWindow) {
  if (!have_display()) GTEST_SKIP() << "DISPLAY is not set";
  Watchdog watchdog(240s, "the X11 input test");
  ProbeProcess probe;
  ASSERT_TRUE(probe.start((std::filesystem::current_path() / "x11_input_probe").string()));
  auto ready = probe.next("ready", kStartLimit);
  ASSERT_TRUE(ready && ready->size() == 6) << probe.seen();
  const std::string x_window = ready->at(1);
  const int left = number(*ready, 2), top = number(*ready, 3);

  // The host window's client area is the frame buffer: a point of the X
  // window is the same point of the toolkit's screen.
  const int client_x = 37, client_y = 53;
  const int screen_x = left + client_x, screen_y = top + client_y;
  ASSERT_EQ(xdotool("mousemove --window " + x_window + " --sync " + std::to_string(screen_x) + " " +
                    std::to_string(screen_y) + " click 1"),
            0);
  auto press = probe.next("press", kInputLimit);
  ASSERT_TRUE(press && press->size() == 5) << probe.seen();
  EXPECT_EQ(number(*press, 1), MSG_LEFT_BUTTON_PRESSED);
  EXPECT_TRUE(number(*press, 2) & KS_LEFT_BUTTON);
  EXPECT_EQ(number(*press, 3), client_x);
  EXPECT_EQ(number(*press, 4), client_y);

  ASSERT_EQ(xdotool("windowfocus --sync " + x_window + " key --delay 20 q Up Left Right Down"), 0);
  std::vector<int> pressed;
  while (pressed.size() < 5) {
    auto key = probe.next("key", kInputLimit);
    ASSERT_TRUE(key && key->size() == 4) << probe.seen();
    if (number(*key, 1) == MSG_KEY_PRESSED) pressed.push_back(number(*key, 2));
  }
  EXPECT_EQ(pressed, (std::vector<int>{16, KEY_CODE_UP, KEY_CODE_LEFT, KEY_CODE_RIGHT, KEY_CODE_DOWN}));

  // Escape ends the probe, which shuts the toolkit down cleanly.
  ASSERT_EQ(xdotool("key Escape"), 0);
  EXPECT_EQ(probe.wait_exit(30s), 0) << probe.seen();
}

}  // namespace
