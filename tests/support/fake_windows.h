// Window records for message tests: main windows and controls that belong to
// a given GUI thread, and GUI threads that run a message loop.
#pragma once
#include <functional>
#include <future>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

#include "lumgui.h"
#include "window/message_internal.h"
#include "window/window_access.h"

// Owns records and unregisters them on destruction.
class FakeWindows {
 public:
  FakeWindows() = default;
  FakeWindows(const FakeWindows&) = delete;
  FakeWindows& operator=(const FakeWindows&) = delete;
  ~FakeWindows();

  // A main window of the thread that owns record.
  HWND main_window(const GuiThreadRecord* thread, WNDPROC proc, int output = 3);
  HWND control(HWND parent, WNDPROC proc);
  WindowRecord& record(HWND window) { return *registered_window(window); }
  // What DestroyMainWindow does to the record: it stays, no longer live.
  void mark_destroyed(HWND window) { record(window).type = kWindowDestroyed; }

 private:
  std::mutex lock_;
  std::list<std::unique_ptr<WindowRecord>> records_;
};

// A thread with its own queue and a main window, running GetMessage and
// DispatchMessage until its loop is told to quit.
class GuiThread {
 public:
  GuiThread(FakeWindows& windows, WNDPROC proc);
  GuiThread(const GuiThread&) = delete;
  GuiThread& operator=(const GuiThread&) = delete;
  ~GuiThread();

  HWND window() const { return window_; }
  GuiThreadRecord* record() const { return record_; }
  // Ends the loop with a quit request and joins the thread.
  void stop();

 private:
  void run(FakeWindows& windows, WNDPROC proc, std::promise<void>& ready);

  HWND window_ = 0;
  GuiThreadRecord* record_ = nullptr;
  std::thread thread_;
};

// The calling thread's queue for the length of a test.
class OwnQueue {
 public:
  OwnQueue() : record_(CreateThreadMsgQueue()) {}
  ~OwnQueue() { FreeThreadMsgQueue(record_); }
  OwnQueue(const OwnQueue&) = delete;
  OwnQueue& operator=(const OwnQueue&) = delete;
  GuiThreadRecord* get() const { return record_; }

 private:
  GuiThreadRecord* record_;
};
