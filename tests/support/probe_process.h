// A whole-program probe run as a child process on the X11 host, its
// standard output read line by line.
#pragma once
#include <sys/types.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

class ProbeProcess {
 public:
  ProbeProcess() = default;
  ProbeProcess(const ProbeProcess&) = delete;
  ProbeProcess& operator=(const ProbeProcess&) = delete;
  ~ProbeProcess();

  // Starts program with LUMGUI_HOST=x11 and the given arguments.
  bool start(const std::string& program, const std::vector<std::string>& arguments = {});

  // The words of the next line whose first word is tag ("*": any line),
  // skipping others; none when the probe ends or goes quiet until the limit.
  std::optional<std::vector<std::string>> next(const std::string& tag, std::chrono::seconds limit);

  // Sends the running probe a signal.
  void signal(int number);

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

bool have_display();
// xdotool, bounded so that a hung call fails the test instead of stalling it.
int xdotool(const std::string& arguments);

// The number in word i of a probe's line.
inline int number(const std::vector<std::string>& fields, size_t i) { return std::stoi(fields.at(i)); }

}  // namespace testsupport
