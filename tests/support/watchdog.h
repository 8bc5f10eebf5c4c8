// Ends the test program when a stretch of work does not finish in time: a
// hang in a concurrency test shows as a clear failure instead of a timeout.
#pragma once
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

class Watchdog {
 public:
  Watchdog(std::chrono::seconds limit, std::string what)
      : what_(std::move(what)), thread_([this, limit] { watch(limit); }) {}
  ~Watchdog() {
    {
      std::lock_guard guard(lock_);
      done_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }
  Watchdog(const Watchdog&) = delete;
  Watchdog& operator=(const Watchdog&) = delete;

 private:
  void watch(std::chrono::seconds limit) {
    std::unique_lock guard(lock_);
    if (!wake_.wait_for(guard, limit, [this] { return done_; })) {
      std::fprintf(stderr, "watchdog: %s did not finish within %lld s\n", what_.c_str(),
                   static_cast<long long>(limit.count()));
      std::abort();
    }
  }

  std::string what_;
  std::mutex lock_;
  std::condition_variable wake_;
  bool done_ = false;
  std::thread thread_;
};
