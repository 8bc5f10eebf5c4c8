// Whole-program probes run by the X11 tests as child processes on the test
// display, and xdotool to drive them with real input.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

bool have_display();

// xdotool, bounded so that a hung call fails the test instead of stalling it.
int xdotool(const std::string& arguments);

// The probe as a child process on the X11 host whose standard output is read
// line by line.
class ProbeProcess {
 public:
  ProbeProcess() = default;
  ProbeProcess(const ProbeProcess&) = delete;
  ProbeProcess& operator=(const ProbeProcess&) = delete;
  ~ProbeProcess();

  bool start(const std::string& program);

  // The next line whose first word is tag, split into words, skipping
  // others; none when the probe ends or goes quiet until the limit.
  std::optional<std::vector<std::string>> next(const std::string& tag, std::chrono::seconds limit);

  // The exit status, or -1 when the probe did not end within the limit.
  int wait_exit(std::chrono::seconds limit);

  // Everything the probe has said so far, for failure messages.
  const std::string& seen() const { return seen_; }

 private:
  std::optional<std::string> read_line(std::chrono::steady_clock::time_point deadline);

  pid_t pid_ = 0;
  int out_ = -1;
  std::string buffer_, seen_;
};

}  // namespace testsupport
