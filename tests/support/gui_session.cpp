/*
 * Starts and stops a whole toolkit for window tests and provides the waits they need. GuiSession
 * puts its start-up steps in place before InitGUI and calls TerminateGUI only if that succeeded.
 * LoggingProc writes to one process-wide log under a lock, which tests and AwaitDesktopRouted read
 * back.
 */
#include "support/gui_session.h"

#include <algorithm>
#include <chrono>
#include <thread>

#include "support/test_app.h"
#include "window/startup_steps.h"
#include "window/window_access.h"

void MessageLog::add(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  std::lock_guard guard(lock_);
  entries_.push_back(LoggedMessage{window, message, wParam, lParam});
}

std::vector<LoggedMessage> MessageLog::take() {
  std::lock_guard guard(lock_);
  // Reading and emptying happen under one lock, so a message logged meanwhile from another thread
  // is neither lost nor returned twice.
  return std::exchange(entries_, {});
}

std::vector<int> MessageLog::of(HWND window) {
  std::lock_guard guard(lock_);
  std::vector<int> messages;
  for (const LoggedMessage& m : entries_)
    if (m.window == window) messages.push_back(m.message);
  return messages;
}

std::vector<LoggedMessage> MessageLog::entries(HWND window) {
  std::lock_guard guard(lock_);
  std::vector<LoggedMessage> found;
  for (const LoggedMessage& m : entries_)
    if (m.window == window) found.push_back(m);
  return found;
}

void MessageLog::clear() {
  std::lock_guard guard(lock_);
  entries_.clear();
}

MessageLog& message_log() {
  static MessageLog log;
  return log;
}

LRESULT LoggingProc(HWND window, int message, WPARAM wParam, LPARAM lParam) {
  message_log().add(window, message, wParam, lParam);
  return DefaultWindowProc(window, message, wParam, lParam);
}

GuiSession::GuiSession(int outputs, void (*adjust)(StartupSteps&)) {
  test_app::caps().local_outputs = static_cast<uint8_t>(outputs);
  test_app::caps().pixel_mode = 3;
  startup_steps = startup_fakes::real_steps_over_fakes();
  // Window tests bring classes of their own under the built-in names; a
  // test that wants the built-in classes registers them through `adjust`.
  startup_steps.RegisterBuiltinControls = startup_fakes::recording_steps("", true).RegisterBuiltinControls;
  // Runs after the defaults above, so a step it sets replaces them.
  if (adjust) adjust(startup_steps);
  started_ = InitGUI() == INITGUI_OK;
}

void RealBuiltinControls(StartupSteps& steps) {
  steps.RegisterBuiltinControls = [] { return RegisterBuiltinControls() != 0; };
}

GuiSession::~GuiSession() {
  if (started_) TerminateGUI(0);
}

HWND MakeMainWindow(const Rect& rect, DWORD style, DWORD ex_style, WNDPROC proc, HWND hosting) {
  MainWindowCreateInfo info{style, ex_style,  "test",   0,          0,           0,        hosting,
                            proc,  rect.left, rect.top, rect.right, rect.bottom, 0x123456, 0};
  return CreateMainWindow(&info);
}

void DestroyAndCleanUp(HWND window) {
  // The record is freed only if the destroy succeeded.
  if (DestroyMainWindow(window)) MainWindowThreadCleanup(window);
}

// Messages that a handler posts to this queue meanwhile are dispatched too, as the loop ends only
// when a peek finds nothing.
void PumpMessages(HWND window) {
  Message msg;
  while (PeekMessage(&msg, window, 0, 0, 1)) DispatchMessage(&msg);
}

bool AwaitDesktopRouted(HWND probe) {
  // Earlier calls may have left markers in the log, so the wait is for the count to rise: with two
  // there already, the third ends it.
  auto markers = [&] { return std::ranges::count(message_log().of(probe), kRoutedMarker); };
  const auto before = markers();
  // Static because the message carries only its address, and the desktop may read it after this
  // function has timed out and returned.
  static BroadcastInfo marker{kRoutedMarker, 0, 0};
  if (PostMessage(__gui_hwnd_desktop, MSG_DESK_BROADCAST, 0, reinterpret_cast<LPARAM>(&marker)) != 0) return false;
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    // The probe belongs to this thread, so its marker is logged only when this thread dispatches
    // it.
    PumpMessages(probe);
    if (markers() > before) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool AwaitNotificationsServed(HWND main_window) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  for (;;) {
    WindowRoute route{};
    // A window that no longer has a route counts as served, so a window that has gone does not use
    // up the ten seconds.
    if (!window_route(main_window, &route)) return true;
    pthread_mutex_lock(&route.queue->lock);
    const bool served = route.queue->notify_head == nullptr;
    pthread_mutex_unlock(&route.queue->lock);
    if (served) return true;
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

void RegisterLoggingClass(const char* name) {
  WindowClassInfo info{name, 0, 0, 0, 0, 0x00AA00, LoggingProc, 0};
  RegisterWindowClass(&info);
}
