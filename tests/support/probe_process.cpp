/*
 * Runs a program as a child process and hands out its standard output line by line under a time
 * limit. start forks and keeps the pid and the pipe's read end; next takes lines from read_line,
 * which gathers raw bytes in buffer_ until a newline is there. wait_exit reaps the child and
 * clears pid_, after which signal and the destructor leave that pid alone.
 */
#include "support/probe_process.h"

#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <thread>

namespace testsupport {

using Clock = std::chrono::steady_clock;

ProbeProcess::~ProbeProcess() {
  if (out_ >= 0) close(out_);
  if (pid_ > 0) {
    kill(pid_, SIGKILL);
    waitpid(pid_, nullptr, 0);
  }
}

bool ProbeProcess::start(const std::string& program, const std::vector<std::string>& arguments) {
  std::vector<char*> argv{const_cast<char*>(program.c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  int fds[2];
  if (pipe(fds) != 0) return false;
  std::fflush(nullptr);
  pid_ = fork();
  if (pid_ == 0) {
    dup2(fds[1], STDOUT_FILENO);
    close(fds[0]);
    close(fds[1]);
    setenv("LUMGUI_HOST", "x11", 1);
    execv(program.c_str(), argv.data());
    // Reached when execv fails; _exit skips the exit handlers and stdio buffers copied from the
    // parent.
    _exit(127);
  }
  // With this copy of the write end open, read would not report end of file when the probe ends.
  close(fds[1]);
  out_ = fds[0];
  return pid_ > 0;
}

std::optional<std::vector<std::string>> ProbeProcess::next(const std::string& tag, std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  for (;;) {
    std::optional<std::string> line = read_line(deadline);
    if (!line) return std::nullopt;
    // The program beeps by writing BEL to the same output.
    std::erase(*line, '\a');
    // Skipped lines are kept here too.
    seen_ += *line + "\n";
    std::istringstream words(*line);
    std::vector<std::string> fields;
    for (std::string word; words >> word;) fields.push_back(word);
    // Blank lines are passed over even for "*", so a returned list has at least one word.
    if (!fields.empty() && (tag == "*" || fields[0] == tag)) return fields;
  }
}

void ProbeProcess::signal(int number) {
  if (pid_ > 0) kill(pid_, number);
}

int ProbeProcess::wait_exit(std::chrono::seconds limit) {
  const auto deadline = Clock::now() + limit;
  int status = 0;
  while (waitpid(pid_, &status, WNOHANG) == 0) {
    if (Clock::now() > deadline) return -1;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  pid_ = 0;
  // Death by a signal is reported as a shell does: SIGKILL, 9, gives 137.
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

std::optional<std::string> ProbeProcess::read_line(Clock::time_point deadline) {
  for (;;) {
    // One read can bring several lines, so buffered ones are served before the deadline or the
    // pipe is looked at.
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

bool have_display() {
  const char* display = std::getenv("DISPLAY");
  return display && *display;
}

// The result is the raw wait status from system, not the exit code: an exit code of 1 comes back
// as 256 on Linux.
int xdotool(const std::string& arguments) { return std::system(("timeout 30 xdotool " + arguments).c_str()); }

}  // namespace testsupport
